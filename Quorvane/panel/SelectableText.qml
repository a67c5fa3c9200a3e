// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit
import Quorvane.Panel

// Text the user can select and copy, drawn as the kit's text is, at a size in half points, and
// cut in its middle to fit its lines. Its lines never break inside a command's option.
Item {
    id: root

    property string text
    // The font size, in points.
    property real size: 11
    // A font family other than the application's; empty for the application's.
    property string family
    property color color: KitPalette.ink(KitEnvironment.scheme)
    // The most lines the text takes; a longer text loses its middle.
    property int maximumLineCount: 1
    // Where a copy goes: the joiners that keep options whole stay out of it, and a selection
    // across the cut in its middle gives what was cut out too.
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
        // The text as it is laid out before it is cut to fit.
        readonly property string shown: SelectableTextRules.shown(root.text)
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

        Keys.onPressed: (event) => {
            if (!event.matches(StandardKey.Copy))
                return
            if (glyphs.selectedText !== "")
                root.desktop.copyText(SelectableTextRules.copied(glyphs.shown, glyphs.text, glyphs.selectionStart,
                                                                 glyphs.selectionEnd))
            event.accepted = true
        }
    }
}
