// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Layouts
import Quorvane.Kit
import Quorvane.Panel

// One project on the Connections tab: its title with inline rename, its issue with the suggested
// recovery, the MCP status pill, the schedule pill, the Webflow button and the settings menu.
GlassCard {
    id: root

    // The project as its list row shows it.
    required property projectCardData card
    required property ProjectActions actions
    required property Desktop desktop
    readonly property alias controller: controller
    readonly property bool hovering: hover.hovered
    // The user is in the middle of something here (a rename, the open menu) that hiding the card
    // would drop.
    readonly property bool engaged: controller.editing !== ProjectCardController.None || menuHost.opened

    // The schedule pill asks the panel to schedule the project.
    signal schedule(string projectId)

    padding: 12
    implicitWidth: 360

    ProjectCardController {
        id: controller
        card: root.card
        actions: root.actions
        desktop: root.desktop
        onScheduleRequested: id => root.schedule(id)
    }

    HoverHandler {
        id: hover
        // The whole card, its paddings too: declared here, it would otherwise stand in the content.
        parent: root
    }

    // The rows are stacked by bindings and given their widths outright: a column layout hands
    // out widths only as it lays out, after the card was made, and a Column places the issue row,
    // made once the card is complete, only then too. The card's height, the issue's wrapped lines
    // included, is so right from the start. A list takes a card's height as it makes it, and a
    // card that grew after that could be let go at the edge of what the list keeps made and made
    // again without end. The title and pill rows stay layouts: one line each, their heights do not
    // follow their widths.
    Item {
        width: root.availableWidth
        implicitHeight: pills.y + pills.height

        RowLayout {
            id: titleRow
            width: parent.width
            spacing: 8

            KitText {
                objectName: "title"
                Layout.fillWidth: true
                // In from the left by 2.5, and one pixel above the row's centre.
                Layout.leftMargin: 2.5
                Layout.topMargin: -1
                Layout.bottomMargin: 1
                visible: controller.editing === ProjectCardController.None
                text: controller.title
                size: 17
                elide: Text.ElideRight
                HoverHandler { id: titleHover }
                HoverToolTip {
                    objectName: "titleTip"
                    shown: titleHover.hovered && controller.title !== ""
                    text: controller.title
                }
            }
            // The rename fields are made from their files when a rename starts: most cards are
            // never renamed, a text field is one of the dearest parts of a card to make when a
            // project is added, and a panel where none is renamed loads no text field template.
            Loader {
                readonly property int editing: controller.editing
                Layout.fillWidth: true
                Layout.leftMargin: editing === ProjectCardController.Title ? 2.5 : 0
                visible: active
                active: false
                onEditingChanged: {
                    if (editing === ProjectCardController.None) {
                        active = false
                        return
                    }
                    setSource(editing === ProjectCardController.Title ? "ProjectTitleField.qml" : "ServerNameField.qml",
                              {controller: controller})
                    active = true
                }
            }

            // A pressable pill with a face of its own rather than a circle icon button, whose face
            // would be made with every card even though this one replaces it.
            PressablePill {
                id: gear
                readonly property string symbol: "gearshape"
                readonly property real symbolSize: 13.75
                readonly property bool quiet: true
                objectName: "gear"
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                implicitWidth: Pill.height
                implicitHeight: Pill.height
                focusPolicy: Qt.TabFocus
                enabled: controller.offersMenu
                opacity: root.hovering || activeFocus || menuHost.opened ? 1 : 0
                Accessible.name: "Project settings"
                HoverToolTip {
                    objectName: "gearTip"
                    shown: gear.hovering && gear.enabled && !menuHost.opened
                    text: "Project settings"
                }

                Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

                // The face is made the first time the gear shows: at rest it is faded out, and the
                // gears of most cards are never shown. Faded out again, the face is hidden too, so
                // that it stays out of the scene that every frame walks; the button itself stays,
                // to take the keyboard's focus. Its place is the face's size from the start.
                contentItem: Loader {
                    visible: gear.opacity > 0
                    active: false
                    onVisibleChanged: if (visible) active = true
                    Component.onCompleted: if (visible) active = true
                    sourceComponent: CircleIcon {
                        symbol: gear.symbol
                        symbolSize: gear.symbolSize
                        hovered: gear.hovering
                        quiet: gear.quiet
                        opacity: gear.enabled ? 1 : Pill.disabledOpacity
                    }
                }

                // The menu is made at its first opening, not with every card.
                Loader {
                    id: menuHost
                    readonly property bool opened: item ? item.opened : false
                    anchors.fill: parent
                    active: false
                    sourceComponent: RightAlignedMenuHost {
                        onChosen: (choice) => controller.choose(choice)
                    }
                }

                // A menu that shows as the removal begins goes with the offer.
                onEnabledChanged: if (!enabled && menuHost.item) menuHost.item.close()
                onClicked: {
                    if (menuHost.opened) {
                        menuHost.item.close()
                        return
                    }
                    menuHost.active = true
                    menuHost.item.open(controller.menu())
                }
            }
        }

        // Made while the project has an issue only: most cards never show one. A whole height
        // for its lines of text keeps the card's bottom edge, and the cards under it, sharp.
        LazyLoader {
            id: issueRow
            y: titleRow.height + 8
            width: parent.width
            height: Math.ceil(implicitHeight)
            active: controller.hasIssue
            file: Qt.resolvedUrl("ProjectIssueRow.qml")
            properties: ({controller: controller})
        }

        RowLayout {
            id: pills
            y: issueRow.active ? issueRow.y + issueRow.height + 8 : titleRow.height + 8
            width: parent.width
            spacing: 6

            // Widths rounded up, so that each capsule ends on a whole pixel too.
            TagButton {
                id: statusPill
                objectName: "statusPill"
                Layout.preferredWidth: Math.ceil(implicitWidth)
                face: controller.statusFace
                HoverToolTip {
                    shown: statusPill.hovered && statusPill.face.help !== ""
                    text: statusPill.face.help
                }
                onClicked: controller.pressStatusPill()
            }
            TagButton {
                objectName: "schedulePill"
                Layout.preferredWidth: Math.ceil(implicitWidth)
                face: controller.scheduleFace
                Accessible.description: "Opens Scheduled Publishing"
                onClicked: controller.pressSchedulePill()
            }
            WebflowProjectButton {
                objectName: "webflowButton"
                card: root.card
                actions: root.actions
                desktop: root.desktop
            }
            Item {
                Layout.fillWidth: true
            }
            // Made with the card, though most cards rest: one painted item costs less here than
            // making it would cost the flow that first makes the project busy.
            Spinner {
                objectName: "busySpinner"
                visible: controller.busy
                size: 10
            }
        }
    }
}
