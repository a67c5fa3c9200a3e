// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "account/AccountModel.h"

#include "account/ProfileRow.h"
#include "account/SessionVault.h"
#include "account/SignInErrors.h"
#include "model/ErrorLog.h"
#include "foundation/Clock.h"
#include "platform/DataFolder.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The backend table that both the profile read in fetchProfile() and the opt-in update in
// applyMarketingOptIn() address.
const QString kProfiles = u"profiles"_s;

// Spaces and tabs only: a line break in a pasted code is left for the server to refuse.
QString withoutSpacesAndTabs(const QString &text)
{
    // Only U+0020 and tab count as blank, so QString::trimmed() is not used here. For example, "
    // 12 34\t" becomes "12 34", keeping the inner space.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    // When every character is blank, begin meets end and the slice is empty, so an empty code is
    // still sent to the backend.
    return text.sliced(begin, end - begin);
}

} // namespace

// The member initialisers run in declaration order, so m_clock is already bound when m_cache is
// built with it. environment.errorLog is dereferenced without a check, so a caller must supply it.
AccountModel::AccountModel(std::optional<BackendConfiguration> configuration, Environment environment,
                           QObject *parent)
    : QObject(parent)
    , m_clock(environment.clock ? *environment.clock : Clock::system())
    , m_errorLog(*environment.errorLog)
    , m_pause(environment.pause ? std::move(environment.pause) : ContinuousClock::stoppableDelay())
    , m_cache(environment.storageFolder.isEmpty() ? DataFolder::path() : environment.storageFolder, m_clock)
{
    // Without a configuration m_client stays null. Every later operation tests m_client first and
    // either does nothing or reports backendUnavailableSentence.
    if (!configuration) {
        // No client: account.json is neither read nor preserved.
        applySessionState({SessionKind::TemporarilyUnavailable, {}});
        return;
    }
    SessionStorage *storage = environment.sessionStorage;
    // A keyring vault is made only when the caller supplied no storage. m_ownedStorage is declared
    // before m_client, so it is destroyed after the client that uses it.
    if (!storage) {
        m_ownedStorage = std::make_unique<SessionVault>(SessionVault::backendSessionService);
        storage = m_ownedStorage.get();
    }
    BackendClient::Settings settings;
    settings.requestTimeout = environment.requestTimeout;
    settings.networkUp = std::move(environment.networkUp);
    settings.clock = &m_clock;
    // The client gets a pointer to m_clock, which is a member of this model and outlives the
    // client.
    m_client = std::make_unique<BackendClient>(configuration->url, configuration->publishableKey, storage, settings);
    // The cache is read only when a client exists. The session kind keeps its default, Checking,
    // until start() runs.
    loadCache();
}

AccountModel::~AccountModel() = default;

void AccountModel::loadCache()
{
    const AccountCache::Load load = m_cache.load();
    // Missing changes nothing: no profile, no owner, and the phase stays SignedOut.
    switch (load.outcome) {
    case AccountCache::Load::Outcome::Missing:
        break;
    case AccountCache::Load::Outcome::Loaded:
        // A loaded cache shows the user as SignedIn with the cached profile before any session
        // check. A later Authenticated state for another user drops this profile in
        // applySessionState().
        assign(m_cacheOwnerID, load.account.ownerID, &AccountModel::cacheOwnerIDChanged);
        assign(m_profile, std::optional<AccountProfile>(load.account.profile), &AccountModel::profileChanged);
        assign(m_phase, Phase{PhaseKind::SignedIn, {}}, &AccountModel::phaseChanged);
        break;
    case AccountCache::Load::Outcome::Preserved:
        // A preserved file leaves no profile held, so start() later chooses SignedOut over
        // ReauthenticationRequired.
        assign(m_persistenceIssue, std::optional<QString>(cacheUnsupportedSentence), &AccountModel::persistenceIssueChanged);
        if (load.failure)
            record(u"account-cache"_s, *load.failure);
        break;
    }
}

QCoro::Task<> AccountModel::start()
{
    if (!m_client)
        co_return;
    // Each await can outlive the model. The guarded pointer becomes null on destruction, and the
    // captured generation detects a reset or sign-out that happened meanwhile.
    const QPointer<AccountModel> self(this);
    const qint64 generation = m_accountGeneration;
    const BackendResult<std::optional<BackendSession>> stored = co_await m_client->loadStoredSession();
    // A sign-in, reset or check that got in first knows better.
    if (!self || m_accountGeneration != generation || m_cloudSessionState.kind != SessionKind::Checking)
        co_return;
    if (!stored) {
        // A keyring that cannot be read says nothing about whether a session is stored.
        applySessionState({SessionKind::TemporarilyUnavailable, {}});
        co_return;
    }
    // A stored session is only a candidate. It is not validated here, so Checking stays until
    // refreshSession() asks the backend.
    if (stored.value())
        co_return; // stays Checking until the first refreshSession()
    // With no stored session, a held profile means the user has to sign in again. Without a
    // profile there is nothing to restore.
    applySessionState({hasProfile() ? SessionKind::ReauthenticationRequired : SessionKind::SignedOut, {}});
}

void AccountModel::record(const QString &area, const QString &message)
{
    // Every record is stamped with the model's clock, so tests with a fixed clock get fixed
    // timestamps.
    m_errorLog.record(area, message, m_clock.now());
}

void AccountModel::advanceGeneration()
{
    // Every coroutine that captured the old value now sees a mismatch and drops its answer.
    ++m_accountGeneration;
    Q_EMIT accountGenerationChanged();
}

bool AccountModel::isCurrent(qint64 generation, const QUuid &user) const
{
    if (m_accountGeneration != generation)
        return false;
    // Only an Authenticated state pins a user. Under Checking, SignedOut or any other kind, any
    // user passes once the generation matches.
    return m_cloudSessionState.kind != SessionKind::Authenticated || m_cloudSessionState.userID == user;
}

// --- Session ----------------------------------------------------------------------------------

void AccountModel::applySessionState(CloudSessionState state)
{
    // The previous kind is kept so the "account-session" line is written only on entering
    // ReauthenticationRequired, not on each repeat.
    const CloudSessionState old = m_cloudSessionState;
    // A cache with no recorded owner never drops the profile here, and neither does any state
    // other than Authenticated.
    if (state.kind == SessionKind::Authenticated && m_cacheOwnerID && *m_cacheOwnerID != state.userID)
        assign(m_profile, std::optional<AccountProfile>(), &AccountModel::profileChanged);
    assign(m_cloudSessionState, state, &AccountModel::cloudSessionStateChanged);
    if (state.kind == SessionKind::ReauthenticationRequired && old.kind != SessionKind::ReauthenticationRequired)
        record(u"account-session"_s, sessionMissingLogMessage);
}

QCoro::Task<AccountModel::CloudSessionState> AccountModel::refreshSession()
{
    if (!m_client) {
        applySessionState({SessionKind::TemporarilyUnavailable, {}});
        co_return m_cloudSessionState;
    }
    const QPointer<AccountModel> self(this);
    const qint64 generation = m_accountGeneration;
    // Checking is shown while the backend is asked. If a reset or sign-out runs meanwhile, its own
    // state stands and is what this call returns.
    applySessionState({SessionKind::Checking, {}});
    const BackendResult<BackendSession> session = co_await m_client->session();
    // A destroyed model returns a default state, which is Checking.
    if (!self)
        co_return CloudSessionState{};
    if (m_accountGeneration == generation) {
        // Only SessionMissing means there is definitely no session. Any other failure leaves the
        // question open, which is reported as TemporarilyUnavailable.
        if (session)
            applySessionState(CloudSessionState::authenticated(session.value().user.id));
        else if (session.error().kind() == BackendError::Kind::SessionMissing)
            applySessionState({hasProfile() ? SessionKind::ReauthenticationRequired : SessionKind::SignedOut, {}});
        else
            applySessionState({SessionKind::TemporarilyUnavailable, {}});
    }
    co_return m_cloudSessionState;
}

void AccountModel::applyAuthSession(const std::optional<BackendSession> &session)
{
    if (session)
        applySessionState(CloudSessionState::authenticated(session->user.id));
    else if (m_signingOut || !hasProfile())
        applySessionState({SessionKind::SignedOut, {}});
    else
        applySessionState({SessionKind::ReauthenticationRequired, {}});
}

void AccountModel::writeCache(const AccountProfile &profile, std::optional<QUuid> owner)
{
    // A read-only cache neither writes nor touches persistenceIssue, so the preserved-file
    // sentence set by loadCache() stays.
    if (!m_cache.isWritable())
        return;
    // With no owner given, the current cache owner is kept. applyMarketingOptIn() relies on this.
    const PersistedAccount account{PersistedAccount::currentVersion, owner ? owner : m_cacheOwnerID, profile};
    if (const std::optional<QString> failure = m_cache.write(account)) {
        assign(m_persistenceIssue, std::optional<QString>(cacheWriteFailedSentence), &AccountModel::persistenceIssueChanged);
        record(u"account-cache"_s, *failure);
        return;
    }
    assign(m_persistenceIssue, std::optional<QString>(), &AccountModel::persistenceIssueChanged);
}

// --- Sign-in and sign-out ---------------------------------------------------------------------

void AccountModel::prepareSignIn()
{
    if (!m_client) {
        assign(m_phase, Phase{}, &AccountModel::phaseChanged);
        assign(m_lastError, std::optional<QString>(backendUnavailableSentence), &AccountModel::lastErrorChanged);
        return;
    }
    assign(m_lastError, std::optional<QString>(), &AccountModel::lastErrorChanged);
    if (m_phase.kind != PhaseKind::CodeSent)
        return;
    // A code sent at 10:00 is kept if the sheet reopens at 10:59:59, because 3599 is less than
    // 3600. At 11:00 the code is forgotten. A CodeSent phase without a send time is always
    // forgotten.
    if (m_codeSentAt && m_codeSentAt->secsTo(m_clock.now()) < codeLifetimeSeconds)
        return;
    assign(m_phase, Phase{}, &AccountModel::phaseChanged);
    assign(m_codeSentAt, std::optional<QDateTime>(), &AccountModel::codeSentAtChanged);
    assign(m_pendingOptIn, std::optional<bool>(), &AccountModel::pendingOptInChanged);
}

QCoro::Task<> AccountModel::sendCode(QString email, bool marketingOptIn)
{
    // Repeated taps during a request, a check or a profile load are ignored, including during a
    // sign-out, which holds SendingCode.
    if (m_phase.kind == PhaseKind::Verifying || m_phase.kind == PhaseKind::SendingCode || m_isLoadingProfile)
        co_return;
    if (!m_client) {
        assign(m_phase, Phase{}, &AccountModel::phaseChanged);
        assign(m_lastError, std::optional<QString>(backendUnavailableSentence), &AccountModel::lastErrorChanged);
        co_return;
    }
    const QPointer<AccountModel> self(this);
    // The same normalised address is used for the request and stored in CodeSent, so verifyCode()
    // checks the exact address the code went to.
    const QString address = email.trimmed().toLower();
    const qint64 generation = m_accountGeneration;
    assign(m_phase, Phase{PhaseKind::SendingCode, {}}, &AccountModel::phaseChanged);
    assign(m_lastError, std::optional<QString>(), &AccountModel::lastErrorChanged);
    assign(m_pendingOptIn, std::optional<bool>(marketingOptIn), &AccountModel::pendingOptInChanged);

    const QJsonObject metadata{{QStringLiteral("marketing_opt_in"), marketingOptIn}};
    // The opt-in goes to the backend as request metadata. pendingOptIn keeps it so it can be
    // written to the profile row after sign-in.
    const BackendResult<> sent = co_await m_client->requestEmailCode(address, metadata);
    // The sign-out holds SendingCode too; the generation tells its phase from this request's.
    if (!self || m_phase.kind != PhaseKind::SendingCode || m_accountGeneration != generation)
        co_return;
    if (sent) {
        assign(m_codeSentAt, std::optional<QDateTime>(m_clock.now()), &AccountModel::codeSentAtChanged);
        assign(m_phase, Phase::codeSent(address), &AccountModel::phaseChanged);
        co_return;
    }
    assign(m_phase, Phase{}, &AccountModel::phaseChanged);
    assign(m_lastError, std::optional<QString>(authErrorMessage(sent.error(), false)), &AccountModel::lastErrorChanged);
}

QCoro::Task<> AccountModel::verifyCode(QString code)
{
    if (!m_client) {
        assign(m_phase, Phase{}, &AccountModel::phaseChanged);
        assign(m_lastError, std::optional<QString>(backendUnavailableSentence), &AccountModel::lastErrorChanged);
        co_return;
    }
    if (m_phase.kind != PhaseKind::CodeSent)
        co_return;
    const QPointer<AccountModel> self(this);
    // The address is taken before the phase changes, because the sheet may alter m_phase during
    // the await.
    const QString address = m_phase.email;
    const qint64 generation = m_accountGeneration;
    assign(m_phase, Phase::verifying(address), &AccountModel::phaseChanged);
    assign(m_lastError, std::optional<QString>(), &AccountModel::lastErrorChanged);

    const BackendResult<BackendUser> user = co_await m_client->verifyEmailCode(address, withoutSpacesAndTabs(code));
    if (!self)
        co_return;
    if (user) {
        // The client now holds this session whatever the sheet did meanwhile.
        applySessionState(CloudSessionState::authenticated(user.value().id));
        // Two attempts means at most one pause, of 300 ms, between the reads.
        co_await loadProfileAfterSignIn(2);
        co_return;
    }
    // A failure is shown only if the sheet is still waiting on this check. After
    // returnToEmailStep() or a reset it is dropped.
    if (m_phase.kind != PhaseKind::Verifying || m_accountGeneration != generation)
        co_return;
    assign(m_phase, Phase::codeSent(address), &AccountModel::phaseChanged);
    assign(m_lastError, std::optional<QString>(authErrorMessage(user.error(), true)), &AccountModel::lastErrorChanged);
}

void AccountModel::resetSignIn()
{
    // Advancing first makes any sign-in step, session check or profile read still in flight drop
    // its answer.
    advanceGeneration();
    assign(m_phase, Phase{}, &AccountModel::phaseChanged);
    assign(m_lastError, std::optional<QString>(), &AccountModel::lastErrorChanged);
    assign(m_codeSentAt, std::optional<QDateTime>(), &AccountModel::codeSentAtChanged);
    assign(m_pendingOptIn, std::optional<bool>(), &AccountModel::pendingOptInChanged);
    applySessionState({hasProfile() ? SessionKind::ReauthenticationRequired : SessionKind::SignedOut, {}});
}

void AccountModel::returnToEmailStep()
{
    // The generation is not advanced, so a verification that succeeds later still signs in. A
    // failed one finds the phase is no longer Verifying and is dropped.
    assign(m_phase, Phase{}, &AccountModel::phaseChanged);
    assign(m_codeSentAt, std::optional<QDateTime>(), &AccountModel::codeSentAtChanged);
    assign(m_pendingOptIn, std::optional<bool>(), &AccountModel::pendingOptInChanged);
}

QCoro::Task<bool> AccountModel::signOut()
{
    const QPointer<AccountModel> self(this);
    // The generation advances before the first await, so answers from before the sign-out are
    // dropped. Holding SendingCode blocks sendCode() until the sign-out ends.
    advanceGeneration();
    assign(m_phase, Phase{PhaseKind::SendingCode, {}}, &AccountModel::phaseChanged);
    assign(m_signingOut, true, &AccountModel::signingOutChanged);

    // Without a client there is no server session to revoke, so the result counts as success.
    bool revoked = true;
    if (m_client) {
        const BackendResult<> global = co_await m_client->signOut(BackendClient::SignOutScope::Global);
        if (!self)
            co_return false;
        revoked = global.ok();
        // The local sign-out runs even if the global one failed. Its own result is not checked.
        co_await m_client->signOut(BackendClient::SignOutScope::Local);
        if (!self)
            co_return false;
    }

    assign(m_profile, std::optional<AccountProfile>(), &AccountModel::profileChanged);
    // The owner is cleared before the file is removed. remove() still keeps a read-only file, or
    // one that is not of this release.
    assign(m_cacheOwnerID, std::optional<QUuid>(), &AccountModel::cacheOwnerIDChanged);
    m_cache.remove();
    assign(m_phase, Phase{}, &AccountModel::phaseChanged);
    assign(m_signingOut, false, &AccountModel::signingOutChanged);
    applySessionState({SessionKind::SignedOut, {}});
    assign(m_lastError, revoked ? std::optional<QString>() : std::optional<QString>(notRevokedSentence),
           &AccountModel::lastErrorChanged);
    assign(m_codeSentAt, std::optional<QDateTime>(), &AccountModel::codeSentAtChanged);
    assign(m_pendingOptIn, std::optional<bool>(), &AccountModel::pendingOptInChanged);
    co_return revoked;
}

QString AccountModel::authErrorMessage(const BackendError &error, bool isVerify)
{
    // The raw backend message goes only to the error log. The user sees the sentence from
    // SignInErrors.
    record(isVerify ? u"account.verify"_s : u"account.send"_s, error.message());
    return SignInErrors::sentence(error, isVerify);
}

// --- Profile ----------------------------------------------------------------------------------

QCoro::Task<bool> AccountModel::fetchProfile()
{
    if (!m_client)
        co_return false;
    const QPointer<AccountModel> self(this);
    const qint64 generation = m_accountGeneration;
    const BackendResult<BackendSession> session = co_await m_client->session();
    // Any failed call returns false, which makes loadProfileAfterSignIn() retry.
    if (!self || !session)
        co_return false;
    const QUuid user = session.value().user.id;
    // A sign-out or reset while waiting must not be undone by this older answer.
    if (m_accountGeneration != generation)
        co_return true;
    // A successful session check also corrects the session state, which drops a cached profile of
    // another user.
    applySessionState(CloudSessionState::authenticated(user));

    // single() asks for exactly one row. The query has no user filter, so which row comes back
    // depends on the backend.
    const BackendQuery query = BackendQuery(kProfiles).select(ProfileRow::columns).single();
    const BackendResult<QJsonValue> row = co_await m_client->select(query);
    if (!self || !row)
        co_return false;
    const std::optional<ProfileRow> decoded = ProfileRow::fromJson(row.value());
    if (!decoded)
        co_return false;
    // true means "answered", so a caller that reaches its limit does not retry a profile that
    // another sign-in has since replaced.
    if (!isCurrent(generation, user))
        co_return true;
    const AccountProfile profile = decoded->profile(m_clock.now());
    assign(m_profile, std::optional<AccountProfile>(profile), &AccountModel::profileChanged);
    assign(m_cacheOwnerID, std::optional<QUuid>(user), &AccountModel::cacheOwnerIDChanged);
    // The owner is passed explicitly, so the file records the user whose row was read.
    writeCache(profile, user);
    co_return true;
}

QCoro::Task<> AccountModel::loadProfileAfterSignIn(int attempts)
{
    const QPointer<AccountModel> self(this);
    const qint64 generation = m_accountGeneration;
    assign(m_isLoadingProfile, true, &AccountModel::isLoadingProfileChanged);
    // An attempts value of 0 or below still makes one read.
    const int tries = std::max(attempts, 1);
    bool loaded = false;
    for (int attempt = 0; attempt < tries; ++attempt) {
        loaded = co_await fetchProfile();
        if (!self)
            co_return;
        if (loaded || attempt + 1 == tries)
            break;
        // The pause doubles with each attempt. With three tries the pauses are 300 ms and then 600
        // ms, and there is no pause after the last try.
        co_await m_pause(profileRetryPause * (1 << attempt), self.data());
        if (!self)
            co_return;
    }
    // After a reset or sign-out, only the loading flag is cleared. The phase belongs to whatever
    // ran meanwhile.
    if (m_accountGeneration != generation) {
        assign(m_isLoadingProfile, false, &AccountModel::isLoadingProfileChanged);
        co_return;
    }
    // loaded can be true while no profile is held, for example when the answer belonged to another
    // user. That case falls through to ProfilePending.
    if (loaded && m_profile) {
        co_await applyMarketingOptIn(generation);
        if (!self)
            co_return;
        if (m_accountGeneration == generation)
            assign(m_phase, Phase{PhaseKind::SignedIn, {}}, &AccountModel::phaseChanged);
        assign(m_isLoadingProfile, false, &AccountModel::isLoadingProfileChanged);
        co_return;
    }
    assign(m_phase, Phase{PhaseKind::ProfilePending, {}}, &AccountModel::phaseChanged);
    assign(m_lastError, std::optional<QString>(profileNotLoadedSentence), &AccountModel::lastErrorChanged);
    assign(m_isLoadingProfile, false, &AccountModel::isLoadingProfileChanged);
}

QCoro::Task<> AccountModel::reloadProfile()
{
    // The retry is offered only from ProfilePending and never alongside a load already running.
    if (m_phase.kind != PhaseKind::ProfilePending || m_isLoadingProfile)
        co_return;
    assign(m_lastError, std::optional<QString>(), &AccountModel::lastErrorChanged);
    co_await loadProfileAfterSignIn(1);
}

QCoro::Task<> AccountModel::applyMarketingOptIn(qint64 generation)
{
    if (!m_client || m_applyingOptIn)
        co_return;
    // The flag is raised before any await, so a second call from settleLaunch() or a sign-in
    // returns at once.
    assign(m_applyingOptIn, true, &AccountModel::applyingOptInChanged);
    // A pending value of false, or none at all, needs no update.
    if (m_pendingOptIn != true || !m_profile) {
        assign(m_applyingOptIn, false, &AccountModel::applyingOptInChanged);
        co_return;
    }
    if (m_profile->marketingOptIn) {
        assign(m_pendingOptIn, std::optional<bool>(), &AccountModel::pendingOptInChanged);
        assign(m_applyingOptIn, false, &AccountModel::applyingOptInChanged);
        co_return;
    }
    const QPointer<AccountModel> self(this);
    // The user id comes from a fresh session check, not from the held profile, so the update
    // targets the row of the session's user.
    const BackendResult<BackendSession> session = co_await m_client->session();
    if (!self)
        co_return;
    if (!session) {
        assign(m_applyingOptIn, false, &AccountModel::applyingOptInChanged);
        co_return;
    }
    const QUuid user = session.value().user.id;
    const BackendQuery row = BackendQuery(kProfiles).eq(QStringLiteral("id"), user.toString(QUuid::WithoutBraces));
    const QJsonObject values{{QStringLiteral("marketing_opt_in"), true}};
    const BackendResult<QJsonValue> updated = co_await m_client->update(row, values);
    if (!self)
        co_return;
    if (!updated) {
        // A cancelled request is expected during teardown or a sign-out, so it is not logged.
        if (updated.error().kind() != BackendError::Kind::Cancelled)
            record(u"account.opt-in"_s, updated.error().message());
        assign(m_applyingOptIn, false, &AccountModel::applyingOptInChanged);
        co_return;
    }
    // The profile held now, not a copy from before the wait: a read that landed meanwhile keeps
    // its newer fields. Another account's profile is never touched.
    const bool sameAccount = m_profile && (m_cacheOwnerID ? *m_cacheOwnerID == user : isCurrent(generation, user));
    // If the update landed but the account changed meanwhile, the pending opt-in is kept. A later
    // settleLaunch() then tries again.
    if (m_accountGeneration == generation && sameAccount) {
        AccountProfile profile = *m_profile;
        profile.marketingOptIn = true;
        assign(m_profile, std::optional<AccountProfile>(profile), &AccountModel::profileChanged);
        // No owner is passed, so the existing cache owner stays with the file.
        writeCache(profile);
        assign(m_pendingOptIn, std::optional<bool>(), &AccountModel::pendingOptInChanged);
    }
    assign(m_applyingOptIn, false, &AccountModel::applyingOptInChanged);
}

QCoro::Task<> AccountModel::settleLaunch()
{
    if (!m_client)
        co_return;
    const QPointer<AccountModel> self(this);
    // Anything other than Authenticated, including a destroyed model, ends the settle without a
    // profile read.
    const CloudSessionState state = co_await refreshSession();
    if (!self || state.kind != SessionKind::Authenticated)
        co_return;
    // For another user, applySessionState() has already dropped the profile. ProfilePending makes
    // the panel wait for the new read. Otherwise, a profile read 600 seconds ago is kept because
    // 600000 ms is less than 900000 ms. At 900 seconds it is read again.
    if (m_cacheOwnerID && *m_cacheOwnerID != state.userID) {
        assign(m_profile, std::optional<AccountProfile>(), &AccountModel::profileChanged);
        assign(m_phase, Phase{PhaseKind::ProfilePending, {}}, &AccountModel::phaseChanged);
    } else if (m_profile && m_profile->fetchedAt.msecsTo(m_clock.now()) < profileMaxAgeSeconds * 1000) {
        co_return;
    }
    co_await fetchProfile();
    if (!self)
        co_return;
    // The current generation is passed because this settle never advanced it. A pending opt-in
    // left from an earlier sign-in is retried here.
    if (m_pendingOptIn == true && m_profile)
        co_await applyMarketingOptIn(m_accountGeneration);
}
