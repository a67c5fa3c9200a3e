// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// A tab's empty state, centred over its content. It has no pointer handling of its own, so it
// never takes a click from a banner or card beneath it, shown or not.
Item {
    id: overlay

    property string iconName
    property string message
    property bool shown: false
    // Where what the tab shows above it ends: a tall banner pushes it down rather than under it.
    property real contentBottom: 0

    opacity: shown ? 1 : 0
    visible: opacity > 0
    enabled: shown
    Accessible.role: Accessible.StaticText
    Accessible.name: message
    Accessible.ignored: !shown

    // Coming in waits for what leaves to fade first; going away starts at once.
    Behavior on opacity {
        enabled: !KitEnvironment.reduceMotion
        SequentialAnimation {
            PauseAnimation { duration: overlay.shown ? 266 : 0 }
            NumberAnimation {
                duration: overlay.shown ? 360 : 240
                easing.type: Easing.OutCubic
            }
        }
    }

    // Made from its file only while the overlay shows or fades: most panels have something to list.
    LazyLoader {
        anchors.left: parent.left
        anchors.right: parent.right
        // The empty state's padding above its icon, which may lie over the content.
        property real iconInset: 0

        // Centred in the space above a 56-point bottom padding, and its icon never over the content.
        y: Math.max(0, overlay.contentBottom + 10 - iconInset, (overlay.height - 56 - height) / 2)
        onLoaded: iconInset = item.contentTop
        active: overlay.visible
        file: "qrc:/Quorvane/Kit/EmptyState.qml"
        properties: ({
            objectName: "emptyState",
            icon: Qt.binding(() => overlay.iconName),
            message: Qt.binding(() => overlay.message)
        })
    }
}
