// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// A row of dialog buttons 8 points apart, 24 points below the text: its dialog buttons share
// equally what its other buttons leave of its width.
Item {
    default property alias content: row.data

    width: parent ? parent.width : 0
    implicitHeight: row.height + 24

    Item {
        id: row

        // The shown buttons, in order.
        readonly property var shown: {
            const buttons = [];
            for (let i = 0; i < children.length; ++i) {
                if (children[i].visible)
                    buttons.push(children[i]);
            }
            return buttons;
        }
        // Their x and width in turn.
        readonly property var spans: DialogStyle.buttonRowSpans(width, 8, shown.map(
            button => button.sharesRow === true ? -1 : button.implicitWidth))

        y: 24
        width: parent.width
        height: Math.max(0, ...shown.map(button => button.implicitHeight))

        // Both follow the shown buttons, in no set order: a row shown again may learn its
        // height after its spans, or its spans after its height (the later call places it).
        onSpansChanged: place()
        onHeightChanged: place()

        function place() {
            for (let i = 0; i < Math.min(shown.length, spans.length / 2); ++i) {
                shown[i].x = spans[2 * i];
                shown[i].width = spans[2 * i + 1];
                shown[i].y = Math.floor((height - shown[i].implicitHeight) / 2 + 0.5);
            }
        }
    }
}
