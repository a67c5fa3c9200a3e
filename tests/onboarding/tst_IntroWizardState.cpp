// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "onboarding/IntroWizardState.h"

#include <QSignalSpy>
#include <QTest>

using Step = IntroStep::Step;

// The introduction's steps for the state it starts in, and a walk through them with Back and
// Next to the end.
class tst_IntroWizardState : public QObject
{
    Q_OBJECT

private slots:
    // Each step's header: its title and its icon.
    void headers_data()
    {
        // Each Step maps to a fixed header title and an icon symbol name.
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("sign in") << Step::SignIn << "Sign in to Claude Code" << "person.crop.circle";
        QTest::newRow("account") << Step::Account << "Your account" << "star";
        QTest::newRow("add a project") << Step::AddProject << "Add a Webflow project" << "plus.circle";
        QTest::newRow("use it in a chat") << Step::UseInChat << "Use it in a chat" << "bubble.left.and.text.bubble.right";
        QTest::newRow("get started") << Step::GetStarted << "Get started" << "arrow.right.circle";
    }

    void headers()
    {
        QFETCH(Step, step);
        QFETCH(QString, title);
        QFETCH(QString, symbol);
        QCOMPARE(IntroStep::title(step), title);
        QCOMPARE(IntroStep::symbol(step), symbol);
    }

    // Each row gives Claude's auth status and the connection count that begin() receives, and the
    // steps it must produce. GetStarted is appended unless the status is "signedIn" or "unknown"
    // and there is at least one connection. For example, "signedOut" with 3 connections still gets
    // five steps.
    void walk_data()
    {
        QTest::addColumn<QString>("claudeAuth");
        QTest::addColumn<int>("connections");
        QTest::addColumn<QList<Step>>("steps");
        const QList<Step> four{Step::SignIn, Step::Account, Step::AddProject, Step::UseInChat};
        const QList<Step> five = four + QList<Step>{Step::GetStarted};
        QTest::newRow("signed in with a connection") << "signedIn" << 1 << four;
        QTest::newRow("signed out with connections") << "signedOut" << 3 << five;
        QTest::newRow("unknown with a connection") << "unknown" << 1 << four;
        QTest::newRow("signed in without connections") << "signedIn" << 0 << five;
        QTest::newRow("signed out without connections") << "signedOut" << 0 << five;
        QTest::newRow("unknown without connections") << "unknown" << 0 << five;
    }

    // Forward through every step, "Done" on the last, and "Done" ends the showing there.
    void walk()
    {
        // The loop checks each step before advancing: progress counts from 1, Back is possible
        // only from the second step, and the forward label is "Done" only on the last. On four
        // steps, the fourth iteration shows "4 of 4" and "Done".
        QFETCH(QString, claudeAuth);
        QFETCH(int, connections);
        QFETCH(QList<Step>, steps);
        IntroWizardState state;
        QSignalSpy finished(&state, &IntroWizardState::finished);
        state.begin(claudeAuth, connections);
        QCOMPARE(state.steps(), steps);
        const int count = int(steps.size());
        for (int i = 0; i < count; ++i) {
            QCOMPARE(state.step(), steps.at(i));
            QCOMPARE(state.progress(), QStringLiteral("%1 of %2").arg(i + 1).arg(count));
            QCOMPARE(state.canGoBack(), i >= 1);
            QCOMPARE(state.forwardLabel(), i + 1 == count ? QStringLiteral("Done") : QStringLiteral("Next"));
            // finished must stay silent until goNext is called on the last step.
            QCOMPARE(finished.size(), 0);
            state.goNext();
        }
        // One goNext past the last step emits finished exactly once. The state stays on the last
        // step instead of moving past it.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(state.step(), steps.constLast());
        // Both placeholders take the same count, giving for example "5 of 5".
        QCOMPARE(state.progress(), QStringLiteral("%1 of %1").arg(count));
    }

    // Back returns one step and stops at the first; a new showing starts at the first step with
    // the steps of the state it starts in.
    void backAndANewShowing()
    {
        // "signedIn" with 2 connections gives the four-step walk. goBack on the first step leaves
        // the state on SignIn.
        IntroWizardState state;
        state.begin(QStringLiteral("signedIn"), 2);
        state.goBack();
        QCOMPARE(state.step(), Step::SignIn);
        state.goNext();
        state.goNext();
        // Two goNext calls from SignIn reach AddProject, the third step. The title and symbol
        // follow the current step.
        QCOMPARE(state.title(), QStringLiteral("Add a Webflow project"));
        QCOMPARE(state.symbol(), QStringLiteral("plus.circle"));
        state.goBack();
        QCOMPARE(state.step(), Step::Account);
        QCOMPARE(state.title(), QStringLiteral("Your account"));
        QCOMPARE(state.progress(), QStringLiteral("2 of 4"));

        // The spy starts after the earlier moves, so it counts only what the second begin() emits.
        // At least one stepChanged is required, and more than one is allowed.
        QSignalSpy moved(&state, &IntroWizardState::stepChanged);
        // Starting again, now signed out, discards the earlier position and rebuilds the steps as
        // five.
        state.begin(QStringLiteral("signedOut"), 2);
        QVERIFY(moved.size() >= 1);
        QCOMPARE(state.step(), Step::SignIn);
        QCOMPARE(state.progress(), QStringLiteral("1 of 5"));
        QCOMPARE(state.title(), QStringLiteral("Sign in to Claude Code"));
        QVERIFY(!state.canGoBack());
    }
};

QTEST_GUILESS_MAIN(tst_IntroWizardState)
#include "tst_IntroWizardState.moc"
