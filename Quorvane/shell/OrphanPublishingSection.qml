// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
pragma ComponentBehavior: Bound
import QtQuick
import Quorvane.Shell
import QtQuick.Layouts
import Quorvane.Kit
import Quorvane.Panel

// The sites whose publishing access no project card claims, each with Assign and Revoke (or
// Retry Cleanup while a revocation is still being cleaned up).
Item {
    id: section

    required property ProjectListState list

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 24

    Rectangle {
        anchors.fill: parent
        radius: KitMetrics.cardRadius
        color: KitPalette.cardFill
    }
    GlassRim {
        anchors.fill: parent
        radius: KitMetrics.cardRadius
        intensity: 0.5
    }

    // Rows stacked by a column and given their widths outright, not by a layout, which hands
    // widths out only as it lays out, after the section was made: the wrapped explanation, and so
    // the section's height, is then right from the start (heights whole, as a layout makes them).
    // A list takes a row's height as it makes it, and a row that grew after that could be let go
    // at the edge of what the list keeps made and made again without end.
    Column {
        id: column
        x: 12
        y: 12
        width: section.width - 24
        spacing: 8

        KitText {
            height: Math.ceil(implicitHeight)
            text: "Publishing access without a project"
            size: 15
            weight: Font.Medium
        }
        KitText {
            width: parent.width
            height: Math.ceil(implicitHeight)
            text: "These sites have publishing access granted but no project card. Assign one, or revoke the access."
            size: 10.5
            wrapMode: Text.Wrap
            color: KitPalette.secondaryLabel(KitEnvironment.scheme)
        }

        Repeater {
            model: section.list.orphans

            // One line whatever its width, so a layout within it leaves its height alone.
            RowLayout {
                id: row
                objectName: "orphan-" + siteId
                required property string siteId
                required property string name
                required property bool pending
                required property bool assignable

                width: column.width
                spacing: 8

                MicroIcon {
                    symbol: "web"
                    size: 12.65
                    color: KitPalette.tertiaryLabel(KitEnvironment.scheme)
                }
                KitText {
                    objectName: "orphanName"
                    Layout.fillWidth: true
                    text: row.name
                    size: 11
                    weight: Font.Medium
                    elide: Text.ElideMiddle
                }
                PillButton {
                    id: assign
                    objectName: "assign"
                    text: "Assign…"
                    enabled: row.assignable
                    onClicked: menu.open(section.list.assignMenu(row.siteId))
                    RightAlignedMenuHost {
                        id: menu
                        anchors.fill: parent
                        onChosen: (choice) => section.list.assignSite(choice, row.siteId)
                    }
                }
                PillButton {
                    objectName: "revoke"
                    text: row.pending ? "Retry Cleanup" : "Revoke"
                    onClicked: section.list.confirmRevoke(row.siteId)
                }
            }
        }
    }
}
