// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit
import Quorvane.Panel

// A registry entry the application sees but does not manage: its name, where it points, why it is
// not managed and, where removal is possible, a trash button that asks the panel to remove it.
Item {
    id: card

    // The entry as ~/.claude.json holds it; an empty url, transport or folder stands for none.
    required property string name
    property string url
    property string transport
    // The reason's raw text ("projectScoped").
    required property string reason
    property string folder
    // The model works on the entry.
    property bool isBusy: false
    // Where a copy or a selection of the name or the endpoint goes.
    required property Desktop desktop

    signal requestRemove()

    readonly property unrecognizedCardFace face: UnrecognizedCardRules.face(name, url, transport, reason, folder)
    readonly property color accent: UnrecognizedCardRules.accent(face.ownedElsewhere, KitEnvironment.scheme)

    implicitWidth: 340
    implicitHeight: rows.implicitHeight + 24
    opacity: isBusy ? 0.65 : 1

    Rectangle {
        anchors.fill: parent
        radius: KitMetrics.cardRadius
        color: Qt.alpha(card.accent, 0.1)
    }
    GlassRim {
        anchors.fill: parent
        radius: KitMetrics.cardRadius
        intensity: 0.5
        scheme: KitEnvironment.scheme
    }

    // Each row is given its width outright rather than by a layout, which would hand widths out
    // only as it lays out, after the card was made: the wrapped text, and so the card's height,
    // is then right from the start. A list takes a card's height as it makes it, and a card that
    // grew after that could be let go at the edge of what the list keeps made and made again.
    Column {
        id: rows
        x: 12
        y: 12
        width: card.width - 24
        spacing: 7

        // The name and the badge, on one baseline.
        Item {
            id: nameRow
            readonly property real sharedBaseline: Math.max(displayName.baselineOffset, badge.baselineOffset)
            width: parent.width
            height: Math.ceil(sharedBaseline + Math.max(displayName.height - displayName.baselineOffset,
                                                        badge.height - badge.baselineOffset))

            SelectableText {
                id: displayName
                objectName: "displayName"
                y: nameRow.sharedBaseline - baselineOffset
                width: parent.width - badge.width - 8
                text: card.face.displayName
                limit: UnrecognizedCardRules.shownLength
                family: "monospace"
                size: 12.5
                desktop: card.desktop
            }
            Rectangle {
                id: badge
                objectName: "badge"
                x: parent.width - width
                y: nameRow.sharedBaseline - baselineOffset
                baselineOffset: badgeRow.y + badgeText.baselineOffset
                implicitWidth: badgeRow.implicitWidth + 16
                implicitHeight: badgeRow.implicitHeight + 7
                radius: height / 2
                color: Qt.alpha(card.accent, 0.14)

                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 4
                    MicroIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: card.face.badgeIcon
                        size: 9.5
                        color: card.accent
                    }
                    KitText {
                        id: badgeText
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.face.badgeText
                        size: 10
                        weight: Font.DemiBold
                        color: card.accent
                    }
                }
            }
        }

        SelectableText {
            objectName: "endpoint"
            width: parent.width
            height: Math.ceil(implicitHeight)
            text: card.face.endpoint
            limit: UnrecognizedCardRules.shownLength
            family: "monospace"
            size: 10.5
            color: KitPalette.secondaryLabel(KitEnvironment.scheme)
            maximumLineCount: 2
            desktop: card.desktop
        }

        KitText {
            objectName: "reasonText"
            width: parent.width
            height: Math.ceil(implicitHeight)
            text: card.face.reasonText
            size: 10.5
            color: KitPalette.secondaryLabel(KitEnvironment.scheme)
            wrapMode: Text.Wrap
        }

        Item {
            width: parent.width
            height: Math.max(27, footnote.height, card.face.showsTrash ? trash.height : 0)

            KitText {
                id: footnote
                objectName: "footnote"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (card.face.showsTrash ? trash.width + 6 : 0)
                text: card.face.footnote
                size: 10.5
                color: KitPalette.tertiaryLabel(KitEnvironment.scheme)
                wrapMode: Text.Wrap
            }
            CircleIconButton {
                id: trash
                objectName: "trash"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: card.face.showsTrash
                enabled: !card.isBusy
                symbol: "trash"
                symbolSize: 10.5
                Accessible.name: card.face.trashAccessibilityLabel
                HoverToolTip {
                    shown: trash.hovering
                    text: "Remove from ~/.claude.json"
                }
                onClicked: card.requestRemove()
            }
        }
    }
}
