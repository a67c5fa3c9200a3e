// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Templates as T
import Quorvane.Kit

// A popover that opens below the control it fills, its right edge on the control's right edge,
// and tells its owner once when it has closed. Showing it while it shows closes it instead, so a
// second press of the opening control closes it. Without room below it opens above the control,
// or moves up to fit; taller than the window, it scrolls (PopupPlacement).
Item {
    id: host

    readonly property bool opened: popover.opened
    readonly property alias popover: popover
    // The closure to run once after the popover showing now has closed.
    property var closeHandler: null

    // Shows `content` (a Component), or closes the popover when it shows.
    function show(content, onClose) {
        if (!host.visible || !host.Window.window)
            return
        if (popover.opened) {
            popover.close()
            return
        }
        host.closeHandler = onClose || null
        body.sourceComponent = content
        const corner = host.mapToItem(null, 0, 0)
        placement.anchor = Qt.rect(corner.x, corner.y, host.width, host.height)
        focusReturn.remember(host.Window.window)
        popover.open()
    }

    // The popover takes the keyboard's focus while it shows and hands it back as it closes.
    FocusReturn {
        id: focusReturn
    }

    PopupPlacement {
        id: placement
        size: Qt.size(popover.implicitWidth, popover.implicitHeight)
        window: Qt.size(host.Window.width, host.Window.height)
        // Centred on a 1-point strip half the width in from the control's right edge, so its right
        // edge meets the control's; a narrow control keeps the strip 1 point from its left edge.
        preferredX: anchor.x + Math.max(1, anchor.width - popover.implicitWidth / 2) - popover.implicitWidth / 2
    }

    T.Popup {
        id: popover
        objectName: "rightAlignedPopover"
        parent: host
        x: placement.frame.x - placement.anchor.x
        y: placement.frame.y - placement.anchor.y
        width: placement.frame.width
        height: placement.frame.height
        padding: 8
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        // Escape reaches a popup only through the keyboard focus.
        focus: true

        background: Rectangle {
            radius: KitMetrics.popoverRadius
            color: KitPalette.popoverFill(KitEnvironment.scheme)
            border.width: 1
            border.color: KitPalette.faded(KitPalette.ink(KitEnvironment.scheme), 0.15)
        }

        contentItem: Flickable {
            implicitWidth: body.implicitWidth
            implicitHeight: body.implicitHeight
            contentWidth: body.implicitWidth
            contentHeight: body.implicitHeight
            clip: placement.scrolls
            interactive: placement.scrolls
            boundsBehavior: Flickable.StopAtBounds
            Loader { id: body }
        }

        onClosed: {
            body.sourceComponent = undefined
            focusReturn.restore()
            // Cleared before it runs, so it runs at most once per showing.
            const handler = host.closeHandler
            host.closeHandler = null
            if (typeof handler === "function")
                handler()
        }
    }
}
