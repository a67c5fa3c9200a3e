// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppModel.h"
#include "shell/AddFieldState.h"
#include "shell/PanelState.h"
#include "support/FakeClaude.h"
#include "support/ManualClock.h"
#include "support/ManualDelay.h"
#include "support/MemorySystemLog.h"
#include "support/StoreTesting.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using Tab = PanelTab::Tab;
using Overlay = PanelState::Overlay;

/// How a test closes the add field.
enum class FieldClose { cancelButton, emptied, model };
// Registers FieldClose and std::optional<Overlay> with Qt's meta-type system, which
// QTest::addColumn and QFETCH need before a data row can carry a value of either type.
Q_DECLARE_METATYPE(FieldClose)
Q_DECLARE_METATYPE(std::optional<Overlay>)

// The panel's shared state: which tab shows, what the shortcuts may do, how often opening the
// panel refreshes, the toast's time and the order of the overlays.
class tst_PanelState : public QObject
{
    Q_OBJECT

private:
    // Made fresh in init for each test function and held by pointer, so cleanup can destroy it
    // last, after the fake tool and the model that read and write files under it.
    std::unique_ptr<TempHome> m_home;
    // Built on the temporary home, it answers the model's commands; tests queue replies with
    // answer and let a held reply finish with completeGrant.
    std::unique_ptr<FakeClaude> m_claude;
    MemorySystemLog m_systemLog;
    // Advanced only by the tests, so the panel's reopen throttle sees exactly the milliseconds a
    // row asks for, e.g. 2000 or 2500.
    ManualClock m_clock;
    // Every stoppable delay the model and the panel get comes from this one object, so nothing
    // waits on real time until a test calls advance, as the toast test does.
    ManualDelay m_time;
    std::unique_ptr<AppModel> m_model;
    // Holds references to *m_model and m_clock, so it has to go before the model in cleanup.
    std::unique_ptr<PanelState> m_state;

private slots:
    // Runs before each test function and builds a new model and panel state, so no tab, toast,
    // throttle or open field carries over between tests or data rows.
    void init()
    {
        m_home = std::make_unique<TempHome>();
        m_claude = std::make_unique<FakeClaude>(*m_home);
        AppModel::Environment environment;
        environment.systemLog = &m_systemLog;
        environment.driver = m_claude->configuration();
        // The driver's configuration comes from the fake, then its registry path is pointed at the
        // .claude.json file in the temporary home, the file tests fill with putFile to register a
        // server.
        environment.driver.registryPath = m_home->filePath(QStringLiteral(".claude.json"));
        environment.pillDelay = m_time.stoppableDelay();
        environment.clock = &m_clock;
        environment.accountPause = m_time.stoppableDelay();
        environment.schedulePollDelay = m_time.stoppableDelay();
        environment.settingsFile = m_home->filePath(QStringLiteral("settings.ini"));
        // The autostart directory lies inside the temporary home, so anything written for the
        // login item stays there and is removed with it.
        environment.loginItem = LoginItem(QStringLiteral("quorvane"), QStringLiteral("/usr/bin/quorvane"),
                                          m_home->filePath(QStringLiteral("autostart")));
        environment.operatingSystem = QStringLiteral("Debian GNU/Linux 12 (bookworm), kernel 6.1.0");
        m_model = std::make_unique<AppModel>(std::move(environment));
        // The panel's own delay, which times the copied toast, comes from the same ManualDelay as
        // the model's delays.
        m_state = std::make_unique<PanelState>(*m_model, m_clock, m_time.stoppableDelay());
    }

    // Tears down in the reverse order of ownership: panel state, then model, then the fake tool,
    // then the home directory.
    void cleanup()
    {
        m_state.reset();
        // Several tests start a refresh they never wait out; spinning the event loop until it has
        // ended keeps the model from being destroyed in the middle of one.
        QTRY_VERIFY(!m_model->isRefreshing());
        m_model.reset();
        m_claude.reset();
        m_home.reset();
    }

    // fromTitle matches only the exact title, so a lower-case title or one with a leading space
    // gives nullopt; allCases names two tabs and leaves Page Status out.
    void tabs()
    {
        QCOMPARE(PanelTab::title(Tab::scheduledPublishing), QStringLiteral("Scheduled Publishing"));
        QCOMPARE(PanelTab::fromTitle(QStringLiteral("Page Status")), std::optional<Tab>(Tab::pageStatus));
        QCOMPARE(PanelTab::fromTitle(QStringLiteral("page status")), std::nullopt);
        QCOMPARE(PanelTab::fromTitle(QStringLiteral(" Connections")), std::nullopt);
        QCOMPARE(PanelTab::allCases, (QList<Tab>{Tab::connections, Tab::scheduledPublishing}));
    }

    // A step of 1 or -1 walks allCases with wraparound, e.g. Scheduled Publishing plus 1 comes
    // back to Connections; Page Status, outside that list, is left where it is.
    void cycling_data()
    {
        QTest::addColumn<Tab>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<Tab>("to");
        QTest::newRow("forward") << Tab::connections << 1 << Tab::scheduledPublishing;
        QTest::newRow("forward wraps") << Tab::scheduledPublishing << 1 << Tab::connections;
        QTest::newRow("backward wraps") << Tab::connections << -1 << Tab::scheduledPublishing;
        QTest::newRow("backward") << Tab::scheduledPublishing << -1 << Tab::connections;
        QTest::newRow("Page Status stays, forward") << Tab::pageStatus << 1 << Tab::pageStatus;
        QTest::newRow("Page Status stays, backward") << Tab::pageStatus << -1 << Tab::pageStatus;
    }

    void cycling()
    {
        QFETCH(Tab, from);
        QFETCH(int, step);
        QFETCH(Tab, to);
        m_state->setActiveTab(from);
        // Cycling is offered on every tab but Page Status, where cycleTab then changes nothing.
        QCOMPARE(m_state->canCycleTabs(), from != Tab::pageStatus);
        m_state->cycleTab(step);
        QCOMPARE(m_state->activeTab(), to);
    }

    // Scheduled Publishing has no search field, so Ctrl+F there must emit no request.
    void searchShortcut_data()
    {
        QTest::addColumn<Tab>("tab");
        QTest::addColumn<bool>("focuses");
        QTest::newRow("Connections") << Tab::connections << true;
        QTest::newRow("Page Status") << Tab::pageStatus << true;
        QTest::newRow("Scheduled Publishing") << Tab::scheduledPublishing << false;
    }

    void searchShortcut()
    {
        QFETCH(Tab, tab);
        QFETCH(bool, focuses);
        m_state->setActiveTab(tab);
        QSignalSpy requested(m_state.get(), &PanelState::searchFocusRequested);
        m_state->focusSearch();
        QCOMPARE(requested.size(), focuses ? 1 : 0);
        // The field says when it has the keys; each press asks again, whatever the flag says.
        QVERIFY(!m_state->searchFocused());
        m_state->setSearchFocused(true);
        m_state->focusSearch();
        // The flag set just before does not hold back the second request: two on the tabs with a
        // field, still none on Scheduled Publishing.
        QCOMPARE(requested.size(), focuses ? 2 : 0);
    }

    // One control row with no dialog, then one row for each kind of overlay, each opened through
    // the model or panel call a user's action would reach.
    void shortcutsLeaveTheKeysToADialog_data()
    {
        QTest::addColumn<std::optional<Overlay>>("dialog");
        QTest::newRow("no dialog") << std::optional<Overlay>();
        QTest::newRow("an activity") << std::optional(Overlay::activity);
        QTest::newRow("About") << std::optional(Overlay::about);
        QTest::newRow("the introduction") << std::optional(Overlay::intro);
        QTest::newRow("a question") << std::optional(Overlay::confirm);
        QTest::newRow("a sign-in") << std::optional(Overlay::signIn);
    }

    // While a dialog shows, Ctrl+F and Ctrl+N do nothing: the dialog keeps the keys, and what
    // they open lies behind it; an add field opened behind it all the same (the introduction's
    // "Add a project" over another dialog) is not focused. They act again once it has gone.
    void shortcutsLeaveTheKeysToADialog()
    {
        QFETCH(std::optional<Overlay>, dialog);
        // Each dialog should flip both gates exactly once; with no dialog neither signal fires.
        QSignalSpy searchGate(m_state.get(), &PanelState::canFocusSearchChanged);
        QSignalSpy newGate(m_state.get(), &PanelState::overlayShowingChanged);
        if (dialog) {
            switch (*dialog) {
            // The returned activity id is dropped here, because the sheet is later closed with
            // closeActivity, which takes no id.
            case Overlay::activity:
                (void)m_model->activity().open(ActivitySheet::Kind::authorizing, QStringLiteral("Signing in"),
                                               QStringLiteral("webflow-acme"), QStringLiteral("A browser opens."));
                break;
            case Overlay::about:
                m_state->setShowingAbout(true);
                break;
            case Overlay::intro:
                m_model->setShowingIntro(true);
                break;
            // Braces give the local ConfirmRequest its own scope inside the case.
            case Overlay::confirm: {
                ConfirmRequest question;
                question.title = QStringLiteral("Remove Acme?");
                m_model->confirms().present(question);
                break;
            }
            case Overlay::signIn:
                // The empty callback is never reached here: the sign-in is dismissed further down
                // rather than completed.
                m_model->cloud().requestSignIn(QStringLiteral("Sign in to schedule publishes."), [] {});
                break;
            }
        }
        // Every expectation below flips on this one flag: with no dialog all shortcuts act, with
        // any dialog none that focuses or opens does.
        const bool free = !dialog;
        QCOMPARE(m_state->overlayShowing(), !free);
        QCOMPARE(m_state->canFocusSearch(), free);
        QCOMPARE(m_state->canOpenNew(), free);
        QCOMPARE(searchGate.size(), free ? 0 : 1);
        QCOMPARE(newGate.size(), free ? 0 : 1);
        QSignalSpy requested(m_state.get(), &PanelState::searchFocusRequested);
        m_state->focusSearch();
        QCOMPARE(requested.size(), free ? 1 : 0);
        // On Connections, Ctrl+N opens the add field and focuses it only when no dialog shows.
        m_state->openNew();
        QCOMPARE(m_model->adding().showingAdd(), free);
        QCOMPARE(m_state->addFieldFocused(), free);
        // Forcing the field open behind a dialog, as the introduction's Add a project does, must
        // leave it unfocused even when focus is set outright.
        m_model->adding().setShowingAdd(true);
        m_state->setAddFieldFocused(true);
        QCOMPARE(m_state->addFieldFocused(), free);
        QVERIFY(m_model->adding().showingAdd());
        // On Scheduled Publishing the same shortcut opens the schedule form instead, under the
        // same gate.
        m_state->setActiveTab(Tab::scheduledPublishing);
        m_state->openNew();
        QCOMPARE(m_state->scheduling().showingForm(), free);
        // The no-dialog row has checked everything; the rest shows that each gate reopens once the
        // dialog goes.
        if (free)
            return;

        // All five kinds are put away whichever one was opened, so one sequence serves every row.
        m_model->activity().closeActivity();
        m_state->setShowingAbout(false);
        m_model->setShowingIntro(false);
        m_model->confirms().dismissConfirm();
        m_model->cloud().dismissSignIn();
        QVERIFY(!m_state->overlayShowing());
        QVERIFY(m_state->canOpenNew());
        m_state->openNew();
        QVERIFY(m_state->scheduling().showingForm());
        m_state->setActiveTab(Tab::connections);
        QVERIFY(m_state->canFocusSearch());
        m_state->focusSearch();
        // One request, not two, because the focusSearch earlier in this row was refused while the
        // dialog showed.
        QCOMPARE(requested.size(), 1);
    }

    // selectTab counts from 1: 1 is Connections, 2 is Scheduled Publishing, and 3 matches no tab,
    // so the active tab stays as it was.
    void numberedTabsAndThePicker()
    {
        m_state->setShowingTabs(true);
        // The tab already showing: nothing changes, the list stays open.
        m_state->selectTab(1);
        QCOMPARE(m_state->activeTab(), Tab::connections);
        QVERIFY(m_state->showingTabs());
        m_state->selectTab(2);
        QCOMPARE(m_state->activeTab(), Tab::scheduledPublishing);
        // Moving to another tab by number also closes the picker list.
        QVERIFY(!m_state->showingTabs());
        m_state->selectTab(3);
        QCOMPARE(m_state->activeTab(), Tab::scheduledPublishing);
        // A row of the list for the active tab only closes the list.
        m_state->setShowingTabs(true);
        m_state->chooseTab(Tab::scheduledPublishing);
        QVERIFY(!m_state->showingTabs());
    }

    // Each tab change clears the page state of the tab being left: the Page Status info page here,
    // the publish history once Connections is chosen.
    void tabChangesResetTheirPages()
    {
        m_state->setActiveTab(Tab::pageStatus);
        m_state->setPageStatusShowingInfo(true);
        m_state->scheduling().setShowingHistory(true);
        m_state->setActiveTab(Tab::scheduledPublishing);
        // A history opened by a notification tap stays open; the Page Status info page closes.
        QVERIFY(m_state->scheduling().showingHistory());
        QVERIFY(!m_state->pageStatusShowingInfo());
        m_state->setActiveTab(Tab::connections);
        QVERIFY(!m_state->scheduling().showingHistory());
    }

    // The throttle window is 2000 ms and its edge still throttles: 2000 ms later gives one refresh
    // in all, 2500 ms later gives two.
    void reopenRefreshIsThrottled_data()
    {
        QTest::addColumn<qint64>("later");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("1.5 s later") << qint64(1500) << 1;
        QTest::newRow("exactly 2 s later") << qint64(2000) << 1;
        QTest::newRow("2.5 s later") << qint64(2500) << 2;
    }

    void reopenRefreshIsThrottled()
    {
        QFETCH(qint64, later);
        QFETCH(int, refreshes);
        // The first opening starts refresh 1; waiting for it to end means the second call is
        // judged by the throttle alone, not refused as already running.
        m_state->refreshOnBecomeKey();
        QTRY_VERIFY(!m_model->isRefreshing());
        m_clock.advance(later);
        m_state->refreshOnBecomeKey();
        // refreshGeneration counts the refreshes started, so it equals the number the throttle let
        // through.
        QCOMPARE(m_model->refresher().refreshGeneration(), quint64(refreshes));
    }

    // panelStart and the become-key call that follows it start a single refresh between them; the
    // clock never moves, so the third call falls inside the throttle window.
    void firstShowingRefreshesOnce()
    {
        m_state->panelStart();
        m_state->refreshOnBecomeKey();
        QTRY_COMPARE(m_model->refresher().refreshGeneration(), quint64(1));
        QTRY_VERIFY(!m_model->isLoading());
        m_state->refreshOnBecomeKey();
        QCOMPARE(m_model->refresher().refreshGeneration(), quint64(1));
    }

    // The registry names a server, so the refresh has a status check to run, and the held reply
    // keeps that refresh going until the test releases it.
    void reopenDuringARefreshRetriesNextTime()
    {
        // A status check held until the test lets it end keeps the first refresh running.
        FakeClaude::Reply held;
        held.standardOutput = "Status: ✓ Connected\n";
        held.awaitsGrant = true;
        m_claude->answer(QStringLiteral("mcp get"), held);
        putFile(m_home->filePath(QStringLiteral(".claude.json")),
                      "{\"mcpServers\":{\"webflow-acme\":{\"type\":\"http\",\"url\":\"https://mcp.webflow.com/mcp\"}}}");
        m_state->panelStart();
        QTRY_VERIFY(m_model->isRefreshing());
        // 5000 ms is well past the 2000 ms window, so only the refresh still running can refuse
        // this opening.
        m_clock.advance(5000);
        m_state->refreshOnBecomeKey();
        // Refused as already running: the throttle no longer holds the next opening back.
        QTRY_VERIFY(!m_state->lastPanelRefresh().isValid());
        // Releasing the held check lets the first refresh end, which cleanup's wait also needs.
        m_claude->completeGrant();
        QTRY_VERIFY(!m_model->isRefreshing());
    }

    // Hiding the panel tells the model it is closed and clears both the search text and its focus;
    // showing it again does not bring the search back.
    void hidingForgetsTheSearch()
    {
        m_state->setSearchText(QStringLiteral("acme"));
        m_state->setSearchFocused(true);
        m_state->setPanelVisible(false);
        QVERIFY(!m_model->panelIsOpen());
        QCOMPARE(m_state->searchText(), QString());
        QVERIFY(!m_state->searchFocused());
        m_state->setPanelVisible(true);
        QVERIFY(m_model->panelIsOpen());
    }

    // Worked timing: the first toast survives 3400 ms; the second, shown at that moment, restarts
    // the timer and still shows 3400 ms later, then is gone 100 ms after that, so a toast lasts
    // more than 3400 and at most 3500 ms from its latest showing.
    void toast()
    {
        QSignalSpy changed(m_state.get(), &PanelState::copiedToastChanged);
        m_state->showCopiedToast(QStringLiteral("Copied diagnostics"));
        m_time.advance(3400ms);
        QCOMPARE(m_state->copiedToast(), QStringLiteral("Copied diagnostics"));
        // A second toast replaces the first and gets its full time.
        m_state->showCopiedToast(QStringLiteral("Copied again"));
        m_time.advance(3400ms);
        QCOMPARE(m_state->copiedToast(), QStringLiteral("Copied again"));
        m_time.advance(100ms);
        QCOMPARE(m_state->copiedToast(), QString());
        // Three changes: the first text, its replacement, and the clearing; the replaced toast's
        // own timeout never fires a separate change.
        QCOMPARE(changed.size(), 3);
    }

    // Each pointer exit raises the epoch by one from zero, so two exits give 2.
    void hoverEpoch()
    {
        m_state->pointerLeft();
        m_state->pointerLeft();
        QCOMPARE(m_state->hoverEpoch(), 2);
    }

    // In these rows report always equals the reporting flag, cancel is offered only while the
    // sheet is running, retry needs a subject and never comes with verifying, and only a
    // publishing connect retries the connect.
    void activityActions_data()
    {
        QTest::addColumn<ActivitySheet::Kind>("kind");
        QTest::addColumn<bool>("hasSubject");
        QTest::addColumn<ActivitySheet::Outcome>("outcome");
        QTest::addColumn<bool>("reporting");
        QTest::addColumn<PanelState::ActivityActions>("actions");
        using Kind = ActivitySheet::Kind;
        using Outcome = ActivitySheet::Outcome;
        // report, cancel, retry, retry connects publishing
        QTest::newRow("running authorization: cancel and retry")
            << Kind::authorizing << true << Outcome::running << false << PanelState::ActivityActions{false, true, true, false};
        QTest::newRow("finished authorization: no cancel")
            << Kind::authorizing << true << Outcome::failure << false << PanelState::ActivityActions{false, false, true, false};
        QTest::newRow("authorization without a subject: no retry")
            << Kind::authorizing << false << Outcome::success << true << PanelState::ActivityActions{true, false, false, false};
        QTest::newRow("verification never retries")
            << Kind::verifying << true << Outcome::warning << true << PanelState::ActivityActions{true, false, false, false};
        QTest::newRow("publishing connect retries the connect")
            << Kind::connectingPublishing << true << Outcome::failure << false << PanelState::ActivityActions{false, false, true, true};
        QTest::newRow("error sheet with reporting")
            << Kind::error << false << Outcome::failure << true << PanelState::ActivityActions{true, false, false, false};
        QTest::newRow("failed run without reporting: no report")
            << Kind::error << true << Outcome::failure << false << PanelState::ActivityActions{false, false, true, false};
    }

    void activityActions()
    {
        QFETCH(ActivitySheet::Kind, kind);
        QFETCH(bool, hasSubject);
        QFETCH(ActivitySheet::Outcome, outcome);
        QFETCH(bool, reporting);
        QFETCH(PanelState::ActivityActions, actions);
        // activityActions is static and reads only the sheet and the flag, so a bare sheet with no
        // model behind it is enough.
        ActivitySheet sheet;
        sheet.kind = kind;
        if (hasSubject)
            sheet.subject = QStringLiteral("webflow-acme");
        sheet.outcome = outcome;
        QCOMPARE(PanelState::activityActions(sheet, reporting), actions);
    }

    // The panel's actions follow the model's current sheet: open and running it can be cancelled
    // and retried, and the shimmer pauses while any sheet shows or the panel is hidden.
    void shownActivityFollowsTheSheet()
    {
        QSignalSpy changed(m_state.get(), &PanelState::activityActionsChanged);
        QVERIFY(!m_state->canCancelActivity());
        const QUuid id = m_model->activity().open(ActivitySheet::Kind::authorizing, QStringLiteral("Authorizing"),
                                                  QStringLiteral("webflow-acme"), QString());
        QVERIFY(m_state->canCancelActivity());
        QVERIFY(m_state->canRetryActivity());
        QVERIFY(m_state->shimmerPaused());
        // Without a gateway in the test build, nothing is offered for reporting.
        QCOMPARE(m_state->canReportActivity(), m_model->errorLog().isReportingAvailable());
        m_model->activity().finishActivity(id, ActivitySheet::Outcome::failure);
        QVERIFY(!m_state->canCancelActivity());
        // Cancel on a finished sheet does nothing; closing it lets the shimmer run again.
        m_state->cancelActivity();
        QVERIFY(!m_model->activity().isCancelled(id));
        // At least two changes, from opening and from finishing; closing may add more, so the
        // count is not pinned.
        QVERIFY(changed.size() >= 2);
        m_model->activity().closeActivity();
        QVERIFY(!m_state->shimmerPaused());
        m_state->setPanelVisible(false);
        QVERIFY(m_state->shimmerPaused());
    }

    void scheduleFocus_data()
    {
        QTest::addColumn<bool>("withEvent");
        QTest::newRow("a tapped event opens the history") << true;
        QTest::newRow("a request without an event shows the queue") << false;
    }

    // Both routes land on Scheduled Publishing; only a tap that names an event opens the history.
    void scheduleFocus()
    {
        QFETCH(bool, withEvent);
        // A tap for the signed-in account names its event; the focus then follows the request.
        if (withEvent) {
            // Signing this user in first makes the tap's user the signed-in one, so the tap's
            // random event id is accepted.
            const QUuid user = QUuid::createUuid();
            m_model->cloud().applyCloudAuthChange(user);
            m_model->cloud().handleNotificationTap({QUuid::createUuid(), user});
        } else {
            m_model->cloud().requestScheduleFocus();
        }
        QCOMPARE(m_state->activeTab(), Tab::scheduledPublishing);
        QCOMPARE(m_state->scheduling().showingHistory(), withEvent);
        // Applied once: coming back to the panel later does not switch tabs again.
        m_state->setActiveTab(Tab::connections);
        m_state->setPanelVisible(false);
        m_state->setPanelVisible(true);
        QCOMPARE(m_state->activeTab(), Tab::connections);
    }

    // Losing the key focus closes the field only when its text is empty, with spaces counting as
    // text; Escape closes it unless an add is running.
    void addField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<bool>("openAfterEscape");
        QTest::addColumn<bool>("openAfterLosingFocus");
        QTest::newRow("empty field") << QString() << false << false << false;
        QTest::newRow("a name in progress") << QStringLiteral("Acme") << false << false << true;
        QTest::newRow("spaces count as a name") << QStringLiteral("  ") << false << false << true;
        QTest::newRow("an add running") << QStringLiteral("Acme") << true << true << true;
    }

    void addField()
    {
        QFETCH(QString, name);
        QFETCH(bool, adding);
        QFETCH(bool, openAfterEscape);
        QFETCH(bool, openAfterLosingFocus);
        // The same flow that openNew acts on, so the checks see the field the shortcut opened.
        AddProjectFlow &field = m_model->adding();
        // Ctrl+N on Connections opens the field with the focus in it.
        m_state->openNew();
        QVERIFY(field.showingAdd());
        QVERIFY(m_state->addFieldFocused());
        field.setAddName(name);
        if (adding) {
            // An add that waits on a registration the test holds.
            FakeClaude::Reply held;
            held.awaitsGrant = true;
            m_claude->answer(QStringLiteral("mcp add"), held);
            // The add now waits on the held registration, which keeps isAdding true through both
            // closing attempts.
            field.submit();
            QVERIFY(field.isAdding());
        }
        // The panel losing key focus; the field stays open unless it is empty.
        m_state->panelResignedKey();
        QCOMPARE(field.showingAdd(), openAfterLosingFocus);
        // Reopened so that Escape is tried from an open field in every row.
        field.setShowingAdd(true);
        m_state->cancelAddField();
        QCOMPARE(field.showingAdd(), openAfterEscape);
        // When Escape does close the field it also clears the name and drops the focus.
        if (!openAfterEscape) {
            QCOMPARE(field.addName(), QString());
            QVERIFY(!m_state->addFieldFocused());
        }
        if (adding)
            m_claude->completeGrant();
        // Only the running-add row has anything to release; in the others isAdding is already
        // false.
        QTRY_VERIFY(!field.isAdding());
    }

    void newOnSchedulingOpensTheForm()
    {
        m_state->setActiveTab(Tab::scheduledPublishing);
        m_state->openNew();
        QVERIFY(m_state->scheduling().showingForm());
        QVERIFY(!m_model->adding().showingAdd());
    }

    void closedFieldLetsEscapeGo_data()
    {
        QTest::addColumn<FieldClose>("close");
        QTest::newRow("its Cancel button") << FieldClose::cancelButton;
        QTest::newRow("emptied when it lost the focus") << FieldClose::emptied;
        QTest::newRow("the model") << FieldClose::model;
    }

    // The panel answers Escape for the add field only while the field is open; a closed one keeps
    // no hold on the key, which a rename field opened later needs.
    void closedFieldLetsEscapeGo()
    {
        QFETCH(FieldClose, close);
        AddFieldState field;
        field.setModel(m_model.get());
        m_state->openNew();
        QVERIFY(m_state->addFieldFocused());
        switch (close) {
        case FieldClose::cancelButton:
            // Toggling an open field closes it, and the check expects toggle to report false.
            QVERIFY(!field.toggle());
            break;
        case FieldClose::emptied:
            // No name was typed, so the empty field collapses.
            field.collapseIfEmpty();
            break;
        case FieldClose::model:
            m_model->adding().setShowingAdd(false);
            break;
        }
        // Whichever way it closed, the field is hidden and no longer marked focused.
        QVERIFY(!m_model->adding().showingAdd());
        QVERIFY(!m_state->addFieldFocused());
        // Opened again, it takes the keys again.
        m_state->openNew();
        QVERIFY(m_state->addFieldFocused());
    }

    // Ctrl+N acts only where the Schedule pill shows: on the queue page, with no submission
    // running; elsewhere it would open the form out of sight.
    void newOnSchedulingOnlyWhereThePillShows_data()
    {
        // Only the queue page with no submission running lets Ctrl+N open the form.
        QTest::addColumn<bool>("history");
        QTest::addColumn<bool>("submitting");
        QTest::addColumn<bool>("opens");
        QTest::newRow("queue page") << false << false << true;
        QTest::newRow("publish history") << true << false << false;
        QTest::newRow("a submission running") << false << true << false;
    }

    void newOnSchedulingOnlyWhereThePillShows()
    {
        QFETCH(bool, history);
        QFETCH(bool, submitting);
        QFETCH(bool, opens);
        m_state->setActiveTab(Tab::scheduledPublishing);
        m_state->scheduling().setShowingHistory(history);
        m_state->scheduling().setSubmissionInProgress(submitting);
        m_state->openNew();
        QCOMPARE(m_state->scheduling().showingForm(), opens);
        // On Scheduled Publishing the add field never opens, whatever the row.
        QVERIFY(!m_model->adding().showingAdd());
    }

    void handOffWithAKnownSite_data()
    {
        QTest::addColumn<bool>("inDirectory");
        QTest::newRow("the directory's record") << true;
        QTest::newRow("only the project's site id") << false;
    }

    // A site id known either from the directory or only from the stored project is enough to hand
    // off at once, with no question asked.
    void handOffWithAKnownSite()
    {
        QFETCH(bool, inDirectory);
        // createProject returns a variant; std::get throws if it holds anything but a Project.
        const auto created = m_model->projectStore().createProject(QStringLiteral("Acme"));
        const Project project = std::get<Project>(created);
        if (inDirectory)
            QVERIFY(!m_model->siteDirectory().markPublishingConnected(QStringLiteral("site-1"), QStringLiteral("Acme")));
        // As with the directory call above, the negated check expects an empty result when the
        // store accepts the site id.
        QVERIFY(!m_model->projectStore().setSiteId(project.id, QStringLiteral("site-1")));
        m_state->setShowingTabs(true);
        // Handing off fills the scheduling site, switches to Scheduled Publishing and closes the
        // picker.
        m_state->openScheduling(project.id.toString());
        QCOMPARE(m_state->scheduling().handoffSiteID(), QStringLiteral("site-1"));
        QCOMPARE(m_state->activeTab(), Tab::scheduledPublishing);
        QVERIFY(!m_state->showingTabs());
        QVERIFY(!m_model->confirms().current());
    }

    // With no site stored, the hand-off asks to connect first, then reads the project again once
    // the connect ends, rather than using what it saw when it asked.
    void handOffConnectsFirstAndReadsTheProjectAgain()
    {
        // The server is registered and connected; its status check is held, so the site can be
        // verified while the connect still runs.
        putFile(m_home->filePath(QStringLiteral(".claude.json")),
                "{\"mcpServers\":{\"webflow-acme-studio\":{\"type\":\"http\",\"url\":\"https://mcp.webflow.com/mcp\"}}}");
        FakeClaude::Reply held;
        held.standardOutput = "Status: \u2713 Connected\n";
        held.awaitsGrant = true;
        m_claude->answer(QStringLiteral("mcp get"), held);
        const Project project = std::get<Project>(m_model->projectStore().createProject(QStringLiteral("Acme \"Studio\"")));
        // A stale site set beforehand, so the test can see it replaced by the site read after the
        // connect.
        m_state->scheduling().setHandoffSiteID(QStringLiteral("earlier-site"));

        m_state->openScheduling(project.id.toString());
        const std::optional<ConfirmRequest> question = m_model->confirms().current();
        QVERIFY(question);
        QCOMPARE(question->title, QStringLiteral("Connect Acme \"Studio\" first?"));
        QCOMPARE(question->message,
                 QStringLiteral("Scheduling needs the site verified through Claude Code. Connect now and you'll land "
                                "in Scheduled Publishing with Acme \"Studio\" selected."));
        QCOMPARE(question->confirmLabel, QStringLiteral("Connect"));
        QCOMPARE(question->icon, std::optional<QString>(QStringLiteral("globe-app-network")));
        // While the question waits, the tab has not changed yet.
        QCOMPARE(m_state->activeTab(), Tab::connections);

        m_model->confirms().confirmCurrent();
        // Confirming starts the connect; the first call reaching the fake shows it is under way
        // while the status check stays held.
        QTRY_VERIFY(!m_claude->calls().isEmpty());
        // Verified meanwhile: the stored project now names its site.
        QVERIFY(!m_model->projectStore().setSiteId(project.id, QStringLiteral("site-7")));
        m_claude->completeGrant();
        QTRY_COMPARE(m_state->scheduling().handoffSiteID(), QStringLiteral("site-7"));
        QCOMPARE(m_state->activeTab(), Tab::scheduledPublishing);
    }

    // The connect succeeds but no site is ever stored, so the hand-off stays on Connections and
    // leaves the earlier site in place.
    void handOffWithoutASiteAfterTheConnectStays()
    {
        putFile(m_home->filePath(QStringLiteral(".claude.json")),
                "{\"mcpServers\":{\"webflow-acme\":{\"type\":\"http\",\"url\":\"https://mcp.webflow.com/mcp\"}}}");
        FakeClaude::Reply connected;
        connected.standardOutput = "Status: \u2713 Connected\n";
        m_claude->answer(QStringLiteral("mcp get"), connected);
        const Project project = std::get<Project>(m_model->projectStore().createProject(QStringLiteral("Acme")));
        m_state->scheduling().setHandoffSiteID(QStringLiteral("earlier-site"));
        m_state->openScheduling(project.id.toString());
        m_model->confirms().confirmCurrent();
        // The connect holds the name busy until it has read the server's state; the hand-off
        // decides in the same turn as it lets go.
        QVERIFY(m_model->busy().contains(QStringLiteral("webflow-acme")));
        QTRY_VERIFY(!m_model->busy().contains(QStringLiteral("webflow-acme")));
        QVERIFY(!m_claude->calls().isEmpty());
        QTRY_VERIFY(!m_model->isRefreshing());
        QCOMPARE(m_state->activeTab(), Tab::connections);
        QCOMPARE(m_state->scheduling().handoffSiteID(), QStringLiteral("earlier-site"));
    }

    // Picker rows are numbered from 0, so row 1 is Scheduled Publishing, unlike selectTab, which
    // counts from 1.
    void pickerRows()
    {
        const QList<PickerTab> rows = PanelState::pickerTabs();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].title, QStringLiteral("Scheduled Publishing"));
        m_state->setShowingTabs(true);
        m_state->choosePickerRow(1);
        QCOMPARE(m_state->activeTab(), Tab::scheduledPublishing);
        QVERIFY(!m_state->showingTabs());
    }

    // Quitting only emits quitRequested, once; ending the process is left to whoever owns the
    // panel.
    void quitAsksTheOwner()
    {
        QSignalSpy quit(m_state.get(), &PanelState::quitRequested);
        m_state->quit();
        QCOMPARE(quit.size(), 1);
    }

    // The arguments run sheet, About, intro, question, sign-in, then a lift flag; without the lift
    // the list runs bottom to top in that order, leaving out what is not shown.
    void overlayOrder()
    {
        QCOMPARE(PanelState::overlays(true, false, false, true, true),
                 (QList<Overlay>{Overlay::activity, Overlay::confirm, Overlay::signIn}));
        QCOMPARE(PanelState::overlays(true, true, true, false, false),
                 (QList<Overlay>{Overlay::activity, Overlay::about, Overlay::intro}));
        QCOMPARE(PanelState::overlays(false, false, false, false, false), QList<Overlay>{});
        // A Claude sign-in started from the intro shows its sheet above the intro, below a question.
        QCOMPARE(PanelState::overlays(true, false, true, true, false, true),
                 (QList<Overlay>{Overlay::intro, Overlay::activity, Overlay::confirm}));
        // The lift flag alone adds nothing when no sheet shows.
        QCOMPARE(PanelState::overlays(false, false, true, false, false, true), QList<Overlay>{Overlay::intro});
    }

    // The key column is the Overlay value as an int, or -1 when nothing shows.
    void keyOverlay_data()
    {
        QTest::addColumn<QList<bool>>("shown"); // sheet, About, intro, question, sign-in, sheet lifted
        QTest::addColumn<int>("keys");
        QTest::newRow("none") << QList<bool>{false, false, false, false, false, false} << -1;
        QTest::newRow("a sheet alone") << QList<bool>{true, false, false, false, false, false} << int(Overlay::activity);
        QTest::newRow("a question over a sheet") << QList<bool>{true, false, false, true, false, false} << int(Overlay::confirm);
        QTest::newRow("About over a sheet") << QList<bool>{true, true, false, false, false, false} << int(Overlay::about);
        QTest::newRow("the intro over About and a sheet") << QList<bool>{true, true, true, false, false, false}
                                                          << int(Overlay::intro);
        QTest::newRow("a lifted sheet over the intro") << QList<bool>{true, false, true, false, false, true}
                                                       << int(Overlay::activity);
        QTest::newRow("a question over a lifted sheet") << QList<bool>{true, false, true, true, false, true}
                                                        << int(Overlay::confirm);
        QTest::newRow("a sign-in over everything") << QList<bool>{true, true, true, true, true, false}
                                                   << int(Overlay::signIn);
        // With no sheet, the lift flag changes nothing, and About, the only overlay showing, has
        // the keys.
        QTest::newRow("lifted without a sheet") << QList<bool>{false, true, false, false, false, true} << int(Overlay::about);
    }

    // The overlay that has the keys is the topmost that shows, whichever came first.
    void keyOverlay()
    {
        QFETCH(QList<bool>, shown);
        QFETCH(int, keys);
        // keyOverlay returns an int, so -1 can stand for no overlay next to the Overlay values.
        QCOMPARE(PanelState::keyOverlay(shown[0], shown[1], shown[2], shown[3], shown[4], shown[5]), keys);
    }
};

// Runs under a QCoreApplication, so no windowing system is needed; the model and panel state need
// only its event loop.
QTEST_GUILESS_MAIN(tst_PanelState)
#include "tst_PanelState.moc"
