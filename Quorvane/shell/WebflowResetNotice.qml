// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Kit

// The Connections column's notice that Webflow's authorization must be reset, with Review.
SmallCard {
    id: notice

    required property AppModel model

    objectName: "webflowResetNotice"
    tone: SmallCardStyle.Warning
    symbol: "cloud-off"
    heading: "Webflow connection reset required"
    detail: "An authorization may exist that Quorvane did not receive. Publishing is disabled until "
            + "Webflow access is removed and each needed site is reconnected."
    trailing: Component {
        PressablePill {
            id: review
            objectName: "reviewButton"
            text: "Review"
            onClicked: notice.model.publishing.offerWebflowConnectionReset()

            contentItem: Text {
                text: review.text
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                leftPadding: 8
                rightPadding: 8
                font.pixelSize: 11
                font.weight: Font.Medium
                color: KitPalette.linkText(KitEnvironment.scheme)
            }
        }
    }
}
