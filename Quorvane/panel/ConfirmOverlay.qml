// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit
import Quorvane.Panel

// The one dialog every confirmation and notice passes through. It shows the request it is handed
// and asks its presenter to confirm or dismiss it; the presenter answers through the confirm queue,
// which runs the action in C++ after taking the request off the screen.
DialogShell {
    id: overlay

    // The request on show. The presenter keeps handing the last one once the queue is empty, so
    // the dialog fades out with its words instead of as a blank card.
    required property confirmRequest request

    // The confirm button, or Return in a notice. Cancel asks for `dismissRequested`, as Escape
    // and a click beside the card do.
    signal confirmRequested()

    dialogWidth: DialogStyle.Compact
    dismissible: true
    dismissOnEscape: true
    blocking: false

    // Return confirms a notice only; in a confirmation no key says yes.
    Keys.onReturnPressed: (event) => overlay.pressReturn(event)
    Keys.onEnterPressed: (event) => overlay.pressReturn(event)

    function pressReturn(event) {
        if (ConfirmOverlayRules.returnConfirms(request.isNotice))
            confirmRequested();
        else
            event.accepted = false;
    }

    DialogIcon {
        objectName: "icon"
        visible: overlay.request.icon !== ""
        name: overlay.request.icon
    }
    DialogHeading {
        objectName: "title"
        text: overlay.request.title
    }
    DialogSubheading {
        objectName: "message"
        visible: ConfirmOverlayRules.showsMessage(overlay.request.message)
        text: overlay.request.message
    }
    DialogButtonRow {
        DialogButton {
            objectName: "cancelButton"
            visible: ConfirmOverlayRules.showsCancel(overlay.request.isNotice)
            text: overlay.request.cancelLabel
            variant: DialogStyle.Secondary
            onClicked: overlay.dismissRequested()
        }
        DialogButton {
            objectName: "confirmButton"
            text: overlay.request.confirmLabel
            variant: ConfirmOverlayRules.confirmVariant(overlay.request.isDestructive)
            onClicked: overlay.confirmRequested()
        }
    }
}
