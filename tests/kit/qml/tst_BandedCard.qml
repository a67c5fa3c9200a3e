// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtTest
import Quorvane.Kit

// The banded card against the two rectangles it replaces, each over the same colourful ground at
// the same whole-pixel place: they must not differ in a single pixel, corners included.
Item {
    id: harness
    width: 900
    height: 620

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
        id: reference
        width: 430
        height: 610
        property color fill
        property color shadow
        property color border
        property real cardHeight: 100
        property real cardRadius: 9

        Loader { sourceComponent: ground }
        Item {
            x: 7
            y: 7
            width: 406
            height: reference.cardHeight
            Rectangle {
                anchors.fill: parent
                anchors.margins: -2
                radius: reference.cardRadius + 2
                color: "transparent"
                border.width: 2
                border.color: reference.shadow
                opacity: 0.5
            }
            Rectangle {
                anchors.fill: parent
                radius: reference.cardRadius
                color: reference.fill
                border.width: reference.border.a > 0 ? 1 : 0
                border.color: reference.border
            }
        }
    }

    Item {
        id: banded
        x: 450
        width: 430
        height: 610

        Loader { sourceComponent: ground }
        BandedCard {
            x: 7
            y: 7
            width: 406
            height: reference.cardHeight
            radius: reference.cardRadius
            color: reference.fill
            shadowColor: reference.shadow
            borderColor: reference.border
        }
    }

    TestCase {
        name: "BandedCard"
        when: windowShown

        // The panel's card colours in each scheme, and heights that end a band exactly (376 with
        // its ring is four bands), just past one, and the panel's own; and the dialog's card, which
        // has no ring, in each scheme; and the panel's rim, a line with neither fill nor ring.
        function test_paintsWhatOneCardWould_data() {
            const light = { fill: Qt.rgba(1, 1, 1, 0.28), shadow: Qt.rgba(0, 0, 0, 0.13) };
            const dark = { fill: Qt.rgba(1, 1, 1, 0.05), shadow: Qt.rgba(0, 0, 0, 0.3) };
            const lightDialog = { fill: KitPalette.panelBase(KitPalette.Light), shadow: "transparent" };
            const darkDialog = { fill: KitPalette.panelBase(KitPalette.Dark), shadow: "transparent" };
            const lightRim = { fill: "transparent", shadow: "transparent", border: Qt.rgba(0, 0, 0, 0.10) };
            const darkRim = { fill: "transparent", shadow: "transparent", border: Qt.rgba(0, 0, 0, 0.72) };
            return [
                { tag: "light, the panel's card", colours: light, height: 546 },
                { tag: "dark, the panel's card", colours: dark, height: 546 },
                { tag: "light, four whole bands", colours: light, height: 376 },
                { tag: "dark, one row into a band", colours: dark, height: 377 },
                { tag: "light, shorter than a band", colours: light, height: 60 },
                { tag: "light, the dialog's card", colours: lightDialog, height: 156, radius: 10 },
                { tag: "dark, the dialog's card", colours: darkDialog, height: 156, radius: 10 },
                { tag: "light, the panel's rim", colours: lightRim, height: 600, radius: 16 },
                { tag: "dark, the panel's rim", colours: darkRim, height: 600, radius: 16 }
            ];
        }

        function test_paintsWhatOneCardWould(data) {
            reference.fill = data.colours.fill;
            reference.shadow = data.colours.shadow;
            reference.border = data.colours.border ?? "transparent";
            reference.cardHeight = data.height;
            reference.cardRadius = data.radius ?? 9;
            waitForRendering(harness);
            const expected = grabImage(reference);
            const actual = grabImage(banded);
            let differing = 0;
            for (let y = 0; y < reference.height; ++y) {
                for (let x = 0; x < reference.width; ++x) {
                    if (expected.pixel(x, y) !== actual.pixel(x, y))
                        ++differing;
                }
            }
            compare(differing, 0);
        }
    }
}
