// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/McpPill.h"

namespace {

// The registry not yet read and a live check running both count as checking, and either one turns
// stateOf's answer into pending.
bool checking(const McpPill::Input &input)
{
    return input.loading || input.checkInFlight;
}

} // namespace

McpPill::State McpPill::stateOf(const std::optional<ConnectionStatus> &status, bool checking)
{
    // Checking is tested before the status, so it wins: connected with a check in flight reads
    // pending, not live.
    if (checking)
        return State::pending;
    if (!status)
        return State::unregistered;
    switch (*status) {
    case ConnectionStatus::connected:
        return State::live;
    case ConnectionStatus::degraded:
        return State::degraded;
    case ConnectionStatus::needsAuth:
        return State::needsAuth;
    case ConnectionStatus::failed:
        return State::unavailable;
    // These statuses have no state of their own and fall through to pending, so timedOut with
    // nothing checking reads pending.
    case ConnectionStatus::checking:
    case ConnectionStatus::missing:
    case ConnectionStatus::timedOut:
    case ConnectionStatus::unknown:
        break;
    }
    return State::pending;
}

McpPill McpPill::of(const Input &input)
{
    McpPill pill;
    // The server is unregistered before its project goes, and a rename takes the old name away
    // before the new one lands: meanwhile the pill waits beside the card's spinner rather than
    // offering to connect what the model is working on.
    const bool waits = input.removing || (input.busy && !input.status);
    // Waiting overrides stateOf entirely: a project being removed reads pending even while its
    // status is connected.
    pill.state = waits ? State::pending : stateOf(input.status, checking(input));
    if (pill.state == State::pending) {
        pill.icon = QStringLiteral("circle.dotted");
        pill.dots = true;
        pill.opacity = 0.55;
        // Only a real check earns the help text; a pill that waits for removal or for a busy
        // rename shows none.
        if (!waits)
            pill.help = QStringLiteral("Checking whether this registered MCP is live");
        // A pending pill is pressable only when nothing waits, is busy or is checking. For
        // example, timedOut with no check and not busy reads pending, yet it is enabled, and
        // pressOf answers connect.
        pill.enabled = !waits && !input.busy && input.status != ConnectionStatus::checking && !checking(input);
        return pill;
    }
    // The live look follows the status itself: a connected server reads live whatever the state.
    const bool live = input.status == ConnectionStatus::connected;
    if (live) {
        // While the confirmation shows, the live pill shows a checkmark and offers no hover icon.
        pill.icon = input.copied ? QStringLiteral("checkmark.circle") : QStringLiteral("circle.fill");
        if (!input.copied)
            pill.hoverIcon = QStringLiteral("doc.on.doc");
    } else {
        pill.icon = QStringLiteral("link");
    }
    // The confirmation wins over every other label, so a live pill that was just copied reads
    // "Copied!".
    if (input.copied)
        pill.label = QStringLiteral("Copied!");
    else if (live)
        pill.label = QStringLiteral("MCP Live");
    else if (pill.state == State::needsAuth)
        pill.label = QStringLiteral("MCP needs auth");
    else if (pill.state == State::degraded)
        pill.label = QStringLiteral("MCP degraded");
    else if (pill.state == State::unavailable)
        pill.label = QStringLiteral("MCP unavailable");
    else
        pill.label = QStringLiteral("Connect to Claude");
    pill.prominentBrand = live;
    // Only the three trouble states draw as warnings; unregistered reads "Connect to Claude"
    // without one.
    pill.warning = pill.state == State::needsAuth || pill.state == State::degraded
        || pill.state == State::unavailable;
    // Past pending, only the model's busy flag disables the pill.
    pill.enabled = !input.busy;
    return pill;
}

McpPill::Press McpPill::pressOf(const Input &input)
{
    // Rebuilds the pill from the input as it stands when the press arrives, so a pill that became
    // disabled since it was drawn answers nothing.
    const McpPill pill = of(input);
    if (!pill.enabled)
        return Press::nothing;
    if (pill.state == State::pending)
        return input.status == ConnectionStatus::checking || checking(input) ? Press::nothing : Press::connect;
    // Past pending, only a connected status copies; every other state connects.
    return input.status == ConnectionStatus::connected ? Press::copy : Press::connect;
}

QString McpPill::copyText(const QString &mcpName, const QString &siteLabel)
{
    // With mcpName "a" and siteLabel "B" the result is "Use the a Webflow MCP server to work on
    // B.".
    return QStringLiteral("Use the ") + mcpName + QStringLiteral(" Webflow MCP server to work on ")
        + siteLabel + QStringLiteral(".");
}
