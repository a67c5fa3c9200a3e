// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit
import Quorvane.Panel

// Text the user can select and copy, drawn as the kit's text is, at a size in half points, cut
// short after its first characters and in its middle to fit its lines. Its lines never break
// inside a command's option. What the display adds for that (the joiners that keep options whole,
// the "…" of each cut) reaches no clipboard: a copy or a selection gives the text as it is written.
Item {
    id: root

    // The whole text, as it is written.
    property string text
    // The most user-perceived characters shown before a "…"; 0 shows all of them.
    property int limit: 0
    // The font size, in points.
    property real size: 11
    // A font family other than the application's; empty for the application's.
    property string family
    property color color: KitPalette.ink(KitEnvironment.scheme)
    // The most lines the text takes; a longer text loses its middle.
    property int maximumLineCount: 1
    // Where a copy and a selection go.
    required property Desktop desktop
    readonly property int factor: Math.round(size) === size ? 1 : 2

    implicitWidth: glyphs.implicitWidth / factor
    implicitHeight: glyphs.implicitHeight / factor
    baselineOffset: glyphs.baselineOffset / factor
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    TextEdit {
        id: glyphs
        objectName: "glyphs"
        // The text as it is laid out before it is cut to fit its lines.
        readonly property string shown: SelectableTextRules.shown(root.text, root.limit)
        width: root.width * root.factor
        scale: 1 / root.factor
        transformOrigin: Item.TopLeft
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        text: TextElision.middle(shown, glyphs.font, glyphs.width, root.maximumLineCount, glyphs.wrapMode)
        font.pixelSize: root.size * root.factor
        font.family: root.family !== "" ? root.family : Qt.application.font.family
        color: root.color
        // The accent, faded under ink that reads in both schemes.
        selectionColor: KitPalette.faded(KitPalette.brand(KitEnvironment.scheme), 0.4)
        selectedTextColor: KitPalette.ink(KitEnvironment.scheme)
        wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere

        // What the selection stands for in the text. Read when asked: the selection's ends tell of
        // their change only after the selected text does.
        function selectedSource() {
            return SelectableTextRules.copied(root.text, root.limit, glyphs.text, glyphs.selectionStart,
                                              glyphs.selectionEnd)
        }

        // Qt puts the laid-out characters on X11's primary selection itself: before it tells of
        // the change when a mouse selection ends, after it when the keys select (Ctrl+A). The
        // text they stand for replaces them once the event is done with, so it lands last either
        // way; a text whose row the list let go meanwhile (its selection goes with its focus as
        // it leaves) takes nothing.
        DeferredCall {
            id: takePrimarySelection
            onCalled: {
                if (glyphs.selectedText !== "")
                    root.desktop.setPrimarySelection(glyphs.selectedSource())
            }
        }
        onSelectedTextChanged: takePrimarySelection.post()
        // The text takes the keyboard's focus as the user selects in it; the window's shortcuts
        // keep every key it does not answer.
        ReadOnlyTextKeys {
            target: glyphs
        }
        Keys.onPressed: (event) => {
            // Ctrl+A puts the laid-out characters there again though all was selected already
            // and the selection does not change.
            if (event.matches(StandardKey.SelectAll))
                takePrimarySelection.post()
            if (!event.matches(StandardKey.Copy))
                return
            if (glyphs.selectedText !== "")
                root.desktop.copyText(glyphs.selectedSource())
            event.accepted = true
        }
    }
}
