// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtTest
import Quorvane.Kit

Item {
    id: harness
    width: 400
    height: 300

    Component { id: pill; PillButton { text: "Open" } }
    Component { id: circle; CircleIconButton { symbol: "gearshape" } }
    Component { id: dialogButton; DialogButton { width: 120; text: "Continue" } }
    Component { id: report; ReportButton { text: "Report to Developer" } }
    Component { id: checkbox; DialogCheckbox { width: 200; text: "Occasional updates" } }
    Component { id: link; SmallCardLink { text: "Connect" } }
    Component { id: close; QuietCloseButton { help: "Dismiss" } }
    Component { id: toggle; ModeToggleCard { width: 320; isOn: false; detail: "A mode" } }

    // An item that holds the keyboard's focus first, and after it in the Tab chain the control.
    Component {
        id: stageComponent
        Row {
            id: stage
            property Component kind
            property Item control
            readonly property alias before: before
            spacing: 20
            y: 20
            Item {
                id: before
                width: 10
                height: 10
                activeFocusOnTab: true
            }
            Component.onCompleted: control = kind.createObject(stage)
        }
    }

    TestCase {
        name: "FocusRing"
        when: windowShown

        // Each row: the control, and the part of it that takes the focus when it is not the
        // control itself.
        function controls() {
            return [
                { tag: "pill", kind: pill },
                { tag: "circle icon button", kind: circle },
                { tag: "dialog button", kind: dialogButton },
                { tag: "report button", kind: report },
                { tag: "checkbox", kind: checkbox },
                { tag: "card link", kind: link },
                { tag: "quiet close button", kind: close, part: "hitArea" },
                { tag: "mode switch", kind: toggle, part: "modeSwitch" },
            ];
        }

        function stage(data) {
            const made = createTemporaryObject(stageComponent, harness, {kind: data.kind});
            const focusable = data.part ? findChild(made.control, data.part) : made.control;
            verify(focusable);
            made.before.forceActiveFocus();
            return {stage: made, focusable: focusable, ring: findChild(focusable, "focusRing")};
        }

        // Tab and Shift+Tab show where the keyboard is: the control reached shows its ring, the
        // control left hides it.
        function test_tabShowsTheRing_data() { return controls(); }

        function test_tabShowsTheRing(data) {
            const made = stage(data);
            verify(made.ring, "the control has a focus ring");
            verify(!made.ring.visible);
            keyClick(Qt.Key_Tab);
            verify(made.focusable.activeFocus);
            verify(made.ring.visible);
            keyClick(Qt.Key_Tab, Qt.ShiftModifier);
            verify(made.stage.before.activeFocus);
            verify(!made.ring.visible);
            keyClick(Qt.Key_Tab);
            verify(made.ring.visible);
        }

        // A click focuses the control but shows no ring: the pointer already says where it is.
        function test_clickShowsNoRing_data() { return controls(); }

        function test_clickShowsNoRing(data) {
            const made = stage(data);
            verify(made.ring, "the control has a focus ring");
            mouseClick(made.focusable);
            verify(made.focusable.activeFocus);
            verify(!made.ring.visible);
        }

        // A control that never takes the keyboard's focus never shows the ring.
        function test_unfocusableControlShowsNone() {
            const made = stage({kind: pill});
            made.focusable.focusPolicy = Qt.NoFocus;
            keyClick(Qt.Key_Tab);
            verify(!made.focusable.activeFocus);
            verify(!made.ring.visible);
        }
    }
}
