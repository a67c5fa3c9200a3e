// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
pragma ComponentBehavior: Bound
import QtQuick
import Quorvane.Kit

// The pills' waiting indicator: three dots pulsing between 0.3 and 1 every 1.6 seconds, each 0.18
// of a period behind the one before. The pulse is made of animators, not of a timer and bindings:
// a refresh puts dots on every card at once, and a pulse per frame in script on each of them
// would keep the GUI thread busy for as long as the checks run.
Row {
    id: dots
    objectName: "checkingDots"

    property color color: KitPalette.ink(KitEnvironment.scheme)
    // The pulse runs only while the dots and their window show.
    readonly property bool pulsing: visible && Window.visibility !== Window.Hidden

    spacing: 3

    Repeater {
        model: 3
        Rectangle {
            id: dot

            required property int index

            width: 3
            height: 3
            radius: 1.5
            color: dots.color
            // Halfway, rising: where a sine starts.
            opacity: 0.65

            SequentialAnimation {
                running: dots.pulsing
                PauseAnimation { duration: dot.index * 0.18 * 1600 }
                // One period of 0.65 + 0.35 × sin, a quarter rising, a half falling, a quarter
                // rising again; each easing is that stretch of the sine exactly.
                SequentialAnimation {
                    loops: Animation.Infinite
                    OpacityAnimator { target: dot; from: 0.65; to: 1; duration: 400; easing.type: Easing.OutSine }
                    OpacityAnimator { target: dot; from: 1; to: 0.3; duration: 800; easing.type: Easing.InOutSine }
                    OpacityAnimator { target: dot; from: 0.3; to: 0.65; duration: 400; easing.type: Easing.InSine }
                }
                onRunningChanged: if (!running) dot.opacity = 0.65
            }
        }
    }
}
