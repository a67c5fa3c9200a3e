// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AuthorizeFlow.h"

#include "app/ActivityCenter.h"
#include "app/ConfirmQueue.h"
#include "app/ConnectingPill.h"
#include "app/ModelState.h"
#include "cli/ClaudeDriver.h"
#include "cli/ScopeCheck.h"
#include "cli/TerminalRunner.h"
#include "foundation/Clock.h"
#include "foundation/ServerNames.h"
#include "model/ConnectionStore.h"
#include "model/ErrorLog.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"

#include <QCoreApplication>
#include <QPointer>

using Outcome = ActivitySheet::Outcome;

namespace {

// Shown on the sheet for a single authorization.
const QString kAuthorizingNote = QStringLiteral(
    "A browser window will open. Pick the client's workspace, then tick only that one site, never \"all sites\".");
// Shown on a batch run's sheet, where the run goes through each connection in turn.
const QString kBatchNote = QStringLiteral("One browser consent flow at a time. In each, tick only that client's own "
                                          "site. Dismiss this to stop the run after the current connection.");

} // namespace

// Joins only the nonzero counts, in a fixed order. For example, done 2, attention 1, stoppedEarly
// true and the verb "authorized" give "2 authorized, 1 needs attention, stopped early"; attention
// 2 gives "2 need attention". All zeros with no early stop give an empty string.
QString AuthorizeFlow::batchSummary(const QString &verb, const BatchCounts &counts)
{
    QStringList pieces;
    if (counts.done > 0)
        pieces.append(QString::number(counts.done) + u' ' + verb);
    if (counts.attention > 0)
        pieces.append(QString::number(counts.attention) + QStringLiteral(" need")
                      + (counts.attention == 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" attention"));
    if (counts.failed > 0)
        pieces.append(QString::number(counts.failed) + QStringLiteral(" failed"));
    if (counts.cancelled > 0)
        pieces.append(QString::number(counts.cancelled) + QStringLiteral(" cancelled"));
    if (counts.stoppedEarly)
        pieces.append(QStringLiteral("stopped early"));
    return pieces.join(QStringLiteral(", "));
}

// The scope verifier is built over the same services and model state as this flow.
AuthorizeFlow::AuthorizeFlow(FlowServices services, ModelState &state, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
    , m_scope(services, state)
{
}

// Refuses before touching anything if any of the three stores cannot persist, showing the
// services' own issue text or a default. Otherwise it clears the pill, opens the activity sheet
// and runs the authorization, then concludes the sheet.
QCoro::Task<> AuthorizeFlow::authorize(QString name)
{
    if (!m_services.projectStore.persistenceWritable() || !m_services.connectionStore.persistenceWritable()
        || !m_services.siteDirectory.persistenceWritable()) {
        m_services.confirms.present(ConfirmRequest::notice(
            QStringLiteral("Local data is read-only"),
            m_services.persistenceIssue().value_or(
                QStringLiteral("Restore local persistence before replacing an authorization.")),
            QStringLiteral("cloud-off")));
        co_return;
    }
    ActivityCenter &activity = m_services.activity;
    // Called before the new sheet opens, with this run's name as the subject.
    activity.dropRetryOfOtherSubject(name);
    m_services.connectingPill.dismiss();
    m_services.connectingPill.setSuppressed(false);
    const QUuid id = activity.open(ActivitySheet::Kind::authorizing,
                                   QStringLiteral("Authorizing ") + ClaudeCLI::displayName(name), name, kAuthorizingNote);
    activity.setSubject(id, name);

    // After each wait, the flow may have been destroyed; the guard stops the coroutine before it
    // touches members.
    QPointer<AuthorizeFlow> alive(this);
    const Outcome outcome = co_await performAuthorization(name, id);
    if (!alive)
        co_return;
    // The sheet is concluded with whatever outcome the authorization produced, including failure.
    co_await m_scope.concludeActivity(name, id, outcome);
    if (!alive)
        co_return;
    // Queued retries are resumed only after this run's sheet has been concluded.
    activity.resumePendingRetry();
}

// The steps run in order: mark busy, show the pill, save the cleared intent, record scope, log in,
// refresh the registry, then check scope. Each path that still has a live flow calls
// endAuthorization and dropQueuedCancellations, so the busy flag and the pill never stay set.
QCoro::Task<Outcome> AuthorizeFlow::performAuthorization(QString name, QUuid activityId)
{
    ActivityCenter &activity = m_services.activity;
    const auto log = [&activity, activityId](const QString &text) { activity.appendActivityLog(text, activityId); };
    m_state.setBusy(name, true);
    const std::optional<Project> project = m_services.projectStore.projectForMCPName(name);
    // Shows the project's title when the MCP name belongs to a project, and the raw name
    // otherwise.
    m_services.connectingPill.show(project ? project->title : name);

    // The intent goes first: from now on the connection has no verified sites until a check of
    // this grant records them, and a check still running on the old grant sees the new stamp.
    ConnectionStore &store = m_services.connectionStore;
    // The whole map is copied and saved back with only this name's entry replaced. A name that is
    // not yet present starts from a default-constructed entry.
    QMap<QString, ConnectionMeta> entries = store.connections();
    ConnectionMeta intent = entries.value(name);
    intent.sites.reset();
    intent.verifiedAt.reset();
    intent.addedAt = ReferenceSeconds::Instant(m_services.clock.now());
    entries.insert(name, intent);
    QPointer<AuthorizeFlow> alive(this);
    const LocalStore::SaveResult saving = store.save(entries);
    // Waits for the save to finish. A result that tests true is handled as a failed save, and
    // nothing further is done.
    const LocalStore::SaveResult saved = co_await store.landed(saving);
    if (!alive)
        co_return Outcome::failure;
    if (saved) {
        log(QStringLiteral("Could not save the authorization intent. Nothing was changed.\n"));
        endAuthorization(name);
        m_scope.dropQueuedCancellations(name);
        co_return Outcome::failure;
    }
    // Runs only once the intent has been saved, so the recorded scope matches the new stamp.
    m_scope.recordVerifiedScope(name);

    // The driver hands output over on its own thread; each piece reaches the log on this one.
    ClaudeCLI::OutputHandler onOutput = [center = QPointer<ActivityCenter>(&activity), activityId](const QString &piece) {
        // Each piece is queued to the application object's thread. The QPointer drops pieces that
        // arrive after the activity center is gone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [center, activityId, piece] {
                if (center)
                    center->appendActivityLog(piece, activityId);
            },
            Qt::QueuedConnection);
    };
    const ClaudeCLI::TerminalRunResult login = co_await ClaudeCLI::loginArguments(m_services.driver, name, onOutput);
    if (!alive)
        co_return Outcome::failure;
    // The log ends with a check or a cross followed by the login's own message.
    log(u'\n' + (login.ok ? QStringLiteral("✓") : QStringLiteral("✕")) + u' ' + login.message + u'\n');

    // The registry is refreshed whether or not the login succeeded, and before the outcome decides
    // the branch.
    co_await m_state.refreshRegistry();
    if (!alive)
        co_return Outcome::failure;
    // The error log gets a fixed message, not the login's text; that text is already in the
    // activity log.
    if (!login.ok) {
        m_services.errorLog.record(QStringLiteral("authorize"),
                                   QStringLiteral("Provider authorization did not complete successfully."),
                                   m_services.clock.now());
        endAuthorization(name);
        m_scope.dropQueuedCancellations(name);
        co_return Outcome::failure;
    }

    log(QStringLiteral("\nRunning scope check…\n"));
    // The check runs against the grant that was just recorded; its outcome becomes this
    // authorization's outcome.
    const Outcome outcome = co_await m_scope.checkScope(name, activityId, false);
    // If the flow was destroyed, the outcome is returned without cleanup, because every member is
    // gone.
    if (!alive)
        co_return outcome;
    endAuthorization(name);
    m_scope.dropQueuedCancellations(name);
    co_return outcome;
}

// Used by every exit path after the intent was written; it refreshes the project's issue last.
void AuthorizeFlow::endAuthorization(const QString &name)
{
    m_state.setBusy(name, false);
    m_services.connectingPill.dismiss();
    updateScopeIssue(name);
}

// Does nothing when there is no entry or no sites are recorded yet, which is the state right after
// the intent resets them. Zero sites sets an issue, exactly one clears the issue and its recovery,
// and three sets "Reaches 3 sites. Re-connect and tick only one."
void AuthorizeFlow::updateScopeIssue(const QString &name)
{
    const std::optional<ConnectionMeta> meta = m_services.connectionStore.meta(name);
    if (!meta || !meta->sites)
        return;
    constexpr auto connect = Project::IssueRecovery::connectMCP;
    ProjectStore &projects = m_services.projectStore;
    // The issue is the user's only word on it; a store that cannot save reports that itself.
    const qsizetype count = meta->sites->size();
    if (count == 0)
        (void)projects.setIssue(QStringLiteral("The authorization reaches no sites. Re-connect and tick the client's site."),
                                name, connect);
    else if (count == 1)
        (void)projects.setIssue(std::nullopt, name, std::nullopt);
    else
        (void)projects.setIssue(QStringLiteral("Reaches ") + QString::number(count)
                                    + QStringLiteral(" sites. Re-connect and tick only one."),
                                name, connect);
}

// Projects without a pending site are ignored. A site's label prefers its custom name, then its
// name, then the bare ID.
void AuthorizeFlow::moveProject(const Project &project)
{
    if (!project.pendingSiteId)
        return;
    const auto siteName = [this](const QString &siteId) {
        const std::optional<SiteRecord> record = m_services.siteDirectory.site(siteId);
        return record ? record->customName.value_or(record->name) : siteId;
    };
    // The project's stored pending name wins. Note that value_or still evaluates the directory
    // lookup.
    const QString pendingName = project.pendingSiteName.value_or(siteName(*project.pendingSiteId));
    // A project with no current site is described as "the current site".
    const QString currentName = project.siteId ? siteName(*project.siteId) : QStringLiteral("the current site");

    ConfirmRequest request;
    request.title = QStringLiteral("Move ") + project.title + QStringLiteral(" to ") + pendingName + u'?';
    request.message = QStringLiteral("The MCP now verifies ") + pendingName
        + QStringLiteral(", but this project is still pinned to ") + currentName
        + QStringLiteral(". Moving it retargets future project actions; any existing schedule or publishing grant "
                         "for ")
        + currentName + QStringLiteral(" stays with that site and remains manageable separately.");
    request.confirmLabel = QStringLiteral("Move Project");
    request.icon = QStringLiteral("arrow.left.arrow.right");
    // Captures the project's ID rather than the project itself, so the confirm acts on the store's
    // state at the moment the user confirms.
    request.action = [alive = QPointer<AuthorizeFlow>(this), projectId = project.id] {
        // The store refuses when the pending site went meanwhile or it cannot save; nothing to show.
        if (alive)
            (void)alive->m_services.projectStore.acceptPendingSite(projectId);
    };
    m_services.confirms.present(std::move(request));
}

// Searches the stored projects linearly; an unknown ID does nothing.
void AuthorizeFlow::moveProjectWithId(const QUuid &projectId)
{
    for (const Project &project : m_services.projectStore.projects()) {
        if (project.id == projectId) {
            moveProject(project);
            return;
        }
    }
}

// Keeps the model's connection order, which becomes the batch's order.
QStringList AuthorizeFlow::connectionsNeedingAuth() const
{
    QStringList names;
    for (const Connection &connection : m_state.connections()) {
        if (connection.status == ConnectionStatus::needsAuth)
            names.append(connection.name);
    }
    return names;
}

// Each step authorizes one connection, then removes an authorization that is too broad, then
// clears cancels left queued by the cleanup.
void AuthorizeFlow::connectAll()
{
    m_services.connectingPill.dismiss();
    const BatchStep step = [this](QString name, QUuid activityId) -> QCoro::Task<Outcome> {
        QPointer<AuthorizeFlow> alive(this);
        const Outcome outcome = co_await performAuthorization(name, activityId);
        if (!alive)
            co_return outcome;
        // Unlike a single authorization, a batch cleans up even after a cancel.
        co_await m_scope.removeOverbroadAuthorization(name);
        if (!alive)
            co_return outcome;
        // A cancel during the cleanup found no run to stop; it must not stop the next one.
        m_scope.dropQueuedCancellations(name);
        co_return outcome;
    };
    // The task runs on by itself; the batch checks its own liveness after every wait.
    runBatch(ActivitySheet::Kind::authorizing, QStringLiteral("Authorizing"), QStringLiteral("authorized"), kBatchNote,
             connectionsNeedingAuth(), step);
}

// Returns at once when there are no names or a batch is already running, so a second start while
// one runs is ignored.
QCoro::Task<> AuthorizeFlow::runBatch(ActivitySheet::Kind kind, QString title, QString verb, QString note,
                                      QStringList names, BatchStep step)
{
    if (names.isEmpty() || m_isBatchRunning)
        co_return;
    ActivityCenter &activity = m_services.activity;
    const qsizetype total = names.size();
    const QUuid id = activity.open(kind, title + u' ' + QString::number(total) + QStringLiteral(" connections"),
                                   std::nullopt, note);
    setBatchRunning(true);

    // True only while the sheet on screen is this run's sheet.
    const auto batchShown = [&activity, id] { return activity.sheet() && activity.sheet()->id == id; };
    QStringList done;
    QStringList attention;
    QStringList failed;
    qsizetype cancelledCount = 0;
    qsizetype processed = 0;
    QPointer<AuthorizeFlow> alive(this);
    // Checks before each step, so a sheet that was closed or a cancel stops the run before the
    // next connection starts.
    while (processed < total) {
        if (!batchShown() || activity.isCancelled(id))
            break;
        const QString &name = names.at(processed);
        // For example, "Authorizing 2 of 5" while the second of five connections runs.
        activity.setTitle(id, title + u' ' + QString::number(processed + 1) + QStringLiteral(" of ")
                                  + QString::number(total));
        activity.setSubject(id, name);
        activity.appendActivityLog(QStringLiteral("\n[") + ClaudeCLI::displayName(name) + QStringLiteral("]\n"), id);
        const Outcome outcome = co_await step(name, id);
        if (!alive)
            co_return;
        // Success and warning count as they ended even if a cancel arrived. Any other outcome
        // counts as cancelled when a cancel is set, and as failed otherwise.
        const bool cancelled = activity.isCancelled(id);
        // A command that finished all the same before the cancel reached it counts as it ended.
        if (outcome == Outcome::success)
            done.append(name);
        else if (outcome == Outcome::warning)
            attention.append(name);
        else if (cancelled)
            ++cancelledCount;
        else
            failed.append(name);
        // The break comes before the increment, so a cancel always leaves processed below total;
        // three of five handled with a cancel on the third gives processed 2.
        if (cancelled)
            break;
        ++processed;
    }

    // A replaced sheet gets no summary, but the running flag is still cleared so the next batch
    // can start.
    if (!batchShown()) {
        // Closed or replaced: the sheet the user sees now is not this run's to touch.
        setBatchRunning(false);
        co_return;
    }
    activity.forget(id);
    const QString summary =
        batchSummary(verb, {done.size(), attention.size(), failed.size(), cancelledCount, processed != total});
    activity.setTitle(id, summary);
    QString closing = u'\n' + summary + u'\n';
    for (const QString &name : std::as_const(attention))
        closing += QStringLiteral("⚠ ") + ClaudeCLI::displayName(name) + u'\n';
    for (const QString &name : std::as_const(failed))
        closing += QStringLiteral("✕ ") + ClaudeCLI::displayName(name) + u'\n';
    activity.appendActivityLog(closing, id);
    // Any failure makes the whole run a failure; otherwise attention or an early stop makes it a
    // warning. A cancel therefore shows as at least a warning.
    activity.finishActivity(id, !failed.isEmpty()                                   ? Outcome::failure
                                    : !attention.isEmpty() || processed != total ? Outcome::warning
                                                                                 : Outcome::success);
    setBatchRunning(false);
}

// Emits only on a real change, so listeners never see a repeated value.
void AuthorizeFlow::setBatchRunning(bool running)
{
    if (m_isBatchRunning == running)
        return;
    m_isBatchRunning = running;
    Q_EMIT isBatchRunningChanged();
}
