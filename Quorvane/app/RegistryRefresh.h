// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "app/FlowServices.h"
#include "foundation/ContinuousClock.h"
#include "model/CLIEnvironment.h"
#include "model/Connection.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>

class ModelState;
class OperationTask;
class RemovalFlows;

/**
 * @brief Claude Code's side as the panel shows it: reading its registry, bringing the connection
 * metadata, the site directory and the projects into line with what it holds (finishing or
 * explaining operations that were interrupted), the live status checks, and the detection of the
 * claude installation.
 *
 * The lists it reads into change through `ModelState`, which the model implements partly by this
 * flow (its refresh and evidence). Recovery asks `RemovalFlows` which projects it is still removing.
 */
class RegistryRefresh final : public QObject
{
    Q_OBJECT

public:
    /// `claudeSearchDelay` waits between the searches for a missing claude; this flow's going ends it.
    RegistryRefresh(FlowServices services, ModelState &state, RemovalFlows &removal,
                    ContinuousClock::StoppableDelay claudeSearchDelay, QObject *parent = nullptr);
    ~RegistryRefresh() override;

    /// How many status queries of one refresh may run at once: few claude processes however many
    /// connections there are.
    static constexpr int maxConcurrentStatusChecks = 4;
    /// How long one detection of the claude installation stays good enough for a refresh.
    static constexpr qint64 environmentFreshSeconds = 30;
    /// How often claude is searched for while the open panel says it is not installed: the
    /// notice promises that a new installation shows within a few seconds.
    static constexpr std::chrono::milliseconds claudeSearchInterval{5000};

    /**
     * Makes the connections and unrecognized entries match ~/.claude.json again, brings the
     * connection metadata, the site directory and the projects into line with it, then asks each
     * managed server for its live status and re-detects claude when that is due. Answers false,
     * changing nothing, when another refresh is under way and `force` is not set; a forced one
     * supersedes it, and the older one's late answers are dropped.
     */
    QCoro::Task<bool> refresh(bool force);
    /// A forced refresh that returns once the registry is read and applied.
    QCoro::Task<> refreshRegistry();
    /**
     * What a project's registry-review explanation offers: a forced refresh, after which the
     * explanation has done its work once the registry was read, every store saves again and the
     * project carries no unfinished change. One that recovery gave again, or a newer text, stays.
     */
    QCoro::Task<> reviewRegistry(QUuid projectID, QString issue);
    /// Detects the claude installation again, unless the last detection is fresh and `force` is unset.
    QCoro::Task<> refreshEnvironment(bool force);
    /// Records that a flow has first-hand evidence of a connection's state, so that a status check
    /// already running cannot overwrite what the flow found.
    void noteEvidence(const QString &name);
    /**
     * Finishes locally, or explains on the project, every rename, unregister or removal that was
     * interrupted between recording its intent and settling it, by what the registry now holds.
     * `registryNames` are the user-scope names of a good read. Runs within a refresh. A project
     * whose removal or rename is still running is left to that flow.
     */
    void recoverInterruptedOperations(const QSet<QString> &registryNames);
    /// Searches for claude every few seconds while the open panel says it is not installed; the
    /// model calls it when the panel opens.
    void searchForMissingClaude();

    /// True until the first refresh has read and reconciled the registry, however it went.
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    /// Why the last registry read failed; none after a good one.
    [[nodiscard]] const std::optional<QString> &loadError() const { return m_loadError; }
    [[nodiscard]] bool isRefreshing() const { return m_isRefreshing; }
    /// How many refreshes have started; a resumed refresh that sees a newer number gives way.
    [[nodiscard]] quint64 refreshGeneration() const { return m_refreshGeneration; }
    /// The names whose live check of the newest refresh has not reported yet.
    [[nodiscard]] const QSet<QString> &statusChecksInFlight() const { return m_statusChecksInFlight; }
    /// The same names sorted, as the views read them.
    [[nodiscard]] const QStringList &statusCheckNames() const { return m_statusCheckNames; }
    /// The detected claude installation.
    [[nodiscard]] const CLIEnvironment &environment() const { return m_environment; }

signals:
    void isLoadingChanged();
    void loadErrorChanged();
    void isRefreshingChanged();
    void statusChecksInFlightChanged();
    /// A detection of the claude installation found something else than the last one.
    void environmentChanged();
    /// A refresh has applied its registry read, good or failed.
    void readApplied();
    /// claude was installed since a detection found none; the refresh that checks the connections
    /// follows at once.
    void claudeAppeared();

private:
    void setIsRefreshing(bool refreshing);
    void setStatusChecksInFlight(const QSet<QString> &names);
    void finishRefresh(quint64 generation);
    /// Everything a good registry read leads to, in one step that nothing else interleaves.
    void reconcile(const QList<Connection> &connections, const QSet<QString> &managed, const QSet<QString> &known);
    QCoro::Task<> runStatusChecks(QStringList names, quint64 generation);
    void applyStatus(const QString &name, ConnectionStatus status, quint64 generation, quint64 evidence);
    QCoro::Task<> searchForClaudeWhileMissing();

    FlowServices m_services;
    ModelState &m_state;
    RemovalFlows &m_removal;
    ContinuousClock::StoppableDelay m_claudeSearchDelay;

    bool m_isLoading = true;
    std::optional<QString> m_loadError;
    bool m_isRefreshing = false;
    quint64 m_refreshGeneration = 0;
    /// Ends when a refresh has applied its registry read; the refreshes it overtook return then.
    std::shared_ptr<OperationTask> m_registryApplied;
    QSet<QString> m_statusChecksInFlight;
    QStringList m_statusCheckNames;
    QHash<QString, quint64> m_evidenceGenerations;
    CLIEnvironment m_environment;
    QDateTime m_environmentCheckedAt;
    /// A detection has finished: from then on a claude that shows up has just been installed.
    bool m_environmentDetected = false;
    bool m_searchingForClaude = false;
};
