// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Shell
import Quorvane.Kit

// The card that takes the place of the search row while there is no project yet: sign in to
// Claude Code, or add the first project. It fades in after the row has faded, and out at once.
SmallCard {
    id: card

    required property ConnectionsTabState tab
    property bool shown: false

    objectName: "firstRunCard"
    tone: SmallCardStyle.Neutral
    emphasis: SmallCardStyle.Feature
    chevron: true
    prominentIcon: true
    actionable: true
    symbol: tab.firstRunSymbol
    heading: tab.firstRunHeading
    detail: tab.firstRunDetail
    opacity: shown ? 1 : 0
    visible: opacity > 0
    enabled: shown

    Behavior on opacity {
        enabled: !KitEnvironment.reduceMotion
        SequentialAnimation {
            PauseAnimation { duration: card.shown ? 266 : 0 }
            NumberAnimation { duration: card.shown ? 360 : 240; easing.type: Easing.OutCubic }
        }
    }
}
