// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// A text link in the bottom bar of a tab: no button chrome, the whole padded line clickable.
PlainButton {
    id: link

    property string label

    topPadding: 10
    bottomPadding: 10
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    focusFrame: contentItem
    // Tab reaches it; a click leaves the keyboard's focus where it was: a field keeps its caret.
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Link
    Accessible.name: label
    Accessible.onPressAction: clicked()

    contentItem: Text {
        objectName: "label"
        text: link.label
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Medium
        color: KitPalette.secondaryLabel(KitEnvironment.scheme)
        opacity: link.hovered ? 0.75 : 1

        Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
