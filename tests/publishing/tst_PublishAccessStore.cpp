// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "PublishingTesting.h"
#include "backend/BackendClient.h"
#include "publishing/PublishAccessStore.h"
#include "support/FakeBackend.h"
#include "support/ManualClock.h"
#include "support/MemorySessionStorage.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Kind = PublishAccessStore::DisconnectOutcome::Kind;

// Registering these types with QMetaType lets them travel through QVariant, which QTest data
// columns and QFETCH need for custom types such as the fake's replies, the outcome kind and the
// optional values.
Q_DECLARE_METATYPE(FakeBackend::Reply)
Q_DECLARE_METATYPE(QList<FakeBackend::Reply>)
Q_DECLARE_METATYPE(PublishAccessStore::DisconnectOutcome::Kind)
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(std::optional<QUuid>)
Q_DECLARE_METATYPE(std::optional<CloudAuthSnapshot>)

namespace {

// These are the paths the fake backend records requests under. Tests count requests per method and
// path to prove how many grant reads, attempt reads, disconnect posts and acknowledgements an
// operation made.
const QString grantsPath = u"/rest/v1/site_publish_grants"_s;
const QString statesPath = u"/rest/v1/oauth_states"_s;
const QString disconnectPath = u"/functions/v1/webflow-disconnect"_s;
const QString siteStatePath = u"/functions/v1/site-state"_s;
const QString acknowledgePath = u"/rest/v1/rpc/acknowledge_publish_oauth_recovery"_s;

// Builds two domain objects whose ids and URLs come from the prefix, a live one and then a staging
// one. For example, "acme" gives "acme-live" with isStaging false and "acme-staging" with
// isStaging true; refreshPublishesTheGrantState relies on that order when it checks index 1.
QJsonArray domains(const QString &prefix)
{
    return {QJsonObject{{u"id"_s, prefix + u"-live"_s}, {u"url"_s, u"https://"_s + prefix + u".com"_s}, {u"isStaging"_s, false}},
            QJsonObject{{u"id"_s, prefix + u"-staging"_s},
                        {u"url"_s, u"https://"_s + prefix + u".webflow.io"_s},
                        {u"isStaging"_s, true}}};
}

/// A grant row; a status or name of Undefined leaves the key out.
QJsonObject grant(const QString &site, const QJsonValue &status = u"active"_s, const QJsonValue &name = {},
                  const QJsonValue &siteDomains = {})
{
    // The creation time carries a microsecond fraction and an offset. Every loaded store reads
    // rows built here, so a successful first read shows the store accepts that form.
    QJsonObject row{{u"site_id"_s, site}, {u"created_at"_s, u"2026-03-08T09:30:00.123456+00:00"_s}};
    // A default-constructed QJsonValue is Null, not Undefined. The defaults of name and
    // siteDomains therefore still write the key with a null value, and only an explicit
    // QJsonValue::Undefined drops it, as site-m does with its status.
    if (!status.isUndefined())
        row.insert(u"connection_status"_s, status);
    if (!name.isUndefined())
        row.insert(u"site_name"_s, name);
    if (!siteDomains.isUndefined())
        row.insert(u"domains"_s, siteDomains);
    return row;
}

// Every attempt row points at site-a. With the default argument the provider key is present as
// null, so the "no attempts" and "no providers" rows of recoveryProviderLabel differ in having
// rows, not in the key.
QJsonObject attempt(const QString &state, const QJsonValue &provider = {})
{
    QJsonObject row{{u"state"_s, state}, {u"site_id"_s, u"site-a"_s}, {u"created_at"_s, u"2026-03-08T09:00:00Z"_s}};
    if (!provider.isUndefined())
        row.insert(u"provider"_s, provider);
    return row;
}

// Expected values are built through PublishDomain::fromJson itself. The returned optional is
// dereferenced, so both entries of domains() must parse.
QList<PublishDomain> publishDomains(const QString &prefix)
{
    QList<PublishDomain> list;
    for (const QJsonValue value : domains(prefix))
        list.append(*PublishDomain::fromJson(value));
    return list;
}

// Comparing against a QSet makes the checks of the store's ID sets independent of order.
QSet<QString> ids(std::initializer_list<QString> list)
{
    return QSet<QString>(list);
}

// Wraps a raw body with the given status, for bodies that Reply::json cannot produce: non-JSON
// text, a JSON string, bare null or an empty body.
FakeBackend::Reply text(int status, const QByteArray &body)
{
    return FakeBackend::Reply{status, body};
}

} // namespace

// Tests PublishAccessStore against an in-process fake backend. init rebuilds the backend, session
// storage, log and client before every test function and data row, so no request counts or rows
// carry over.
class tst_PublishAccessStore : public QObject
{
    Q_OBJECT

private:
    // The temporary folder handed to every store as its folder; the cancellation-receipts file is
    // placed inside it.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FakeBackend> m_fake;
    std::unique_ptr<MemorySessionStorage> m_storage;
    // Time moves only when a test calls advance. snapshots uses this to push the stored session
    // far enough forward that reading it renews it over the network.
    ManualClock m_clock;
    // This member lives across tests and is not recreated, so init clears its lines before
    // wrapping it in a fresh ErrorLog.
    MemorySystemLog m_systemLog;
    std::unique_ptr<ErrorLog> m_log;
    std::unique_ptr<BackendClient> m_client;
    // These rows are served for the grants and attempts tables. The lambdas installed in init read
    // them at request time, so a test can change them between two refreshes.
    QJsonArray m_grants;
    QJsonArray m_attempts;
    // Records what the store asks of the pill; tests count its dismissals.
    RecordingPill m_pill;

    /// A client whose stored session belongs to `user`.
    void signIn(const QUuid &user)
    {
        // This replaces m_client and destroys the previous client. Stores keep the raw pointer
        // passed by makeStore, so sign in before making the store that should use the session.
        m_client = signedInClient(*m_fake, *m_storage, m_clock, user);
    }

    std::unique_ptr<PublishAccessStore> makeStore(bool withClient = true, PublishAccessStore::Seams seams = {})
    {
        // Seams are moved in whole; a default-constructed Seams leaves the store doing its real
        // reads through the client.
        auto store = std::make_unique<PublishAccessStore>(*m_log, m_clock, m_folder->path(), m_pill, std::nullopt,
                                                          std::move(seams));
        // Without a client the store sends nothing: refresh, disconnect, acknowledgement and the
        // site-state fetch all return their failure value, as withoutClientOrIdentityNothingIsRead
        // shows.
        if (withClient)
            store->setClient(m_client.get());
        return store;
    }

    /// A store bound to user A with a first grant read done.
    std::unique_ptr<PublishAccessStore> loadedStore()
    {
        auto store = makeStore();
        // Binds user A at generation 1. captureAuthSnapshot later reports exactly this pair while
        // it still holds.
        store->bindAccount(userA, 1);
        // qFatal aborts the whole run rather than one test, since every caller's later assertions
        // assume this first read succeeded. This read counts as the first GET on the grants path.
        if (!QCoro::waitFor(store->refresh()))
            qFatal("the first grant read failed");
        return store;
    }

    // Counts are cumulative since init, so they include the first grant read made by loadedStore.
    // That is why several tests expect 1 where no further read happened and 2 where one did.
    qsizetype requestCount(const QByteArray &method, const QString &path) const
    {
        return m_fake->requests(method, path).size();
    }

private slots:
    // QTest calls this before each test function and each data row. The table lambdas capture
    // this, not copies of the rows, which keeps later edits of m_grants and m_attempts visible to
    // the fake.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_fake = std::make_unique<FakeBackend>();
        m_storage = std::make_unique<MemorySessionStorage>();
        m_systemLog.lines.clear();
        m_log = std::make_unique<ErrorLog>(m_systemLog);
        m_grants = {};
        m_attempts = {};
        // The pill's recorded calls are cleared so dismissal counts start at zero for each test.
        m_pill = {};
        m_fake->setUserTable(u"site_publish_grants"_s, [this](const QUuid &) { return m_grants; });
        m_fake->setUserTable(u"oauth_states"_s, [this](const QUuid &) { return m_attempts; });
        // Every test starts with user A's session stored, so a store with a client can read unless
        // a test signs in another user or clears the storage.
        signIn(userA);
    }

    // The client is released before the fake backend it sends to.
    void cleanup()
    {
        m_client.reset();
        m_fake.reset();
    }

    // --- Account binding ----------------------------------------------------------------------

    void anotherUserResetsTheStoreAndDismissesThePill_data()
    {
        // next is either another user or no user at all. Both count as a change of account from
        // user A.
        QTest::addColumn<std::optional<QUuid>>("next");
        QTest::newRow("another user") << std::optional(userB);
        QTest::newRow("signed out") << std::optional<QUuid>();
    }

    void anotherUserResetsTheStoreAndDismissesThePill()
    {
        QFETCH(std::optional<QUuid>, next);
        // The setup fills every piece of state the reset must clear: a connected site with name
        // and domains, a pending revocation, a site needing recovery, and one recovery attempt.
        m_grants = {grant(u"site-a"_s, u"active"_s, u"Acme"_s, domains(u"acme"_s)),
                    grant(u"site-b"_s, u"revocation_pending"_s), grant(u"site-c"_s, u"reconciliation_pending"_s)};
        m_attempts = {attempt(u"s1"_s)};
        const auto store = loadedStore();
        // A 409 with code revocation_pending makes disconnect report RevocationPending and set
        // lastError, so the reset can be seen to clear an error too.
        m_fake->script("POST", disconnectPath, text(409, R"({"code":"revocation_pending"})"));
        QCOMPARE(QCoro::waitFor(store->disconnect(u"site-a"_s)).kind, Kind::RevocationPending);
        QVERIFY(store->lastError());
        // Receipts are written before the switch to show that the account change leaves them in
        // place.
        QVERIFY(store->persistCancellationReceipts({{userA, {userA, userA}}}));
        const OAuthCancellationReceiptMap receipts = store->unresolvedOAuthCancellations();
        QSignalSpy connected(store.get(), &PublishAccessStore::connectedSiteIDsChanged);
        QSignalSpy loadedOnce(store.get(), &PublishAccessStore::hasLoadedOnceChanged);
        m_pill.calls.clear(); // the first binding dismissed it too

        // On a change of account the pill is dismissed once, every set and map is emptied, the
        // store is no longer available, checking or loaded, and lastError is cleared. Only one
        // connectedSiteIDsChanged and one hasLoadedOnceChanged are emitted.
        store->bindAccount(next, 2);
        QCOMPARE(m_pill.dismissals(), 1);
        QCOMPARE(store->boundUserID(), next);
        QCOMPARE(store->authGeneration(), 2);
        QVERIFY(store->connectedSiteIDs().isEmpty());
        QVERIFY(store->pendingRevocationSiteIDs().isEmpty());
        QVERIFY(store->recoveryRequiredSiteIDs().isEmpty());
        QVERIFY(store->oauthRecoveryAttempts().isEmpty());
        QVERIFY(store->domains().isEmpty());
        QVERIFY(store->siteNames().isEmpty());
        QVERIFY(!store->available());
        QVERIFY(!store->isChecking());
        QVERIFY(!store->hasLoadedOnce());
        QCOMPARE(store->lastError(), std::nullopt);
        QCOMPARE(connected.size(), 1);
        QCOMPARE(loadedOnce.size(), 1);
        // The receipts belong to every account.
        QCOMPARE(store->unresolvedOAuthCancellations(), receipts);

        // The same binding again only takes the generation.
        store->bindAccount(next, 3);
        // Rebinding the identity that is already bound emits nothing and does not dismiss the
        // pill; only the generation is stored.
        QCOMPARE(m_pill.dismissals(), 1);
        QCOMPARE(store->authGeneration(), 3);
        QCOMPARE(connected.size(), 1);
    }

    // Rebinding the same user keeps the grants, availability, the loaded flag and even lastError,
    // and emits no change signals. Only the generation moves, and with it the validity of earlier
    // snapshots.
    void theSameUserOnlyMovesTheGeneration()
    {
        m_grants = {grant(u"site-a"_s)};
        const auto store = loadedStore();
        m_fake->script("POST", disconnectPath, text(409, R"({"code":"revocation_pending"})"));
        QCoro::waitFor(store->disconnect(u"site-a"_s));
        const std::optional<QString> lastError = store->lastError();
        QVERIFY(lastError);
        // A snapshot pairs the bound user with the generation current when it was taken; here that
        // is user A with generation 1.
        const std::optional<CloudAuthSnapshot> before = QCoro::waitFor(store->captureAuthSnapshot());
        QCOMPARE(before, std::optional(CloudAuthSnapshot{userA, 1}));
        QSignalSpy connected(store.get(), &PublishAccessStore::connectedSiteIDsChanged);
        QSignalSpy available(store.get(), &PublishAccessStore::availableChanged);
        m_pill.calls.clear();

        store->bindAccount(userA, 2);
        QCOMPARE(m_pill.dismissals(), 0);
        QCOMPARE(store->connectedSiteIDs(), ids({u"site-a"_s}));
        QVERIFY(store->available());
        QVERIFY(store->hasLoadedOnce());
        QCOMPARE(store->lastError(), lastError);
        QCOMPARE(connected.size(), 0);
        QCOMPARE(available.size(), 0);
        // A result begun under the old generation is no longer applied.
        QVERIFY(!QCoro::waitFor(store->isCurrentIdentity(*before)));
        QCOMPARE(QCoro::waitFor(store->captureAuthSnapshot()), std::optional(CloudAuthSnapshot{userA, 2}));

        // Signed out with nobody bound: only the generation, again.
        const auto unbound = makeStore();
        // Binding nobody to a store with nobody bound counts as the same identity: the generation
        // becomes 5 and the pill is left alone.
        unbound->bindAccount(std::nullopt, 5);
        QCOMPARE(unbound->authGeneration(), 5);
        QCOMPARE(m_pill.dismissals(), 0);
    }

    void snapshots_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<std::optional<CloudAuthSnapshot>>("expected");

        QTest::newRow("signed in and bound") << u"bound"_s << std::optional(CloudAuthSnapshot{userA, 4});
        QTest::newRow("no client") << u"no client"_s << std::optional<CloudAuthSnapshot>();
        QTest::newRow("no bound user") << u"unbound"_s << std::optional<CloudAuthSnapshot>();
        QTest::newRow("the session is another user's") << u"other session"_s << std::optional<CloudAuthSnapshot>();
        QTest::newRow("no session") << u"no session"_s << std::optional<CloudAuthSnapshot>();
        QTest::newRow("the generation moves during the session read") << u"moved"_s << std::optional<CloudAuthSnapshot>();
        QTest::newRow("the user changes during the session read") << u"changed"_s << std::optional<CloudAuthSnapshot>();
    }

    // captureAuthSnapshot yields a value only when a client exists, a user is bound, and the
    // stored session belongs to that user. The binding must also be unchanged by the time the
    // session read finishes.
    void snapshots()
    {
        QFETCH(QString, situation);
        QFETCH(std::optional<CloudAuthSnapshot>, expected);
        // The session now belongs to user B while the store is bound to user A below, so the
        // snapshot is refused.
        if (situation == u"other session"_s)
            signIn(userB);
        if (situation == u"no session"_s) {
            signIn(userA);
            // Clearing the storage removes the session just stored, which leaves the client with
            // no session to read.
            m_storage->items.clear();
        }
        const auto store = makeStore(situation != u"no client"_s);
        if (situation != u"unbound"_s)
            store->bindAccount(userA, 4);
        if (situation == u"moved"_s || situation == u"changed"_s) {
            // A session about to expire is renewed: the read waits on the network, and the binding
            // moves meanwhile.
            m_clock.advance(3600 * 1000);
            m_fake->route("POST", u"/auth/v1/token"_s, [&](const FakeBackend::Request &) {
                // The handler runs while the snapshot is waiting on the renewal request. "moved"
                // keeps user A but changes the generation from 4 to 5, while "changed" switches to
                // user B; either makes the finished read stale, so the result is nullopt.
                store->bindAccount(situation == u"moved"_s ? userA : userB, 5);
                return FakeBackend::Reply::json(200, m_fake->issueSession());
            });
        }
        QCOMPARE(QCoro::waitFor(store->captureAuthSnapshot()), expected);
    }

    // --- Queries ------------------------------------------------------------------------------

    void accessQueries()
    {
        // site-c has both an active row and a reconciliation_pending row, which makes it connected
        // but still denied publishing access.
        m_grants = {grant(u"site-a"_s), grant(u"site-b"_s, u"revocation_pending"_s),
                    grant(u"site-c"_s, u"active"_s), grant(u"site-c"_s, u"reconciliation_pending"_s)};
        const auto store = makeStore();
        // Before any binding or read the store is not settled and grants access to nothing.
        QVERIFY(!store->isSettled());
        QVERIFY(!store->hasPublishingAccess(u"site-a"_s));
        store->bindAccount(userA, 1);

        // The task is held without awaiting it. The store reports checking while the read is still
        // outstanding and only counts as settled after it completes.
        auto reading = store->refresh();
        QVERIFY(store->isChecking());
        QVERIFY(!store->isSettled());
        QVERIFY(QCoro::waitFor(std::move(reading)));
        QVERIFY(store->isSettled());
        QVERIFY(store->hasPublishingAccess(u"site-a"_s));
        QVERIFY(!store->hasPublishingAccess(u"site-b"_s));
        QVERIFY(!store->hasPublishingAccess(u"site-c"_s)); // connected, and waiting for reconciliation
        QVERIFY(!store->hasPublishingAccess(u"site-x"_s));
        QVERIFY(!store->hasPublishingAccess(std::nullopt));
        // The tracked IDs are the union of every site the grants mention, whatever its status.
        QCOMPARE(store->trackedSiteIDs(), ids({u"site-a"_s, u"site-b"_s, u"site-c"_s}));

        // A failed read keeps the sets, but nothing counts as accessible any more.
        m_fake->script("GET", grantsPath, FakeBackend::postgrestError(500, u"XX000"_s, u"boom"_s));
        QVERIFY(!QCoro::waitFor(store->refresh()));
        QCOMPARE(store->connectedSiteIDs(), ids({u"site-a"_s, u"site-c"_s}));
        QVERIFY(!store->hasPublishingAccess(u"site-a"_s));
        QVERIFY(!store->isSettled());
    }

    void recoveryProviderLabel_data()
    {
        QTest::addColumn<QJsonArray>("attempts");
        QTest::addColumn<QString>("label");

        // Shown mapping: no attempts, null providers, or only webflow_app give the default label.
        // Repeated webflow_mcp gives its own label once, and adding a quorvane attempt joins both
        // labels with "and".
        QTest::newRow("no attempts") << QJsonArray() << u"Quorvane"_s;
        QTest::newRow("no providers") << QJsonArray{attempt(u"s1"_s), attempt(u"s2"_s, QJsonValue::Null)} << u"Quorvane"_s;
        QTest::newRow("Webflow MCP twice")
            << QJsonArray{attempt(u"s1"_s, u"webflow_mcp"_s), attempt(u"s2"_s, u"webflow_mcp"_s)} << u"Webflow MCP"_s;
        QTest::newRow("Webflow MCP and another")
            << QJsonArray{attempt(u"s1"_s, u"webflow_mcp"_s), attempt(u"s2"_s, u"quorvane"_s)}
            << u"Webflow MCP and Quorvane"_s;
        QTest::newRow("another only") << QJsonArray{attempt(u"s1"_s, u"webflow_app"_s)} << u"Quorvane"_s;
    }

    void recoveryProviderLabel()
    {
        QFETCH(QJsonArray, attempts);
        QFETCH(QString, label);
        m_attempts = attempts;
        QCOMPARE(loadedStore()->recoveryProviderLabel(), label);
    }

    // --- Grant refresh --------------------------------------------------------------------------

    void refreshPublishesTheGrantState()
    {
        // Each row tests one rule. For a repeated site-a, the first row's name and domains are
        // kept. A null or missing status counts as connected. Both revocation statuses go to
        // pending revocation, and reconciliation_pending goes to recovery required. site-x carries
        // both an active and a reconciliation_pending row.
        m_grants = {grant(u"site-a"_s, u"active"_s, u"Acme"_s, domains(u"acme"_s)),
                    grant(u"site-a"_s, u"active"_s, u"Acme again"_s, domains(u"other"_s)),
                    grant(u"site-n"_s, QJsonValue::Null, {}, domains(u"null"_s)),
                    grant(u"site-m"_s, QJsonValue::Undefined),
                    grant(u"site-p"_s, u"revocation_pending"_s, {}, domains(u"pending"_s)),
                    grant(u"site-r"_s, u"revocation_confirmed"_s, u"Revoked Inc"_s),
                    grant(u"site-q"_s, u"reconciliation_pending"_s, u"Queued"_s),
                    grant(u"site-x"_s, u"active"_s), grant(u"site-x"_s, u"reconciliation_pending"_s)};
        m_attempts = {attempt(u"s1"_s, u"webflow_mcp"_s), attempt(u"s2"_s)};
        const auto store = makeStore();
        store->bindAccount(userA, 1);
        QVERIFY(QCoro::waitFor(store->refresh()));

        // site-q is absent because reconciliation_pending alone does not make a site connected.
        // site-x is present because its active row does.
        QCOMPARE(store->connectedSiteIDs(), ids({u"site-a"_s, u"site-n"_s, u"site-m"_s, u"site-x"_s}));
        QCOMPARE(store->pendingRevocationSiteIDs(), ids({u"site-p"_s, u"site-r"_s}));
        QCOMPARE(store->recoveryRequiredSiteIDs(), ids({u"site-q"_s, u"site-x"_s}));
        // Domains are kept only for connected sites. site-p's domains are dropped with its pending
        // status, and a null domains value becomes an empty list for site-m and site-x.
        const QHash<QString, QList<PublishDomain>> expectedDomains{{u"site-a"_s, publishDomains(u"acme"_s)},
                                                                   {u"site-n"_s, publishDomains(u"null"_s)},
                                                                   {u"site-m"_s, {}},
                                                                   {u"site-x"_s, {}}};
        QCOMPARE(store->domains(), expectedDomains);
        // Only non-null names are kept, and they are kept for sites of any status. site-a keeps
        // the name from its first row.
        const QHash<QString, QString> expectedNames{{u"site-a"_s, u"Acme"_s},
                                                    {u"site-r"_s, u"Revoked Inc"_s},
                                                    {u"site-q"_s, u"Queued"_s}};
        QCOMPARE(store->siteNames(), expectedNames);
        QCOMPARE(store->oauthRecoveryAttempts().size(), 2);
        // Attempts are kept in the order the backend served them, each with its state and its
        // optional provider.
        QCOMPARE(store->oauthRecoveryAttempts().at(0).state, u"s1"_s);
        QCOMPARE(store->oauthRecoveryAttempts().at(0).provider, std::optional(u"webflow_mcp"_s));
        QCOMPARE(store->oauthRecoveryAttempts().at(1).state, u"s2"_s);
        QVERIFY(store->available());
        QVERIFY(store->hasLoadedOnce());
        QVERIFY(!store->isChecking());
        // QSet equality ignores insertion order, so listing the IDs differently still matches.
        QCOMPARE(store->connectedSiteIDs(), (QSet<QString>{u"site-a"_s, u"site-m"_s, u"site-n"_s, u"site-x"_s}));
        // The staging domain is at index 1 because the domain list keeps the order of the JSON
        // array.
        QVERIFY(store->domains().value(u"site-a"_s).at(1).isStaging);

        // What was asked: the grant columns unfiltered, the attempts of one phase oldest first.
        QCOMPARE(m_fake->requests("GET", grantsPath).first().query,
                 u"select=site_id,site_name,domains,created_at,connection_status"_s);
        QCOMPARE(m_fake->requests("GET", statesPath).first().query,
                 u"select=state,site_id,site_name,created_at,provider&phase=eq.recovery_required&order=created_at.asc.nullslast"_s);
    }

    // A read that returns no grants still succeeds, and afterwards the store is available, loaded
    // and settled.
    void anEmptyReadIsAnswerEnough()
    {
        const auto store = makeStore();
        store->bindAccount(userA, 1);
        QVERIFY(QCoro::waitFor(store->refresh()));
        QVERIFY(store->trackedSiteIDs().isEmpty());
        QVERIFY(store->available());
        QVERIFY(store->hasLoadedOnce());
        QVERIFY(store->isSettled());
    }

    // A refresh that yields the same state emits no change signal. Only isCheckingChanged fires,
    // once when the read starts and once when it ends.
    void equalStateNotifiesNobody()
    {
        m_grants = {grant(u"site-a"_s, u"active"_s, u"Acme"_s, domains(u"acme"_s)), grant(u"site-b"_s)};
        m_attempts = {attempt(u"s1"_s)};
        const auto store = loadedStore();
        QSignalSpy connected(store.get(), &PublishAccessStore::connectedSiteIDsChanged);
        QSignalSpy domainsSpy(store.get(), &PublishAccessStore::domainsChanged);
        QSignalSpy attempts(store.get(), &PublishAccessStore::oauthRecoveryAttemptsChanged);
        QSignalSpy checking(store.get(), &PublishAccessStore::isCheckingChanged);
        QVERIFY(QCoro::waitFor(store->refresh()));
        QCOMPARE(connected.size(), 0);
        QCOMPARE(domainsSpy.size(), 0);
        QCOMPARE(attempts.size(), 0);
        QCOMPARE(checking.size(), 2); // on and off again

        // Replacing site-b with site-c changes the connected set and the keys of the domain map,
        // so each of those signals fires once. The unchanged attempts emit nothing.
        m_grants = {grant(u"site-a"_s, u"active"_s, u"Acme"_s, domains(u"acme"_s)), grant(u"site-c"_s)};
        QVERIFY(QCoro::waitFor(store->refresh()));
        QCOMPARE(connected.size(), 1);
        QCOMPARE(domainsSpy.size(), 1);
        QCOMPARE(attempts.size(), 0);
    }

    void aFailedReadKeepsThePreviousState_data()
    {
        QTest::addColumn<QJsonArray>("grants");
        QTest::addColumn<bool>("attemptsFail");
        QTest::addColumn<int>("attemptReads");

        // A status outside the known set invalidates the whole read, and in that case the attempts
        // are never requested, as the count of 0 shows.
        QTest::newRow("an unknown grant status") << QJsonArray{grant(u"site-z"_s), grant(u"site-y"_s, u"paused"_s)}
                                                 << false << 0;
        // A domain object lacking isStaging invalidates the read in the same way as an unknown
        // status.
        QTest::newRow("a domain without its staging flag")
            << QJsonArray{grant(u"site-z"_s, u"active"_s, {}, QJsonArray{QJsonObject{{u"id"_s, u"d"_s}, {u"url"_s, u"u"_s}}})}
            << false << 0;
        // Here the grants parse, so one attempts request is made; its 503 fails the refresh.
        QTest::newRow("the attempts read fails") << QJsonArray{grant(u"site-z"_s)} << true << 1;
    }

    void aFailedReadKeepsThePreviousState()
    {
        QFETCH(QJsonArray, grants);
        QFETCH(bool, attemptsFail);
        QFETCH(int, attemptReads);
        m_grants = {grant(u"site-a"_s, u"active"_s, u"Acme"_s, domains(u"acme"_s)),
                    grant(u"site-p"_s, u"revocation_pending"_s, u"Pending Co"_s),
                    grant(u"site-q"_s, u"reconciliation_pending"_s, u"Queued"_s)};
        m_attempts = {attempt(u"s1"_s)};
        const auto store = loadedStore();
        const QHash<QString, QList<PublishDomain>> domainsBefore = store->domains();
        const QHash<QString, QString> namesBefore{
            {u"site-a"_s, u"Acme"_s}, {u"site-p"_s, u"Pending Co"_s}, {u"site-q"_s, u"Queued"_s}};
        QCOMPARE(store->siteNames(), namesBefore);

        m_grants = grants;
        // Emptying the attempts means a successful attempts read would have left none. Still
        // seeing one attempt below proves the earlier list was kept.
        m_attempts = {};
        if (attemptsFail)
            m_fake->script("GET", statesPath, FakeBackend::postgrestError(503, u"PGRST000"_s, u"unavailable"_s));
        const qsizetype statesBefore = requestCount("GET", statesPath);
        // A failed read changes nothing but availability: every set, name, domain and attempt
        // stays, hasLoadedOnce stays true, and nothing is logged or set as lastError.
        QVERIFY(!QCoro::waitFor(store->refresh()));
        QCOMPARE(requestCount("GET", statesPath) - statesBefore, attemptReads);
        QVERIFY(!store->available());
        QVERIFY(!store->isChecking());
        QVERIFY(store->hasLoadedOnce());
        QCOMPARE(store->connectedSiteIDs(), ids({u"site-a"_s}));
        QCOMPARE(store->pendingRevocationSiteIDs(), ids({u"site-p"_s}));
        QCOMPARE(store->recoveryRequiredSiteIDs(), ids({u"site-q"_s}));
        QCOMPARE(store->siteNames(), namesBefore);
        QCOMPARE(store->domains(), domainsBefore);
        QCOMPARE(store->oauthRecoveryAttempts().size(), 1);
        QVERIFY(m_log->events().isEmpty());
        QCOMPARE(store->lastError(), std::nullopt);
    }

    void aReadForAnAccountThatIsGoneIsDropped()
    {
        m_grants = {grant(u"site-a"_s)};
        const auto store = loadedStore();
        // The user signs out while the grants are being read; the reset stands.
        m_fake->setUserTable(u"site_publish_grants"_s, [&](const QUuid &) {
            store->bindAccount(std::nullopt, 2);
            return QJsonArray{grant(u"site-b"_s)};
        });
        QVERIFY(!QCoro::waitFor(store->refresh()));
        QVERIFY(store->connectedSiteIDs().isEmpty());
        QVERIFY(!store->isChecking());
        QVERIFY(!store->hasLoadedOnce());
    }

    void aCancelledReadKeepsAvailable()
    {
        m_grants = {grant(u"site-a"_s)};
        const auto store = loadedStore();
        // The reply is held back for 60 seconds, long enough for the test to cancel the request
        // before it arrives.
        m_fake->script("GET", grantsPath, FakeBackend::Reply{.delay = 60s});
        auto reading = store->refresh();
        // The second GET is this refresh; the first came from loadedStore. Waiting for it ensures
        // the request is in flight before cancelling.
        QTRY_COMPARE(requestCount("GET", grantsPath), 2);
        m_client->cancelAll();
        // Unlike a failed read, a cancelled one leaves the store available and settled with its
        // previous grants.
        QVERIFY(!QCoro::waitFor(std::move(reading)));
        QVERIFY(!store->isChecking());
        QVERIFY(store->available());
        QVERIFY(store->isSettled());
        QCOMPARE(store->connectedSiteIDs(), ids({u"site-a"_s}));
    }

    void theRefreshSeamStandsInForTheReads_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("fresh state") << true;
        QTest::newRow("no state") << false;
    }

    void theRefreshSeamStandsInForTheReads()
    {
        QFETCH(bool, answer);
        PublishAccessStore::Seams seams;
        bool checkingMeanwhile = false;
        // The lambda is built before the store exists. current is filled in once the store is
        // made, and the lambda runs only when refresh calls it.
        PublishAccessStore *current = nullptr;
        // The seam replaces both reads, so a store with neither client nor binding can still
        // refresh. Its answer decides available and hasLoadedOnce, and isChecking is already true
        // while it runs.
        seams.grantRefreshInvoker = [&]() -> QCoro::Task<bool> {
            checkingMeanwhile = current->isChecking();
            co_return answer;
        };
        const auto store = makeStore(false, std::move(seams));
        current = store.get();
        QCOMPARE(QCoro::waitFor(store->refresh()), answer);
        QVERIFY(checkingMeanwhile);
        QVERIFY(!store->isChecking());
        QCOMPARE(store->available(), answer);
        QCOMPARE(store->hasLoadedOnce(), answer);
        QCOMPARE(m_fake->requests().size(), 0);
    }

    void withoutClientOrIdentityNothingIsRead()
    {
        const auto unconnected = makeStore(false);
        unconnected->bindAccount(userA, 1);
        const auto unbound = makeStore();
        // The same checks run against a store with no client and a store with no bound user. Each
        // operation returns its failure value without sending a request, setting lastError or
        // logging.
        for (PublishAccessStore *store : {unconnected.get(), unbound.get()}) {
            QVERIFY(!QCoro::waitFor(store->refresh()));
            QCOMPARE(QCoro::waitFor(store->disconnect(u"site-a"_s)),
                     (PublishAccessStore::DisconnectOutcome{Kind::Failed, PublishAccessStore::signInFirstSentence}));
            QVERIFY(!QCoro::waitFor(store->acknowledgeRecoveryAttempts()));
            QCOMPARE(QCoro::waitFor(store->fetchSiteLastUpdated(u"site-a"_s)), std::nullopt);
            QVERIFY(!store->isChecking());
            QCOMPARE(store->lastError(), std::nullopt);
        }
        QCOMPARE(requestCount("GET", grantsPath) + requestCount("POST", disconnectPath)
                     + requestCount("POST", siteStatePath),
                 0);
        QVERIFY(m_log->events().isEmpty());
    }

    // --- Disconnect ---------------------------------------------------------------------------

    void disconnectOutcomes_data()
    {
        QTest::addColumn<QList<FakeBackend::Reply>>("replies");
        QTest::addColumn<QJsonArray>("grantsAfter");
        QTest::addColumn<bool>("grantReadFails");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("logged");

        // Columns: the replies queued for the disconnect path in order, the site-a rows served to
        // the follow-up grant read, whether that read fails, and the expected kind, message and
        // log lines.
        const QJsonArray gone;
        const QJsonArray stillActive{grant(u"site-a"_s)};
        const QString pending = PublishAccessStore::revocationPendingSentence;
        const QString undetermined = PublishAccessStore::undeterminedSentence;
        const auto reply = [](const QByteArray &body) { return QList<FakeBackend::Reply>{text(200, body)}; };
        const QByteArray pendingBody = R"({"code":"revocation_pending","error":"Webflow is still revoking the grant."})";
        const QByteArray flaggedBody = R"({"code":"conflict","pending_revocation":true})";
        const QByteArray ordinaryBody = R"({"error":"Webflow timed out."})";

        // When alreadyDisconnected is true the outcome is AlreadyDisconnected, even if
        // disconnected is also true or the follow-up read still lists the site.
        QTest::newRow("already disconnected") << reply(R"({"disconnected":false,"alreadyDisconnected":true})")
                                              << stillActive << false << Kind::AlreadyDisconnected << QString()
                                              << QStringList();
        QTest::newRow("both true") << reply(R"({"disconnected":true,"alreadyDisconnected":true})") << gone << false
                                   << Kind::AlreadyDisconnected << QString() << QStringList();
        QTest::newRow("disconnected") << reply(R"({"disconnected":true})") << stillActive << false
                                      << Kind::Disconnected << QString() << QStringList();
        // disconnected false alone gives Failed with the unconfirmed sentence, logs nothing, and
        // as disconnectOutcomes checks, leaves lastError unset.
        QTest::newRow("not confirmed") << reply(R"({"disconnected":false})") << gone << false << Kind::Failed
                                       << PublishAccessStore::unconfirmedSentence << QStringList();
        // Without the required disconnected key the reply is not trusted, even though
        // alreadyDisconnected is true, and the parse failure is logged.
        QTest::newRow("a reply without its required key")
            << reply(R"({"alreadyDisconnected":true})") << stillActive << false << Kind::Failed << undetermined
            << QStringList{u"The backend's reply could not be read: \"disconnected\" is missing"_s};
        // A 409 whose code is revocation_pending reports RevocationPending with the server's error
        // sentence, and the log line is the status followed by the raw body.
        QTest::newRow("refused: revocation pending, with the server's sentence")
            << QList{text(409, pendingBody)} << stillActive << false << Kind::RevocationPending
            << u"Webflow is still revoking the grant."_s << QStringList{"HTTP 409: " + QString::fromUtf8(pendingBody)};
        // pending_revocation true is also enough for RevocationPending, even though the follow-up
        // read no longer lists the site. With no sentence supplied, the default pending sentence
        // is used.
        QTest::newRow("refused: pending_revocation true, no sentence")
            << QList{text(409, flaggedBody)} << gone << false << Kind::RevocationPending << pending
            << QStringList{"HTTP 409: " + QString::fromUtf8(flaggedBody)};
        // A key-like token in the server's sentence is replaced by a redaction mark, both in the
        // returned message and in the logged body.
        QTest::newRow("refused with a secret in the sentence")
            << QList{text(409, R"({"code":"revocation_pending","error":"Key sb_secret_abcdefgh refused"})")} << gone
            << false << Kind::RevocationPending << u"Key \u2039redacted\u203A refused"_s
            << QStringList{u"HTTP 409: {\"code\":\"revocation_pending\",\"error\":\"Key \u2039redacted\u203A refused\"}"_s};
        // An error body that is not JSON is settled by the follow-up read: with the site gone the
        // outcome is Disconnected. In these rows an HTTP error is logged only when the outcome is
        // not Disconnected.
        QTest::newRow("an error that is not JSON, and the site is gone")
            << QList{text(502, "<html>Bad gateway</html>")} << gone << false << Kind::Disconnected << QString()
            << QStringList();
        // The string "true" is not taken as the pending_revocation flag, so the missing site
        // decides the outcome.
        QTest::newRow("pending_revocation as text, and the site is gone")
            << QList{text(409, R"({"pending_revocation":"true"})")} << gone << false << Kind::Disconnected << QString()
            << QStringList();
        // With an ordinary error, a follow-up read showing revocation_pending turns the outcome
        // into RevocationPending with the default sentence.
        QTest::newRow("an ordinary error, and the site awaits revocation")
            << QList{text(500, ordinaryBody)} << QJsonArray{grant(u"site-a"_s, u"revocation_pending"_s)} << false
            << Kind::RevocationPending << pending << QStringList{"HTTP 500: " + QString::fromUtf8(ordinaryBody)};
        QTest::newRow("an ordinary error, and the site is still connected")
            << QList{text(500, ordinaryBody)} << stillActive << false << Kind::Failed << undetermined
            << QStringList{"HTTP 500: " + QString::fromUtf8(ordinaryBody)};
        // A 2000-character body is logged as its first 500 characters followed by an ellipsis.
        QTest::newRow("an error page, cut short in the log")
            << QList{text(500, QByteArray(2000, 'x'))} << stillActive << false << Kind::Failed << undetermined
            << QStringList{u"HTTP 500: "_s + QString(500, u'x') + u"\u2026"_s};
        QTest::newRow("an empty error body, and the grant read fails")
            << QList{text(500, {})} << gone << true << Kind::Failed << undetermined << QStringList{u"HTTP 500: "_s};
        QTest::newRow("the network fails, and so does the grant read")
            << QList{FakeBackend::Reply{.drop = true}, FakeBackend::Reply{.drop = true}} << gone << true << Kind::Failed
            << undetermined << QStringList{u"The network connection was lost."_s};
    }

    void disconnectOutcomes()
    {
        QFETCH(QList<FakeBackend::Reply>, replies);
        QFETCH(QJsonArray, grantsAfter);
        QFETCH(bool, grantReadFails);
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        QFETCH(QStringList, logged);

        // site-b is never disconnected. Keeping it in both reads shows the follow-up read replaces
        // the state without dropping other sites.
        m_grants = {grant(u"site-a"_s, u"active"_s, u"Acme"_s, domains(u"acme"_s)), grant(u"site-b"_s)};
        const auto store = loadedStore();
        // QJsonArray's operator+ appends the site-b row to the per-row site-a grants.
        m_grants = grantsAfter + grant(u"site-b"_s);
        for (const FakeBackend::Reply &reply : replies)
            m_fake->script("POST", disconnectPath, reply);
        if (grantReadFails)
            m_fake->script("GET", grantsPath, FakeBackend::postgrestError(500, u"XX000"_s, u"boom"_s));

        const PublishAccessStore::DisconnectOutcome outcome = QCoro::waitFor(store->disconnect(u"site-a"_s));
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, message);
        // lastError is set only for RevocationPending or the undetermined sentence. Disconnected,
        // AlreadyDisconnected and the unconfirmed Failed leave it unset.
        const bool failing = kind == Kind::RevocationPending || message == PublishAccessStore::undeterminedSentence;
        QCOMPARE(store->lastError(), failing ? std::optional(message) : std::nullopt);
        QCOMPARE(messagesIn(*m_log, u"webflow-disconnect"_s), logged);
        QCOMPARE(m_log->events().size(), logged.size());

        const QList<FakeBackend::Request> calls = m_fake->requests("POST", disconnectPath);
        // The body carries an expectedUserId alongside the siteId being disconnected.
        QCOMPARE(calls.first().body, R"({"expectedUserId":"3F2B8C1E-5D4A-4E8F-9A7B-1C2D3E4F5A6B","siteId":"site-a"})");
        // Every outcome is settled after one fresh read of the grants, which the state shows.
        QCOMPARE(requestCount("GET", grantsPath), 2);
        // Availability after disconnect reflects only whether that follow-up read succeeded.
        QCOMPARE(store->available(), !grantReadFails);
        QCOMPARE(store->trackedSiteIDs().contains(u"site-b"_s), true);
    }

    void disconnectStartsClear()
    {
        m_grants = {grant(u"site-a"_s)};
        const auto store = loadedStore();
        m_fake->script("POST", disconnectPath, text(500, R"({"error":"nope"})"));
        // The first disconnect fails with a 500 and leaves an error behind.
        QCOMPARE(QCoro::waitFor(store->disconnect(u"site-a"_s)).kind, Kind::Failed);
        QVERIFY(store->lastError());
        QSignalSpy lastError(store.get(), &PublishAccessStore::lastErrorChanged);
        m_fake->script("POST", disconnectPath, text(200, R"({"disconnected":true})"));
        m_grants = {};
        // The next disconnect clears lastError. With the grants emptied the follow-up read agrees
        // with the confirmation, and lastErrorChanged fires exactly once.
        QCOMPARE(QCoro::waitFor(store->disconnect(u"site-a"_s)).kind, Kind::Disconnected);
        QCOMPARE(store->lastError(), std::nullopt);
        QCOMPARE(lastError.size(), 1);
    }

    void anAccountChangeDuringDisconnectDropsItsResult_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::newRow("confirmed") << text(200, R"({"disconnected":true})");
        QTest::newRow("refused") << text(409, R"({"code":"revocation_pending","error":"Still revoking."})");
    }

    void anAccountChangeDuringDisconnectDropsItsResult()
    {
        QFETCH(FakeBackend::Reply, reply);
        m_grants = {grant(u"site-a"_s)};
        const auto store = loadedStore();
        // The handler unbinds the account while the disconnect request is outstanding, so whatever
        // the reply says is discarded.
        m_fake->setFunction(u"webflow-disconnect"_s, [&](const FakeBackend::Request &) {
            store->bindAccount(std::nullopt, 2);
            return reply;
        });
        // Both a confirmation and a refusal become Failed with the account-changed sentence. No
        // follow-up read is made, nothing is logged and lastError stays unset.
        QCOMPARE(QCoro::waitFor(store->disconnect(u"site-a"_s)),
                 (PublishAccessStore::DisconnectOutcome{Kind::Failed, PublishAccessStore::accountChangedSentence}));
        QCOMPARE(requestCount("GET", grantsPath), 1);
        QCOMPARE(store->lastError(), std::nullopt);
        QVERIFY(m_log->events().isEmpty());
    }

    // --- Recovery acknowledgement -------------------------------------------------------------

    void acknowledgement_data()
    {
        // Columns: the RPC replies in call order, how many calls must be sent, whether a grant
        // read follows, the overall result, and the log lines.
        QTest::addColumn<QList<FakeBackend::Reply>>("replies");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("refreshed");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("logged");

        const FakeBackend::Reply yes = FakeBackend::Reply::json(200, true);
        const FakeBackend::Reply no = FakeBackend::Reply::json(200, false);
        // Every attempt acknowledged gives true and a grant read afterwards.
        QTest::newRow("every attempt acknowledged") << QList{yes, yes, yes} << 3 << true << true << QStringList();
        // A false answer stops the loop at that attempt, and no grant read follows.
        QTest::newRow("the second not acknowledged") << QList{yes, no, yes} << 2 << false << false << QStringList();
        // An error also stops the loop after the second call, but a grant read follows and the
        // error's message is logged.
        QTest::newRow("the second fails")
            << QList{yes, FakeBackend::postgrestError(403, u"42501"_s, u"permission denied for function"_s)} << 2 << true
            << false << QStringList{u"permission denied for function"_s};
        // A JSON string "true" and a bare null are both refused as non-Boolean answers. The loop
        // stops after the first call, the refusal is logged, and a grant read still follows.
        QTest::newRow("the text true") << QList{text(200, R"("true")")} << 1 << true << false
                                       << QStringList{u"The backend's reply could not be read: the answer is not a Boolean"_s};
        QTest::newRow("null") << QList{text(200, "null")} << 1 << true << false
                              << QStringList{u"The backend's reply could not be read: the answer is not a Boolean"_s};
    }

    void acknowledgement()
    {
        QFETCH(QList<FakeBackend::Reply>, replies);
        QFETCH(int, calls);
        QFETCH(bool, refreshed);
        QFETCH(bool, result);
        QFETCH(QStringList, logged);

        m_attempts = {attempt(u"s1"_s), attempt(u"s2"_s), attempt(u"s3"_s)};
        const auto store = loadedStore();
        int call = 0;
        m_fake->setRpc(u"acknowledge_publish_oauth_recovery"_s,
                       [&](const FakeBackend::Request &) { return replies.value(call++, text(500, {})); });
        QCOMPARE(QCoro::waitFor(store->acknowledgeRecoveryAttempts()), result);

        const QList<FakeBackend::Request> sent = m_fake->requests("POST", acknowledgePath);
        QCOMPARE(sent.size(), calls);
        // Attempts are acknowledged one at a time in the order they were loaded, each body naming
        // that attempt's state: s1, then s2, then s3.
        for (int index = 0; index < calls; ++index)
            QCOMPARE(sent.at(index).body, R"({"p_state":"s)" + QByteArray::number(index + 1) + R"("})");
        QCOMPARE(requestCount("GET", grantsPath), refreshed ? 2 : 1);
        QCOMPARE(messagesIn(*m_log, u"webflow-oauth-recovery"_s), logged);
    }

    // With no attempts loaded the result is false, and no RPC or extra grant read is sent.
    void acknowledgementWithoutAttemptsAsksNothing()
    {
        const auto store = loadedStore();
        QVERIFY(!QCoro::waitFor(store->acknowledgeRecoveryAttempts()));
        QCOMPARE(requestCount("POST", acknowledgePath), 0);
        QCOMPARE(requestCount("GET", grantsPath), 1);
    }

    void acknowledgementStopsForAnotherAccount()
    {
        m_attempts = {attempt(u"s1"_s), attempt(u"s2"_s)};
        const auto store = loadedStore();
        m_fake->setRpc(u"acknowledge_publish_oauth_recovery"_s, [&](const FakeBackend::Request &) {
            // Rebinding to user B during the first RPC makes the store stop before the second
            // attempt and skip the grant read, so it returns false.
            store->bindAccount(userB, 2);
            return FakeBackend::Reply::json(200, true);
        });
        QVERIFY(!QCoro::waitFor(store->acknowledgeRecoveryAttempts()));
        QCOMPARE(requestCount("POST", acknowledgePath), 1);
        QCOMPARE(requestCount("GET", grantsPath), 1);
    }

    // --- Site state ---------------------------------------------------------------------------

    void siteLastUpdated_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<std::optional<QDateTime>>("expected");
        QTest::addColumn<QStringList>("logged");

        // Expected instants are given in UTC. 17:30 at +02:00 is the same instant as 15:30 UTC, so
        // both forms must compare equal.
        const QDateTime at(QDate(2026, 3, 8), QTime(15, 30), Qt::UTC);
        QTest::newRow("with a fraction") << text(200, R"({"lastUpdated":"2026-03-08T15:30:00.250Z"})")
                                         << std::optional(at.addMSecs(250)) << QStringList();
        QTest::newRow("without a fraction") << text(200, R"({"lastUpdated":"2026-03-08T17:30:00+02:00"})")
                                            << std::optional(at) << QStringList();
        // A timestamp without a zone is refused, and unlike a reply that is not an object, the
        // refusal is not logged.
        QTest::newRow("without a zone") << text(200, R"({"lastUpdated":"2026-03-08T15:30:00.250"})")
                                        << std::optional<QDateTime>() << QStringList();
        QTest::newRow("null") << text(200, R"({"lastUpdated":null})") << std::optional<QDateTime>() << QStringList();
        QTest::newRow("a reply that is no object") << text(200, "null") << std::optional<QDateTime>()
                                                   << QStringList{u"The backend's reply could not be read: the answer is not a JSON object"_s};
        // For an error reply the server's error text is what gets logged under the site-state
        // category.
        QTest::newRow("an error") << FakeBackend::Reply::json(404, QJsonObject{{u"error"_s, u"Site not found"_s}})
                                  << std::optional<QDateTime>() << QStringList{u"Site not found"_s};
    }

    void siteLastUpdated()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(std::optional<QDateTime>, expected);
        QFETCH(QStringList, logged);
        const auto store = makeStore();
        store->bindAccount(userA, 1);
        m_fake->script("POST", siteStatePath, reply);
        QCOMPARE(QCoro::waitFor(store->fetchSiteLastUpdated(u"site-a"_s)), expected);
        // The request body names only the site.
        QCOMPARE(m_fake->requests("POST", siteStatePath).first().body, R"({"siteId":"site-a"})");
        QCOMPARE(messagesIn(*m_log, u"site-state"_s), logged);
    }

    void siteStateForAnAccountThatIsGoneIsDropped()
    {
        const auto store = makeStore();
        store->bindAccount(userA, 1);
        // Rebinding the same user with a new generation mid-request is enough to drop the result.
        // The 404 is neither returned nor logged.
        m_fake->setFunction(u"site-state"_s, [&](const FakeBackend::Request &) {
            store->bindAccount(userA, 2);
            return FakeBackend::Reply::json(404, QJsonObject{{u"error"_s, u"Site not found"_s}});
        });
        QCOMPARE(QCoro::waitFor(store->fetchSiteLastUpdated(u"site-a"_s)), std::nullopt);
        QVERIFY(m_log->events().isEmpty());
    }

    // --- Construction -------------------------------------------------------------------------

    void theReceiptsFileLivesInTheGivenFolder()
    {
        const auto store = makeStore();
        // The receipts file is named inside the folder given at construction.
        QCOMPARE(store->oauthReceiptURL(), m_folder->filePath(u"oauth-cancellation-receipts.json"_s));
        const QString nested = m_folder->filePath(u"not/yet/there"_s);
        // A store built without a Seams argument still works. Constructing it creates the missing
        // nested folders, and the receipts location is then writable.
        const PublishAccessStore inNew(*m_log, m_clock, nested, m_pill, std::nullopt);
        QVERIFY(QFileInfo(nested).isDir());
        QVERIFY(inNew.oauthReceiptPersistenceWritable());
        QCOMPARE(inNew.oauthReceiptURL(), nested + u"/oauth-cancellation-receipts.json"_s);
    }
};

// A GUI-less main suffices: QCoro::waitFor and QTRY_COMPARE need an event loop, not a GUI
// application.
QTEST_GUILESS_MAIN(tst_PublishAccessStore)
#include "tst_PublishAccessStore.moc"
