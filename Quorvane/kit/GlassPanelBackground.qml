// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// The glass behind the whole panel, with its 16-point corners, lightly darkened.
Rectangle {
    radius: KitMetrics.panelRadius
    color: KitPalette.panelGlass(KitEnvironment.scheme)
}
