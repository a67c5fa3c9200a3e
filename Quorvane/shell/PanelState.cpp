// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelState.h"

#include "shell/AddFieldState.h"
#include "app/AppModel.h"
#include "shell/PanelFilter.h"
#include "foundation/Clock.h"
#include "foundation/Notifying.h"

#include <QPointer>


PanelState::PanelState(AppModel &model, const Clock &clock, ContinuousClock::StoppableDelay delay, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_clock(clock)
    , m_delay(std::move(delay))
    , m_rest(m_delay)
{
    // Every change of the request reaches applyScheduleFocus, which acts only on a request it has
    // not yet applied.
    connect(&m_model.cloud(), &CloudSide::scheduleFocusRequestChanged, this, &PanelState::applyScheduleFocus);
    connect(&m_model.activity(), &ActivityCenter::sheetChanged, this, &PanelState::activityActionsChanged);
    connect(&m_model.errorLog(), &ErrorLog::reportStateChanged, this, &PanelState::reportStateChanged);
    // Each input that shimmerPaused reads is wired to shimmerPausedChanged here: the sheet, the
    // confirm, the sign-in, visibility and rest. A new input to shimmerPaused needs its own
    // connection, or the binding keeps a stale value.
    connect(&m_model.activity(), &ActivityCenter::sheetChanged, this, &PanelState::shimmerPausedChanged);
    connect(&m_model.confirms(), &ConfirmQueue::confirmChanged, this, &PanelState::shimmerPausedChanged);
    connect(&m_model.cloud(), &CloudSide::signInChanged, this, &PanelState::shimmerPausedChanged);
    connect(this, &PanelState::panelVisibleChanged, this, &PanelState::shimmerPausedChanged);
    connect(&m_rest, &PanelRest::restingChanged, this, &PanelState::shimmerPausedChanged);
    // The same inputs as shimmerPaused, without visibility and rest but with the intro and the
    // About dialog, feed the overlay flag.
    connect(&m_model.activity(), &ActivityCenter::sheetChanged, this, &PanelState::updateOverlayShowing);
    connect(&m_model.confirms(), &ConfirmQueue::confirmChanged, this, &PanelState::updateOverlayShowing);
    connect(&m_model.cloud(), &CloudSide::signInChanged, this, &PanelState::updateOverlayShowing);
    connect(&m_model, &AppModel::showingIntroChanged, this, &PanelState::updateOverlayShowing);
    connect(this, &PanelState::showingAboutChanged, this, &PanelState::updateOverlayShowing);
    // Switching tabs or opening and closing an overlay re-announces canFocusSearch.
    connect(this, &PanelState::activeTabChanged, this, &PanelState::canFocusSearchChanged);
    connect(this, &PanelState::overlayShowingChanged, this, &PanelState::canFocusSearchChanged);
    // Sets the flag once now, since a dialog may already be up before any of the signals above
    // fire.
    updateOverlayShowing();
    // However the field closes (its Cancel button, Escape, folded empty), it no longer holds the
    // keys: the panel's Escape would otherwise stay on it and swallow the next one a rename needs.
    connect(&m_model.adding(), &AddProjectFlow::showingAddChanged, this, [this] {
        if (!m_model.adding().showingAdd())
            setAddFieldFocused(false);
    });
}

// Returns early on the same tab, so handleTabChange and its refresh run only when the tab really
// changes.
void PanelState::setActiveTab(PanelTab::Tab tab)
{
    if (m_activeTab == tab)
        return;
    m_activeTab = tab;
    Q_EMIT activeTabChanged();
    handleTabChange(tab);
}

// Closes the picker even when the chosen tab is already active, a case in which setActiveTab does
// nothing.
void PanelState::chooseTab(PanelTab::Tab tab)
{
    setActiveTab(tab);
    setShowingTabs(false);
}

// Position counts from 1: 1 selects the first of allCases, and 0 or any number past the count is
// ignored.
void PanelState::selectTab(int position)
{
    if (position >= 1 && position <= PanelTab::allCases.size())
        setActiveTab(PanelTab::allCases.at(position - 1));
}

void PanelState::cycleTab(int step)
{
    const qsizetype at = PanelTab::allCases.indexOf(m_activeTab);
    // An active tab missing from allCases leaves cycling without effect.
    if (at < 0)
        return;
    const qsizetype count = PanelTab::allCases.size();
    // Wraps in both directions. With 3 tabs, at 0 and step -1, (0 - 1) % 3 is -1 in C++, and (-1 +
    // 3) % 3 gives 2, the last tab.
    setActiveTab(PanelTab::allCases.at(((at + step) % count + count) % count));
}

void PanelState::focusSearch()
{
    if (canFocusSearch())
        Q_EMIT searchFocusRequested();
}

void PanelState::updateOverlayShowing()
{
    const bool showing = m_model.activity().sheet().has_value() || m_model.confirms().current().has_value()
        || m_model.cloud().signIn().has_value() || m_showingAbout || m_model.showingIntro();
    assignNotifying(this, m_overlayShowing, showing, &PanelState::overlayShowingChanged);
}

void PanelState::handleTabChange(PanelTab::Tab tab)
{
    // The picker closes on every real tab change, including one made by a key or a notification.
    setShowingTabs(false);
    switch (tab) {
    case PanelTab::Tab::scheduledPublishing:
        // The refresh is started and runs on its own; the switch does not wait for it.
        refreshSchedules();
        setPageStatusShowingInfo(false);
        // A history opened by a notification tap stays open.
        return;
    case PanelTab::Tab::connections:
        m_scheduling.setShowingHistory(false);
        setPageStatusShowingInfo(false);
        return;
    case PanelTab::Tab::pageStatus:
        m_scheduling.setShowingHistory(false);
        return;
    }
}

QCoro::Task<> PanelState::refreshSchedules()
{
    // The queue first, so history and events read what it has settled.
    QPointer<PanelState> alive(this);
    ScheduleStore &store = m_model.scheduleStore();
    co_await store.refreshQueue();
    // The state may have been destroyed during the wait; the later steps are then skipped.
    if (!alive)
        co_return;
    co_await store.loadHistory();
    if (!alive)
        co_return;
    co_await store.ingestPublishEvents();
}

void PanelState::setShowingTabs(bool showing)
{
    assignNotifying(this, m_showingTabs, showing, &PanelState::showingTabsChanged);
}

void PanelState::setSearchText(const QString &text)
{
    assignNotifying(this, m_searchText, text, &PanelState::searchTextChanged);
}

void PanelState::setSearchFocused(bool focused)
{
    assignNotifying(this, m_searchFocused, focused, &PanelState::searchFocusedChanged);
}

bool PanelState::isSearching() const
{
    return PanelFilter::isSearching(m_searchText);
}

void PanelState::setShowingAbout(bool showing)
{
    assignNotifying(this, m_showingAbout, showing, &PanelState::showingAboutChanged);
}

void PanelState::setPageStatusShowingInfo(bool showing)
{
    assignNotifying(this, m_pageStatusShowingInfo, showing, &PanelState::pageStatusShowingInfoChanged);
}

// Stamping the time first makes the panel's first becoming key, which follows its first showing,
// fall inside the throttle instead of refreshing a second time.
void PanelState::panelStart()
{
    m_lastPanelRefresh = m_clock.now();
    // Does nothing while the launch's own cloud bootstrap still runs.
    m_model.cloud().startCloudBootstrap();
    m_model.bootstrap();
}

void PanelState::refreshOnBecomeKey()
{
    const QDateTime now = m_clock.now();
    // A missing stamp always refreshes. A becoming key exactly reopenRefreshSeconds after the
    // stamp still counts as inside the throttle and is skipped.
    if (m_lastPanelRefresh.isValid() && now <= m_lastPanelRefresh.addSecs(reopenRefreshSeconds))
        return;
    m_lastPanelRefresh = now;
    // Both tasks start without waiting on each other.
    reopenRefresh();
    settleThenCompleteSignIn();
}

QCoro::Task<> PanelState::settleThenCompleteSignIn()
{
    // A sign-in finished while the panel was closed waits for the settled session before it runs on.
    QPointer<PanelState> alive(this);
    co_await m_model.account().settleLaunch();
    if (alive)
        m_model.cloud().completePendingSignIn();
}

QCoro::Task<> PanelState::reopenRefresh()
{
    QPointer<PanelState> alive(this);
    const bool ran = co_await m_model.refresh(false);
    // A refresh already under way: the next opening should not wait out the throttle.
    if (alive && !ran)
        m_lastPanelRefresh = QDateTime();
}

void PanelState::setPanelVisible(bool visible)
{
    if (m_panelVisible == visible)
        return;
    // The field is set before anything is emitted, so shimmerPaused, read from either the rest's
    // or this signal, already sees the new visibility.
    m_panelVisible = visible;
    m_rest.setShown(visible);
    Q_EMIT panelVisibleChanged();
    m_model.setPanelIsOpen(visible);
    if (!visible) {
        // A hidden panel drops its search, so it reopens with every list unfiltered and the field
        // unfocused.
        setSearchText(QString());
        setSearchFocused(false);
        return;
    }
    // A focus request made while the panel was closed shows now.
    applyScheduleFocus();
}

void PanelState::pointerMoved(QPointF point)
{
    m_rest.pointerMoved(point);
}

void PanelState::pointerLeft()
{
    m_rest.pointerLeft();
    clearHover();
}

void PanelState::clearHover()
{
    // A rising count, so every call is a change, even two in a row.
    ++m_hoverEpoch;
    Q_EMIT hoverEpochChanged();
}

void PanelState::showCopiedToast(const QString &text)
{
    // A newer toast raises the generation, so an older toast's wait ends without clearing it.
    // Toast A at 0 s and B at 1 s: A's wait sees generation 2, not 1, and B stays its full
    // duration.
    const quint64 generation = ++m_toastGeneration;
    m_copiedToast = text;
    Q_EMIT copiedToastChanged();
    hideToastLater(generation);
}

QCoro::Task<> PanelState::hideToastLater(quint64 generation)
{
    QPointer<PanelState> alive(this);
    co_await m_delay(toastDuration, this);
    if (!alive || generation != m_toastGeneration)
        co_return;
    assignNotifying(this, m_copiedToast, QString(), &PanelState::copiedToastChanged);
}

QList<PanelState::Overlay> PanelState::overlays(bool sheet, bool about, bool intro, bool confirm, bool signIn,
                                               bool activityRaised)
{
    QList<Overlay> shown;
    // Lowest layer first. The activity sheet sits under About and the intro unless raised, then
    // above them; the two sheet conditions exclude each other, so it never appears twice.
    const std::pair<bool, Overlay> layers[] = {{sheet && !activityRaised, Overlay::activity},
                                               {about, Overlay::about},
                                               {intro, Overlay::intro},
                                               {sheet && activityRaised, Overlay::activity},
                                               {confirm, Overlay::confirm},
                                               {signIn, Overlay::signIn}};
    for (const auto &[present, overlay] : layers) {
        if (present)
            shown.append(overlay);
    }
    return shown;
}

int PanelState::overlayLayer(Overlay overlay, bool activityRaised)
{
    // With every overlay present each one is found, so the layer runs 1 to 5. Not raised: activity
    // 1, About 2, intro 3, confirm 4, sign-in 5; raised: About 1, intro 2, activity 3, confirm 4,
    // sign-in 5.
    return int(overlays(true, true, true, true, true, activityRaised).indexOf(overlay)) + 1;
}

int PanelState::keyOverlay(bool sheet, bool about, bool intro, bool confirm, bool signIn, bool activityRaised)
{
    const QList<Overlay> shown = overlays(sheet, about, intro, confirm, signIn, activityRaised);
    // The topmost overlay holds the keys; -1 means none. A sheet with a confirm gives the confirm.
    return shown.isEmpty() ? -1 : int(shown.constLast());
}

void PanelState::setAddFieldFocused(bool focused)
{
    // A dialog keeps the keys: the field behind it, opened by the introduction's "Add a project"
    // over another dialog, is not focused.
    if (m_addFieldFocused == focused || (focused && m_overlayShowing))
        return;
    m_addFieldFocused = focused;
    Q_EMIT addFieldFocusedChanged();
    // Losing the focus folds the field only if its name is empty.
    if (!focused)
        collapseEmptyAddField();
}

void PanelState::panelBecameKey()
{
    refreshOnBecomeKey();
    // Hover marks are cleared on gaining and on losing the key window alike.
    clearHover();
}

void PanelState::panelResignedKey()
{
    collapseEmptyAddField();
    clearHover();
}

void PanelState::applyScheduleFocus()
{
    const CloudSide &cloud = m_model.cloud();
    if (cloud.scheduleFocusRequest() == m_appliedScheduleFocus)
        return;
    m_appliedScheduleFocus = cloud.scheduleFocusRequest();
    setActiveTab(PanelTab::Tab::scheduledPublishing);
    // The history opens only when the request names an event; otherwise any open history closes.
    m_scheduling.setShowingHistory(cloud.scheduleFocusEventID().has_value());
}

void PanelState::refreshConnections()
{
    // Skipped while a refresh runs; the started refresh's result is dropped.
    if (!m_model.isRefreshing())
        refreshIgnoringResult();
}

QCoro::Task<> PanelState::refreshIgnoringResult()
{
    co_await m_model.refresh(false);
}

void PanelState::openNew()
{
    if (!canOpenNew())
        return;
    if (m_activeTab == PanelTab::Tab::scheduledPublishing) {
        // Only where the Schedule pill shows, so the form never opens out of sight.
        if (m_scheduling.canOpenForm())
            m_scheduling.setShowingForm(true);
        // On the scheduling tab this never falls through to the project field.
        return;
    }
    AddProjectFlow &adding = m_model.adding();
    // Nothing to add into while the stores cannot save, as the Add New button says.
    if (adding.showingAdd() || !AddFieldState::canSaveLocally(m_model))
        return;
    // The field is shown before it is focused; setAddFieldFocused still refuses while an overlay
    // is up.
    adding.setShowingAdd(true);
    setAddFieldFocused(true);
}

void PanelState::quit()
{
    Q_EMIT quitRequested();
}

void PanelState::cancelAddField()
{
    AddProjectFlow &adding = m_model.adding();
    // Nothing happens while an add is under way, so its name and error stay in place.
    if (!adding.showingAdd() || adding.isAdding())
        return;
    // Unfocused first: the name is still there, so losing the focus does not fold the field twice.
    setAddFieldFocused(false);
    adding.setAddName(QString());
    adding.setAddError(std::nullopt);
    adding.setShowingAdd(false);
}

void PanelState::collapseEmptyAddField()
{
    AddProjectFlow &adding = m_model.adding();
    // A field holding a typed name stays open and keeps any error.
    if (!adding.showingAdd() || !adding.addName().isEmpty())
        return;
    adding.setShowingAdd(false);
    adding.setAddError(std::nullopt);
}

std::optional<QString> PanelState::scheduleSite(const QUuid &projectId) const
{
    const std::optional<Project> project = m_model.projectStore().project(projectId);
    if (!project)
        return std::nullopt;
    // Gives no site when the project is gone or its site does not resolve for that server.
    return m_model.siteDirectory().resolvedSiteID(project->siteId, project->mcpName);
}

void PanelState::openScheduling(const QString &projectId)
{
    const QUuid id(projectId);
    const std::optional<Project> project = m_model.projectStore().project(id);
    if (!project)
        return;
    // A project whose site already resolves goes straight to the tab with that site handed over;
    // otherwise the user is asked to connect.
    if (const std::optional<QString> site = scheduleSite(id)) {
        m_scheduling.setHandoffSiteID(*site);
        setActiveTab(PanelTab::Tab::scheduledPublishing);
        setShowingTabs(false);
        return;
    }
    ConfirmRequest request;
    request.title = QStringLiteral("Connect %1 first?").arg(project->title);
    request.message = QStringLiteral("Scheduling needs the site verified through Claude Code. Connect now and you'll "
                                     "land in Scheduled Publishing with %1 selected.")
                          .arg(project->title);
    request.confirmLabel = QStringLiteral("Connect");
    request.icon = QStringLiteral("globe-app-network");
    // The action keeps only the id and a guarded pointer, so a later confirm reads the project
    // afresh and does nothing once this state is gone.
    request.action = [self = QPointer<PanelState>(this), id] {
        if (self)
            self->connectThenSchedule(id);
    };
    m_model.confirms().present(std::move(request));
}

QCoro::Task<> PanelState::connectThenSchedule(QUuid projectId)
{
    QPointer<PanelState> alive(this);
    const std::optional<Project> project = m_model.projectStore().project(projectId);
    if (!project)
        co_return;
    co_await m_model.connecting().connectProject(*project, false, false);
    if (!alive)
        co_return;
    // The connect verified the project's site (or moved it to another server): read the stored
    // project again rather than the copy taken before it.
    if (const std::optional<QString> site = scheduleSite(projectId)) {
        m_scheduling.setHandoffSiteID(*site);
        setActiveTab(PanelTab::Tab::scheduledPublishing);
    }
}

PanelState::ActivityActions PanelState::activityActions(const ActivitySheet &sheet, bool reportingAvailable)
{
    ActivityActions actions;
    actions.report = reportingAvailable;
    // Cancel is offered only while the activity runs, and retry only for a sheet with a subject
    // that is not a verification.
    actions.cancel = sheet.outcome == ActivitySheet::Outcome::running;
    actions.retry = sheet.kind != ActivitySheet::Kind::verifying && sheet.subject.has_value();
    actions.retryConnectsPublishing = actions.retry && sheet.kind == ActivitySheet::Kind::connectingPublishing;
    return actions;
}

PanelState::ActivityActions PanelState::shownActivityActions() const
{
    const std::optional<ActivitySheet> &sheet = m_model.activity().sheet();
    if (!sheet)
        return {};
    return activityActions(*sheet, m_model.errorLog().isReportingAvailable());
}

int PanelState::reportState() const
{
    return int(m_model.errorLog().reportState());
}

void PanelState::reportActivity()
{
    const std::optional<ActivitySheet> &sheet = m_model.activity().sheet();
    // Each action checks the shown sheet's actions again, so a button acted on after the sheet
    // changed does nothing.
    if (sheet && shownActivityActions().report)
        m_model.publishing().sendErrorReportWithLog(sheet->log);
}

void PanelState::cancelActivity()
{
    const std::optional<ActivitySheet> &sheet = m_model.activity().sheet();
    if (sheet && shownActivityActions().cancel)
        m_model.activity().cancelActivity(sheet->id);
}

void PanelState::retryActivity()
{
    const std::optional<ActivitySheet> &sheet = m_model.activity().sheet();
    const ActivityActions actions = shownActivityActions();
    if (!sheet || !actions.retry)
        return;
    // The publishing connect is retried without the sheet's subject.
    if (actions.retryConnectsPublishing)
        m_model.publishing().retryPublishingConnect();
    else
        m_model.activity().retryActivity(*sheet->subject);
}

bool PanelState::shimmerPaused() const
{
    // Unlike overlayShowing, the About dialog and the intro do not pause the shimmer; a hidden or
    // resting panel does.
    return m_model.activity().sheet().has_value() || m_model.confirms().current().has_value()
        || m_model.cloud().signIn().has_value() || !m_panelVisible || m_rest.resting();
}

QList<PickerTab> PanelState::pickerTabs()
{
    QList<PickerTab> rows;
    for (qsizetype position = 0; position < PanelTab::allCases.size(); ++position) {
        const PanelTab::Tab tab = PanelTab::allCases.at(position);
        // Rows count positions from 0, unlike selectTab, which counts from 1.
        rows.append({int(position), tab, PanelTab::title(tab)});
    }
    return rows;
}

void PanelState::choosePickerRow(int position)
{
    // Position counts from 0 here; any position outside the tabs is ignored.
    if (position >= 0 && position < PanelTab::allCases.size())
        chooseTab(PanelTab::allCases.at(position));
}
