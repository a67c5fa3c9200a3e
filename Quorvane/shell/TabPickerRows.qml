// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
pragma ComponentBehavior: Bound
import QtQuick
import Quorvane.Shell
import Quorvane.Kit

// The rows of the tab list, right-aligned: each tab's shortcut in a capsule and its title. A row
// shows its tab; the list then closes.
Column {
    id: rows

    required property PanelState panel

    spacing: 2

    Repeater {
        model: rows.panel.pickerTabs

        delegate: PlainButton {
            id: row

            required property pickerTab modelData
            readonly property bool isActive: rows.panel.activeTab === modelData.tab
            readonly property color tint: PanelLook.tabRow(KitEnvironment.scheme, isActive, hovered)

            objectName: "pickerRow" + modelData.position
            anchors.right: parent.right
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            topPadding: 5
            bottomPadding: 5
            // Tab reaches it while the list is open; a click leaves the keyboard's focus where it is.
            focusPolicy: Qt.TabFocus
            text: modelData.title
            Accessible.role: Accessible.Button
            Accessible.name: text

            contentItem: Row {
                spacing: 8

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: hint.implicitWidth + 8
                    height: hint.implicitHeight + 3
                    radius: height / 2
                    color: PanelLook.keyHintFill(KitEnvironment.scheme)
                    opacity: 0.85

                    KitText {
                        id: hint
                        anchors.centerIn: parent
                        text: "Ctrl+" + (row.modelData.position + 1)
                        size: 9.5
                        weight: Font.Medium
                        color: row.tint
                    }
                }
                KitText {
                    objectName: "title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.text
                    size: 22
                    color: row.tint
                }
            }

            onClicked: rows.panel.choosePickerRow(row.modelData.position)
        }
    }
}
