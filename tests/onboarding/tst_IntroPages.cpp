// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "onboarding/IntroPages.h"

#include "account/AccountModel.h"
#include "cli/OperationRegistry.h"

#include <QTest>

using Session = AccountModel::SessionKind;

namespace {

// Builds an expected IntroPage by aggregate initialisation, in the member order the model
// declares: symbol, tone, status, explanation, button, prominent, action. The symbol comes from a
// Latin-1 literal, so an empty literal gives a page with no symbol.
IntroPage page(const char *symbol, IntroPages::Tone tone, const QString &status, const QString &explanation,
               const QString &button, bool prominent, IntroPages::Action action)
{
    // The trailing member is value-initialised with {}, so none of these expected pages carries
    // tips.
    return {QString::fromLatin1(symbol), tone, status, explanation, button, prominent, action, {}};
}

} // namespace

// Every variant of the introduction's pages for the state it reads, the fixed tips, and when the
// introduction lets a running sign-in's sheet cover it.
class tst_IntroPages : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a Claude CLI auth status and an address with two expected pages: the Claude
    // page shown for that status, and the last page of the introduction.
    void claudePage_data()
    {
        QTest::addColumn<QString>("auth");
        QTest::addColumn<QString>("email");
        QTest::addColumn<IntroPage>("shown");
        QTest::addColumn<IntroPage>("lastPage");
        // Both signed-in rows share this explanation and differ only in their status line.
        const QString done = "Nothing to do here. Quorvane drives the Claude Code CLI, so it needs an Anthropic session "
                             "to check what your connections can reach.";
        // The last page is this one for every status except "signedOut". That includes "unknown"
        // and an unrecognised status, which still lead to adding a project rather than signing in.
        const IntroPage addFirst = page("", IntroPages::Secondary, {}, "Add your first project.", "Add a project",
                                        true, IntroPages::AddProject);
        QTest::newRow("signed in with an address")
            << "signedIn" << "ada@example.com"
            << page("checkmark.circle.fill", IntroPages::Green, "Signed in as ada@example.com", done, {}, false,
                    IntroPages::NoAction)
            << addFirst;
        // With an empty address the status reads just "Signed in", with no "as" suffix.
        QTest::newRow("signed in without one")
            << "signedIn" << ""
            << page("checkmark.circle.fill", IntroPages::Green, "Signed in", done, {}, false, IntroPages::NoAction)
            << addFirst;
        QTest::newRow("signed out")
            << "signedOut" << ""
            << page("xmark.circle.fill", IntroPages::Red, "Not signed in",
                    "Quorvane drives the Claude Code CLI. Without a session it can add connections but cannot verify "
                    "what they reach.",
                    "Sign in", true, IntroPages::SignInToClaude)
            << page("", IntroPages::Secondary, {}, "First, sign into Claude.", "Sign in", true,
                    IntroPages::SignInToClaude);
        // The same page is expected for "unknown" and for an empty status. It offers a "Check
        // again" button that is not prominent.
        const IntroPage couldNotCheck =
            page("questionmark.circle.fill", IntroPages::Secondary, "Couldn't check",
                 "The Claude Code CLI didn't answer. If it isn't installed yet, install it first. Everything here runs "
                 "through it.",
                 "Check again", false, IntroPages::CheckClaude);
        QTest::newRow("unknown") << "unknown" << "" << couldNotCheck << addFirst;
        // An empty status string falls into the same case as "unknown", so any value the model
        // does not name shows this page.
        QTest::newRow("a status the model never names counts as unknown") << "" << "" << couldNotCheck << addFirst;
    }

    // getStartedPage takes only the auth status, so the address can change the Claude page but
    // never the last page.
    void claudePage()
    {
        QFETCH(QString, auth);
        QFETCH(QString, email);
        QFETCH(IntroPage, shown);
        QFETCH(IntroPage, lastPage);
        QCOMPARE(IntroPages::claudePage(auth, email), shown);
        QCOMPARE(IntroPages::getStartedPage(auth), lastPage);
    }

    // Each row gives whether a profile is remembered and the session kind. It expects the account
    // page and the reason text that signInReason returns for that page's action.
    void accountPage_data()
    {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<Session>("session");
        QTest::addColumn<IntroPage>("shown");
        QTest::addColumn<QString>("reason");
        const IntroPage byEmail = page("", IntroPages::Secondary, {}, "Sign in by email. No password, just a code.",
                                       "Sign in with email", true, IntroPages::SignInToAccount);
        // With no remembered profile the session kind is ignored: both this row and the next
        // expect the plain email sign-in page.
        QTest::newRow("nothing remembered") << false << Session::SignedOut << byEmail
                                            << IntroPages::accountSignInReason;
        QTest::newRow("nothing remembered, even with a live session") << false << Session::Authenticated << byEmail
                                                                      << IntroPages::accountSignInReason;
        QTest::newRow("signed in") << true << Session::Authenticated
                                   << page("checkmark.circle.fill", IntroPages::Green, "Signed in as ada@example.com",
                                           "Nothing else to do here.", {}, false, IntroPages::NoAction)
                                   << QString();
        QTest::newRow("checking") << true << Session::Checking
                                  << page("arrow.clockwise", IntroPages::Secondary, "Checking this computer's session",
                                          "Quorvane remembers your account while it verifies cloud access.", {}, false,
                                          IntroPages::NoAction)
                                  << QString();
        // SignedOut and ReauthenticationRequired both map to this orange page and to againReason.
        const IntroPage again = page("person.crop.circle.badge.exclamationmark", IntroPages::Orange,
                                     "Sign in again on this computer",
                                     "Quorvane remembers your account, but its cloud session is missing.",
                                     "Sign In Again", true, IntroPages::SignInToAccountAgain);
        const QString againReason = "Quorvane remembers your account, but this computer no longer has a sign-in "
                                    "session. Sign in again to reconnect cloud features.";
        QTest::newRow("signed out") << true << Session::SignedOut << again << againReason;
        QTest::newRow("sign-in needed again") << true << Session::ReauthenticationRequired << again << againReason;
        // An unreachable backend offers RetryCloud, and signInReason gives an empty string for it,
        // as it does for NoAction.
        QTest::newRow("backend unreachable")
            << true << Session::TemporarilyUnavailable
            << page("cloud.slash", IntroPages::Orange, "Account session unavailable",
                    "Quorvane couldn't verify cloud access. Your remembered account stays available.", "Try Again",
                    false, IntroPages::RetryCloud)
            << QString();
    }

    // The session is passed as an int, and the address is fixed here for every row. The reason is
    // looked up from the action of the page that was produced, so a wrong action also changes the
    // reason compared.
    void accountPage()
    {
        QFETCH(bool, hasProfile);
        QFETCH(Session, session);
        QFETCH(IntroPage, shown);
        QFETCH(QString, reason);
        // This local named page hides the helper function of the same name for the rest of this
        // slot.
        const IntroPage page = IntroPages::accountPage(hasProfile, QStringLiteral("ada@example.com"), int(session));
        QCOMPARE(page, shown);
        QCOMPARE(IntroPages::signInReason(page.action), reason);
    }

    // The example names a server the way users read about it, whatever this build's prefix.
    void tips()
    {
        // The chat page must have exactly four tips and the add-project page exactly three. Only
        // the first two chat tips and the second add-project tip are checked word for word.
        const QList<IntroTip> chat = IntroPages::useInChatPage().tips;
        QCOMPARE(chat.size(), 4);
        QCOMPARE(chat.at(0).heading, QStringLiteral("Name the connection"));
        QCOMPARE(chat.at(0).body,
                 QStringLiteral("Say which one to use, e.g. \"use webflow-tovalin\". Claude routes the call to that "
                                "server."));
        QCOMPARE(chat.at(1).heading, QStringLiteral("\"No tools available\"? Ask it to check for new MCP servers"));
        const QList<IntroTip> add = IntroPages::addProjectPage().tips;
        QCOMPARE(add.size(), 3);
        QVERIFY(add.at(1).body.startsWith(QStringLiteral("Never \"all sites\".")));
    }

    // busy lists the keys of running operations. hasSheet and subject describe the activity sheet
    // now shown, if any.
    void whileClaudeSignsIn_data()
    {
        QTest::addColumn<QStringList>("busy");
        QTest::addColumn<bool>("hasSheet");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("raised");
        // The row below shows that a server literally named "claude-auth" does not count as
        // Claude's sign-in, so the key is compared exactly.
        const QString key = ClaudeCLI::claudeAuthKey();
        QTest::newRow("claude's sign-in runs in its sheet") << QStringList{"webflow-acme", key} << true << key << true
                                                            << true;
        // With nothing running, the sheet whose subject is Claude's key still raises. Raising
        // depends only on the sheet and its subject, not on the busy list.
        QTest::newRow("its sheet stays up with the outcome") << QStringList{} << true << key << false << true;
        QTest::newRow("a connection's authorization") << QStringList{"webflow-acme"} << true << "webflow-acme" << false
                                                      << false;
        QTest::newRow("a server named like the key without its NUL")
            << QStringList{"claude-auth"} << true << "claude-auth" << false << false;
        // Without a sheet nothing is raised, and the subject here is a null string.
        QTest::newRow("no sheet") << QStringList{} << false << QString() << false << false;
    }

    // The two checks are independent: claudeSignInRunning reads only the busy list, and
    // raisesActivity reads only the sheet and its subject.
    void whileClaudeSignsIn()
    {
        QFETCH(QStringList, busy);
        QFETCH(bool, hasSheet);
        QFETCH(QString, subject);
        QFETCH(bool, running);
        QFETCH(bool, raised);
        QCOMPARE(IntroPages::claudeSignInRunning(busy), running);
        QCOMPARE(IntroPages::raisesActivity(hasSheet, subject), raised);
    }
};

// The GUI-less main runs these checks under a core application, with no window system needed.
QTEST_GUILESS_MAIN(tst_IntroPages)
#include "tst_IntroPages.moc"
