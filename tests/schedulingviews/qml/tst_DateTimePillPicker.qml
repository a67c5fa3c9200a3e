// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtTest
import Quorvane.Scheduling

Item {
    id: harness
    width: 520
    height: 420

    Component {
        id: pickerComponent
        // 11:05 on June 3, no earlier than 10:00 that day, in the system's zone.
        DateTimePillPicker {
            x: 300
            y: 10
            date: new Date(2026, 5, 3, 11, 5)
            minimumDate: new Date(2026, 5, 3, 10, 0)
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "DateTimePillPicker"
        when: windowShown

        function openPicker() {
            const picker = createTemporaryObject(pickerComponent, harness);
            mouseClick(picker);
            tryCompare(picker.state, "open", true);
            tryCompare(picker.popup, "opened", true);
            return picker;
        }

        // The time is typed, not stepped thirty times: each part takes its digits and the hour
        // hands on to the minutes once it is complete. Escape or Return then commits it.
        function test_typedTime_data() {
            return [{ tag: "Escape", key: Qt.Key_Escape }, { tag: "Return", key: Qt.Key_Return },
                    { tag: "Enter", key: Qt.Key_Enter }];
        }

        function test_typedTime(data) {
            const picker = openPicker();
            const commits = createTemporaryObject(spyComponent, harness, { target: picker, signalName: "committed" });
            const hour = findChild(picker.popup.contentItem, "hourField");
            const minute = findChild(picker.popup.contentItem, "minuteField");
            hour.forceActiveFocus();
            verify(hour.activeFocus);
            keyClick("1");
            compare(picker.state.hourText, "1");
            keyClick("4");
            compare(picker.state.hourText, "14");
            verify(minute.activeFocus);
            keyClick("3");
            compare(picker.state.minuteText, "3");
            keyClick("5");
            compare(picker.state.minuteText, "35");
            keyClick(data.key);
            tryCompare(picker.state, "open", false);
            compare(commits.count, 1);
            const chosen = commits.signalArguments[0][0];
            compare(chosen.getHours(), 14);
            compare(chosen.getMinutes(), 35);
            compare(chosen.getDate(), 3);
        }

        // Escape closes the popover as soon as it opens, before any part of it is pressed, and
        // commits the draft; opened again, its time fields still take typed digits.
        function test_escapeClosesAtOnce() {
            const picker = openPicker();
            const commits = createTemporaryObject(spyComponent, harness, { target: picker, signalName: "committed" });
            keyClick(Qt.Key_Escape);
            tryCompare(picker.popup, "opened", false);
            verify(!picker.state.open);
            compare(commits.count, 1);

            mouseClick(picker);
            tryCompare(picker.popup, "opened", true);
            const minute = findChild(picker.popup.contentItem, "minuteField");
            minute.forceActiveFocus();
            keyClick("4");
            keyClick("2");
            compare(picker.state.minuteText, "42");
            keyClick(Qt.Key_Escape);
            tryCompare(picker.popup, "opened", false);
            compare(commits.count, 2);
            compare(commits.signalArguments[1][0].getMinutes(), 42);
        }

                // A day's cell picks its own day, in the month shown or beside it; one before the
        // minimum leaves the minimum's day.
        function test_dayCells_data() {
            return [{ tag: "a later day", cell: 20260610, draft: 20260610 },
                    { tag: "a day of the next month", cell: 20260701, draft: 20260701 },
                    { tag: "a day before the minimum", cell: 20260602, draft: 20260603 }];
        }

        function test_dayCells(data) {
            const picker = openPicker();
            const cell = findChild(picker.popup.contentItem, "day " + data.cell);
            verify(cell);
            mouseClick(cell);
            compare(picker.state.draftDayKey, data.draft);
        }

        // Tab and Shift+Tab go round the popover's controls, each of which shows that it has the
        // keyboard: the month's buttons, the days and the parts of the time, and nothing in between.
        function test_tabReachesOnlyControls_data() {
            return [{ tag: "Tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, step: 1 },
                    { tag: "Shift+Tab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, step: -1 }];
        }

        function test_tabReachesOnlyControls(data) {
            const picker = openPicker();
            const controls = ["previousMonth", "nextMonth", "monthGrid", "hourField", "minuteField"];
            if (picker.state.usesDayPeriod)
                controls.push("dayPeriodField");
            findChild(picker.popup.contentItem, "previousMonth").forceActiveFocus(Qt.TabFocusReason);
            for (let press = 1; press <= 2 * controls.length; ++press) {
                keyClick(data.key, data.modifiers);
                const expected = controls[((press * data.step) % controls.length + controls.length) % controls.length];
                compare(harness.Window.activeFocusItem.objectName, expected, "press " + press);
            }
        }

        // Reached by Tab, the days are ringed as a whole and the arrow keys move the chosen day, a
        // row down a week on; the calendar follows the day into the next month, and no key takes it
        // before the minimum's day.
        function test_arrowKeysMoveTheChosenDay() {
            const picker = openPicker();
            const grid = findChild(picker.popup.contentItem, "monthGrid");
            findChild(picker.popup.contentItem, "nextMonth").forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Tab);
            verify(grid.activeFocus);
            const ring = findChild(grid, "focusRing");
            verify(ring && ring.visible);
            keyClick(Qt.Key_Left);
            compare(picker.state.draftDayKey, 20260603);
            keyClick(Qt.Key_Right);
            compare(picker.state.draftDayKey, 20260604);
            keyClick(Qt.Key_Up);
            compare(picker.state.draftDayKey, 20260604);
            for (let week = 0; week < 4; ++week)
                keyClick(Qt.Key_Down);
            compare(picker.state.draftDayKey, 20260702);
            compare(grid.month, 6);
            verify(findChild(picker.popup.contentItem, "day 20260702").chosen);
            compare(picker.state.hourText, "11");
            verify(grid.activeFocus);
        }

        // A focused part of the time shows its ring within its own edge, a gap apart from its
        // text: the ring covers neither the colon nor the part beside it.
        function test_partRingCoversNothingBesideIt() {
            const picker = openPicker();
            const row = findChild(picker.popup.contentItem, "timeField");
            const box = (item) => {
                const corner = item.mapToItem(row, 0, 0);
                return { x: corner.x, y: corner.y, right: corner.x + item.width, bottom: corner.y + item.height };
            };
            const parts = [];
            for (let i = 0; i < row.children.length; ++i) {
                if (row.children[i].visible)
                    parts.push(row.children[i]);
            }
            verify(parts.length >= 3);
            for (const part of parts) {
                if (!part.activeFocusOnTab)
                    continue;
                part.forceActiveFocus(Qt.TabFocusReason);
                const ring = findChild(part, "focusRing");
                verify(ring && ring.visible, part.objectName);
                const outer = box(ring);
                for (const other of parts) {
                    if (other === part)
                        continue;
                    const beside = box(other);
                    verify(outer.right <= beside.x || outer.x >= beside.right,
                           part.objectName + "'s ring " + JSON.stringify(outer) + " covers " + JSON.stringify(beside));
                }
                let label = null;
                for (let i = 0; i < part.children.length; ++i) {
                    if (part.children[i].text === part.text)
                        label = part.children[i];
                }
                verify(label, part.objectName);
                const text = box(label);
                const width = ring.border.width;
                verify(outer.x + width <= text.x - 2 && outer.right - width >= text.right + 2,
                       part.objectName + "'s ring " + JSON.stringify(outer) + " touches " + JSON.stringify(text));
            }
        }

        // A typed time before the minimum comes back as the minimum; a letter changes nothing.
        function test_typedTimeKeepsTheMinimum() {
            const picker = openPicker();
            const hour = findChild(picker.popup.contentItem, "hourField");
            hour.forceActiveFocus();
            keyClick("x");
            compare(picker.state.hourText, "11");
            keyClick("0");
            keyClick("9");
            compare(picker.state.hourText, "10");
            compare(picker.state.minuteText, "00");
        }
    }
}
