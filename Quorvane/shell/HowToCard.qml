// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit

// The card atop an empty Connections list that opens the how-to.
SmallCard {
    id: howTo

    required property AppModel model
    required property ProjectListState list
    readonly property bool shown: !model.adding.showingAdd

    objectName: "howToCard"
    symbol: "book.circle.fill"
    heading: "How to use Quorvane"
    detail: "The three steps, start to finish."
    emphasis: SmallCardStyle.Feature
    chevron: true
    actionable: shown
    // Keeps its place while the Add New card is open, so the list does not jump.
    opacity: shown ? 1 : 0
    enabled: shown
    onActivated: list.openHowTo()

    Behavior on opacity {
        SequentialAnimation {
            PauseAnimation { duration: howTo.shown && !KitEnvironment.reduceMotion ? 266 : 0 }
            NumberAnimation { duration: howTo.shown ? 360 : 240; easing.type: Easing.OutCubic }
        }
    }
}
