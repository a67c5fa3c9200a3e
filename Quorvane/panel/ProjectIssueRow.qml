// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit
import Quorvane.Panel

// A project card's issue: a warning mark and the issue's text, which a press answers with the
// suggested recovery when there is one.
PlainButton {
    id: row

    required property ProjectCardController controller

    objectName: "issueRow"
    enabled: row.controller.canRecover
    implicitHeight: implicitContentHeight
    Accessible.role: Accessible.Button
    Accessible.name: row.controller.issue
    Accessible.description: row.controller.issueHint
    Accessible.onPressAction: row.controller.pressIssue()
    onClicked: row.controller.pressIssue()

    // Placed by bindings rather than a row layout, which would give the text its width only as
    // it lays out, after the card was made: the wrapped text, and so the card's height, is then
    // right from the start. The mark stands at the top, the text beside it, centred on the mark
    // while it is shorter.
    contentItem: Item {
        implicitHeight: Math.max(mark.height, issueText.height)

        // Drawn to fill a whole square.
        MicroIcon {
            id: mark
            width: Math.ceil(implicitWidth)
            height: Math.ceil(implicitHeight)
            symbol: "exclamationmark.triangle.fill"
            size: 13.125
            color: KitPalette.systemOrange(KitEnvironment.scheme)
        }
        KitText {
            id: issueText
            objectName: "issueText"
            x: mark.width + 6
            y: Math.round((parent.height - height) / 2)
            width: parent.width - x
            height: Math.ceil(implicitHeight)
            text: row.controller.issue
            size: 10.5
            color: KitPalette.secondaryLabel(KitEnvironment.scheme)
            wrapMode: Text.Wrap
        }
    }
}
