// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// The kit's focusable controls on the panel's body, one after the other in the Tab chain, for
// pictures of each with the keyboard on it.
Item {
    width: 380
    height: 190

    GlassPanelBackground {
        anchors.fill: parent
    }

    Column {
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 14

        Row {
            spacing: 8
            PillButton { objectName: "pill"; text: "Open Designer"; lifted: true }
            PillButton { objectName: "prominentPill"; text: "Connect"; variant: Pill.Prominent }
            CircleIconButton { objectName: "circleButton"; symbol: "gearshape" }
        }
        DialogCheckbox {
            objectName: "checkbox"
            text: "Occasional updates about Quorvane."
        }
        SmallCardLink {
            objectName: "cardLink"
            text: "Connect publishing"
        }
        ModeToggleCard {
            objectName: "modeCard"
            width: parent.width
            onHeading: "Skip if changed"
            offHeading: "Always publish"
            detail: "Skips the publish if the site changed first."
        }
    }
}
