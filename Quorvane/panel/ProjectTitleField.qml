// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Templates as T
import Quorvane.Kit
import Quorvane.Panel

// A project card's title while it is renamed: the draft, focused, committed by Return and given
// up by Escape.
T.TextField {
    id: field

    required property ProjectCardController controller

    objectName: "titleField"
    // The bare template has no size of its own: without one the row lays it out with no height,
    // and what the user types is not drawn.
    implicitHeight: contentHeight + topPadding + bottomPadding
    text: field.controller.draft
    placeholderText: "Project name"
    font.pixelSize: 17
    color: KitPalette.ink(KitEnvironment.scheme)
    placeholderTextColor: KitPalette.tertiaryLabel(KitEnvironment.scheme)
    selectByMouse: true
    background: null
    onAccepted: field.controller.commitEdit(text)
    Keys.onEscapePressed: field.controller.cancelEdit()
    Component.onCompleted: forceActiveFocus()

    // The field has no frame: its ring stands apart from the text itself.
    FocusRing {
        shown: field.activeFocus
        spread: KitMetrics.focusRingWidth + KitMetrics.textRingGap
    }
}
