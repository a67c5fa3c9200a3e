// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Templates as T
import Quorvane.Shell
import Quorvane.Kit

// The More button's menu: the entries of its commands, one row each, right-aligned under the
// button. The button loads it when first pressed.
Item {
    id: host

    // The commands whose entries the rows show and run.
    required property MoreMenuCommands commands
    // The button the menu opens under.
    required property Item button
    readonly property alias opened: menu.opened

    function open() {
        focusReturn.remember(host.Window.window)
        menu.open()
    }
    function close() {
        menu.close()
    }

    // The menu takes the keyboard's focus while it shows and hands it back as it closes.
    FocusReturn {
        id: focusReturn
    }

    // The titles measured apart, so every row can take the menu's width. Rows exist only while the
    // menu shows: the entries change with every refresh and every busy mark, and rows rebuilt for a
    // closed menu would cost each of those changes a frame.
    Column {
        id: measure
        visible: false
        Repeater {
            objectName: "moreMenuMeasuredRows"
            model: menu.visible ? host.commands.entries : []
            Row {
                id: measured
                required property moreMenuEntry modelData
                spacing: 16
                KitText {
                    text: measured.modelData.title
                    size: 13
                }
                KitText {
                    text: measured.modelData.shortcut
                    size: 11
                }
            }
        }
    }

    T.Popup {
        id: menu
        objectName: "moreMenu"
        parent: host.button
        // Right-aligned under the button, so it opens into the panel.
        x: host.button.width - width
        y: host.button.height + 4
        padding: 4
        implicitWidth: Math.max(200, measure.implicitWidth + 54 + leftPadding + rightPadding)
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        // A press on the button itself is left to the button, which closes the menu.
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        // Escape reaches a popup only through the keyboard focus.
        focus: true
        onClosed: focusReturn.restore()

        background: Rectangle {
            radius: KitMetrics.menuRadius
            color: KitPalette.popoverFill(KitEnvironment.scheme)
            border.width: 1
            border.color: KitPalette.faded(KitPalette.ink(KitEnvironment.scheme), 0.15)
        }

        contentItem: Column {
            id: column
            Accessible.role: Accessible.PopupMenu
            Accessible.name: "More actions"
            Repeater {
                objectName: "moreMenuRows"
                model: menu.visible ? host.commands.entries : []
                delegate: Loader {
                    required property moreMenuEntry modelData
                    width: column.width
                    sourceComponent: modelData.divider ? dividerRow : entryRow
                    onLoaded: item.entry = modelData
                }
            }
        }
    }

    Component {
        id: dividerRow
        Item {
            property moreMenuEntry entry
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

            property moreMenuEntry entry
            readonly property bool choosable: enabled && !entry.label
            readonly property bool highlighted: hovered && choosable
            readonly property color ink: highlighted ? KitPalette.onAccent : KitPalette.ink(KitEnvironment.scheme)

            objectName: "moreMenuEntry"
            enabled: entry.enabled
            // The keyboard stops only where Return or Space would do something: a label is passed
            // over, as a disabled entry is.
            focusPolicy: choosable ? Qt.StrongFocus : Qt.NoFocus
            hoverEnabled: true
            implicitHeight: 24
            text: entry.title
            Accessible.role: entry.label ? Accessible.StaticText
                                         : entry.toggle ? Accessible.CheckBox : Accessible.MenuItem
            Accessible.name: text
            Accessible.checkable: entry.toggle
            Accessible.checked: entry.checked

            background: Rectangle {
                radius: KitMetrics.highlightRadius
                color: row.highlighted ? KitPalette.brand(KitEnvironment.scheme) : "transparent"
            }
            FocusRing {
                shown: row.visualFocus
            }
            contentItem: Item {
                opacity: row.enabled ? 1 : 0.4

                MicroIcon {
                    objectName: "entryIcon"
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: row.entry.icon
                    size: 13
                    color: row.ink
                }
                KitText {
                    objectName: "entryTitle"
                    x: 30
                    width: parent.width - x - trailing.width - 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.text
                    size: 13
                    elide: Text.ElideRight
                    color: row.ink
                }
                Item {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(check.visible ? check.width : 0, hint.visible ? hint.implicitWidth : 0)
                    height: 13

                    MicroIcon {
                        id: check
                        objectName: "entryCheck"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.entry.toggle && row.entry.checked
                        symbol: "checkmark"
                        size: 11
                        color: row.ink
                    }
                    KitText {
                        id: hint
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.entry.shortcut !== ""
                        text: row.entry.shortcut
                        size: 11
                        color: row.highlighted ? KitPalette.onAccent : KitPalette.secondaryLabel(KitEnvironment.scheme)
                    }
                }
            }

            // A label is shown, never chosen.
            onClicked: {
                if (!row.choosable)
                    return
                const command = row.entry.command
                menu.close()
                host.commands.activate(command)
            }
        }
    }
}
