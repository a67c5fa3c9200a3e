// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// A thin rounded thumb in the desktop's colours over the right edge of a Flickable, shown while the
// view moves or the thumb is pressed (or hovered, where the desktop shows hover) and faded out
// after. Dragging the thumb scrolls the view; a press beside it brings it to the pointer. It is
// there only while the view has more to see than fits, so that presses at the edge of a view that
// fits reach what is under them. It stands on plain Qt Quick, so that a view that scrolls loads no
// control template.
Item {
    id: bar

    // The view the bar scrolls and stands over.
    required property Flickable view
    readonly property bool pressed: pointer.pressed
    // The thumb shows.
    readonly property bool active: view.movingVertically || pointer.pressed || pointer.containsMouse
    readonly property alias thumb: thumb

    parent: view
    x: view.width - width
    width: 10
    height: view.height
    visible: view.visibleArea.heightRatio < 1

    ScrollThumb {
        id: rule
        size: bar.view.visibleArea.heightRatio
        position: bar.view.visibleArea.yPosition
        // Never shorter than it is wide.
        minimumSize: bar.width / bar.height
    }

    SystemPalette { id: colours }

    Rectangle {
        id: thumb
        x: 2
        y: 2 + rule.visualPosition * (bar.height - 4)
        width: bar.width - 4
        height: rule.visualSize * (bar.height - 4)
        radius: width / 2
        color: bar.pressed ? colours.dark : colours.mid
        opacity: 0

        states: State {
            name: "active"
            when: bar.active && rule.size < 1
            PropertyChanges { thumb.opacity: 0.75 }
        }
        transitions: Transition {
            from: "active"
            SequentialAnimation {
                PauseAnimation { duration: 450 }
                NumberAnimation { target: thumb; duration: 200; property: "opacity"; to: 0 }
            }
        }
    }

    MouseArea {
        id: pointer

        // Where along the thumb the press holds it.
        property real offset

        // A point of the bar as a fraction of the track.
        function along(y) {
            return (y - 2) / (bar.height - 4)
        }
        function scrollTo(y) {
            const view = bar.view
            const position = rule.dragPosition(along(y), offset)
            view.contentY = position * (view.contentHeight + view.topMargin + view.bottomMargin) + view.originY
                - view.topMargin
        }

        anchors.fill: parent
        hoverEnabled: Qt.styleHints.useHoverEffects
        // The view would take a drag that starts on the bar for its own.
        preventStealing: true
        onPressed: mouse => offset = rule.grabOffset(along(mouse.y))
        onPositionChanged: mouse => {
            if (pressed)
                scrollTo(mouse.y)
        }
        onReleased: mouse => scrollTo(mouse.y)
    }
}
