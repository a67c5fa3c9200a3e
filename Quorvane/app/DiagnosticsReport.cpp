// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/DiagnosticsReport.h"

#include <QStringList>

namespace DiagnosticsReport {

namespace {

// Checking breaks out of the switch to the final return, which also covers any value the switch
// does not name.
QString sessionWord(AccountModel::SessionKind session)
{
    switch (session) {
    case AccountModel::SessionKind::Authenticated:
        return QStringLiteral("authenticated");
    case AccountModel::SessionKind::Checking:
        break;
    case AccountModel::SessionKind::SignedOut:
        return QStringLiteral("signed out");
    case AccountModel::SessionKind::ReauthenticationRequired:
        return QStringLiteral("reauthentication required");
    case AccountModel::SessionKind::TemporarilyUnavailable:
        return QStringLiteral("temporarily unavailable");
    }
    return QStringLiteral("checking");
}

} // namespace

QString text(const Facts &facts)
{
    // The first two lines are "Quorvane <version>" and the operating system text.
    QStringList lines{QStringLiteral("Quorvane ") + facts.appVersion, facts.operatingSystem};
    const CLIEnvironment &environment = facts.environment;
    if (environment.binary) {
        // Without a known version the line reads "Claude CLI: unknown version".
        QString cli = QStringLiteral("Claude CLI: ")
            + (environment.version ? environment.version->description() : QStringLiteral("unknown version"));
        if (!environment.supportsLogin)
            cli += QStringLiteral(" (no in-app authorize)");
        lines.append(cli);
    } else {
        lines.append(QStringLiteral("Claude CLI: not found"));
    }
    // The count line appears only when some broken installs were found.
    if (const qsizetype broken = environment.brokenInstalls().size())
        lines.append(QStringLiteral("Broken Claude installs ignored: %1").arg(broken));
    // Connections is always reported, even as 0, while unrecognized entries appear only when there
    // are any.
    lines.append(QStringLiteral("Connections: %1").arg(facts.connections));
    if (facts.unrecognized != 0)
        lines.append(QStringLiteral("Unrecognized entries: %1").arg(facts.unrecognized));
    lines.append(QStringLiteral("Account profile cache: ")
                 + (facts.hasProfile ? QStringLiteral("present") : QStringLiteral("missing")));
    lines.append(QStringLiteral("Cloud session: ") + sessionWord(facts.session));
    // Only the signed-out state adds a line; every other state adds nothing.
    if (facts.claude == ClaudeCLI::AuthStatus::State::signedOut)
        lines.append(QStringLiteral("Claude Code: signed out"));
    if (facts.loadError)
        lines.append(QStringLiteral("Load error: ") + *facts.loadError);
    // The result reads "Send to: <address>", a blank line, the fact lines joined by newlines, a
    // blank line, then the prompt ending in a newline.
    return QStringLiteral("Send to: ") + facts.supportAddress + QStringLiteral("\n\n") + lines.join(u'\n')
        + QStringLiteral("\n\nPlease describe what happened, and what you expected instead:\n");
}

} // namespace DiagnosticsReport
