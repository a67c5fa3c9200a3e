// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppModel.h"

#include "app/DiagnosticsReport.h"
#include "app/RecoveryIssues.h"

#include "backend/BackendClient.h"
#include "cli/Discovery.h"
#include "cli/OperationRegistry.h"
#include "cli/RegistryReader.h"
#include "cli/StatusQueries.h"
#include "foundation/CommitQueue.h"
#include "foundation/LocaleOrder.h"
#include "foundation/ReferenceSeconds.h"
#include "kit/KitServices.h"
#include "panel/PanelServices.h"
#include "onboarding/ReleaseNotes.h"
#include "platform/AppInfo.h"
#include "platform/BundleInfo.h"
#include "platform/DataFolder.h"
#include "platform/SystemInfo.h"

#include <QCoro/QCoroFuture>
#include <QDBusConnection>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

SystemLog &chosenLog(SystemLog *given, std::unique_ptr<SystemLog> &journal)
{
    if (given)
        return *given;
    journal = std::make_unique<JournalLog>();
    return *journal;
}

AccountModel::Environment accountEnvironment(AppModel::Environment &environment, const QString &folder,
                                             const Clock &clock, ErrorLog &errorLog)
{
    AccountModel::Environment account;
    account.storageFolder = folder;
    account.clock = &clock;
    account.errorLog = &errorLog;
    account.sessionStorage = environment.sessionStorage;
    account.pause = std::move(environment.accountPause);
    account.networkUp = std::move(environment.networkUp);
    return account;
}

AtomicWriter chosenStoreWriter(AppModel::Environment &environment)
{
    // The stores read their files as they are made: a commit still under way (an earlier model's
    // over the same folder) would show them the old bytes, and the clean-up of stale temporaries
    // would take its file. In the application nothing is pending yet and this returns at once.
    if (environment.commits)
        environment.commits->settle();
    if (environment.storeWriter)
        return std::move(environment.storeWriter);
    if (environment.commits)
        return environment.commits->writer();
    return StoreFile::writeAtomically;
}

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

// The views read the names on every change, every card of the panel once: sorted once per change,
// each read shares the list.
QStringList sortedNames(const QSet<QString> &names)
{
    QStringList sorted(names.cbegin(), names.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace

template <typename T>
void AppModel::assign(T &field, const T &value, void (AppModel::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)();
}

AppModel::AppModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_errorLog(chosenLog(environment.systemLog, m_journal), std::move(environment.errorGateway),
                 std::move(environment.errorReportDelay))
    , m_clock(environment.clock ? *environment.clock : Clock::system())
    , m_baseFolder(environment.baseFolder.isEmpty() ? DataFolder::path() : environment.baseFolder)
    , m_storeWriter(chosenStoreWriter(environment))
    , m_storeLanded(environment.commits ? WritesLanded([commits = environment.commits] { return commits->landed(); })
                                        : WritesLanded())
    , m_driver(std::move(environment.driver))
    , m_icons(environment.iconFolder.isEmpty() ? resourceBundle().directory() : environment.iconFolder)
    , m_connectingPill(environment.pillDelay ? std::move(environment.pillDelay) : ContinuousClock::stoppableDelay())
    , m_notifications(environment.notifications ? std::make_unique<UserNotifications>(QDBusConnection::sessionBus())
                                                : nullptr)
    , m_connectionStore(m_baseFolder, storeEnvironment())
    , m_projectStore(m_baseFolder, storeEnvironment())
    , m_siteDirectory(m_baseFolder, storeEnvironment())
    , m_scheduleStore(m_errorLog, m_clock, m_baseFolder,
                      environment.schedulePollDelay ? std::move(environment.schedulePollDelay) : ContinuousClock::stoppableDelay(),
                      false, m_storeWriter, nullptr, m_notifications.get(), m_storeLanded)
    , m_publishAccess(m_errorLog, m_clock, m_baseFolder, m_connectingPill,
                      environment.consentReturnBackend ? environment.consentReturnBackend
                      : environment.backend            ? std::optional<QUrl>(environment.backend->url)
                                                       : std::nullopt,
                      std::move(environment.publishAccess))
    , m_account(std::move(environment.backend), accountEnvironment(environment, m_baseFolder, m_clock, m_errorLog))
    , m_activity(m_driver, m_clock)
    , m_defaults(environment.settingsFile)
    , m_services{m_errorLog, m_clock, m_driver, m_connectionStore, m_projectStore,
                 m_siteDirectory, m_scheduleStore, m_publishAccess, m_pageStatus, m_account,
                 m_activity, m_confirms, m_connectingPill, m_defaults}
    , m_authorizer(m_services, *this)
    // The cloud side and publishing call on each other; the cloud side uses its reference only
    // once both stand.
    , m_cloud(m_services, *this, m_publishing, std::move(environment.panelActivator))
    , m_publishing(m_services, m_authorizer, m_cloud)
    , m_renamer(m_services, *this)
    , m_removal(m_services, *this)
    , m_adding(m_services, *this)
    , m_connecting(m_services, *this, m_authorizer)
    , m_claudeSignIn(m_services, *this)
    , m_projectActions(*this)
    , m_schedulingContext(m_services, m_authorizer, m_publishing, m_cloud)
    , m_claudeSearchDelay(environment.claudeSearchDelay ? std::move(environment.claudeSearchDelay)
                                                        : ContinuousClock::stoppableDelay())
    , m_loginItem(environment.loginItem ? std::move(*environment.loginItem) : LoginItem::application())
    , m_launchAtLogin(m_loginItem.isEnabled())
    , m_operatingSystem(environment.operatingSystem.isEmpty() ? SystemInfo::operatingSystem()
                                                              : std::move(environment.operatingSystem))
    , m_version(environment.version ? std::move(*environment.version) : bundleShortVersion().value_or(QString()))
    , m_releaseNotes(std::move(environment.releaseNotes))
    , m_smokeTest(environment.smokeTest)
{
    // The client renews the session on its own; a refused renewal is only heard through its
    // changes, and the account must learn of it even before the cloud bootstrap runs, or it would
    // go on showing a session the backend no longer honours.
    if (BackendClient *client = m_account.client())
        m_cloud.startCloudAuthWatch(*client);
    m_cloud.setApplicationActivator(std::move(environment.applicationActivator));
    // Launch at login turned on by a copy elsewhere (a build folder, a former install) would
    // start that copy at the next login: the copy running now takes the entry over.
    if (const std::optional<QString> failure = m_loginItem.takeOver())
        m_errorLog.record(QStringLiteral("launch-at-login"), *failure, m_clock.now());
    if (m_notifications)
        m_cloud.listenForTaps(*m_notifications);
    followPersistenceIssues();
    if (environment.commits)
        connect(environment.commits, &CommitQueue::commitFailed, this, &AppModel::storeCommitFailed);
    // A removal that fails while a batch runs is one line of the batch's sheet, not a sheet of its own.
    m_removal.setBatchProbe([this] { return m_authorizer.isBatchRunning(); });
    ActivityCenter::Hooks activityHooks;
    activityHooks.startRetry = [this](const QString &subject) {
        if (subject == ClaudeCLI::claudeAuthKey())
            (void)m_claudeSignIn.signInToClaude();
        else
            m_authorizer.authorize(subject);
    };
    activityHooks.cancelPublishing = [this](const QUuid &activityId) { m_publishing.cancelConnectFor(activityId); };
    activityHooks.closed = [this] { m_cloud.presentQueuedOAuthCancellationNotice(); };
    m_activity.setHooks(std::move(activityHooks));
    // The end of a publishing connect may let a held OAuth-cancellation notice show.
    connect(&m_publishing, &PublishingFlows::publishConnectChanged, &m_cloud, [this] {
        if (!m_publishing.publishConnectOperationID())
            m_cloud.presentQueuedOAuthCancellationNotice();
    });
    // A project's title or site shows on its connection's row.
    connect(&m_projectStore, &ProjectStore::projectsChanged, this, &AppModel::updateConnectionRows);
    connect(&m_renamer, &RenameFlow::addErrorRaised, &m_adding,
            [this](const QString &sentence) { m_adding.setAddError(sentence); });
    if (!m_smokeTest)
        m_updater = std::make_unique<UpdaterController>(m_confirms, m_version.isEmpty() ? appVersion() : m_version);
}

AppModel::AppModel(CommitQueue &commits)
    : AppModel([&commits] {
        Environment environment;
        environment.commits = &commits;
        environment.backend = BackendConfiguration::fromInfo(BundleInfo::main());
        environment.smokeTest = qgetenv("QUORVANE_SMOKE") == "1";
        environment.notifications = true;
        environment.releaseNotes = &ReleaseNotes::linesFor;
        return environment;
    }())
{
}

AppModel::~AppModel()
{
    // Requests still waiting for the backend end here, while everything their callers resume
    // into is whole: left to go with the client's network manager, their replies would never
    // finish and the coroutines waiting on them would never end. Closed first, the client answers
    // what those callers ask next at once, and the flows see that the cancellation is a quit.
    if (BackendClient *client = m_account.client())
        client->close();
    // A refresh overtaken while it read waits for the newer one's read; it wakes to find the
    // model gone rather than wait for good.
    if (m_registryApplied)
        m_registryApplied->finish();
}

LocalStore::Environment AppModel::storeEnvironment()
{
    return {m_clock, m_errorLog.recorder(), m_storeWriter, m_storeLanded};
}

void AppModel::storeCommitFailed(const QString &path, const QString &error)
{
    for (LocalStore *store : std::initializer_list<LocalStore *>{&m_connectionStore, &m_projectStore, &m_siteDirectory}) {
        if (store->filePath() == path)
            store->failSave(error);
    }
    if (m_scheduleStore.filePath() == path)
        m_scheduleStore.failSave(error);
}

void AppModel::followPersistenceIssues()
{
    m_shownPersistenceIssue = persistenceIssue();
    const auto recheck = [this] {
        const std::optional<QString> issue = persistenceIssue();
        if (issue == m_shownPersistenceIssue)
            return;
        m_shownPersistenceIssue = issue;
        Q_EMIT persistenceIssueChanged();
    };
    connect(&m_connectionStore, &LocalStore::persistenceIssueChanged, this, recheck);
    connect(&m_projectStore, &LocalStore::persistenceIssueChanged, this, recheck);
    connect(&m_siteDirectory, &LocalStore::persistenceIssueChanged, this, recheck);
    connect(&m_scheduleStore, &ScheduleStore::persistenceIssueChanged, this, recheck);
    connect(&m_publishAccess, &PublishAccessStore::persistenceIssueChanged, this, recheck);
    connect(&m_account, &AccountModel::persistenceIssueChanged, this, recheck);
}

void AppModel::setStatusChecksInFlight(const QSet<QString> &names)
{
    if (names == m_statusChecksInFlight)
        return;
    m_statusChecksInFlight = names;
    m_statusCheckNames = sortedNames(names);
    Q_EMIT statusChecksInFlightChanged();
}

void AppModel::setConnections(QList<Connection> connections)
{
    if (connections == m_connections)
        return;
    m_connections = std::move(connections);
    updateConnectionRows();
}

void AppModel::setUnrecognized(QList<UnrecognizedServer> servers)
{
    if (servers == m_unrecognized)
        return;
    m_unrecognized = std::move(servers);
    m_unrecognizedRows.update(m_unrecognized);
}

void AppModel::setBusy(const QString &name, bool busy)
{
    if (m_busy.contains(name) == busy)
        return;
    if (busy)
        m_busy.insert(name);
    else
        m_busy.remove(name);
    m_busyNames = sortedNames(m_busy);
    updateConnectionRows();
    Q_EMIT busyChanged();
}

void AppModel::updateConnectionRows()
{
    m_connectionRows.update(m_connections, m_projectStore.projects(), m_busy);
}

QCoro::Task<bool> AppModel::refresh(bool force)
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
    // other model code sees the registry half applied.
    QPointer<AppModel> alive(this);
    const ClaudeCLI::RegistryRead read = co_await ClaudeCLI::readRegistry(m_driver);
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

    assign(m_loadError, read.error, &AppModel::loadErrorChanged);
    setUnrecognized(read.unrecognized);
    QStringList managedNames;
    if (read.error) {
        m_errorLog.record(QStringLiteral("registry"), *read.error, m_clock.now());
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
    assign(m_isLoading, false, &AppModel::isLoadingChanged);
    assign(m_launchAtLogin, m_loginItem.isEnabled(), &AppModel::launchAtLoginChanged);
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

QCoro::Task<> AppModel::refreshRegistry()
{
    // The refresh goes on with its live checks by itself; their answers show as they come.
    (void)refresh(true);
    co_await OperationTask::waitFor(m_registryApplied);
}

QCoro::Task<> AppModel::reviewRegistry(QUuid projectID, QString issue)
{
    QPointer<AppModel> alive(this);
    co_await refresh(true);
    // While a store still cannot save, what the explanation asks of the user is not done yet.
    if (!alive || m_loadError || persistenceIssue())
        co_return;
    const std::optional<Project> project = m_projectStore.project(projectID);
    if (!project || project->registryIntent || project->issue != issue
        || project->issueRecovery != Project::IssueRecovery::reconcileRegistry)
        co_return;
    (void)m_projectStore.setIssue(std::nullopt, project->mcpName, std::nullopt);
}

void AppModel::reconcile(const QList<Connection> &fromRegistry, const QSet<QString> &managed,
                         const QSet<QString> &known)
{
    // Each store answers a failed save itself, through its persistence problem; the refresh goes on.
    (void)m_connectionStore.prune(known);
    (void)m_connectionStore.backfillAddedAt(known, managed);

    QHash<QString, ConnectionStatus> previous;
    for (const Connection &connection : std::as_const(m_connections))
        previous.insert(connection.name, connection.status);
    QList<Connection> connections = fromRegistry;
    for (Connection &connection : connections) {
        // A known connection keeps what it last showed until its live check reports.
        connection.status = previous.value(connection.name, ConnectionStatus::checking);
        connection.meta = m_connectionStore.meta(connection.name);
    }
    setConnections(connections);

    QSet<QString> projectSites;
    QSet<QString> intentNames;
    for (const Project &project : m_projectStore.projects()) {
        if (project.siteId)
            projectSites.insert(*project.siteId);
        if (project.registryIntent) {
            intentNames.unite(namesOf(*project.registryIntent));
        }
    }
    (void)m_siteDirectory.reconcile(m_connections, m_publishAccess.trackedSiteIDs(), projectSites,
                                    m_projectStore.siteTitles());
    // A name an interrupted rename or removal mentions belongs to that project, not to a new one.
    QList<Connection> unclaimed;
    for (const Connection &connection : std::as_const(m_connections)) {
        if (!intentNames.contains(connection.name))
            unclaimed.append(connection);
    }
    (void)m_projectStore.adoptUnclaimedConnections(unclaimed);
    (void)m_projectStore.reconcileSites(m_siteDirectory.sites());
    setStatusChecksInFlight(managed);
}

void AppModel::recoverInterruptedOperations(const QSet<QString> &registryNames)
{
    using Intent = Project::RegistryIntent;
    constexpr auto recovery = Project::IssueRecovery::reconcileRegistry;
    // A failing store says so through its own persistence problem; recovery retries next time.
    const auto explain = [this](const QString &issue, const QString &name) {
        (void)m_projectStore.setIssue(issue, name, Project::IssueRecovery::reconcileRegistry);
    };
    const QList<Project> snapshot = m_projectStore.projects();
    for (const Project &project : snapshot) {
        // Its intent is not an interrupted one: the removal settles it, or leaves it when it stops.
        if (m_removal.isRemoving(project.id))
            continue;
        // A rename under way holds its old name busy; between its two commands neither name is
        // registered, which is the rename at work, not an interrupted one.
        if (project.registryIntent) {
            if (const auto *rename = std::get_if<Intent::Rename>(&project.registryIntent->change);
                rename && m_busy.contains(rename->from))
                continue;
        }
        if (!project.registryIntent) {
            // Recovery's own explanation outlives the interrupted operation by one refresh. A
            // flow's explanation (a rolled-back registration, say) stays until a later operation
            // on the project replaces it, or the user would never learn why it failed.
            if (project.issueRecovery == recovery && project.issue && RecoveryIssues::isRecoveryIssue(*project.issue))
                (void)m_projectStore.setIssue(std::nullopt, project.mcpName, std::nullopt);
            continue;
        }
        const auto &change = project.registryIntent->change;
        if (const auto *unregister = std::get_if<Intent::Unregister>(&change)) {
            if (registryNames.contains(unregister->name)) {
                if (!m_projectStore.clearRegistryIntent(project.id))
                    explain(RecoveryIssues::unregisterKept(), project.mcpName);
            } else if (m_connectionStore.removeMeta(unregister->name)) {
                explain(RecoveryIssues::unregisterMetadataReadOnly(), project.mcpName);
            } else {
                (void)m_projectStore.clearRegistryIntent(project.id);
            }
        } else if (const auto *remove = std::get_if<Intent::Remove>(&change)) {
            if (registryNames.contains(remove->name)) {
                if (!m_projectStore.clearRegistryIntent(project.id))
                    explain(RecoveryIssues::removalKept(), project.mcpName);
            } else if (m_connectionStore.removeMeta(remove->name)) {
                explain(RecoveryIssues::removalMetadataReadOnly(), project.mcpName);
            } else {
                (void)m_projectStore.remove(project.id);
            }
        } else if (const auto *rename = std::get_if<Intent::Rename>(&change)) {
            const bool oldPresent = registryNames.contains(rename->from);
            const bool newPresent = registryNames.contains(rename->to);
            if (!oldPresent && newPresent) {
                ConnectionMeta fallback;
                fallback.addedAt = ReferenceSeconds::Instant(m_clock.now());
                if (m_connectionStore.renameMeta(rename->from, rename->to, fallback))
                    explain(RecoveryIssues::renameMetadataReadOnly(), rename->from);
                else if (m_projectStore.setMCPName(project.id, rename->to))
                    explain(RecoveryIssues::renameProjectNotSaved(), rename->from);
            } else if (oldPresent && newPresent) {
                explain(RecoveryIssues::renameBothNames(), rename->from);
            } else if (!oldPresent) {
                explain(RecoveryIssues::renameNeitherName(), rename->from);
            } else if (!m_projectStore.clearRegistryIntent(project.id)) {
                explain(RecoveryIssues::renameOriginalKept(), rename->from);
            }
        }
    }
}

QStringList AppModel::knownSiteIDs() const
{
    QSet<QString> unclaimed = m_publishAccess.trackedSiteIDs();
    for (const Project &project : m_projectStore.projects()) {
        // A project bound to a site the directory lacks claims nothing; only an unbound one falls
        // back to the record that lists its server.
        if (project.siteId) {
            if (m_siteDirectory.site(*project.siteId))
                unclaimed.remove(*project.siteId);
            continue;
        }
        if (const std::optional<SiteRecord> listing = m_siteDirectory.siteListing(project.mcpName))
            unclaimed.remove(listing->id);
    }
    QStringList ids(unclaimed.cbegin(), unclaimed.cend());
    sortByLocaleText(ids, [this](const QString &id) { return siteDisplayName(id); });
    return ids;
}

QString AppModel::siteDisplayName(const QString &siteId) const
{
    if (const std::optional<SiteRecord> record = m_siteDirectory.site(siteId))
        return record->displayName();
    return m_publishAccess.siteNames().value(siteId, siteId);
}

QCoro::Task<> AppModel::runStatusChecks(QStringList names, quint64 generation)
{
    if (names.isEmpty())
        co_return;
    QSet<QString> wasConnected;
    for (const Connection &connection : std::as_const(m_connections)) {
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
    QPointer<AppModel> alive(this);
    ClaudeCLI::ClaudeDriver &driver = m_driver;
    const auto worker = [](QPointer<AppModel> alive, ClaudeCLI::ClaudeDriver &driver, std::shared_ptr<Queue> queue,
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

void AppModel::applyStatus(const QString &name, ConnectionStatus status, quint64 generation, quint64 evidence)
{
    if (generation != m_refreshGeneration)
        return;
    if (m_statusChecksInFlight.remove(name)) {
        m_statusCheckNames.removeOne(name);
        Q_EMIT statusChecksInFlightChanged();
    }
    if (m_evidenceGenerations.value(name) != evidence)
        return;
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                    [&](const Connection &connection) { return connection.name == name; });
    if (found == m_connections.end() || found->status == status)
        return;
    found->status = status;
    updateConnectionRows();
}

void AppModel::noteEvidence(const QString &name)
{
    ++m_evidenceGenerations[name];
}

QCoro::Task<> AppModel::refreshEnvironment(bool force)
{
    if (!force && m_environmentCheckedAt.isValid()
        && m_environmentCheckedAt.secsTo(m_clock.now()) <= environmentFreshSeconds)
        co_return;
    if (!m_environment.binary)
        m_driver.discovery().forgetBinaryLocation();
    m_environmentCheckedAt = m_clock.now();
    QPointer<AppModel> alive(this);
    CLIEnvironment environment = co_await m_driver.discovery().detectEnvironment();
    if (!alive)
        co_return;
    const bool changed = environment != m_environment;
    // Installed since a detection found none: its sign-in state decides what the panel asks next,
    // and the connections, which could not be checked without it, are checked now (a refresh
    // under way when it was found checked them without claude).
    const bool appeared = m_environmentDetected && !m_environment.binary && environment.binary;
    m_environment = std::move(environment);
    m_environmentCheckedAt = m_clock.now();
    m_environmentDetected = true;
    if (changed)
        Q_EMIT environmentChanged();
    if (appeared) {
        (void)refreshClaudeAuth();
        (void)refresh(true);
    }
    searchForMissingClaude();
}

void AppModel::searchForMissingClaude()
{
    if (m_searchingForClaude || !m_panelIsOpen || !m_environmentDetected || m_environment.binary)
        return;
    m_searchingForClaude = true;
    (void)searchForClaudeWhileMissing();
}

QCoro::Task<> AppModel::searchForClaudeWhileMissing()
{
    QPointer<AppModel> alive(this);
    while (m_panelIsOpen && !m_environment.binary) {
        // The model's going ends the wait: the application quits with the panel open and claude
        // still missing, and a wait that never ended would keep its frame to the end.
        co_await m_claudeSearchDelay(claudeSearchInterval, this);
        if (!alive)
            co_return;
        if (!m_panelIsOpen || m_environment.binary)
            break;
        co_await refreshEnvironment(true);
        if (!alive)
            co_return;
    }
    m_searchingForClaude = false;
}

void AppModel::setIsRefreshing(bool refreshing)
{
    assign(m_isRefreshing, refreshing, &AppModel::isRefreshingChanged);
}

void AppModel::finishRefresh(quint64 generation)
{
    if (generation == m_refreshGeneration)
        setIsRefreshing(false);
}

QCoro::Task<> AppModel::bootstrap()
{
    if (m_didBootstrap) {
        co_await refresh(false);
        co_return;
    }
    // Set before the first await, so a second call meanwhile only refreshes.
    m_didBootstrap = true;
    if (!m_smokeTest)
        applyFirstRunDefaults();
    QPointer<AppModel> alive(this);
    co_await refreshClaudeAuth();
    if (!alive)
        co_return;
    QCoro::Task<> settling = m_account.settleLaunch();
    co_await refreshEnvironment(true);
    if (!alive)
        co_return;
    co_await refresh(true);
    if (!alive)
        co_return;
    co_await settling;
}

void AppModel::applyFirstRunDefaults()
{
    // The marks are written together once decided: the first showing waits on each write of the
    // settings file before its first frame.
    QList<std::pair<QString, QVariant>> marks;
    if (!m_defaults.boolValue(QStringLiteral("didDefaultLaunchAtLogin"))) {
        marks.append({QStringLiteral("didDefaultLaunchAtLogin"), true});
        if (!m_loginItem.isEnabled())
            (void)m_loginItem.setEnabled(true); // a refusal shows as the toggle staying off
        assign(m_launchAtLogin, m_loginItem.isEnabled(), &AppModel::launchAtLoginChanged);
    }
    if (!m_defaults.boolValue(QStringLiteral("hasSeenIntro"))) {
        assign(m_showingIntro, true, &AppModel::showingIntroChanged);
        marks.append({QStringLiteral("hasSeenIntro"), true});
    }
    const QString lastSeenKey = QStringLiteral("lastSeenVersion");
    if (!m_version.isEmpty()) {
        if (!m_defaults.contains(lastSeenKey) || m_defaults.stringValue(lastSeenKey) == m_version) {
            marks.append({lastSeenKey, m_version});
        } else if (!m_showingIntro) {
            // While the intro shows, the card waits for a launch without it.
            assign(m_whatsNew, m_releaseNotes ? m_releaseNotes(m_version) : std::nullopt, &AppModel::whatsNewChanged);
            marks.append({lastSeenKey, m_version});
        }
    }
    m_defaults.setValues(marks);
}

void AppModel::setShowingIntro(bool showing)
{
    assign(m_showingIntro, showing, &AppModel::showingIntroChanged);
}

void AppModel::dismissWhatsNew()
{
    assign(m_whatsNew, std::optional<QStringList>(), &AppModel::whatsNewChanged);
}

QCoro::Task<> AppModel::refreshClaudeAuth()
{
    QPointer<AppModel> alive(this);
    const quint64 check = ++m_claudeAuthCheck;
    const ClaudeCLI::AuthStatus status = co_await ClaudeCLI::authStatus(m_driver);
    // A slow answer to an earlier check would otherwise undo a newer one.
    if (alive && check == m_claudeAuthCheck)
        assign(m_claudeAuth, status, &AppModel::claudeAuthChanged);
}

void AppModel::recheckClaudeAuth()
{
    refreshClaudeAuth();
}

void AppModel::setClaudeAuth(const ClaudeCLI::AuthStatus &status)
{
    ++m_claudeAuthCheck;
    assign(m_claudeAuth, status, &AppModel::claudeAuthChanged);
}

QString AppModel::claudeAuthState() const
{
    switch (m_claudeAuth.state) {
    case ClaudeCLI::AuthStatus::State::signedIn:
        return QStringLiteral("signedIn");
    case ClaudeCLI::AuthStatus::State::signedOut:
        return QStringLiteral("signedOut");
    case ClaudeCLI::AuthStatus::State::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString AppModel::diagnosticsReport() const
{
    DiagnosticsReport::Facts facts;
    facts.supportAddress = supportAddress;
    facts.appVersion = appVersion();
    facts.operatingSystem = m_operatingSystem;
    facts.environment = m_environment;
    facts.connections = m_connections.size();
    facts.unrecognized = m_unrecognized.size();
    facts.hasProfile = m_account.hasProfile();
    facts.session = m_account.sessionKind();
    facts.claude = m_claudeAuth.state;
    facts.loadError = m_loadError;
    return DiagnosticsReport::text(facts);
}

void AppModel::setLaunchAtLogin()
{
    if (const std::optional<QString> failure = m_loginItem.setEnabled(!m_loginItem.isEnabled()))
        m_errorLog.record(QStringLiteral("launch-at-login"), *failure, m_clock.now());
    assign(m_launchAtLogin, m_loginItem.isEnabled(), &AppModel::launchAtLoginChanged);
}

void AppModel::setPanelIsOpen(bool open)
{
    if (m_panelIsOpen == open)
        return;
    m_panelIsOpen = open;
    Q_EMIT panelIsOpenChanged();
    searchForMissingClaude();
}

void AppModel::attach(QQmlEngine &engine)
{
    new KitServices(engine, m_icons);
    new PanelServices(engine, m_clock);
}

void AppModel::openIntro()
{
    assign(m_showingIntro, true, &AppModel::showingIntroChanged);
}
