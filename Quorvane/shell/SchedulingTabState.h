// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "scheduling/ScheduleStore.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The Scheduled Publishing tab's rules: when the tab is idle, how many banners its screen
 * shows, when the empty state may show, and what the order toggle and the Schedule / Cancel pill
 * say.
 */
class SchedulingTabRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// Nothing queued and the form closed: the invitation card shows instead of the controls.
    Q_INVOKABLE [[nodiscard]] static bool isScheduleIdle(int scheduleCount, bool showingForm);
    /// The banners the screen shows above its queue: missed publishes, the cloud banner (always in
    /// local mode; in cloud mode unless the note was hidden for good; nothing while checking), a
    /// sync error and a cache problem.
    [[nodiscard]] static int scheduleBannerCount(bool attention, ScheduleStore::CloudState cloudState,
                                                 bool cloudNoteDismissed, bool syncError, bool persistenceIssue);
    /// The empty state never covers two banners.
    Q_INVOKABLE [[nodiscard]] static bool showsEmptyState(bool idle, int bannerCount);
    /// The order toggle counts the store's schedules, whatever the screen shows.
    Q_INVOKABLE [[nodiscard]] static bool showsOrderToggle(int scheduleCount);
    Q_INVOKABLE [[nodiscard]] static QString orderSymbol(bool soonestFirst);
    Q_INVOKABLE [[nodiscard]] static QString orderText(bool soonestFirst);
    /// The pill's icon: none beside "Schedule", a cross beside "Cancel".
    Q_INVOKABLE [[nodiscard]] static QString pillSymbol(bool showingForm);
    Q_INVOKABLE [[nodiscard]] static QString pillText(bool showingForm);
    Q_INVOKABLE [[nodiscard]] static QString pillHelp(bool showingForm);
};

/**
 * @brief What the Scheduled Publishing tab keeps while it is not shown: whether the publish
 * history shows, whether the schedule form is open and a submission runs, the queue's order, and
 * the site a project card handed over; and the rules of the Schedule / Cancel pill and the order
 * toggle over it.
 *
 * The panel owns one for its whole life; each showing of the tab (`SchedulingTabShowing`) starts
 * from it and keeps it in step with its screen.
 */
class SchedulingTabState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panel keeps the tab's state.")
    /// The publish history shows instead of the queue.
    Q_PROPERTY(bool showingHistory READ showingHistory NOTIFY showingHistoryChanged)
    /// The site a project card's Schedule action hands to the tab; empty: none.
    Q_PROPERTY(QString handoffSiteID READ handoffSiteID NOTIFY handoffSiteIDChanged)
    Q_PROPERTY(bool showingForm READ showingForm NOTIFY showingFormChanged)
    Q_PROPERTY(bool submissionInProgress READ submissionInProgress NOTIFY submissionInProgressChanged)
    /// The queue lists the soonest publish first.
    Q_PROPERTY(bool soonestFirst READ soonestFirst NOTIFY soonestFirstChanged)

public:
    using QObject::QObject;

    [[nodiscard]] bool showingHistory() const { return m_showingHistory; }
    void setShowingHistory(bool showing);
    [[nodiscard]] const QString &handoffSiteID() const { return m_handoffSiteID; }
    void setHandoffSiteID(const QString &siteID);
    [[nodiscard]] bool showingForm() const { return m_showingForm; }
    void setShowingForm(bool showing);
    [[nodiscard]] bool submissionInProgress() const { return m_submissionInProgress; }
    void setSubmissionInProgress(bool running);
    [[nodiscard]] bool soonestFirst() const { return m_soonestFirst; }
    void setSoonestFirst(bool soonestFirst);

    /// Whether the Schedule pill's Ctrl+N may act: on the queue page (not the publish history),
    /// with the form closed and no submission running.
    [[nodiscard]] bool canOpenForm() const;
    /// The Schedule / Cancel pill: opens the form, or closes it without scheduling; nothing while
    /// a submission runs, since the pill is disabled then.
    void toggleForm();
    /// The order toggle: flips between sooner first and later first.
    Q_INVOKABLE void toggleQueueOrder();

signals:
    void showingHistoryChanged();
    void handoffSiteIDChanged();
    void showingFormChanged();
    void submissionInProgressChanged();
    void soonestFirstChanged();

private:
    bool m_showingHistory = false;
    QString m_handoffSiteID;
    bool m_showingForm = false;
    bool m_submissionInProgress = false;
    bool m_soonestFirst = true;
};
