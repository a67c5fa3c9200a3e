// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit

// The list of tabs under the header, behind the content card. It is wiped open from the top while
// the card slides down by `pickerHeight`, and wiped shut again; closed, it takes no clicks.
Item {
    id: picker

    required property AppModel model
    required property PanelState panel
    // The list's full height. The rows are made at the first opening, which knows then how far
    // the card slides; they are kept after it, closed.
    readonly property real pickerHeight: rows.implicitHeight + 8 + 22
    readonly property int slideDuration: KitEnvironment.reduceMotion ? 0 : 380

    implicitHeight: pickerHeight
    enabled: panel.showingTabs

    // The mask: the part of the list that shows.
    Item {
        id: mask
        objectName: "pickerMask"
        width: parent.width
        height: picker.panel.showingTabs ? picker.pickerHeight : 0
        clip: true
        Behavior on height { NumberAnimation { duration: picker.slideDuration; easing.type: Easing.OutCubic } }

        // Most panels are never switched: behind the content card, the rows would cost every start
        // their items and their titles' face, which nothing else at the first showing uses.
        LazyLoader {
            id: rows
            anchors.right: parent.right
            anchors.rightMargin: 21
            y: 8
            readonly property bool wanted: picker.panel.showingTabs
            active: false
            onWantedChanged: if (wanted) active = true
            Component.onCompleted: if (wanted) active = true
            file: Qt.resolvedUrl("TabPickerRows.qml")
            properties: ({panel: picker.panel})
        }
    }
}
