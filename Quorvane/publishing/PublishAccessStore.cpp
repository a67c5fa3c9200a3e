// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "publishing/PublishAccessStore.h"

#include "backend/BackendClient.h"
#include "foundation/Clock.h"
#include "foundation/StoreFile.h"
#include "model/ErrorLog.h"
#include "platform/ConsentBrowser.h"
#include "publishing/CancellationReceiptFile.h"
#include "publishing/ConnectingPillControl.h"
#include "publishing/PublishAccessCalls.h"

#include <QDir>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Log areas handed to record(), one for each operation whose failures reach the error log.
const QString disconnectArea = u"webflow-disconnect"_s;
const QString recoveryArea = u"webflow-oauth-recovery"_s;
const QString siteStateArea = u"site-state"_s;
const QString receiptArea = u"oauth-cancellation-receipt"_s;

// Builds a DisconnectOutcome with an empty message by default; only the RevocationPending and
// Failed paths pass a sentence.
PublishAccessStore::DisconnectOutcome outcome(PublishAccessStore::DisconnectOutcome::Kind kind,
                                              const QString &message = {})
{
    return {kind, message};
}

PublishAccessStore::DisconnectOutcome failed(const QString &message)
{
    return outcome(PublishAccessStore::DisconnectOutcome::Kind::Failed, message);
}

// The Failed outcome that each disconnect step returns when the store is gone or the identity
// moved during an await.
PublishAccessStore::DisconnectOutcome accountChanged()
{
    return failed(PublishAccessStore::accountChangedSentence);
}

} // namespace

// Each empty seam falls back to its production default. Members initialize in declaration order,
// so m_ownBrowser must stay declared before m_browser: m_browser takes m_ownBrowser.get() when no
// browser seam is given, and is null-owned otherwise.
PublishAccessStore::PublishAccessStore(ErrorLog &errorLog, const Clock &clock, const QString &folder,
                                       ConnectingPillControl &pill, std::optional<QUrl> backendURL, Seams seams,
                                       QObject *parent)
    : QObject(parent)
    , m_errorLog(errorLog)
    , m_clock(clock)
    , m_pill(pill)
    , m_backendURL(std::move(backendURL))
    , m_grantRefreshInvoker(std::move(seams.grantRefreshInvoker))
    , m_oauthReceiptWriter(seams.oauthReceiptWriter ? std::move(seams.oauthReceiptWriter) : ReceiptWriter([](const QByteArray &bytes, const QString &path) {
          // Its result follows the ReceiptWriter rule: persistCancellationReceipts treats any
          // nonzero value as a failed save.
          return CancellationReceiptFile::writeReceiptAtomically(bytes, path);
      }))
    , m_delay(seams.delay ? std::move(seams.delay) : ContinuousClock::stoppableDelay())
    , m_ownBrowser(seams.browser ? nullptr : std::make_unique<SystemConsentBrowser>())
    , m_browser(seams.browser ? seams.browser : m_ownBrowser.get())
    , m_oauthReceiptURL(QDir(folder).filePath(receiptFileName))
{
    // The result is not checked here; a folder that could not be made shows up in the load's
    // writable flag and issue.
    StoreFile::makeFolder(folder);
    // Read once, before any account is bound: the file holds the receipts of every account.
    const CancellationReceiptFile::Loaded loaded = CancellationReceiptFile::loadCancellationReceipts(m_oauthReceiptURL);
    // Receipts of every account, not just one, so later binds never need to reread the file.
    m_unresolved = loaded.receipts;
    // When the load reports the file as not writable, persistCancellationReceipts refuses every
    // save from the start.
    m_oauthReceiptPersistenceWritable = loaded.writable;
    assign(m_persistenceIssue, loaded.issue, &PublishAccessStore::persistenceIssueChanged);
}

// Delegates with an empty Seams, so every seam takes its production default.
PublishAccessStore::PublishAccessStore(ErrorLog &errorLog, const Clock &clock, const QString &folder,
                                       ConnectingPillControl &pill, std::optional<QUrl> backendURL, QObject *parent)
    : PublishAccessStore(errorLog, clock, folder, pill, std::move(backendURL), Seams{}, parent)
{
}

// The tasks still waiting (expiries, cancels, connects) hold the store weakly and find it gone.
PublishAccessStore::~PublishAccessStore() = default;

// --- Identity ---------------------------------------------------------------------------------

void PublishAccessStore::bindAccount(std::optional<QUuid> userID, qint64 authGeneration)
{
    // Taken even for the same user: a snapshot such as {U, 3} stops being current after
    // bindAccount(U, 4), so a refresh in flight under generation 3 drops its result.
    m_authGeneration = authGeneration;
    if (userID == m_boundUserID)
        return;
    // The handlers belong to the departing account's views; the cancellations themselves settle.
    m_activeConnectOperationID.reset();
    m_cancellationHandlers.clear();
    m_pill.dismiss();
    // Each reset notifies only when the value changes. A refresh still running for the old user
    // then fails isCurrentIdentity and leaves this reset in place, isChecking included.
    assign(m_connectedSiteIDs, {}, &PublishAccessStore::connectedSiteIDsChanged);
    assign(m_pendingRevocationSiteIDs, {}, &PublishAccessStore::pendingRevocationSiteIDsChanged);
    assign(m_recoveryRequiredSiteIDs, {}, &PublishAccessStore::recoveryRequiredSiteIDsChanged);
    assign(m_oauthRecoveryAttempts, {}, &PublishAccessStore::oauthRecoveryAttemptsChanged);
    assign(m_domains, {}, &PublishAccessStore::domainsChanged);
    assign(m_siteNames, {}, &PublishAccessStore::siteNamesChanged);
    assign(m_available, false, &PublishAccessStore::availableChanged);
    assign(m_isChecking, false, &PublishAccessStore::isCheckingChanged);
    assign(m_hasLoadedOnce, false, &PublishAccessStore::hasLoadedOnceChanged);
    setLastError(std::nullopt);
    // Set last, after all state of the previous account has been cleared.
    m_boundUserID = userID;
}

QCoro::Task<std::optional<CloudAuthSnapshot>> PublishAccessStore::captureAuthSnapshot()
{
    if (!m_client || !m_boundUserID)
        co_return std::nullopt;
    // Taken before the await, so the check after it can tell whether the user or generation moved
    // during the session read.
    const CloudAuthSnapshot remembered{*m_boundUserID, m_authGeneration};
    const QPointer<PublishAccessStore> self(this);
    // The store may be destroyed while this is awaited; self turns null in that case and nothing
    // after touches members.
    const BackendResult<BackendSession> session = co_await m_client->session();
    // The binding may have moved while the session was read.
    if (!self || !session || session.value().user.id != remembered.userID || m_boundUserID != remembered.userID
        || m_authGeneration != remembered.generation)
        co_return std::nullopt;
    co_return remembered;
}

QCoro::Task<bool> PublishAccessStore::isCurrentIdentity(CloudAuthSnapshot snapshot)
{
    // Cheap local check first: when the binding already moved, no session read is made. A missing
    // client also counts as not current.
    if (m_boundUserID != snapshot.userID || m_authGeneration != snapshot.generation || !m_client)
        co_return false;
    const QPointer<PublishAccessStore> self(this);
    const BackendResult<BackendSession> session = co_await m_client->session();
    // Rechecked after the await because the binding can move during the session read; a failed
    // session read gives false.
    co_return self && session && m_boundUserID == snapshot.userID && m_authGeneration == snapshot.generation
        && session.value().user.id == snapshot.userID;
}

// --- Grant state ------------------------------------------------------------------------------

bool PublishAccessStore::hasPublishingAccess(const std::optional<QString> &siteID) const
{
    // False when no site is given or the last read failed; a site that is both connected and
    // recovery-required has no access.
    return m_available && siteID && m_connectedSiteIDs.contains(*siteID) && !m_recoveryRequiredSiteIDs.contains(*siteID);
}

bool PublishAccessStore::isSettled() const
{
    return m_available && m_hasLoadedOnce && !m_isChecking;
}

QSet<QString> PublishAccessStore::trackedSiteIDs() const
{
    // A copy united with the other sets; a site present in several sets appears once.
    return QSet<QString>(m_connectedSiteIDs).unite(m_pendingRevocationSiteIDs).unite(m_recoveryRequiredSiteIDs);
}

// Attempts without a provider are skipped. Providers {webflow_mcp} give "Webflow MCP",
// {webflow_mcp, other} give the combined label, and no attempts or only other providers give
// "Quorvane".
QString PublishAccessStore::recoveryProviderLabel() const
{
    QSet<QString> providers;
    for (const OAuthRecoveryAttempt &attempt : m_oauthRecoveryAttempts) {
        if (attempt.provider)
            providers.insert(*attempt.provider);
    }
    const QString mcp = u"webflow_mcp"_s;
    if (providers == QSet<QString>{mcp})
        return u"Webflow MCP"_s;
    if (providers.contains(mcp))
        return u"Webflow MCP and Quorvane"_s;
    return u"Quorvane"_s;
}

QCoro::Task<bool> PublishAccessStore::refresh()
{
    const QPointer<PublishAccessStore> self(this);
    if (m_grantRefreshInvoker) {
        assign(m_isChecking, true, &PublishAccessStore::isCheckingChanged);
        // The local copy lives in the coroutine frame, so the callable stays alive for the whole
        // await even if the store goes away.
        const GrantRefreshInvoker invoker = m_grantRefreshInvoker;
        const bool answer = co_await invoker();
        // With the store gone, the invoker's answer is still returned but nothing is assigned.
        if (!self)
            co_return answer;
        assign(m_isChecking, false, &PublishAccessStore::isCheckingChanged);
        // A false answer clears available but keeps hasLoadedOnce from an earlier success.
        assign(m_available, answer, &PublishAccessStore::availableChanged);
        if (answer)
            assign(m_hasLoadedOnce, true, &PublishAccessStore::hasLoadedOnceChanged);
        co_return answer;
    }

    // Without a client or a bound user there is no snapshot either.
    const std::optional<CloudAuthSnapshot> snapshot = co_await captureAuthSnapshot();
    if (!self || !snapshot)
        co_return false;
    // Captured before the awaits so every read of this refresh goes to the same client.
    BackendClient *const client = m_client;
    assign(m_isChecking, true, &PublishAccessStore::isCheckingChanged);
    // Numbered before any read is awaited. Example: read 5 starts, read 6 starts and applies
    // (newest 6); when read 5 answers, 5 < 6 and it applies nothing.
    const quint64 read = ++m_grantReadsStarted;

    const BackendResult<QList<GrantRow>> grants = co_await PublishAccessCalls::readGrants(client);
    if (!self)
        co_return false;
    // The recovery read runs only after the grant read succeeded; either failure stops here.
    std::optional<BackendError> failure;
    // Left default-constructed when the grant read fails; it is only read after both reads
    // succeeded.
    BackendResult<QList<OAuthRecoveryAttempt>> attempts;
    if (!grants) {
        failure = grants.error();
    } else {
        attempts = co_await PublishAccessCalls::readRecoveryAttempts(client);
        if (!self)
            co_return false;
        if (!attempts)
            failure = attempts.error();
    }

    // Results for an identity that is gone are dropped whole, and a reset that ran meanwhile
    // stands (isChecking included).
    const bool current = co_await isCurrentIdentity(*snapshot);
    if (!self || !current)
        co_return false;
    // Reads overlap (a cloud refresh, a connect's check); an older one that answers after a newer
    // one has applied would put back what the newer one replaced. What stands is the newer read.
    if (read < m_newestGrantReadApplied)
        co_return m_available;
    if (failure) {
        assign(m_isChecking, false, &PublishAccessStore::isCheckingChanged);
        // A cancelled read marks nothing applied and keeps the previous availability; any other
        // failure counts as applied, so an older successful read answering later cannot bring
        // available back.
        if (failure->kind() != BackendError::Kind::Cancelled) {
            m_newestGrantReadApplied = read;
            assign(m_available, false, &PublishAccessStore::availableChanged);
        }
        co_return false;
    }
    m_newestGrantReadApplied = read;
    // Both values are known to hold here: failure is empty only when both reads succeeded.
    publishGrants(grants.value(), attempts.value());
    co_return true;
}

void PublishAccessStore::publishGrants(const QList<GrantRow> &grants, const QList<OAuthRecoveryAttempt> &attempts)
{
    // The state is rebuilt from scratch, so a site missing from this read leaves every set.
    QSet<QString> connected;
    QSet<QString> pendingRevocation;
    QSet<QString> recoveryRequired;
    QHash<QString, QList<PublishDomain>> domains;
    QHash<QString, QString> siteNames;
    for (const GrantRow &row : grants) {
        // A row without a status counts as Active.
        const GrantConnectionStatus status = row.connectionStatus.value_or(GrantConnectionStatus::Active);
        switch (status) {
        case GrantConnectionStatus::Active:
            connected.insert(row.siteID);
            // The first row of a site keeps its place.
            if (!domains.contains(row.siteID))
                domains.insert(row.siteID, row.domains.value_or(QList<PublishDomain>()));
            break;
        case GrantConnectionStatus::RevocationPending:
        case GrantConnectionStatus::RevocationConfirmed:
            pendingRevocation.insert(row.siteID);
            break;
        case GrantConnectionStatus::ReconciliationPending:
            recoveryRequired.insert(row.siteID);
            break;
        }
        // Names come from rows of any status; the first row with a name wins. A site with rows of
        // two statuses lands in both sets.
        if (row.siteName && !siteNames.contains(row.siteID))
            siteNames.insert(row.siteID, *row.siteName);
    }
    assign(m_connectedSiteIDs, connected, &PublishAccessStore::connectedSiteIDsChanged);
    assign(m_pendingRevocationSiteIDs, pendingRevocation, &PublishAccessStore::pendingRevocationSiteIDsChanged);
    assign(m_recoveryRequiredSiteIDs, recoveryRequired, &PublishAccessStore::recoveryRequiredSiteIDsChanged);
    assign(m_oauthRecoveryAttempts, attempts, &PublishAccessStore::oauthRecoveryAttemptsChanged);
    assign(m_domains, domains, &PublishAccessStore::domainsChanged);
    assign(m_siteNames, siteNames, &PublishAccessStore::siteNamesChanged);
    // The flags are assigned after the data, so handlers of these signals already see the new
    // sets.
    assign(m_available, true, &PublishAccessStore::availableChanged);
    assign(m_hasLoadedOnce, true, &PublishAccessStore::hasLoadedOnceChanged);
    assign(m_isChecking, false, &PublishAccessStore::isCheckingChanged);
}

// Separates a failed read (false) from an identity change (none); refresh alone returns false for
// both.
QCoro::Task<std::optional<bool>> PublishAccessStore::refreshUnder(CloudAuthSnapshot snapshot)
{
    const QPointer<PublishAccessStore> self(this);
    const bool refreshed = co_await refresh();
    if (!self)
        co_return std::nullopt;
    const bool current = co_await isCurrentIdentity(snapshot);
    if (!self || !current)
        co_return std::nullopt;
    co_return refreshed;
}

// --- Operations -------------------------------------------------------------------------------

QCoro::Task<PublishAccessStore::DisconnectOutcome> PublishAccessStore::disconnect(QString siteID)
{
    using Kind = DisconnectOutcome::Kind;
    const QPointer<PublishAccessStore> self(this);
    // Cleared first so a sentence from an earlier operation does not outlive this one.
    setLastError(std::nullopt);
    const std::optional<CloudAuthSnapshot> snapshot = co_await captureAuthSnapshot();
    if (!self)
        co_return accountChanged();
    // Also reached when the client's session is not the bound user's, not only when signed out.
    if (!snapshot)
        co_return failed(signInFirstSentence);
    // Captured while the snapshot is fresh and used for the disconnect call.
    BackendClient *const client = m_client;

    const DisconnectRequest request{siteID, snapshot->userID};
    const BackendResult<DisconnectResult> reply = co_await PublishAccessCalls::disconnect(client, request);
    if (!self)
        co_return accountChanged();
    const bool current = co_await isCurrentIdentity(*snapshot);
    if (!self || !current)
        co_return accountChanged();

    if (reply) {
        // The refresh's own answer does not matter here, only that the identity held.
        const std::optional<bool> refreshed = co_await refreshUnder(*snapshot);
        if (!refreshed)
            co_return accountChanged();
        // alreadyDisconnected is checked before disconnected; a reply that sets neither gives the
        // unconfirmed sentence without setting lastError.
        if (reply.value().alreadyDisconnected == true)
            co_return outcome(Kind::AlreadyDisconnected);
        if (reply.value().disconnected)
            co_return outcome(Kind::Disconnected);
        co_return failed(unconfirmedSentence);
    }

    // The log keeps what the server said; the user gets a sentence.
    const BackendError &error = reply.error();
    QString detail = error.message();
    std::optional<DisconnectFailure> failure;
    // Only a server error whose body is valid UTF-8 gets a detail such as "HTTP 409: <server
    // text>" and a parsed failure; any other error keeps its own message and no failure.
    if (error.kind() == BackendError::Kind::Server) {
        if (const std::optional<QString> body = utf8Text(error.body())) {
            detail = u"HTTP %1: %2"_s.arg(error.status()).arg(BackendError::serverText(*body));
            failure = DisconnectFailure::fromBody(error.body());
        }
    }

    if (failure && failure->isPendingRevocation()) {
        const std::optional<bool> refreshed = co_await refreshUnder(*snapshot);
        if (!refreshed)
            co_return accountChanged();
        // The server's own error text is preferred over the stock sentence.
        const QString message = failure->error ? BackendError::serverText(*failure->error) : revocationPendingSentence;
        setLastError(message);
        record(disconnectArea, detail);
        co_return outcome(Kind::RevocationPending, message);
    }

    // Nothing says how it ended: a fresh read of the grants decides.
    const std::optional<bool> refreshed = co_await refreshUnder(*snapshot);
    if (!refreshed)
        co_return accountChanged();
    // With a successful read: a site now pending revocation is RevocationPending, and a site in no
    // set at all is Disconnected. A failed read, or a site still connected or needing recovery,
    // falls through to the undetermined sentence.
    if (*refreshed && m_pendingRevocationSiteIDs.contains(siteID)) {
        setLastError(revocationPendingSentence);
        record(disconnectArea, detail);
        co_return outcome(Kind::RevocationPending, revocationPendingSentence);
    }
    if (*refreshed && !trackedSiteIDs().contains(siteID))
        co_return outcome(Kind::Disconnected);
    setLastError(undeterminedSentence);
    record(disconnectArea, detail);
    co_return failed(undeterminedSentence);
}

QCoro::Task<bool> PublishAccessStore::acknowledgeRecoveryAttempts()
{
    const QPointer<PublishAccessStore> self(this);
    const std::optional<CloudAuthSnapshot> snapshot = co_await captureAuthSnapshot();
    if (!self || !snapshot)
        co_return false;
    BackendClient *const client = m_client;
    // The list as it stands now: attempts that appear meanwhile wait for the next call.
    const QList<OAuthRecoveryAttempt> attempts = m_oauthRecoveryAttempts;
    // An empty list gives false, the same answer as a failure.
    if (attempts.isEmpty())
        co_return false;

    for (const OAuthRecoveryAttempt &attempt : attempts) {
        const RecoveryAcknowledgement parameters{attempt.state};
        // Sent one at a time; each later attempt waits for the previous acknowledgement.
        const BackendResult<bool> reply = co_await PublishAccessCalls::acknowledgeRecovery(client, parameters);
        if (!self)
            co_return false;
        // A failed call is logged and the state reread only while the identity still holds.
        if (!reply) {
            const bool current = co_await isCurrentIdentity(*snapshot);
            if (!self || !current)
                co_return false;
            record(recoveryArea, reply.error().message());
            co_await refresh();
            co_return false;
        }
        // A false acknowledgement stops the loop without a log line or a refresh.
        if (!reply.value())
            co_return false;
        const bool current = co_await isCurrentIdentity(*snapshot);
        if (!self || !current)
            co_return false;
    }
    // The acknowledged attempts leave the list only through this read.
    co_return co_await refresh();
}

QCoro::Task<std::optional<QDateTime>> PublishAccessStore::fetchSiteLastUpdated(QString siteID)
{
    const QPointer<PublishAccessStore> self(this);
    const std::optional<CloudAuthSnapshot> snapshot = co_await captureAuthSnapshot();
    if (!self || !snapshot)
        co_return std::nullopt;
    const SiteStateRequest request{siteID};
    const BackendResult<SiteState> reply = co_await PublishAccessCalls::readSiteState(m_client, request);
    if (!self)
        co_return std::nullopt;
    const bool current = co_await isCurrentIdentity(*snapshot);
    if (!self || !current)
        co_return std::nullopt;
    // A failure is logged only when the identity still holds; a result for a departed account is
    // dropped silently.
    if (!reply) {
        record(siteStateArea, reply.error().message());
        co_return std::nullopt;
    }
    co_return reply.value().lastUpdatedDate();
}

// --- Cancellation receipts --------------------------------------------------------------------

bool PublishAccessStore::persistCancellationReceipts(const OAuthCancellationReceiptMap &receipts)
{
    // Read-only lasts until the process ends: the file on disk may be the only evidence left.
    if (!m_oauthReceiptPersistenceWritable)
        return false;
    // A nonzero result is the writer's errno. The failure turns persistence read-only for the rest
    // of the process, so the log line and sentence come once and later calls return at the first
    // check.
    if (m_oauthReceiptWriter(PersistedOAuthCancellations::encode(receipts), m_oauthReceiptURL) != 0) {
        m_oauthReceiptPersistenceWritable = false;
        assign(m_persistenceIssue, std::optional(receiptSaveFailedSentence), &PublishAccessStore::persistenceIssueChanged);
        record(receiptArea, receiptSaveFailedLogMessage);
        return false;
    }
    // A successful write clears any issue, including one the load set.
    assign(m_persistenceIssue, std::optional<QString>(), &PublishAccessStore::persistenceIssueChanged);
    return true;
}

// --- Helpers ----------------------------------------------------------------------------------

void PublishAccessStore::setLastError(const std::optional<QString> &error)
{
    assign(m_lastError, error, &PublishAccessStore::lastErrorChanged);
}

void PublishAccessStore::record(const QString &area, const QString &message)
{
    // Stamped with the injected clock's current time.
    m_errorLog.record(area, message, m_clock.now());
}
