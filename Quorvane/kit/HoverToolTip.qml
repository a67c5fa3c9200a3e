// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// The tooltip of the item it is declared in, shown while `shown` holds, after `delay`. The tip is
// made the first time it is asked for and then kept: most items of a panel are never hovered, and
// a tooltip made with each of them would cost every card that carries one.
Loader {
    id: host

    property bool shown
    property string text
    property int delay: 500

    anchors.fill: parent
    active: false
    onShownChanged: if (shown) active = true

    // A loader makes items only: the tip, a popup, stands over an item the size of the host.
    sourceComponent: Item {
        PlainToolTip {
            objectName: "hoverTip"
            text: host.text
            delay: host.delay
            // Bound only once made, so that the first showing too waits out the delay.
            Component.onCompleted: visible = Qt.binding(() => host.shown)
        }
    }
}
