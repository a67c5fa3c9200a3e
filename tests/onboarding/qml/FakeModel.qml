// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Onboarding

// The introduction's context as a test sets it, recording each action asked of it, in order, in
// `calls`, named as the application's flows it starts.
IntroContext {
    id: fake

    // The busy key of claude's own sign-in.
    readonly property string claudeSignInKey: "\u0000claude-auth"
    property var calls: []
    // What the application's add field shows once opened.
    property bool showingAdd: false
    property string addError: "Name is required."

    claudeAuthState: "signedIn"
    connectionCount: 1
    // AccountModel::SessionKind: 0 checking, 1 authenticated, 2 signed out,
    // 3 reauthentication required, 4 temporarily unavailable.
    cloudSessionState: 2

    onPerformed: action => {
        switch (action) {
        case IntroPages.SignInToClaude:
            note("signInToClaude");
            break;
        case IntroPages.CheckClaude:
            note("recheckClaudeAuth");
            break;
        case IntroPages.SignInToAccount:
            note("requestAccountSignIn(false)");
            break;
        case IntroPages.SignInToAccountAgain:
            note("requestAccountSignIn(true)");
            break;
        case IntroPages.RetryCloud:
            note("startCloudBootstrap");
            break;
        case IntroPages.AddProject:
            showingAdd = true;
            addError = "";
            note("openAddField");
            break;
        }
    }

    function note(call) {
        calls = calls.concat([call]);
    }
}
