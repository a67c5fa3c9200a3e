// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Templates as T

// The scrolling column a tab's content sits in: items stacked 10 points apart, 14 points in from
// the sides and the bottom, `topPadding` below the top. It bounces only when there is more to see.
Flickable {
    id: scroll

    // Space above the first item, chosen by the tab.
    property real topPadding: 0
    default property alias content: column.data

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + topPadding + 14
    boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
    // A thin rounded thumb in the desktop's colours, shown while the column moves and faded out
    // after it stops. It draws itself on the bare template, so the panel loads no Quick Controls style.
    T.ScrollBar.vertical: T.ScrollBar {
        id: bar

        policy: scroll.contentHeight > scroll.height ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
        visible: policy !== T.ScrollBar.AlwaysOff
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 implicitContentHeight + topPadding + bottomPadding)
        padding: 2
        minimumSize: width / height

        contentItem: Rectangle {
            implicitWidth: bar.interactive ? 6 : 2
            implicitHeight: bar.interactive ? 6 : 2
            radius: width / 2
            color: bar.pressed ? bar.palette.dark : bar.palette.mid
            opacity: 0

            states: State {
                name: "active"
                when: bar.active && bar.size < 1
                PropertyChanges { bar.contentItem.opacity: 0.75 }
            }
            transitions: Transition {
                from: "active"
                SequentialAnimation {
                    PauseAnimation { duration: 450 }
                    NumberAnimation { target: bar.contentItem; duration: 200; property: "opacity"; to: 0 }
                }
            }
        }
    }

    Column {
        id: column
        x: 14
        y: scroll.topPadding
        width: scroll.width - 28
        spacing: 10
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
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.06) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
