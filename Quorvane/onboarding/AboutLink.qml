// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit
import Quorvane.Onboarding

// A web link labelled with its site's domain, underlined in the link colour; a click hands the
// address to the opener.
PlainButton {
    id: link

    property url url
    property LinkOpener opener

    text: AboutContent.linkLabel(url)
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    // Tab reaches it; a click leaves the keyboard's focus on the dialog, which Escape closes.
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: clicked()

    onClicked: {
        if (link.opener)
            link.opener.openLink(link.url);
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight + 2

        KitText {
            id: label
            objectName: "label"
            text: link.text
            size: 10.5
            weight: Font.Medium
            color: KitPalette.linkText(KitEnvironment.scheme)
        }

        Rectangle {
            x: 0
            y: label.baselineOffset + 1.5
            width: label.implicitWidth
            height: 1
            color: label.color
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
