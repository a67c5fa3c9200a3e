// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit
import Quorvane.Panel

// The header's circular More button and the menu it opens: the panel's global commands and the
// account section. Which entries show and what each does are MoreMenuCommands'; this lays them out.
Item {
    id: more

    required property AppModel model
    required property PanelState panel
    // Where the copy entries put their text; none: the desktop's own clipboard.
    property Desktop desktop: null
    readonly property bool opened: popup.item ? popup.item.opened : false
    readonly property alias commands: commands

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    // Opens the menu, or closes it when it shows.
    function toggle() {
        if (more.opened) {
            popup.item.close()
        } else {
            popup.active = true
            popup.item.open()
        }
    }

    MoreMenuCommands {
        id: commands
        model: more.model
        panel: more.panel
        desktop: more.desktop
        // The application ends through the panel, whose owner quits the event loop.
        onQuitRequested: more.panel.quit()
    }

    CircleIconButton {
        id: button
        objectName: "moreButton"
        anchors.fill: parent
        symbol: "ellipsis"
        quiet: true
        text: "More"
        Accessible.name: "More actions"
        HoverToolTip {
            shown: button.hovered && !more.opened
            text: "More"
        }
        onClicked: more.toggle()
    }

    // The menu is made from its file at the first press, and kept then: most showings of the
    // panel never open it.
    LazyLoader {
        id: popup
        active: false
        file: Qt.resolvedUrl("MoreMenuPopup.qml")
        properties: ({commands: commands, button: button})
    }
}
