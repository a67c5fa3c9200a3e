// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "app/AppModel.h"
#include "shell/SchedulingTabState.h"
#include "schedulingviews/PublishHistoryPresenter.h"
#include "schedulingviews/SchedulePublishScreen.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

/**
 * @brief One showing of the Scheduled Publishing tab: the schedule screen and the publish history
 * it hosts, kept in step with the tab's state (`SchedulingTabState`), and what the tab's top
 * bar, footer and empty state show.
 *
 * The tab's QML makes one with the model and the tab's state; a new showing of the tab makes a
 * new one, so the screen's form starts afresh as the tab's state says.
 */
class SchedulingTabShowing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY attached)
    /// The tab's state the panel keeps between showings.
    Q_PROPERTY(SchedulingTabState *tabState READ tabState WRITE setTabState NOTIFY attached)
    /// The screen the queue page shows; null until both the model and the tab's state are set.
    Q_PROPERTY(SchedulePublishScreen *screen READ screen NOTIFY attached)
    /// The history page's presenter, focused on the event a tapped notification named.
    Q_PROPERTY(PublishHistoryPresenter *history READ history NOTIFY attached)
    Q_PROPERTY(bool isScheduleIdle READ isScheduleIdle NOTIFY changed)
    Q_PROPERTY(int scheduleBannerCount READ scheduleBannerCount NOTIFY changed)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY changed)
    Q_PROPERTY(bool showsOrderToggle READ showsOrderToggle NOTIFY changed)
    Q_PROPERTY(QString orderSymbol READ orderSymbol NOTIFY changed)
    Q_PROPERTY(QString orderText READ orderText NOTIFY changed)
    Q_PROPERTY(QString pillSymbol READ pillSymbol NOTIFY changed)
    Q_PROPERTY(QString pillText READ pillText NOTIFY changed)
    Q_PROPERTY(QString pillHelp READ pillHelp NOTIFY changed)
    /// The pill is disabled while a submission runs, in both its forms.
    Q_PROPERTY(bool pillEnabled READ pillEnabled NOTIFY changed)
    /// The pill carries Ctrl+N (and shows its hint) only while the form is closed.
    Q_PROPERTY(bool pillShowsShortcut READ pillShowsShortcut NOTIFY changed)
    /// The "Previous publishes" link shows while the form is closed.
    Q_PROPERTY(bool showsFooter READ showsFooter NOTIFY changed)

public:
    explicit SchedulingTabShowing(QObject *parent = nullptr);
    ~SchedulingTabShowing() override;

    [[nodiscard]] AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    [[nodiscard]] SchedulingTabState *tabState() const { return m_state; }
    void setTabState(SchedulingTabState *state);
    [[nodiscard]] SchedulePublishScreen *screen() const { return m_screen.get(); }
    [[nodiscard]] PublishHistoryPresenter *history() const { return m_history.get(); }

    [[nodiscard]] bool isScheduleIdle() const;
    [[nodiscard]] int scheduleBannerCount() const;
    [[nodiscard]] bool showsEmptyState() const;
    [[nodiscard]] bool showsOrderToggle() const;
    [[nodiscard]] QString orderSymbol() const;
    [[nodiscard]] QString orderText() const;
    [[nodiscard]] QString pillSymbol() const;
    [[nodiscard]] QString pillText() const;
    [[nodiscard]] QString pillHelp() const;
    [[nodiscard]] bool pillEnabled() const;
    [[nodiscard]] bool pillShowsShortcut() const;
    [[nodiscard]] bool showsFooter() const;

    /// The pill and the invitation card.
    Q_INVOKABLE void toggleScheduleForm();
    Q_INVOKABLE void toggleQueueOrder();
    /// "Previous publishes": the history, focused on the event last asked for, if any.
    Q_INVOKABLE void showHistory();
    /// The history's back control: forgets the focused event, then shows the queue.
    Q_INVOKABLE void leaveHistory();
    /// The hand-off is spent: the screen took the site, or found it unknown.
    void consumeHandoff();

signals:
    void attached();
    void changed();

private:
    void attach();
    void pushFormToScreen();
    void pullFormFromScreen();
    void followFocusedEvent();
    /// Opens the form on the site a project card handed over, once.
    void takeHandoff();

    QPointer<AppModel> m_model;
    QPointer<SchedulingTabState> m_state;
    std::unique_ptr<SchedulePublishScreen> m_screen;
    std::unique_ptr<PublishHistoryPresenter> m_history;
};
