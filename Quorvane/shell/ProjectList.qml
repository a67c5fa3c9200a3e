// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit
import Quorvane.Panel

// The Connections tab's scrolling list: what the tab puts above it, the how-to card while there is
// no project, the no-match line, the project cards, the section of sites with publishing access
// but no project, the unmanaged registry entries, and what the tab puts below. Its rows show only
// once Claude's registry has been read without an error. Items 14 points in from the sides, rows 8
// apart, the tab's own parts 10 apart, `topMargin` above and 14 below; it bounces only when there
// is more to see.
ListView {
    id: list

    required property AppModel appModel
    required property PanelState panel
    // What the tab shows above the list and below it, made once with the list.
    property Component above: null
    property Component below: null
    // What the list shows, for the panel and for tests.
    readonly property alias rows: rows
    // The rows show: the registry has been read, and without an error.
    readonly property bool showsRows: !list.appModel.isLoading && list.appModel.loadError === ""
    // Where the last item ends, from the view's top as it is scrolled now.
    readonly property real contentBottom: originY + contentHeight - contentY
    // The view's start when its origin last moved, to tell whether the view sat there.
    property real lastStart: 0

    clip: true
    bottomMargin: 14
    spacing: 8
    // About two cards beyond either edge are made before they scroll in.
    cacheBuffer: 240
    // No row is current until one asks to be kept, and the view never scrolls after the current
    // one: a card renamed into another place leaves the list where the user had it.
    currentIndex: -1
    highlightFollowsCurrentItem: false
    boundsBehavior: contentHeight + topMargin + bottomMargin > height ? Flickable.DragAndOvershootBounds
                                                                      : Flickable.StopAtBounds
    model: showsRows ? rows.listed : null
    // A list at its start stays there when what sits above the rows grows or shrinks (the add
    // field opening): the view keeps its rows in place and would open the field out of sight.
    Component.onCompleted: lastStart = originY - topMargin
    onOriginYChanged: {
        const wasAtStart = Math.abs(contentY - lastStart) < 0.5
        lastStart = originY - topMargin
        if (wasAtStart && !moving)
            contentY = lastStart
    }

    // Back to the view's start, where the tab's own parts lie above the rows; the view then stays
    // there as they grow.
    function showStart() {
        cancelFlick()
        contentY = originY - topMargin
    }

    ProjectListState {
        id: rows
        model: list.appModel
        searchText: list.panel.searchText
    }

    SystemDesktop {
        id: systemDesktop
    }

    // Tab and Shift+Tab go through the rows in the list's order, each control they reach in view.
    ListTabChain {
        view: list
    }

    // The head and the foot are stacked by bindings, not by Columns: a Column places a part made
    // after it completed (the how-to card, made from its file once the head is complete; a notice
    // that comes) only at the next polish, and the view would place its rows against a head still
    // to grow. Each part takes its place, and the space before it, only while it shows; a Loader
    // let go keeps its last height, so what shows is read from what makes it.
    header: Item {
        id: head

        // The list's own parts, the how-to card or the no-match line, come 10 under the tab's.
        readonly property real ownTop: above.height > 0 ? above.height + 10 : 0
        readonly property bool showsOwn: howTo.active || noMatches.active
        readonly property real ownBottom: noMatches.active ? noMatches.y + noMatches.height : howTo.y + howTo.height

        x: 14
        width: list.width - 28
        // The rows start 8 under the list's own parts and 10 under the tab's. Whether there are
        // rows is the list's state, not the view's count: the view counts its rows as it lays
        // them out, which setting this height makes it do, and the count would change from within
        // that very setting.
        implicitHeight: {
            const bottom = showsOwn ? ownBottom : above.height
            return bottom > 0 && list.showsRows && rows.hasRows ? bottom + (showsOwn ? 8 : 10) : bottom
        }

        Loader {
            id: above
            width: parent.width
            sourceComponent: list.above
        }

        // Made from its file only while there is no project to list, once the list shows: the
        // registry read may yet bring projects.
        Loader {
            id: howTo
            y: head.ownTop
            width: parent.width
            active: rows.showsHowTo && list.showsRows
            // A Loader let go keeps its last height: unseen, it takes no space.
            visible: active
            Component.onCompleted: setSource("HowToCard.qml", {model: list.appModel, list: rows})
        }

        // Made from its file only while a search finds nothing.
        Loader {
            id: noMatches
            y: howTo.active ? howTo.y + howTo.height + 8 : head.ownTop
            width: parent.width
            active: rows.showsNoMatches && list.showsRows
            visible: active
            Component.onCompleted: setSource("NoMatchesText.qml", {
                objectName: "noMatches",
                text: Qt.binding(() => rows.noMatchesText)
            })
        }
    }

    footer: Item {
        x: 14
        width: list.width - 28
        // The tab's part below comes 10 under whatever is above it; whether rows are, is read as
        // in the head.
        implicitHeight: tail.height > 0 ? tail.y + tail.height : 0

        Loader {
            id: tail
            y: (list.showsRows && rows.hasRows) || (list.headerItem && list.headerItem.height > 0) ? 10 : 0
            width: parent.width
            sourceComponent: list.below
        }
    }

    // One kind of row each: a project's card, the section of sites without a project, an
    // unmanaged entry. Every row has every role; those of another kind read empty.
    delegate: Loader {
        id: row

        required property int index
        required property string kind
        required property projectCardData card
        required property string key
        required property string name
        required property string url
        required property string transport
        required property string reason
        required property string folder
        required property bool busy

        x: 14
        width: ListView.view.width - 28
        sourceComponent: kind === "project" ? projectCard : kind === "orphans" ? orphanSection : entryCard

        Component {
            id: projectCard

            ProjectCard {
                card: row.card
                actions: list.appModel.projectActions
                desktop: systemDesktop
                // A card the user is in the middle of something on (a rename, its open menu)
                // is the list's current row, which the list keeps made wherever it scrolls.
                onEngagedChanged: if (engaged) list.currentIndex = row.index
                onSchedule: id => list.panel.openScheduling(id)
            }
        }

        Component {
            id: orphanSection

            OrphanPublishingSection {
                objectName: "orphanSection"
                list: rows
            }
        }

        Component {
            id: entryCard

            UnrecognizedCard {
                name: row.name
                reason: row.reason
                url: row.url
                transport: row.transport
                folder: row.folder
                isBusy: row.busy
                desktop: systemDesktop
                onRequestRemove: rows.confirmRemoval(row.key)
            }
        }
    }

    // Only a list with more to see has a thumb at all.
    ThinScrollBar {
        view: list
    }

    // The content fades under the top edge instead of being cut there.
    Rectangle {
        parent: list
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 10
        visible: list.contentY > list.originY - list.topMargin
        gradient: Gradient {
            GradientStop { position: 0; color: KitPalette.scrollShade }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
