// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ModelRig.h"
#include "cli/OperationRegistry.h"

using namespace std::chrono_literals;

namespace {

using Outcome = ActivitySheet::Outcome;
using Reply = FakeClaude::Reply;
using State = ClaudeCLI::AuthStatus::State;

// Sign-in activity is keyed by the same key claude's auth uses, so the sheet subject, the busy set
// and retries all name it by this value.
QString signInSubject()
{
    return ClaudeCLI::claudeAuthKey();
}
// Call records are matched against this exact argument list, so an `auth status` call never counts
// as a login.
const QStringList kLogin{QStringLiteral("auth"), QStringLiteral("login")};

// The fourth field is what the status column's `hangs` reply sets to true and what `outcomes`
// reads as `hangs`; here it is false, so the login answers at once, with exit code 0.
const Reply kLoginSucceeds{"Opening the browser to sign in\n", {}, 0, false, std::nullopt};
// Same output shape as `kLoginSucceeds`, but exit code 1: the run itself fails, and the later
// status query still decides the outcome.
const Reply kLoginFails{"Login failed: the code expired\n", {}, 1, false, std::nullopt};
// A status answer that reports signed in and carries an address, which the sheet's last line
// repeats.
const Reply kSignedInAs{R"({"loggedIn": true, "email": "dana@example.com"})", {}, 0, false, std::nullopt};

} // namespace

// Signing claude itself in: the login runs under a terminal in a sheet, and claude's own sign-in
// status, asked afterwards, decides what the sheet reports.
class tst_ClaudeSignIn : public QObject
{
    Q_OBJECT

private:
    // Drives the sign-in coroutine to its end by spinning the event loop, so everything below sees
    // the finished sheet.
    static void signIn(ModelRig &rig) { QCoro::waitFor(rig.model->claudeSignIn().signInToClaude()); }

    // Picks out only the login calls; each call record also holds whether it ran under a terminal,
    // so comparing these lists checks that too.
    static QList<FakeClaude::Call> logins(const ModelRig &rig)
    {
        QList<FakeClaude::Call> found;
        for (const FakeClaude::Call &call : rig.claude.callRecords()) {
            if (call.arguments == kLogin)
                found.append(call);
        }
        return found;
    }

private slots:
    // Columns: the login's reply, the status query's reply, the line the log must end with, the
    // sheet's outcome, the auth state left behind, and whether a failure line is logged under
    // "auth-login".
    void outcomes_data()
    {
        QTest::addColumn<Reply>("login");
        QTest::addColumn<Reply>("status");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("logged");

        // Shown when the status query says signed out, or when a failed login is followed by a
        // status that cannot be read.
        const QString signedOut = QStringLiteral("\n✕ Still signed out. Check the browser window, or try again.\n");
        const QString unconfirmed = QStringLiteral("\n⚠ Sign-in finished, but confirming it timed out. Run a scope "
                                                   "check, or reopen the panel, to confirm.\n");
        // Claims signed in but never finishes, so only the status time limit ends the query and
        // the state stays unknown.
        Reply hangs{R"({"loggedIn": true})", {}, 0, true, std::nullopt};

        // The status decides, not the login's exit code: the first three rows succeed, including a
        // failed run that status then reports as signed in.
        QTest::newRow("signed in with an address")
            << kLoginSucceeds << kSignedInAs << QStringLiteral("\n✓ Signed in as dana@example.com.\n") << Outcome::success
            << State::signedIn << false;
        QTest::newRow("signed in without an address")
            << kLoginSucceeds << Reply{R"({"loggedIn": true})", {}, 0, false, std::nullopt}
            << QStringLiteral("\n✓ Signed in.\n") << Outcome::success << State::signedIn << false;
        QTest::newRow("run failed, signed in anyway")
            << kLoginFails << kSignedInAs << QStringLiteral("\n✓ Signed in as dana@example.com.\n") << Outcome::success
            << State::signedIn << false;
        // A good login with no usable status is a warning, not a failure, and nothing is logged.
        QTest::newRow("status check times out after a good login")
            << kLoginSucceeds << hangs << unconfirmed << Outcome::warning << State::unknown << false;
        QTest::newRow("status unreadable after a good login")
            << kLoginSucceeds << Reply{"something else", {}, 0, false, std::nullopt} << unconfirmed
            << Outcome::warning << State::unknown << false;
        // Only the two failure rows write the "auth-login" line, as the `logged` column shows.
        QTest::newRow("run failed, status unknown")
            << kLoginFails << hangs << signedOut << Outcome::failure << State::unknown << true;
        QTest::newRow("still signed out")
            << kLoginSucceeds << Reply{R"({"loggedIn": false})", {}, 0, false, std::nullopt} << signedOut
            << Outcome::failure << State::signedOut << true;
    }

    // Runs one row end to end and checks the sheet, the auth state, the error log and the busy
    // flag together.
    void outcomes()
    {
        QFETCH(Reply, login);
        QFETCH(Reply, status);
        QFETCH(QString, lastLine);
        QFETCH(Outcome, outcome);
        QFETCH(State, state);
        QFETCH(bool, logged);
        ModelRig rig;
        rig.build();
        // A status query that never answers meets its limit however short it is; a loaded machine
        // answers the others well within the real one.
        rig.model->claudeSignIn().setLimits({60000ms, status.hangs ? 1ms : 15000ms});
        // Both replies are registered before the sign-in starts; the fake answers each call by its
        // argument text.
        rig.claude.answer(QStringLiteral("auth login"), login);
        rig.claude.answer(QStringLiteral("auth status"), status);
        // Records, at each busy change, whether the sign-in subject is in the busy set; exactly
        // one rise and one fall are expected.
        QList<bool> busyWhileRunning;
        connect(rig.model.get(), &AppModel::busyChanged, this,
                [&] { busyWhileRunning.append(rig.model->busy().contains(signInSubject())); });

        signIn(rig);

        const std::optional<ActivitySheet> &sheet = rig.model->activity().sheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->kind, ActivitySheet::Kind::authorizing);
        QCOMPARE(sheet->title, QStringLiteral("Signing in to Claude"));
        QCOMPARE(sheet->subject, std::optional(signInSubject()));
        QCOMPARE(sheet->note, QStringLiteral("A browser window will open. Sign in with the Anthropic account you use "
                                             "for Claude Code."));
        QCOMPARE(sheet->outcome, outcome);
        // The verdict is appended after the run's output, so the log begins with the login's
        // standard output and ends with the decided line.
        QVERIFY2(sheet->log.endsWith(lastLine), qPrintable(sheet->log));
        QVERIFY2(sheet->log.startsWith(QString::fromUtf8(login.standardOutput)), qPrintable(sheet->log));
        QCOMPARE(rig.model->claudeAuth().state, state);
        // Expected empty on success and on warning; only failures leave this one message.
        QCOMPARE(rig.logged(QStringLiteral("auth-login")),
                 logged ? QStringList{QStringLiteral("Claude sign-in did not complete successfully.")} : QStringList{});
        QCOMPARE(busyWhileRunning, (QList<bool>{true, false}));
        // The login had a terminal to open the browser from; the status query did not need one.
        QCOMPARE(logins(rig), (QList<FakeClaude::Call>{{kLogin, true}}));
    }

    // Retry while the login runs: the old run is stopped and ends with its own lines, then a new
    // sign-in opens its own sheet.
    void retryDuringTheRun()
    {
        // Covers a retry pressed while the first login is still running.
        ModelRig rig;
        rig.build();
        // The first login never finishes on its own; the second answers at once, so only the
        // retried run can succeed.
        rig.claude.answerInTurn(QStringLiteral("auth login"),
                                    {{"Waiting for the browser\n", {}, 0, true, std::nullopt}, kLoginSucceeds});
        rig.claude.answer(QStringLiteral("auth status"), kSignedInAs);
        ActivityCenter &activity = rig.model->activity();

        // Started but not awaited, so the first run is still in progress when the retry is
        // pressed.
        QCoro::Task<> first = rig.model->claudeSignIn().signInToClaude();
        // Kept to tell the retried sheet apart from the first one later.
        const QUuid firstSheet = activity.sheet()->id;
        // The retry must meet a run that has already printed output, not one still starting.
        QTRY_VERIFY(activity.sheet()->log.contains(u"Waiting for the browser"));
        activity.retryActivity(signInSubject());
        QVERIFY(activity.sheet()->log.contains(u"↻ Retry queued: waiting for the cancelled run to wind down…\n"));
        // Waiting here lets the cancelled run wind down; the queued retry starts only after that.
        QCoro::waitFor(std::move(first));

        // QTRY because the retried sign-in opens its sheet asynchronously once the first run has
        // ended.
        QTRY_VERIFY(activity.sheet()->id != firstSheet);
        QCOMPARE(activity.sheet()->title, QStringLiteral("Signing in to Claude"));
        QTRY_COMPARE(activity.sheet()->outcome, Outcome::success);
        QTRY_VERIFY(!rig.model->busy().contains(signInSubject()));
        // Both runs, the cancelled one and the retry, got a terminal.
        QCOMPARE(logins(rig), (QList<FakeClaude::Call>{{kLogin, true}, {kLogin, true}}));
    }

    // A retry queued for a connection gives way to the sign-in; one queued for the sign-in itself
    // stays and runs after it.
    void pendingRetriesOfOtherSubjectsAreDropped()
    {
        // Covers a retry queued for a different subject before the sign-in starts.
        ModelRig rig;
        rig.build();
        rig.claude.answer(QStringLiteral("auth login"), kLoginSucceeds);
        rig.claude.answer(QStringLiteral("auth status"), kSignedInAs);
        ActivityCenter &activity = rig.model->activity();
        // Nothing runs under this subject, so the retry can only wait as the pending one.
        activity.retryActivity(QStringLiteral("webflow-acme"));
        QCOMPARE(activity.pendingRetry(), std::optional(QStringLiteral("webflow-acme")));

        signIn(rig);

        // Starting the sign-in dropped the other subject's queued retry.
        QCOMPARE(activity.pendingRetry(), std::nullopt);
        QCOMPARE(activity.sheet()->outcome, Outcome::success);
        // Lets queued events run, so a late second login would show up in the count below.
        QTest::qWait(0);
        QCOMPARE(logins(rig).size(), 1);
    }

    // A Cancel that reaches claude's driver after the login ended is not left waiting for the
    // next sign-in.
    void cancelAfterTheRunEndedDoesNotStopTheNext()
    {
        // Covers a Cancel that lands after the login has ended, while its status query is still
        // out.
        ModelRig rig;
        rig.build();
        rig.claude.answer(QStringLiteral("auth login"), kLoginSucceeds);
        // The first status query is held until the Cancel has been pressed; the next answers at once.
        Reply heldStatus = kSignedInAs;
        // The status answer is held until `completeGrant`, which pins the first run inside its
        // status query.
        heldStatus.awaitsGrant = true;
        rig.claude.answerInTurn(QStringLiteral("auth status"), {heldStatus, kSignedInAs});
        ActivityCenter &activity = rig.model->activity();

        QCoro::Task<> first = rig.model->claudeSignIn().signInToClaude();
        // Once the status query has been asked, the login itself has finished, so the Cancel below
        // comes after the run.
        QTRY_COMPARE(rig.callsOf(QStringLiteral("auth"), QStringLiteral("status")).size(), 1);
        // Cancel while the status answer is held.
        activity.cancelActivity(activity.sheet()->id);
        // Releases the held status; the cancelled run adds no verdict after its "Cancelling" line.
        rig.claude.completeGrant();
        QCoro::waitFor(std::move(first));
        QVERIFY(activity.sheet()->log.endsWith(u"✕ Cancelling…\n"));

        // The second sign-in must run fully; a Cancel still waiting from the first run would stop
        // it.
        signIn(rig);

        QCOMPARE(logins(rig).size(), 2);
        QCOMPARE(activity.sheet()->outcome, Outcome::success);
        QVERIFY(activity.sheet()->log.endsWith(u"\n✓ Signed in as dana@example.com.\n"));
    }
};

QTEST_MAIN(tst_ClaudeSignIn)
#include "tst_ClaudeSignIn.moc"
