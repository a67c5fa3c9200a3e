// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick

Rectangle {
    width: 420
    height: 640
    color: "white"

    Text {
        anchors.centerIn: parent
        text: "A bare Qt Quick window"
    }
}
