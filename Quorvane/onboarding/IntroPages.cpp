// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "onboarding/IntroPages.h"

#include "account/AccountModel.h"
#include "cli/OperationRegistry.h"

// Picks the claude page by exact text: "signedIn" and "signedOut" each have their own page, and
// any other value, "unknown" included, falls through to the "Couldn't check" page, whose button
// offers CheckClaude. A signed-in page with an empty email reads just "Signed in", not "Signed in
// as ".
IntroPage IntroPages::claudePage(const QString &claudeAuth, const QString &email)
{
    if (claudeAuth == QStringLiteral("signedIn"))
        return {QStringLiteral("checkmark.circle.fill"), Green,
                email.isEmpty() ? QStringLiteral("Signed in") : QStringLiteral("Signed in as ") + email,
                QStringLiteral("Nothing to do here. Quorvane drives the Claude Code CLI, so it needs an Anthropic session "
                               "to check what your connections can reach."),
                {}, false, NoAction, {}};
    if (claudeAuth == QStringLiteral("signedOut"))
        return {QStringLiteral("xmark.circle.fill"), Red, QStringLiteral("Not signed in"),
                QStringLiteral("Quorvane drives the Claude Code CLI. Without a session it can add connections but cannot "
                               "verify what they reach."),
                QStringLiteral("Sign in"), true, SignInToClaude, {}};
    return {QStringLiteral("questionmark.circle.fill"), Secondary, QStringLiteral("Couldn't check"),
            QStringLiteral("The Claude Code CLI didn't answer. If it isn't installed yet, install it first. Everything "
                           "here runs through it."),
            QStringLiteral("Check again"), false, CheckClaude, {}};
}

// Without a cached profile the session value is never read, and the page has no icon or headline,
// only the email sign-in button. Otherwise `session` is taken as an AccountModel::SessionKind.
IntroPage IntroPages::accountPage(bool hasProfile, const QString &email, int session)
{
    if (!hasProfile)
        return {{}, Secondary, {}, QStringLiteral("Sign in by email. No password, just a code."),
                QStringLiteral("Sign in with email"), true, SignInToAccount, {}};
    using Kind = AccountModel::SessionKind;
    // Each handled kind returns from its own case. TemporarilyUnavailable breaks out to the shared
    // unavailable page below, and so does any int that names no kind.
    switch (Kind(session)) {
    case Kind::Authenticated:
        return {QStringLiteral("checkmark.circle.fill"), Green, QStringLiteral("Signed in as ") + email,
                QStringLiteral("Nothing else to do here."), {}, false, NoAction, {}};
    case Kind::Checking:
        return {QStringLiteral("arrow.clockwise"), Secondary, QStringLiteral("Checking this computer's session"),
                QStringLiteral("Quorvane remembers your account while it verifies cloud access."), {}, false, NoAction, {}};
    // A signed-out session and one that needs reauthentication get the same page. The account is
    // still remembered; only its cloud session must be signed in again.
    case Kind::SignedOut:
    case Kind::ReauthenticationRequired:
        return {QStringLiteral("person.crop.circle.badge.exclamationmark"), Orange,
                QStringLiteral("Sign in again on this computer"),
                QStringLiteral("Quorvane remembers your account, but its cloud session is missing."),
                QStringLiteral("Sign In Again"), true, SignInToAccountAgain, {}};
    case Kind::TemporarilyUnavailable:
        break;
    }
    return {QStringLiteral("cloud.slash"), Orange, QStringLiteral("Account session unavailable"),
            QStringLiteral("Quorvane couldn't verify cloud access. Your remembered account stays available."),
            QStringLiteral("Try Again"), false, RetryCloud, {}};
}

// Only a signed-out claude holds the user back from adding a project. "signedIn", "unknown" and
// any other text all lead to AddProject.
IntroPage IntroPages::getStartedPage(const QString &claudeAuth)
{
    if (claudeAuth == QStringLiteral("signedOut"))
        return {{}, Secondary, {}, QStringLiteral("First, sign into Claude."), QStringLiteral("Sign in"), true,
                SignInToClaude, {}};
    return {{}, Secondary, {}, QStringLiteral("Add your first project."), QStringLiteral("Add a project"), true,
            AddProject, {}};
}

// Only the explanation and the tips are set. Icon, headline, button and action keep IntroPage's
// defaults, so this page offers no action.
IntroPage IntroPages::addProjectPage()
{
    IntroPage page;
    page.explanation = QStringLiteral("Add New registers one Webflow MCP connection with Claude Code and opens Webflow's "
                                      "authorization in a browser.");
    page.tips = {{QStringLiteral("Name it after the client"),
                  QStringLiteral("One connection per client site keeps each authorization separate.")},
                 {QStringLiteral("Tick only that one site"),
                  QStringLiteral("Never \"all sites\". A grant reaching several sites lets a chat touch a client you "
                                 "didn't mean to open.")},
                 {QStringLiteral("Verify scope after"),
                  QStringLiteral("Asks Claude which sites the connection actually reaches, rather than trusting what "
                                 "was ticked.")}};
    return page;
}

IntroPage IntroPages::useInChatPage()
{
    IntroPage page;
    page.explanation = QStringLiteral("Connections are registered with Claude Code itself, so any Claude Code or Cowork "
                                      "chat can use them. Nothing to start here.");
    // The example always names a server the way the public builds do, whatever prefix this
    // build gives new servers: it is what users read about elsewhere.
    const QString example = QStringLiteral("Say which one to use, e.g. \"use ") + QStringLiteral("webflow-")
        + QStringLiteral("tovalin\". Claude routes the call to that server.");
    page.tips = {{QStringLiteral("Name the connection"), example},
                 {QStringLiteral("\"No tools available\"? Ask it to check for new MCP servers"),
                  QStringLiteral("A chat already open when you added the connection is still using the list it "
                                 "started with. Asking Claude to look again usually picks it up; a new chat always "
                                 "will.")},
                 {QStringLiteral("One client per chat"),
                  QStringLiteral("Keeps a session from reaching across two clients' sites.")},
                 {QStringLiteral("Re-authorize when it expires"),
                  QStringLiteral("A connection showing Needs auth just needs the browser step again.")}};
    return page;
}

// The reason text that goes with an account sign-in started from a page. Only SignInToAccount and
// SignInToAccountAgain have one; every other action, claude's sign-in included, gets empty text.
QString IntroPages::signInReason(int action)
{
    if (action == SignInToAccount)
        return accountSignInReason;
    if (action == SignInToAccountAgain)
        return accountSignInAgainReason;
    return {};
}

// Claude's sign-in counts as running while its key is among the busy names, the list an
// IntroContext carries in `busy`.
bool IntroPages::claudeSignInRunning(const QStringList &busy)
{
    return busy.contains(ClaudeCLI::claudeAuthKey());
}

// True only when an activity sheet shows and its subject is exactly claude's sign-in key. A sheet
// running for anything else, or no sheet, leaves it false.
bool IntroPages::raisesActivity(bool hasSheet, const QString &subject)
{
    return hasSheet && subject == ClaudeCLI::claudeAuthKey();
}

// `tone` arrives as a plain int and is cast to Tone. Secondary, and any value that names no tone,
// fall through to the scheme's secondary label colour.
QColor IntroPages::toneColor(int tone, KitPalette::Scheme scheme)
{
    switch (Tone(tone)) {
    case Green:
        return KitPalette::systemGreen(scheme);
    case Red:
        return KitPalette::systemRed(scheme);
    case Orange:
        return KitPalette::systemOrange(scheme);
    case Secondary:
        break;
    }
    return KitPalette::secondaryLabel(scheme);
}
