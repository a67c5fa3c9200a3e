// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/DiagnosticsReport.h"

#include <QTest>

using Session = AccountModel::SessionKind;
using Claude = ClaudeCLI::AuthStatus::State;
using DiagnosticsReport::Facts;

namespace {

// Checks the support summary built from Facts: base gives a setup with every optional line at its
// good value, and each data row changes a few fields and lists the fact lines
// DiagnosticsReport::text must produce in order. The lines slot wraps those lines in the fixed
// address header and closing prompt before comparing the whole text. kBroken is an install with no
// readable version, used to count ignored installs.
Facts base()
{
    Facts facts;
    facts.supportAddress = QStringLiteral("support@velliscor.studio");
    facts.appVersion = QStringLiteral("2.0.0");
    facts.operatingSystem = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    facts.environment.binary = QStringLiteral("/home/ada/.local/bin/claude");
    facts.environment.version = CLIVersion{2, 1, 197};
    facts.environment.supportsLogin = true;
    facts.environment.installs = {{QStringLiteral("/home/ada/.local/bin/claude"), CLIVersion{2, 1, 197}}};
    facts.connections = 3;
    facts.hasProfile = true;
    facts.session = Session::Authenticated;
    facts.claude = Claude::signedIn;
    return facts;
}

// An install whose version could not be read, which the report counts as broken.
const ClaudeInstall kBroken{QStringLiteral("/usr/local/bin/claude"), std::nullopt};

} // namespace

// Registering Facts lets it be a data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Facts)

// The support summary: one fact a line between the address and the closing prompt, the lines
// that depend on a condition left out when it does not hold.
class tst_DiagnosticsReport : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<QStringList>("lines");
        const QString header = QStringLiteral("Quorvane 2.0.0");
        const QString system = QStringLiteral("Debian GNU/Linux 12 (bookworm)");

        QTest::newRow("everything fine: seven lines")
            << base()
            << QStringList{header, system, "Claude CLI: 2.1.197", "Connections: 3", "Account profile cache: present",
                           "Cloud session: authenticated"};

        Facts notFound = base();
        // A default environment has no binary, so the CLI line reads not found.
        notFound.environment = {};
        QTest::newRow("claude not found") << notFound
                                          << QStringList{header, system, "Claude CLI: not found", "Connections: 3",
                                                         "Account profile cache: present",
                                                         "Cloud session: authenticated"};

        Facts onlyBroken = notFound;
        // Broken installs are counted even when no working binary was found, and the count line
        // follows the CLI line.
        onlyBroken.environment.installs = {kBroken, kBroken};
        QTest::newRow("not found, broken installs still counted")
            << onlyBroken
            << QStringList{header, system, "Claude CLI: not found", "Broken Claude installs ignored: 2",
                           "Connections: 3", "Account profile cache: present", "Cloud session: authenticated"};

        Facts beside = base();
        // The working install stays in the list, so only the broken one is counted: 1.
        beside.environment.installs.append(kBroken);
        QTest::newRow("a working install beside a broken one")
            << beside
            << QStringList{header, system, "Claude CLI: 2.1.197", "Broken Claude installs ignored: 1", "Connections: 3",
                           "Account profile cache: present", "Cloud session: authenticated"};

        Facts unknownVersion = base();
        // With the version unreadable, the CLI line says unknown version instead of a number.
        unknownVersion.environment.version.reset();
        QTest::newRow("unknown version") << unknownVersion
                                         << QStringList{header, system, "Claude CLI: unknown version", "Connections: 3",
                                                        "Account profile cache: present",
                                                        "Cloud session: authenticated"};
        // The same Facts is changed after its row: the row was given a copy, so only this new row
        // sees login turned off.
        unknownVersion.environment.supportsLogin = false;
        // Without login support, the CLI line gains a suffix, whether the version is known or not.
        QTest::newRow("unknown version, no login")
            << unknownVersion
            << QStringList{header, system, "Claude CLI: unknown version (no in-app authorize)", "Connections: 3",
                           "Account profile cache: present", "Cloud session: authenticated"};

        Facts old = base();
        old.environment.version = CLIVersion{1, 0, 20};
        old.environment.supportsLogin = false;
        QTest::newRow("too old to authorize")
            << old
            << QStringList{header, system, "Claude CLI: 1.0.20 (no in-app authorize)", "Connections: 3",
                           "Account profile cache: present", "Cloud session: authenticated"};

        // Turns every optional line on: zero connections still print, and a nonzero count of
        // unrecognized entries, a missing profile, a session needing reauthentication, a
        // signed-out Claude and a load error each add or change a line.
        Facts busy = base();
        busy.connections = 0;
        busy.unrecognized = 2;
        busy.hasProfile = false;
        busy.session = Session::ReauthenticationRequired;
        busy.claude = Claude::signedOut;
        busy.loadError = QStringLiteral("Could not parse ~/.claude.json");
        // Order of the fact lines: CLI, connections, unrecognized entries, profile cache, cloud
        // session, Claude Code, load error.
        QTest::newRow("every condition holds")
            << busy
            << QStringList{header, system, "Claude CLI: 2.1.197", "Connections: 0", "Unrecognized entries: 2",
                           "Account profile cache: missing", "Cloud session: reauthentication required",
                           "Claude Code: signed out", "Load error: Could not parse ~/.claude.json"};

        const QList<std::pair<Session, QString>> sessions{{Session::Checking, "checking"},
                                                          {Session::SignedOut, "signed out"},
                                                          {Session::TemporarilyUnavailable, "temporarily unavailable"}};
        // Each remaining session kind prints its own word, and an unknown Claude state adds no
        // Claude Code line, just as signedIn does in base.
        for (const auto &[session, word] : sessions) {
            Facts facts = base();
            facts.session = session;
            facts.claude = Claude::unknown;
            QTest::addRow("session %s, claude unknown", qPrintable(word))
                << facts
                << QStringList{header, system, "Claude CLI: 2.1.197", "Connections: 3",
                               "Account profile cache: present", "Cloud session: " + word};
        }
    }

    void lines()
    {
        QFETCH(Facts, facts);
        QFETCH(QStringList, lines);
        // Expected framing: a Send to line, a blank line, the fact lines joined by newlines, a
        // blank line, then the prompt ending in a newline.
        QCOMPARE(DiagnosticsReport::text(facts),
                 QStringLiteral("Send to: support@velliscor.studio\n\n") + lines.join(u'\n')
                     + QStringLiteral("\n\nPlease describe what happened, and what you expected instead:\n"));
    }
};

QTEST_MAIN(tst_DiagnosticsReport)
#include "tst_DiagnosticsReport.moc"
