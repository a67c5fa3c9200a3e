// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/ScopeVerification.h"

#include "app/ActivityCenter.h"
#include "app/ModelState.h"
#include "cli/ClaudeDriver.h"
#include "cli/Registration.h"
#include "cli/ScopeCheck.h"
#include "foundation/Clock.h"
#include "foundation/ServerNames.h"
#include "model/ConnectionStore.h"
#include "model/ErrorLog.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"
#include "publishing/PublishAccessStore.h"

#include <QPointer>

#include <functional>

using Outcome = ActivitySheet::Outcome;

namespace {

// The note shown under the verifying sheet's title while the check runs.
const QString kVerifyingNote = QStringLiteral("Asking Claude which sites this connection can reach.");
// The area under which the cleanup of a grant that reaches several sites records its entries in
// the error log.
const QString kSingleSiteArea = QStringLiteral("single-site");

/// When the connection's grant was last replaced, as far as its visible metadata says.
std::optional<ReferenceSeconds::Instant> authorizationStamp(const ConnectionStore &store, const QString &name)
{
    // The stored `addedAt` acts as the grant's stamp: `checkScope` reads it before and after the
    // check, and a fresh registration writes a new one. With no metadata the stamp is none, and
    // two "none" readings compare equal.
    const std::optional<ConnectionMeta> meta = store.meta(name);
    return meta ? meta->addedAt : std::nullopt;
}

/// The entry a conclusive check leaves: its sites, whatever their number, dated now.
void recordVerification(ConnectionMeta &meta, const QList<SiteRef> &sites, const ReferenceSeconds::Instant &at)
{
    // Sites and `verifiedAt` are always overwritten, but `addedAt` is filled only when missing.
    // That way a conclusive check never moves the grant stamp it was compared against.
    meta.sites = sites;
    meta.verifiedAt = at;
    meta.source = QStringLiteral("model");
    if (!meta.addedAt)
        meta.addedAt = at;
}

/// Changes the first connection of that name, as the list shows it; false when it has none.
bool changeConnection(ModelState &state, const QString &name, const std::function<void(Connection &)> &change)
{
    // The whole list is copied, the first entry with a matching name is changed, and the full list
    // is written back through `setConnections`. Later entries with the same name stay as they
    // were, and nothing is written when no entry matches.
    QList<Connection> connections = state.connections();
    const auto found = std::find_if(connections.begin(), connections.end(),
                                    [&](const Connection &connection) { return connection.name == name; });
    if (found == connections.end())
        return false;
    change(*found);
    state.setConnections(std::move(connections));
    return true;
}

} // namespace

ScopeVerification::ScopeVerification(FlowServices services, ModelState &state, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
{
}

// The returned task is discarded, so the verification runs detached. `verify` returns before
// claude has been asked anything.
void ScopeVerification::verify(const QString &name)
{
    // The task runs on by itself; the flow checks its own liveness after every wait.
    verifyScope(name);
}

// Opens the sheet and ties it to the connection's name, then verifies and concludes. If this
// object is gone after the check, the sheet is neither finished nor forgotten.
QCoro::Task<> ScopeVerification::verifyScope(QString name)
{
    ActivityCenter &activity = m_services.activity;
    const QUuid id = activity.open(ActivitySheet::Kind::verifying,
                                   QStringLiteral("Checking ") + ClaudeCLI::displayName(name), name, kVerifyingNote);
    activity.setSubject(id, name);
    QPointer<ScopeVerification> alive(this);
    const Outcome outcome = co_await performVerification(name, id);
    if (!alive)
        co_return;
    co_await concludeActivity(name, id, outcome);
}

// The sheet gets its outcome before any cleanup starts. The over-broad grant is removed only for a
// sheet that was not cancelled. The activity is forgotten last, after the cleanup, and is not
// forgotten at all if this object dies during the cleanup.
QCoro::Task<> ScopeVerification::concludeActivity(QString name, QUuid activityId, Outcome outcome)
{
    ActivityCenter &activity = m_services.activity;
    activity.finishActivity(activityId, outcome);
    if (!activity.isCancelled(activityId)) {
        QPointer<ScopeVerification> alive(this);
        co_await removeOverbroadAuthorization(name);
        if (!alive)
            co_return;
    }
    activity.forget(activityId);
}

// The connection stays busy through the check and the registry refresh that follows it. If this
// object is destroyed meanwhile, busy is never cleared here.
QCoro::Task<Outcome> ScopeVerification::performVerification(QString name, QUuid activityId)
{
    m_state.setBusy(name, true);
    QPointer<ScopeVerification> alive(this);
    const Outcome outcome = co_await checkScope(name, activityId, true);
    if (!alive)
        co_return outcome;
    m_state.setBusy(name, false);
    // A cancel of the sheet queues both keys when no run holds them; neither may stop a later run.
    dropQueuedCancellations(name);
    co_return outcome;
}

void ScopeVerification::dropQueuedCancellations(const QString &name)
{
    // The two queues are keyed differently: the login queue by the bare name, the run queue by the
    // scope-check prefix followed by the name.
    m_services.driver.logins().discardQueuedCancellation(name);
    m_services.driver.runs().discardQueuedCancellation(ClaudeCLI::kScopeCheckKeyPrefix + name);
}

// The stamp is taken before the connection lookup or any wait, so any grant replaced during the
// check is noticed. The outcome falls out of four cases. If claude failed, `couldNotVerify`
// decides. If the tool gave no proof it ran, the result is a warning. If the stamp moved, the
// result is a warning. Otherwise the result is recorded.
QCoro::Task<Outcome> ScopeVerification::checkScope(QString name, QUuid activityId, bool refreshAfterwards)
{
    ActivityCenter &activity = m_services.activity;
    const auto log = [&activity, activityId](const QString &text) { activity.appendActivityLog(text, activityId); };
    const std::optional<ReferenceSeconds::Instant> stampBefore = authorizationStamp(m_services.connectionStore, name);

    const QList<Connection> &connections = m_state.connections();
    const auto connection = std::find_if(connections.cbegin(), connections.cend(),
                                         [&](const Connection &candidate) { return candidate.name == name; });
    // A connection without a URL cannot be checked, so this fails at once without a refresh.
    if (connection == connections.cend() || !connection->url) {
        log(QStringLiteral("Could not verify: no registered endpoint for ") + ClaudeCLI::displayName(name)
            + QStringLiteral(".\n"));
        co_return Outcome::failure;
    }

    QPointer<ScopeVerification> alive(this);
    const ClaudeCLI::ScopeCheckResult result =
        co_await ClaudeCLI::verifySites(m_services.driver, name, *connection->url);
    if (!alive)
        co_return Outcome::failure;
    // A cancelled check records nothing; the sheet's closing line tells the user it ended.
    if (activity.isCancelled(activityId))
        co_return Outcome::failure;

    Outcome outcome = Outcome::failure;
    if (!result.ok) {
        outcome = couldNotVerify(name, activityId, result);
    } else if (!result.toolRan) {
        log(QStringLiteral("⚠ Check inconclusive. Previous result kept.\n\nThe run finished without proof that the "
                           "sites tool ran, so nothing was recorded.\n"));
        outcome = Outcome::warning;
    } else if (authorizationStamp(m_services.connectionStore, name) != stampBefore) {
        log(QStringLiteral("⚠ The grant changed while this check was running, so nothing was recorded.\n\nRe-run "
                           "the scope check to measure the connection as it stands now.\n"));
        outcome = Outcome::warning;
    } else {
        const std::optional<Outcome> recorded = recordResult(name, activityId, result.sites);
        // A failed save returns failure directly and skips the registry refresh below.
        if (!recorded)
            co_return Outcome::failure;
        outcome = *recorded;
    }

    if (refreshAfterwards) {
        co_await m_state.refreshRegistry();
        if (!alive)
            co_return outcome;
    }
    co_return outcome;
}

// A warning instead of a failure depends only on whether the stored metadata already lists at
// least one site. That earlier result is kept, and only in that case is a retry issue set on the
// project. Every failure is logged. A failure caused by claude being signed out also marks claude
// as signed out in the model.
Outcome ScopeVerification::couldNotVerify(const QString &name, const QUuid &activityId,
                                          const ClaudeCLI::ScopeCheckResult &result)
{
    ActivityCenter &activity = m_services.activity;
    const std::optional<ConnectionMeta> meta = m_services.connectionStore.meta(name);
    const bool previous = meta && meta->sites && !meta->sites->isEmpty();
    m_services.errorLog.record(QStringLiteral("verify"), result.message, m_services.clock.now());
    activity.appendActivityLog((previous ? QStringLiteral("⚠") : QStringLiteral("✕"))
                                   + QStringLiteral(" Could not verify. Previous result kept.\n\n") + result.message
                                   + u'\n',
                               activityId);
    if (previous) {
        setIssue(QStringLiteral("Couldn't verify the site scope this time; the previous result was kept. Verify Site "
                                "(gear) retries."),
                 name, Project::IssueRecovery::verifySite);
    }
    if (result.cliSignedOut) {
        activity.appendActivityLog(QStringLiteral("\nRun `claude` in a terminal and sign in with /login, then try again.\n"),
                                   activityId);
        m_state.setClaudeAuth(ClaudeCLI::AuthStatus::signedOut());
    }
    return previous ? Outcome::warning : Outcome::failure;
}

// Only a signed-out state is flipped to signed in; other auth states are left alone. The
// connection is marked connected before the metadata save is attempted.
std::optional<Outcome> ScopeVerification::recordResult(const QString &name, const QUuid &activityId,
                                                       const QList<SiteRef> &sites)
{
    ActivityCenter &activity = m_services.activity;
    // A conclusive answer proves claude itself is signed in.
    if (m_state.claudeAuth().state == ClaudeCLI::AuthStatus::State::signedOut)
        m_state.setClaudeAuth(ClaudeCLI::AuthStatus::signedIn());
    m_state.noteEvidence(name);
    changeConnection(m_state, name, [](Connection &connection) { connection.status = ConnectionStatus::connected; });

    ConnectionStore &store = m_services.connectionStore;
    QMap<QString, ConnectionMeta> entries = store.connections();
    // `value` yields a default entry for a name with no metadata, so a first check creates the
    // entry.
    ConnectionMeta entry = entries.value(name);
    recordVerification(entry, sites, ReferenceSeconds::Instant(m_services.clock.now()));
    entries.insert(name, entry);
    // A truthy save result means the save failed, matching how the other stores' results are
    // tested.
    if (store.save(entries)) {
        activity.appendActivityLog(QStringLiteral("Could not save the verified scope. The previous result was kept.\n"),
                                   activityId);
        return std::nullopt;
    }
    recordVerifiedScope(name);

    QStringList names;
    for (const SiteRef &site : sites)
        names.append(site.name);
    // Exactly one site is success. In that case the project's issue is cleared only when it is the
    // retry text `couldNotVerify` sets, so unrelated issues stay. No sites, or two or more, is a
    // warning. For example, three sites log "⚠ 3 sites in scope: A, B, C".
    if (sites.size() == 1) {
        activity.appendActivityLog(QStringLiteral("✓ Correctly scoped to one site: ") + names.first() + u'\n',
                                   activityId);
        const std::optional<Project> project = m_services.projectStore.projectForMCPName(name);
        if (project && project->issue && project->issue->startsWith(QStringLiteral("Couldn't verify the site scope")))
            (void)m_services.projectStore.setIssue(std::nullopt, name, std::nullopt);
        return Outcome::success;
    }
    if (sites.isEmpty()) {
        activity.appendActivityLog(QStringLiteral("⚠ The tool ran and returned no sites. This grant reaches nothing.\n"),
                                   activityId);
        return Outcome::warning;
    }
    activity.appendActivityLog(QStringLiteral("⚠ %1 sites in scope: ").arg(sites.size()) + names.join(QStringLiteral(", "))
                                   + QStringLiteral("\nRe-authorize and tick only one site.\n"),
                               activityId);
    return Outcome::warning;
}

// The stored metadata is copied onto the listed connection. When the list holds no connection of
// that name, the site reconciliation below is skipped too.
void ScopeVerification::recordVerifiedScope(const QString &name)
{
    const std::optional<ConnectionMeta> meta = m_services.connectionStore.meta(name);
    if (!changeConnection(m_state, name, [&meta](Connection &connection) { connection.meta = meta; }))
        return;
    // The set holds every project's site id. It is passed with the tracked publish sites and the
    // site titles into the directory's reconcile. The directory reconciles first so the project
    // store then reads its updated sites.
    QSet<QString> projectSites;
    for (const Project &project : m_services.projectStore.projects()) {
        if (project.siteId)
            projectSites.insert(*project.siteId);
    }
    // Each store reports its own failed save through its persistence problem.
    (void)m_services.siteDirectory.reconcile(m_state.connections(), m_services.publishAccess.trackedSiteIDs(),
                                             projectSites, m_services.projectStore.siteTitles());
    (void)m_services.projectStore.reconcileSites(m_services.siteDirectory.sites());
}

// When the project has a site id, only the directory's lookup of that id decides, and the name
// lookup is not tried. A project without a site id is looked up by its connection name.
std::optional<SiteRecord> ScopeVerification::siteRecord(const Project &project) const
{
    if (project.siteId)
        return m_services.siteDirectory.site(*project.siteId);
    return m_services.siteDirectory.siteListing(project.mcpName);
}

void ScopeVerification::setIssue(const QString &issue, const QString &name, Project::IssueRecovery recovery)
{
    // The issue is how the user hears of it; a store that cannot save says so through its own problem.
    (void)m_services.projectStore.setIssue(issue, name, recovery);
}

// Runs only when the stored metadata lists two or more sites. The steps are: record an Unregister
// intent on the project, remove the registration, register the name anew, then save fresh
// metadata. Each failure leaves an explaining issue. The intent is cleared only when the removal
// fails or when every step succeeds.
QCoro::Task<> ScopeVerification::removeOverbroadAuthorization(QString name)
{
    const std::optional<ConnectionMeta> meta = m_services.connectionStore.meta(name);
    if (!meta || !meta->sites || meta->sites->size() < 2)
        co_return;
    // The count is taken before anything changes. It is the number quoted in each message, such as
    // "reaches 3 sites".
    const qsizetype count = meta->sites->size();
    constexpr auto connect = Project::IssueRecovery::connectMCP;

    ProjectStore &projects = m_services.projectStore;
    const std::optional<Project> project = projects.projectForMCPName(name);
    QPointer<ScopeVerification> alive(this);
    LocalStore::SaveResult intent;
    if (project) {
        const LocalStore::SaveResult recording =
            projects.setRegistryIntent(project->id, {Project::RegistryIntent::Unregister{name}});
        intent = co_await projects.landed(recording);
        if (!alive)
            co_return;
    }
    // Without a project there is nowhere to record the intent. In either case claude is never
    // asked to remove anything.
    if (!project || intent) {
        setIssue(QStringLiteral("The authorization reaches multiple sites, but safe cleanup could not be recorded "
                                "locally. Restore project persistence and try again."),
                 name, connect);
        co_return;
    }
    const QUuid projectId = project->id;

    m_state.setBusy(name, true);
    const ClaudeCLI::RegistryChange removal = co_await ClaudeCLI::removeServer(m_services.driver, name);
    if (!alive)
        co_return;
    if (!removal.ok) {
        m_state.setBusy(name, false);
        (void)projects.clearRegistryIntent(projectId);
        setIssue(QStringLiteral("The authorization reaches %1 sites and could not be removed automatically. "
                                "Disconnect it and connect again, ticking only one site.")
                     .arg(count),
                 name, connect);
        m_services.errorLog.record(kSingleSiteArea, QStringLiteral("remove failed: ") + removal.message,
                                   m_services.clock.now());
        co_await m_state.refresh(true);
        co_return;
    }

    // Registering again is attempted right after the removal. Its result is weighed only after the
    // fresh metadata has been saved.
    const ClaudeCLI::RegistryChange registration = co_await ClaudeCLI::addServer(m_services.driver, name);
    if (!alive)
        co_return;

    // The fresh registration is a new grant stamp: a check still running across it records nothing.
    ConnectionMeta fresh;
    fresh.addedAt = ReferenceSeconds::Instant(m_services.clock.now());
    // The entry is replaced by one holding only the new stamp. Its site list is dropped, so this
    // cleanup finds fewer than two sites until a new check records some.
    QMap<QString, ConnectionMeta> entries = m_services.connectionStore.connections();
    entries.insert(name, fresh);
    ConnectionStore &store = m_services.connectionStore;
    const LocalStore::SaveResult saving = store.save(entries);
    const LocalStore::SaveResult landed = co_await store.landed(saving);
    if (!alive)
        co_return;
    // A falsy landed result means the metadata reached disk.
    const bool saved = !landed;

    // The connection is worked on until its metadata is on disk, or the registration rolled back.
    if (registration.ok && saved) {
        m_state.setBusy(name, false);
        (void)projects.clearRegistryIntent(projectId);
        setIssue(QStringLiteral("Removed: the authorization reached %1 sites. Connect again and tick only one.").arg(count),
                 name, connect);
    } else if (registration.ok) {
        // A registration without its metadata would look like a connection the user never made.
        const ClaudeCLI::RegistryChange rollback = co_await ClaudeCLI::removeServer(m_services.driver, name);
        if (!alive)
            co_return;
        m_state.setBusy(name, false);
        setIssue(rollback.ok ? QStringLiteral("The overbroad authorization was removed, but the clean registration was "
                                              "rolled back because local metadata is read-only. Restore persistence, "
                                              "then connect again.")
                             : QStringLiteral("The overbroad authorization was removed and re-registration succeeded, "
                                              "but local metadata and rollback both failed. Restore persistence and "
                                              "review Claude's registry."),
                 name, Project::IssueRecovery::reconcileRegistry);
        // This branch returns early, so the closing log entry and refresh below are not repeated
        // for it. The recorded intent also stays on the project.
        co_await m_state.refresh(true);
        co_return;
    } else {
        m_state.setBusy(name, false);
        setIssue(QStringLiteral("The authorization reached %1 sites and was removed, but re-registering failed: ").arg(count)
                     + registration.message,
                 name, connect);
        m_services.errorLog.record(kSingleSiteArea, registration.message, m_services.clock.now());
    }

    // Reached after full success and after a failed re-registration. Both log that the grant was
    // removed, with its site count.
    m_services.errorLog.record(kSingleSiteArea,
                               name + QStringLiteral(" authorization removed: grant reached ") + QString::number(count)
                                   + QStringLiteral(" sites."),
                               m_services.clock.now());
    co_await m_state.refresh(true);
}
