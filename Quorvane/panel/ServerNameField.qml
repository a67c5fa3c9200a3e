// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quorvane.Kit
import Quorvane.Panel

// A project card's server name while it is renamed: the fixed "webflow-" prefix, then the draft,
// focused, committed by Return and given up by Escape.
RowLayout {
    id: row

    required property ProjectCardController controller

    spacing: 0
    KitText {
        id: prefix
        text: "webflow-"
        family: "monospace"
        size: 12
        color: KitPalette.secondaryLabel(KitEnvironment.scheme)
    }
    T.TextField {
        id: field
        objectName: "nameField"
        Layout.fillWidth: true
        implicitHeight: contentHeight + topPadding + bottomPadding
        text: row.controller.draft
        placeholderText: "client"
        font.pixelSize: 12
        font.family: "monospace"
        color: KitPalette.ink(KitEnvironment.scheme)
        placeholderTextColor: KitPalette.tertiaryLabel(KitEnvironment.scheme)
        selectByMouse: true
        background: null
        onAccepted: row.controller.commitEdit(text)
        Keys.onEscapePressed: row.controller.cancelEdit()

        // The field has no frame: its ring stands apart from the text, and goes round the fixed
        // prefix too, which reads as the name's start.
        FocusRing {
            shown: field.activeFocus
            spread: KitMetrics.focusRingWidth + KitMetrics.textRingGap
            anchors.leftMargin: -(prefix.width + spread)
        }
    }
    Component.onCompleted: field.forceActiveFocus()
}
