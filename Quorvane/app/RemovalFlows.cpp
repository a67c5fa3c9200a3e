// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/RemovalFlows.h"

#include "account/AccountModel.h"
#include "app/ActivityCenter.h"
#include "app/ConfirmQueue.h"
#include "app/ModelState.h"
#include "app/RegistryNames.h"
#include "cli/ClaudeDriver.h"
#include "cli/LocalScopeRemoval.h"
#include "cli/Registration.h"
#include "cli/RegistryReader.h"
#include "foundation/Clock.h"
#include "foundation/Redaction.h"
#include "foundation/ReferenceSeconds.h"
#include "foundation/ServerNames.h"
#include "model/ConnectionStore.h"
#include "model/ErrorLog.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"
#include "scheduling/ScheduleStore.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

#include <algorithm>

namespace {

using Outcome = RemovalFlows::RemovalOutcome;

// Shown when the account snapshot differs at the start of a group, before that group's schedule
// was asked to cancel.
const QString kAccountChangedBefore = QStringLiteral(
    "The signed-in account changed, so Remove All stopped before changing any more projects. Refresh and review the "
    "remaining projects.");
// Shown when the account changed after a group's cancellation; by then any lease from that
// cancellation has been finished as not committed.
const QString kAccountChangedAfterCancel =
    QStringLiteral("The signed-in account changed, so Remove All stopped. Refresh and review the remaining projects.");
// Shown when a member step reports accountChanged after its unregister; the group's lease is then
// finished as not committed.
const QString kAccountChangedAfterUnregister = QStringLiteral(
    "The signed-in account changed, so Remove All stopped. Refresh Claude's connections and review the remaining "
    "projects.");
// Has no closing period: removeProject appends " to finish removal." and removeFromGroup appends
// ".".
const QString kMetadataKept = QStringLiteral(
    "The registration is already absent, but local connection metadata could not be saved. Restore persistence, then "
    "refresh");

// Builds the title for error dialogs and the prefix for batch log lines, using the display form of
// the name rather than the raw registry key.
QString couldNotRemove(const QString &name)
{
    return QStringLiteral("Could not remove ") + ClaudeCLI::displayName(name);
}

// Cancelled and Absent are the only outcomes that let Remove All go on to unregister a group;
// Publishing, Superseded and Unknown keep every member of the group.
bool cancelledOrAbsent(const CancellationOutcome &outcome)
{
    return outcome.which() == CancellationOutcome::Case::Cancelled
        || outcome.which() == CancellationOutcome::Case::Absent;
}

} // namespace

// Keeps a reference to the shared model state, so that state must outlive this object.
RemovalFlows::RemovalFlows(FlowServices services, ModelState &state, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
{
}

// reportRemovalFailure calls this probe on each failure; an empty probe counts as no batch
// running.
void RemovalFlows::setBatchProbe(std::function<bool()> batchRunning)
{
    m_batchRunning = std::move(batchRunning);
}

// True while a single removal holds the id or Remove All is working on that member; both sets emit
// removingChanged whenever they change.
bool RemovalFlows::isRemoving(const QUuid &projectId) const
{
    return m_projectRemovalsInFlight.contains(projectId) || m_clearingNow.contains(projectId);
}

// Emits only on an actual change, so repeated calls with the same value do not notify views.
void RemovalFlows::setClearingAllProjects(bool clearing)
{
    if (m_isClearingAllProjects == clearing)
        return;
    m_isClearingAllProjects = clearing;
    Q_EMIT isClearingAllProjectsChanged();
}

// Compares the whole optional, so going from no notice to an empty string still counts as a
// change.
void RemovalFlows::setClearAllNotice(const std::optional<QString> &notice)
{
    if (m_clearAllNotice == notice)
        return;
    m_clearAllNotice = notice;
    Q_EMIT clearAllNoticeChanged();
}

// Every removal writes to the project store and connection store, so all three stores must be
// writable before anything in the cloud or the registry is touched.
bool RemovalFlows::localStoresWritable() const
{
    return m_services.projectStore.persistenceWritable() && m_services.connectionStore.persistenceWritable()
        && m_services.siteDirectory.persistenceWritable();
}

// Prefers the persistence issue reported by the services and falls back to a generic instruction.
void RemovalFlows::presentReadOnlyNotice()
{
    m_services.confirms.present(ConfirmRequest::notice(
        QStringLiteral("Local data is read-only"),
        m_services.persistenceIssue().value_or(QStringLiteral("Restore local persistence before removing projects.")),
        QStringLiteral("cloud-off")));
}

// The bound user ID plus the identity epoch; flows take this snapshot before their awaits and
// compare it afterwards. Two empty snapshots compare equal, so staying unbound is not treated as
// an account change, while a new epoch for the same user is.
std::optional<CloudAuthSnapshot> RemovalFlows::removalIdentity() const
{
    const ScheduleStore &schedules = m_services.scheduleStore;
    if (!schedules.boundUserID())
        return std::nullopt;
    return CloudAuthSnapshot{*schedules.boundUserID(), schedules.identityEpoch()};
}

// True only when nothing is bound, a backend client exists, and the account reports the SignedOut
// session kind.
bool RemovalFlows::signedOut() const
{
    // Offline or between sessions nothing is bound either, yet a publish may be waiting for the
    // signed-in user: only a real sign-out lets the removal go by what this computer saw.
    return !removalIdentity() && m_services.account.client()
        && m_services.account.sessionKind() == AccountModel::SessionKind::SignedOut;
}

// Resolution order is the project's own siteId, then a directory listing found by mcpName, then
// nothing.
std::optional<QString> RemovalFlows::resolvedSiteID(const Project &project) const
{
    // A project bound to a site removes under that site even when the directory has lost its
    // record: another record listing the connection is no reason to cancel that site's publish.
    if (project.siteId)
        return project.siteId;
    if (const std::optional<SiteRecord> listing = m_services.siteDirectory.siteListing(project.mcpName))
        return listing->id;
    return std::nullopt;
}

// A project without a resolvable site never shares. Otherwise any other project, compared by id,
// that resolves to the same site counts, including one that got its site only through the
// directory listing.
bool RemovalFlows::sharesSite(const Project &project) const
{
    const std::optional<QString> site = resolvedSiteID(project);
    if (!site)
        return false;
    const QList<Project> &projects = m_services.projectStore.projects();
    return std::any_of(projects.cbegin(), projects.cend(), [&](const Project &other) {
        return other.id != project.id && resolvedSiteID(other) == site;
    });
}

// The checks run in the same order removeProject decides its cloud step. For example, a signed-out
// project on a shared site skips the signed-out text and gets the shared-site text, because
// removeProject does not touch the cloud for shared sites either.
QString RemovalFlows::removalDescription(const Project &project) const
{
    // A build without a backend has no cloud to check, so it says none of that.
    if (!m_services.account.client()) {
        return QStringLiteral("Removes the card and unregisters its connection. Nothing on the Webflow site itself is "
                              "touched.");
    }
    if (signedOut() && !sharesSite(project)) {
        return QStringLiteral("You're signed out, so the cloud can't be checked. Removes the card and unregisters its "
                              "connection unless a scheduled publish this computer saw may still be waiting for it. "
                              "Nothing on the Webflow site itself is touched.");
    }
    if (!resolvedSiteID(project)) {
        return QStringLiteral("Checks the cloud for schedules under this connection, then removes the card and "
                              "unregisters its connection. Nothing on the Webflow site itself is touched.");
    }
    if (sharesSite(project)) {
        return QStringLiteral("Removes this card and unregisters its connection. A schedule for this shared site stays "
                              "because another project still uses the site.");
    }
    return QStringLiteral("Checks the cloud and cancels any upcoming publish for this site before removing the card "
                          "and unregistering its connection. A running publish cannot be removed.");
}

// Returns an empty string for an id the project store no longer has.
QString RemovalFlows::removalDescriptionFor(const QUuid &projectId) const
{
    const std::optional<Project> found = m_services.projectStore.project(projectId);
    return found ? removalDescription(*found) : QString();
}

// Projects are keyed "site:<id>" when a site resolves and "mcp:<name>" otherwise. For example, A
// and B on site s1 and C with no site named x give {"mcp:x": [C], "site:s1": [A, B]}. Because QMap
// sorts its keys, every mcp group is handled before any site group.
QMap<QString, QList<Project>> RemovalFlows::removalGroups(const QList<Project> &projects) const
{
    QMap<QString, QList<Project>> groups;
    for (const Project &project : projects) {
        const std::optional<QString> site = resolvedSiteID(project);
        groups[site ? QStringLiteral("site:") + *site : QStringLiteral("mcp:") + project.mcpName].append(project);
    }
    return groups;
}

// During a batch with an open activity sheet, the failure becomes one line in that sheet's log so
// a long run does not stack dialogs. Otherwise it opens an error dialog with secrets redacted from
// the message.
void RemovalFlows::reportRemovalFailure(const QString &name, const QString &message)
{
    ActivityCenter &activity = m_services.activity;
    if (m_batchRunning && m_batchRunning() && activity.sheet()) {
        activity.appendActivityLog(QStringLiteral("✕ ") + couldNotRemove(name) + QStringLiteral(": ") + message
                                       + QLatin1Char('\n'),
                                   activity.sheet()->id);
        return;
    }
    activity.openError(couldNotRemove(name), QStringLiteral("The CLI reported an error."), redactSecrets(message));
}

// --- Unregister and removal by name -----------------------------------------------------------

QCoro::Task<> RemovalFlows::unregisterMCP(Project project)
{
    // Returns without a notice when local data is read-only; only the project store's issue path
    // explains anything here.
    if (!localStoresWritable())
        co_return;
    // The coroutine works from its own copy of the service bundle and reaches members of this
    // object only after checking self.
    const FlowServices services = m_services;
    ModelState &state = m_state;
    ProjectStore &projects = services.projectStore;
    const QString name = project.mcpName;
    // A hand-edited project can carry any name; one outside the rules never reaches claude.
    if (!ClaudeCLI::isSafeServerName(name)) {
        (void)projects.setIssue(QStringLiteral("Couldn't unregister the MCP connection. ") + refusalToPass(name), name);
        co_return;
    }
    // Checked after every co_await, so a destroyed RemovalFlows ends the coroutine without
    // touching its members.
    QPointer<RemovalFlows> self(this);
    // The intent is on disk before the registry changes.
    const LocalStore::SaveResult recording =
        projects.setRegistryIntent(project.id, {Project::RegistryIntent::Unregister{name}});
    const LocalStore::SaveResult intent = co_await projects.landed(recording);
    if (!self || intent)
        co_return; // the project store explains through its own persistence problem
    // Removes the user-scope entry through the driver; the result carries ok and a message for the
    // issue text.
    const ClaudeCLI::RegistryChange removal = co_await ClaudeCLI::removeServer(services.driver, name);
    if (!self)
        co_return;
    // Starts true so that a failed CLI removal also clears the intent: the registration is still
    // there, so there is nothing left to recover.
    bool settled = true;
    if (removal.ok) {
        // Metadata that outlives the registration keeps the intent: the refresh's recovery
        // finishes the unregister or says what is left to do.
        settled = co_await forgetMetadata(name);
        if (!self)
            co_return;
    }
    // The intent is cleared only when the registry change and the metadata removal both held, or
    // the CLI removal failed outright.
    if (settled)
        (void)projects.clearRegistryIntent(project.id);
    if (!removal.ok)
        (void)projects.setIssue(QStringLiteral("Couldn't unregister the MCP connection. ") + removal.message, name);
    // The forced refresh runs on success and failure alike, so views show the registry as it now
    // stands.
    co_await state.refresh(true);
}

// Returns true exactly when the CLI removal succeeded. A metadata save failure afterwards does not
// change the result.
QCoro::Task<bool> RemovalFlows::removeConnection(QString name)
{
    const FlowServices services = m_services;
    ModelState &state = m_state;
    // Entries of ~/.claude.json can be named anything; only a name within the rules is ever
    // handed to the command line.
    if (!ClaudeCLI::isSafeServerName(name)) {
        // Refusals are logged and reported like a CLI failure, so a batch shows them in its log.
        const QString refusal = refusalToPass(name);
        services.errorLog.record(QStringLiteral("remove"), refusal, services.clock.now());
        reportRemovalFailure(name, refusal);
        co_return false;
    }
    // Read-only stores always open a dialog here, even during a batch, because
    // reportRemovalFailure is not used for this case.
    if (!localStoresWritable()) {
        services.activity.openError(couldNotRemove(name), QStringLiteral("Local persistence is read-only."),
                                    redactSecrets(services.persistenceIssue().value_or(
                                        QStringLiteral("Restore local persistence, then try again."))));
        co_return false;
    }
    QPointer<RemovalFlows> self(this);
    // Marks the name busy only for the CLI call; it is cleared before any reporting.
    state.setBusy(name, true);
    const ClaudeCLI::RegistryChange removal = co_await ClaudeCLI::removeServer(services.driver, name);
    if (!self)
        co_return false;
    // Cleared only after self is confirmed alive, since the state is reached through this object's
    // frame.
    state.setBusy(name, false);
    if (!removal.ok) {
        services.errorLog.record(QStringLiteral("remove"), removal.message, services.clock.now());
        reportRemovalFailure(name, removal.message);
    } else {
        // Metadata the store could not forget names a connection the registry no longer holds,
        // which the refresh prunes once the store can save again.
        (void)co_await forgetMetadata(name);
        if (!self)
            co_return false;
    }
    // Refreshes on both paths before returning; callers such as removeProject see the refreshed
    // state when they resume.
    co_await state.refresh(true);
    co_return removal.ok;
}

// Returns true when the metadata removal landed without a failed save.
QCoro::Task<bool> RemovalFlows::forgetMetadata(QString name)
{
    // Only once the registry no longer holds the connection: a removal interrupted before then
    // keeps the connection together with its verified scope.
    ConnectionStore &metadata = m_services.connectionStore;
    const LocalStore::SaveResult forgetting = metadata.removeMeta(name);
    const LocalStore::SaveResult forgotten = co_await metadata.landed(forgetting);
    co_return !forgotten;
}

// Re-adds the connection through the CLI and, on success, writes fresh metadata stamped with the
// current time. The result reflects only the CLI add; the metadata save result is dropped.
QCoro::Task<bool> RemovalFlows::registerAgain(QString name)
{
    const FlowServices services = m_services;
    QPointer<RemovalFlows> self(this);
    const ClaudeCLI::RegistryChange added = co_await ClaudeCLI::addServer(services.driver, name);
    if (!self || !added.ok)
        co_return false;
    // Fresh metadata carries only the addedAt time; earlier fields of the removed entry are not
    // restored.
    ConnectionMeta fresh;
    fresh.addedAt = ReferenceSeconds::Instant(services.clock.now());
    QMap<QString, ConnectionMeta> connections = services.connectionStore.connections();
    connections.insert(name, fresh);
    (void)services.connectionStore.save(connections);
    co_return true;
}

// --- Remove Project ---------------------------------------------------------------------------

QCoro::Task<Outcome> RemovalFlows::releaseRemovalLease(Outcome outcome, bool committed,
                                                       std::optional<ProjectCancellationLease> lease, QUuid projectId)
{
    // Every removeProject exit after the in-flight insert ends here, unless the object is
    // destroyed or the app is closing. It finishes the schedule lease, committed only on a real
    // removal, then frees the id and passes the outcome through so callers can write co_return
    // co_await.
    QPointer<RemovalFlows> self(this);
    if (lease)
        co_await m_services.scheduleStore.finishProjectRemoval(*lease, committed);
    if (self) {
        m_projectRemovalsInFlight.remove(projectId);
        Q_EMIT removingChanged();
    }
    co_return outcome;
}

QCoro::Task<Outcome> RemovalFlows::removeProject(Project project)
{
    // Nothing is cancelled in the cloud for a removal that could not be recorded here.
    if (!localStoresWritable()) {
        // The notice is the only feedback; no issue is set on the project.
        presentReadOnlyNotice();
        co_return Outcome::keptPersistenceFailed;
    }
    // A second request for a project already being removed returns at once and changes nothing.
    if (m_projectRemovalsInFlight.contains(project.id))
        co_return Outcome::keptCancelFailed;
    // The flag is set before the first await so views can show the card as busy for the whole
    // flow.
    m_projectRemovalsInFlight.insert(project.id);
    Q_EMIT removingChanged();
    const FlowServices services = m_services;
    ProjectStore &projects = services.projectStore;
    const QString name = project.mcpName;
    const QUuid id = project.id;
    // Records the issue under the connection name, optionally with a recovery the refresh can run
    // later.
    const auto explain = [&projects, name](const QString &issue,
                                           std::optional<Project::IssueRecovery> recovery = std::nullopt) {
        (void)projects.setIssue(issue, name, recovery);
    };
    QPointer<RemovalFlows> self(this);

    // Snapshot compared after the cloud step and after unregistering; any difference keeps the
    // project.
    const std::optional<CloudAuthSnapshot> start = removalIdentity();
    const std::optional<QString> site = resolvedSiteID(project);
    // Another project still uses a shared site, so its schedule is not this project's to cancel;
    // a build without a backend has no schedules at all.
    const bool cloudStep = !sharesSite(project) && services.account.client();
    // Defaults to Absent with no lease, so a skipped cloud step behaves like "nothing was
    // scheduled" below.
    ProjectCancellationResult cloud{CancellationOutcome::absent(), std::nullopt};
    // Signed out, only a publish this computer saw can still be waiting in the cloud. Otherwise
    // the cloud is asked, and keeps the project whenever it cannot be.
    if (cloudStep && signedOut()) {
        // Signed out, a schedule known to the local store keeps the project; otherwise removal
        // goes on with cloud left as Absent.
        if (services.scheduleStore.knowsScheduleFor(site, name)) {
            explain(QStringLiteral("A scheduled publish may still be waiting in the cloud for this project, so the "
                                   "project and its connection were kept. Sign in first, then try again."));
            co_return co_await releaseRemovalLease(Outcome::keptCancelFailed, false, std::nullopt, id);
        }
    } else if (cloudStep) {
        // May return a lease that must be finished through releaseRemovalLease on every later
        // exit.
        cloud = co_await services.scheduleStore.cancelProjectSchedule(site, name);
        // Cut off by a quit: the project stays as it is, unexplained.
        if (!self || services.closing())
            co_return Outcome::keptCancelFailed;
        // Compared after the cancellation call because the account can change while it waits.
        if (removalIdentity() != start) {
            explain(QStringLiteral("The signed-in account changed during removal, so the project was kept. Review its "
                                   "schedule under the current account before trying again."));
            co_return co_await releaseRemovalLease(Outcome::keptCancelFailed, false, cloud.lease, id);
        }
        // Every case is handled; Cancelled and Absent fall through to the registry step.
        switch (cloud.outcome.which()) {
        case CancellationOutcome::Case::Cancelled:
        case CancellationOutcome::Case::Absent:
            break;
        case CancellationOutcome::Case::Publishing:
            explain(QStringLiteral("A publish is running right now, so the project and its connection were kept. Try "
                                   "again after it finishes."));
            co_return co_await releaseRemovalLease(Outcome::keptPublishing, false, cloud.lease, id);
        case CancellationOutcome::Case::Superseded:
        case CancellationOutcome::Case::Unknown:
            explain(QStringLiteral("Couldn't confirm that every scheduled publish was cancelled, so the project and "
                                   "its connection were kept. Try again."));
            co_return co_await releaseRemovalLease(Outcome::keptCancelFailed, false, cloud.lease, id);
        }
    }
    // Only changes the wording of later issues, telling the user the publish is already gone.
    const bool cancelled = cloud.outcome.which() == CancellationOutcome::Case::Cancelled;

    // The registry is read after the cloud step, so its view is current at unregister time.
    const ClaudeCLI::RegistryRead read = co_await ClaudeCLI::readRegistry(services.driver);
    if (!self)
        co_return Outcome::keptUnregisterFailed;
    if (read.error) {
        explain(cancelled ? QStringLiteral("The scheduled publish is cancelled, but Claude's registry couldn't be read "
                                           "safely, so the project was kept.")
                          : QStringLiteral("Couldn't safely read Claude's registry, so the project was kept. Try again."));
        co_return co_await releaseRemovalLease(Outcome::keptUnregisterFailed, false, cloud.lease, id);
    }
    // Decides between unregistering through the CLI and only dropping local metadata.
    const bool registered = holdsUserScopeName(read, name);

    // The Remove intent lands on disk before the registry changes, so an interruption leaves
    // something the refresh can recover.
    const LocalStore::SaveResult recording = projects.setRegistryIntent(id, {Project::RegistryIntent::Remove{name}});
    const LocalStore::SaveResult intent = co_await projects.landed(recording);
    if (!self)
        co_return Outcome::keptPersistenceFailed;
    if (intent) {
        explain(QStringLiteral("Removal could not be recorded safely, so Claude's registry was not changed."));
        co_return co_await releaseRemovalLease(Outcome::keptPersistenceFailed, false, cloud.lease, id);
    }

    if (registered) {
        // removeConnection reports its own failures and refreshes before returning here.
        const bool unregistered = co_await removeConnection(name);
        if (!self)
            co_return Outcome::keptUnregisterFailed;
        // The snapshot is checked again because unregistering awaited the CLI and a refresh.
        if (removalIdentity() != start) {
            // The intent stays for recovery, which the next refresh runs once this removal ended.
            explain(QStringLiteral("The signed-in account changed during removal, so the project record was kept. "
                                   "Refresh Claude's connections before trying again."));
            co_return co_await releaseRemovalLease(Outcome::keptUnregisterFailed, false, cloud.lease, id);
        }
        // The registration is still in place, so the intent is cleared and only the issue remains.
        if (!unregistered) {
            (void)projects.clearRegistryIntent(id);
            explain(cancelled ? QStringLiteral("The scheduled publish is cancelled, but the MCP connection couldn't be "
                                               "unregistered, so the project was kept. Try again.")
                              : QStringLiteral("Couldn't unregister the MCP connection, so the project was kept. Try "
                                               "again."));
            co_return co_await releaseRemovalLease(Outcome::keptUnregisterFailed, false, cloud.lease, id);
        }
    } else if (services.connectionStore.removeMeta(name)) {
        // Not registered: the only external state is metadata, and a failed save keeps the project
        // with a reconcileRegistry recovery.
        explain(kMetadataKept + QStringLiteral(" to finish removal."), Project::IssueRecovery::reconcileRegistry);
        co_return co_await releaseRemovalLease(Outcome::keptPersistenceFailed, false, cloud.lease, id);
    }

    // A project that something else already took away counts as removed: registering it again
    // would leave a registration without a project.
    if (!projects.project(id) || !projects.remove(id))
        co_return co_await releaseRemovalLease(Outcome::removed, true, cloud.lease, id);
    // Reaching this point means the project exists but its removal failed to save. The connection
    // is re-registered so the kept project is not left without one, and the intent is cleared only
    // if that worked.
    if (registered) {
        const bool restored = co_await registerAgain(name);
        if (!self)
            co_return Outcome::keptPersistenceFailed;
        if (restored)
            (void)projects.clearRegistryIntent(id);
    }
    // The lease is finished as not committed, so the schedule store treats the cancellation as not
    // tied to a removal.
    explain(QStringLiteral("The external removal could not be committed locally. Quorvane restored the registration "
                           "where possible; refresh and review before retrying."));
    co_return co_await releaseRemovalLease(Outcome::keptPersistenceFailed, false, cloud.lease, id);
}

// --- Remove All -------------------------------------------------------------------------------

QCoro::Task<RemovalFlows::GroupStep> RemovalFlows::removeFromGroup(Project project,
                                                                   std::optional<CloudAuthSnapshot> start)
{
    // One member's registry and store steps within a Remove All group whose cloud cancellation
    // already happened. It never touches the lease, and it reports kept, removed or accountChanged
    // so the caller can decide on the lease.
    const FlowServices services = m_services;
    ProjectStore &projects = services.projectStore;
    const QString name = project.mcpName;
    const QUuid id = project.id;
    QPointer<RemovalFlows> self(this);
    // A read error keeps only this member; the loop goes on with the others.
    const ClaudeCLI::RegistryRead read = co_await ClaudeCLI::readRegistry(services.driver);
    if (!self)
        co_return GroupStep::kept;
    if (read.error) {
        (void)projects.setIssue(QStringLiteral("The scheduled publish is cancelled, but Claude's registry couldn't be "
                                               "read safely, so the project was kept."),
                                name);
        co_return GroupStep::kept;
    }
    // Same decision as removeProject: the CLI unregister for a user-scope entry, otherwise a
    // metadata drop.
    const bool registered = holdsUserScopeName(read, name);
    // The intent must land before the member is marked as clearing; a failed save keeps the member
    // with no issue set here.
    const LocalStore::SaveResult recording = projects.setRegistryIntent(id, {Project::RegistryIntent::Remove{name}});
    const LocalStore::SaveResult intent = co_await projects.landed(recording);
    if (!self || intent)
        co_return GroupStep::kept;

    // Inserted only after the intent landed, so isRemoving reflects real registry work.
    m_clearingNow.insert(id);
    Q_EMIT removingChanged();
    // Its destructor runs when the coroutine frame unwinds at any co_return below, freeing the id.
    // The QPointer avoids touching a destroyed object.
    struct Done
    {
        QPointer<RemovalFlows> flows;
        QUuid id;
        ~Done()
        {
            if (!flows)
                return;
            flows->m_clearingNow.remove(id);
            Q_EMIT flows->removingChanged();
        }
    } done{self, id};

    if (registered) {
        // Failures are reported through reportRemovalFailure, which logs into the batch sheet when
        // one is open.
        const bool unregistered = co_await removeConnection(name);
        if (!self)
            co_return GroupStep::kept;
        // The intent stays for the refresh's recovery; the caller stops the whole run.
        if (removalIdentity() != start)
            co_return GroupStep::accountChanged;
        if (!unregistered) {
            (void)projects.clearRegistryIntent(id);
            (void)projects.setIssue(QStringLiteral("The scheduled publish is cancelled, but the MCP connection "
                                                   "couldn't be unregistered, so the project was kept. Try again."),
                                    name);
            co_return GroupStep::kept;
        }
    } else if (services.connectionStore.removeMeta(name)) {
        (void)projects.setIssue(kMetadataKept + QStringLiteral("."), name, Project::IssueRecovery::reconcileRegistry);
        co_return GroupStep::kept;
    }

    // A project that has vanished, or whose removal saved, counts as removed; otherwise the store
    // refused and the registration is restored below.
    if (!projects.project(id) || !projects.remove(id))
        co_return GroupStep::removed;
    if (registered) {
        const bool restored = co_await registerAgain(name);
        // Unlike removeProject, no issue is set here after a failed local commit.
        if (self && restored)
            (void)projects.clearRegistryIntent(id);
    }
    co_return GroupStep::kept;
}

QCoro::Task<> RemovalFlows::removeAllProjects()
{
    // A second call while a run is active is ignored.
    if (m_isClearingAllProjects)
        co_return;
    // Clears the previous run's notice so views only show this run's summary.
    setClearingAllProjects(true);
    setClearAllNotice(std::nullopt);
    QPointer<RemovalFlows> self(this);
    // Resets the clearing flag on every exit, including early returns and unwinding of the frame.
    struct Done
    {
        QPointer<RemovalFlows> flows;
        ~Done()
        {
            if (flows)
                flows->setClearingAllProjects(false);
        }
    } done{self};
    // Nothing is cancelled in the cloud for removals that could not be recorded here.
    if (!localStoresWritable()) {
        // Checked after setting the flag, so Done still resets it on this early return.
        presentReadOnlyNotice();
        co_return;
    }

    const FlowServices services = m_services;
    ScheduleStore &schedules = services.scheduleStore;
    // Baseline for every account check in the loop; a change stops the run rather than skipping a
    // group.
    const std::optional<CloudAuthSnapshot> start = removalIdentity();
    // Groups are taken from the projects present now; projects added during the run are not
    // visited.
    const QMap<QString, QList<Project>> groups = removalGroups(services.projectStore.projects());
    // The counters count projects, not groups: a kept group adds its member count.
    int cloudKept = 0;
    int publishingKept = 0;
    int unregisterKept = 0;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const QList<Project> &members = group.value();
        if (members.isEmpty())
            continue;
        // Checked before each group's cancellation, so nothing more is cancelled under a different
        // account.
        if (removalIdentity() != start) {
            setClearAllNotice(kAccountChangedBefore);
            co_return;
        }
        // One cancellation covers the whole site; the other projects of the group rely on it.
        const Project &first = members.first();
        // The "site:" prefix is five characters, so mid(5) recovers the id; for example "site:abc"
        // gives "abc". mcp groups pass no site and rely on the first member's name.
        const std::optional<QString> site = group.key().startsWith(u"site:")
            ? std::optional<QString>(group.key().mid(5))
            : std::nullopt;
        const qsizetype size = members.size();
        // Without a backend client this stays Absent with no lease, so the group goes straight to
        // unregistering.
        ProjectCancellationResult cloud{CancellationOutcome::absent(), std::nullopt};
        // A build without a backend has no schedules to cancel.
        if (services.account.client()) {
            // One cancellation per group, made with the first member's name, covers all the
            // members.
            cloud = co_await schedules.cancelProjectSchedule(site, first.mcpName);
            if (!self || services.closing())
                co_return;
            // The lease is finished as not committed before the run stops.
            if (removalIdentity() != start) {
                if (cloud.lease)
                    co_await schedules.finishProjectRemoval(*cloud.lease, false);
                if (self)
                    setClearAllNotice(kAccountChangedAfterCancel);
                co_return;
            }
            // A Cancelled or Absent outcome that comes back without a lease is counted as
            // cloud-kept for every member, and the group is skipped with no issue set.
            if (cancelledOrAbsent(cloud.outcome) && !cloud.lease) {
                cloudKept += int(size);
                continue;
            }
        }
        // Publishing, Superseded and Unknown release the lease, count the members and give each
        // one an issue.
        if (!cancelledOrAbsent(cloud.outcome)) {
            if (cloud.lease)
                co_await schedules.finishProjectRemoval(*cloud.lease, false);
            if (!self)
                co_return;
            const bool publishing = cloud.outcome.which() == CancellationOutcome::Case::Publishing;
            (publishing ? publishingKept : cloudKept) += int(size);
            const QString issue = publishing
                ? QStringLiteral("A publish is running right now, so this project was kept.")
                : QStringLiteral("Couldn't confirm cancellation, so this project was kept.");
            for (const Project &member : members)
                (void)services.projectStore.setIssue(issue, member.mcpName);
            continue;
        }
        // Stays true only if every member was removed; one kept member finishes the lease as not
        // committed.
        bool committed = true;
        for (const Project &member : members) {
            // Members run one after another, so at most one member of the run is in m_clearingNow
            // at a time.
            const GroupStep step = co_await removeFromGroup(member, start);
            if (!self)
                co_return;
            // Stops the whole run at once; the remaining members and groups are not attempted.
            if (step == GroupStep::accountChanged) {
                if (cloud.lease)
                    co_await schedules.finishProjectRemoval(*cloud.lease, false);
                if (self)
                    setClearAllNotice(kAccountChangedAfterUnregister);
                co_return;
            }
            if (step == GroupStep::kept) {
                ++unregisterKept;
                committed = false;
            }
        }
        // Committed only when every member was removed, as tracked in committed above.
        if (cloud.lease) {
            co_await schedules.finishProjectRemoval(*cloud.lease, committed);
            if (!self)
                co_return;
        }
    }

    // One sentence per non-zero counter, joined with ". " plus a final period. For example
    // cloudKept 2 and unregisterKept 1 give "2 kept because ... reachable). 1 kept because ... try
    // again)." No notice is set when nothing was kept.
    QStringList pieces;
    if (cloudKept > 0) {
        pieces.append(QString::number(cloudKept)
                      + QStringLiteral(" kept because their scheduled publishes couldn't be cancelled with the cloud "
                                       "(try again when it's reachable)"));
    }
    if (publishingKept > 0) {
        pieces.append(QString::number(publishingKept)
                      + QStringLiteral(" kept because a publish is running right now (try again after it finishes)"));
    }
    if (unregisterKept > 0) {
        pieces.append(QString::number(unregisterKept)
                      + QStringLiteral(" kept because Claude Code couldn't unregister them (their schedules are "
                                       "cancelled; try again)"));
    }
    if (!pieces.isEmpty())
        setClearAllNotice(pieces.join(QStringLiteral(". ")) + QLatin1Char('.'));
}

// --- Local-scope registrations ----------------------------------------------------------------

QCoro::Task<> RemovalFlows::removeLocalRegistration(QString name, QString folder)
{
    // Removes a local-scope entry bound to the folder it was listed with, then refreshes on
    // success.
    const FlowServices services = m_services;
    ModelState &state = m_state;
    ClaudeCLI::ClaudeDriver &driver = services.driver;
    // Busy is set before any await and cleared only if the object is still alive afterwards.
    state.setBusy(name, true);
    QPointer<RemovalFlows> self(this);
    // The probe and the runner the driver would choose, named here so the removal is bound to
    // the folder the entry was listed with. Named locals: the compiler mishandles temporaries of
    // a co_await expression.
    ClaudeCLI::RegistrationCheck probe = [path = driver.registryPath()](const QString &checkedName,
                                                                        const QString &checkedFolder) {
        return ClaudeCLI::localRegistrationState(path, checkedName, checkedFolder);
    };
    // Captures the driver by reference, so the driver must outlive the removal task.
    ClaudeCLI::LocalRemovalRunner runner = [&driver](QString removedName, FolderIdentity pinned, int descriptor) {
        return ClaudeCLI::removeInFolder(driver, std::move(removedName), pinned, descriptor);
    };
    QCoro::Task<ClaudeCLI::LocalRemovalResult> removing =
        ClaudeCLI::removeLocalServer(driver, name, folder, std::move(probe), std::move(runner));
    const ClaudeCLI::LocalRemovalResult result = co_await std::move(removing);
    if (!self)
        co_return;
    state.setBusy(name, false);
    // On failure the error is logged and shown, and no refresh runs.
    if (!result.removed) {
        services.errorLog.record(QStringLiteral("remove-local"), result.message, services.clock.now());
        services.activity.openError(couldNotRemove(name), QStringLiteral("The CLI reported an error."),
                                    redactSecrets(result.message));
        co_return;
    }
    co_await state.refresh(true);
}

// --- Starters for the views -------------------------------------------------------------------

void RemovalFlows::unregister(const QUuid &projectId)
{
    // An unknown id does nothing; the started task is not awaited and its result is dropped.
    if (const std::optional<Project> found = m_services.projectStore.project(projectId))
        (void)unregisterMCP(*found);
}

void RemovalFlows::remove(const QUuid &projectId)
{
    // An unknown id does nothing; the outcome is discarded because removeProject records its own
    // issues.
    if (const std::optional<Project> found = m_services.projectStore.project(projectId))
        (void)removeProject(*found);
}

// removeAllProjects ignores the call while a run is active.
void RemovalFlows::removeAll()
{
    (void)removeAllProjects();
}

// The project count in the title is taken when the dialog opens; the run regroups whatever
// projects exist when it is confirmed.
void RemovalFlows::confirmRemoveAll()
{
    ConfirmRequest request;
    request.title = QStringLiteral("Remove all ") + QString::number(m_services.projectStore.projects().size())
        + QStringLiteral(" projects?");
    request.message = QStringLiteral("Unregisters every connection from Claude Code and cancels their scheduled "
                                     "publishes. Nothing on the Webflow sites themselves is touched.");
    request.confirmLabel = QStringLiteral("Remove All");
    request.cancelLabel = QStringLiteral("Cancel");
    request.isDestructive = true;
    request.icon = QStringLiteral("recycle-bin");
    // The QPointer makes a confirmation that arrives after this object is destroyed do nothing.
    request.action = [self = QPointer<RemovalFlows>(this)] {
        if (self)
            (void)self->removeAllProjects();
    };
    m_services.confirms.present(std::move(request));
}

// Failures surface through reportRemovalFailure or a read-only error dialog; the bool result is
// dropped.
void RemovalFlows::removeUnrecognized(const QString &name)
{
    (void)removeConnection(name);
}

// The folder pins the removal to the project directory the entry was listed under.
void RemovalFlows::removeLocal(const QString &name, const QString &folder)
{
    (void)removeLocalRegistration(name, folder);
}
