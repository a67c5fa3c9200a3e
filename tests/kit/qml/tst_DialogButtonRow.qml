// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtTest
import Quorvane.Kit

Item {
    id: harness
    width: 400
    height: 200

    Component {
        id: rowComponent
        Item {
            property alias row: row
            DialogButtonRow {
                id: row
            }
        }
    }

    Component {
        id: dialogButtonComponent
        DialogButton { text: "OK" }
    }

    // A report button whose label measures a fraction of a point.
    Component {
        id: reportButtonComponent
        ReportButton { implicitWidth: 153.06; text: "Report" }
    }

    TestCase {
        name: "DialogButtonRow"
        when: windowShown

        // Dialog buttons split what the row's other buttons and the 8-point gaps leave, on whole
        // points; the others keep their width, rounded up. A width of -1 is a dialog button's.
        function test_spans_data() {
            return [
                { tag: "two halve a compact row", rowWidth: 260, widths: [-1, -1], spans: [0, 126, 134, 126] },
                { tag: "one takes it all", rowWidth: 260, widths: [-1], spans: [0, 260] },
                { tag: "an odd row gives the first the half point", rowWidth: 271, widths: [-1, -1], spans: [0, 132, 140, 131] },
                { tag: "a report button keeps its width, rounded up", rowWidth: 271, widths: [-1, -1, -1, 153.06],
                  spans: [0, 31, 39, 31, 78, 31, 117, 154] },
                { tag: "fractions that land on a half point", rowWidth: 352.5, widths: [-1, -1, -1, 153.06],
                  spans: [0, 58, 66, 58, 132, 59, 199, 154] },
                { tag: "only other buttons", rowWidth: 312, widths: [153.06], spans: [0, 154] },
                { tag: "too narrow: dialog buttons shrink to nothing", rowWidth: 101, widths: [-1, -1, -1, 153.06],
                  spans: [0, 0, 8, 0, 16, 0, 24, 154] },
                { tag: "a hidden button takes no place", rowWidth: 260, widths: [-1, "hidden", -1], spans: [0, 126, 134, 126] },
            ];
        }

        function test_spans(data) {
            const holder = createTemporaryObject(rowComponent, harness, {width: data.rowWidth});
            const row = holder.row;
            // Made in code, the buttons go straight into the row's layout, its first child.
            const layout = row.children[0];
            const shown = [];
            for (const width of data.widths) {
                const button = width === 153.06 ? reportButtonComponent.createObject(layout)
                                                : dialogButtonComponent.createObject(layout);
                if (width === "hidden")
                    button.visible = false;
                else
                    shown.push(button);
            }
            waitForRendering(row);
            const spans = [];
            for (const button of shown)
                spans.push(button.x, button.width);
            compare(spans, data.spans);
            for (const button of shown)
                compare(button.y, Math.floor((row.height - 24 - button.implicitHeight) / 2 + 0.5));
        }
    }
}
