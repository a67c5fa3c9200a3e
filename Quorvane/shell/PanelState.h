// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "shell/PanelRest.h"
#include "shell/PanelTab.h"
#include "shell/SchedulingTabState.h"
#include "foundation/ContinuousClock.h"
#include "model/ActivitySheet.h"
#include "model/Project.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class AppModel;
class Clock;

/**
 * @brief What the panel shares between its header, tabs, banners and overlays, and the rules for
 * switching tabs, refreshing when it is opened again and showing a short toast. The panel's QML
 * lays this out; every decision is made here.
 */
class PanelState final : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application hands the panel its state.")
    Q_PROPERTY(PanelTab::Tab activeTab READ activeTab WRITE setActiveTab NOTIFY activeTabChanged)
    Q_PROPERTY(QString activeTitle READ activeTitle NOTIFY activeTabChanged)
    /// Which tab's content shows.
    Q_PROPERTY(bool showsConnections READ showsConnections NOTIFY activeTabChanged)
    Q_PROPERTY(bool showsScheduledPublishing READ showsScheduledPublishing NOTIFY activeTabChanged)
    Q_PROPERTY(bool showsPageStatus READ showsPageStatus NOTIFY activeTabChanged)
    /// The tab list under the header is open.
    Q_PROPERTY(bool showingTabs READ showingTabs WRITE setShowingTabs NOTIFY showingTabsChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    /// The search text holds more than blanks and tabs.
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY searchTextChanged)
    /// The search field has the keyboard focus: the field tells as it gains and loses it.
    Q_PROPERTY(bool searchFocused READ searchFocused WRITE setSearchFocused NOTIFY searchFocusedChanged)
    /// The Add New field has the keyboard focus; never while a dialog shows.
    Q_PROPERTY(bool addFieldFocused READ addFieldFocused WRITE setAddFieldFocused NOTIFY addFieldFocusedChanged)
    Q_PROPERTY(bool showingAbout READ showingAbout WRITE setShowingAbout NOTIFY showingAboutChanged)
    Q_PROPERTY(bool pageStatusShowingInfo READ pageStatusShowingInfo WRITE setPageStatusShowingInfo NOTIFY pageStatusShowingInfoChanged)
    /// What the Scheduled Publishing tab keeps between its showings.
    Q_PROPERTY(SchedulingTabState *scheduling READ schedulingObject CONSTANT)
    /// The panel's window is on screen.
    Q_PROPERTY(bool panelVisible READ panelVisible NOTIFY panelVisibleChanged)
    /// Rises each time the pointer leaves the panel, which clears the pills' hover.
    Q_PROPERTY(int hoverEpoch READ hoverEpoch NOTIFY hoverEpochChanged)
    /// The toast's text; empty when none shows.
    Q_PROPERTY(QString copiedToast READ copiedToast NOTIFY copiedToastChanged)
    /// A dialog shows over the panel: an activity, About, the introduction, a question or a sign-in.
    Q_PROPERTY(bool overlayShowing READ overlayShowing NOTIFY overlayShowingChanged)
    /// Ctrl+F acts: on this tab, while no dialog shows.
    Q_PROPERTY(bool canFocusSearch READ canFocusSearch NOTIFY canFocusSearchChanged)
    /// Ctrl+N acts: no dialog shows.
    Q_PROPERTY(bool canOpenNew READ canOpenNew NOTIFY overlayShowingChanged)
    /// Ctrl+Tab and Ctrl+Shift+Tab act on this tab.
    Q_PROPERTY(bool canCycleTabs READ canCycleTabs NOTIFY activeTabChanged)
    /// The build works against production data: the header says so.
    Q_PROPERTY(bool backendIsProdTest READ backendIsProdTest CONSTANT)
    /// What the activity overlay offers for the sheet it shows.
    Q_PROPERTY(bool canReportActivity READ canReportActivity NOTIFY activityActionsChanged)
    Q_PROPERTY(bool canCancelActivity READ canCancelActivity NOTIFY activityActionsChanged)
    Q_PROPERTY(bool canRetryActivity READ canRetryActivity NOTIFY activityActionsChanged)
    /// The background's shimmer stands still: an activity, a question or a sign-in is up, the
    /// panel is hidden, or it has been left alone long enough to rest (`rest`).
    Q_PROPERTY(bool shimmerPaused READ shimmerPaused NOTIFY shimmerPausedChanged)
    /// The rows of the tab list, in order.
    Q_PROPERTY(QList<PickerTab> pickerTabs READ pickerTabs CONSTANT)
    /// The state of the error report the activity overlay sends (the error log's report state).
    Q_PROPERTY(int reportState READ reportState NOTIFY reportStateChanged)

public:
    /// How long the toast stays.
    static constexpr std::chrono::milliseconds toastDuration{3500};
    /// Opening the panel again refreshes at most once in this time.
    static constexpr qint64 reopenRefreshSeconds = 2;

    /// The overlays above the panel column, from the bottom up; a higher one covers the lower.
    enum class Overlay { activity, about, intro, confirm, signIn };
    Q_ENUM(Overlay)

    /// What the activity overlay offers for one sheet.
    struct ActivityActions
    {
        bool report = false;
        bool cancel = false;
        bool retry = false;
        /// Retry starts the publishing connect again rather than the sheet's own activity.
        bool retryConnectsPublishing = false;
        friend bool operator==(const ActivityActions &, const ActivityActions &) = default;
    };

    /// `clock` dates the refreshes on opening; `delay` waits out the toast.
    PanelState(AppModel &model, const Clock &clock, ContinuousClock::StoppableDelay delay, QObject *parent = nullptr);

    [[nodiscard]] PanelTab::Tab activeTab() const { return m_activeTab; }
    [[nodiscard]] QString activeTitle() const { return PanelTab::title(m_activeTab); }
    [[nodiscard]] bool showsConnections() const { return m_activeTab == PanelTab::Tab::connections; }
    [[nodiscard]] bool showsScheduledPublishing() const { return m_activeTab == PanelTab::Tab::scheduledPublishing; }
    [[nodiscard]] bool showsPageStatus() const { return m_activeTab == PanelTab::Tab::pageStatus; }
    /// Shows a tab; a new tab closes the list and starts its own work.
    void setActiveTab(PanelTab::Tab tab);
    /// A row of the tab list: shows its tab and closes the list.
    void chooseTab(PanelTab::Tab tab);
    /// Ctrl+1, Ctrl+2: the tab at that place of the list, counted from 1.
    Q_INVOKABLE void selectTab(int position);
    /// Ctrl+Tab (+1) and Ctrl+Shift+Tab (-1), wrapping; nothing on a tab outside the list.
    Q_INVOKABLE void cycleTab(int step);
    [[nodiscard]] bool canCycleTabs() const { return PanelTab::allCases.contains(m_activeTab); }
    /// While a dialog shows it keeps the keys: a shortcut that would put them in the panel behind
    /// it, or open what it covers, waits until it has gone.
    [[nodiscard]] bool canFocusSearch() const
    {
        return m_activeTab != PanelTab::Tab::scheduledPublishing && !m_overlayShowing;
    }
    [[nodiscard]] bool canOpenNew() const { return !m_overlayShowing; }
    [[nodiscard]] bool overlayShowing() const { return m_overlayShowing; }
    /// Ctrl+F: asks the search field for the keyboard focus, each time, however the field lost it;
    /// nothing where `canFocusSearch` says no.
    Q_INVOKABLE void focusSearch();

    [[nodiscard]] bool showingTabs() const { return m_showingTabs; }
    void setShowingTabs(bool showing);
    [[nodiscard]] const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    [[nodiscard]] bool isSearching() const;
    [[nodiscard]] bool searchFocused() const { return m_searchFocused; }
    void setSearchFocused(bool focused);
    [[nodiscard]] bool addFieldFocused() const { return m_addFieldFocused; }
    /// Losing the focus folds an add field that holds no name; while a dialog shows the field
    /// is not focused.
    void setAddFieldFocused(bool focused);
    [[nodiscard]] bool showingAbout() const { return m_showingAbout; }
    void setShowingAbout(bool showing);
    [[nodiscard]] bool pageStatusShowingInfo() const { return m_pageStatusShowingInfo; }
    void setPageStatusShowingInfo(bool showing);
    [[nodiscard]] SchedulingTabState &scheduling() { return m_scheduling; }

    /// The panel's first showing: the cloud bootstrap and the bootstrap, dated so that becoming key along with it does not
    /// refresh a second time.
    void panelStart();
    /// The panel's window became key: refreshes and, once the launch has settled, completes a
    /// pending sign-in; unless it did within the last two seconds.
    void refreshOnBecomeKey();
    [[nodiscard]] const QDateTime &lastPanelRefresh() const { return m_lastPanelRefresh; }
    /// The panel's window was shown or hidden. Hiding forgets the search.
    void setPanelVisible(bool visible);
    [[nodiscard]] bool panelVisible() const { return m_panelVisible; }

    [[nodiscard]] int hoverEpoch() const { return m_hoverEpoch; }
    /// The pointer entered or moved over the panel, to `point`.
    Q_INVOKABLE void pointerMoved(QPointF point);
    /// The pointer left the panel.
    Q_INVOKABLE void pointerLeft();
    /// Whether the shown panel has been left alone long enough for its background to rest.
    [[nodiscard]] const PanelRest &rest() const { return m_rest; }

    [[nodiscard]] const QString &copiedToast() const { return m_copiedToast; }
    /// Shows the toast for its full time; a second one replaces the first and starts that time anew.
    void showCopiedToast(const QString &text);

    /// The overlays that show for these requests, from the bottom up. `activityRaised` (the
    /// intro's `raisesActivity`) lifts the activity sheet above About and the intro, so a sheet
    /// started from the intro is not hidden behind it.
    [[nodiscard]] static QList<Overlay> overlays(bool sheet, bool about, bool intro, bool confirm, bool signIn,
                                                 bool activityRaised = false);
    /// Where an overlay lies above the panel column, from 1 at the bottom: its place among all of
    /// them in `overlays`, so one leaving keeps its place while it fades.
    Q_INVOKABLE [[nodiscard]] static int overlayLayer(PanelState::Overlay overlay, bool activityRaised);
    /// The overlay that has the keyboard for these requests: the topmost of those that show, as
    /// its `Overlay`; -1 while none shows. One made under it, or leaving, takes no keys.
    Q_INVOKABLE [[nodiscard]] static int keyOverlay(bool sheet, bool about, bool intro, bool confirm, bool signIn,
                                                    bool activityRaised);

    [[nodiscard]] bool backendIsProdTest() const { return m_backendIsProdTest; }
    /// Read once from the build's keys by the owner.
    void setBackendIsProdTest(bool prodTest) { m_backendIsProdTest = prodTest; }

    /// The panel's window became key: the re-open refresh, and the pills forget their hover.
    void panelBecameKey();
    /// The panel's window gave up the key focus: an empty add field folds, the pills forget their hover.
    void panelResignedKey();
    /// Shows the Scheduled Publishing tab for a focus request the panel has not applied yet, with
    /// the publish history when the request names an event. Each request is applied once.
    void applyScheduleFocus();

    [[nodiscard]] bool shimmerPaused() const;
    [[nodiscard]] static QList<PickerTab> pickerTabs();
    /// A row of the tab list, by its position from 0.
    Q_INVOKABLE void choosePickerRow(int position);

    /// Ctrl+R: a refresh unless one runs.
    Q_INVOKABLE void refreshConnections();
    /// Ctrl+N: the add field on the list tabs, the schedule form on Scheduled Publishing; nothing
    /// while a dialog shows.
    Q_INVOKABLE void openNew();
    /// Ctrl+Q.
    Q_INVOKABLE void quit();
    /// Escape in the add field: closes it and forgets the name, unless an add runs.
    Q_INVOKABLE void cancelAddField();
    /// Folds the add field when it holds no name; a name in progress keeps it open.
    void collapseEmptyAddField();

    /// A project card's Schedule: the Scheduled Publishing tab with the project's site, or, for a
    /// project without one, the question whether to connect it first.
    Q_INVOKABLE void openScheduling(const QString &projectId);

    /// What the activity overlay offers: a report only where reports can go, cancel while the
    /// activity runs, retry for a sheet with a subject that is not a verification.
    [[nodiscard]] static ActivityActions activityActions(const ActivitySheet &sheet, bool reportingAvailable);
    [[nodiscard]] bool canReportActivity() const { return shownActivityActions().report; }
    [[nodiscard]] bool canCancelActivity() const { return shownActivityActions().cancel; }
    [[nodiscard]] bool canRetryActivity() const { return shownActivityActions().retry; }
    [[nodiscard]] int reportState() const;
    /// The activity overlay's buttons, for the sheet it shows.
    Q_INVOKABLE void reportActivity();
    Q_INVOKABLE void cancelActivity();
    Q_INVOKABLE void retryActivity();

signals:
    void activeTabChanged();
    void overlayShowingChanged();
    void canFocusSearchChanged();
    void showingTabsChanged();
    void searchTextChanged();
    void searchFocusedChanged();
    void addFieldFocusedChanged();
    void showingAboutChanged();
    void pageStatusShowingInfoChanged();
    void activityActionsChanged();
    void panelVisibleChanged();
    void hoverEpochChanged();
    void copiedToastChanged();
    /// The search field should take the keyboard focus.
    void searchFocusRequested();

    void shimmerPausedChanged();
    void reportStateChanged();
    /// Ctrl+Q: the owner ends the application.
    void quitRequested();

private:
    [[nodiscard]] SchedulingTabState *schedulingObject() { return &m_scheduling; }
    void handleTabChange(PanelTab::Tab tab);
    void updateOverlayShowing();
    /// The pills forget their hover.
    void clearHover();
    [[nodiscard]] ActivityActions shownActivityActions() const;
    /// The site the stored project works on, if it has one yet.
    [[nodiscard]] std::optional<QString> scheduleSite(const QUuid &projectId) const;
    QCoro::Task<> connectThenSchedule(QUuid projectId);
    QCoro::Task<> refreshIgnoringResult();
    QCoro::Task<> refreshSchedules();
    QCoro::Task<> reopenRefresh();
    QCoro::Task<> settleThenCompleteSignIn();
    QCoro::Task<> hideToastLater(quint64 generation);

    AppModel &m_model;
    const Clock &m_clock;
    ContinuousClock::StoppableDelay m_delay;
    PanelTab::Tab m_activeTab = PanelTab::Tab::connections;
    bool m_showingTabs = false;
    QString m_searchText;
    bool m_searchFocused = false;
    bool m_addFieldFocused = false;
    bool m_showingAbout = false;
    bool m_overlayShowing = false;
    bool m_pageStatusShowingInfo = false;
    SchedulingTabState m_scheduling;
    bool m_panelVisible = true;
    int m_hoverEpoch = 0;
    PanelRest m_rest;
    QString m_copiedToast;
    quint64 m_toastGeneration = 0;
    QDateTime m_lastPanelRefresh;

    bool m_backendIsProdTest = false;
    qint64 m_appliedScheduleFocus = 0;
};
