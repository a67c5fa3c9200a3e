// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtTest
import Quorvane.Kit

Item {
    id: harness
    width: 200
    height: 200

    Component {
        id: viewComponent
        Flickable {
            id: flick
            readonly property alias bar: bar
            width: 100
            height: 100
            contentWidth: 100
            ThinScrollBar {
                id: bar
                view: flick
            }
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
            const thumb = view.bar.thumb;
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

        // The bar stands over the view's right edge only while the content is taller than the
        // view: a press at the edge of a view that fits reaches the view.
        function test_barOnlyWhileContentIsTaller_data() {
            return [
                { tag: "taller", contentHeight: 101, bar: true },
                { tag: "as tall", contentHeight: 100, bar: false },
                { tag: "shorter", contentHeight: 40, bar: false }
            ];
        }

        function test_barOnlyWhileContentIsTaller(data) {
            const view = createTemporaryObject(viewComponent, harness, { contentHeight: data.contentHeight });
            compare(view.bar.visible, data.bar);
            compare(view.childAt(95, 50) === view.bar, data.bar);
            view.contentHeight = data.bar ? 50 : 300;
            compare(view.bar.visible, !data.bar);
        }

        // Dragging the thumb scrolls the view as far as the pointer moves along the track, without
        // the view taking the drag for a flick; the thumb darkens while held.
        function test_dragTheThumb() {
            const view = createTemporaryObject(viewComponent, harness, { contentHeight: 400 });
            const thumb = view.bar.thumb;
            const idle = String(thumb.color);
            mousePress(view, 95, 10);
            verify(String(thumb.color) !== idle);
            compare(thumb.opacity, 0.75);
            for (let y = 15; y <= 50; y += 5)
                mouseMove(view, 95, y);
            // 40 points of the 96-point track, over 400 points of content.
            fuzzyCompare(view.contentY, 40 / 96 * 400, 0.5);
            verify(!view.moving);
            mouseRelease(view, 95, 50);
            compare(String(thumb.color), idle);
            tryCompare(thumb, "opacity", 0);
        }

        // A press beside the thumb brings its middle to the pointer once released; the thumb then
        // lies under the pointer.
        function test_pressBesideTheThumb() {
            const view = createTemporaryObject(viewComponent, harness, { contentHeight: 400 });
            const thumb = view.bar.thumb;
            mouseClick(view, 95, 80);
            verify(view.contentY > 0);
            fuzzyCompare(thumb.y + thumb.height / 2, 80, 0.5);
        }
    }
}
