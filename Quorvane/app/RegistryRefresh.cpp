// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/RegistryRefresh.h"

#include "app/ModelState.h"
#include "app/RecoveryIssues.h"
#include "app/RemovalFlows.h"
#include "cli/ClaudeDriver.h"
#include "cli/Discovery.h"
#include "cli/RegistryReader.h"
#include "cli/StatusQueries.h"
#include "foundation/Clock.h"
#include "foundation/Notifying.h"
#include "foundation/ReferenceSeconds.h"
#include "model/ConnectionStore.h"
#include "model/ErrorLog.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"
#include "publishing/PublishAccessStore.h"
#include "scheduling/OperationTask.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

// Every server name an interrupted registry change mentions.
QSet<QString> namesOf(const Project::RegistryIntent &intent)
{
    return std::visit(
        [](const auto &change) -> QSet<QString> {
            using Change = std::decay_t<decltype(change)>;
            if constexpr (std::is_same_v<Change, Project::RegistryIntent::Rename>)
                return {change.from, change.to};
            else
                return {change.name};
        },
        intent.change);
}

} // namespace

RegistryRefresh::RegistryRefresh(FlowServices services, ModelState &state, RemovalFlows &removal,
                                 ContinuousClock::StoppableDelay claudeSearchDelay, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
    , m_removal(removal)
    , m_claudeSearchDelay(std::move(claudeSearchDelay))
{
}

RegistryRefresh::~RegistryRefresh()
{
    // A refresh overtaken while it read waits for the newer one's read; it wakes to find this
    // flow gone rather than wait for good.
    if (m_registryApplied)
        m_registryApplied->finish();
}

QCoro::Task<bool> RegistryRefresh::refresh(bool force)
{
    if (!force && m_isRefreshing)
        co_return false;
    const quint64 generation = ++m_refreshGeneration;
    if (!m_registryApplied || m_registryApplied->isFinished())
        m_registryApplied = std::make_shared<OperationTask>();
    const std::shared_ptr<OperationTask> applied = m_registryApplied;
    setIsRefreshing(true);
    setStatusChecksInFlight({});

    // The file is read off the GUI thread; everything after the read happens in one go, so no
    // other code sees the registry half applied.
    QPointer<RegistryRefresh> alive(this);
    const ClaudeCLI::RegistryRead read = co_await ClaudeCLI::readRegistry(m_services.driver);
    if (!alive) {
        // Whoever waits for the read to be applied must not wait for ever.
        applied->finish();
        co_return true;
    }
    if (generation != m_refreshGeneration) {
        // A forced refresh started meanwhile and applies its own, newer read. The caller goes on
        // once that read is applied, so it finds the registry as its change left it.
        co_await OperationTask::waitFor(applied);
        co_return true;
    }

    assignNotifying(this, m_loadError, read.error, &RegistryRefresh::loadErrorChanged);
    m_state.setUnrecognized(read.unrecognized);
    QStringList managedNames;
    if (read.error) {
        m_services.errorLog.record(QStringLiteral("registry"), *read.error, m_services.clock.now());
    } else {
        QList<Connection> connections;
        QSet<QString> managed;
        QSet<QString> known;
        for (const ClaudeCLI::RegisteredServer &server : read.servers) {
            managedNames.append(server.name);
            managed.insert(server.name);
            known.insert(server.name);
            connections.append({server.name, std::optional<QString>(server.url), ConnectionStatus::checking, std::nullopt});
        }
        QSet<QString> present = managed;
        for (const UnrecognizedServer &server : read.unrecognized) {
            known.insert(server.name);
            // Entries of one folder or of the other lane hold no name in this lane's user scope.
            if (server.reason != UnrecognizedServer::Reason::projectScoped
                && server.reason != UnrecognizedServer::Reason::foreignLane)
                present.insert(server.name);
        }
        recoverInterruptedOperations(present);
        reconcile(connections, managed, known);
    }
    assignNotifying(this, m_isLoading, false, &RegistryRefresh::isLoadingChanged);
    Q_EMIT readApplied();
    applied->finish();

    co_await runStatusChecks(managedNames, generation);
    if (!alive)
        co_return true;
    co_await refreshEnvironment(false);
    if (!alive)
        co_return true;
    finishRefresh(generation);
    co_return true;
}

QCoro::Task<> RegistryRefresh::refreshRegistry()
{
    // The refresh goes on with its live checks by itself; their answers show as they come.
    (void)refresh(true);
    co_await OperationTask::waitFor(m_registryApplied);
}

QCoro::Task<> RegistryRefresh::reviewRegistry(QUuid projectID, QString issue)
{
    QPointer<RegistryRefresh> alive(this);
    co_await refresh(true);
    // While a store still cannot save, what the explanation asks of the user is not done yet.
    if (!alive || m_loadError || m_services.persistenceIssue())
        co_return;
    const std::optional<Project> project = m_services.projectStore.project(projectID);
    if (!project || project->registryIntent || project->issue != issue
        || project->issueRecovery != Project::IssueRecovery::reconcileRegistry)
        co_return;
    (void)m_services.projectStore.setIssue(std::nullopt, project->mcpName, std::nullopt);
}

void RegistryRefresh::reconcile(const QList<Connection> &fromRegistry, const QSet<QString> &managed,
                         const QSet<QString> &known)
{
    // Each store answers a failed save itself, through its persistence problem; the refresh goes on.
    (void)m_services.connectionStore.prune(known);
    (void)m_services.connectionStore.backfillAddedAt(known, managed);

    QHash<QString, ConnectionStatus> previous;
    for (const Connection &connection : m_state.connections())
        previous.insert(connection.name, connection.status);
    QList<Connection> connections = fromRegistry;
    for (Connection &connection : connections) {
        // A known connection keeps what it last showed until its live check reports.
        connection.status = previous.value(connection.name, ConnectionStatus::checking);
        connection.meta = m_services.connectionStore.meta(connection.name);
    }
    m_state.setConnections(connections);

    QSet<QString> projectSites;
    QSet<QString> intentNames;
    for (const Project &project : m_services.projectStore.projects()) {
        if (project.siteId)
            projectSites.insert(*project.siteId);
        if (project.registryIntent) {
            intentNames.unite(namesOf(*project.registryIntent));
        }
    }
    (void)m_services.siteDirectory.reconcile(m_state.connections(), m_services.publishAccess.trackedSiteIDs(), projectSites,
                                    m_services.projectStore.siteTitles());
    // A name an interrupted rename or removal mentions belongs to that project, not to a new one.
    QList<Connection> unclaimed;
    for (const Connection &connection : m_state.connections()) {
        if (!intentNames.contains(connection.name))
            unclaimed.append(connection);
    }
    (void)m_services.projectStore.adoptUnclaimedConnections(unclaimed);
    (void)m_services.projectStore.reconcileSites(m_services.siteDirectory.sites());
    setStatusChecksInFlight(managed);
}

void RegistryRefresh::recoverInterruptedOperations(const QSet<QString> &registryNames)
{
    using Intent = Project::RegistryIntent;
    constexpr auto recovery = Project::IssueRecovery::reconcileRegistry;
    // A failing store says so through its own persistence problem; recovery retries next time.
    const auto explain = [this](const QString &issue, const QString &name) {
        (void)m_services.projectStore.setIssue(issue, name, Project::IssueRecovery::reconcileRegistry);
    };
    const QList<Project> snapshot = m_services.projectStore.projects();
    for (const Project &project : snapshot) {
        // Its intent is not an interrupted one: the removal settles it, or leaves it when it stops.
        if (m_removal.isRemoving(project.id))
            continue;
        // A rename under way holds its old name busy; between its two commands neither name is
        // registered, which is the rename at work, not an interrupted one.
        if (project.registryIntent) {
            if (const auto *rename = std::get_if<Intent::Rename>(&project.registryIntent->change);
                rename && m_state.busy().contains(rename->from))
                continue;
        }
        if (!project.registryIntent) {
            // Recovery's own explanation outlives the interrupted operation by one refresh. A
            // flow's explanation (a rolled-back registration, say) stays until a later operation
            // on the project replaces it, or the user would never learn why it failed.
            if (project.issueRecovery == recovery && project.issue && RecoveryIssues::isRecoveryIssue(*project.issue))
                (void)m_services.projectStore.setIssue(std::nullopt, project.mcpName, std::nullopt);
            continue;
        }
        const auto &change = project.registryIntent->change;
        if (const auto *unregister = std::get_if<Intent::Unregister>(&change)) {
            if (registryNames.contains(unregister->name)) {
                if (!m_services.projectStore.clearRegistryIntent(project.id))
                    explain(RecoveryIssues::unregisterKept(), project.mcpName);
            } else if (m_services.connectionStore.removeMeta(unregister->name)) {
                explain(RecoveryIssues::unregisterMetadataReadOnly(), project.mcpName);
            } else {
                (void)m_services.projectStore.clearRegistryIntent(project.id);
            }
        } else if (const auto *remove = std::get_if<Intent::Remove>(&change)) {
            if (registryNames.contains(remove->name)) {
                if (!m_services.projectStore.clearRegistryIntent(project.id))
                    explain(RecoveryIssues::removalKept(), project.mcpName);
            } else if (m_services.connectionStore.removeMeta(remove->name)) {
                explain(RecoveryIssues::removalMetadataReadOnly(), project.mcpName);
            } else {
                (void)m_services.projectStore.remove(project.id);
            }
        } else if (const auto *rename = std::get_if<Intent::Rename>(&change)) {
            const bool oldPresent = registryNames.contains(rename->from);
            const bool newPresent = registryNames.contains(rename->to);
            if (!oldPresent && newPresent) {
                ConnectionMeta fallback;
                fallback.addedAt = ReferenceSeconds::Instant(m_services.clock.now());
                if (m_services.connectionStore.renameMeta(rename->from, rename->to, fallback))
                    explain(RecoveryIssues::renameMetadataReadOnly(), rename->from);
                else if (m_services.projectStore.setMCPName(project.id, rename->to))
                    explain(RecoveryIssues::renameProjectNotSaved(), rename->from);
            } else if (oldPresent && newPresent) {
                explain(RecoveryIssues::renameBothNames(), rename->from);
            } else if (!oldPresent) {
                explain(RecoveryIssues::renameNeitherName(), rename->from);
            } else if (!m_services.projectStore.clearRegistryIntent(project.id)) {
                explain(RecoveryIssues::renameOriginalKept(), rename->from);
            }
        }
    }
}

QCoro::Task<> RegistryRefresh::runStatusChecks(QStringList names, quint64 generation)
{
    if (names.isEmpty())
        co_return;
    QSet<QString> wasConnected;
    for (const Connection &connection : m_state.connections()) {
        if (connection.status == ConnectionStatus::connected)
            wasConnected.insert(connection.name);
    }
    QHash<QString, quint64> evidence;
    for (const QString &name : std::as_const(names))
        evidence.insert(name, m_evidenceGenerations.value(name));

    // A few workers take names in list order, so a new query starts as soon as one ends.
    struct Queue
    {
        QStringList names;
        qsizetype next = 0;
    };
    auto queue = std::make_shared<Queue>(Queue{std::move(names), 0});
    QPointer<RegistryRefresh> alive(this);
    ClaudeCLI::ClaudeDriver &driver = m_services.driver;
    const auto worker = [](QPointer<RegistryRefresh> alive, ClaudeCLI::ClaudeDriver &driver, std::shared_ptr<Queue> queue,
                           QSet<QString> wasConnected, QHash<QString, quint64> evidence,
                           quint64 generation) -> QCoro::Task<> {
        while (alive && queue->next < queue->names.size()) {
            const QString name = queue->names.at(queue->next++);
            ConnectionStatus status = co_await ClaudeCLI::serverStatus(driver, name);
            if (!alive)
                co_return;
            // A connection that worked a moment ago gets a second chance before it shows as broken.
            if (wasConnected.contains(name)
                && (status == ConnectionStatus::degraded || status == ConnectionStatus::failed
                    || status == ConnectionStatus::timedOut || status == ConnectionStatus::unknown)) {
                status = co_await ClaudeCLI::serverStatus(driver, name);
                if (!alive)
                    co_return;
            }
            alive->applyStatus(name, status, generation, evidence.value(name));
        }
    };
    std::vector<QCoro::Task<>> workers;
    const qsizetype count = std::min<qsizetype>(maxConcurrentStatusChecks, queue->names.size());
    for (qsizetype i = 0; i < count; ++i)
        workers.push_back(worker(alive, driver, queue, wasConnected, evidence, generation));
    for (QCoro::Task<> &running : workers)
        co_await running;
}

void RegistryRefresh::applyStatus(const QString &name, ConnectionStatus status, quint64 generation, quint64 evidence)
{
    if (generation != m_refreshGeneration)
        return;
    if (m_statusChecksInFlight.remove(name)) {
        const auto sorted = std::lower_bound(m_statusCheckNames.begin(), m_statusCheckNames.end(), name);
        if (sorted != m_statusCheckNames.end() && *sorted == name)
            m_statusCheckNames.erase(sorted);
        Q_EMIT statusChecksInFlightChanged();
    }
    if (m_evidenceGenerations.value(name) != evidence)
        return;
    m_state.setConnectionStatus(name, status);
}

void RegistryRefresh::noteEvidence(const QString &name)
{
    ++m_evidenceGenerations[name];
}

QCoro::Task<> RegistryRefresh::refreshEnvironment(bool force)
{
    if (!force && m_environmentCheckedAt.isValid()
        && m_environmentCheckedAt.secsTo(m_services.clock.now()) <= environmentFreshSeconds)
        co_return;
    if (!m_environment.binary)
        m_services.driver.discovery().forgetBinaryLocation();
    m_environmentCheckedAt = m_services.clock.now();
    QPointer<RegistryRefresh> alive(this);
    CLIEnvironment environment = co_await m_services.driver.discovery().detectEnvironment();
    if (!alive)
        co_return;
    const bool changed = environment != m_environment;
    // Installed since a detection found none: its sign-in state decides what the panel asks next,
    // and the connections, which could not be checked without it, are checked now (a refresh
    // under way when it was found checked them without claude).
    const bool appeared = m_environmentDetected && !m_environment.binary && environment.binary;
    m_environment = std::move(environment);
    m_environmentCheckedAt = m_services.clock.now();
    m_environmentDetected = true;
    if (changed)
        Q_EMIT environmentChanged();
    if (appeared) {
        Q_EMIT claudeAppeared();
        (void)refresh(true);
    }
    searchForMissingClaude();
}

void RegistryRefresh::searchForMissingClaude()
{
    if (m_searchingForClaude || !m_state.panelIsOpen() || !m_environmentDetected || m_environment.binary)
        return;
    m_searchingForClaude = true;
    (void)searchForClaudeWhileMissing();
}

QCoro::Task<> RegistryRefresh::searchForClaudeWhileMissing()
{
    QPointer<RegistryRefresh> alive(this);
    while (m_state.panelIsOpen() && !m_environment.binary) {
        // This flow's going ends the wait: the application quits with the panel open and claude
        // still missing, and a wait that never ended would keep its frame to the end.
        co_await m_claudeSearchDelay(claudeSearchInterval, this);
        if (!alive)
            co_return;
        if (!m_state.panelIsOpen() || m_environment.binary)
            break;
        co_await refreshEnvironment(true);
        if (!alive)
            co_return;
    }
    m_searchingForClaude = false;
}

void RegistryRefresh::setIsRefreshing(bool refreshing)
{
    assignNotifying(this, m_isRefreshing, refreshing, &RegistryRefresh::isRefreshingChanged);
}

void RegistryRefresh::finishRefresh(quint64 generation)
{
    if (generation == m_refreshGeneration)
        setIsRefreshing(false);
}

void RegistryRefresh::setStatusChecksInFlight(const QSet<QString> &names)
{
    if (names == m_statusChecksInFlight)
        return;
    m_statusChecksInFlight = names;
    // The views read the names on every change: sorted once per change, each read shares the list.
    m_statusCheckNames = QStringList(names.cbegin(), names.cend());
    m_statusCheckNames.sort();
    Q_EMIT statusChecksInFlightChanged();
}

