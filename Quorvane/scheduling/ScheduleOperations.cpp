// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary

// The schedule store's cloud writes: replace, cancel and the project-removal lease.
#include "scheduling/ScheduleStore.h"

#include "backend/BackendClient.h"
#include "scheduling/BeginProjectRemovalResponse.h"
#include "scheduling/CancelRPCResult.h"
#include "scheduling/ReplaceParams.h"
#include "scheduling/ScheduleCloudRow.h"
#include "scheduling/ScheduleWriteRules.h"

using namespace Qt::StringLiterals;

namespace {

using Outcome = ScheduleOperationOutcome::Case;

// Sentences for replace writes that go to setSyncError or into a refused outcome. Most of them
// also say what happened to the draft, so the user knows whether anything reached the cloud.
const QString kRemovalInProgress =
    u"This project is being removed, so no new publish was scheduled. Finish or cancel removal first."_s;
const QString kSaveOffline =
    u"Couldn't save: the cloud can't be reached, so nothing was scheduled. Try again when it's back."_s;
const QString kSaveUninitialized =
    u"Couldn't save because cloud scheduling has not initialized. Nothing was scheduled."_s;
const QString kSaveUnidentified = u"Couldn't identify the signed-in account, so nothing was scheduled."_s;
// Used by settleUnconfirmedReplace when a later write has started before this one's answer was
// settled. In that case no queue read is made for this write.
const QString kReplaceUnconfirmedLater =
    u"Couldn't confirm the schedule with the cloud. The queue will reconcile before any retry."_s;
const QString kReplaceReadFailed = u"Couldn't reach the cloud to confirm the schedule. The draft remains "
                                   "unconfirmed until the queue refreshes."_s;
// Used after a queue read that left this write's status missing, or still Refused, Pending,
// Ambiguous or Publishing.
const QString kReplaceStillUnconfirmed =
    u"The schedule is still unconfirmed. Refresh the queue before trying again."_s;
const QString kReplaceSuperseded = u"A newer schedule is set for this site. The queue now shows it."_s;
const QString kReplaceAbsent = u"The cloud confirmed that this schedule was not saved."_s;

// Sentences for single-row cancels, from the up-front refusals in cancelSchedule through to the
// outcome-driven ones in applyCancellationOutcome and reportCancelStatus.
const QString kCancelOffline = u"Couldn't cancel: the cloud can't be reached. The publish is still scheduled."_s;
const QString kCancelUninitialized =
    u"Couldn't cancel because cloud scheduling has not initialized. The publish was kept."_s;
const QString kCancelUnidentified = u"Couldn't identify the signed-in account, so the publish was kept."_s;
const QString kCancelPublishing = u"That publish is running right now and can't be cancelled. Its card was kept."_s;
const QString kCancelUnknown =
    u"Couldn't confirm the cancellation, so the publish card was kept and it may still fire."_s;
const QString kCancelStillUnconfirmed =
    u"The cloud still hasn't confirmed this change. Refresh before trying again."_s;

// Sentences for project removal. Apart from kRemovalPublishing, they are shown on paths that
// return kKept.
const QString kRemovalUnidentified =
    u"Couldn't identify the signed-in account, so the project and its publish were kept."_s;
const QString kRemovalNoCloud = u"Couldn't check the cloud, so the project and its publish were kept."_s;
const QString kRemovalPublishing = u"That publish is running right now, so the project was kept."_s;
const QString kRemovalUnknown = u"Couldn't reach the cloud to cancel, so the project and its publish were kept."_s;
const QString kRemovalSuperseded = u"A newer publish exists for this project, so the project was kept."_s;
// Shown when the cloud reported the publish cancelled or absent but gave no lease that could be
// attached locally. The removal then has no protection from a concurrent replace.
const QString kRemovalUnprotected = u"The cloud cancelled the publish but couldn't protect removal from a "
                                    "replacement, so the project was kept. Try again shortly."_s;
// Shown only when finish_project_removal fails and no newer write has started while it ran. The
// choice between the two depends on whether the removal was committed or stopped.
const QString kFinishCommittedFailed = u"Project removal finished, but scheduling may remain blocked briefly "
                                       "while its cloud safety lease expires."_s;
const QString kFinishStoppedFailed = u"Project removal was stopped, but scheduling may remain blocked briefly "
                                     "while its cloud safety lease expires."_s;

// Builds the Superseded sentence for cancels from the newer schedule's siteName. Example: site
// "Blog" gives "A newer publish is scheduled for Blog. The queue now shows it."
QString newerPublishSentence(const ScheduledPublish &newer)
{
    return u"A newer publish is scheduled for "_s + newer.siteName + u". The queue now shows it."_s;
}

// A failed call, or a reply that does not decode, as the one error of the call.
template<typename T, typename Decode>
std::optional<T> decodeInto(BackendResult<QJsonValue> &reply, BackendError &error, Decode decode)
{
    // A transport failure copies the call's own error and never runs decode. On success, error is
    // left untouched, so callers only read it when the result is nullopt.
    if (!reply) {
        error = reply.error();
        return std::nullopt;
    }
    QString problem;
    // The decoder reports why it failed through problem. That text is wrapped as an invalid-reply
    // error, so callers see one BackendError whatever went wrong.
    std::optional<T> value = decode(reply.value(), &problem);
    if (!value)
        error = BackendError::invalidReply(problem);
    return value;
}

// Returned by cancelProjectSchedule wherever the project must be kept: an unknown outcome and no
// lease to continue removal under.
const ProjectCancellationResult kKept{CancellationOutcome::unknown(), std::nullopt};

} // namespace

// --- Shared frame -------------------------------------------------------------------------------

QCoro::Task<> ScheduleStore::tracked(std::shared_ptr<OperationTask> task, QCoro::Task<> work)
{
    // finish runs only after the work coroutine has returned, by whichever co_return it took.
    // Anything waiting on this task through OperationTask::waitFor, such as the next write in the
    // chain or awaitOperation, resumes only then.
    co_await std::move(work);
    task->finish();
}

void ScheduleStore::chainWrite(const QUuid &operationID, const std::shared_ptr<OperationTask> &task)
{
    // The new task becomes the tail of the write chain. Callers read m_writeChain as their
    // previous task before calling this, so each write waits for the one queued before it. The ID
    // entry lets awaitOperation find the task.
    m_writeChain = task;
    m_operationTasks.insert(operationID, task);
}

ScheduleOperationStatus ScheduleStore::refuseAtOnce(const ScheduleOperationKind &kind, const QString &sentence)
{
    // The status gets a fresh ID and is never entered in the coordinator. It is only shown and
    // returned, so no pending intent is left behind.
    const ScheduleOperationStatus status{QUuid::createUuid(), kind, ScheduleOperationOutcome::refused(sentence)};
    setLatestOperation(status);
    setSyncError(sentence);
    return status;
}

void ScheduleStore::refuseUnsent(const QUuid &operationID, const QString &sentence)
{
    // The revision is raised before the coordinator changes, as the other coordinator mutations in
    // this file do. If refuse returns nothing, the operation is no longer pending there, and
    // nothing is shown or reported.
    ++m_queueReadFence.mutationRevision;
    const std::optional<ScheduleOperationStatus> settled = m_coordinator.refuse(operationID, sentence);
    if (!settled)
        return;
    showVisibleSchedules();
    publishSettlements(settled);
    setSyncError(sentence);
}

QCoro::Task<std::optional<ScheduleOperationStatus>> ScheduleStore::awaitOperation(QUuid operationID)
{
    const QPointer<ScheduleStore> self(this);
    // Calls are made before their co_await: g++ 12 may destroy temporaries of a co_await
    // expression twice.
    QCoro::Task<> finished = OperationTask::waitFor(m_operationTasks.value(operationID));
    co_await std::move(finished);
    if (!self)
        co_return std::nullopt;
    m_operationTasks.remove(operationID);
    const auto found = m_operationStatuses.constFind(operationID);
    if (found == m_operationStatuses.cend())
        co_return std::nullopt;
    co_return *found;
}

// Waits for the previous write, then checks the identity the operation was started under. Rebound
// ends the turn and leaves the operation as it is. Unverified refuses it as unsent. Only true lets
// the caller send.
QCoro::Task<bool> ScheduleStore::takeWriteTurn(std::shared_ptr<OperationTask> previous, CloudAuthSnapshot snapshot,
                                               QUuid operationID, QString unidentified)
{
    const QPointer<ScheduleStore> self(this);
    QCoro::Task<> previousWrite = OperationTask::waitFor(previous);
    co_await std::move(previousWrite);
    if (!self)
        co_return false;
    const IdentityCheck check = co_await checkIdentity(snapshot);
    if (!self || check == IdentityCheck::Rebound)
        co_return false;
    if (check == IdentityCheck::Unverified) {
        // Nothing was sent, so nothing can have been saved; left pending it would wait forever.
        refuseUnsent(operationID, unidentified);
        co_return false;
    }
    co_return true;
}

// --- Replace ------------------------------------------------------------------------------------

ScheduleOperationStatus ScheduleStore::replaceSchedule(const ScheduledPublish &draft)
{
    // A snapshot exists only while a user is bound. It pairs that user with the current identity
    // epoch, and the writes below are checked against it later.
    std::optional<CloudAuthSnapshot> identity;
    if (m_boundUserID)
        identity = CloudAuthSnapshot{*m_boundUserID, m_identityEpoch};
    const ScheduleOperationKind kind = ScheduleOperationKind::replace(draft.id, draft.siteId);
    // The removal barrier is checked first, so a project being removed refuses saves even when
    // offline.
    if (hasRemovalBarrier(draft, identity))
        return refuseAtOnce(kind, kRemovalInProgress);
    // A client that is not in the Cloud state refuses as offline. No client outside local-only
    // mode refuses as uninitialized. With no client in local-only mode, the replace is settled
    // locally below.
    if (m_client && m_cloudState != CloudState::Cloud)
        return refuseAtOnce(kind, kSaveOffline);
    if (!m_client && !m_localOnly)
        return refuseAtOnce(kind, kSaveUninitialized);

    // From here the draft is a pending intent in the coordinator and is shown at once, before any
    // cloud reply.
    ++m_queueReadFence.mutationRevision;
    const QUuid operationID = QUuid::createUuid();
    const ScheduleOperationStatus status = m_coordinator.beginReplace(draft, operationID);
    setLatestOperation(status);
    showVisibleSchedules();
    setSyncError(std::nullopt);

    if (m_client) {
        // Every cloud write takes a new generation. Later checks against m_writeGeneration let
        // only the newest write clear the sync error or start a confirming queue read.
        const qint64 generation = ++m_writeGeneration;
        if (!identity) {
            refuseUnsent(operationID, kSaveUnidentified);
            // Refused without sending. What is returned is the latest operation if one was
            // published, falling back to the pending status.
            return m_latestOperation.value_or(status);
        }
        // The previous tail must be read before chainWrite replaces m_writeChain, or this write
        // would wait on itself.
        const std::shared_ptr<OperationTask> previous = m_writeChain;
        const auto task = std::make_shared<OperationTask>();
        chainWrite(operationID, task);
        // The returned status is still pending. The task settles it later through the coordinator.
        tracked(task, runReplaceOperation(previous, *identity, m_client, draft, status, generation));
        return status;
    }

    ++m_queueReadFence.mutationRevision;
    // Local-only: a replace response with no cloud row settles the draft directly, and the cache
    // is saved.
    const std::optional<ScheduleOperationStatus> settled = m_coordinator.applyReplaceResponse(operationID, std::nullopt);
    showVisibleSchedules();
    publishSettlements(settled);
    persistCache();
    return settled.value_or(status);
}

QCoro::Task<> ScheduleStore::runReplaceOperation(std::shared_ptr<OperationTask> previous, CloudAuthSnapshot snapshot,
                                                 QPointer<BackendClient> client, ScheduledPublish draft,
                                                 ScheduleOperationStatus status, qint64 generation)
{
    // Parameters by value: the task outlives replaceSchedule's call.
    const QPointer<ScheduleStore> self(this);
    QCoro::Task<bool> turn = takeWriteTurn(previous, snapshot, status.id, kSaveUnidentified);
    if (!co_await std::move(turn))
        co_return;
    // The client can be gone by the time the turn arrives. Nothing has been sent, so the operation
    // is refused rather than left pending.
    if (!client) {
        refuseUnsent(status.id, kSaveUnidentified);
        co_return;
    }

    QCoro::Task<BackendResult<QJsonValue>> call =
        client->rpc(u"replace_scheduled_publish"_s, ReplaceParams{draft, snapshot.userID}.toJson());
    BackendResult<QJsonValue> reply = co_await std::move(call);
    if (!self)
        co_return;
    BackendError error;
    // Either a decoded row or a filled error is produced. Both are kept until the identity check
    // below decides whether they can be trusted.
    const std::optional<ScheduleCloudRow> row = decodeInto<ScheduleCloudRow>(reply, error, [](const QJsonValue &value, QString *problem) {
        return ScheduleCloudRow::fromJson(value, problem);
    });
    // Checked even when the call failed, because a failure may also belong to a switched account.
    const IdentityCheck after = co_await checkIdentity(snapshot);
    if (!self || after == IdentityCheck::Rebound)
        co_return;
    // Sent, but the answer cannot be tied to this account: only a queue read can tell.
    if (after == IdentityCheck::Unverified) {
        QCoro::Task<> settling = settleUnconfirmedReplace(status, snapshot, generation);
        co_await std::move(settling);
        co_return;
    }

    if (row) {
        // A row that does not yield a canonical schedule for this draft and user does not prove
        // the save. It is treated as unconfirmed, not as accepted.
        const std::optional<ScheduledPublish> canonical = ScheduleWriteRules::canonicalSchedule(*row, draft, snapshot.userID);
        if (!canonical) {
            QCoro::Task<> settling = settleUnconfirmedReplace(status, snapshot, generation);
            co_await std::move(settling);
            co_return;
        }
        ++m_queueReadFence.mutationRevision;
        const std::optional<ScheduleOperationStatus> accepted = m_coordinator.applyReplaceResponse(status.id, canonical);
        publishSettlements(accepted);
        showVisibleSchedules();
        persistCache();
        // An older write's success must not erase the sentence of a newer write that is still
        // pending.
        if (generation == m_writeGeneration)
            setSyncError(std::nullopt);
        co_return;
    }

    // Only errors that ScheduleWriteRules maps to a user message count as a cloud refusal. Any
    // other failure may have saved, so it goes to the unconfirmed path.
    if (const std::optional<QString> refusal = ScheduleWriteRules::userMessageForScheduleError(error.message())) {
        ++m_queueReadFence.mutationRevision;
        const std::optional<ScheduleOperationStatus> refused = m_coordinator.refuse(status.id, *refusal);
        publishSettlements(refused);
        showVisibleSchedules();
        persistCache();
        setSyncError(*refusal);
        co_return;
    }
    QCoro::Task<> settling = settleUnconfirmedReplace(status, snapshot, generation);
    co_await std::move(settling);
}

QCoro::Task<> ScheduleStore::settleUnconfirmedReplace(ScheduleOperationStatus status, CloudAuthSnapshot snapshot,
                                                      qint64 generation)
{
    const QPointer<ScheduleStore> self(this);
    // The operation is marked ambiguous before any wait, so the queue shows it as unconfirmed
    // while the read runs.
    ++m_queueReadFence.mutationRevision;
    publishSettlements(m_coordinator.markAmbiguous(status.id));
    showVisibleSchedules();
    // A newer write is queued after this one, so no read is started for this write. The sentence
    // says the queue will reconcile.
    if (generation != m_writeGeneration) {
        setSyncError(kReplaceUnconfirmedLater);
        co_return;
    }
    // refreshQueue reports whether its result was applied. Only an applied read can have settled
    // the ambiguous operation.
    const bool applied = co_await refreshQueue();
    // The read may have waited through an account switch or a later write: its sentence would
    // then speak of another account's or an older save.
    if (!self || !isBoundTo(snapshot) || generation != m_writeGeneration)
        co_return;
    if (!applied) {
        setSyncError(kReplaceReadFailed);
        co_return;
    }
    // The status looked up here is the one the queue read settled. A missing entry means the read
    // did not reach this operation.
    const auto found = m_operationStatuses.constFind(status.id);
    if (found == m_operationStatuses.cend()) {
        setSyncError(kReplaceStillUnconfirmed);
        co_return;
    }
    // Accepted clears the error. Superseded and ConfirmedAbsent get their own sentences. Every
    // other case means the read could not decide.
    switch (found->outcome.which()) {
    case Outcome::Accepted:
        setSyncError(std::nullopt);
        break;
    case Outcome::Superseded:
        setSyncError(kReplaceSuperseded);
        break;
    case Outcome::ConfirmedAbsent:
        setSyncError(kReplaceAbsent);
        break;
    case Outcome::Refused:
    case Outcome::Pending:
    case Outcome::Ambiguous:
    case Outcome::Publishing:
        setSyncError(kReplaceStillUnconfirmed);
        break;
    }
}

// --- Cancel -------------------------------------------------------------------------------------

ScheduleOperationStatus ScheduleStore::cancelSchedule(const QUuid &scheduleID)
{
    // The site comes from the schedules already held, and is nullopt when the ID is not among
    // them.
    std::optional<QString> siteID;
    for (const ScheduledPublish &schedule : std::as_const(m_schedules)) {
        if (schedule.id == scheduleID) {
            siteID = schedule.siteId;
            break;
        }
    }
    const ScheduleOperationKind kind = ScheduleOperationKind::cancelRow(scheduleID, siteID);
    if (m_client && m_cloudState != CloudState::Cloud)
        return refuseAtOnce(kind, kCancelOffline);
    if (!m_client && !m_localOnly)
        return refuseAtOnce(kind, kCancelUninitialized);

    ++m_queueReadFence.mutationRevision;
    // Unlike replace, the pending intent is appended to the coordinator directly, with no begin
    // call.
    const ScheduleOperationStatus status{QUuid::createUuid(), kind, ScheduleOperationOutcome::pending()};
    m_coordinator.pending.append({status, PendingScheduleIntent::Phase::Pending});
    setLatestOperation(status);

    if (m_client) {
        const qint64 generation = ++m_writeGeneration;
        // With no bound user, the cancel is refused at once and never sent. The refused status is
        // returned if the coordinator produced one.
        if (!m_boundUserID) {
            ++m_queueReadFence.mutationRevision;
            const std::optional<ScheduleOperationStatus> refused = m_coordinator.refuse(status.id, kCancelUnidentified);
            publishSettlements(refused);
            setSyncError(kCancelUnidentified);
            return refused.value_or(status);
        }
        const CloudAuthSnapshot snapshot{*m_boundUserID, m_identityEpoch};
        const std::shared_ptr<OperationTask> previous = m_writeChain;
        const auto task = std::make_shared<OperationTask>();
        chainWrite(status.id, task);
        tracked(task, runCancelOperation(previous, snapshot, scheduleID, status, generation));
        return status;
    }

    // Local-only: the row is settled as cancelled at once and saved.
    ++m_queueReadFence.mutationRevision;
    const std::optional<ScheduleOperationStatus> settled =
        m_coordinator.applyCancellation(status.id, CancellationOutcome::cancelled());
    showVisibleSchedules();
    publishSettlements(settled);
    persistCache();
    return settled.value_or(status);
}

QCoro::Task<> ScheduleStore::runCancelOperation(std::shared_ptr<OperationTask> previous, CloudAuthSnapshot snapshot,
                                                QUuid scheduleID, ScheduleOperationStatus status, qint64 generation)
{
    const QPointer<ScheduleStore> self(this);
    QCoro::Task<bool> turn = takeWriteTurn(previous, snapshot, status.id, kCancelUnidentified);
    if (!co_await std::move(turn))
        co_return;

    CancellationOutcome outcome = co_await requestCancellation(scheduleID, snapshot);
    if (!self)
        co_return;
    const IdentityCheck after = co_await checkIdentity(snapshot);
    if (!self || after == IdentityCheck::Rebound)
        co_return;
    // An unverified identity makes any answer untrustworthy, so it is handled as unknown, and the
    // card is kept as unconfirmed.
    if (after == IdentityCheck::Unverified)
        outcome = CancellationOutcome::unknown();

    applyCancellationOutcome(outcome, status, scheduleID, generation);
    // A queue read follows only for an unknown outcome of the newest write. reportCancelStatus
    // then replaces the unknown sentence with what the read settled.
    if (outcome.which() != CancellationOutcome::Case::Unknown || generation != m_writeGeneration)
        co_return;
    const bool applied = co_await refreshQueue();
    if (self && applied)
        reportCancelStatus(status.id);
}

QCoro::Task<CancellationOutcome> ScheduleStore::requestCancellation(QUuid scheduleID, CloudAuthSnapshot snapshot)
{
    const QPointer<ScheduleStore> self(this);
    // The client is taken before the call. If it is missing, the outcome is unknown, because
    // nothing can be said about the row.
    BackendClient *client = m_client;
    if (!client)
        co_return CancellationOutcome::unknown();
    QCoro::Task<BackendResult<QJsonValue>> call =
        client->rpc(u"cancel_scheduled_publish"_s, ScheduleWriteRules::cancelParams(scheduleID, snapshot.userID));
    BackendResult<QJsonValue> reply = co_await std::move(call);
    if (!self)
        co_return CancellationOutcome::unknown();
    BackendError error;
    const std::optional<CancelRPCResult> result = decodeInto<CancelRPCResult>(reply, error, &CancelRPCResult::fromJson);
    if (!result) {
        // A failure is logged only while the same identity is still current, so another account's
        // log does not get it.
        const bool current = co_await isCurrentIdentity(snapshot);
        if (self && current)
            record(u"schedule-cancel"_s, error.message());
        co_return CancellationOutcome::unknown();
    }
    // ScheduleWriteRules maps the decoded reply and the asked-for row ID to one of the outcome
    // cases.
    co_return ScheduleWriteRules::cancellationOutcome(*result, scheduleID);
}

void ScheduleStore::applyCancellationOutcome(const CancellationOutcome &outcome, const ScheduleOperationStatus &status,
                                             const std::optional<QUuid> &scheduleID, qint64 generation)
{
    ++m_queueReadFence.mutationRevision;
    publishSettlements(m_coordinator.applyCancellation(status.id, outcome));
    showVisibleSchedules();

    // The set is copied and changed only through confirm. A call without a scheduleID, as project
    // removal makes, leaves it untouched. Confirmed IDs are removed and unconfirmed ones inserted.
    QSet<QUuid> unconfirmed = m_cancellationUnconfirmed;
    const auto confirm = [&](bool confirmed) {
        if (!scheduleID)
            return;
        if (confirmed)
            unconfirmed.remove(*scheduleID);
        else
            unconfirmed.insert(*scheduleID);
        setCancellationUnconfirmed(unconfirmed);
    };
    // Superseded, Cancelled and Absent save the cache. Publishing and Unknown set their sentences
    // without saving.
    switch (outcome.which()) {
    case CancellationOutcome::Case::Superseded:
        confirm(true);
        persistCache();
        // The newer schedule's sentence is shown whatever the generation. Cancelled and Absent
        // clear the error only for the newest write.
        setSyncError(newerPublishSentence(*outcome.schedule()));
        return;
    case CancellationOutcome::Case::Cancelled:
    case CancellationOutcome::Case::Absent:
        confirm(true);
        persistCache();
        if (generation == m_writeGeneration)
            setSyncError(std::nullopt);
        return;
    case CancellationOutcome::Case::Publishing:
        confirm(false);
        setSyncError(kCancelPublishing);
        return;
    case CancellationOutcome::Case::Unknown:
        confirm(false);
        setSyncError(kCancelUnknown);
        return;
    }
}

// Called after an applied queue read. It turns the settled status into a sentence and leaves the
// error as it was when the ID has no recorded status.
void ScheduleStore::reportCancelStatus(const QUuid &operationID)
{
    const auto found = m_operationStatuses.constFind(operationID);
    if (found == m_operationStatuses.cend())
        return;
    switch (found->outcome.which()) {
    case Outcome::Refused:
        setSyncError(found->outcome.message());
        return;
    case Outcome::Superseded:
        setSyncError(newerPublishSentence(*found->outcome.schedule()));
        return;
    case Outcome::Pending:
    case Outcome::Ambiguous:
        setSyncError(kCancelStillUnconfirmed);
        return;
    case Outcome::Accepted:
    case Outcome::ConfirmedAbsent:
        setSyncError(std::nullopt);
        return;
    case Outcome::Publishing:
        setSyncError(kCancelPublishing);
        return;
    }
}

// --- Project removal ----------------------------------------------------------------------------

QCoro::Task<ProjectCancellationResult> ScheduleStore::cancelProjectSchedule(std::optional<QString> siteID,
                                                                            QString connectionName)
{
    const QPointer<ScheduleStore> self(this);
    // With no bound user, the removal cannot be tied to an account, so the project is kept before
    // any barrier is set.
    if (!m_boundUserID) {
        setSyncError(kRemovalUnidentified);
        co_return kKept;
    }
    const CloudAuthSnapshot identity{*m_boundUserID, m_identityEpoch};
    // In place before the first wait, so a save of the project is refused from now on.
    const ProjectCancellationLease lease{QUuid::createUuid(), std::nullopt,
                                         ProjectCancellationKey::forProject(siteID, connectionName), identity};
    // Every path that keeps the project removes this barrier again. The success path leaves it in
    // place until finishProjectRemoval.
    m_barriers.add(lease);
    if (!m_client || m_cloudState != CloudState::Cloud) {
        setSyncError(kRemovalNoCloud);
        m_barriers.remove(lease);
        co_return kKept;
    }
    const std::optional<CloudAuthSnapshot> snapshot = co_await captureAuthSnapshot();
    if (!self)
        co_return kKept;
    // The snapshot must match the identity the barrier was made for. Otherwise the removal stops
    // before anything is sent.
    if (!snapshot || *snapshot != identity || !m_client) {
        m_barriers.remove(lease);
        co_return kKept;
    }

    ++m_queueReadFence.mutationRevision;
    const ScheduleOperationStatus status{QUuid::createUuid(), ScheduleOperationKind::cancelProject(siteID, connectionName),
                                         ScheduleOperationOutcome::pending()};
    m_coordinator.pending.append({status, PendingScheduleIntent::Phase::Pending});
    setLatestOperation(status);
    const qint64 generation = ++m_writeGeneration;
    const std::shared_ptr<OperationTask> previous = m_writeChain;
    const auto task = std::make_shared<OperationTask>();
    chainWrite(status.id, task);
    // Later writes wait until this removal has been answered and applied.
    struct FinishOnExit
    {
        std::shared_ptr<OperationTask> task;
        ~FinishOnExit() { task->finish(); }
    } finishOnExit{task};

    QCoro::Task<RemovalAnswer> removal = runBeginProjectRemoval(previous, *snapshot, m_client, siteID, connectionName);
    const RemovalAnswer answer = co_await std::move(removal);
    if (!self)
        co_return kKept;
    // The task entry is dropped here: this coroutine already waited on the answer itself.
    m_operationTasks.remove(status.id);
    // The client closed for a quit: what the cloud did is left for the next start to read.
    if (m_client && m_client->isClosing()) {
        m_barriers.remove(lease);
        co_return kKept;
    }
    const IdentityCheck check = co_await checkIdentity(*snapshot);
    if (!self)
        co_return kKept;
    if (check == IdentityCheck::Rebound) {
        m_barriers.remove(lease);
        co_return kKept;
    }
    // runBeginProjectRemoval sets sent to true on every path after its call was made.
    // Default-built answers come from paths that never called the backend.
    if (!answer.sent) {
        m_barriers.remove(lease);
        refuseUnsent(status.id, kRemovalUnidentified);
        co_return kKept;
    }
    if (check == IdentityCheck::Unverified) {
        // Sent, but the answer cannot be tied to this account: the queue read settles it.
        m_barriers.remove(lease);
        // The outcome is applied as unknown. A server lease returned with the untrusted answer is
        // given back, so the site is not left blocked.
        applyCancellationOutcome(CancellationOutcome::unknown(), status, std::nullopt, generation);
        setSyncError(kRemovalUnknown);
        if (answer.leaseID)
            co_await releaseServerLease(*snapshot, *answer.leaseID);
        co_return kKept;
    }

    // The outcome is applied before the switch, so the coordinator and the unconfirmed set reflect
    // it on every branch that follows.
    applyCancellationOutcome(answer.outcome, status, std::nullopt, generation);
    switch (answer.outcome.which()) {
    case CancellationOutcome::Case::Publishing:
        m_barriers.remove(lease);
        setSyncError(kRemovalPublishing);
        // Publishing is returned with its outcome but no lease, so the caller can tell a running
        // publish from other refusals.
        co_return ProjectCancellationResult{answer.outcome, std::nullopt};
    case CancellationOutcome::Case::Unknown:
        m_barriers.remove(lease);
        setSyncError(kRemovalUnknown);
        co_return kKept;
    case CancellationOutcome::Case::Superseded:
        m_barriers.remove(lease);
        setSyncError(kRemovalSuperseded);
        co_return kKept;
    case CancellationOutcome::Case::Cancelled:
    case CancellationOutcome::Case::Absent:
        break;
    }
    if (answer.leaseID) {
        // Removal may go on only once the server lease is attached to the local barrier. The held
        // lease is what the caller later passes to finishProjectRemoval.
        if (const std::optional<ProjectCancellationLease> held = m_barriers.attachServerID(*answer.leaseID, lease)) {
            setSyncError(std::nullopt);
            co_return ProjectCancellationResult{answer.outcome, held};
        }
    }
    m_barriers.remove(lease);
    setSyncError(kRemovalUnprotected);
    // The backend holds the site for a removal that will not go on: give its lease back now
    // rather than leave the site blocked until the lease expires.
    if (answer.leaseID)
        co_await releaseServerLease(*snapshot, *answer.leaseID);
    co_return kKept;
}

QCoro::Task<ScheduleStore::RemovalAnswer>
ScheduleStore::runBeginProjectRemoval(std::shared_ptr<OperationTask> previous, CloudAuthSnapshot snapshot,
                                      QPointer<BackendClient> client, std::optional<QString> siteID,
                                      QString connectionName)
{
    const QPointer<ScheduleStore> self(this);
    QCoro::Task<> previousWrite = OperationTask::waitFor(previous);
    co_await std::move(previousWrite);
    // A store gone before the call, or an identity that changed, returns a default answer: nothing
    // was sent.
    if (!self)
        co_return RemovalAnswer{};
    const bool current = co_await isCurrentIdentity(snapshot);
    if (!self || !current || !client)
        co_return RemovalAnswer{};

    QCoro::Task<BackendResult<QJsonValue>> call = client->rpc(
        u"begin_project_removal"_s, ScheduleWriteRules::beginRemovalParams(snapshot.userID, siteID, connectionName));
    BackendResult<QJsonValue> reply = co_await std::move(call);
    // The call was made, so the answer counts as sent even though its result is lost: the outcome
    // is unknown.
    if (!self)
        co_return RemovalAnswer{CancellationOutcome::unknown(), std::nullopt, true};
    BackendError error;
    const std::optional<BeginProjectRemovalResponse> response =
        decodeInto<BeginProjectRemovalResponse>(reply, error, &BeginProjectRemovalResponse::fromJson);
    if (!response) {
        // A cancelled call is not logged. Like other failures, it reports an unknown outcome with
        // no lease.
        if (error.kind() == BackendError::Kind::Cancelled)
            co_return RemovalAnswer{CancellationOutcome::unknown(), std::nullopt, true};
        const bool stillCurrent = co_await isCurrentIdentity(snapshot);
        if (self && stillCurrent)
            record(u"schedule-cancel"_s, error.message());
        co_return RemovalAnswer{CancellationOutcome::unknown(), std::nullopt, true};
    }
    // The verdict supplies both the cancellation outcome and any server lease the backend took for
    // the site.
    const ScheduleWriteRules::RemovalVerdict verdict = ScheduleWriteRules::removalVerdict(*response);
    co_return RemovalAnswer{verdict.outcome, verdict.leaseID, true};
}

QCoro::Task<> ScheduleStore::finishProjectRemoval(ProjectCancellationLease lease, bool committed)
{
    const QPointer<ScheduleStore> self(this);
    // The local barrier goes first, whatever follows, so saves of the project are allowed again
    // even if the cloud call fails.
    m_barriers.remove(lease);
    if (!lease.serverID || !m_client)
        co_return;
    const std::optional<CloudAuthSnapshot> snapshot = co_await captureAuthSnapshot();
    if (!self || !snapshot || *snapshot != lease.identity || !m_client)
        co_return;
    // The generation is captured before the call, so the sentence below is shown only if no write
    // started while the call ran.
    const qint64 generation = m_writeGeneration;
    QCoro::Task<BackendResult<QJsonValue>> call = m_client->rpc(
        u"finish_project_removal"_s, ScheduleWriteRules::finishRemovalParams(snapshot->userID, *lease.serverID, committed));
    const BackendResult<QJsonValue> reply = co_await std::move(call);
    // An account switch during the call: the failure is the old account's, not the new one's.
    if (!self || !isBoundTo(*snapshot))
        co_return;
    std::optional<QString> failure;
    // A failed call, or a reply that is not a boolean, counts as failure. The boolean's value
    // itself is not examined.
    if (!reply)
        failure = reply.error().message();
    else if (!reply.value().isBool())
        failure = BackendError::invalidReply(u"the answer is not a boolean"_s).message();
    if (!failure)
        co_return;
    record(u"schedule-removal-finish"_s, *failure);
    if (generation == m_writeGeneration)
        setSyncError(committed ? kFinishCommittedFailed : kFinishStoppedFailed);
}

QCoro::Task<> ScheduleStore::releaseServerLease(CloudAuthSnapshot snapshot, QUuid leaseID)
{
    const QPointer<ScheduleStore> self(this);
    const bool current = co_await isCurrentIdentity(snapshot);
    // m_client is read only while the store still exists, since the identity check may have
    // outlasted it.
    BackendClient *client = self ? m_client.get() : nullptr;
    if (!current || !client)
        co_return;
    QCoro::Task<BackendResult<QJsonValue>> call = client->rpc(
        u"finish_project_removal"_s, ScheduleWriteRules::finishRemovalParams(snapshot.userID, leaseID, false));
    const BackendResult<QJsonValue> reply = co_await std::move(call);
    // Only a failed call is logged. The reply's content is not checked here, unlike in
    // finishProjectRemoval.
    if (self && !reply)
        record(u"schedule-removal-finish"_s, reply.error().message());
}
