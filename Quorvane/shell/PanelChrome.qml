// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit

// What lies behind the panel's content: the glass, the accent gradient that warms its lower part
// and the shimmer that follows the pointer. It takes no clicks.
Item {
    id: chrome

    required property AppModel model
    required property PanelState panel
    // The pointer as the panel's hover tracking reports it.
    required property ShimmerTracker tracker

    // The glass and the accent gradient that warms it, drawn as one layer.
    PanelGlass {
        objectName: "glass"
        anchors.fill: parent
        scheme: KitEnvironment.scheme
    }

    ShimmerField {
        objectName: "shimmer"
        anchors.fill: parent
        tracker: chrome.tracker
        paused: chrome.panel.shimmerPaused
        scheme: KitEnvironment.scheme
        reduceMotion: KitEnvironment.reduceMotion
    }
}
