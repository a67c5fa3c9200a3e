// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick

// A content card: a translucent rounded fill, a one-pixel line along its edge, inside it, and a
// ring of shadow just outside it.
Rectangle {
    id: card

    // The ring around the card, drawn at half this colour's strength.
    property color shadowColor: "transparent"
    // The one-pixel line along the card's edge, inside it.
    property color borderColor: "transparent"
    readonly property int ringWidth: 2

    color: "transparent"
    border.width: card.borderColor.a > 0 ? 1 : 0
    border.color: card.borderColor

    // A ring, not a shape under the card: the fill is translucent, and a shadow under it would
    // darken the card itself.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -card.ringWidth
        radius: card.radius + card.ringWidth
        color: "transparent"
        border.width: card.ringWidth
        border.color: card.shadowColor
        opacity: 0.5
        visible: card.shadowColor.a > 0
    }
}
