// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit

// The content card: the active tab over the card's background, the tabs cross-fading into each
// other. A press anywhere on it closes an open tab list, and still reaches the control under it.
// The chosen tab is made at once, not at the first frame of its fade: a key pressed straight
// after the one that chose it (Ctrl+1, then Ctrl+F) finds the tab it acts on.
Item {
    id: host

    required property AppModel model
    required property PanelState panel
    readonly property int fadeDuration: KitEnvironment.reduceMotion ? 0 : 380

    ContentCard {
        anchors.fill: parent
        radius: KitMetrics.controlRadius
        color: PanelLook.cardFill(KitEnvironment.scheme)
        shadowColor: PanelLook.cardShadow(KitEnvironment.scheme)
    }

    Item {
        id: card
        anchors.fill: parent
        clip: true

        Loader {
            id: connections
            objectName: "connectionsTab"
            anchors.fill: parent
            readonly property bool current: host.panel.showsConnections
            opacity: current ? 1 : 0
            visible: current || opacity > 0
            active: visible
            Behavior on opacity { NumberAnimation { duration: host.fadeDuration; easing.type: Easing.OutCubic } }
            sourceComponent: ConnectionsTab {
                model: host.model
                panel: host.panel
            }
        }
        LazyLoader {
            objectName: "schedulingTab"
            anchors.fill: parent
            readonly property bool current: host.panel.showsScheduledPublishing
            opacity: current ? 1 : 0
            visible: current || opacity > 0
            active: visible
            Behavior on opacity { NumberAnimation { duration: host.fadeDuration; easing.type: Easing.OutCubic } }
            // Made from its file when first chosen: the panel's first frame waits only for the tab it shows.
            file: Qt.resolvedUrl("SchedulingTab.qml")
            properties: ({model: host.model, panel: host.panel})
        }
        LazyLoader {
            objectName: "pageStatusTab"
            anchors.fill: parent
            readonly property bool current: host.panel.showsPageStatus
            opacity: current ? 1 : 0
            visible: current || opacity > 0
            active: visible
            Behavior on opacity { NumberAnimation { duration: host.fadeDuration; easing.type: Easing.OutCubic } }
            // Made from its file when first chosen: the panel's first frame waits only for the tab it shows.
            file: Qt.resolvedUrl("PageStatusTab.qml")
            properties: ({model: host.model, panel: host.panel})
        }
    }

    MouseArea {
        objectName: "closesTabList"
        anchors.fill: parent
        enabled: host.panel.showingTabs
        onPressed: (mouse) => {
            host.panel.showingTabs = false;
            mouse.accepted = false;
        }
    }
}
