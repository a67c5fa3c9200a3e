// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// A small close glyph with a tooltip: it takes 14 × 14 points in layout but responds over the
// 24 × 24 square centred on it.
Item {
    id: root

    // Tooltip and accessibility label.
    property string help

    signal clicked()

    implicitWidth: 14
    implicitHeight: 14

    PlainButton {
        id: button
        objectName: "hitArea"
        x: -5
        y: -5
        width: 24
        height: 24
        focusRadius: width / 2
        contentItem: Item {
            MicroIcon {
                anchors.centerIn: parent
                symbol: "xmark"
                size: 9
                color: KitPalette.secondaryLabel(KitEnvironment.scheme)
            }
        }
        Accessible.role: Accessible.Button
        Accessible.name: root.help
        Accessible.onPressAction: root.clicked()
        HoverToolTip {
            shown: button.hovered && root.help !== ""
            text: root.help
        }
        onClicked: root.clicked()
    }
}
