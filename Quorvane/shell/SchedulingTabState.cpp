// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/SchedulingTabState.h"

#include "foundation/Notifying.h"

bool SchedulingTabRules::isScheduleIdle(int scheduleCount, bool showingForm)
{
    // Idle only when nothing is queued and the form is closed.
    return scheduleCount == 0 && !showingForm;
}

int SchedulingTabRules::scheduleBannerCount(bool attention, ScheduleStore::CloudState cloudState,
                                            bool cloudNoteDismissed, bool syncError, bool persistenceIssue)
{
    // Local mode always shows the cloud banner, and cloud mode shows it unless it was dismissed.
    // Any other state, such as checking, shows none. For example, Cloud with the note dismissed
    // gives no cloud banner.
    const bool cloudBanner = cloudState == ScheduleStore::CloudState::Local
        || (cloudState == ScheduleStore::CloudState::Cloud && !cloudNoteDismissed);
    // Each present banner counts as 1, so the result is between 0 and 4.
    return int(attention) + int(cloudBanner) + int(syncError) + int(persistenceIssue);
}

bool SchedulingTabRules::showsEmptyState(bool idle, int bannerCount)
{
    // The empty state shows only when the tab is idle and at most one banner is shown.
    return idle && bannerCount < 2;
}

bool SchedulingTabRules::showsOrderToggle(int scheduleCount)
{
    // A single schedule has no order to flip, so the toggle needs at least two.
    return scheduleCount >= 2;
}

QString SchedulingTabRules::orderSymbol(bool soonestFirst)
{
    return soonestFirst ? QStringLiteral("sort.ascending") : QStringLiteral("sort.descending");
}

QString SchedulingTabRules::orderText(bool soonestFirst)
{
    return soonestFirst ? QStringLiteral("Sooner first") : QStringLiteral("Later first");
}

QString SchedulingTabRules::pillSymbol(bool showingForm)
{
    // An empty string means the pill shows no icon.
    return showingForm ? QStringLiteral("xmark") : QString();
}

QString SchedulingTabRules::pillText(bool showingForm)
{
    return showingForm ? QStringLiteral("Cancel") : QStringLiteral("Schedule");
}

QString SchedulingTabRules::pillHelp(bool showingForm)
{
    return showingForm ? QStringLiteral("Close without scheduling") : QStringLiteral("Schedule a one-time site publish");
}

void SchedulingTabState::setShowingHistory(bool showing)
{
    assignNotifying(this, m_showingHistory, showing, &SchedulingTabState::showingHistoryChanged);
}

void SchedulingTabState::setHandoffSiteID(const QString &siteID)
{
    assignNotifying(this, m_handoffSiteID, siteID, &SchedulingTabState::handoffSiteIDChanged);
}

void SchedulingTabState::setShowingForm(bool showing)
{
    assignNotifying(this, m_showingForm, showing, &SchedulingTabState::showingFormChanged);
}

void SchedulingTabState::setSubmissionInProgress(bool running)
{
    assignNotifying(this, m_submissionInProgress, running, &SchedulingTabState::submissionInProgressChanged);
}

void SchedulingTabState::setSoonestFirst(bool soonestFirst)
{
    assignNotifying(this, m_soonestFirst, soonestFirst, &SchedulingTabState::soonestFirstChanged);
}

bool SchedulingTabState::canOpenForm() const
{
    // Open only when all three flags are false.
    return !m_showingForm && !m_submissionInProgress && !m_showingHistory;
}

void SchedulingTabState::toggleForm()
{
    // While a submission runs the flip is ignored, so the form stays as it is.
    if (!m_submissionInProgress)
        setShowingForm(!m_showingForm);
}

void SchedulingTabState::toggleQueueOrder()
{
    // Goes through the setter so `soonestFirstChanged` reaches the showing, which passes the order
    // on to the screen.
    setSoonestFirst(!m_soonestFirst);
}
