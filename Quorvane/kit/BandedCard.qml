// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick

// A tall card's translucent fill with a ring of shadow just outside it and a line along its edge,
// drawn in bands of fewer rows (95) than the software renderer's raster engine shares out among its
// worker threads. A fade or a slide over the card repaints all of it on every frame, and waking
// those threads for a tall translucent fill, or for each side of a tall line (a column one pixel
// wide went out as twenty tasks), costs the GUI thread more than filling the rows itself. Each band
// shows its rows of the whole card, so together they paint the very pixels one card would. Other
// renderers draw the card whole: they have no such threads, and a GL clip cut at half a device
// pixel, as a fractional scale puts it, would drop a row of the card at each band's edge.
Item {
    id: card

    property color color: "transparent"
    // The ring around the card, drawn at half this colour's strength.
    property color shadowColor: "transparent"
    // The one-pixel line along the card's edge, inside it.
    property color borderColor: "transparent"
    property real radius: 0
    readonly property int ringWidth: 2
    readonly property bool banded: GraphicsInfo.api === GraphicsInfo.Software
    readonly property real bandHeight: banded ? 95 : card.height + 2 * card.ringWidth

    Repeater {
        model: Math.ceil((card.height + 2 * card.ringWidth) / card.bandHeight)

        Item {
            id: band

            required property int index

            x: -card.ringWidth
            y: -card.ringWidth + index * card.bandHeight
            width: card.width + 2 * card.ringWidth
            height: Math.min(card.bandHeight, card.height + 2 * card.ringWidth - index * card.bandHeight)
            clip: card.banded

            // The shadow is a ring outside the card, not a shape under it: the fill is translucent,
            // and a shadow under it would darken the card itself.
            Rectangle {
                y: -band.index * card.bandHeight
                width: band.width
                height: card.height + 2 * card.ringWidth
                radius: card.radius + card.ringWidth
                color: "transparent"
                border.width: card.ringWidth
                border.color: card.shadowColor
                opacity: 0.5
                // Without a ring colour it would paint nothing, yet still cost a pass over its band.
                visible: card.shadowColor.a > 0
            }
            Rectangle {
                x: card.ringWidth
                y: card.ringWidth - band.index * card.bandHeight
                width: card.width
                height: card.height
                radius: card.radius
                color: card.color
                border.width: card.borderColor.a > 0 ? 1 : 0
                border.color: card.borderColor
            }
        }
    }
}
