// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/SchedulePublishScreen.h"

#include "scheduling/ScheduleStore.h"

#include <QPointer>
#include <QStringList>

using namespace Qt::StringLiterals;

SchedulePublishScreen::SchedulePublishScreen(ScheduleStore &store, SchedulingContext &context,
                                             ContinuousClock::StoppableDelay delay, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_context(context)
    , m_delay(std::move(delay))
    , m_form(context)
{
    // One handler serves every source: any store, context or form change rebuilds the queue rows
    // and emits screenChanged, so every screen property is re-read together.
    const auto refresh = [this] {
        updateRows();
        emit screenChanged();
    };
    for (auto signal : {&ScheduleStore::schedulesChanged, &ScheduleStore::attentionChanged,
                        &ScheduleStore::cloudStateChanged, &ScheduleStore::syncErrorChanged,
                        &ScheduleStore::persistenceIssueChanged})
        connect(&m_store, signal, this, refresh);
    connect(&m_context, &SchedulingContext::changed, this, refresh);
    connect(&m_form, &ScheduleFormController::formChanged, this, refresh);
    connect(&m_form, &ScheduleFormController::showingFormChanged, this, refresh);
    // Builds the rows once before any signal arrives, so the queue is filled from the start.
    updateRows();
}

void SchedulePublishScreen::setSoonestFirst(bool soonestFirst)
{
    // An unchanged order returns early, with no rebuild and no signal.
    if (m_soonestFirst == soonestFirst)
        return;
    m_soonestFirst = soonestFirst;
    updateRows();
    emit screenChanged();
}

void SchedulePublishScreen::updateRows()
{
    const std::optional<SiteRecord> &site = m_form.selectedSite();
    // The form's editing id, selected site id and the superseding id go to visibleSchedules, which
    // decides from them which cards show; the rows keep the order it returns.
    const QList<ScheduledPublish> visible = ScheduleQueueRules::visibleSchedules(
        m_store.schedules(), m_soonestFirst, m_form.editingScheduleID(),
        site ? std::optional(site->id) : std::nullopt, m_form.authoritativeSupersedingID());
    // While the access store is loading or checking, no card warns.
    const bool settled = m_context.publishingAccessSettled();
    QList<ScheduleQueueModel::Row> rows;
    for (const ScheduledPublish &schedule : visible) {
        // A row's second field turns false while its card fades after a confirmed cancel; the
        // third warns of missing publishing access only once the access state has settled.
        rows.append({schedule, !m_removingIDs.contains(schedule.id),
                     settled && !m_context.hasPublishingAccess(schedule.siteId)});
    }
    m_queue.setRows(rows);
}

// --- Banners --------------------------------------------------------------------------------------

bool SchedulePublishScreen::showsAttention() const
{
    return !m_store.attention().isEmpty();
}

QString SchedulePublishScreen::attentionHeading() const
{
    return showsAttention() ? ScheduleQueueRules::attentionHeading(m_store.attention().size()) : QString();
}

QString SchedulePublishScreen::attentionDetail() const
{
    // Only the first attention message shows here; showAttentionDetails joins all of them.
    return showsAttention() ? m_store.attention().first().message : QString();
}

bool SchedulePublishScreen::cloudBannerPresented() const
{
    return ScheduleQueueRules::cloudBannerPresented(m_store.cloudState(), m_context.cloudBannerDismissed());
}

ScheduleBanner SchedulePublishScreen::cloudBanner() const
{
    return ScheduleQueueRules::cloudBannerCard(
        ScheduleQueueRules::cloudBanner(m_store.cloudState(), m_context.cloudSession()), m_context.hasAccountProfile());
}

QString SchedulePublishScreen::syncError() const
{
    return m_store.syncErrorText();
}

QString SchedulePublishScreen::persistenceIssue() const
{
    return m_store.persistenceIssueText();
}

bool SchedulePublishScreen::holdNoticePresented() const
{
    // The hold notice shows only while the form is open on a reschedule.
    return m_form.showingForm() && m_form.rescheduling();
}

void SchedulePublishScreen::showAttentionDetails()
{
    QStringList messages;
    for (const PublishAttention &item : m_store.attention())
        messages.append(item.message);
    ConfirmRequest notice;
    notice.title = u"What happened"_s;
    notice.message = messages.join(u"\n\n"_s);
    notice.confirmLabel = u"Got It"_s;
    notice.isNotice = true;
    notice.icon = u"warning-triangle"_s;
    // The notice's action runs later, so the guarded pointer makes it do nothing if the store has
    // gone by then; attention is acknowledged only when the user confirms.
    QPointer<ScheduleStore> store(&m_store);
    notice.action = [store] {
        if (store)
            store->acknowledgeAttention();
    };
    m_context.present(std::move(notice));
}

void SchedulePublishScreen::followCloudBannerLink()
{
    switch (ScheduleQueueRules::cloudBanner(m_store.cloudState(), m_context.cloudSession())) {
    case ScheduleQueueRules::CloudBanner::Cloud:
        m_context.dismissCloudBanner();
        // The dismissal is kept by the context; emitting here makes the banner bindings re-read at
        // once.
        emit screenChanged();
        return;
    case ScheduleQueueRules::CloudBanner::SignedOut: {
        QPointer<ScheduleStore> store(&m_store);
        // After the sign-in the queue is read again, provided the store still exists.
        m_context.requestSignIn(signInReason, [store] {
            if (store)
                store->refreshQueue();
        });
        return;
    }
    // These banners have no link action.
    case ScheduleQueueRules::CloudBanner::None:
    case ScheduleQueueRules::CloudBanner::Unreachable:
        return;
    }
}

// --- Card actions -----------------------------------------------------------------------------------

std::optional<ScheduledPublish> SchedulePublishScreen::queued(const QString &scheduleID) const
{
    const QUuid id = QUuid::fromString(scheduleID);
    // Looks the id up in the store's current list, so a card whose schedule has already gone
    // yields nullopt and every caller then does nothing.
    for (const ScheduledPublish &schedule : m_store.schedules()) {
        if (schedule.id == id)
            return schedule;
    }
    return std::nullopt;
}

void SchedulePublishScreen::confirmCancel(const QString &scheduleID)
{
    const std::optional<ScheduledPublish> schedule = queued(scheduleID);
    if (!schedule)
        return;
    ConfirmRequest request;
    request.title = u"Cancel this publish?"_s;
    request.message = schedule->siteName + u" will no longer publish on "_s
        + publishTimeText(schedule->publishAt, schedule->timeZoneID) + u". The site itself is untouched."_s;
    request.confirmLabel = u"Cancel Publish"_s;
    request.cancelLabel = u"Keep It"_s;
    request.isDestructive = true;
    request.icon = u"calendar-schedule"_s;
    QPointer<SchedulePublishScreen> self(this);
    const QUuid id = schedule->id;
    request.action = [self, id] {
        if (!self)
            return;
        // The card starts to fade at once; the store is asked once it has gone.
        self->m_removingIDs.insert(id);
        self->updateRows();
        self->runCancel(id);
    };
    m_context.present(std::move(request));
}

QCoro::Task<> SchedulePublishScreen::runCancel(QUuid scheduleID)
{
    // Guarded pointers for both objects, since either may be gone when the delay ends.
    QPointer<SchedulePublishScreen> self(this);
    QPointer<ScheduleStore> store(&m_store);
    // The store's going, at quit, ends the wait; the screen's does not, see below.
    co_await m_delay(cancelDelay, store.data());
    // The user confirmed the cancel: it goes to the store even when the screen went during the
    // fade (a tab switch), since the store outlives every screen.
    if (store)
        store->cancelSchedule(scheduleID);
    if (!self)
        co_return;
    // From here the card shows exactly while the store still lists the publish.
    m_removingIDs.remove(scheduleID);
    updateRows();
}

void SchedulePublishScreen::confirmPublishNow(const QString &scheduleID)
{
    const std::optional<ScheduledPublish> schedule = queued(scheduleID);
    if (!schedule)
        return;
    QStringList urls;
    for (const PublishDomain &domain : schedule->domains)
        urls.append(domain.url);
    ConfirmRequest request;
    request.title = u"Publish "_s + schedule->siteName + u" now?"_s;
    request.message = u"Fires within the next minute instead of "_s
        + publishTimeText(schedule->publishAt, schedule->timeZoneID) + u".\n\nDomains: "_s + urls.join(u", "_s);
    request.confirmLabel = u"Publish Now"_s;
    request.isDestructive = true;
    request.icon = u"warning-triangle"_s;
    QPointer<SchedulePublishScreen> self(this);
    // The action keeps a copy, so it does not depend on the queue still listing the schedule when
    // the user confirms.
    const ScheduledPublish original = *schedule;
    request.action = [self, original] {
        if (!self)
            return;
        // The replacement keeps the original's site, domains and options but takes a fresh id and
        // a publish time of now.
        ScheduledPublish replacement = original;
        replacement.id = QUuid::createUuid();
        replacement.publishAt = self->m_context.timeContext().now;
        self->runPublishNow(std::move(replacement));
    };
    m_context.present(std::move(request));
}

QCoro::Task<> SchedulePublishScreen::runPublishNow(ScheduledPublish replacement)
{
    QPointer<SchedulePublishScreen> self(this);
    const ScheduleOperationStatus started = m_context.replaceSchedule(replacement);
    const QUuid operationID = started.id;
    // When the wait yields no settled status, the status returned at the start is judged instead.
    const std::optional<ScheduleOperationStatus> settled = co_await m_context.awaitOperation(operationID);
    if (!self)
        co_return;
    const std::optional<ScheduleSubmissionError> error =
        ScheduleTimeRules::submissionError(settled.value_or(started), m_context.timeContext());
    // Success shows nothing here; only an error raises a notice.
    if (!error)
        co_return;
    ConfirmRequest notice;
    notice.title = error->heading;
    notice.message = error->message;
    notice.confirmLabel = u"OK"_s;
    notice.isNotice = true;
    notice.icon = u"warning-triangle"_s;
    // The notice only needs acknowledging, so its action is empty.
    notice.action = [] {};
    m_context.present(std::move(notice));
}

void SchedulePublishScreen::beginReschedule(const QString &scheduleID)
{
    if (const std::optional<ScheduledPublish> schedule = queued(scheduleID))
        m_form.beginReschedule(*schedule);
}

void SchedulePublishScreen::confirmConnectPublishing(const QString &scheduleID)
{
    const std::optional<ScheduledPublish> schedule = queued(scheduleID);
    if (!schedule)
        return;
    // While OAuth recovery attempts exist, the connection reset is offered instead of this
    // confirmation.
    if (m_context.hasOAuthRecoveryAttempts()) {
        m_context.offerWebflowConnectionReset();
        return;
    }
    std::optional<QString> mcpName;
    // Takes the MCP name from the first project standing for the schedule's site; it stays unset
    // when none does.
    for (const ProjectSite &entry : m_context.projects()) {
        if (entry.siteID() == schedule->siteId) {
            mcpName = entry.project.mcpName;
            break;
        }
    }
    ConfirmRequest request;
    request.title = u"Publishing access is missing for "_s + schedule->siteName;
    request.message = u"This publish is scheduled for "_s + ScheduleStore::scheduleTimeText(*schedule)
        + u", but the site's publishing access isn't connected, so it will fail. Connect publishing now?"_s;
    request.confirmLabel = u"Connect"_s;
    request.icon = u"globe-app-network"_s;
    QPointer<SchedulePublishScreen> self(this);
    const QString siteID = schedule->siteId;
    const QString siteName = schedule->siteName;
    request.action = [self, siteID, siteName, mcpName] {
        // The pending-revocation check runs when the user confirms, not when the dialog opens;
        // when it refuses, nothing is connected.
        if (!self || self->m_context.refuseWhileRevocationPending(siteID, siteName, mcpName))
            return;
        // The site name fills both name fields, and the completion does nothing.
        self->m_context.connectPublishing({siteID, siteName, siteName, mcpName, [] {}});
    };
    m_context.present(std::move(request));
}

bool SchedulePublishScreen::applyPreselection(const QString &siteID)
{
    // Only an empty id is left unconsumed.
    if (siteID.isEmpty())
        return false;
    const std::optional<SiteRecord> site = m_context.site(siteID);
    // A present id counts as consumed even when the site is unknown or already has a schedule; in
    // those cases the form stays closed. For example, a site with a queued publish returns true
    // and opens nothing.
    if (site && !m_context.scheduleForSite(site->id))
        m_form.startScheduling(*site);
    return true;
}
