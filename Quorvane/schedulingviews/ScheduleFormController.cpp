// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/ScheduleFormController.h"

using namespace Qt::StringLiterals;

// The first publish time is the default the time rules derive from the context's present moment,
// and it is worked out again at each reset.
ScheduleFormController::ScheduleFormController(SchedulingContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_publishAt(ScheduleTimeRules::defaultPublishTime(context.timeContext().now))
{
    // The access store's domains may change under a chosen site; ticks it no longer has go.
    connect(&m_context, &SchedulingContext::changed, this, [this] {
        // Ticks are pruned before the emit, so the target rows rebuilt from formChanged never show
        // a domain the site has lost.
        pruneTicks();
        emit formChanged();
    });
    // Every formChanged rebuilds the target rows, so a change to the site, the ticks or the
    // domains that skips this signal leaves the rows stale until the next emit.
    connect(this, &ScheduleFormController::formChanged, this, &ScheduleFormController::updateTargetRows);
}

// --- State ----------------------------------------------------------------------------------------

void ScheduleFormController::setShowingForm(bool showing)
{
    if (m_showingForm == showing)
        return;
    m_showingForm = showing;
    // Closing clears all the form's state, including any running submission, so the next open
    // starts fresh; opening keeps whatever was set while the form was closed.
    if (!showing)
        resetForm();
    emit showingFormChanged();
    emit formChanged();
}

void ScheduleFormController::setSelectedSite(const std::optional<SiteRecord> &site)
{
    if (m_selectedSite == site)
        return;
    m_selectedSite = site;
    // The form reacts only to changes it sees while it shows: a site set while it is closed
    // (a preselection, a finished connect) opens with no domain ticked.
    if (m_showingForm)
        siteSelectionChanged();
    emit formChanged();
}

void ScheduleFormController::setPublishAt(const QDateTime &publishAt)
{
    if (m_publishAt == publishAt)
        return;
    m_publishAt = publishAt;
    emit formChanged();
}

void ScheduleFormController::setDomainTicked(const QString &domainID, bool ticked)
{
    // A single expression both detects a change and, when unticking, removes the id, because
    // QSet::remove reports whether anything went; a tick is inserted only after the check.
    const bool changed = ticked ? !m_selectedDomainIDs.contains(domainID) : m_selectedDomainIDs.remove(domainID);
    if (!changed)
        return;
    if (ticked)
        m_selectedDomainIDs.insert(domainID);
    emit formChanged();
}

void ScheduleFormController::setSkipIfChanged(bool on)
{
    if (m_skipIfChanged == on)
        return;
    m_skipIfChanged = on;
    emit formChanged();
}

void ScheduleFormController::setSubmissionInProgress(bool inProgress)
{
    if (m_submissionInProgress == inProgress)
        return;
    m_submissionInProgress = inProgress;
    emit submissionInProgressChanged();
    emit formChanged();
}

void ScheduleFormController::clearActiveSubmission()
{
    // Dropping the submission id makes owns() false, so a coroutine still running for that
    // submission discards its result.
    m_activeSubmissionID.reset();
    m_activeOperationID.reset();
    m_supersedingID.reset();
    m_submissionError.reset();
    setSubmissionInProgress(false);
}

bool ScheduleFormController::owns(const QUuid &submissionID) const
{
    // False when no submission is active, since an empty optional never equals an id.
    return m_activeSubmissionID == submissionID;
}

void ScheduleFormController::resetForm()
{
    clearActiveSubmission();
    m_selectedSite.reset();
    m_selectedDomainIDs.clear();
    m_skipIfChanged = false;
    m_publishAt = ScheduleTimeRules::defaultPublishTime(now().now);
    m_editingScheduleID.reset();
}

void ScheduleFormController::siteSelectionChanged()
{
    // While a schedule is being edited, its prefilled ticks and option stay as they are.
    if (m_editingScheduleID)
        return;
    clearActiveSubmission();
    m_selectedDomainIDs.clear();
    const QList<PublishDomain> siteDomains = domains();
    // The first domain is ticked by default; a site with no domains leaves nothing ticked, so
    // submitting stays disabled.
    if (!siteDomains.isEmpty())
        m_selectedDomainIDs.insert(siteDomains.first().id);
    // The skip-if-changed option is turned off for a site without publishing access, because it
    // cannot be offered there.
    if (!paranoidModeAvailable())
        m_skipIfChanged = false;
}

void ScheduleFormController::pruneTicks()
{
    // Without a site there is nothing to compare against, so the ticks are left as they stand
    // rather than emptied.
    if (!m_selectedSite)
        return;
    QSet<QString> current;
    for (const PublishDomain &domain : domains())
        current.insert(domain.id);
    // For example, ticks {a, b} with current domains {b, c} leave {b}.
    m_selectedDomainIDs.intersect(current);
}

void ScheduleFormController::updateTargetRows()
{
    QList<ScheduleTargetsModel::Row> rows;
    for (const PublishDomain &domain : domains())
        rows.append({domain, m_selectedDomainIDs.contains(domain.id)});
    m_targetRows.setRows(rows);
}

// --- Derived --------------------------------------------------------------------------------------

QString ScheduleFormController::siteLabel() const
{
    return m_selectedSite ? m_selectedSite->displayName() : u"Choose a site"_s;
}

QString ScheduleFormController::title() const
{
    return ScheduleFormRules::scheduleTitle(m_selectedSite, targets(), m_publishAt, now());
}

QString ScheduleFormController::timeZoneLabel() const
{
    return ScheduleTimeRules::currentTimeZoneLabel(now());
}

QList<PublishDomain> ScheduleFormController::domains() const
{
    if (!m_selectedSite)
        return {};
    // The domain list comes from the rules, which combine the site with the context's publish
    // domains for its id.
    return ScheduleFormRules::domainsForSite(*m_selectedSite, m_context.publishDomains(m_selectedSite->id));
}

QList<PublishDomain> ScheduleFormController::targets() const
{
    return ScheduleFormRules::tickedTargets(domains(), m_selectedDomainIDs);
}

QString ScheduleFormController::targetsNote() const
{
    // The note shows only when a site is chosen and has no domains; with no site chosen it is
    // empty.
    if (m_selectedSite && domains().isEmpty())
        return ScheduleFormRules::noTargetsNote;
    return {};
}

bool ScheduleFormController::paranoidModeAvailable() const
{
    return m_selectedSite && m_context.hasPublishingAccess(m_selectedSite->id);
}

bool ScheduleFormController::noProjects() const
{
    return m_context.projects().isEmpty();
}

bool ScheduleFormController::sitePillEnabled() const
{
    // The site cannot be changed while a schedule is being edited or a submission is running, nor
    // when there are no projects.
    return !noProjects() && !m_editingScheduleID && !m_submissionInProgress;
}

bool ScheduleFormController::submitEnabled() const
{
    // Submitting needs a site, at least one ticked domain that the site still has, and no
    // submission in progress.
    return m_selectedSite && !targets().isEmpty() && !m_submissionInProgress;
}

QString ScheduleFormController::errorHeading() const
{
    return m_submissionError ? m_submissionError->heading : QString();
}

QString ScheduleFormController::errorMessage() const
{
    return m_submissionError ? m_submissionError->message : QString();
}

bool ScheduleFormController::errorCanRefresh() const
{
    return m_submissionError && m_submissionError->canRefresh;
}

QList<SiteMenuItem> ScheduleFormController::siteMenuItems() const
{
    // The rules receive a predicate that reports whether a site already has a schedule in the
    // context.
    return ScheduleFormRules::siteMenuItems(m_context.projects(), [this](const QString &siteID) {
        return m_context.scheduleForSite(siteID).has_value();
    });
}

QList<MenuEntry> ScheduleFormController::siteMenu() const
{
    const QList<SiteMenuItem> items = siteMenuItems();
    QList<MenuEntry> entries;
    // Each entry carries its index in the items list, which chooseSiteMenuItem receives back.
    for (qsizetype index = 0; index < items.size(); ++index)
        entries.append({items[index].title, items[index].enabled, false, int(index)});
    return entries;
}

QDateTime ScheduleFormController::minimumDate() const
{
    // The calendar's lower limit is the present moment itself, not the default publish time.
    return now().now;
}

// --- Opening the form -------------------------------------------------------------------------------

void ScheduleFormController::chooseSiteMenuItem(int index)
{
    // Items are rebuilt at the moment of choice, so an index from an older menu is checked against
    // the current list; an index out of range or pointing at a disabled item does nothing.
    const QList<SiteMenuItem> items = siteMenuItems();
    if (index < 0 || index >= items.size() || !items[index].enabled)
        return;
    const SiteMenuItem &item = items[index];
    if (item.action == SiteMenuItem::Action::Verify)
        confirmVerifyForScheduling(item.entry.project);
    else if (item.action == SiteMenuItem::Action::Schedule)
        startScheduling(*item.entry.site);
}

void ScheduleFormController::startScheduling(const SiteRecord &site)
{
    // A site that already has publishing access opens the form directly; any other site first asks
    // to connect.
    if (m_context.hasPublishingAccess(site.id)) {
        setSelectedSite(site);
        setShowingForm(true);
        return;
    }
    ConfirmRequest request;
    request.title = u"Connect publishing for "_s + site.displayName() + u'?';
    request.message = u"Scheduled publishes trigger through Quorvane's servers, so your computer doesn't have to be on."_s;
    request.confirmLabel = u"Connect"_s;
    request.icon = u"globe-app-network"_s;
    // The confirmation may run after the controller is destroyed, so every callback checks this
    // guard first.
    QPointer<ScheduleFormController> self(this);
    request.action = [self, site] {
        if (!self)
            return;
        // When the context refuses because a revocation is pending, nothing is connected.
        if (self->m_context.refuseWhileRevocationPending(site.id, site.displayName(), std::nullopt))
            return;
        PublishConnectRequest connect{site.id, site.name, site.displayName(), std::nullopt, {}};
        connect.onConnected = [self, site] {
            // A site that gained a schedule while the connection was being made does not open the
            // form.
            if (!self || self->m_context.scheduleForSite(site.id))
                return;
            self->setSelectedSite(site);
            self->setShowingForm(true);
        };
        self->m_context.connectPublishing(std::move(connect));
    };
    m_context.present(std::move(request));
}

void ScheduleFormController::confirmVerifyForScheduling(const Project &project)
{
    ConfirmRequest request;
    request.title = u"Verify "_s + project.title + u" for scheduling?"_s;
    request.confirmLabel = u"Continue"_s;
    request.icon = u"globe-app-network"_s;
    QPointer<ScheduleFormController> self(this);
    const QUuid projectID = project.id;
    const QString mcpName = project.mcpName;
    request.action = [self, projectID, mcpName] {
        if (!self)
            return;
        // The values are passed as parameters rather than captured, because a coroutine frame
        // keeps copies of its parameters, while this temporary lambda and its captures are gone
        // once it first suspends.
        [](QPointer<ScheduleFormController> form, QUuid projectID, QString mcpName) -> QCoro::Task<> {
            co_await form->m_context.verifyScope(mcpName);
            // The controller may have been destroyed while the scope was being verified.
            if (!form)
                co_return;
            for (const ProjectSite &entry : form->m_context.projects()) {
                // Only the first entry for the project that has a site is used; the loop stops
                // there whether or not scheduling starts.
                if (entry.project.id != projectID || !entry.site)
                    continue;
                if (!form->m_context.scheduleForSite(entry.site->id))
                    form->startScheduling(*entry.site);
                break;
            }
        }(self, projectID, mcpName);
    };
    m_context.present(std::move(request));
}

void ScheduleFormController::beginReschedule(const ScheduledPublish &schedule)
{
    // The editing id goes first: the site-change rule does nothing while it is set, so the
    // prefilled domains stay.
    m_editingScheduleID = schedule.id;
    setSelectedSite(m_context.site(schedule.siteId));
    // The publish time is never earlier than the default; a schedule set for a time already past
    // starts at the default instead.
    m_publishAt = std::max(schedule.publishAt, ScheduleTimeRules::defaultPublishTime(now().now));
    m_selectedDomainIDs.clear();
    for (const PublishDomain &domain : schedule.domains)
        m_selectedDomainIDs.insert(domain.id);
    // Domains the site no longer has are dropped from the prefilled ticks.
    pruneTicks();
    m_skipIfChanged = schedule.skipIfChanged;
    clearActiveSubmission();
    setShowingForm(true);
    // setShowingForm emits nothing when the form is already showing, so this emit makes sure the
    // view sees the edited state.
    emit formChanged();
}

// --- Submission -------------------------------------------------------------------------------------

std::optional<ScheduledPublish> ScheduleFormController::makeDraft() const
{
    if (!m_selectedSite)
        return std::nullopt;
    const ScheduleTimeContext context = now();
    ScheduledPublish draft;
    // Each draft gets a fresh id.
    draft.id = QUuid::createUuid();
    draft.connectionName = ScheduleFormRules::connectionNameForSite(*m_selectedSite, m_context.projects());
    draft.siteId = m_selectedSite->id;
    draft.siteName = m_selectedSite->displayName();
    draft.publishAt = m_publishAt;
    draft.timeZoneID = QString::fromUtf8(context.zone.id());
    draft.domains = targets();
    draft.skipIfChanged = m_skipIfChanged;
    draft.createdAt = context.now;
    return draft;
}

void ScheduleFormController::noteTimeTooClose()
{
    const ScheduleTimeContext context = now();
    // The publish time moves to the earliest one the rules allow in the context's zone, and the
    // notice reports that new time.
    setPublishAt(ScheduleTimeRules::earliestPublishTime(context.now, context.zone));
    ConfirmRequest notice;
    notice.title = u"That time is no longer available"_s;
    notice.message = u"It was too close to now, so it's now set for "_s
        + publishTimeText(m_publishAt, QString::fromUtf8(context.zone.id()), context.locale, context.zone)
        + u". Review it and schedule again."_s;
    notice.confirmLabel = u"Back to editing"_s;
    notice.isNotice = true;
    notice.icon = u"calendar-schedule"_s;
    // A notice has nothing to run when it is confirmed.
    notice.action = [] {};
    m_context.present(std::move(notice));
}

void ScheduleFormController::confirmSchedule()
{
    if (!submitEnabled())
        return;
    const ScheduleTimeContext context = now();
    // The lead time is checked before the confirmation is shown, and again when it is accepted.
    if (!ScheduleTimeRules::isLeadTimeAcceptable(m_publishAt, context.now)) {
        noteTimeTooClose();
        return;
    }
    // Dereferencing is sound here, because submitEnabled has already required a site.
    const ScheduledPublish draft = *makeDraft();
    const SiteRecord site = *m_selectedSite;
    ConfirmRequest request;
    request.title = u"Schedule this publish?"_s;
    request.message = ScheduleFormRules::confirmationMessage(draft, m_context.cloudScheduling(), context);
    request.confirmLabel = u"Schedule Publish"_s;
    request.icon = u"calendar-schedule"_s;
    QPointer<ScheduleFormController> self(this);
    // The draft and the site are captured as they were when the dialog opened.
    request.action = [self, draft, site] {
        if (self)
            self->submitSchedule(draft, site);
    };
    m_context.present(std::move(request));
}

void ScheduleFormController::submitSchedule(ScheduledPublish draft, const SiteRecord &site)
{
    // The user may have waited on the confirmation until the time came too close.
    if (!ScheduleTimeRules::isLeadTimeAcceptable(m_publishAt, now().now)) {
        noteTimeTooClose();
        return;
    }
    // A second confirmation while a submission is running is ignored.
    if (m_submissionInProgress)
        return;
    // The new id ties every later result to this submission; clearing or starting another one
    // makes owns() reject it.
    const QUuid submissionID = QUuid::createUuid();
    m_activeSubmissionID = submissionID;
    m_activeOperationID.reset();
    m_supersedingID.reset();
    m_submissionError.reset();
    setSubmissionInProgress(true);
    emit formChanged();
    // The identity at the start is passed along, so the coroutine can tell when the account
    // changed during its waits.
    runSubmission(std::move(draft), site, submissionID, m_context.identity());
}

ConfirmRequest ScheduleFormController::siteStateUnreadableNotice()
{
    ConfirmRequest notice;
    notice.title = u"Couldn't read the site's state"_s;
    notice.message = u"Paranoid mode needs the site's current state, and it couldn't be read just now. "
                     u"Try again, or turn Paranoid mode off to schedule anyway."_s;
    notice.confirmLabel = u"Back to editing"_s;
    notice.isNotice = true;
    notice.icon = u"warning-triangle"_s;
    notice.action = [] {};
    return notice;
}

QCoro::Task<> ScheduleFormController::runSubmission(ScheduledPublish draft, SiteRecord site, QUuid submissionID,
                                                    std::optional<CloudAuthSnapshot> start)
{
    QPointer<ScheduleFormController> self(this);
    // The skip-if-changed option needs the site's last-updated moment as a baseline before the
    // schedule is sent.
    if (draft.skipIfChanged) {
        QPointer<SchedulingContext> context(&m_context);
        const std::optional<QDateTime> lastUpdated = co_await m_context.fetchSiteLastUpdated(site.id);
        if (!self) {
            // The form went with its screen (a tab switch) after the user confirmed: the publish
            // is still scheduled, under the account it was confirmed for, with nothing left to
            // show its outcome. One that cannot be scheduled says why, or the user would take it
            // for scheduled.
            if (!context || context->identity() != start)
                co_return;
            if (!lastUpdated) {
                context->present(siteStateUnreadableNotice());
                co_return;
            }
            draft.baselineLastUpdated = *lastUpdated;
            context->replaceSchedule(draft);
            co_return;
        }
        // A submission that lost the form meanwhile leaves it alone: the form's state is now
        // another submission's, or none's.
        if (!owns(submissionID))
            co_return;
        // The account changed during the fetch: the form shows the account error and sends
        // nothing.
        if (m_context.identity() != start) {
            m_submissionError = accountChangedError;
            setSubmissionInProgress(false);
            emit formChanged();
            co_return;
        }
        // The site's state could not be read: a notice explains it and the form is unlocked, with
        // no error kept on it.
        if (!lastUpdated) {
            m_context.present(siteStateUnreadableNotice());
            setSubmissionInProgress(false);
            co_return;
        }
        draft.baselineLastUpdated = *lastUpdated;
    }
    // When skip-if-changed is off, control comes here without any wait, so ownership and the
    // account are checked on this path too.
    if (!owns(submissionID))
        co_return;
    if (m_context.identity() != start) {
        setSubmissionInProgress(false);
        co_return;
    }
    const ScheduleOperationStatus started = m_context.replaceSchedule(draft);
    // The operation id is kept, so refreshUncertainOutcome can ask about it later.
    m_activeOperationID = started.id;
    const QUuid operationID = started.id;
    const std::optional<ScheduleOperationStatus> settled = co_await m_context.awaitOperation(operationID);
    if (!self)
        co_return;
    // When waiting yields no settled status, the status returned at the start is applied instead.
    applyOperationStatus(settled.value_or(started), submissionID);
}

void ScheduleFormController::applyOperationStatus(const ScheduleOperationStatus &status, const QUuid &submissionID)
{
    if (!owns(submissionID))
        return;
    setSubmissionInProgress(false);
    const std::optional<ScheduleSubmissionError> error = ScheduleTimeRules::submissionError(status, now());
    // No error means the schedule went through, and closing the form resets all its state.
    if (!error) {
        setShowingForm(false);
        return;
    }
    // For a superseded outcome, the id of the schedule that took its place is kept.
    if (status.outcome.which() == ScheduleOperationOutcome::Case::Superseded && status.outcome.schedule())
        m_supersedingID = status.outcome.schedule()->id;
    m_submissionError = error;
    emit formChanged();
}

void ScheduleFormController::refreshUncertainOutcome()
{
    // A refresh needs both a submission and an operation id, and none may be running already.
    if (!m_activeSubmissionID || !m_activeOperationID || m_submissionInProgress)
        return;
    setSubmissionInProgress(true);
    runRefresh(*m_activeSubmissionID, *m_activeOperationID);
}

QCoro::Task<> ScheduleFormController::runRefresh(QUuid submissionID, QUuid operationID)
{
    QPointer<ScheduleFormController> self(this);
    co_await m_context.refreshQueue();
    // The controller may be gone after the queue refresh, or the form may have moved on to another
    // submission.
    if (!self || !owns(submissionID))
        co_return;
    const std::optional<ScheduleOperationStatus> known = m_context.operationStatus(operationID);
    // When the context no longer knows the operation, an ambiguous outcome is built for it, so the
    // uncertain error shows again rather than a success.
    const ScheduleOperationStatus status = known.value_or(ScheduleOperationStatus{
        operationID,
        ScheduleOperationKind::replace(QUuid::createUuid(), m_selectedSite ? m_selectedSite->id : QString()),
        ScheduleOperationOutcome::ambiguous()});
    applyOperationStatus(status, submissionID);
}
