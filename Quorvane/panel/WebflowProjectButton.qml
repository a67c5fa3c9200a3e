// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit
import Quorvane.Panel

// The Webflow logo of a project: opens the site in the Webflow Designer, or asks to verify,
// connect or reconnect the project first.
PlainButton {
    id: button

    // The project as its list row shows it.
    required property projectCardData card
    required property ProjectActions actions
    required property Desktop desktop

    implicitWidth: 23
    implicitHeight: 27
    enabled: link.pressable
    opacity: enabled ? 1 : Pill.disabledOpacity
    Accessible.role: Accessible.Button
    Accessible.name: link.accessibilityLabel
    Accessible.description: link.accessibilityHint
    Accessible.onPressAction: link.press()

    WebflowLink {
        id: link
        card: button.card
        actions: button.actions
        desktop: button.desktop
    }

    // The logo stands in the button itself: a content item around it would be one more item on
    // every card.
    MicroIcon {
        anchors.centerIn: parent
        symbol: "webflow-logo"
        size: 13.75
        color: KitPalette.ink(KitEnvironment.scheme)
        opacity: button.hovered ? 0.95 : 0.55

        Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }

    HoverHandler {
        enabled: button.enabled
        cursorShape: Qt.PointingHandCursor
    }

    HoverToolTip {
        objectName: "webflowTip"
        shown: button.hovered && button.enabled
        text: link.help
    }

    onClicked: link.press()
}
