// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtTest
import Quorvane.Kit

Item {
    id: harness
    width: 300
    height: 200

    // A list that flicks up and down, the button in it and, beside it, an item that holds the
    // keyboard's focus at first.
    Component {
        id: stageComponent
        Flickable {
            readonly property alias other: other
            readonly property alias button: button
            anchors.fill: parent
            contentHeight: 1000

            Item {
                id: other
                width: 20
                height: 20
            }
            PlainButton {
                id: button
                x: 50
                y: 50
                width: 100
                height: 40
            }
        }
    }

    // An item that notes whether the pointer is over it, as a card's hover handler does.
    Component {
        id: underComponent
        MouseArea {
            x: 40
            y: 40
            width: 200
            height: 80
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
            PlainButton {
                objectName: "button"
                x: 10
                y: 10
                width: 100
                height: 40
            }
        }
    }

    Component {
        id: layoutComponent
        PlainButton {
            leftPadding: 5.5
            rightPadding: 11
            contentItem: Item {
                implicitWidth: 30
                implicitHeight: 12
            }
            background: Item {}
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "PlainButton"
        when: windowShown

        function stage(policy) {
            const made = createTemporaryObject(stageComponent, harness);
            made.button.focusPolicy = policy;
            made.other.forceActiveFocus();
            verify(made.other.activeFocus);
            return made;
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, harness, {target: target, signalName: signalName});
        }

        // A press clicks the button only when it ends over it, and only an enabled button; a
        // button that takes focus by a click takes it at the press.
        function test_clicksOnlyAPressThatEndsOnIt_data() {
            return [
                { tag: "click", gesture: "click", policy: Qt.StrongFocus, enabled: true, clicks: 1, focused: true },
                { tag: "click, never focused", gesture: "click", policy: Qt.NoFocus, enabled: true, clicks: 1, focused: false },
                { tag: "click, focused by Tab only", gesture: "click", policy: Qt.TabFocus, enabled: true, clicks: 1, focused: false },
                { tag: "click while disabled", gesture: "click", policy: Qt.StrongFocus, enabled: false, clicks: 0, focused: false },
                { tag: "released outside", gesture: "releaseOutside", policy: Qt.StrongFocus, enabled: true, clicks: 0, focused: true },
                { tag: "left and came back", gesture: "leaveAndComeBack", policy: Qt.StrongFocus, enabled: true, clicks: 1, focused: true },
                { tag: "right button", gesture: "rightClick", policy: Qt.StrongFocus, enabled: true, clicks: 0, focused: false },
                { tag: "grab lost to a flick", gesture: "grabLost", policy: Qt.StrongFocus, enabled: true, clicks: 0, focused: true },
                { tag: "disabled while pressed", gesture: "disabledWhilePressed", policy: Qt.NoFocus, enabled: true, clicks: 0, focused: false },
                { tag: "Space", gesture: "key", key: Qt.Key_Space, policy: Qt.StrongFocus, enabled: true, clicks: 1, focused: true },
                { tag: "Select", gesture: "key", key: Qt.Key_Select, policy: Qt.StrongFocus, enabled: true, clicks: 1, focused: true },
                // Return belongs to the dialog around the button, which takes it as its default action.
                { tag: "Return", gesture: "key", key: Qt.Key_Return, policy: Qt.StrongFocus, enabled: true, clicks: 0, focused: true },
                // Tab while Space is held takes the press away with the focus; the release lands elsewhere.
                { tag: "focus lost while Space is held", gesture: "focusLostWhileSpaceHeld", policy: Qt.StrongFocus, enabled: true, clicks: 0, focused: false },
            ];
        }

        function test_clicksOnlyAPressThatEndsOnIt(data) {
            const made = stage(data.policy);
            const button = made.button;
            button.enabled = data.enabled;
            const clicked = spy(button, "clicked");
            switch (data.gesture) {
            case "click":
                mouseClick(button, 50, 20);
                break;
            case "releaseOutside":
                mousePress(button, 50, 20);
                verify(button.pressed);
                mouseMove(button, 150, 20);
                verify(!button.pressed);
                mouseRelease(button, 150, 20);
                break;
            case "leaveAndComeBack":
                mousePress(button, 50, 20);
                mouseMove(button, 150, 20);
                mouseMove(button, 50, 20);
                verify(button.pressed);
                mouseRelease(button, 50, 20);
                break;
            case "rightClick":
                mouseClick(button, 50, 20, Qt.RightButton);
                break;
            case "grabLost":
                mousePress(button, 50, 20);
                verify(button.pressed);
                for (let y = 25; y <= 80; y += 5)
                    mouseMove(button, 50, y);
                tryVerify(() => made.moving || made.dragging);
                verify(!button.pressed);
                mouseRelease(button, 50, 80);
                break;
            case "disabledWhilePressed":
                mousePress(button, 50, 20);
                button.enabled = false;
                verify(!button.pressed);
                mouseRelease(button, 50, 20);
                break;
            case "key":
                button.forceActiveFocus(Qt.TabFocusReason);
                keyPress(data.key);
                compare(button.pressed, data.key !== Qt.Key_Return);
                keyRelease(data.key);
                break;
            case "focusLostWhileSpaceHeld":
                button.forceActiveFocus(Qt.TabFocusReason);
                keyPress(Qt.Key_Space);
                verify(button.pressed);
                made.other.forceActiveFocus(Qt.TabFocusReason);
                verify(!button.pressed);
                keyRelease(Qt.Key_Space);
                break;
            }
            compare(clicked.count, data.clicks);
            verify(!button.pressed);
            compare(button.activeFocus, data.focused);
        }

        // Tab reaches the button unless it never takes the keyboard's focus or only takes it by a click.
        function test_tabReachesIt_data() {
            return [
                { tag: "strong", policy: Qt.StrongFocus, reached: true },
                { tag: "Tab only", policy: Qt.TabFocus, reached: true },
                { tag: "click only", policy: Qt.ClickFocus, reached: false },
                { tag: "never", policy: Qt.NoFocus, reached: false },
            ];
        }

        function test_tabReachesIt(data) {
            const made = stage(data.policy);
            made.other.activeFocusOnTab = true;
            keyClick(Qt.Key_Tab);
            compare(made.button.activeFocus, data.reached);
        }

        // The pointer over the button hovers it; the button hidden is neither hovered nor pressed.
        function test_hoverFollowsThePointer() {
            const button = stage(Qt.StrongFocus).button;
            mouseMove(button, 150, 20);
            verify(!button.hovered);
            mouseMove(button, 50, 20);
            tryVerify(() => button.hovered);
            mouseMove(button, 150, 20);
            tryVerify(() => !button.hovered);
            mouseMove(button, 50, 20);
            tryVerify(() => button.hovered);
            mousePress(button, 50, 20);
            button.visible = false;
            verify(!button.hovered);
            verify(!button.pressed);
            mouseRelease(harness, 0, 0);
        }

        // The item under the button is hovered too while the pointer rests on the button.
        function test_hoverGoesOnToTheItemUnder() {
            const under = createTemporaryObject(underComponent, harness);
            const button = findChild(under, "button");
            mouseMove(harness, 5, 150);
            mouseMove(button, 50, 20);
            tryVerify(() => button.hovered);
            verify(under.containsMouse);
        }

        // The content sits between the side paddings and the background under all of it, as large
        // as the button, whatever size the button takes later.
        function test_laysOutContentAndBackground() {
            const button = createTemporaryObject(layoutComponent, harness);
            const content = button.contentItem;
            const background = button.background;
            compare(button.implicitContentWidth, 30);
            compare(button.implicitContentHeight, 12);
            const widthChanged = spy(button, "implicitContentWidthChanged");
            content.implicitWidth = 44;
            compare(widthChanged.count, 1);
            compare(button.implicitContentWidth, 44);

            button.width = 120;
            button.height = 21;
            compare(content.parent, button);
            compare(Qt.rect(content.x, content.y, content.width, content.height), Qt.rect(5.5, 0, 103.5, 21));
            compare(Qt.rect(background.x, background.y, background.width, background.height), Qt.rect(0, 0, 120, 21));
            verify(background.z < content.z);
        }
    }
}
