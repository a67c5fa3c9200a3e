// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Controls
import Quorvane.Kit
import Quorvane.Scheduling

// A pill that shows the chosen moment; pressing it opens, right-aligned below it, a month
// calendar and a time field that edit a draft. Every close commits the draft.
PillButton {
    id: pill

    // The chosen moment; the owner updates it from `committed`.
    property date date
    // The earliest moment that may be picked; leave unset for none.
    property var minimumDate
    // The picker's state, for tests that pin its zone and locale.
    readonly property alias state: pickerState
    readonly property alias popup: popover

    signal committed(date date)

    text: pickerState.pillText
    symbol: "calendar"
    onClicked: pickerState.pressPill()

    DateTimePickerState {
        id: pickerState
        date: pill.date
        minimumDate: pill.minimumDate === undefined ? new Date(NaN) : pill.minimumDate
        onCommitted: (chosen) => pill.committed(chosen)
    }

    // The window clips the popover, so without room below the pill it opens above it.
    PopupPlacement {
        id: placement
        gap: 4
        size: Qt.size(popover.implicitWidth, popover.implicitHeight)
        window: Qt.size(pill.Window.width, pill.Window.height)
        preferredX: anchor.x + anchor.width - popover.implicitWidth
    }

    Popup {
        id: popover
        objectName: "pickerPopover"
        // A press on the pill itself is the pill's to handle: it closes and commits, like a
        // press anywhere else.
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        // Escape reaches a popup only through the keyboard focus; a time part that takes it
        // passes Escape on.
        focus: true
        visible: pickerState.open
        x: placement.frame.x - placement.anchor.x
        y: placement.frame.y - placement.anchor.y
        padding: 12
        onAboutToShow: {
            const corner = pill.mapToItem(null, 0, 0)
            placement.anchor = Qt.rect(corner.x, corner.y, pill.width, pill.height)
        }
        onClosed: pickerState.close()
        onOpened: calendar.showMonthOf(pickerState.draftYear, pickerState.draftMonth)

        background: Rectangle {
            radius: KitMetrics.popoverRadius
            color: KitPalette.popoverFill(KitEnvironment.scheme)
            border.width: 1
            border.color: KitPalette.faded(KitPalette.ink(KitEnvironment.scheme), 0.12)
        }

        contentItem: Row {
            spacing: 12

            Column {
                spacing: 8

                KitText {
                    text: "Date"
                    size: 10.5
                    weight: Font.DemiBold
                    color: KitPalette.secondaryLabel(KitEnvironment.scheme)
                }
                CalendarDatePicker {
                    id: calendar
                    chosenDayKey: pickerState.draftDayKey
                    minimumDayKey: pickerState.minimumDayKey
                    onPicked: (year, month, day) => pickerState.pickDay(year, month, day)
                    onStepped: (days) => {
                        pickerState.stepDay(days)
                        calendar.showMonthOf(pickerState.draftYear, pickerState.draftMonth)
                    }
                }
            }

            Rectangle {
                width: 1
                height: parent.height
                color: KitPalette.faded(KitPalette.ink(KitEnvironment.scheme), 0.12)
            }

            Column {
                spacing: 8

                KitText {
                    text: "Time"
                    size: 10.5
                    weight: Font.DemiBold
                    color: KitPalette.secondaryLabel(KitEnvironment.scheme)
                }
                Row {
                    objectName: "timeField"
                    spacing: 2

                    TimePart {
                        id: hourField
                        objectName: "hourField"
                        text: pickerState.hourText
                        Accessible.name: "Hour"
                        onStepped: (step) => pickerState.stepHour(step)
                        onTyped: (digit) => {
                            if (pickerState.typeHourDigit(digit))
                                minuteField.forceActiveFocus()
                        }
                    }
                    Text {
                        text: ":"
                        font.pixelSize: 13
                        color: KitPalette.primaryLabel(KitEnvironment.scheme)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    TimePart {
                        id: minuteField
                        objectName: "minuteField"
                        text: pickerState.minuteText
                        Accessible.name: "Minute"
                        onStepped: (step) => pickerState.stepMinute(step)
                        onTyped: (digit) => {
                            if (pickerState.typeMinuteDigit(digit) && dayPeriodField.visible)
                                dayPeriodField.forceActiveFocus()
                        }
                    }
                    TimePart {
                        id: dayPeriodField
                        objectName: "dayPeriodField"
                        Accessible.name: "AM or PM"
                        visible: pickerState.usesDayPeriod
                        text: pickerState.afternoon ? pickerState.pmText : pickerState.amText
                        onStepped: pickerState.toggleDayPeriod()
                    }
                }
                KitText {
                    text: pickerState.zoneLabel
                    size: 9.5
                    color: KitPalette.tertiaryLabel(KitEnvironment.scheme)
                }
            }
        }
    }

    // One part of the time field: digits typed into it set it; the arrow keys, the wheel and a
    // click on its upper or lower half step it.
    component TimePart: Rectangle {
        id: part

        property string text
        signal stepped(int step)
        signal typed(int digit)

        // Room either side of the text for the ring inside the edge.
        implicitWidth: Math.max(24, label.implicitWidth + 16)
        implicitHeight: 22
        radius: 5
        color: activeFocus ? KitPalette.faded(KitPalette.brand(KitEnvironment.scheme), 0.25)
                           : KitPalette.faded(KitPalette.ink(KitEnvironment.scheme), 0.06)
        activeFocusOnTab: true
        Keys.onUpPressed: stepped(1)
        Keys.onDownPressed: stepped(-1)
        // Return ends the editing as any close does: it commits the draft.
        Keys.onReturnPressed: pickerState.close()
        Keys.onEnterPressed: pickerState.close()
        Keys.onPressed: (event) => {
            if (event.text.length === 1 && event.text >= "0" && event.text <= "9") {
                part.typed(event.text.charCodeAt(0) - 48)
                event.accepted = true
            }
        }
        // Digits half typed are dropped once the part is left.
        onActiveFocusChanged: if (!activeFocus) pickerState.endTyping()
        Accessible.role: Accessible.SpinBox
        Accessible.description: part.text

        // The parts stand two points apart, the colon between them: a ring outside one would
        // cover the colon and the next part, so it lies along the inside of the part's edge.
        FocusRing {
            shown: part.activeFocus
            shapeRadius: part.radius
            spread: 0
        }
        Text {
            id: label
            anchors.centerIn: parent
            text: part.text
            font.pixelSize: 12
            color: KitPalette.primaryLabel(KitEnvironment.scheme)
        }
        TapHandler {
            onTapped: (eventPoint) => {
                part.forceActiveFocus()
                part.stepped(eventPoint.position.y < part.height / 2 ? 1 : -1)
            }
        }
        WheelHandler {
            onWheel: (event) => part.stepped(event.angleDelta.y > 0 ? 1 : -1)
        }
    }
}
