// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// The panel's compact full-width card: an icon, a heading, an optional detail, an optional
// trailing slot (usually a card link), an optional footer and an optional chevron. An actionable
// card is one button with a hover wash.
Item {
    id: card

    property string symbol
    property string heading
    // Shown under the heading when not empty.
    property string detail
    property int tone: SmallCardStyle.Neutral
    property int emphasis: SmallCardStyle.Standard
    property bool chevron: false
    property bool prominentIcon: false
    // Whether the card is a button; a click then emits `activated`.
    property bool actionable: false
    // Content of the trailing slot and of the footer; null: none.
    property Component trailing: null
    property Component footer: null
    signal activated()

    readonly property bool hasTrailing: trailing !== null
    readonly property bool hasFooter: footer !== null
    readonly property bool hasDetail: detail !== ""
    readonly property bool hovering: pointer.hovered
    readonly property real iconSize: SmallCardStyle.iconSize(emphasis)
    readonly property bool alignsTop: SmallCardStyle.alignsTop(hasDetail, emphasis)
    readonly property real trailingWidth: trailingSlot.item ? trailingSlot.item.implicitWidth + 10 : 0
    readonly property real columnWidth: Math.max(0, width - 12 - SmallCardStyle.spacerMinimum(hasTrailing)
                                                 - trailingWidth - SmallCardStyle.trailingInset(chevron, hasTrailing))

    implicitWidth: 320
    implicitHeight: Math.max(column.height + 22, trailingSlot.item ? trailingSlot.item.implicitHeight + 10 : 0)
    Accessible.role: actionable ? Accessible.Button : Accessible.Grouping
    Accessible.name: heading
    Accessible.onPressAction: if (actionable && enabled) activated()

    // A tint for brand and warning cards; the glass-card chrome for neutral ones.
    Rectangle {
        anchors.fill: parent
        radius: KitMetrics.cardRadius
        visible: card.tone !== SmallCardStyle.Neutral
        color: SmallCardStyle.tintFill(card.tone, KitEnvironment.scheme)
    }
    Rectangle {
        anchors.fill: parent
        radius: KitMetrics.cardRadius
        visible: card.tone === SmallCardStyle.Neutral
        color: KitPalette.cardFill
    }
    GlassRim {
        anchors.fill: parent
        radius: KitMetrics.cardRadius
        visible: card.tone === SmallCardStyle.Neutral
        intensity: 0.5
        scheme: KitEnvironment.scheme
    }

    Item {
        id: content
        anchors.fill: parent
        opacity: card.enabled ? 1 : Pill.disabledOpacity

        // Stacked by bindings, not by Columns, which would place a heading or detail that
        // rewraps, or a footer made later, only at the next polish: the card has its height at
        // once, also where a list places what follows it against it.
        Item {
            id: column
            x: 12
            y: 11
            width: card.columnWidth
            height: footerSlot.active ? footerSlot.y + footerSlot.height : lead.height

            Item {
                id: lead
                width: parent.width
                height: Math.max(icon.y + icon.height, texts.y + texts.height)

                MicroIcon {
                    id: icon
                    symbol: card.symbol
                    size: card.iconSize
                    y: card.alignsTop ? SmallCardStyle.iconOffset(card.hasDetail, card.emphasis)
                                      : Math.max(0, (texts.height - height) / 2)
                    color: SmallCardStyle.iconColor(card.prominentIcon, card.emphasis, card.tone, KitEnvironment.scheme)
                }

                Item {
                    id: texts
                    x: card.iconSize + 8
                    y: card.alignsTop ? 0 : Math.max(0, (icon.height - height) / 2)
                    width: parent.width - x
                    height: card.hasDetail ? detailText.y + detailText.height : headingText.height

                    Text {
                        id: headingText
                        width: parent.width
                        text: card.heading
                        textFormat: Text.PlainText
                        font.pixelSize: SmallCardStyle.headingSize(card.emphasis)
                        font.weight: Font.DemiBold
                        color: KitPalette.ink(KitEnvironment.scheme)
                        wrapMode: Text.Wrap
                    }
                    Text {
                        id: detailText
                        y: headingText.height + 2
                        width: parent.width
                        visible: card.hasDetail
                        text: card.detail
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: KitPalette.secondaryLabel(KitEnvironment.scheme)
                        wrapMode: Text.Wrap
                    }
                }
            }

            Loader {
                id: footerSlot
                x: SmallCardStyle.footerInset(card.emphasis)
                y: lead.height + 8
                width: parent.width - x
                active: card.hasFooter
                visible: active
                sourceComponent: card.footer
            }
        }

        Loader {
            id: trailingSlot
            anchors.right: parent.right
            anchors.rightMargin: SmallCardStyle.trailingInset(card.chevron, card.hasTrailing) + 5
            y: 5
            // The trailing content stretches to the card's height, less its 5-point inset.
            width: item ? item.implicitWidth : 0
            height: card.height - 10
            sourceComponent: card.trailing
        }

        MicroIcon {
            visible: card.chevron
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.right"
            color: KitPalette.tertiaryLabel(KitEnvironment.scheme)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: KitMetrics.cardRadius
        color: SmallCardStyle.hoverWash(KitEnvironment.scheme)
        opacity: card.hovering && card.enabled ? 1 : 0

        Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }

    // Under the content, so a trailing link takes its own clicks.
    PlainButton {
        id: pointer
        anchors.fill: parent
        z: -1
        enabled: card.actionable
        // Tab reaches it; a click leaves the keyboard's focus where it was.
        focusPolicy: Qt.TabFocus
        focusRadius: KitMetrics.cardRadius
        // The card itself is the accessible button.
        Accessible.ignored: true
        onClicked: card.activated()

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
}
