// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtTest
import Quorvane.Kit

// The content card over a colourful ground, beside the bare ground: its middle shows the fill over
// the ground, its edge the line, just outside it the ring at half strength, and its rounded corner
// the ground untouched.
Item {
    id: harness
    width: 900
    height: 620

    property color fill
    property color shadow
    property color border
    property real cardHeight: 100
    property real cardRadius: 9

    Component {
        id: ground
        Rectangle {
            width: 430
            height: 610
            gradient: Gradient {
                GradientStop { position: 0; color: "#3060a0" }
                GradientStop { position: 1; color: "#e0a040" }
            }
        }
    }

    Item {
        id: bare
        width: 430
        height: 610
        Loader { sourceComponent: ground }
    }

    Item {
        id: carded
        x: 450
        width: 430
        height: 610

        Loader { sourceComponent: ground }
        ContentCard {
            x: 7
            y: 7
            width: 406
            height: harness.cardHeight
            radius: harness.cardRadius
            color: harness.fill
            shadowColor: harness.shadow
            borderColor: harness.border
        }
    }

    TestCase {
        name: "ContentCard"
        when: windowShown

        // `colour` at `strength` over `under`, as one channel-wise blend.
        function over(under, colour, strength) {
            const a = colour.a * strength;
            return { r: under.r * (1 - a) + colour.r * a, g: under.g * (1 - a) + colour.g * a,
                     b: under.b * (1 - a) + colour.b * a };
        }

        function near(actual, expected, what) {
            const apart = Math.max(Math.abs(actual.r - expected.r), Math.abs(actual.g - expected.g),
                                   Math.abs(actual.b - expected.b));
            // A level or two of rounding in 8-bit channels.
            verify(apart <= 3 / 255, what + ": " + actual + " where " + JSON.stringify(expected) + " was due");
        }

        // The panel's card colours in each scheme, tall, short and the panel's own height; the
        // dialog's card, which has no ring, in each scheme; and the panel's rim, a line with neither
        // fill nor ring.
        function test_drawsFillLineAndRing_data() {
            const light = { fill: Qt.rgba(1, 1, 1, 0.28), shadow: Qt.rgba(0, 0, 0, 0.13) };
            const dark = { fill: Qt.rgba(1, 1, 1, 0.05), shadow: Qt.rgba(0, 0, 0, 0.3) };
            const lightDialog = { fill: KitPalette.popoverFill(KitPalette.Light), shadow: Qt.rgba(0, 0, 0, 0) };
            const darkDialog = { fill: KitPalette.popoverFill(KitPalette.Dark), shadow: Qt.rgba(0, 0, 0, 0) };
            const lightRim = { fill: Qt.rgba(0, 0, 0, 0), shadow: Qt.rgba(0, 0, 0, 0), border: Qt.rgba(0, 0, 0, 0.10) };
            const darkRim = { fill: Qt.rgba(0, 0, 0, 0), shadow: Qt.rgba(0, 0, 0, 0), border: Qt.rgba(0, 0, 0, 0.72) };
            return [
                { tag: "light, the panel's card", colours: light, height: 546 },
                { tag: "dark, the panel's card", colours: dark, height: 546 },
                { tag: "light, 376 rows tall", colours: light, height: 376 },
                { tag: "dark, 377 rows tall", colours: dark, height: 377 },
                { tag: "light, 60 rows tall", colours: light, height: 60 },
                { tag: "light, the dialog's card", colours: lightDialog, height: 156, radius: 10 },
                { tag: "dark, the dialog's card", colours: darkDialog, height: 156, radius: 10 },
                { tag: "light, the panel's rim", colours: lightRim, height: 600, radius: 16 },
                { tag: "dark, the panel's rim", colours: darkRim, height: 600, radius: 16 }
            ];
        }

        function test_drawsFillLineAndRing(data) {
            harness.fill = data.colours.fill;
            harness.shadow = data.colours.shadow;
            harness.border = data.colours.border ?? Qt.rgba(0, 0, 0, 0);
            harness.cardHeight = data.height;
            harness.cardRadius = data.radius ?? 9;
            waitForRendering(harness);
            const ground = grabImage(bare);
            const card = grabImage(carded);
            const line = harness.border.a > 0;
            // Down the card's height: every row of it is there, the last included.
            for (const y of [7, 8, 7 + Math.floor(data.height / 2), 5 + data.height, 6 + data.height]) {
                const middle = 7 + 203;
                near(card.pixel(middle, y), over(ground.pixel(middle, y), line && (y === 7 || y === 6 + data.height)
                                                 ? harness.border : harness.fill, 1), "the middle of row " + y);
            }
            const y = 7 + Math.floor(data.height / 2);
            near(card.pixel(7, y), over(ground.pixel(7, y), line ? harness.border : harness.fill, 1), "the left edge");
            near(card.pixel(412, y), over(ground.pixel(412, y), line ? harness.border : harness.fill, 1), "the right edge");
            near(card.pixel(6, y), over(ground.pixel(6, y), harness.shadow, 0.5), "the ring on the left");
            near(card.pixel(413, y), over(ground.pixel(413, y), harness.shadow, 0.5), "the ring on the right");
            near(card.pixel(210, 7 + data.height), over(ground.pixel(210, 7 + data.height), harness.shadow, 0.5),
                 "the ring below");
            near(card.pixel(210, 3), ground.pixel(210, 3), "the ground above the ring");
            near(card.pixel(7, 7), ground.pixel(7, 7), "the rounded corner");
        }
    }
}
