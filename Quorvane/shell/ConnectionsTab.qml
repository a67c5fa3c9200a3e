// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit

// The Connections tab: the top bar pinned above the scrolling list of the banners, the Add New
// card and the connections (the loading row, why the registry cannot be read, or the project
// list), the report status under them, and the empty state over it all on a first run.
Item {
    id: tab

    required property AppModel model
    required property PanelState panel

    ConnectionsTabState {
        id: decisions
        model: tab.model
        searchText: tab.panel.searchText
    }

    ListTopBar {
        id: topBar
        objectName: "listTopBar"
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        model: tab.model
        panel: tab.panel
    }

    // The list starts under the bar and scrolls beneath it, the tab's banners and notices above
    // its rows and the report line below them.
    ProjectList {
        id: scroll
        objectName: "connectionsScroll"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        topMargin: 2
        appModel: tab.model
        panel: tab.panel

        // Stacked by bindings, as the list's head is: a Column would place a part made after it
        // completed only at the next polish. The registry is either being read or not, so at
        // most one of the two parts under the banners shows, 10 under them.
        above: Item {
            readonly property real partTop: banners.height > 0 ? banners.height + 10 : 0

            implicitHeight: reading.active ? reading.y + reading.height
                                           : loadError.active ? loadError.y + loadError.height : banners.height

            BannerColumn {
                id: banners
                width: parent.width
                model: tab.model
                panel: tab.panel
                tabState: decisions
            }

            // Made only while the registry is being read.
            LazyLoader {
                id: reading
                y: parent.partTop
                width: parent.width
                active: tab.model.isLoading
                file: Qt.resolvedUrl("ReadingConnectionsRow.qml")
            }

            // Made only while the registry cannot be read.
            LazyLoader {
                id: loadError
                y: parent.partTop
                width: parent.width
                active: !tab.model.isLoading && tab.model.loadError !== ""
                file: Qt.resolvedUrl("LoadErrorNotice.qml")
                properties: ({model: tab.model, panel: tab.panel})
            }
        }

        below: ReportStatusLine {
            model: tab.model
            panel: tab.panel
        }
    }

    // The add field opens above the rows: a list scrolled down goes back to its start, so that
    // the field the keys now go to is in view.
    Connections {
        target: tab.model.adding
        function onShowingAddChanged() {
            if (tab.model.adding.showingAdd)
                scroll.showStart()
        }
    }

    EmptyStateOverlay {
        objectName: "connectionsEmptyState"
        anchors.fill: parent
        iconName: "smiley-drop"
        message: "No connected Webflow sites."
        shown: decisions.showsEmptyState
        // It shows under one banner; the what's-new card is taller than the space above the centre.
        contentBottom: scroll.y + scroll.contentBottom
    }
}
