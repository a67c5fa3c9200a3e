// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Templates as T
import Quorvane.Kit

// A plain text field of the sign-in overlay: centred text on a faint rounded fill.
T.TextField {
    id: field

    readonly property bool showsPlaceholder: field.text === "" && field.preeditText === ""
    // Between the fill's sides and the text.
    readonly property real inset: 10

    width: parent ? parent.width : implicitWidth
    // While the placeholder shows, the caret stands just before it, not in the middle of its
    // centred sample text; what is typed is centred.
    leftPadding: showsPlaceholder ? Math.max(inset, (width - placeholder.implicitWidth) / 2) : inset
    rightPadding: inset
    topPadding: 8
    bottomPadding: 8
    implicitWidth: 200
    implicitHeight: contentHeight + topPadding + bottomPadding
    horizontalAlignment: showsPlaceholder ? TextInput.AlignLeft : TextInput.AlignHCenter
    color: KitPalette.primaryLabel(KitEnvironment.scheme)
    placeholderTextColor: KitPalette.tertiaryLabel(KitEnvironment.scheme)
    selectByMouse: true
    opacity: enabled ? 1 : Pill.disabledOpacity

    // The placeholder, centred as the text is.
    Text {
        id: placeholder
        objectName: "placeholder"
        x: field.inset
        y: field.topPadding
        width: field.width - 2 * field.inset
        height: field.height - field.topPadding - field.bottomPadding
        visible: field.showsPlaceholder
        text: field.placeholderText
        textFormat: Text.PlainText
        font: field.font
        color: field.placeholderTextColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    FocusRing {
        shown: field.activeFocus
        shapeRadius: KitMetrics.controlRadius
    }

    background: Rectangle {
        radius: KitMetrics.controlRadius
        color: KitPalette.faded(KitPalette.ink(KitEnvironment.scheme), 0.5 * 0.12)
    }
}
