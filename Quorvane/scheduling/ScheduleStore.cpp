// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "scheduling/ScheduleStore.h"

#include "backend/BackendClient.h"
#include "foundation/BackendTimestamp.h"
#include "foundation/Clock.h"
#include "foundation/InternetDateTime.h"
#include "foundation/UuidText.h"
#include "model/ErrorLog.h"
#include "scheduling/PersistedSchedules.h"
#include "scheduling/PublishHistoryRow.h"
#include "scheduling/ScheduleCloudRow.h"

#include <QDir>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// loadCache shows this sentence, and makes the store read-only, when the file cannot be read or
// its content does not decode.
const QString kUnreadableCache =
    u"The saved schedule cache could not be read and was preserved. Cloud data can still refresh, but local "
    "cache changes will not be saved until the file is repaired."_s;
// loadCache shows this when the decoded file reports a version it does not support; the store
// becomes read-only, as with an unreadable file.
const QString kUnsupportedCache =
    u"The saved schedule cache uses an unsupported version and was preserved. Cloud data can still refresh, but "
    "local cache changes will not be saved until Quorvane is updated."_s;
// failSave sets this. Unlike the two sentences above, it leaves the store writable, so later saves
// are still attempted.
const QString kCacheNotSaved = u"Schedule and outcome receipts could not be saved locally."_s;
// Used when there is no client, or when no session confirms the bound account.
const QString kHistoryNeedsCloud = u"Sign in and connect to the cloud to load publish history."_s;
// Used for a failed or undecodable history read, once the account it was made for is confirmed
// still current.
const QString kHistoryFailed = u"Publish history couldn't be loaded. Check your connection and try again."_s;
// bindAccount settles every pending or ambiguous operation as refused with this sentence.
const QString kAccountChanged =
    u"The signed-in account changed before the cloud operation finished. Review the queue under the current "
    "account before trying again."_s;

// Keys the per-owner hashes: a bound account uses its UUID text, and no account uses
// localOwnerKey, so signed-out acknowledgements keep an entry of their own.
QString ownerKeyOf(const std::optional<QUuid> &owner)
{
    return owner ? UuidText::format(*owner) : ScheduleStore::localOwnerKey;
}

// An empty or unknown identifier gives an invalid zone, so times still render in the system's zone
// instead of failing.
QTimeZone zoneNamed(const QString &identifier)
{
    const QTimeZone zone(identifier.toUtf8());
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

QString timeText(const QDateTime &instant, const QString &timeZoneID)
{
    // Converts the instant into the schedule's zone, then formats it with the default locale's
    // month and AM/PM names.
    return QLocale().toString(instant.toTimeZone(zoneNamed(timeZoneID)), u"MMM d · h:mm AP");
}

// Queries are built outside the coroutines, and every call made before its co_await: g++ 12
// cannot compile braced lists inside a co_await expression, and may destroy its temporaries twice.
BackendQuery queueQuery()
{
    // Only rows still waiting or running. No order is asked for; the rows go through the
    // coordinator's reconcile.
    return BackendQuery(u"scheduled_publishes"_s).select(u"*"_s).in(u"status"_s, {u"scheduled"_s, u"publishing"_s});
}

BackendQuery historyQuery()
{
    // The four finished statuses, newest completion first, capped at 50 rows.
    return BackendQuery(u"scheduled_publishes"_s)
        .select(u"*"_s)
        .in(u"status"_s, {u"published"_s, u"failed"_s, u"skipped_drift"_s, u"skipped_targets_changed"_s})
        .order(u"completed_at"_s, BackendQuery::Descending)
        .limit(50);
}

// A failed call or a reply that does not decode, as one error.
template<typename T>
struct Decoded
{
    // Present on success. When it is absent, the error says why.
    std::optional<T> value;
    // Default-constructed when the value is present.
    BackendError error;
};

template<typename T, typename Decode>
Decoded<T> decodeReply(const BackendResult<QJsonValue> &reply, Decode decode)
{
    // A transport failure keeps the reply's own error, so callers can still recognise Cancelled.
    if (!reply)
        return {std::nullopt, reply.error()};
    QString problem;
    // The decoder fills problem on failure, and that text becomes the invalidReply message.
    std::optional<T> value = decode(reply.value(), &problem);
    if (!value)
        return {std::nullopt, BackendError::invalidReply(problem)};
    return {std::move(value), {}};
}

} // namespace

QJsonObject ScheduleStore::SeenStamp::toJson() const
{
    // A single key, seen_at, in the backend's timestamp format.
    return {{u"seen_at"_s, BackendTimestamp::format(seenAt)}};
}

ScheduleStore::ScheduleStore(ErrorLog &errorLog, const Clock &clock, const QString &folder,
                             ContinuousClock::StoppableDelay pollDelay, bool localOnly, AtomicWriter writer,
                             QObject *parent, UserNotifications *notifications,
                             WritesLanded landed)
    : QObject(parent)
    , m_errorLog(errorLog)
    , m_clock(clock)
    , m_writer(std::move(writer))
    , m_landed(std::move(landed))
    , m_filePath(QDir(folder).filePath(fileName))
    , m_localOnly(localOnly)
    , m_pollDelay(std::move(pollDelay))
    , m_notifications(notifications)
{
    // A folder that cannot be made shows up as a failed save.
    StoreFile::makeFolder(folder);
    // Runs last, once m_filePath, m_localOnly and m_writer are set. Its setters may emit before
    // anything is connected.
    loadCache();
}

// --- Observable state ---------------------------------------------------------------------------

template<typename T>
void ScheduleStore::assign(T &field, const T &value, void (ScheduleStore::*changed)())
{
    // T needs operator==. Re-applying an equal list still assigns it but emits nothing.
    const bool differs = !(field == value);
    field = value;
    if (differs)
        emit(this->*changed)();
}

void ScheduleStore::setSchedules(const QList<ScheduledPublish> &schedules)
{
    assign(m_schedules, schedules, &ScheduleStore::schedulesChanged);
}

void ScheduleStore::setHistory(const QList<PublishRecord> &history)
{
    assign(m_history, history, &ScheduleStore::historyChanged);
}

void ScheduleStore::setHistoryLoadState(const HistoryLoadState &state)
{
    assign(m_historyLoadState, state, &ScheduleStore::historyLoadStateChanged);
}

void ScheduleStore::setAttention(const QList<PublishAttention> &attention)
{
    assign(m_attention, attention, &ScheduleStore::attentionChanged);
}

void ScheduleStore::setOutcomeInbox(const QList<PublishAttention> &inbox)
{
    assign(m_outcomeInbox, inbox, &ScheduleStore::outcomeInboxChanged);
}

void ScheduleStore::setCloudState(CloudState state)
{
    assign(m_cloudState, state, &ScheduleStore::cloudStateChanged);
}

void ScheduleStore::setSyncError(const std::optional<QString> &error)
{
    assign(m_syncError, error, &ScheduleStore::syncErrorChanged);
}

void ScheduleStore::setPersistenceIssue(const std::optional<QString> &issue)
{
    assign(m_persistenceIssue, issue, &ScheduleStore::persistenceIssueChanged);
}

void ScheduleStore::setLatestOperation(const std::optional<ScheduleOperationStatus> &status)
{
    assign(m_latestOperation, status, &ScheduleStore::latestOperationChanged);
    // Filing after the assign announces operationStatusesChanged even when the latest operation
    // itself did not change.
    if (m_latestOperation)
        file(*m_latestOperation);
}

void ScheduleStore::setOperationStatuses(const QHash<QUuid, ScheduleOperationStatus> &statuses)
{
    assign(m_operationStatuses, statuses, &ScheduleStore::operationStatusesChanged);
}

void ScheduleStore::setCancellationUnconfirmed(const QSet<QUuid> &ids)
{
    assign(m_cancellationUnconfirmed, ids, &ScheduleStore::cancellationUnconfirmedChanged);
}

void ScheduleStore::publishSettlements(const std::optional<ScheduleOperationStatus> &fallback)
{
    // Emptying the coordinator's list first means a second call cannot file the same settlement
    // twice.
    const QList<ScheduleOperationStatus> settled = std::exchange(m_coordinator.settlements, {});
    for (const ScheduleOperationStatus &status : settled)
        file(status);
    const std::optional<ScheduleOperationStatus> latest =
        settled.isEmpty() ? fallback : std::optional(settled.last());
    if (latest)
        setLatestOperation(latest);
}

void ScheduleStore::file(const ScheduleOperationStatus &status)
{
    // Replaces any entry with the same id. The signal fires even when the entry is equal.
    m_operationStatuses.insert(status.id, status);
    emit operationStatusesChanged();
}

void ScheduleStore::record(const QString &area, const QString &message) const
{
    // Timestamped by the injected clock, so the log follows that clock.
    m_errorLog.record(area, message, m_clock.now());
}

void ScheduleStore::showVisibleSchedules()
{
    setSchedules(m_coordinator.visibleSchedules());
}

// --- Cache --------------------------------------------------------------------------------------

void ScheduleStore::loadCache()
{
    // Temporaries are cleared before the read, so only the cache file itself is examined.
    StoreFile::removeStaleTemporaries(m_filePath);
    const StoreFile::ReadResult read = StoreFile::read(m_filePath);
    // A missing file is a fresh start: the store stays writable and empty.
    if (read.outcome == StoreFile::ReadResult::Outcome::Missing)
        return;

    // Read-only cases leave the file exactly as it is; the sentence says so, the log does not.
    const auto readOnly = [this](const QString &sentence) {
        // With this false, every later persistCache returns early, so the unusable file is never
        // overwritten.
        m_persistenceWritable = false;
        setPersistenceIssue(sentence);
    };
    if (read.outcome == StoreFile::ReadResult::Outcome::Failed)
        return readOnly(kUnreadableCache);

    PersistedSchedules::Decoded decoded = PersistedSchedules::decode(read.bytes);
    PersistedSchedules &content = decoded.content;
    switch (decoded.outcome) {
    case PersistedSchedules::Decoded::Outcome::UnsupportedVersion:
        return readOnly(kUnsupportedCache);
    case PersistedSchedules::Decoded::Outcome::Unreadable:
        return readOnly(kUnreadableCache);
    case PersistedSchedules::Decoded::Outcome::BareArray:
    case PersistedSchedules::Decoded::Outcome::Current:
        break;
    }

    // An array with no owner wrapper decodes as BareArray; the check below treats it differently
    // from a current file.
    const bool bare = decoded.outcome == PersistedSchedules::Decoded::Outcome::BareArray;
    m_cachedOwnerID = content.ownerID;
    m_cachedSchedules = content.schedules;
    sortSchedulesByPublishAt(m_cachedSchedules);
    m_cachedInbox = content.inbox;
    m_cachedInboxesByOwner = content.inboxesByOwner;
    m_cachedSchedulesByOwner = content.schedulesByOwner;
    m_acknowledgedAttentionIDsByOwner = content.acknowledgedAttentionIDsByOwner;
    // With an owner, the top-level inbox and queue seed that owner's entries only when the
    // per-owner maps lack them, so per-owner data wins.
    if (m_cachedOwnerID) {
        const QString key = UuidText::format(*m_cachedOwnerID);
        if (!m_cachedInboxesByOwner.contains(key))
            m_cachedInboxesByOwner.insert(key, m_cachedInbox);
        if (!m_cachedSchedulesByOwner.contains(key))
            m_cachedSchedulesByOwner.insert(key, m_cachedSchedules);
        // Shown once the account switch binds that owner.
        return;
    }
    // A bare array comes from a release before accounts: only a local-only store can trust it.
    if (bare && !m_localOnly)
        return;
    // Starting from an empty coordinator ensures only the cache's confirmed queue is shown.
    m_coordinator = {};
    m_coordinator.confirmed = m_cachedSchedules;
    showVisibleSchedules();
    setOutcomeInbox(m_cachedInbox);
    // No owner here, so acknowledgements are looked up under localOwnerKey.
    setAttention(attentionItems(m_cachedInbox, std::nullopt));
}

QString ScheduleStore::ownerKey() const
{
    return ownerKeyOf(m_boundUserID);
}

QList<PublishAttention> ScheduleStore::attentionItems(const QList<PublishAttention> &inbox,
                                                      const std::optional<QUuid> &owner) const
{
    // An owner with no entry gets an empty set, so every non-published message counts.
    const QSet<QUuid> acknowledged = m_acknowledgedAttentionIDsByOwner.value(ownerKeyOf(owner));
    QList<PublishAttention> items;
    for (const PublishAttention &item : inbox) {
        // "published" messages stay in the inbox but never need attention. Example: inbox
        // [published A, failed B, failed C] with C acknowledged yields [B].
        if (item.kind != u"published" && !acknowledged.contains(item.id))
            items.append(item);
    }
    return items;
}

bool ScheduleStore::persistCache()
{
    // A read-only store does not call failSave, so the read-only sentence stays as the persistence
    // issue.
    if (!m_persistenceWritable)
        return false;
    // The top-level fields always mirror the bound owner, or no owner. The per-owner maps are
    // updated only while an account is bound.
    m_cachedOwnerID = m_boundUserID;
    m_cachedSchedules = m_coordinator.confirmed;
    m_cachedInbox = m_outcomeInbox;
    if (m_boundUserID) {
        m_cachedInboxesByOwner.insert(UuidText::format(*m_boundUserID), m_outcomeInbox);
        m_cachedSchedulesByOwner.insert(UuidText::format(*m_boundUserID), m_coordinator.confirmed);
    }

    // An acknowledgement is only worth keeping while its message is still in its owner's inbox.
    for (auto it = m_acknowledgedAttentionIDsByOwner.begin(); it != m_acknowledgedAttentionIDsByOwner.end(); ++it) {
        // The local key is checked against the live inbox and any other key against its parked
        // inbox, which for the bound owner was just refreshed. Example: acknowledged {A, B} with
        // inbox [B, D] keeps {B}. A key with no parked inbox is emptied.
        const QList<PublishAttention> live =
            it.key() == localOwnerKey ? m_outcomeInbox : m_cachedInboxesByOwner.value(it.key());
        QSet<QUuid> liveIDs;
        for (const PublishAttention &item : live)
            liveIDs.insert(item.id);
        it.value().intersect(liveIDs);
    }

    const PersistedSchedules content{m_boundUserID, m_coordinator.confirmed, m_outcomeInbox, m_cachedInboxesByOwner,
                                     m_acknowledgedAttentionIDsByOwner, m_cachedSchedulesByOwner};
    // The writer answers a failure text, or nothing on success.
    if (const std::optional<QString> failure = m_writer(content.encode(), m_filePath)) {
        failSave(*failure);
        return false;
    }
    // A successful save is the only thing that clears the behind flag. It does not clear
    // persistenceIssue.
    m_fileBehind = false;
    return true;
}

void ScheduleStore::failSave(const QString &error)
{
    // The store stays writable, unlike the read-only cases in loadCache.
    m_fileBehind = true;
    setPersistenceIssue(kCacheNotSaved);
    record(u"schedule-cache"_s, error);
}

bool ScheduleStore::acknowledgeAttention()
{
    // Nothing waiting counts as success without writing.
    if (m_attention.isEmpty())
        return true;
    const QString key = ownerKey();
    // hadEntry separates "no entry" from "empty set", so a failed save can restore the hash
    // exactly.
    const bool hadEntry = m_acknowledgedAttentionIDsByOwner.contains(key);
    const QSet<QUuid> keptIDs = m_acknowledgedAttentionIDsByOwner.value(key);
    const QList<PublishAttention> keptAttention = m_attention;

    // operator[] creates the owner's entry when it is missing.
    QSet<QUuid> &acknowledged = m_acknowledgedAttentionIDsByOwner[key];
    for (const PublishAttention &item : keptAttention)
        acknowledged.insert(item.id);
    setAttention({});
    if (persistCache())
        return true;
    // The save failed: the acknowledgements and the attention list go back to how they were.
    if (hadEntry)
        m_acknowledgedAttentionIDsByOwner.insert(key, keptIDs);
    else
        m_acknowledgedAttentionIDsByOwner.remove(key);
    setAttention(keptAttention);
    return false;
}

// --- Account and identity -----------------------------------------------------------------------

void ScheduleStore::attachClient(BackendClient *client)
{
    // A QPointer, so a destroyed client reads as null in later steps.
    m_client = client;
    // The poll starts once, whatever client comes later.
    if (!std::exchange(m_pollStarted, true))
        startEventPoll();
}

void ScheduleStore::bindAccount(const std::optional<QUuid> &userID)
{
    // Covers none to none as well: no counter moves and nothing is written.
    if (userID == m_boundUserID)
        return;

    // Parks the outgoing account's inbox and confirmed queue before the live state is cleared.
    if (m_boundUserID) {
        m_cachedInboxesByOwner.insert(UuidText::format(*m_boundUserID), m_outcomeInbox);
        m_cachedSchedulesByOwner.insert(UuidText::format(*m_boundUserID), m_coordinator.confirmed);
    }

    // Every read and write under way now belongs to no one.
    ++m_identityEpoch;
    ++m_queueReadFence.latestReadID;
    ++m_historyReadSequence;
    ++m_queueReadFence.mutationRevision;
    m_ingestGeneration.reset();

    setAttention({});
    setOutcomeInbox({});
    setHistoryLoadState(HistoryLoadState::idle());
    setSyncError(std::nullopt);
    setLatestOperation(std::nullopt);

    // Operations the cloud never answered are refused: their answers will be dropped.
    QList<ScheduleOperationStatus> unanswered;
    // Collected first, because file() inserts into m_operationStatuses, which must not change
    // while it is being iterated.
    for (const ScheduleOperationStatus &status : std::as_const(m_operationStatuses)) {
        const auto which = status.outcome.which();
        if (which == ScheduleOperationOutcome::Case::Pending || which == ScheduleOperationOutcome::Case::Ambiguous)
            unanswered.append(status);
    }
    for (ScheduleOperationStatus &status : unanswered) {
        status.outcome = ScheduleOperationOutcome::refused(kAccountChanged);
        file(status);
    }

    setHistory({});
    setCancellationUnconfirmed({});
    // The old account's writes run on, but the new account's first write does not wait for them.
    m_writeChain.reset();
    ++m_writeGeneration;
    m_boundUserID = userID;

    m_coordinator = {};
    // Only the top-level cached queue is restored, and only when the cache's owner is the new
    // account; the per-owner queues are not shown here.
    if (m_cachedOwnerID == userID) {
        m_coordinator.confirmed = m_cachedSchedules;
        sortSchedulesByPublishAt(m_coordinator.confirmed);
    }
    const QList<PublishAttention> inbox =
        userID ? m_cachedInboxesByOwner.value(UuidText::format(*userID)) : QList<PublishAttention>();
    setOutcomeInbox(inbox);
    setAttention(attentionItems(inbox, userID));
    showVisibleSchedules();
    // Records the new account as the cache's owner.
    persistCache();
    // Stays Checking until a queue read or a missing client settles it.
    setCloudState(userID ? CloudState::Checking : CloudState::Local);
}

QCoro::Task<std::optional<CloudAuthSnapshot>> ScheduleStore::captureAuthSnapshot()
{
    // The store may be destroyed during the await; the QPointer shows that afterwards.
    const QPointer<ScheduleStore> self(this);
    BackendClient *client = m_client;
    if (!client || !m_boundUserID)
        co_return std::nullopt;
    const CloudAuthSnapshot noted{*m_boundUserID, m_identityEpoch};
    const BackendResult<BackendSession> session = co_await client->session();
    // The session must be for the same account that was noted before the await.
    if (!self || !session || session.value().user.id != noted.userID)
        co_return std::nullopt;
    // A bindAccount during the await moves the epoch, even if the switch returns to the same
    // account.
    if (m_boundUserID != noted.userID || m_identityEpoch != noted.generation)
        co_return std::nullopt;
    co_return noted;
}

QCoro::Task<ScheduleStore::IdentityCheck> ScheduleStore::checkIdentity(CloudAuthSnapshot snapshot)
{
    const QPointer<ScheduleStore> self(this);
    // Captures by reference and is evaluated again after the await.
    const auto rebound = [&] { return !isBoundTo(snapshot); };
    if (rebound())
        co_return IdentityCheck::Rebound;
    BackendClient *client = m_client;
    if (!client)
        co_return IdentityCheck::Unverified;
    const BackendResult<BackendSession> session = co_await client->session();
    // A rebinding is checked before the session result, so a changed account reports Rebound even
    // when the session read also failed.
    if (!self || rebound())
        co_return IdentityCheck::Rebound;
    if (!session || session.value().user.id != snapshot.userID)
        co_return IdentityCheck::Unverified;
    co_return IdentityCheck::Current;
}

bool ScheduleStore::isBoundTo(const CloudAuthSnapshot &snapshot) const
{
    return m_boundUserID == snapshot.userID && m_identityEpoch == snapshot.generation;
}

QCoro::Task<bool> ScheduleStore::isCurrentIdentity(CloudAuthSnapshot snapshot)
{
    co_return co_await checkIdentity(snapshot) == IdentityCheck::Current;
}

// --- Reads --------------------------------------------------------------------------------------

QCoro::Task<bool> ScheduleStore::refreshQueue()
{
    const QPointer<ScheduleStore> self(this);
    // No client means the queue can only be local.
    if (!m_client) {
        setCloudState(CloudState::Local);
        co_return false;
    }
    const std::optional<CloudAuthSnapshot> snapshot = co_await captureAuthSnapshot();
    // The client may have gone during the snapshot's await.
    BackendClient *client = self ? m_client.get() : nullptr;
    if (!snapshot || !client)
        co_return false;
    // Claims the newest read number and notes the revision, both of which are checked before
    // applying.
    const qint64 readID = ++m_queueReadFence.latestReadID;
    const qint64 revision = m_queueReadFence.mutationRevision;

    QCoro::Task<BackendResult<QJsonValue>> read = client->select(queueQuery());
    const BackendResult<QJsonValue> reply = co_await std::move(read);
    if (!self)
        co_return false;
    const Decoded<QList<ScheduleCloudRow>> rows = decodeReply<QList<ScheduleCloudRow>>(reply, &ScheduleCloudRow::listFromJson);
    if (!rows.value) {
        // A cancelled read changes nothing and is not logged.
        if (rows.error.kind() == BackendError::Kind::Cancelled)
            co_return false;
        // Confirmed first, so a failure from an earlier account neither flips the cloud state nor
        // gets logged.
        const bool current = co_await isCurrentIdentity(*snapshot);
        if (!self || !current)
            co_return false;
        // Even when a newer read has succeeded since: the cloud just failed for this account.
        setCloudState(CloudState::Local);
        record(u"schedule-sync"_s, u"queue read failed: "_s + rows.error.message());
        co_return false;
    }

    const bool current = co_await isCurrentIdentity(*snapshot);
    // Example: read 5 starts, then read 6 starts; when read 5 returns, latestReadID is 6, so 5 is
    // dropped. A local change raising the revision drops the read the same way.
    if (!self || !current || m_queueReadFence.latestReadID != readID
        || m_queueReadFence.mutationRevision != revision)
        co_return false;
    // Anything that noted the revision before this apply now sees it moved.
    m_queueReadFence.mutationRevision = revision + 1;

    QList<ScheduledPublish> schedules;
    for (const ScheduleCloudRow &row : *rows.value)
        schedules.append(row.asScheduledPublish());
    m_coordinator.reconcile(schedules);
    showVisibleSchedules();
    publishSettlements();
    QSet<QUuid> shown;
    for (const ScheduledPublish &schedule : std::as_const(m_schedules))
        shown.insert(schedule.id);
    // Unconfirmed cancellations are kept only for schedules still shown.
    setCancellationUnconfirmed(QSet<QUuid>(m_cancellationUnconfirmed).intersect(shown));
    persistCache();
    setCloudState(CloudState::Cloud);
    co_return true;
}

QCoro::Task<> ScheduleStore::loadHistory()
{
    const QPointer<ScheduleStore> self(this);
    if (!m_client) {
        setHistoryLoadState(HistoryLoadState::failed(kHistoryNeedsCloud));
        co_return;
    }
    const std::optional<CloudAuthSnapshot> snapshot = co_await captureAuthSnapshot();
    if (!self)
        co_return;
    BackendClient *client = m_client;
    if (!snapshot || !client) {
        setHistoryLoadState(HistoryLoadState::failed(kHistoryNeedsCloud));
        co_return;
    }
    // What a cancelled read puts back: the state before the first of the reads now under way.
    if (m_historyLoadState.which != HistoryState::Loading)
        m_historyBeforeReads = m_historyLoadState;
    setHistoryLoadState(HistoryLoadState::loading());
    const qint64 number = ++m_historyReadSequence;

    QCoro::Task<BackendResult<QJsonValue>> read = client->select(historyQuery());
    const BackendResult<QJsonValue> reply = co_await std::move(read);
    if (!self)
        co_return;
    const Decoded<QList<PublishHistoryRow>> rows =
        decodeReply<QList<PublishHistoryRow>>(reply, &PublishHistoryRow::listFromJson);
    if (!rows.value) {
        // A cancelled read leaves "loading" to a newer read, which settles it; with none, the
        // history shown before it began is still what there is.
        if (rows.error.kind() == BackendError::Kind::Cancelled) {
            // Only the newest read, still under the same binding, restores the earlier state.
            if (m_historyReadSequence == number && isBoundTo(*snapshot))
                setHistoryLoadState(m_historyBeforeReads);
            co_return;
        }
        const bool current = co_await isCurrentIdentity(*snapshot);
        if (!self || !current)
            co_return;
        setHistoryLoadState(HistoryLoadState::failed(kHistoryFailed));
        record(u"schedule-history"_s, u"history read failed: "_s + rows.error.message());
        co_return;
    }
    const bool current = co_await isCurrentIdentity(*snapshot);
    // A newer history read owns the result, even if this one succeeded.
    if (!self || !current || m_historyReadSequence != number)
        co_return;
    QList<PublishRecord> records;
    for (const PublishHistoryRow &row : *rows.value)
        records.append(row.asPublishRecord());
    setHistory(records);
    setHistoryLoadState(HistoryLoadState::loaded());
}

// --- Lookups and texts --------------------------------------------------------------------------

std::optional<ScheduledPublish> ScheduleStore::scheduleForSite(const QString &siteID) const
{
    // The first match in the shown order.
    for (const ScheduledPublish &schedule : m_schedules) {
        if (schedule.siteId == siteID)
            return schedule;
    }
    return std::nullopt;
}

bool ScheduleStore::knowsScheduleFor(const std::optional<QString> &siteID, const QString &connectionName) const
{
    const ProjectCancellationKey key = ProjectCancellationKey::forProject(siteID, connectionName);
    // Matches either by connection name or by the project's cancellation key.
    const auto matches = [&key, &connectionName](const ScheduledPublish &schedule) {
        return schedule.connectionName == connectionName
            || ProjectCancellationKey::forProject(schedule.siteId, schedule.connectionName) == key;
    };
    const auto holds = [&matches](const QList<ScheduledPublish> &queue) {
        return std::any_of(queue.cbegin(), queue.cend(), matches);
    };
    // Checks the shown queue, the cached top-level queue, and every account's parked queue.
    return holds(m_schedules) || holds(m_cachedSchedules)
        || std::any_of(m_cachedSchedulesByOwner.cbegin(), m_cachedSchedulesByOwner.cend(), holds);
}

bool ScheduleStore::hasRemovalBarrier(const ScheduledPublish &schedule,
                                      const std::optional<CloudAuthSnapshot> &identity) const
{
    return m_barriers.blocks(schedule, identity);
}

QString ScheduleStore::scheduleTimeText(const ScheduledPublish &schedule)
{
    return timeText(schedule.publishAt, schedule.timeZoneID);
}

QString ScheduleStore::recordTimeText(const PublishRecord &record)
{
    return timeText(record.publishAt, record.timeZoneID);
}

QString ScheduleStore::timeZoneLabel(const ScheduledPublish &schedule)
{
    // An empty abbreviation gives the bare identifier. A zone that falls back to the system zone
    // still shows the identifier that was stored.
    const QString abbreviation = zoneNamed(schedule.timeZoneID).abbreviation(schedule.publishAt);
    if (abbreviation.isEmpty())
        return schedule.timeZoneID;
    return schedule.timeZoneID + u" ("_s + abbreviation + u')';
}
