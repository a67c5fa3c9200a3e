// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/SchedulingTabShowing.h"

#include "app/AppModel.h"
#include "shell/SchedulingTabState.h"
#include "schedulingviews/PublishHistoryPresenter.h"
#include "schedulingviews/SchedulePublishScreen.h"

// Each setter keeps only the first non-null value it gets and ignores later calls, so the screen
// and history are built once, by whichever setter runs second.
SchedulingTabShowing::SchedulingTabShowing(QObject *parent)
    : QObject(parent)
{
}

SchedulingTabShowing::~SchedulingTabShowing() = default;

void SchedulingTabShowing::setModel(AppModel *model)
{
    if (m_model || !model)
        return;
    m_model = model;
    attach();
}

void SchedulingTabShowing::setTabState(SchedulingTabState *state)
{
    if (m_state || !state)
        return;
    m_state = state;
    attach();
}

void SchedulingTabShowing::attach()
{
    // `attach` is called from both setters and does nothing until both are set, so QML may assign
    // `model` and `tabState` in either order.
    if (!m_model || !m_state)
        return;
    ScheduleStore &store = m_model->scheduleStore();
    // The screen and the history presenter both read the model's one schedule store.
    m_screen = std::make_unique<SchedulePublishScreen>(store, m_model->schedulingContext());
    m_history = std::make_unique<PublishHistoryPresenter>(store);

    const auto announce = [this] { Q_EMIT changed(); };
    // Any of these store changes, or a change in the scheduling context, re-emits `changed`, so
    // every property notified by `changed` is read again.
    for (const auto signal : {&ScheduleStore::schedulesChanged, &ScheduleStore::attentionChanged,
                              &ScheduleStore::cloudStateChanged, &ScheduleStore::syncErrorChanged,
                              &ScheduleStore::persistenceIssueChanged})
        connect(&store, signal, this, announce);
    connect(&m_model->schedulingContext(), &SchedulingContext::changed, this, announce);

    // The tab's flags and the screen's form are one state seen from two places: the tab's state
    // opens and closes the form, the screen closes it after a submission and reports its progress.
    connect(m_state, &SchedulingTabState::showingFormChanged, this, &SchedulingTabShowing::pushFormToScreen);
    // The order flag also goes through `pushFormToScreen`, which sends both the form flag and the
    // order to the screen.
    connect(m_state, &SchedulingTabState::soonestFirstChanged, this, &SchedulingTabShowing::pushFormToScreen);
    // A submission starting or ending only changes what the pill shows, so the properties are
    // simply re-announced.
    connect(m_state, &SchedulingTabState::submissionInProgressChanged, this, announce);
    ScheduleFormController *form = m_screen->form();
    // When the screen's form opens, closes or reports progress, the change is copied back into the
    // tab's state.
    connect(form, &ScheduleFormController::showingFormChanged, this, &SchedulingTabShowing::pullFormFromScreen);
    connect(form, &ScheduleFormController::submissionInProgressChanged, this,
            &SchedulingTabShowing::pullFormFromScreen);
    connect(&m_model->cloud(), &CloudSide::scheduleFocusEventIDChanged, this,
            &SchedulingTabShowing::followFocusedEvent);
    // Taken here rather than bound into the view: consuming a hand-off clears the very value a
    // binding would be delivering, and a hand-off can come while the tab already shows.
    connect(m_state, &SchedulingTabState::handoffSiteIDChanged, this, &SchedulingTabShowing::takeHandoff);

    // The new screen's form first takes the open/closed flag and the order that the tab's state
    // kept from earlier showings.
    pushFormToScreen();
    // A submission of an earlier showing ended with its screen; nothing of it can finish here.
    m_state->setSubmissionInProgress(form->submissionInProgress());
    // Focuses the history on the event the cloud already names, since the connection above only
    // catches later changes.
    followFocusedEvent();
    // A hand-off made before this showing is taken now; the `handoffSiteIDChanged` connection
    // handles only later ones.
    takeHandoff();
    // `attached` is the single notifier for `model`, `tabState`, `screen` and `history`, so all
    // four are read again together.
    Q_EMIT attached();
    Q_EMIT changed();
}

void SchedulingTabShowing::pushFormToScreen()
{
    if (!m_state || !m_screen)
        return;
    // Copies the tab's state onto the screen: the form's open flag and the queue order.
    m_screen->form()->setShowingForm(m_state->showingForm());
    m_screen->setSoonestFirst(m_state->soonestFirst());
    Q_EMIT changed();
}

void SchedulingTabShowing::pullFormFromScreen()
{
    if (!m_state || !m_screen)
        return;
    // Copies both form flags back, so the tab's state holds whatever the screen last decided.
    m_state->setShowingForm(m_screen->form()->showingForm());
    m_state->setSubmissionInProgress(m_screen->form()->submissionInProgress());
    Q_EMIT changed();
}

void SchedulingTabShowing::takeHandoff()
{
    // The hand-off is cleared only when `applyPreselection` returns true; otherwise the site ID
    // stays in the tab's state.
    if (m_state && m_screen && m_screen->applyPreselection(m_state->handoffSiteID()))
        consumeHandoff();
}

void SchedulingTabShowing::followFocusedEvent()
{
    // Does nothing before `attach` has made the history presenter.
    if (m_model && m_history)
        m_history->setFocusedEventID(m_model->cloud().scheduleFocusEventID());
}

bool SchedulingTabShowing::isScheduleIdle() const
{
    // Without the model or the tab's state the tab never reads as idle, so the invitation card
    // stays hidden until both are set.
    if (!m_model || !m_state)
        return false;
    // This counts the store's schedules, not the screen's rows. For example, 0 schedules with the
    // form closed is idle, while 0 schedules with the form open is not.
    return SchedulingTabRules::isScheduleIdle(int(m_model->scheduleStore().schedules().size()),
                                              m_state->showingForm());
}

int SchedulingTabShowing::scheduleBannerCount() const
{
    // With no model there are no banners.
    if (!m_model)
        return 0;
    const ScheduleStore &store = m_model->scheduleStore();
    // For example, missed publishes plus local mode, with no sync error and no cache problem,
    // gives 2 banners.
    return SchedulingTabRules::scheduleBannerCount(!store.attention().isEmpty(), store.cloudState(),
                                                   m_model->schedulingContext().cloudBannerDismissed(),
                                                   store.syncError().has_value(), store.persistenceIssue().has_value());
}

bool SchedulingTabShowing::showsEmptyState() const
{
    // For example, an idle tab with 2 banners shows no empty state; with 1 banner it does.
    return SchedulingTabRules::showsEmptyState(isScheduleIdle(), scheduleBannerCount());
}

bool SchedulingTabShowing::showsOrderToggle() const
{
    // False without a model. Otherwise it needs at least two schedules in the store.
    return m_model && SchedulingTabRules::showsOrderToggle(int(m_model->scheduleStore().schedules().size()));
}

QString SchedulingTabShowing::orderSymbol() const
{
    // With no tab state this reads as sooner first, the same as the state's default.
    return SchedulingTabRules::orderSymbol(!m_state || m_state->soonestFirst());
}

QString SchedulingTabShowing::orderText() const
{
    return SchedulingTabRules::orderText(!m_state || m_state->soonestFirst());
}

QString SchedulingTabShowing::pillSymbol() const
{
    // With no tab state the pill reads as closed, showing "Schedule".
    return SchedulingTabRules::pillSymbol(m_state && m_state->showingForm());
}

QString SchedulingTabShowing::pillText() const
{
    return SchedulingTabRules::pillText(m_state && m_state->showingForm());
}

QString SchedulingTabShowing::pillHelp() const
{
    return SchedulingTabRules::pillHelp(m_state && m_state->showingForm());
}

bool SchedulingTabShowing::pillEnabled() const
{
    // Without the tab state the pill is disabled.
    return m_state && !m_state->submissionInProgress();
}

bool SchedulingTabShowing::pillShowsShortcut() const
{
    return m_state && !m_state->showingForm();
}

bool SchedulingTabShowing::showsFooter() const
{
    return m_state && !m_state->showingForm();
}

void SchedulingTabShowing::toggleScheduleForm()
{
    // The state ignores the toggle while a submission runs. The new flag reaches the screen
    // through `showingFormChanged` and `pushFormToScreen`.
    if (m_state)
        m_state->toggleForm();
}

void SchedulingTabShowing::toggleQueueOrder()
{
    if (m_state)
        m_state->toggleQueueOrder();
}

void SchedulingTabShowing::showHistory()
{
    if (m_state)
        m_state->setShowingHistory(true);
}

void SchedulingTabShowing::leaveHistory()
{
    // Needs both the model and the state; without either, even the history flag stays as it is.
    if (!m_model || !m_state)
        return;
    m_model->cloud().clearScheduleFocusEvent();
    m_state->setShowingHistory(false);
}

void SchedulingTabShowing::consumeHandoff()
{
    // An empty site ID means no hand-off is pending.
    if (m_state)
        m_state->setHandoffSiteID(QString());
}
