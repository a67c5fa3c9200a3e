// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/WebflowLink.h"

#include "panel/DesignerLink.h"

// The help text depends only on whether the card has a Designer address; the spoken label also
// names the site, through siteLabel().
QString WebflowLink::help() const
{
    return DesignerLink::help(hasLink());
}

QString WebflowLink::accessibilityLabel() const
{
    return DesignerLink::accessibilityLabel(hasLink(), siteLabel());
}

QString WebflowLink::accessibilityHint() const
{
    return DesignerLink::accessibilityHint(hasLink());
}

void WebflowLink::press()
{
    // A project with a null id, or one being removed, makes the press do nothing.
    if (project().id.isNull() || !pressable())
        return;
    const std::optional<QUrl> designer = link();
    // DesignerLink decides from whether an address exists and the connection status: open it, or
    // one of the presses that needs confirming first.
    const DesignerLink::Press press = DesignerLink::pressOf(designer.has_value(), connectionStatus());
    if (press == DesignerLink::Press::open) {
        // With no desktop nothing opens; a refused open is reported only when an actions object is
        // there to present the notice.
        if (desktop() && !desktop()->openUrl(*designer) && actions())
            actions()->present(DesignerLink::refusedNotice());
        return;
    }
    // When DesignerLink gives no prompt for this press, or nothing can present one, the press ends
    // here.
    std::optional<ConfirmRequest> prompt = DesignerLink::prompt(press, title());
    if (!prompt || !actions())
        return;
    // What confirming does is fixed now: a connection that changes while the prompt is open does
    // not turn a verify into a connect.
    const Project captured = project();
    // QPointer lets the stored action see that the actions object was destroyed before the user
    // confirmed.
    QPointer<ProjectActions> target = actions();
    const bool verify = press == DesignerLink::Press::verify;
    prompt->action = [target, captured, verify] {
        if (!target)
            return;
        if (verify)
            target->verifyScope(captured.mcpName);
        else
            target->connectProject(captured, false, false);
    };
    actions()->present(std::move(*prompt));
}
