// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Layouts
import Quorvane.Kit

// A dialog's button: a pill that, in a dialog button row, takes its share of the row's width.
// Busy, it shows a spinner before its label and cannot be clicked.
PressablePill {
    id: control

    property int variant: DialogStyle.Primary
    property bool busy: false
    // In a dialog button row, the dialog buttons share what the others leave, whatever their labels.
    Layout.fillWidth: true
    Layout.preferredWidth: 0
    enabled: !busy

    contentItem: PillLabel {
        variant: DialogStyle.pillVariant(control.variant)
        horizontal: 14
        hovered: control.hovering
        text: control.text
        busy: control.busy
    }
}
