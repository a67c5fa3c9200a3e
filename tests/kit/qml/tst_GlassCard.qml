// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtTest
import Quorvane.Kit

Item {
    id: harness
    width: 300
    height: 200

    Component {
        id: oneItem
        GlassCard {
            property alias inner: inner
            Item { id: inner; implicitWidth: 80; implicitHeight: 30 }
        }
    }

    Component {
        id: twoItems
        GlassCard {
            property alias inner: first
            Item { id: first; implicitWidth: 80; implicitHeight: 30 }
            Item { implicitWidth: 40; implicitHeight: 10 }
        }
    }

    TestCase {
        name: "GlassCard"
        when: windowShown

        // The card is as large as its one item and its paddings; with more items it takes the
        // size its owner gives it. Its items lie inside the paddings.
        function test_sizeAndPlace_data() {
            return [
                { tag: "one item", component: oneItem, padding: 0, implicitWidth: 80, implicitHeight: 30 },
                { tag: "one item, padded", component: oneItem, padding: 12, implicitWidth: 104, implicitHeight: 54 },
                { tag: "two items, padded", component: twoItems, padding: 10, implicitWidth: 20, implicitHeight: 20 },
            ];
        }

        function test_sizeAndPlace(data) {
            const card = createTemporaryObject(data.component, harness, { padding: data.padding });
            compare(card.implicitWidth, data.implicitWidth);
            compare(card.implicitHeight, data.implicitHeight);
            card.width = 200;
            card.height = 100;
            compare(card.availableWidth, 200 - 2 * data.padding);
            compare(card.availableHeight, 100 - 2 * data.padding);
            const corner = card.inner.mapToItem(card, 0, 0);
            compare(corner.x, data.padding);
            compare(corner.y, data.padding);
            compare(card.inner.parent.width, card.availableWidth);
        }

        // The card remembers which of its items had the keyboard's focus.
        function test_keepsItsItemsFocus() {
            const card = createTemporaryObject(oneItem, harness);
            card.inner.focus = true;
            compare(card.inner.activeFocus, false);
            card.forceActiveFocus();
            compare(card.inner.activeFocus, true);
        }
    }
}
