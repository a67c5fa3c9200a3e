// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Templates as T

// The base of the panel's buttons: Qt's own button, which loads no style, drawing nothing itself.
// The caller's content item sits between the paddings and its background fills the button.
T.AbstractButton {
    // Hovered under the pointer whatever the platform's hint: the views' looks follow it.
    hoverEnabled: true
}
