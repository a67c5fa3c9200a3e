// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/PublishingFlows.h"

#include "account/AccountModel.h"
#include "app/ActivityCenter.h"
#include "app/AuthorizeFlow.h"
#include "app/CloudSide.h"
#include "app/ConfirmQueue.h"
#include "app/ConnectingPill.h"
#include "model/ErrorLog.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"
#include "publishing/PublishAccessStore.h"

#include <QPointer>

#include <algorithm>

namespace {

// The cloud-off icon is the default for notices and for most questions; the Webflow icon appears
// only on the re-authorization question and the ready-to-reconnect notice.
const QString cloudOffIcon = QStringLiteral("cloud-off");
const QString webflowIcon = QStringLiteral("globe-app-network");

// Publishing's notices carry the cloud-off icon unless one says otherwise.
ConfirmRequest notice(const QString &title, const QString &message, const QString &icon = cloudOffIcon)
{
    return ConfirmRequest::notice(title, message, icon);
}

// Builds a two-button request whose confirm runs `action`; callers set other fields, such as the
// cancel label or the destructive flag, on the returned copy.
ConfirmRequest question(const QString &title, const QString &message, const QString &confirmLabel,
                        const QString &icon, std::function<void()> action)
{
    ConfirmRequest request;
    request.title = title;
    request.message = message;
    request.confirmLabel = confirmLabel;
    request.icon = icon;
    request.action = std::move(action);
    return request;
}

// Turns the views' empty strings into absent values. For example, startConnect("", "", "Blog", "")
// yields no site id, so the connect skips every check of existing access for a site.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// The authorizer and the cloud side are held by reference, so both must outlive these flows; the
// services are copied in.
PublishingFlows::PublishingFlows(FlowServices services, AuthorizeFlow &authorizer, CloudSide &cloud, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_authorizer(authorizer)
    , m_cloud(cloud)
{
}

// A snapshot is taken when an operation starts and compared against this later, to decide whether
// its result may still be written.
std::optional<PublishingFlows::AppCloudAuthSnapshot> PublishingFlows::currentCloudAuth() const
{
    return m_cloud.currentCloudAuth();
}

bool PublishingFlows::isCurrentCloudAuth(const AppCloudAuthSnapshot &snapshot) const
{
    return m_cloud.isCurrentCloudAuth(snapshot);
}

// --- Connect -------------------------------------------------------------------------------------

std::function<void()> PublishingFlows::connectAgain(const PublishConnectParams &params, bool preconfirmed)
{
    // The action captures a copy of the params and a guarded pointer. If the flows are destroyed
    // before the user confirms, running it does nothing.
    return [alive = QPointer<PublishingFlows>(this), params, preconfirmed] {
        if (alive)
            alive->connectPublishing(params, preconfirmed);
    };
}

// The callback does nothing, and preconfirmed is false, so a site that already has live access
// still gets the re-authorization question.
void PublishingFlows::startConnect(const QString &siteID, const QString &siteName, const QString &label,
                                   const QString &mcpName)
{
    connectPublishing({unlessEmpty(siteID), unlessEmpty(siteName), label, unlessEmpty(mcpName), [] {}}, false);
}

// m_params outlives the operation, so this reruns the last connect after it ended; before any
// connect it does nothing.
void PublishingFlows::retryPublishingConnect()
{
    if (m_params)
        connectPublishing(*m_params, false);
}

QCoro::Task<> PublishingFlows::connectPublishing(PublishConnectParams params, bool preconfirmed)
{
    QPointer<PublishingFlows> alive(this);
    // The object may be destroyed while the session refresh is suspended, so every resume below
    // checks the guarded pointer first.
    const AccountModel::CloudSessionState session = co_await m_services.account.refreshSession();
    if (!alive)
        co_return;

    switch (session.kind) {
    case AccountModel::SessionKind::Checking:
    // Both undecided states offer the same retry, which restarts the whole connect, session check
    // included, with the same preconfirmed flag.
    case AccountModel::SessionKind::TemporarilyUnavailable: {
        ConfirmRequest retry = question(
            QStringLiteral("Couldn't verify your sign-in"),
            QStringLiteral("Quorvane remembers your account, but couldn't confirm this computer's cloud session. Check your "
                           "connection and try again."),
            QStringLiteral("Try Again"), cloudOffIcon, connectAgain(params, preconfirmed));
        retry.cancelLabel = QStringLiteral("Not Now");
        m_services.confirms.present(std::move(retry));
        co_return;
    }
    case AccountModel::SessionKind::SignedOut:
    case AccountModel::SessionKind::ReauthenticationRequired:
        // The reason follows what this machine remembers, not how the session ended.
        m_cloud.requestSignIn(m_services.account.hasProfile() ? signInAgainReason : signInReason,
                              connectAgain(params, preconfirmed));
        co_return;
    // Only an authenticated session falls through to start the operation.
    case AccountModel::SessionKind::Authenticated:
        break;
    }

    // Bind the model to the session's account before anything is read for it.
    const std::optional<AppCloudAuthSnapshot> applied = currentCloudAuth();
    // The model is rebound when no identity is applied or the applied user differs. The snapshot
    // is then read again because the change may replace it; without one the connect stops
    // silently.
    if (!applied || applied->userID != session.userID)
        m_cloud.applyCloudAuthChange(session.userID);
    const std::optional<AppCloudAuthSnapshot> snapshot = currentCloudAuth();
    if (!snapshot)
        co_return;

    // The old operation is cancelled before setOperation runs, because the cancellation reads
    // m_auth and is handed m_connectSheet, and setOperation overwrites one and clears the other.
    if (m_operationID)
        cancelPublishConnectOperation(*m_operationID, m_connectSheet);
    cancelConnectTask();
    // A fresh id per connect is what lets finishPublishConnect and the cancellation review tell an
    // old run from the current one.
    const QUuid operationID = QUuid::createUuid();
    setOperation(operationID, snapshot);
    m_params = params;
    // m_params is set before this signal, so canRetryConnect already reads true when views react.
    Q_EMIT publishConnectParamsChanged();
    // Runs on by itself; the operation id, not the task, decides what it may still write.
    runPublishConnect(operationID, *snapshot, std::move(params), preconfirmed,
                      ConnectTask::replace(m_publishConnectTask));
}

bool PublishingFlows::isCurrentPublishConnect(const QUuid &operationID, const AppCloudAuthSnapshot &snapshot,
                                              const ConnectTask &task) const
{
    return m_operationID == operationID && !task.cancelled && isCurrentCloudAuth(snapshot);
}

QCoro::Task<> PublishingFlows::runPublishConnect(QUuid operationID, AppCloudAuthSnapshot snapshot,
                                                 PublishConnectParams params, bool preconfirmed,
                                                 std::shared_ptr<ConnectTask> task)
{
    QPointer<PublishingFlows> alive(this);
    PublishAccessStore &store = m_services.publishAccess;
    // The result says whether the access state was read; the branches below trust the store's
    // lists only when it was.
    const bool read = co_await store.refresh();
    if (!alive)
        co_return;

    // A run that is no longer current skips every branch but still reaches finishPublishConnect,
    // which ignores ids other than the current one.
    if (isCurrentPublishConnect(operationID, snapshot, *task)) {
        if (!read) {
            // Without a trustworthy state, opening Webflow could replace a live grant unasked.
            m_services.confirms.present(notice(
                QStringLiteral("Couldn't check publishing access"),
                QStringLiteral("Quorvane couldn't safely determine whether this site already has publishing access, "
                               "so it did not open Webflow authorization. Sign in, check your connection, and try "
                               "again.")));
        } else if (store.available() && !store.oauthRecoveryAttempts().isEmpty()) {
            // Pending OAuth recovery comes first, ahead of revocation and the live-access
            // question; the reset carries the params so confirming it reconnects this same target.
            resetWebflowConnection(params);
        } else if (params.siteID && store.available() && store.pendingRevocationSiteIDs().contains(*params.siteID)) {
            // The conditions are already checked here, so this always presents the retry-cleanup
            // question.
            refuseWhileRevocationPending(*params.siteID, params.label, params.mcpName.value_or(QString()));
        } else if (params.siteID && !preconfirmed && store.hasPublishingAccess(params.siteID)) {
            // Confirming starts a new connect with preconfirmed true so this question is not asked
            // again; this run itself ends at finishPublishConnect below.
            m_services.confirms.present(question(
                QStringLiteral("Re-authorize publishing for ") + params.label + u'?',
                QStringLiteral("Publishing access for this site is already live. Re-authorization replaces the "
                               "current Webflow grant and refreshes its site and domain access."),
                QStringLiteral("Re-authorize"), webflowIcon, connectAgain(params, true)));
        } else {
            // Awaited so the operation is finished only after the connect's result has been
            // written.
            co_await performPublishConnect(params, snapshot, operationID, task);
            if (!alive)
                co_return;
        }
    }
    finishPublishConnect(operationID);
}

QCoro::Task<> PublishingFlows::performPublishConnect(PublishConnectParams params, AppCloudAuthSnapshot snapshot,
                                                     QUuid operationID, std::shared_ptr<ConnectTask> task)
{
    if (!isCurrentPublishConnect(operationID, snapshot, *task))
        co_return;
    QPointer<PublishingFlows> alive(this);
    ConnectingPill &pill = m_services.connectingPill;
    // A connect opens its own activity sheet, so any connecting pill is dismissed and unsuppressed
    // first.
    pill.dismiss();
    pill.setSuppressed(false);
    ActivityCenter &activity = m_services.activity;
    const QUuid sheet = activity.open(ActivitySheet::Kind::connectingPublishing,
                                      QStringLiteral("Connecting publishing for ") + params.label, params.label,
                                      connectNote);
    // Recorded so that a cancellation of this operation reviews into this sheet.
    m_connectSheet = sheet;

    PublishAccessStore &store = m_services.publishAccess;
    // Yields the site id the grant landed on, or nothing when the connect did not complete.
    const std::optional<QString> landed = co_await store.connect(params.siteID, params.siteName, params.label,
                                                                 operationID);
    if (!alive)
        co_return;
    // Re-evaluated before each write instead of once, so a cancellation or account change between
    // writes stops everything after it.
    const auto current = [&] { return isCurrentPublishConnect(operationID, snapshot, *task); };
    if (!current()) {
        // Replaced: nothing of its result is recorded. Its sheet, when still up, waits for the
        // review of its cancellation; with none to come it ends here, never left running.
        if (!m_cancellationIDs.contains(operationID))
            endReplacedSheet(sheet);
        co_return;
    }
    // The operation itself is cleared by runPublishConnect's finishPublishConnect; only the sheet
    // ends here.
    if (!landed) {
        activity.appendActivityLog(QStringLiteral("✕ ") + store.lastError().value_or(connectNotCompletedSentence)
                                       + u'\n',
                                   sheet);
        activity.finishActivity(sheet, ActivitySheet::Outcome::failure);
        co_return;
    }

    // The grant may have landed on another site than asked: the landed one is what is recorded.
    const QString name = store.siteNames().contains(*landed) ? store.siteNames().value(*landed)
                                                             : params.siteName.value_or(params.label);
    // A read-only directory or project store skips its write; the grant stays on the backend.
    (void)m_services.siteDirectory.markPublishingConnected(*landed, name);
    // Without an MCP name, or when no project has that name, no project's site changes.
    if (params.mcpName) {
        if (!current())
            co_return;
        if (const std::optional<Project> project = m_services.projectStore.projectForMCPName(*params.mcpName))
            (void)m_services.projectStore.setSiteId(project->id, *landed);
    }
    if (!current())
        co_return;
    activity.appendActivityLog(QStringLiteral("✓ Publishing connected for ") + params.label + QStringLiteral(".\n"),
                               sheet);
    activity.finishActivity(sheet, ActivitySheet::Outcome::success);
    // The callback runs only after success is logged and while the operation is still current.
    if (current() && params.onConnected)
        params.onConnected();
}

void PublishingFlows::endReplacedSheet(const std::optional<QUuid> &sheet)
{
    ActivityCenter &activity = m_services.activity;
    // Only the shown sheet is touched, and only while it is still running; a sheet that has
    // already finished, or one that is not shown, is left as it is.
    if (sheet && activity.sheet() && activity.sheet()->id == *sheet
        && activity.sheet()->outcome == ActivitySheet::Outcome::running)
        activity.finishActivity(*sheet, ActivitySheet::Outcome::failure);
}

void PublishingFlows::finishPublishConnect(const QUuid &operationID)
{
    // A stale run ending after a newer connect started would otherwise clear the newer operation.
    // For example, if run X finishes while Y is current, nothing happens.
    if (m_operationID != operationID)
        return;
    // Only this object's reference is dropped; running coroutines keep their own shared copy of
    // the task.
    m_publishConnectTask.reset();
    setOperation(std::nullopt, std::nullopt);
    // A notice of a cancelled connect held back while this one ran may show now.
    m_cloud.presentQueuedOAuthCancellationNotice();
}

void PublishingFlows::cancelConnectTask()
{
    if (!m_publishConnectTask)
        return;
    // The flag is shared with the coroutines holding the task, so their next
    // isCurrentPublishConnect check fails even if the id still matched.
    m_publishConnectTask->cancelled = true;
    m_publishConnectTask.reset();
}

void PublishingFlows::setOperation(const std::optional<QUuid> &operationID,
                                   const std::optional<AppCloudAuthSnapshot> &auth)
{
    // The sheet belongs to the operation: a new or ended one has opened none yet.
    m_connectSheet.reset();
    if (m_operationID == operationID && m_auth == auth)
        return;
    m_operationID = operationID;
    m_auth = auth;
    Q_EMIT publishConnectChanged();
}

void PublishingFlows::tearDownConnect()
{
    // Store-side cancellations here register no review, and the cleared set makes any review that
    // still arrives return at its first check.
    m_services.publishAccess.cancelAllConnects();
    cancelConnectTask();
    setOperation(std::nullopt, std::nullopt);
    // An outcome of the previous account finds nothing awaiting it.
    m_cancellationIDs.clear();
}

void PublishingFlows::cancelConnectFor(const QUuid &activityId)
{
    Q_UNUSED(activityId);
    // Whatever sheet was cancelled, a review writes only into the one the operation opened.
    if (m_operationID)
        cancelPublishConnectOperation(*m_operationID, m_connectSheet);
    cancelConnectTask();
    setOperation(std::nullopt, std::nullopt);
}

void PublishingFlows::cancelPublishConnectOperation(const QUuid &operationID, const std::optional<QUuid> &activityId)
{
    PublishAccessStore &store = m_services.publishAccess;
    // With no identity to check a review against, the operation is cancelled without one.
    if (!m_auth) {
        (void)store.cancelConnect(operationID);
        return;
    }
    // The id is recorded before asking the store and removed again when the store does not know
    // the operation, so only cancellations that will report stay awaited.
    m_cancellationIDs.insert(operationID);
    const bool known = store.cancelConnect(
        operationID, [alive = QPointer<PublishingFlows>(this), operationID, snapshot = *m_auth,
                      activityId](OAuthCancellationOutcome outcome) {
            if (alive)
                alive->reviewPublishConnectCancellation(outcome, operationID, snapshot, activityId);
        });
    if (!known)
        m_cancellationIDs.remove(operationID);
}

// --- Disconnect ----------------------------------------------------------------------------------

void PublishingFlows::startDisconnect(const QString &siteID, const QString &mcpName)
{
    disconnectPublishing(siteID, unlessEmpty(mcpName));
}

QCoro::Task<> PublishingFlows::disconnectPublishing(QString siteID, std::optional<QString> mcpName)
{
    // The identity is taken before the backend call; the outcome is dropped if the account changed
    // or the app is closing by the time it returns.
    const std::optional<AppCloudAuthSnapshot> snapshot = currentCloudAuth();
    if (!snapshot)
        co_return;
    QPointer<PublishingFlows> alive(this);
    const PublishAccessStore::DisconnectOutcome outcome = co_await m_services.publishAccess.disconnect(siteID);
    if (!alive || !isCurrentCloudAuth(*snapshot) || m_services.closing())
        co_return;

    // The project concerned: the one named, else the first whose site is this one.
    const QList<Project> &projects = m_services.projectStore.projects();
    std::optional<Project> project;
    if (mcpName)
        project = m_services.projectStore.projectForMCPName(*mcpName);
    if (!project) {
        // A project's site is the record it works on, else the site it is bound to.
        const auto onSite = [&](const Project &candidate) {
            const std::optional<SiteRecord> record = m_authorizer.scope().siteRecord(candidate);
            const std::optional<QString> resolved = record ? std::optional<QString>(record->id) : candidate.siteId;
            return resolved == siteID;
        };
        const auto found = std::find_if(projects.cbegin(), projects.cend(), onSite);
        if (found != projects.cend())
            project = *found;
    }

    using Kind = PublishAccessStore::DisconnectOutcome::Kind;
    ProjectStore &projectStore = m_services.projectStore;
    switch (outcome.kind) {
    // The site is marked disconnected locally, though cleanup is still pending; the message lands
    // on the project as a retryable issue, or in a notice when no project uses the site.
    case Kind::RevocationPending:
        (void)m_services.siteDirectory.setPublishingConnectedAt(std::nullopt, siteID);
        if (!project)
            m_services.confirms.present(
                notice(QStringLiteral("Publishing disabled; cleanup pending"), outcome.message));
        else if (isCurrentCloudAuth(*snapshot))
            (void)projectStore.setIssue(revocationPendingIssue + outcome.message, project->mcpName,
                                        Project::IssueRecovery::retryPublishingDisconnect);
        break;
    // A failure leaves the site's connected state alone and only reports.
    case Kind::Failed:
        if (!project)
            m_services.confirms.present(
                notice(QStringLiteral("Couldn't confirm publishing disconnect"), outcome.message));
        else
            (void)projectStore.setIssue(disconnectFailedIssue + outcome.message, project->mcpName,
                                        Project::IssueRecovery::retryPublishingDisconnect);
        break;
    case Kind::Disconnected:
    case Kind::AlreadyDisconnected:
        (void)m_services.siteDirectory.setPublishingConnectedAt(std::nullopt, siteID);
        // Only the issue this flow wrote goes; an issue about the site itself stays.
        if (project && project->issueRecovery == Project::IssueRecovery::retryPublishingDisconnect
            && isCurrentCloudAuth(*snapshot))
            (void)projectStore.setIssue(std::nullopt, project->mcpName);
        break;
    }
}

bool PublishingFlows::refuseWhileRevocationPending(const QString &siteID, const QString &name, const QString &mcpName)
{
    const PublishAccessStore &store = m_services.publishAccess;
    // An unavailable store counts as nothing pending, so the caller may go on.
    if (siteID.isEmpty() || !store.available() || !store.pendingRevocationSiteIDs().contains(siteID))
        return false;
    m_services.confirms.present(question(
        QStringLiteral("Publishing disconnect is still finishing"),
        QStringLiteral("Publishing is already disabled for ") + name
            + QStringLiteral(". Finish revocation cleanup before connecting it again."),
        QStringLiteral("Retry Cleanup"), cloudOffIcon,
        [alive = QPointer<PublishingFlows>(this), siteID, mcpName = unlessEmpty(mcpName)] {
            if (alive)
                alive->disconnectPublishing(siteID, mcpName);
        }));
    return true;
}

// --- Reset and review ----------------------------------------------------------------------------

void PublishingFlows::offerWebflowConnectionReset()
{
    // With no OAuth attempts awaiting recovery there is nothing to reset. With them, the last
    // connect's params are used; when none ran, the reset ends in the ready notice.
    if (m_services.publishAccess.oauthRecoveryAttempts().isEmpty())
        return;
    resetWebflowConnection(m_params);
}

void PublishingFlows::resetWebflowConnection(std::optional<PublishConnectParams> params)
{
    // The provider label is named twice in the message: as the authorization's owner and as the
    // entry to remove.
    const QString provider = m_services.publishAccess.recoveryProviderLabel();
    ConfirmRequest reset = question(
        QStringLiteral("Reset the Webflow connection"),
        QStringLiteral("Webflow may have created an authorization for ") + provider
            + QStringLiteral(" that Quorvane did not receive. In Webflow, open Apps & Integrations and remove ")
            + provider
            + QStringLiteral(". Removing Webflow MCP may also disconnect your other MCP connections. Then return here "
                             "and confirm. Scheduled publishing stays disabled until each needed site is reconnected."),
        QStringLiteral("I've Removed It"), cloudOffIcon,
        [alive = QPointer<PublishingFlows>(this), params = std::move(params)] {
            if (alive)
                alive->completeWebflowConnectionReset(params);
        });
    // Marked destructive, since removing the entry in Webflow may also disconnect other MCP
    // connections.
    reset.isDestructive = true;
    m_services.confirms.present(std::move(reset));
}

QCoro::Task<> PublishingFlows::completeWebflowConnectionReset(std::optional<PublishConnectParams> params)
{
    const std::optional<AppCloudAuthSnapshot> snapshot = currentCloudAuth();
    if (!snapshot)
        co_return;
    QPointer<PublishingFlows> alive(this);
    // Only an acknowledged reset clears the recovery state; the result is ignored if the account
    // changed meanwhile.
    const bool acknowledged = co_await m_services.publishAccess.acknowledgeRecoveryAttempts();
    if (!alive || !isCurrentCloudAuth(*snapshot))
        co_return;
    if (!acknowledged) {
        m_services.confirms.present(
            notice(QStringLiteral("Couldn't reset publishing access"),
                   QStringLiteral("Quorvane could not record the Webflow reset safely. Check your connection and try "
                                  "again.")));
    } else if (params) {
        // From the beginning, session check and re-authorization question included.
        co_await connectPublishing(std::move(*params), false);
    } else {
        // Without params there is no single target to reconnect, so the user is told to connect
        // each site again.
        m_services.confirms.present(
            notice(QStringLiteral("Ready to reconnect"),
                   QStringLiteral("The uncertain authorization was cleared. Connect publishing again for each needed "
                                  "site to create and validate fresh credentials."),
                   webflowIcon));
    }
}

void PublishingFlows::reviewPublishConnectCancellation(OAuthCancellationOutcome outcome, const QUuid &operationID,
                                                       const AppCloudAuthSnapshot &snapshot,
                                                       const std::optional<QUuid> &activityId)
{
    // Each outcome is reviewed once, and only while someone waits for it.
    if (!m_cancellationIDs.remove(operationID))
        return;
    if (!isCurrentCloudAuth(snapshot))
        return;
    // The review applies only when no operation runs or this one is still it.
    if (m_operationID && *m_operationID != operationID) {
        // A newer connect owns the screen; the cancelled one's sheet, if still up, ends quietly.
        endReplacedSheet(activityId);
        return;
    }
    // Any outcome other than ReconciliationRequired is treated as a confirmed cancellation.
    const bool needsReview = outcome == OAuthCancellationOutcome::ReconciliationRequired;
    const QString message = needsReview ? needsReviewMessage : cancelledReview;
    ActivityCenter &activity = m_services.activity;
    // The review goes into the sheet only while that sheet is the one shown. A review that needs
    // attention ends it as a warning; a confirmed cancellation ends it as failed if still running.
    if (activityId && activity.sheet() && activity.sheet()->id == *activityId) {
        activity.appendActivityLog(u'\n' + message + u'\n', *activityId);
        // No operation is behind the sheet any more: it never stays running.
        if (needsReview)
            activity.finishActivity(*activityId, ActivitySheet::Outcome::warning);
        else
            endReplacedSheet(activityId);
        return;
    }
    // With the sheet gone, only an outcome that needs review is told; a confirmed cancellation
    // passes silently.
    if (needsReview)
        m_services.confirms.present(notice(QStringLiteral("Publishing authorization needs review"), message));
}

// --- Error report --------------------------------------------------------------------------------

void PublishingFlows::sendErrorReport(std::optional<QString> logTail)
{
    const std::optional<AccountProfile> &profile = m_services.account.profile();
    // The address is included only when a profile exists; the second argument is always left empty
    // here.
    m_services.errorLog.sendReport(profile ? std::optional<QString>(profile->email) : std::nullopt, std::nullopt,
                                   std::move(logTail));
}
