// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Templates as T
import QtTest
import Quorvane.Kit

Item {
    id: harness
    width: 200
    height: 200

    Component {
        id: viewComponent
        Flickable {
            property ThinScrollBar bar: ThinScrollBar {}
            width: 100
            height: 100
            contentWidth: 100
            T.ScrollBar.vertical: bar
        }
    }

    TestCase {
        name: "ThinScrollBar"
        when: windowShown

        // The thumb shows while the view is dragged, only when there is more to see than fits,
        // and fades out once the view has stopped.
        function test_showsWhileMovingThenFades_data() {
            return [
                { tag: "content three times the view's height", contentHeight: 300, shows: true },
                { tag: "content that fits", contentHeight: 80, shows: false }
            ];
        }

        function test_showsWhileMovingThenFades(data) {
            const view = createTemporaryObject(viewComponent, harness, { contentHeight: data.contentHeight });
            const thumb = view.bar.contentItem;
            compare(thumb.opacity, 0);
            mousePress(view, 50, 80);
            for (let y = 75; y >= 40; y -= 5)
                mouseMove(view, 50, y);
            tryVerify(() => view.moving);
            compare(thumb.opacity, data.shows ? 0.75 : 0);
            mouseRelease(view, 50, 40);
            tryVerify(() => !view.moving);
            tryCompare(thumb, "opacity", 0);
        }
    }
}
