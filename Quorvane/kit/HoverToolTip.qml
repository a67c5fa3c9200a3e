// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick

// The tooltip of the item it is declared in, shown while `shown` holds, after `delay`. The tip
// (HoverTip) is made from its file the first time it is asked for and then kept: most items of a
// panel are never hovered, a tooltip made with each of them would cost every card that carries
// one, and a panel never hovered loads no popup template. It is made while the delay runs.
LazyLoader {
    id: host

    property bool shown
    property string text
    property int delay: 500

    anchors.fill: parent
    active: false
    asynchronous: true
    onShownChanged: if (shown) active = true
    file: Qt.resolvedUrl("HoverTip.qml")
    properties: ({host: host})
}
