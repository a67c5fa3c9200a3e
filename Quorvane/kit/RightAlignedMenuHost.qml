// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Templates as T
import Quorvane.Kit

// A menu that opens 4 points below the control it fills, its right edge on the control's right
// edge, so it extends to the left. Fill the opening control with it and call open() from the
// control's action, handling `chosen`; a press on the control while the menu shows leaves it to
// the control.
// The menu itself (RightAlignedMenu) is made from its file at the first opening and kept then:
// most controls never open theirs, and a panel that opens none loads no popup template.
Item {
    id: host

    // The entries of the showing menu.
    property list<menuEntry> entries
    readonly property bool opened: popup.item ? popup.item.opened : false
    // The menu's popup, none before the first opening.
    readonly property T.Popup menu: popup.item ? popup.item.menu : null
    // The rows' column inside the menu's scrolling area, none before the first opening.
    readonly property Item rows: popup.item ? popup.item.rows : null

    // The choice of the entry chosen in the showing menu.
    signal chosen(int choice)

    // Shows `entries`, built anew; a host that is not on screen shows nothing.
    function open(entries) {
        if (!host.visible || !host.Window.window)
            return
        host.entries = entries
        focusReturn.remember(host.Window.window)
        popup.active = true
        popup.item.open()
    }

    // The menu closes before the choice runs, which may open something in its place.
    function choose(choice) {
        popup.item.close()
        host.chosen(choice)
    }

    // The menu takes the keyboard's focus while it shows and hands it back as it closes.
    FocusReturn {
        id: focusReturn
    }

    function close() {
        if (popup.item)
            popup.item.close()
    }

    LazyLoader {
        id: popup
        anchors.fill: parent
        active: false
        file: Qt.resolvedUrl("RightAlignedMenu.qml")
        properties: ({host: host})
    }
    Connections {
        target: popup.item ? popup.item.menu : null
        function onClosed() { focusReturn.restore() }
    }
}
