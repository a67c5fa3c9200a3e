// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
pragma ComponentBehavior: Bound
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit
import Quorvane.Panel

// The Connections tab's list: the how-to card while there is no project, the no-match line, the
// project cards, the sites with publishing access but no project and the unmanaged registry
// entries; the reading row instead while Claude's registry is being read.
Column {
    id: list

    required property AppModel model
    required property PanelState panel
    // What the list shows, for the panel and for tests.
    readonly property alias rows: rows
    // The part of the list a scroll shows, from the list's top: cards away from it are not drawn.
    // A list that does not scroll draws every card.
    property real viewportTop: 0
    property real viewportHeight: Infinity
    // About a card beyond either edge: a card comes up a little before it scrolls in, and a change
    // still pays only for the cards on screen and their neighbours.
    readonly property real viewportMargin: 120

    spacing: 8

    ProjectListState {
        id: rows
        model: list.model
        searchText: list.panel.searchText
    }

    SystemDesktop {
        id: systemDesktop
    }

    Column {
        id: cards
        width: list.width
        spacing: list.spacing
        visible: !list.model.isLoading

        // Made from its file only while there is no project to list, once the list shows: the
        // registry read may yet bring projects.
        Loader {
            width: parent.width
            active: rows.showsHowTo && cards.visible
            // A Loader let go keeps its last height: unseen, it takes no space.
            visible: active
            Component.onCompleted: setSource("HowToCard.qml", {model: list.model, list: rows})
        }

        // Made from its file only while a search finds nothing.
        Loader {
            width: parent.width
            active: rows.showsNoMatches
            // A Loader let go keeps its last height: unseen, it takes no space.
            visible: active
            Component.onCompleted: setSource("NoMatchesText.qml", {
                objectName: "noMatches",
                text: Qt.binding(() => rows.noMatchesText)
            })
        }

        Repeater {
            model: rows.projects

            // The card's place in the column, kept at its size while the card is not drawn.
            Item {
                id: slot

                required property string projectId

                width: list.width
                height: card.height

                InViewRule {
                    id: inView
                    viewportTop: list.viewportTop - cards.y
                    viewportHeight: list.viewportHeight
                    margin: list.viewportMargin
                    top: slot.y
                    height: slot.height
                    held: card.engaged
                }

                ProjectCard {
                    id: card
                    width: slot.width
                    visible: inView.shown
                    projectId: slot.projectId
                    appModel: list.model
                    actions: list.model.projectActions
                    desktop: systemDesktop
                    onSchedule: id => list.panel.openScheduling(id)
                }
            }
        }

        // Made from its file only while there are such sites: most lists never show it.
        Loader {
            width: parent.width
            active: rows.showsOrphans
            // A Loader let go keeps its last height: unseen, it takes no space.
            visible: active
            Component.onCompleted: setSource("OrphanPublishingSection.qml", {objectName: "orphanSection", list: rows})
        }

        Repeater {
            model: rows.unrecognized

            // The entries come after every project, so they are most often the ones out of view:
            // drawn, each would cost every frame of the panel, and a project added above them
            // would move and redraw them all.
            Item {
                id: entrySlot

                required property var model
                required property string key
                required property bool busy

                width: list.width
                height: entry.height

                InViewRule {
                    id: entryInView
                    viewportTop: list.viewportTop - cards.y
                    viewportHeight: list.viewportHeight
                    margin: list.viewportMargin
                    top: entrySlot.y
                    height: entrySlot.height
                }

                UnrecognizedCard {
                    id: entry
                    width: entrySlot.width
                    visible: entryInView.shown
                    name: entrySlot.model.name
                    reason: entrySlot.model.reason
                    url: entrySlot.model.url
                    transport: entrySlot.model.transport
                    folder: entrySlot.model.folder
                    isBusy: entrySlot.busy
                    onRequestRemove: rows.confirmRemoval(entrySlot.key)
                }
            }
        }
    }
}
