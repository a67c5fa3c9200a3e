// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// A pill near the right edge of a panel-wide window that opens a menu of the given titles, as the
// schedule form's site pill and a card's Assign menu do.
Item {
    id: scene

    property var titles: []

    width: 420
    height: 260

    GlassPanelBackground {
        anchors.fill: parent
    }

    PillButton {
        objectName: "menuButton"
        x: parent.width - 28 - width
        y: 24
        text: "Choose a site"
        trailingSymbol: "chevron.up.chevron.down"
        onClicked: menu.open(scene.titles.map((title, index) => MenuEntries.entry(title, index)))

        RightAlignedMenuHost {
            id: menu
            objectName: "menuHost"
            anchors.fill: parent
        }
    }
}
