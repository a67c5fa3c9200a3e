// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// The modal frame of a dialog over the panel: a dimming scrim and a centred card, optionally
// crowned by a crest. When `dismissible`, a click on the scrim or Escape emits `dismissRequested`;
// the presenter then takes the dialog away. A focus scope, so that the focus given to the dialog
// goes on into its card. It is its holder's focus, but takes the keys only when given them,
// never of its own accord as it is made: a presenter that stacks dialogs gives them to the one
// on top, and one made under it must take none.
FocusScope {
    id: shell

    focus: true

    property int dialogWidth: DialogStyle.Compact
    // Whether the scrim and Escape dismiss the dialog.
    property bool dismissible: false
    property bool dismissOnEscape: true
    // The picture on the card's top edge, when set.
    property url crestSource
    property real crestSize: 64
    // The heavier scrim.
    property bool blocking: false
    // The dialog's body, stacked without spacing.
    default property alias content: column.data
    readonly property bool hasCrest: crestSource.toString() !== ""
    // Whether the dialog shows, rather than leaving: one on its way out keeps no keys.
    property bool shown: true

    // A click on the scrim or Escape, when the dialog is dismissible.
    signal dismissRequested()

    Rectangle {
        id: scrim
        objectName: "scrim"
        anchors.fill: parent
        color: KitPalette.scrim
        opacity: DialogStyle.scrimOpacity(shell.blocking)

        // Clicks outside the card never reach the views behind the dialog.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onClicked: if (shell.dismissible) shell.dismissRequested()
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    FocusScope {
        id: card
        objectName: "card"
        anchors.centerIn: parent
        width: column.width + 28
        height: column.height + 28
        focus: true

        // Tab and Shift+Tab go round the card's controls and never to the dimmed views behind.
        TabCycle {
            scope: card
            open: shell.shown
        }

        Keys.onEscapePressed: (event) => {
            if (shell.dismissible && shell.dismissOnEscape)
                shell.dismissRequested();
            else
                event.accepted = false;
        }

        SoftShadow {
            objectName: "cardShadow"
            anchors.fill: material
            anchors.margins: -blur
            anchors.topMargin: 8 - blur
            anchors.bottomMargin: -8 - blur
            blur: 24
            radius: material.radius
            color: KitPalette.dialogShadow
        }

        ContentCard {
            id: material
            anchors.fill: parent
            radius: KitMetrics.dialogRadius
            color: KitPalette.popoverFill(KitEnvironment.scheme)
        }

        GlassRim {
            anchors.fill: parent
            radius: material.radius
            intensity: 0.5
            scheme: KitEnvironment.scheme
        }

        // A click inside the card never dismisses.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        Column {
            id: column
            x: 14
            y: 14
            width: Math.min(DialogStyle.maximumContentWidth(shell.dialogWidth), Math.max(0, shell.width - 2 * 18 - 2 * 14))

            Item {
                visible: shell.hasCrest
                width: parent.width
                height: DialogStyle.crestSpacerHeight(shell.crestSize)
            }
        }

        // Few dialogs wear a crest: its picture and shadow are made only for one that does.
        Loader {
            anchors.fill: parent
            active: shell.hasCrest

            sourceComponent: Item {
                SoftShadow {
                    source: shell.crestSource
                    anchors.fill: crest
                    anchors.margins: -blur
                    anchors.topMargin: 3 - blur
                    anchors.bottomMargin: -3 - blur
                    blur: 6
                    color: KitPalette.crestShadow
                }

                Image {
                    id: crest
                    source: shell.crestSource
                    width: shell.crestSize
                    height: shell.crestSize
                    sourceSize: Qt.size(shell.crestSize * 2, shell.crestSize * 2)
                    fillMode: Image.PreserveAspectFit
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: -shell.crestSize / 3
                }
            }
        }
    }
}
