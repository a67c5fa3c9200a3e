// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Templates as T
import Quorvane.Kit

// The base of the panel's buttons: Qt's own button, which loads no style, drawing nothing itself
// but the focus ring while the keyboard is on it.
// The caller's content item sits between the paddings and its background fills the button.
T.AbstractButton {
    id: control

    // The corner radius of the button's shape, which its focus ring follows.
    property real focusRadius: KitMetrics.highlightRadius
    // What the focus ring goes around: the whole button, or its content item, the words of a
    // text link whose padding only widens where it takes clicks.
    property Item focusFrame: control

    // Hovered under the pointer whatever the platform's hint: the views' looks follow it.
    hoverEnabled: true

    FocusRing {
        anchors.fill: control.focusFrame
        shown: control.visualFocus
        shapeRadius: control.focusRadius
    }
}
