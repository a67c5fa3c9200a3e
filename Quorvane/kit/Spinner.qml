// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// A small indeterminate progress spinner: eight dots fading around a circle, one painted picture
// that turns whole, so that a spinner costs a single item. It turns only while it and its window
// are shown: a hidden window draws nothing, and its turning would only wake the process.
SpinnerFace {
    id: spinner

    property real size: 11

    color: KitPalette.ink(KitEnvironment.scheme)
    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Indicator
    Accessible.name: "In progress"

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: spinner.visible && spinner.Window.visibility !== Window.Hidden
    }
}
