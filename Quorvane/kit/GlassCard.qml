// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// Content on a framed glass card: a faint dark fill with a half-strength rim, corner radius 12.
// The card keeps the keyboard's focus for the item inside it that had it last.
FocusScope {
    id: card

    // Space between the card's edges and its content.
    property real padding: 0
    // The content's room inside the paddings.
    readonly property real availableWidth: Math.max(0, width - 2 * padding)
    readonly property real availableHeight: Math.max(0, height - 2 * padding)
    // The content's size: the implicit size of the card's one item.
    readonly property real contentWidth: content.children.length === 1 ? content.children[0].implicitWidth : 0
    readonly property real contentHeight: content.children.length === 1 ? content.children[0].implicitHeight : 0
    default property alias contentData: content.data

    implicitWidth: contentWidth + 2 * padding
    implicitHeight: contentHeight + 2 * padding

    Rectangle {
        anchors.fill: parent
        radius: KitMetrics.cardRadius
        color: KitPalette.cardFill
    }
    GlassRim {
        anchors.fill: parent
        radius: KitMetrics.cardRadius
        intensity: 0.5
        scheme: KitEnvironment.scheme
    }

    Item {
        id: content
        x: card.padding
        y: card.padding
        width: card.availableWidth
        height: card.availableHeight
    }
}
