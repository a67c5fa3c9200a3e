// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Controls
import Quorvane.Kit

// A month calendar: the month's name with buttons to the month before and after, the weekdays
// and the days. Days before the minimum are dimmed and cannot be picked (the picker's state
// refuses them); the chosen day is filled with the accent.
// The file goes without `pragma ComponentBehavior: Bound`: Qt 6.4's MonthGrid and DayOfWeekRow
// make their delegates in Controls' own files, where a bound delegate warns "Cannot set property
// on internal context" for every cell.
Column {
    id: calendar

    // The chosen day and the earliest day, as year * 10000 + month * 100 + day (0: none).
    property int chosenDayKey
    property int minimumDayKey
    // The month on show (January is 0) and its year.
    property int shownMonth
    property int shownYear

    // A day was clicked; January is 0.
    signal picked(int year, int month, int day)
    // An arrow key moved the chosen day by that many days.
    signal stepped(int days)

    function showMonthOf(year, month) {
        shownYear = year
        shownMonth = month
    }
    function showPreviousMonth() {
        if (shownMonth === 0) { shownMonth = 11; shownYear -= 1 }
        else shownMonth -= 1
    }
    function showNextMonth() {
        if (shownMonth === 11) { shownMonth = 0; shownYear += 1 }
        else shownMonth += 1
    }

    spacing: 8

    Row {
        width: grid.width
        Text {
            width: parent.width - 48
            text: Qt.locale().standaloneMonthName(calendar.shownMonth) + " " + calendar.shownYear
            font.pixelSize: 11
            font.weight: Font.Medium
            color: KitPalette.primaryLabel(KitEnvironment.scheme)
            anchors.verticalCenter: parent.verticalCenter
        }
        CircleIconButton {
            objectName: "previousMonth"
            symbol: "chevron.left"
            symbolSize: 10
            quiet: true
            onClicked: calendar.showPreviousMonth()
        }
        CircleIconButton {
            objectName: "nextMonth"
            symbol: "chevron.right"
            symbolSize: 10
            quiet: true
            onClicked: calendar.showNextMonth()
        }
    }
    DayOfWeekRow {
        width: grid.width
        delegate: KitText {
            required property string shortName
            text: shortName
            size: 9.5
            horizontalAlignment: Text.AlignHCenter
            color: KitPalette.tertiaryLabel(KitEnvironment.scheme)
        }
    }
    MonthGrid {
        id: grid
        objectName: "monthGrid"
        // Tab reaches the days as a whole, as the pointer reaches each: the arrow keys move the
        // chosen day, a row down a week later.
        activeFocusOnTab: true
        Keys.onLeftPressed: calendar.stepped(-1)
        Keys.onRightPressed: calendar.stepped(1)
        Keys.onUpPressed: calendar.stepped(-7)
        Keys.onDownPressed: calendar.stepped(7)
        width: 7 * 26
        month: calendar.shownMonth
        year: calendar.shownYear
        spacing: 0
        delegate: Rectangle {
            id: cell
            required property int year
            required property int month
            required property int day
            readonly property int key: year * 10000 + (month + 1) * 100 + day
            readonly property bool chosen: key === calendar.chosenDayKey
            readonly property bool beforeMinimum: key < calendar.minimumDayKey
            objectName: "day " + key
            implicitWidth: 26
            implicitHeight: 22
            radius: 11
            color: chosen ? KitPalette.brand(KitEnvironment.scheme) : "transparent"
            TapHandler {
                onTapped: calendar.picked(cell.year, cell.month, cell.day)
            }
            Text {
                anchors.centerIn: parent
                text: cell.day
                font.pixelSize: 11
                opacity: cell.month === grid.month && !cell.beforeMinimum ? 1 : 0.35
                color: cell.chosen ? KitPalette.onAccent : KitPalette.primaryLabel(KitEnvironment.scheme)
            }
        }

        FocusRing {
            shown: grid.visualFocus
        }
    }
}
