// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Templates as T
import QtTest
import Quorvane.Kit

Item {
    id: root
    width: 480
    height: 400

    property int closes: 0
    property int chosen: 0
    // Where a choice puts the keyboard's focus, if anywhere.
    property Item focusOnChoice: null

    T.AbstractButton {
        id: button
        x: 300
        y: 40
        width: 120
        height: 27
        onClicked: popoverHost.show(content, () => root.closes += 1)

        RightAlignedMenuHost {
            id: menuHost
            anchors.fill: parent
            onChosen: (choice) => {
                root.chosen += choice
                if (root.focusOnChoice)
                    root.focusOnChoice.forceActiveFocus()
            }
        }
        RightAlignedPopoverHost { id: popoverHost; anchors.fill: parent }
    }

    // A control at the window's bottom edge, as a card's gear low in a long list.
    T.AbstractButton {
        id: lowButton
        x: 300
        y: 366
        width: 120
        height: 27
        onClicked: lowPopoverHost.show(content, () => {})

        RightAlignedMenuHost { id: lowMenuHost; anchors.fill: parent; onChosen: (choice) => root.chosen = choice }
        RightAlignedPopoverHost { id: lowPopoverHost; anchors.fill: parent }
    }

    // Another control that takes the keyboard's focus.
    Item {
        id: other
        activeFocusOnTab: true
    }

    Component {
        id: content
        Rectangle { implicitWidth: 200; implicitHeight: 120; color: "teal" }
    }

    // A dialog over the window, with a control that opens a popover of its own (a dialog's own
    // `content` is its body).
    Component {
        id: dialogPopoverContent
        Rectangle { implicitWidth: 160; implicitHeight: 80; color: "olive" }
    }
    Component {
        id: dialogComponent
        DialogShell {
            readonly property alias popoverHost: innerPopoverHost
            anchors.fill: parent
            DialogHeading { text: "Connect publishing for Acme?" }
            T.AbstractButton {
                objectName: "innerButton"
                width: 120
                height: 27
                onClicked: innerPopoverHost.show(dialogPopoverContent, () => {})
                RightAlignedPopoverHost { id: innerPopoverHost; anchors.fill: parent }
            }
        }
    }

    TestCase {
        name: "MenuHosts"
        when: windowShown

        function cleanup() {
            lowMenuHost.close()
            lowPopoverHost.popover.close()
            tryCompare(lowPopoverHost, "opened", false)
            menuHost.close()
            popoverHost.popover.close()
            tryCompare(popoverHost, "opened", false)
            root.closes = 0
            root.chosen = 0
            root.focusOnChoice = null
        }

        // The menu's right edge meets the control's, 4 points below it; a disabled entry stays
        // visible and cannot be chosen.
        function test_menuGeometry() {
            menuHost.open([MenuEntries.entry("One", 1), MenuEntries.divider(), MenuEntries.entry("Two", 10, false)])
            const menu = menuHost.menu
            tryCompare(menu, "opened", true)
            const corner = menu.contentItem.parent.mapToItem(root, 0, 0)
            fuzzyCompare(corner.x + menu.width, button.x + button.width, 0.5)
            fuzzyCompare(corner.y, button.y + button.height + 4, 0.5)
            const entries = menuRows(menuHost)
            compare(entries.length, 2)
            // The column lays its rows out after the menu opens.
            tryVerify(() => entries[1].mapToItem(root, 0, 0).y > entries[0].mapToItem(root, 0, 0).y)
            verify(!entries[1].enabled)
            verify(entries[1].visible)
            mouseClick(entries[1])
            compare(root.chosen, 0)
            mouseClick(entries[0])
            compare(root.chosen, 1)
            tryCompare(menu, "opened", false)
        }

        // The popover opens below the control, right-aligned; a second press of the control
        // closes it, and its close handler runs once.
        function test_popoverSecondPressCloses() {
            mouseClick(button)
            const popover = popoverHost.popover
            tryCompare(popover, "opened", true)
            const corner = popover.contentItem.parent.mapToItem(root, 0, 0)
            fuzzyCompare(corner.x + popover.width, button.x + button.width, 0.5)
            fuzzyCompare(corner.y, button.y + button.height, 0.5)
            mouseClick(button)
            tryCompare(popover, "opened", false)
            compare(root.closes, 1)
            // A press outside closes it too, once. Opened again, the first close has run once,
            // not once more late.
            mouseClick(button)
            tryCompare(popover, "opened", true)
            compare(root.closes, 1)
            mouseClick(root, 20, 380)
            tryCompare(popover, "opened", false)
            compare(root.closes, 2)
        }

        // Escape closes an open menu or popover: each takes the keyboard while it shows.
        function test_escapeCloses() {
            menuHost.open([MenuEntries.entry("One", 1)])
            tryCompare(menuHost.menu, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(menuHost.menu, "opened", false)
            compare(root.chosen, 0)
            mouseClick(button)
            tryCompare(popoverHost.popover, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(popoverHost.popover, "opened", false)
            compare(root.closes, 1)
        }

        // Opened from the keyboard, the menu and the popover give the focus back to the control
        // as they close; an entry that puts the focus elsewhere keeps it there.
        function test_focusComesBack() {
            root.focusOnChoice = other
            button.forceActiveFocus()
            menuHost.open([MenuEntries.entry("One", 1)])
            tryCompare(menuHost.menu, "opened", true)
            verify(!button.activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(menuHost.menu, "opened", false)
            verify(button.activeFocus)

            menuHost.open([MenuEntries.entry("One", 1)])
            tryCompare(menuHost.menu, "opened", true)
            mouseClick(menuRows(menuHost)[0])
            tryCompare(menuHost.menu, "opened", false)
            verify(other.activeFocus)

            button.forceActiveFocus()
            popoverHost.show(content, () => {})
            tryCompare(popoverHost.popover, "opened", true)
            verify(!button.activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(popoverHost.popover, "opened", false)
            verify(button.activeFocus)
        }

        // A menu or popover that shows as a dialog comes and takes the keys closes: over the
        // dimming, its entries would act behind the dialog, and its closing would give the keys
        // back behind it. One opened from inside the dialog stays, with the keys, until Escape.
        function test_aDialogComingClosesWhatShowsBehindIt_data() {
            return [{ tag: "a menu", open: () => menuHost.open([MenuEntries.entry("One", 1)]), popup: () => menuHost.menu },
                    { tag: "a popover", open: () => popoverHost.show(content, () => {}), popup: () => popoverHost.popover }]
        }

        function test_aDialogComingClosesWhatShowsBehindIt(data) {
            button.forceActiveFocus()
            data.open()
            tryCompare(data.popup(), "opened", true)
            const dialog = createTemporaryObject(dialogComponent, root)
            dialog.forceActiveFocus()
            tryCompare(data.popup(), "opened", false)
            const card = findChild(dialog, "card")
            verify(card.activeFocus, "the keys are the dialog's")

            mouseClick(findChild(dialog, "innerButton"))
            tryCompare(dialog.popoverHost.popover, "opened", true)
            verify(!card.activeFocus, "the dialog's popover has the keys")
            keyClick(Qt.Key_Escape)
            tryCompare(dialog.popoverHost.popover, "opened", false)
            verify(card.activeFocus, "the keys are back in the dialog")
        }

        // Tab walks the open menu's entries and rings the one it reaches; the pointer over an
        // entry highlights it without a ring.
        function test_tabRingsAnEntry() {
            menuHost.open([MenuEntries.entry("One", 1), MenuEntries.entry("Two", 10)])
            tryCompare(menuHost.menu, "opened", true)
            const rows = menuRows(menuHost)
            const rings = rows.map(row => findChild(row, "focusRing"))
            verify(rings[0] && rings[1], "the entries have focus rings")
            mouseMove(rows[1])
            verify(!rings[0].visible && !rings[1].visible)
            keyClick(Qt.Key_Tab)
            verify(rows[0].activeFocus)
            verify(rings[0].visible && !rings[1].visible)
            keyClick(Qt.Key_Tab)
            verify(rows[1].activeFocus)
            verify(!rings[0].visible && rings[1].visible)
        }

        function entries(count) {
            const list = []
            for (let i = 0; i < count; ++i)
                list.push(MenuEntries.entry("Entry " + (i + 1), i + 1))
            return list
        }

        function menuRows(host) {
            const rows = []
            for (let i = 0; i < host.rows.children.length; ++i) {
                const loader = host.rows.children[i]
                if (loader.item && loader.item.objectName === "menuEntry")
                    rows.push(loader.item)
            }
            return rows
        }

        // At the window's bottom edge the menu opens upward, its bottom 4 points above the
        // control, so its last entry can be reached and chosen.
        function test_menuAtTheBottomOpensUpward() {
            root.chosen = 0
            lowMenuHost.open(entries(6))
            const menu = lowMenuHost.menu
            tryCompare(menu, "opened", true)
            tryVerify(() => menu.height > 100)
            const corner = menu.contentItem.parent.mapToItem(root, 0, 0)
            fuzzyCompare(corner.y + menu.height, lowButton.y - 4, 0.5)
            fuzzyCompare(corner.x + menu.width, lowButton.x + lowButton.width, 0.5)
            verify(!menu.contentItem.interactive)
            const rows = menuRows(lowMenuHost)
            compare(rows.length, 6)
            const last = rows[5].mapToItem(root, 0, 0)
            verify(last.y + rows[5].height <= root.height)
            mouseClick(rows[5])
            compare(root.chosen, 6)
        }

        // A menu taller than the window takes the window's height and scrolls to its last entry.
        function test_tallMenuScrolls() {
            root.chosen = 0
            lowMenuHost.open(entries(30))
            const menu = lowMenuHost.menu
            tryCompare(menu, "opened", true)
            tryVerify(() => menu.contentItem.contentHeight > 600)
            const corner = menu.contentItem.parent.mapToItem(root, 0, 0)
            fuzzyCompare(corner.y, 4, 0.5)
            fuzzyCompare(menu.height, root.height - 8, 0.5)
            verify(menu.contentItem.interactive)
            const rows = menuRows(lowMenuHost)
            menu.contentItem.contentY = menu.contentItem.contentHeight - menu.contentItem.height
            const last = rows[29].mapToItem(root, 0, 0)
            verify(last.y >= 0 && last.y + rows[29].height <= root.height)
            mouseClick(rows[29])
            compare(root.chosen, 30)
        }

        // The popover too opens upward from a control at the bottom edge.
        function test_popoverAtTheBottomOpensUpward() {
            mouseClick(lowButton)
            const popover = lowPopoverHost.popover
            tryCompare(popover, "opened", true)
            const corner = popover.contentItem.parent.mapToItem(root, 0, 0)
            fuzzyCompare(corner.y + popover.height, lowButton.y, 0.5)
            fuzzyCompare(corner.x + popover.width, lowButton.x + lowButton.width, 0.5)
        }

        // A control narrower than half the popover keeps it 1 point from its left edge.
        function test_narrowControlClamps() {
            button.width = 40
            mouseClick(button)
            const popover = popoverHost.popover
            tryCompare(popover, "opened", true)
            const corner = popover.contentItem.parent.mapToItem(root, 0, 0)
            fuzzyCompare(corner.x + popover.width / 2, button.x + 1, 0.5)
            button.width = 120
        }
    }
}
