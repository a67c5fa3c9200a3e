// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Templates as T
import Quorvane.Kit

// The popup of a RightAlignedMenuHost, made from this file when the host first shows its menu.
// The window clips what passes its edges, so a menu without room below opens above the control,
// or moves up to fit, and one taller than the window scrolls (PopupPlacement). A title too long
// for the room left of the control is elided, so the menu keeps its right edge on the control's.
Item {
    id: area

    // The host whose entries the menu shows, and whose control it opens under; this fills it.
    required property RightAlignedMenuHost host
    readonly property bool opened: menu.opened
    readonly property alias menu: menu
    // The rows' column inside the menu's scrolling area.
    readonly property alias rows: column

    // Shows the host's entries where the control is in the window now; the menu's size may still
    // change as its rows load.
    function open() {
        const corner = area.mapToItem(null, 0, 0)
        placement.anchor = Qt.rect(corner.x, corner.y, area.width, area.height)
        menu.open()
    }

    PopupPlacement {
        id: placement
        gap: 4
        narrows: true
        size: Qt.size(menu.implicitWidth, menu.implicitHeight)
        window: Qt.size(area.Window.width, area.Window.height)
        preferredX: anchor.x + anchor.width - menu.implicitWidth
    }

    function close() {
        menu.close()
    }

    Column {
        id: measure
        visible: false
        Repeater {
            model: area.host.entries
            KitText {
                required property menuEntry modelData
                text: modelData.title
                size: 13
            }
        }
    }

    T.Popup {
        id: menu
        objectName: "rightAlignedMenu"
        parent: area
        x: placement.frame.x - placement.anchor.x
        y: placement.frame.y - placement.anchor.y
        width: placement.frame.width
        height: placement.frame.height
        padding: 4
        // As wide as the widest title, measured apart so the rows can take the menu's width.
        implicitWidth: Math.max(160, measure.implicitWidth + 24 + leftPadding + rightPadding)
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        // Escape reaches a popup only through the keyboard focus.
        focus: true

        background: Rectangle {
            radius: KitMetrics.menuRadius
            color: KitPalette.popoverFill(KitEnvironment.scheme)
            border.width: 1
            border.color: KitPalette.faded(KitPalette.ink(KitEnvironment.scheme), 0.15)
        }

        contentItem: Flickable {
            implicitHeight: column.implicitHeight
            contentHeight: column.implicitHeight
            clip: placement.scrolls
            interactive: placement.scrolls
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column
                objectName: "menuColumn"
                width: menu.availableWidth
                Repeater {
                    model: area.host.entries
                    delegate: Loader {
                        required property menuEntry modelData
                        width: column.width
                        sourceComponent: modelData.divider ? dividerRow : entryRow
                        onLoaded: item.entry = modelData
                    }
                }
            }
        }
    }

    Component {
        id: dividerRow
        Item {
            property menuEntry entry
            implicitHeight: 9
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                width: parent.width - 16
                height: 1
                color: KitPalette.faded(KitPalette.ink(KitEnvironment.scheme), 0.15)
            }
        }
    }

    Component {
        id: entryRow
        T.AbstractButton {
            id: row
            property menuEntry entry
            objectName: "menuEntry"
            enabled: entry.enabled
            hoverEnabled: true
            implicitWidth: column.width
            implicitHeight: 22
            text: entry.title
            Accessible.role: Accessible.MenuItem
            Accessible.name: text

            background: Rectangle {
                radius: KitMetrics.highlightRadius
                color: row.hovered && row.enabled ? KitPalette.brand(KitEnvironment.scheme) : "transparent"
            }
            contentItem: Item {
                KitText {
                    id: label
                    objectName: "menuLabel"
                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.text
                    size: 13
                    elide: Text.ElideMiddle
                    color: row.hovered && row.enabled ? KitPalette.onAccent : KitPalette.ink(KitEnvironment.scheme)
                    opacity: row.enabled ? 1 : 0.4
                }
            }
            FocusRing {
                shown: row.visualFocus
            }
            onClicked: area.host.choose(row.entry.choice)
        }
    }
}
