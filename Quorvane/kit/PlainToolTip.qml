// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Controls

// A tooltip that shows its text as written: a name from outside that looks like markup is not
// rendered as markup. Declare it inside the item it explains.
ToolTip {
    id: tip

    delay: 500
    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.palette.toolTipText
    }
}
