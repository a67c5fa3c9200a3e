// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// The outline that shows which control the keyboard is on, drawn just outside the item it is
// declared in and rounded as that item's shape is, while `shown` holds. Outside the shape it
// leaves the control's own look untouched, and a control that is not focused looks as before.
Rectangle {
    // Buttons show it while they have visual focus (reached by Tab, Shift+Tab or a shortcut, not
    // by a click); text fields while they have the keyboard's focus at all, however it came.
    property bool shown
    // The corner radius of the shape it goes around.
    property real shapeRadius: KitMetrics.highlightRadius
    // How far it reaches beyond the shape: the ring and its gap, or none for a shape whose
    // surroundings clip what passes its edge, where the ring lies along the inside of the edge.
    property real spread: KitMetrics.focusRingWidth + KitMetrics.focusRingGap

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -spread
    radius: shapeRadius + spread
    visible: shown
    color: "transparent"
    border.width: KitMetrics.focusRingWidth
    border.color: KitPalette.focusRing(KitEnvironment.scheme)
}
