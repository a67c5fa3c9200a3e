// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// The tip a HoverToolTip makes at its first hover. A loader makes items only: the tip, a popup,
// stands over an item the size of the host.
Item {
    id: anchor

    required property HoverToolTip host

    PlainToolTip {
        objectName: "hoverTip"
        text: anchor.host.text
        delay: anchor.host.delay
        // Bound only once made, so that the first showing too waits out the delay.
        Component.onCompleted: visible = Qt.binding(() => anchor.host.shown)
    }
}
