// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit

// The bar above the Connections and Page Status lists: the first-run card while there is no
// project yet, cross-faded with the row of the search pill and the Add New button.
Item {
    id: bar

    required property AppModel model
    required property PanelState panel

    readonly property bool firstRun: tab.showsFirstRunCard
    // The bar's own height: fixed to one pill's while the row shows, the card's while it does.
    readonly property real contentHeight: firstRun ? card.implicitHeight : 27
    // How far the bar has gone from the row's height to the card's. A change of the first-run
    // condition animates it; the card's own height, made after the bar or rewrapped, applies at
    // once, so the bar has its height when it is made and the list under it stays put.
    property real cardShare: firstRun ? 1 : 0

    width: parent ? parent.width : implicitWidth
    implicitWidth: 400
    // 12 above; the row's height or the card's; 12 under the row, 8 under the card.
    implicitHeight: 12 + 27 + (card.implicitHeight - 27) * cardShare + 12 - 4 * cardShare

    // The first-run condition becoming true waits a moment, so the row can fade first.
    Behavior on cardShare {
        enabled: !KitEnvironment.reduceMotion
        SequentialAnimation {
            PauseAnimation { duration: bar.firstRun ? 84 : 0 }
            NumberAnimation { duration: 260; easing.type: Easing.OutCubic }
        }
    }

    ConnectionsTabState {
        id: tab
        model: bar.model
        searchText: bar.panel.searchText
    }
    AddFieldState {
        id: addField
        model: bar.model
    }

    // Opens or closes the add field; an opened field takes the keyboard focus.
    function toggleAddField() {
        if (addField.toggle())
            bar.panel.addFieldFocused = true
    }

    component KeyHint: Item {
        id: hint
        property string keys
        property color textColor
        implicitWidth: hintText.implicitWidth + 8
        implicitHeight: hintText.implicitHeight + 3
        opacity: 0.85

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: KitPalette.withAlpha(hint.textColor, 0.10)
        }
        KitText {
            id: hintText
            anchors.centerIn: parent
            text: hint.keys
            size: 9.5
            weight: Font.Medium
            color: hint.textColor
        }
    }

    Item {
        id: block
        x: 14
        y: 12
        width: bar.width - 28
        height: bar.contentHeight
        clip: false

        // Made from its file when the first run first shows it, and kept then, so that it can fade
        // out and in again; a panel that starts with a project never loads it.
        LazyLoader {
            id: card

            property bool made: false

            width: parent.width
            active: bar.firstRun || made
            file: Qt.resolvedUrl("FirstRunCard.qml")
            // Made at the panel's first frame, it shows at once; made later, it fades in.
            properties: ({tab: tab, shown: bar.firstRun})
            onLoaded: {
                made = true
                item.shown = Qt.binding(() => bar.firstRun)
            }
        }
        Connections {
            target: card.item
            function onActivated() {
                if (tab.firstRunSignsIn) {
                    tab.signInToClaude()
                } else {
                    addField.open()
                    bar.panel.addFieldFocused = true
                }
            }
        }

        Item {
            id: row
            objectName: "searchRow"
            width: parent.width
            height: 27
            opacity: bar.firstRun ? 0 : 1
            visible: opacity > 0
            enabled: !bar.firstRun

            Behavior on opacity {
                enabled: !KitEnvironment.reduceMotion
                SequentialAnimation {
                    PauseAnimation { duration: bar.firstRun ? 0 : 192 }
                    NumberAnimation { duration: bar.firstRun ? 240 : 325; easing.type: Easing.OutCubic }
                }
            }

            Item {
                id: search
                objectName: "searchPill"
                width: 180
                height: 27
                readonly property color textColor: KitPalette.ink(KitEnvironment.scheme)

                // On the pill itself, so that the clear button over it leaves the pill hovered: a
                // MouseArea beside that button would lose the hover to it.
                HoverHandler {
                    id: searchHover
                }
                GlassPillBackdrop {
                    anchors.fill: parent
                    tint: searchHover.hovered ? Pill.hoveredPillTint(KitEnvironment.scheme)
                                              : Pill.restingPillTint(KitEnvironment.scheme)
                }
                GlassRim {
                    anchors.fill: parent
                    radius: height / 2
                    intensity: 1
                    scheme: KitEnvironment.scheme
                }
                // The pill is what reads as the field, so the field's ring goes around it.
                FocusRing {
                    shown: searchInput.activeFocus
                    shapeRadius: height / 2
                }
                // A click anywhere on the pill puts the caret in the field.
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.IBeamCursor
                    onClicked: searchInput.forceActiveFocus()
                }

                Row {
                    x: 10
                    width: parent.width - 20
                    height: parent.height
                    spacing: 8

                    MicroIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "magnifyingglass"
                        size: 13.75
                        color: KitPalette.secondaryLabel(KitEnvironment.scheme)
                    }
                    TextInput {
                        id: searchInput
                        objectName: "searchField"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 13.75 - trailing.width - 2 * parent.spacing
                        text: bar.panel.searchText
                        font.pixelSize: 11
                        color: search.textColor
                        clip: true
                        // Tab reaches it, between the header's More and the list.
                        activeFocusOnTab: true
                        Accessible.role: Accessible.EditableText
                        Accessible.name: "Search"

                        onTextEdited: bar.panel.searchText = text
                        onActiveFocusChanged: if (bar.panel.searchFocused !== activeFocus) bar.panel.searchFocused = activeFocus
                        Keys.onEscapePressed: (event) => {
                            bar.panel.searchText = ""
                            searchInput.focus = false
                            bar.panel.searchFocused = false
                            event.accepted = true
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: searchInput.text === ""
                            text: "Search"
                            textFormat: Text.PlainText
                            font: searchInput.font
                            color: KitPalette.tertiaryLabel(KitEnvironment.scheme)
                        }
                    }
                    Item {
                        id: trailing
                        anchors.verticalCenter: parent.verticalCenter
                        width: bar.panel.searchText === "" ? hintF.implicitWidth : 13.75
                        height: 13.75

                        KeyHint {
                            id: hintF
                            anchors.verticalCenter: parent.verticalCenter
                            visible: bar.panel.searchText === ""
                            keys: "Ctrl+F"
                            textColor: search.textColor
                        }
                        // Answers 4 points beyond its mark on every side.
                        PlainButton {
                            objectName: "clearSearch"
                            x: -padding
                            y: -padding
                            padding: 4
                            implicitWidth: implicitContentWidth + leftPadding + rightPadding
                            implicitHeight: implicitContentHeight + topPadding + bottomPadding
                            visible: bar.panel.searchText !== ""
                            // Tab reaches it; a click leaves the caret in the field it empties.
                            focusPolicy: Qt.TabFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: "Clear search"
                            Accessible.onPressAction: clicked()
                            onClicked: bar.panel.searchText = ""

                            contentItem: MicroIcon {
                                symbol: "xmark.circle.fill"
                                size: 13.75
                                color: KitPalette.secondaryLabel(KitEnvironment.scheme)
                            }

                            HoverHandler {
                                cursorShape: Qt.PointingHandCursor
                            }
                        }
                    }
                }
            }

            PressablePill {
                id: addNew
                objectName: "addNewButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                // Tab reaches it; a click leaves the add field its focus, so Cancel never reads as
                // leaving an empty field.
                focusPolicy: Qt.TabFocus
                text: bar.model.adding.showingAdd ? "Cancel" : "Add New"
                enabled: addField.addNewEnabled
                onClicked: bar.toggleAddField()

                contentItem: Item {
                    readonly property color textColor: Pill.labelTextColor(Pill.Light, addNew.hovering, KitEnvironment.scheme)
                    implicitWidth: addRow.implicitWidth + 18
                    implicitHeight: Pill.height
                    opacity: addNew.enabled ? 1 : Pill.disabledOpacity

                    GlassPillBackdrop {
                        anchors.fill: parent
                        tint: Pill.labelTint(Pill.Light, true, addNew.hovering, KitEnvironment.scheme)
                    }
                    GlassRim {
                        anchors.fill: parent
                        radius: height / 2
                        scheme: KitEnvironment.scheme
                    }
                    Row {
                        id: addRow
                        anchors.centerIn: parent
                        spacing: 4

                        MicroIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: bar.model.adding.showingAdd
                            symbol: "xmark"
                            size: 9
                            color: parent.parent.textColor
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: addNew.text
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: parent.parent.textColor
                        }
                        KeyHint {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !bar.model.adding.showingAdd
                            keys: "Ctrl+N"
                            textColor: parent.parent.textColor
                        }
                    }
                }
            }
        }
    }

    // Ctrl+F acts on the bar that shows, each time it is pressed; the panel binds Ctrl+N once for
    // every tab.
    Connections {
        target: bar.panel
        function onSearchFocusRequested() {
            if (bar.visible)
                searchInput.forceActiveFocus()
        }
    }
    // A tab unmade while its field has the keys takes them away without the field telling.
    Component.onDestruction: if (searchInput.activeFocus) bar.panel.searchFocused = false
}
