// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// The capsule look of a pill's label: text (optionally after an icon or a spinner) on tinted
// glass with a rim, 27 points high; dimmed to 0.55 as a whole when disabled. Given less than its
// implicit width, it elides its text.
Item {
    id: label

    property int variant: Pill.Light
    // Space left and right of the content, in points.
    property real horizontal: 12
    // Light pills only: the darker resting tint that turns near-white under the pointer.
    property bool lifted: false
    // The pointer is over the enclosing pill button.
    property bool hovered: false
    property string text
    // An icon before the text, when named.
    property string symbol
    // An icon after the text, when named, as the chevron of a pill that opens a menu.
    property string trailingSymbol
    property real symbolSize: 13.125
    // A spinner before the text.
    property bool busy: false
    readonly property color textColor: Pill.labelTextColor(variant, hovered, KitEnvironment.scheme)
    // The row's width beside its text: the icons shown and their spacing.
    readonly property real besideText: (busy ? spinner.width + row.spacing : 0)
        + (symbol !== "" ? leading.width + row.spacing : 0)
        + (trailingSymbol !== "" ? trailing.width + row.spacing : 0)

    implicitWidth: caption.implicitWidth + besideText + 2 * horizontal
    implicitHeight: Pill.height
    opacity: enabled ? 1 : Pill.disabledOpacity

    GlassPillBackdrop {
        objectName: "backdrop"
        anchors.fill: parent
        tint: Pill.labelTint(label.variant, label.lifted, label.hovered, KitEnvironment.scheme)
    }

    GlassRim {
        anchors.fill: parent
        radius: height / 2
        scheme: KitEnvironment.scheme
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        Spinner {
            id: spinner
            anchors.verticalCenter: parent.verticalCenter
            visible: label.busy
            color: label.textColor
        }
        MicroIcon {
            id: leading
            anchors.verticalCenter: parent.verticalCenter
            visible: label.symbol !== ""
            symbol: label.symbol
            size: label.symbolSize
            color: label.textColor
        }
        Text {
            id: caption
            objectName: "pillText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, label.width - 2 * label.horizontal - label.besideText))
            text: label.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            font.weight: Font.Medium
            color: label.textColor
        }
        MicroIcon {
            id: trailing
            objectName: "trailingSymbol"
            anchors.verticalCenter: parent.verticalCenter
            visible: label.trailingSymbol !== ""
            symbol: label.trailingSymbol
            size: label.symbolSize
            color: label.textColor
        }
    }
}
