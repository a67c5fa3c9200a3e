// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtTest
import Quorvane.Kit

Item {
    id: harness
    width: 400
    height: 400

    property int dismissals: 0

    Component {
        id: shellComponent
        DialogShell {
            anchors.fill: parent
            dismissible: true
            onDismissRequested: harness.dismissals += 1
            DialogHeading { text: "Remove the project?" }
            DialogButtonRow {
                DialogButton { objectName: "cancel"; text: "Cancel"; variant: DialogStyle.Secondary }
                DialogButton { objectName: "remove"; text: "Remove"; variant: DialogStyle.Destructive }
            }
        }
    }

    // A control of the view behind the dialog, before it and after it in the Tab chain.
    Component {
        id: behindComponent
        DialogButton { text: "Behind" }
    }

    Component {
        id: groundComponent
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "#3060a0" }
                GradientStop { position: 1; color: "#e0a040" }
            }
        }
    }

    // What the scrim replaces: one window-sized rectangle over the same ground.
    Component {
        id: plainScrimComponent
        Item {
            id: plain
            property bool blocking
            anchors.fill: parent
            Loader { anchors.fill: parent; sourceComponent: groundComponent }
            Rectangle {
                anchors.fill: parent
                color: "black"
                opacity: DialogStyle.scrimOpacity(plain.blocking)
            }
        }
    }

    TestCase {
        name: "DialogShell"
        when: windowShown

        function init() {
            harness.dismissals = 0;
        }

        function test_scrimClickDismisses() {
            const shell = createTemporaryObject(shellComponent, harness);
            mouseClick(shell, 5, 5);
            compare(harness.dismissals, 1);
            // A click inside the card never dismisses.
            const card = findChild(shell, "card");
            mouseClick(card, 4, 4);
            compare(harness.dismissals, 1);
        }

        function test_escapeDismisses() {
            const shell = createTemporaryObject(shellComponent, harness);
            keyClick(Qt.Key_Escape);
            compare(harness.dismissals, 1);
        }

        function test_escapeCanBeTurnedOff() {
            const shell = createTemporaryObject(shellComponent, harness, { dismissOnEscape: false });
            keyClick(Qt.Key_Escape);
            compare(harness.dismissals, 0);
            mouseClick(shell, 5, 5);
            compare(harness.dismissals, 1);
        }

        function test_withoutActionNothingDismisses() {
            const shell = createTemporaryObject(shellComponent, harness, { dismissible: false });
            mouseClick(shell, 5, 5);
            keyClick(Qt.Key_Escape);
            compare(harness.dismissals, 0);
        }

        // Tab and Shift+Tab go round the card's buttons, past the last and the first, and never
        // to the controls behind the dialog.
        function test_tabStaysOnTheCard_data() {
            return [{ tag: "Tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, order: ["cancel", "remove"] },
                    { tag: "Shift+Tab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, order: ["remove", "cancel"] }];
        }

        function test_tabStaysOnTheCard(data) {
            createTemporaryObject(behindComponent, harness);
            const shell = createTemporaryObject(shellComponent, harness);
            createTemporaryObject(behindComponent, harness);
            for (let press = 0; press < 5; ++press) {
                keyClick(data.key, data.modifiers);
                compare(harness.Window.activeFocusItem, findChild(shell, data.order[press % 2]), "press " + (press + 1));
            }
        }

        // The card casts a soft shadow, deepest just below it and gone well away from it, drawn
        // without a shader (this test draws in the software renderer, which has none).
        function test_cardCastsAShadow() {
            const shell = createTemporaryObject(shellComponent, harness);
            const card = findChild(shell, "card");
            waitForRendering(shell);
            const image = grabImage(harness);
            const centre = card.mapToItem(harness, card.width / 2, card.height / 2);
            const below = card.mapToItem(harness, card.width / 2, card.height + 6);
            const above = card.mapToItem(harness, card.width / 2, -6);
            const scrim = image.pixel(2, 2);
            const underneath = image.pixel(below.x, below.y);
            const over = image.pixel(above.x, above.y);
            verify(underneath.r < scrim.r - 0.02, "below " + underneath + " scrim " + scrim);
            // Cast downwards: lighter above the card than below it.
            verify(over.r > underneath.r, "above " + over + " below " + underneath);
            verify(image.pixel(centre.x, centre.y).r > scrim.r);
        }

        // The scrim dims everything behind the dialog as one black rectangle at the scrim's
        // strength would; only the card and its shadow are left out.
        function test_scrimDimsAsOneRectangleWould_data() {
            return [
                { tag: "light scrim", blocking: false },
                { tag: "heavier scrim", blocking: true }
            ];
        }

        function test_scrimDimsAsOneRectangleWould(data) {
            const plain = createTemporaryObject(plainScrimComponent, harness, { blocking: data.blocking });
            waitForRendering(harness);
            const expected = grabImage(harness);
            plain.visible = false;
            createTemporaryObject(groundComponent, harness);
            const shell = createTemporaryObject(shellComponent, harness, { blocking: data.blocking });
            waitForRendering(harness);
            const actual = grabImage(harness);
            const card = findChild(shell, "card");
            const from = card.mapToItem(harness, -40, -40);
            const to = card.mapToItem(harness, card.width + 40, card.height + 40);
            let compared = 0;
            let differing = 0;
            for (let y = 0; y < harness.height; ++y) {
                for (let x = 0; x < harness.width; ++x) {
                    if (x >= from.x && x < to.x && y >= from.y && y < to.y)
                        continue;
                    ++compared;
                    if (expected.pixel(x, y) !== actual.pixel(x, y))
                        ++differing;
                }
            }
            verify(compared > harness.width * harness.height / 2, "compared " + compared);
            compare(differing, 0);
        }

        // The row is a layout: it places its buttons at the next polish, before the next frame.
        function test_buttonsShareTheRow() {
            const shell = createTemporaryObject(shellComponent, harness);
            const card = findChild(shell, "card");
            compare(card.width, 260 + 28);
            const first = findChild(shell, "cancel");
            const second = findChild(shell, "remove");
            tryCompare(first, "width", second.width);
            compare(second.x - first.x - first.width, 8);
            // A hidden button leaves its share to the others.
            first.visible = false;
            tryCompare(second, "x", 0);
            compare(second.width, 260);
            first.visible = true;
            tryVerify(() => second.x - first.x - first.width === 8);
            compare(first.width, second.width);
        }

        // A dialog kept made and hidden between showings (the activity sheet, with one button)
        // shows its buttons where they were: hidden, the row has no shown button.
        function test_buttonsPlacedWhenShownAgain() {
            const shell = createTemporaryObject(shellComponent, harness);
            const cancel = findChild(shell, "cancel");
            const remove = findChild(shell, "remove");
            const row = remove.parent;
            cancel.visible = false;
            tryCompare(remove, "x", 0);
            const placed = remove.y;
            compare(placed, Math.floor((row.height - remove.implicitHeight) / 2 + 0.5));
            shell.visible = false;
            waitForRendering(harness);
            shell.visible = true;
            tryCompare(remove, "y", placed);
        }
    }
}
