// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Layouts

// A row of dialog buttons 8 points apart, 24 points below the text: its dialog buttons share
// equally what its other buttons leave of its width.
Item {
    default property alias content: row.data

    width: parent ? parent.width : 0
    implicitHeight: row.implicitHeight + 24

    RowLayout {
        id: row
        y: 24
        width: parent.width
        spacing: 8
    }
}
