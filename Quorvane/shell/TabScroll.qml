// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Shell
import Quorvane.Kit

// The scrolling column a tab's content sits in: items stacked 10 points apart, 14 points in from
// the sides and the bottom, `topPadding` below the top. It bounces only when there is more to see.
Flickable {
    id: scroll

    // Space above the first item, chosen by the tab.
    property real topPadding: 0
    default property alias content: column.data
    // Where the last item ends, in the content's coordinates.
    readonly property real columnBottom: topPadding + column.implicitHeight

    clip: true
    contentWidth: width
    contentHeight: columnBottom + 14
    boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds

    Column {
        id: column
        x: 14
        y: scroll.topPadding
        width: scroll.width - 28
        spacing: 10
    }

    // Tab scrolls the control it reaches into view.
    ScrollTabChain {
        view: scroll
    }

    // Only a column with more to see has a thumb at all.
    ThinScrollBar {
        view: scroll
    }

    // The content fades under the top edge instead of being cut there.
    Rectangle {
        parent: scroll
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 10
        visible: scroll.contentY > 0
        gradient: Gradient {
            GradientStop { position: 0; color: KitPalette.scrollShade }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
