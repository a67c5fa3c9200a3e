// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppModel.h"

#include "app/DiagnosticsReport.h"

#include "backend/BackendClient.h"
#include "cli/OperationRegistry.h"
#include "cli/StatusQueries.h"
#include "foundation/CommitQueue.h"
#include "foundation/LocaleOrder.h"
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
    , m_loginItem(environment.loginItem ? std::move(*environment.loginItem) : LoginItem::application())
    , m_launchAtLogin(m_loginItem.isEnabled())
    , m_operatingSystem(environment.operatingSystem.isEmpty() ? SystemInfo::operatingSystem()
                                                              : std::move(environment.operatingSystem))
    , m_version(environment.version ? std::move(*environment.version) : bundleShortVersion().value_or(QString()))
    , m_smokeTest(environment.smokeTest)
    , m_refresher(m_services, *this, m_removal,
                  environment.claudeSearchDelay ? std::move(environment.claudeSearchDelay)
                                                : ContinuousClock::stoppableDelay())
    , m_firstRun(m_defaults, m_loginItem, m_version, std::move(environment.releaseNotes))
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
    connect(&m_refresher, &RegistryRefresh::isLoadingChanged, this, &AppModel::isLoadingChanged);
    connect(&m_refresher, &RegistryRefresh::loadErrorChanged, this, &AppModel::loadErrorChanged);
    connect(&m_refresher, &RegistryRefresh::isRefreshingChanged, this, &AppModel::isRefreshingChanged);
    connect(&m_refresher, &RegistryRefresh::statusChecksInFlightChanged, this, &AppModel::statusChecksInFlightChanged);
    connect(&m_refresher, &RegistryRefresh::environmentChanged, this, &AppModel::environmentChanged);
    // Each refresh also reads the login item again, so the toggle follows the desktop's settings.
    connect(&m_refresher, &RegistryRefresh::readApplied, this,
            [this] { assign(m_launchAtLogin, m_loginItem.isEnabled(), &AppModel::launchAtLoginChanged); });
    // A claude just installed: its sign-in state decides what the panel asks next.
    connect(&m_refresher, &RegistryRefresh::claudeAppeared, this, [this] { (void)refreshClaudeAuth(); });
    connect(&m_firstRun, &FirstRun::showingIntroChanged, this, &AppModel::showingIntroChanged);
    connect(&m_firstRun, &FirstRun::whatsNewChanged, this, &AppModel::whatsNewChanged);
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

void AppModel::setConnections(QList<Connection> connections)
{
    if (connections == m_connections)
        return;
    m_connections = std::move(connections);
    m_connectionAt.clear();
    m_connectionAt.reserve(m_connections.size());
    for (qsizetype i = m_connections.size() - 1; i >= 0; --i)
        m_connectionAt.insert(m_connections.at(i).name, i);
    updateConnectionRows();
}

const Connection *AppModel::connection(const QString &name) const
{
    const auto found = m_connectionAt.constFind(name);
    return found == m_connectionAt.cend() ? nullptr : &m_connections.at(*found);
}

void AppModel::setConnectionStatus(const QString &name, ConnectionStatus status)
{
    const auto found = m_connectionAt.constFind(name);
    if (found == m_connectionAt.cend() || m_connections.at(*found).status == status)
        return;
    m_connections[*found].status = status;
    // A live check's answer concerns its one row: the other rows and the projects stay as they are.
    m_connectionRows.setStatus(name, status);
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


QCoro::Task<> AppModel::bootstrap()
{
    if (m_didBootstrap) {
        co_await refresh(false);
        co_return;
    }
    // Set before the first await, so a second call meanwhile only refreshes.
    m_didBootstrap = true;
    if (!m_smokeTest) {
        m_firstRun.apply();
        assign(m_launchAtLogin, m_loginItem.isEnabled(), &AppModel::launchAtLoginChanged);
    }
    QPointer<AppModel> alive(this);
    co_await refreshClaudeAuth();
    if (!alive)
        co_return;
    QCoro::Task<> settling = m_account.settleLaunch();
    co_await m_refresher.refreshEnvironment(true);
    if (!alive)
        co_return;
    co_await refresh(true);
    if (!alive)
        co_return;
    co_await settling;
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
    facts.environment = environment();
    facts.connections = m_connections.size();
    facts.unrecognized = m_unrecognized.size();
    facts.hasProfile = m_account.hasProfile();
    facts.session = m_account.sessionKind();
    facts.claude = m_claudeAuth.state;
    facts.loadError = loadError();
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
    m_refresher.searchForMissingClaude();
}

void AppModel::attach(QQmlEngine &engine)
{
    new KitServices(engine, m_icons);
    new PanelServices(engine, m_clock);
}

void AppModel::openIntro()
{
    m_firstRun.setShowingIntro(true);
}
