// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Layouts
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

    contentItem: RowLayout {
        spacing: 6
        // Drawn to fill a whole square: the layout keeps an item's own size.
        MicroIcon {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: Math.ceil(implicitWidth)
            Layout.preferredHeight: Math.ceil(implicitHeight)
            symbol: "exclamationmark.triangle.fill"
            size: 13.125
            color: KitPalette.systemOrange(KitEnvironment.scheme)
        }
        KitText {
            objectName: "issueText"
            Layout.fillWidth: true
            text: row.controller.issue
            size: 10.5
            color: KitPalette.secondaryLabel(KitEnvironment.scheme)
            wrapMode: Text.Wrap
        }
    }
}
