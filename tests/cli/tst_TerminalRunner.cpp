// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/ClaudeDriver.h"
#include "cli/StatusQueries.h"
#include "cli/TerminalRunner.h"
#include "support/FakeClaude.h"
#include "support/TempHome.h"
#include "support/TestScript.h"

#include <QFile>
#include <QMutex>
#include <QCoroTask>
#include <QTest>

using namespace std::chrono_literals;
using ClaudeCLI::TerminalOptions;
using ClaudeCLI::TerminalRunResult;

namespace {

/// Collects the pieces a run streams, from whichever thread they come.
struct Pieces
{
    // Held for each append, so handler calls that arrive on different threads never touch the list
    // at once; the tests read received only after the run's task has finished.
    QMutex lock;
    QStringList received;

    // The handler captures this, so the Pieces must outlive the run that streams into it; in
    // busyKeyIsRefusedAndCancelEndsTheRun, pieces stays alive until the first task has been
    // awaited.
    ClaudeCLI::OutputHandler handler()
    {
        return [this](const QString &piece) {
            QMutexLocker locker(&lock);
            received.append(piece);
        };
    }
};

} // namespace

class tst_TerminalRunner : public QObject
{
    Q_OBJECT

private:
    TempHome m_home;
    // One driver serves every test, and its logins() registry keeps per-key state such as a
    // cancellation; each test uses its own key, so no test depends on what another left behind.
    ClaudeCLI::ClaudeDriver m_driver{configuration()};
    int m_scripts = 0;

    static ClaudeCLI::DriverConfiguration configuration()
    {
        ClaudeCLI::DriverConfiguration configuration;
        // Kept short so that a test that stops a login waits only a fraction of a second.
        configuration.loginKillGrace = 300ms;
        return configuration;
    }

    // QCoro::waitFor runs an event loop until the coroutine completes, so the test blocks here
    // while the run streams its pieces.
    TerminalRunResult ptyRun(const QString &key, const QStringList &arguments, Pieces &pieces, TerminalOptions options)
    {
        return QCoro::waitFor(ClaudeCLI::ptyRun(m_driver, key, arguments, pieces.handler(), std::move(options)));
    }

    TerminalOptions scripted(const QByteArray &body)
    {
        TerminalOptions options;
        // ++m_scripts gives each script its own name (tty-1, tty-2, …), so the two scripts one
        // test writes never overwrite each other.
        options.executable = writeTestScript(m_home.filePath(QStringLiteral("bin/tty-%1").arg(++m_scripts)), body);
        options.killGrace = 300ms;
        return options;
    }

private slots:
    // The script prints the terminal size, tests that all three standard streams are terminals,
    // then writes escape sequences that the cleaned output must drop or keep.
    void terminalAndCleanedOutput()
    {
        Pieces pieces;
        const TerminalRunResult result =
            ptyRun(QStringLiteral("webflow-site"), {}, pieces,
                              scripted("stty size\n"
                                       "[ -t 0 ] && [ -t 1 ] && [ -t 2 ] && echo all-terminals\n"
                                       "printf 'Open \\033]8;;https://example.com/a\\007the link\\033]8;;\\033\\\\ now\\n'\n"
                                       "printf 'kept \\033]8;id=1;https://x\\007\\n'\n"
                                       "printf '\\033[1;32mgreen\\033[0m\\033[?25l\\n'\n"
                                       "printf '\\033[2K\\r\\r'\n"));
        // A script that exits 0 gives ok with "Authenticated " followed by the key.
        QCOMPARE(result, (TerminalRunResult{true, QStringLiteral("Authenticated webflow-site")}));
        const QString output = pieces.received.join(QString());
        // stty size reports 60 rows and 400 columns. An OSC 8 link with empty parameters is
        // reduced to its text ("the link"), while the one carrying id=1 is kept byte for byte. The
        // colour and cursor sequences vanish, the erase-line and carriage returns leave nothing,
        // and no carriage return appears even where the terminal adds one to a line feed.
        QCOMPARE(output, QStringLiteral("60 400\nall-terminals\nOpen the link now\nkept \x1b]8;id=1;https://x\x07\ngreen\n"));
        // The handler is never called with an empty string, even where cleaning removes everything
        // a read brought.
        for (const QString &piece : std::as_const(pieces.received))
            QVERIFY(!piece.isEmpty());
    }

    void charactersAreNeverSplit_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        // The two printf calls split one UTF-8 character, and the 0.3 s sleep makes its first and
        // last bytes arrive in separate reads.
        QTest::newRow("two-byte character") << QByteArray("printf 'caf\\303'; sleep 0.3; printf '\\251!\\n'")
                                            << QStringLiteral("caf\u00E9!\n");
        QTest::newRow("four-byte character") << QByteArray("printf 'go \\360\\237'; sleep 0.3; printf '\\232\\200\\n'")
                                             << QStringLiteral("go \U0001F680\n");
        // Qt replaces each byte of the unfinished sequence.
        QTest::newRow("cut short at the end") << QByteArray("printf 'end \\342\\202'") << QStringLiteral("end \uFFFD\uFFFD");
    }

    void charactersAreNeverSplit()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        Pieces pieces;
        // A terminal in raw mode keeps the line feeds as they are written.
        const TerminalRunResult result = ptyRun(QStringLiteral("split"), {}, pieces, scripted("stty raw -echo\n" + body));
        QVERIFY(result.ok);
        QCOMPARE(pieces.received.join(QString()), expected);
        for (const QString &piece : std::as_const(pieces.received)) {
            // Only rows that expect no U+FFFD check each piece. There a replacement character in
            // any piece would mean the runner decoded a split character before its last bytes
            // arrived, instead of holding the leading bytes back.
            if (!expected.contains(u'\uFFFD'))
                QVERIFY2(!piece.contains(u'\uFFFD'), qPrintable(piece));
        }
    }

    // The output went to the caller as it came; the failure's sentence does not repeat it.
    void failureSaysHowTheRunEnded()
    {
        Pieces pieces;
        const TerminalRunResult result =
            ptyRun(QStringLiteral("failing"), {}, pieces, scripted("echo '  Login failed: denied  '; exit 1"));
        // A nonzero exit gets one fixed sentence, whatever the script printed.
        QCOMPARE(result, (TerminalRunResult{false, QStringLiteral("Provider authorization did not complete successfully.")}));
        // The streamed output keeps the script's leading and trailing spaces; nothing is trimmed.
        QCOMPARE(pieces.received.join(QString()), QStringLiteral("  Login failed: denied  \n"));
    }

    void signInKeyIsShownWithoutItsNul()
    {
        Pieces pieces;
        // The message shows the key from claudeAuthKey() as a plain name, and the next check
        // confirms no NUL character reaches it.
        const TerminalRunResult result = ptyRun(ClaudeCLI::claudeAuthKey(), {}, pieces, scripted("exit 0"));
        QCOMPARE(result, (TerminalRunResult{true, QStringLiteral("Authenticated claude-auth")}));
        QVERIFY(!result.message.contains(QChar(u'\0')));
    }

    void busyKeyIsRefusedAndCancelEndsTheRun()
    {
        const QString key = QStringLiteral("webflow-busy");
        const QString started = m_home.filePath(QStringLiteral("tty-started"));
        Pieces pieces;
        QCoro::Task<TerminalRunResult> first = ClaudeCLI::ptyRun(
            m_driver, key, {started}, pieces.handler(), scripted("echo 'Waiting for the browser'; touch \"$1\"; exec sleep 30"));
        // QTRY_VERIFY polls until the script has created the file, which proves the first run is
        // live before the second starts.
        QTRY_VERIFY(QFile::exists(started));

        Pieces none;
        const TerminalRunResult second = ptyRun(key, {}, none, scripted("exit 0"));
        // A second run with a key already in use is refused at once, without launching its script.
        QCOMPARE(second, (TerminalRunResult{false, QStringLiteral("An authorization for webflow-busy is already running.")}));
        // The refusal leaves the first run still pending.
        QVERIFY(!first.isReady());

        m_driver.logins().cancel(key);
        // A cancelled run ends with the same sentence as a failed one, not with a cancellation
        // message.
        QCOMPARE(QCoro::waitFor(std::move(first)), (TerminalRunResult{false, QStringLiteral("Provider authorization did not complete successfully.")}));
    }

    void cancellationBeforeTheLaunchRunsNothing()
    {
        const QString marker = m_home.filePath(QStringLiteral("tty-ran"));
        // Cancelling a key before any run has started under it is remembered, and the next run of
        // that key is refused.
        m_driver.logins().cancel(QStringLiteral("webflow-early"));
        Pieces pieces;
        const TerminalRunResult result = ptyRun(QStringLiteral("webflow-early"), {marker}, pieces, scripted("touch \"$1\""));
        QCOMPARE(result, (TerminalRunResult{false, QStringLiteral("Authorization cancelled before it started.")}));
        // The marker was never created, so the script never ran.
        QVERIFY(!QFile::exists(marker));
    }

    void timeLimit()
    {
        // The ignored TERM carries over the exec, so sleep ignores it too. The run must still end,
        // and with the time-out result.
        TerminalOptions options = scripted("trap '' TERM; exec sleep 30");
        options.timeout = 300ms;
        Pieces pieces;
        const TerminalRunResult result = ptyRun(QStringLiteral("slow"), {}, pieces, options);
        QCOMPARE(result, (TerminalRunResult{false, QStringLiteral("Timed out waiting for authorization.")}));
    }

    void launchFailureIsTheSystemsText()
    {
        TerminalOptions options;
        // The path is never written, and killGrace is left at its default because the launch
        // itself fails.
        options.executable = m_home.filePath(QStringLiteral("missing"));
        Pieces pieces;
        // The message is the system's error text for the failed launch, unchanged.
        QCOMPARE(ptyRun(QStringLiteral("missing"), {}, pieces, options),
                 (TerminalRunResult{false, QStringLiteral("No such file or directory")}));
    }

    // The scripted claude that the application's tests use sees the login's terminal, and answers
    // a command's calls in turn.
    void fakeClaudeSeesTheLoginTerminal()
    {
        TempHome home;
        FakeClaude claude(home);
        // A separate home and driver built from the fake's configuration, so m_driver and m_home
        // stay untouched.
        ClaudeCLI::ClaudeDriver driver(claude.configuration());
        // The first login call is answered with exit 1 and the second with exit 0.
        claude.answerInTurn(QStringLiteral("mcp login"),
                            {{{}, "Login failed: denied\n", 1, false, std::nullopt}, {"Authenticated\n", {}, 0, false, std::nullopt}});
        claude.answer(QStringLiteral("mcp get"), {"Status: ✔ Connected\n", {}, 0, false, std::nullopt});
        Pieces pieces;
        const QString site = QStringLiteral("webflow-site");

        QCOMPARE(QCoro::waitFor(ClaudeCLI::loginArguments(driver, site, pieces.handler())),
                 (TerminalRunResult{false, QStringLiteral("Provider authorization did not complete successfully.")}));
        QCOMPARE(QCoro::waitFor(ClaudeCLI::loginArguments(driver, site, pieces.handler())),
                 (TerminalRunResult{true, QStringLiteral("Authenticated webflow-site")}));
        // A third call, past the two answers given, still succeeds.
        QCOMPARE(QCoro::waitFor(ClaudeCLI::loginArguments(driver, site, pieces.handler())).ok, true);
        // The "mcp get" answer reporting Connected maps to ConnectionStatus::connected.
        QCOMPARE(QCoro::waitFor(ClaudeCLI::serverStatus(driver, site)), ConnectionStatus::connected);

        const QStringList login = {QStringLiteral("mcp"), QStringLiteral("login"), site};
        // The three login calls are recorded with true and the status query with false; every
        // login passes the same arguments.
        QCOMPARE(claude.callRecords(), (QList<FakeClaude::Call>{{login, true}, {login, true}, {login, true},
                                                                {{QStringLiteral("mcp"), QStringLiteral("get"), site}, false}}));
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // None of these names is run. The row for another lane's prefix is refused even though it
        // ends in the same site name.
        QTest::newRow("other lane") << "quorvane-beta-webflow-site" << "quorvane-beta-webflow-site";
        QTest::newRow("unsafe") << "site; rm -rf" << "site; rm -rf";
        QTest::newRow("empty") << "" << "";
        // A line break is shown as a middle dot rather than breaking the message.
        QTest::newRow("line break shown cleaned") << "webflow-a\nb" << "webflow-a·b";
        // 130 x's and a space make 131 characters; the shown form keeps the first 120 and adds an
        // ellipsis.
        QTest::newRow("long name cut") << QString(130, u'x') + u' ' << QString(120, u'x') + u'…';
    }

    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        Pieces pieces;
        // loginArguments refuses before any process starts, quoting the name in its shown form.
        QCOMPARE(QCoro::waitFor(ClaudeCLI::loginArguments(m_driver, name, pieces.handler())),
                 (TerminalRunResult{false, u'"' + shown + QStringLiteral("\" is not a name this app will pass to the CLI.")}));
    }
};

QTEST_GUILESS_MAIN(tst_TerminalRunner)
#include "tst_TerminalRunner.moc"
