// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/StoreSchedulingContext.h"

#include "scheduling/ScheduleStore.h"

// Both store signals feed the single `changed` signal, so any listener re-reads every value
// through the accessors below. The store and clock are held by reference and are not owned.
StoreSchedulingContext::StoreSchedulingContext(ScheduleStore &store, const Clock &clock, QObject *parent)
    : SchedulingContext(parent)
    , m_store(store)
    , m_clock(clock)
{
    // The site menu marks sites with a queued publish, and the cloud note follows the state.
    connect(&m_store, &ScheduleStore::schedulesChanged, this, &SchedulingContext::changed);
    connect(&m_store, &ScheduleStore::cloudStateChanged, this, &SchedulingContext::changed);
}

ScheduleTimeContext StoreSchedulingContext::timeContext() const
{
    // A new time context is built from the held clock on each call; this class caches nothing.
    return ScheduleTimeContext::system(m_clock);
}

ScheduleOperationStatus StoreSchedulingContext::replaceSchedule(const ScheduledPublish &draft)
{
    return m_store.replaceSchedule(draft);
}

QCoro::Task<std::optional<ScheduleOperationStatus>> StoreSchedulingContext::awaitOperation(QUuid operationID)
{
    // The store's task is handed back as is, so the caller's `co_await` runs the store's own wait.
    return m_store.awaitOperation(operationID);
}

QCoro::Task<bool> StoreSchedulingContext::refreshQueue()
{
    return m_store.refreshQueue();
}

std::optional<ScheduleOperationStatus> StoreSchedulingContext::operationStatus(const QUuid &operationID) const
{
    // An operation ID the store holds no status for gives nullopt, not a default status.
    const auto found = m_store.operationStatuses().constFind(operationID);
    if (found == m_store.operationStatuses().cend())
        return std::nullopt;
    return *found;
}

std::optional<CloudAuthSnapshot> StoreSchedulingContext::identity() const
{
    // With no bound user there is no identity. Otherwise the snapshot pairs that user ID with the
    // store's current identity epoch.
    if (!m_store.boundUserID())
        return std::nullopt;
    return CloudAuthSnapshot{*m_store.boundUserID(), m_store.identityEpoch()};
}

std::optional<ScheduledPublish> StoreSchedulingContext::scheduleForSite(const QString &siteID) const
{
    return m_store.scheduleForSite(siteID);
}

bool StoreSchedulingContext::cloudScheduling() const
{
    // Only the `Cloud` state counts, so every other cloud state reads as false.
    return m_store.cloudState() == ScheduleStore::CloudState::Cloud;
}
