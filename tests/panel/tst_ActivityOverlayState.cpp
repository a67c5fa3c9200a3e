// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/ActivityOverlayState.h"
#include "panel/PanelServices.h"
#include "support/ManualClock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#ifdef QUORVANE_STATIC_QML_MODULES
// With statically built QML modules the plugins must be linked in by hand, or `import
// Quorvane.Panel` in readsTheEnginesClock would not resolve.
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_PanelPlugin)
#endif

using Outcome = ActivitySheet::Outcome;
using Variant = DialogStyle::ButtonVariant;
using Action = ActivityOverlayState::FirstAction;
using Icon = ActivityOverlayState::StatusIcon;

// Look serves as a QTest data column, which needs it registered as a metatype.
Q_DECLARE_METATYPE(ActivityOverlayState::Look)

namespace {

// The presenter's explanation, passed to every look and expected wherever no browser hint replaces
// it.
const QString note = QStringLiteral("Approve the connection in your browser.");

// The expected look while running: spinner and "In progress", retry as given and never a report,
// whatever canReport says.
ActivityOverlayState::Look running(const QString &explanation, const QString &first, Variant variant, Action action,
                                   bool retry)
{
    return {Icon::Spinner, QStringLiteral("In progress"), true, explanation, first, variant, action, true, false, retry, false};
}

// The expected look once ended: the first button always closes, with no explanation or retry, and
// a report only as given.
ActivityOverlayState::Look ended(Icon icon, const QString &status, const QString &first, Variant variant, bool report)
{
    return {icon, status, false, QString(), first, variant, Action::Close, false, true, false, report};
}

} // namespace

// What the activity overlay shows, by outcome, by the time since the activity started and by the
// actions its presenter offers.
class tst_ActivityOverlayState : public QObject
{
    Q_OBJECT

private slots:
    // Thresholds traced by the rows: under 4 s the first button is always Cancel and Close; from 4
    // s it becomes the destructive Cancel run only when canCancel holds, and retry appears only
    // with canRetry; from 25 s the browser hint replaces the note only when retry is offered.
    void look_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<bool>("canCancel");
        QTest::addColumn<bool>("canRetry");
        QTest::addColumn<bool>("canReport");
        QTest::addColumn<ActivityOverlayState::Look>("expected");

        const auto cancelAndClose = [](const QString &explanation) {
            return running(explanation, QStringLiteral("Cancel and Close"), Variant::Secondary, Action::Close, false);
        };
        const auto cancelRun = [](const QString &explanation, bool retry) {
            return running(explanation, QStringLiteral("Cancel run"), Variant::Destructive, Action::CancelRun, retry);
        };
        const QString hint = ActivityOverlayState::browserHint;

        QTest::newRow("just started") << Outcome::running << 0.0 << true << true << false << cancelAndClose(note);
        // canReport is true here, yet running() expects no report: a running activity never offers
        // one.
        QTest::newRow("3.9 s: only cancel and close") << Outcome::running << 3.9 << true << true << true << cancelAndClose(note);
        QTest::newRow("4.0 s: cancel run and retry") << Outcome::running << 4.0 << true << true << false << cancelRun(note, true);
        QTest::newRow("4.0 s, no retry offered") << Outcome::running << 4.0 << true << false << false << cancelRun(note, false);
        QTest::newRow("4.0 s, no cancel offered: retry beside cancel and close")
            << Outcome::running << 4.0 << false << true << false
            << running(note, QStringLiteral("Cancel and Close"), Variant::Secondary, Action::Close, true);
        QTest::newRow("an hour without cancel keeps cancel and close")
            << Outcome::running << 3600.0 << false << false << false << cancelAndClose(note);
        QTest::newRow("24.9 s: still the note") << Outcome::running << 24.9 << true << true << false << cancelRun(note, true);
        QTest::newRow("25 s with retry: the browser hint") << Outcome::running << 25.0 << true << true << false << cancelRun(hint, true);
        // The elapsed time is 600 s, well past 25 s, and still the note stays because retry is not
        // offered.
        QTest::newRow("25 s without retry: never the hint") << Outcome::running << 600.0 << true << false << false << cancelRun(note, false);
        // A negative elapsed time, from a start later than now, is treated like the first seconds:
        // no timed part shows.
        QTest::newRow("start ahead of now: nothing timed shows")
            << Outcome::running << -30.0 << true << true << true << cancelAndClose(note);

        QTest::newRow("success") << Outcome::success << 30.0 << true << true << true
                                 << ended(Icon::Success, QStringLiteral("Finished"), QStringLiteral("Done"), Variant::Primary, false);
        QTest::newRow("warning never reports")
            << Outcome::warning << 1.0 << false << false << true
            << ended(Icon::Warning, QStringLiteral("Finished with a warning"), QStringLiteral("Done"), Variant::Primary, false);
        // With a report offered, Close drops to Secondary; without one (next row) it stays
        // Primary.
        QTest::newRow("failure with report: close steps back")
            << Outcome::failure << 30.0 << true << true << true
            << ended(Icon::Failure, QStringLiteral("Failed"), QStringLiteral("Close"), Variant::Secondary, true);
        QTest::newRow("failure without report")
            << Outcome::failure << 30.0 << true << true << false
            << ended(Icon::Failure, QStringLiteral("Failed"), QStringLiteral("Close"), Variant::Primary, false);
    }

    // The fields are compared one by one first so a failing row names the field that differs; the
    // whole comparison then covers the icon, variant and action too.
    void look()
    {
        QFETCH(Outcome, outcome);
        QFETCH(double, elapsed);
        QFETCH(bool, canCancel);
        QFETCH(bool, canRetry);
        QFETCH(bool, canReport);
        QFETCH(ActivityOverlayState::Look, expected);
        const auto look = ActivityOverlayState::look(outcome, elapsed, note, canCancel, canRetry, canReport);
        QCOMPARE(look.firstLabel, expected.firstLabel);
        QCOMPARE(look.explanation, expected.explanation);
        QCOMPARE(look.showsRetry, expected.showsRetry);
        QCOMPARE(look.showsReport, expected.showsReport);
        QCOMPARE(look.statusText, expected.statusText);
        QVERIFY(look == expected);
    }

    // The state made by an engine reads that engine's clock each time it is asked, so a tick
    // after the fourth second shows the actions without any other change.
    void readsTheEnginesClock()
    {
        ManualClock clock;
        QQmlEngine engine;
        new PanelServices(engine, clock);
        QQmlComponent component(&engine);
        component.setData("import Quorvane.Panel\nActivityOverlayState {}\n", QUrl());
        std::unique_ptr<QObject> object(component.create());
        auto *state = qobject_cast<ActivityOverlayState *>(object.get());
        QVERIFY2(state, qPrintable(component.errorString()));
        // Starting at the clock's now puts elapsed at 0; advancing 3900 ms gives 3.9 s, still
        // under the 4 s threshold, and 100 more reaches exactly 4.0 s.
        state->setStartedAt(clock.now());
        state->setCanCancel(true);
        state->setCanRetry(true);
        QCOMPARE(state->firstLabel(), QStringLiteral("Cancel and Close"));

        QSignalSpy changes(state, &ActivityOverlayState::inputsChanged);
        clock.advance(3900);
        // The clock sends no signal, so the tick is what tells the state its inputs changed and
        // makes bindings read the clock again.
        state->setTick(1);
        QCOMPARE(state->firstLabel(), QStringLiteral("Cancel and Close"));
        QVERIFY(!state->showsRetry());
        clock.advance(100);
        state->setTick(2);
        // One inputsChanged per setTick: two ticks, two changes.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(state->firstLabel(), QStringLiteral("Cancel run"));
        QVERIFY(state->showsRetry());

        // The outcome turning ends the timed parts and moves the first button to Return.
        state->setOutcome(int(Outcome::failure));
        // No report was offered here, so the failure leaves no timed part and only the closing
        // button, which takes Return but not Escape.
        QVERIFY(!state->showsRetry());
        QVERIFY(!state->showsExplanation());
        QVERIFY(state->firstAnswersReturn());
        QVERIFY(!state->firstAnswersEscape());
    }

    // The overlay follows the log's end when its length changes, never on the first showing and
    // not when a text of the same length replaces it.
    void followsTheLogByLength_data()
    {
        // Traced: "ab" to "cd" keeps length 2 and emits nothing; "abc" to "c" goes from 3 to 1 and
        // emits once; an empty first text is itself the first showing, so "x" after it, going from
        // 0 to 1, follows.
        QTest::addColumn<QStringList>("logs");
        QTest::addColumn<int>("follows");
        QTest::newRow("first showing") << QStringList{QStringLiteral("✓ started")} << 0;
        QTest::newRow("append") << QStringList{QStringLiteral("a"), QStringLiteral("a\nb")} << 1;
        QTest::newRow("same length replaced") << QStringList{QStringLiteral("ab"), QStringLiteral("cd")} << 0;
        QTest::newRow("shortened") << QStringList{QStringLiteral("abc"), QStringLiteral("c")} << 1;
        QTest::newRow("empty then first text") << QStringList{QString(), QStringLiteral("x")} << 1;
    }

    void followsTheLogByLength()
    {
        QFETCH(QStringList, logs);
        QFETCH(int, follows);
        // A fresh state per row, so the first setLog is always the first showing.
        ActivityOverlayState state;
        QSignalSpy spy(&state, &ActivityOverlayState::logLengthChanged);
        for (const QString &log : logs)
            state.setLog(log);
        QCOMPARE(spy.count(), follows);
    }
};

QTEST_MAIN(tst_ActivityOverlayState)
#include "tst_ActivityOverlayState.moc"
