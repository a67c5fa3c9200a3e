// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppModel.h"
#include "shell/PanelState.h"
#include "backend/BackendClient.h"
#include "publishing/CancellationReceiptFile.h"
#include "support/FakeBackend.h"
#include "support/FakeNotificationServer.h"
#include "support/ManualClock.h"
#include "support/ManualDelay.h"
#include "support/MemorySessionStorage.h"
#include "support/MemorySystemLog.h"
#include "support/StoreTesting.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Two fixed accounts: userA is signed in by most tests, and userB is the other account whose
// events and notices are filtered out.
const QUuid userA = QUuid::fromString(QStringLiteral("3f2b8c1e-5d4a-4e8f-9a7b-1c2d3e4f5a6b"));
const QUuid userB = QUuid::fromString(QStringLiteral("9c8d7e6f-1a2b-4c3d-8e9f-0a1b2c3d4e5f"));

// Request paths on the fake backend; tests count reads of these to tell when a refresh has reached
// each table.
const QString kGrantsPath = QStringLiteral("/rest/v1/site_publish_grants");
const QString kSchedulesPath = QStringLiteral("/rest/v1/scheduled_publishes");
const QString kEventsPath = QStringLiteral("/rest/v1/publish_events");
const QString kStatesPath = QStringLiteral("/rest/v1/oauth_states");

// A grant of the site "site-a", as the grants table answers it.
QJsonArray grantsNamingSiteA()
{
    // A single active grant of "site-a", used where a held grant read must name a site the later
    // reads no longer name.
    return {QJsonObject{{"site_id", "site-a"},
                        {"site_name", "Acme"},
                        {"domains", QJsonArray()},
                        {"created_at", "2026-01-15T09:00:00+00:00"},
                        {"connection_status", "active"}}};
}

// An answer that waits behind `gate`.
FakeBackend::Reply heldReply(const QByteArray &body, const std::shared_ptr<ReplyGate> &gate)
{
    // Status 200 with `body`; the shared gate holds every reply that carries it until the test
    // opens it.
    FakeBackend::Reply reply{200, body};
    reply.gate = gate;
    return reply;
}

// A record of one OAuth attempt as the states table answers it; the receipt check matches it to a
// receipt by `operation_id`, and `phase` decides what the notice says.
QJsonObject truthRow(const QUuid &operation, const QString &phase)
{
    return {{QStringLiteral("operation_id"), operation.toString(QUuid::WithoutBraces)},
            {QStringLiteral("phase"), phase}};
}

// Runs a coroutine to its end on the event loop and returns its value, so the test's next line
// sees its effects.
template <typename T>
T waited(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

// Who is signed in to the backend, as the whole model follows it: account changes, cloud refreshes,
// notification taps, OAuth-cancellation notices and sign-in requests, over a real model and the
// hosted backend played on loopback.
class tst_CloudSide : public QObject
{
    Q_OBJECT

private:
    // Recreated in `init` and dropped in `cleanup`, so each test slot gets an empty home directory
    // and a fresh backend.
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<FakeBackend> m_fake;
    // Holds the stored session the model's bootstrap reads; `init` empties it, so only
    // `storeSessionOf` puts one there.
    MemorySessionStorage m_sessions;
    MemorySystemLog m_systemLog;
    // Time only moves when a test advances it, which is what the sign-in freshness checks rely on.
    ManualClock m_clock;
    // Hands out the model's delays, so the pill, account pause and schedule polling never fire by
    // themselves.
    ManualDelay m_time;
    // Counts calls to the panel activator, to show how often routing asks for the panel.
    int m_activations = 0;
    // Flipped on each activator call, as a toggle would; a second call in one routing would leave
    // it false.
    bool m_panelShown = false;
    /// How often the application was brought forward.
    int m_raises = 0;
    /// What the backend's records of OAuth attempts say, by operation, for the receipt checks.
    QJsonArray m_truth;
    // Read by `makeModel`, so a test must set it before the model is built.
    bool m_notifications = false;

    // The session a sign-in of `user` leaves in the keyring.
    void storeSessionOf(const QUuid &user)
    {
        // The fake issues its next session for this user, and later reads are answered as that
        // user.
        m_fake->userId = user;
        // The stored form of a fresh session, stamped with the manual clock's time, under the key
        // the client reads at bootstrap.
        m_sessions.items.insert(BackendClient::sessionKey,
                                BackendSession::fromAuthReply(m_fake->issueSession(), m_clock.now())->toStored());
    }

    // A model over the fake backend (none when `withBackend` is false). Its panel activator acts
    // as a toggle would, to show whether routing ever asks twice.
    std::unique_ptr<AppModel> makeModel(bool withBackend = true)
    {
        AppModel::Environment environment;
        environment.systemLog = &m_systemLog;
        environment.driver.loginShell = QStringLiteral("/bin/sh");
        // All three delays come from `m_time`, so none of them elapses unless the test lets it.
        environment.pillDelay = m_time.stoppableDelay();
        environment.clock = &m_clock;
        environment.sessionStorage = &m_sessions;
        environment.accountPause = m_time.stoppableDelay();
        environment.schedulePollDelay = m_time.stoppableDelay();
        // The network is always reported up, so no path waits for connectivity.
        environment.networkUp = [] { return true; };
        // Without a backend configuration the model has no client, and its bootstrap ends before
        // waiting on anything.
        if (withBackend)
            environment.backend = BackendConfiguration{m_fake->url(), FakeBackend::publishableKey};
        environment.notifications = m_notifications;
        environment.panelActivator = [this] {
            ++m_activations;
            m_panelShown = !m_panelShown;
        };
        // Counted apart from panel activation: an open panel is still brought forward without
        // being asked to open.
        environment.applicationActivator = [this] { ++m_raises; };
        return std::make_unique<AppModel>(std::move(environment));
    }

    // A model whose bootstrap has applied the stored session's user and whose first cloud refresh
    // has run to its end.
    std::unique_ptr<AppModel> signedInModel(const QUuid &user = userA)
    {
        // The session must be stored before the model exists, since the bootstrap reads it.
        storeSessionOf(user);
        auto model = makeModel();
        model->cloud().startCloudBootstrap();
        // qFatal, because QVERIFY only returns from the function it is in and this helper returns
        // a model.
        if (!QTest::qWaitFor([&] { return model->cloud().cloudAuthUserID() == user; }, 10000))
            qFatal("the stored session was not applied");
        if (!QTest::qWaitFor([&] { return model->publishAccess().hasLoadedOnce(); }, 10000))
            qFatal("the first cloud refresh did not read the grants");
        // Nothing of it is left running to meet the test's own steps, or the model's end.
        if (!QTest::qWaitFor([&] { return model->cloud().cloudRefreshTask()->finished; }, 10000))
            qFatal("the first cloud refresh did not end");
        return model;
    }

    // Waits until the refresh the last identity application started has read everything.
    void settle(AppModel &model, qsizetype grantReads)
    {
        // At least `grantReads` grant reads, then the access check and the history load have
        // ended; the caller passes the count before its step plus one.
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->requests("GET", kGrantsPath).size() >= grantReads, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.publishAccess().isChecking(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(model.scheduleStore().historyState() != ScheduleStore::HistoryState::Loading, 10000);
    }

    // Only events logged under the "notification" area.
    QStringList notificationLog(AppModel &model) const
    {
        QStringList messages;
        for (const ErrorEvent &event : model.errorLog().events()) {
            if (event.area == u"notification")
                messages.append(event.message);
        }
        return messages;
    }

    // A receipt of an earlier run: `owner`'s cancelled connect that may have left a grant.
    void keepReceipt(const QUuid &owner, const QUuid &operation)
    {
        // A receipt map with one unresolved cancellation of `owner`, written where the publish
        // access store reads receipts from.
        OAuthCancellationReceiptMap receipts;
        receipts.insert(operation, UnresolvedOAuthCancellation{owner, operation});
        const QString path = QDir(m_home->appDataDir()).filePath(PublishAccessStore::receiptFileName);
        QDir().mkpath(m_home->appDataDir());
        // A nonzero return means the write failed; the whole run stops, since every later check
        // depends on the file.
        if (CancellationReceiptFile::writeReceiptAtomically(PersistedOAuthCancellations::encode(receipts), path) != 0)
            qFatal("the receipt could not be written");
    }

    // Each call draws a new operation id, so two notices of the same owner and kind still differ.
    static OAuthCancellationNotice noticeOf(const QUuid &owner,
                                            OAuthCancellationNotice::Kind kind = OAuthCancellationNotice::Kind::NeedsReview)
    {
        return {owner, QUuid::createUuid(), kind};
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        m_fake = std::make_unique<FakeBackend>();
        m_fake->serveScheduledPublishing();
        m_fake->servePublishEvents();
        // By default every user has no grants; tests that need one replace this table or script
        // single replies.
        m_fake->setUserTable(QStringLiteral("site_publish_grants"), [](const QUuid &) { return QJsonArray(); });
        // The recovery read asks for attempts waiting for recovery (none here); the receipt
        // check reads the records of every attempt.
        m_truth = QJsonArray();
        // Recovery reads are told of no attempts, while receipt checks get whatever `m_truth`
        // holds when they ask, so a test can change it between refreshes.
        m_fake->route("GET", kStatesPath, [this](const FakeHttpServer::Request &request) {
            if (request.query.contains(QStringLiteral("recovery_required")))
                return FakeHttpServer::Reply::json(200, QJsonArray());
            return FakeHttpServer::Reply::json(200, m_truth);
        });
        m_notifications = false;
        m_sessions.items.clear();
        m_systemLog.lines.clear();
        m_activations = 0;
        m_panelShown = false;
        m_raises = 0;
    }

    void cleanup()
    {
        // The backend goes first, then the home directory it may have been serving files from.
        m_fake.reset();
        m_home.reset();
    }

    // --- Account changes ------------------------------------------------------------------------

    void aChangeOfUserRebindsTheStoresAndClosesWhatBelongedToTheOldOne_data()
    {
        // Only a publishing connect belongs to the signed-in user; an authorization sheet outlives
        // the change of user.
        QTest::addColumn<ActivitySheet::Kind>("kind");
        QTest::addColumn<bool>("sheetStays");
        QTest::newRow("a publishing connect's sheet closes") << ActivitySheet::Kind::connectingPublishing << false;
        QTest::newRow("an authorization's sheet stays") << ActivitySheet::Kind::authorizing << true;
    }

    void aChangeOfUserRebindsTheStoresAndClosesWhatBelongedToTheOldOne()
    {
        QFETCH(ActivitySheet::Kind, kind);
        QFETCH(bool, sheetStays);
        const auto model = signedInModel(userA);
        CloudSide &cloud = model->cloud();
        // The first application of userA is generation 1.
        QCOMPARE(cloud.cloudAuthGeneration(), 1);
        QCOMPARE(model->scheduleStore().boundUserID(), std::optional<QUuid>(userA));
        QCOMPARE(model->publishAccess().boundUserID(), std::optional<QUuid>(userA));
        QCOMPARE(model->pageStatus().boundUserID(), std::optional<QUuid>(userA));
        // A snapshot of A's identity, to check that it stops being current once B is applied.
        const CloudSide::AppCloudAuthSnapshot forA = *cloud.currentCloudAuth();
        QVERIFY(cloud.isCurrentCloudAuth(forA));

        // The sheet is opened and closed at once, so A's first notice finds nothing in its way and
        // is displayed.
        model->activity().open(kind, QStringLiteral("Connecting publishing for Acme"), QStringLiteral("Acme"),
                               QStringLiteral("A browser window will open."));
        // A's notice is up, and another of A's waits behind the sheet.
        model->activity().closeActivity();
        cloud.presentOAuthCancellationNotice(noticeOf(userA));
        QVERIFY(cloud.displayedOAuthCancellationNotice());
        // With a sheet up again, A's next notice can only be queued.
        model->activity().open(kind, QStringLiteral("Connecting publishing for Acme"), QStringLiteral("Acme"),
                               QStringLiteral("A browser window will open."));
        const OAuthCancellationNotice waiting = noticeOf(userA, OAuthCancellationNotice::Kind::AuthorizationCompleted);
        cloud.presentOAuthCancellationNotice(waiting);
        QCOMPARE(cloud.queuedOAuthCancellationNotice(), std::optional<OAuthCancellationNotice>(waiting));
        // Baseline count, so `settle` below waits for the read that B's application starts.
        const qsizetype grantReads = m_fake->requests("GET", kGrantsPath).size();

        // B signs in on this computer: the client announces B's session.
        m_fake->userId = userB;
        // Verifying a code signs B in; the client's auth change is what moves the model to B.
        QVERIFY(waited(model->account().client()->verifyEmailCode(QStringLiteral("bo@example.com"),
                                                                  FakeBackend::validCode)));
        QCOMPARE(cloud.cloudAuthUserID(), std::optional<QUuid>(userB));
        QCOMPARE(cloud.cloudAuthGeneration(), 2);
        // The snapshot taken for A fails this check once the generation has moved to 2.
        QVERIFY(!cloud.isCurrentCloudAuth(forA));
        QCOMPARE(model->scheduleStore().boundUserID(), std::optional<QUuid>(userB));
        QCOMPARE(model->publishAccess().boundUserID(), std::optional<QUuid>(userB));
        QCOMPARE(model->publishAccess().authGeneration(), 2);
        QCOMPARE(model->pageStatus().boundUserID(), std::optional<QUuid>(userB));
        QCOMPARE(model->pageStatus().authGeneration(), 2);
        // Decided by the row: the connecting sheet is closed, the authorizing one stays.
        QCOMPARE(model->activity().sheet().has_value(), sheetStays);
        // A's displayed notice is closed without its queued one taking its place.
        QVERIFY(!cloud.displayedOAuthCancellationNotice());
        QVERIFY(!model->confirms().current());
        // The queued notice of A is dropped at its next chance to show, now that B is signed in.
        model->activity().closeActivity();
        // Closing the sheet is when a queued notice would show, and A's is discarded there
        // instead.
        QVERIFY(!model->confirms().current());
        QVERIFY(!cloud.queuedOAuthCancellationNotice());
        // B's cloud state is read.
        settle(*model, grantReads + 1);
        // The last grant read was made as B, so the refresh after the change read B's state.
        QCOMPARE(m_fake->userOf(m_fake->requests("GET", kGrantsPath).constLast()), userB);
    }

    void theGenerationMovesOnlyWhenTheUserChanges_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QList<qint64>>("generations");
        QTest::addColumn<bool>("signedIn");
        // Each row lists events and the generation expected after each; a token refresh and a
        // repeated sign-out leave it where it is, while any new user, even A again, moves it.
        QTest::newRow("a token refresh of the same user") << QStringList{"refresh", "refresh"} << QList<qint64>{1, 1}
                                                          << true;
        QTest::newRow("sign-out, and a second sign-out event")
            << QStringList{"sign-out", "sign-out-event"} << QList<qint64>{2, 2} << false;
        QTest::newRow("sign-out, then the same user again")
            << QStringList{"sign-out", "sign-in A"} << QList<qint64>{2, 3} << true;
        QTest::newRow("another user, then a token refresh")
            << QStringList{"sign-in B", "refresh"} << QList<qint64>{2, 2} << true;
        // The bootstrap finds the same stored user, so the generation stays at 1.
        QTest::newRow("the bootstrap again finds the same user") << QStringList{"bootstrap"} << QList<qint64>{1} << true;
    }

    void theGenerationMovesOnlyWhenTheUserChanges()
    {
        QFETCH(QStringList, events);
        QFETCH(QList<qint64>, generations);
        QFETCH(bool, signedIn);
        const auto model = signedInModel(userA);
        BackendClient &client = *model->account().client();
        // This sheet belongs to A's session, and whether it survives tells whether the user
        // changed.
        model->activity().open(ActivitySheet::Kind::connectingPublishing, QStringLiteral("Connecting publishing for Acme"),
                               QStringLiteral("Acme"), QStringLiteral("A browser window will open."));
        // Counts the events that moved the generation; the sheet must survive only if this stays
        // zero.
        qint64 changes = 0;
        for (qsizetype i = 0; i < events.size(); ++i) {
            const QString &event = events.at(i);
            // Baseline per event, so `settle` waits for that event's own grant read.
            const qsizetype grantReads = m_fake->requests("GET", kGrantsPath).size();
            if (event == u"refresh") {
                QVERIFY(waited(client.refreshSession()));
            } else if (event == u"bootstrap") {
                model->cloud().startCloudBootstrap();
            } else if (event == u"sign-out") {
                QVERIFY(waited(client.signOut(BackendClient::SignOutScope::Local)));
            } else if (event == u"sign-out-event") {
                // A second sign-out notice with no user, sent straight from the client's signal
                // after the real sign-out has already applied nobody.
                Q_EMIT client.authChanged(BackendClient::AuthEvent::SignedOut, std::nullopt);
            } else {
                // Events "sign-in A" and "sign-in B" choose the user by their last letter.
                m_fake->userId = event.endsWith(u'A') ? userA : userB;
                QVERIFY(waited(client.verifyEmailCode(QStringLiteral("someone@example.com"), FakeBackend::validCode)));
            }
            QCOMPARE(model->cloud().cloudAuthGeneration(), generations.at(i));
            // The first event is compared with 1, the generation `signedInModel` leaves; in the
            // row "sign-out, then the same user again", 2 against 1 and then 3 against 2 make two
            // changes.
            if (generations.at(i) != (i == 0 ? 1 : generations.at(i - 1)))
                ++changes;
            // Every application with a user reads that user's cloud state again.
            if (model->cloud().cloudAuthUserID())
                settle(*model, grantReads + 1);
        }
        QCOMPARE(model->cloud().cloudAuthUserID().has_value(), signedIn);
        QCOMPARE(model->publishAccess().authGeneration(), generations.constLast());
        // Only a change of user tears the publishing connect's sheet down.
        QCOMPARE(model->activity().sheet().has_value(), changes == 0);
    }

    // With no stored session and no bootstrap yet, a tap is what starts the model's first identity
    // application.
    void theFirstApplicationWithoutAUserBindsEveryoneToNobody()
    {
        const auto model = makeModel();
        // Every request from here on is counted, to show that applying nobody reads nothing from
        // the cloud.
        const qint64 requests = m_fake->requests().size();
        // A tap while nobody is known waits, and its bootstrap finds no session: nobody is applied.
        model->cloud().handleNotificationTap({QUuid::createUuid(), userA});
        // QTRY because the tap's bootstrap runs asynchronously before nobody is applied.
        QTRY_COMPARE(model->cloud().cloudAuthGeneration(), 1);
        QVERIFY(!model->cloud().cloudAuthUserID());
        QVERIFY(!model->cloud().currentCloudAuth());
        QVERIFY(!model->scheduleStore().boundUserID());
        QVERIFY(!model->publishAccess().boundUserID());
        QCOMPARE(model->publishAccess().authGeneration(), 1);
        // Nobody is applied as signed out, which differs from the unknown identity of a model that
        // never applied anything.
        QCOMPARE(model->cloud().notificationTargets().identity, NotificationTargetQueue::Identity::signedOut());
        // The waiting tap is dropped without a log line or a focus on its event, and nothing
        // was read from the cloud.
        QVERIFY(model->cloud().notificationTargets().pending.isEmpty());
        QVERIFY(!model->cloud().scheduleFocusEventID());
        // The tap brought up the tab once, without an event to focus.
        QCOMPARE(model->cloud().scheduleFocusRequest(), 1);
        QVERIFY(notificationLog(*model).isEmpty());
        QCOMPARE(m_fake->requests().size(), requests);
        // The next tap is not held any more: nobody here may see it.
        model->cloud().handleNotificationTap({QUuid::createUuid(), userA});
        // A tap that meets a signed-out identity is dropped with a log line and asks for no tab.
        QCOMPARE(model->cloud().scheduleFocusRequest(), 1);
        QCOMPARE(notificationLog(*model).size(), 1);
    }

    void withoutABackendNothingIsAppliedAndTapsWait()
    {
        // No backend configured, so no client and no session to find.
        const auto model = makeModel(false);
        const NotificationRouter::Target tap{QUuid::createUuid(), userA};
        model->cloud().startCloudBootstrap();
        model->cloud().handleNotificationTap(tap);
        model->cloud().handleNotificationTap(tap);
        // Without a client each bootstrap ends before it waits on anything.
        QCOMPARE(model->cloud().cloudAuthGeneration(), 0);
        QCOMPARE(model->cloud().notificationTargets().identity, NotificationTargetQueue::Identity::unknown());
        // Both taps wait, the second too, though it repeats the first.
        QCOMPARE(model->cloud().notificationTargets().pending, (QList<NotificationRouter::Target>{tap}));
        // Each tap still brings up the tab, without an event to focus.
        QCOMPARE(model->cloud().scheduleFocusRequest(), 2);
        QVERIFY(!model->cloud().scheduleFocusEventID());
    }

    // --- Cloud refresh ----------------------------------------------------------------------------

    void theFourCloudReadsRunSideBySide()
    {
        // Covers the refresh's four reads running at once, not one after another.
        storeSessionOf(userA);
        // No read is answered before all four have been asked for: one after the other, the
        // second would never be asked.
        const auto gate = std::make_shared<ReplyGate>();
        // Two reads of the schedules path, one of grants and one of events; all four are held
        // behind one gate.
        m_fake->script("GET", kSchedulesPath, heldReply("[]", gate));
        m_fake->script("GET", kSchedulesPath, heldReply("[]", gate));
        m_fake->script("GET", kGrantsPath, heldReply("[]", gate));
        m_fake->script("GET", kEventsPath, heldReply("[]", gate));
        const auto model = makeModel();
        model->cloud().startCloudBootstrap();
        // All four requests reach the fake while none is answered, which can only happen if they
        // were issued together.
        QTRY_COMPARE_WITH_TIMEOUT(gate->held(), 4, 10000);
        // The refresh cannot finish while its reads are held.
        QVERIFY(!model->cloud().cloudRefreshTask()->finished);
        gate->open();
        settle(*model, 1);
        // The history read landed, since the held answers were empty lists.
        QTRY_VERIFY_WITH_TIMEOUT(model->scheduleStore().historyState() == ScheduleStore::HistoryState::Loaded, 10000);
    }

    // Covers A's refresh being overtaken by B's sign-in while A's grant read is held.
    void aRefreshOvertakenByAnotherUserChangesNothingAtItsEnd()
    {
        storeSessionOf(userA);
        // A's grant read names a connected site and is held; B signs in meanwhile.
        const auto gate = std::make_shared<ReplyGate>();
        // Only this one grant read is scripted; B's grant read falls through to the empty user
        // table.
        m_fake->script("GET", kGrantsPath, heldReply(QJsonDocument(grantsNamingSiteA()).toJson(), gate));
        const auto model = makeModel();
        CloudSide &cloud = model->cloud();
        (void)model->siteDirectory().markPublishingConnected(QStringLiteral("site-b"), QStringLiteral("Bo's site"));
        cloud.startCloudBootstrap();
        // Both the identity and the held read must be in place before B signs in, so the read
        // really is in flight.
        QTRY_COMPARE_WITH_TIMEOUT(cloud.cloudAuthUserID(), std::optional<QUuid>(userA), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(gate->held(), 1, 10000);
        // Kept to watch A's refresh after it has been replaced.
        const std::shared_ptr<const CloudSide::TaskHandle> refreshOfA = cloud.cloudRefreshTask();
        m_fake->userId = userB;
        QVERIFY(waited(model->account().client()->verifyEmailCode(QStringLiteral("bo@example.com"),
                                                                  FakeBackend::validCode)));
        // Applying B cancels A's refresh at once, while its read is still held.
        QVERIFY(refreshOfA->cancelled);
        // B's refresh ends first, since its grant read is not held.
        QTRY_VERIFY_WITH_TIMEOUT(cloud.cloudRefreshTask()->finished, 10000);
        gate->open();
        // A's refresh only finishes after its read is released, and by then it is cancelled.
        QTRY_VERIFY_WITH_TIMEOUT(refreshOfA->finished, 10000);
        // Two grant reads in all: A's held one and B's.
        settle(*model, 2);
        // A's grants were dropped by the store; A's refresh did not stamp A's site, and B's
        // trusted read cleared the stamp of a site B has no grant for.
        QVERIFY(model->publishAccess().connectedSiteIDs().isEmpty());
        // site-a came only from A's read, which is ignored; the directory never learned of it.
        QVERIFY(!model->siteDirectory().site(QStringLiteral("site-a")));
        // B's completed grant read names no grant for site-b, so its stamp is cleared.
        QVERIFY(!model->siteDirectory().site(QStringLiteral("site-b"))->publishingConnectedAt);
    }

    void theSiteFlagsAndReceiptsFollowTheGrantRead_data()
    {
        // Whether the first grant read succeeds decides all the site flags and whether the receipt
        // is checked.
        QTest::addColumn<bool>("grantsRead");
        QTest::newRow("grants read: stamped, others cleared, receipts checked") << true;
        QTest::newRow("grant read failed: nothing cleared, receipts left") << false;
    }

    void theSiteFlagsAndReceiptsFollowTheGrantRead()
    {
        QFETCH(bool, grantsRead);
        // Every user's grants name site-a, so a successful read stamps it.
        m_fake->setUserTable(QStringLiteral("site_publish_grants"), [](const QUuid &) {
            return QJsonArray{QJsonObject{{"site_id", "site-a"},
                                          {"site_name", "Acme"},
                                          {"domains", QJsonArray()},
                                          {"created_at", "2026-01-15T09:00:00+00:00"},
                                          {"connection_status", "active"}}};
        });
        // Only the first grant read fails; the refresh below makes just that one.
        if (!grantsRead)
            m_fake->script("GET", kGrantsPath,
                           FakeBackend::postgrestError(503, QStringLiteral("PGRST000"), QStringLiteral("down")));
        const QUuid operation = QUuid::createUuid();
        keepReceipt(userA, operation);
        // The attempt's record is committed, which the receipt check turns into a notice.
        m_truth = QJsonArray{truthRow(operation, QStringLiteral("committed"))};
        storeSessionOf(userA);
        const auto model = makeModel();
        (void)model->siteDirectory().markPublishingConnected(QStringLiteral("site-a"), QStringLiteral("Acme"));
        (void)model->siteDirectory().markPublishingConnected(QStringLiteral("site-old"), QStringLiteral("Old"));
        (void)model->siteDirectory().setPublishingConnectedAt(std::nullopt, QStringLiteral("site-a"));
        // Bootstrapping is what runs the refresh that reads grants and then checks receipts.
        model->cloud().startCloudBootstrap();
        settle(*model, 1);
        // The queue read succeeded either way, so the flags are synced from what the store holds.
        QTRY_COMPARE_WITH_TIMEOUT(model->scheduleStore().cloudState(), ScheduleStore::CloudState::Cloud, 10000);
        // Grants were read: site-a regains its stamp, site-old loses its stamp, and the receipt is
        // checked and raises its notice.
        if (grantsRead) {
            QTRY_VERIFY(model->siteDirectory().site(QStringLiteral("site-a"))->publishingConnectedAt.has_value());
            QVERIFY(!model->siteDirectory().site(QStringLiteral("site-old"))->publishingConnectedAt);
            QTRY_VERIFY_WITH_TIMEOUT(model->cloud().displayedOAuthCancellationNotice(), 10000);
        } else {
            // Failed grant read: the refresh ends, access is unavailable, and both site flags are
            // left as they were.
            QTRY_VERIFY_WITH_TIMEOUT(model->cloud().cloudRefreshTask()->finished, 10000);
            QVERIFY(!model->publishAccess().available());
            QVERIFY(!model->siteDirectory().site(QStringLiteral("site-a"))->publishingConnectedAt);
            QVERIFY(model->siteDirectory().site(QStringLiteral("site-old"))->publishingConnectedAt);
            // No receipt check without a trusted grant read.
            for (const FakeHttpServer::Request &request : m_fake->requests("GET", kStatesPath))
                QVERIFY(request.query.contains(QStringLiteral("recovery_required")));
            // No question was raised, since no receipt was checked.
            QVERIFY(!model->confirms().current());
        }
    }

    // --- Notification taps ------------------------------------------------------------------------

    void aTapIsRoutedOnlyForTheSignedInOwner_data()
    {
        // Whether the tap belongs to the signed-in user, and whether the panel is already open.
        QTest::addColumn<bool>("ownTap");
        QTest::addColumn<bool>("panelOpen");
        QTest::newRow("own event, panel closed") << true << false;
        QTest::newRow("own event, panel open") << true << true;
        QTest::newRow("another account's event") << false << false;
    }

    void aTapIsRoutedOnlyForTheSignedInOwner()
    {
        QFETCH(bool, ownTap);
        QFETCH(bool, panelOpen);
        const auto model = signedInModel(userA);
        model->setPanelIsOpen(panelOpen);
        CloudSide &cloud = model->cloud();
        // Spied so the other account's tap can be shown to request no focus at all.
        QSignalSpy focus(&cloud, &CloudSide::scheduleFocusRequestChanged);
        const QUuid event = QUuid::createUuid();
        cloud.handleNotificationTap({event, ownTap ? userA : userB});
        if (ownTap) {
            QCOMPARE(cloud.scheduleFocusEventID(), std::optional<QUuid>(event));
            QCOMPARE(cloud.property("scheduleFocusEventID").toUuid(), event);
            QCOMPARE(cloud.scheduleFocusRequest(), 1);
            // An open panel is not asked to open again, but it still comes forward.
            QCOMPARE(m_activations, panelOpen ? 0 : 1);
            // A raise happens on every tap of the owner, open panel or not.
            QCOMPARE(m_raises, 1);
            QVERIFY(notificationLog(*model).isEmpty());
            // The same event again: the panel is asked again, though the event is unchanged.
            QSignalSpy eventChanged(&cloud, &CloudSide::scheduleFocusEventIDChanged);
            // The panel is open now, so the repeated tap must not call the activator again.
            model->setPanelIsOpen(true);
            cloud.handleNotificationTap({event, userA});
            // The request count rises even though the event is the same, so the panel is asked to
            // focus again.
            QCOMPARE(cloud.scheduleFocusRequest(), 2);
            // The event id itself did not change, so its change signal stayed silent.
            QCOMPARE(eventChanged.size(), 0);
            QCOMPARE(m_activations, panelOpen ? 0 : 1);
            QCOMPARE(m_raises, 2);
        } else {
            QVERIFY(!cloud.scheduleFocusEventID());
            QCOMPARE(focus.size(), 0);
            QCOMPARE(m_activations, 0);
            QCOMPARE(m_raises, 0);
            // The other account's tap is logged in the model's error log and in the system log,
            // where the area is written as a prefix.
            QCOMPARE(notificationLog(*model),
                     QStringList{"Ignored an outcome notification for a different signed-in account."});
            QVERIFY(m_systemLog.lines.join(u'\n').contains(
                QStringLiteral("[notification] Ignored an outcome notification for a different signed-in account.")));
        }
    }

    // The tap comes before any bootstrap, while the identity is still unknown.
    void aTapBeforeTheIdentityIsKnownWaitsForIt()
    {
        storeSessionOf(userA);
        const auto model = makeModel();
        CloudSide &cloud = model->cloud();
        // What the panel sees at each request: the event to focus, if any.
        QList<std::optional<QUuid>> focused;
        // Records the focused event at each request, to show the order in which the tap is
        // handled.
        connect(&cloud, &CloudSide::scheduleFocusRequestChanged, this,
                [&] { focused.append(cloud.scheduleFocusEventID()); });
        const QUuid event = QUuid::createUuid();
        // With the identity unknown, the tap is held and starts the bootstrap itself.
        cloud.handleNotificationTap({event, userA});
        // First the tab without an event; once the tap's bootstrap has applied A, the waiting tap
        // is routed to its event.
        QTRY_COMPARE_WITH_TIMEOUT(focused.size(), 2, 10000);
        // The first request carries no event, since the tap is held; the second, after A is
        // applied, carries the tap's event.
        QCOMPARE(focused, (QList<std::optional<QUuid>>{std::nullopt, event}));
        QCOMPARE(cloud.scheduleFocusRequest(), 2);
        QCOMPARE(cloud.cloudAuthUserID(), std::optional<QUuid>(userA));
        QVERIFY(cloud.notificationTargets().pending.isEmpty());
        // The activator was called once across both requests.
        QCOMPARE(m_activations, 1);
        // Lets the bootstrap's refresh end before the model is destroyed.
        settle(*model, 1);
    }

    // Routing only ever opens the panel: several waiting taps routed at once call the activator
    // once, so one that toggles does not close the panel the first call opened.
    void routingWaitingTapsNeverTogglesThePanelClosed_data()
    {
        // The panel state when the waiting taps are routed, and the activator calls expected then.
        QTest::addColumn<bool>("panelOpen");
        QTest::addColumn<int>("activations");
        QTest::newRow("panel closed") << false << 1;
        QTest::newRow("panel open") << true << 0;
    }

    void routingWaitingTapsNeverTogglesThePanelClosed()
    {
        QFETCH(bool, panelOpen);
        QFETCH(int, activations);
        // No backend, so the identity stays unknown and all taps wait until the test applies one.
        const auto model = makeModel(false);
        CloudSide &cloud = model->cloud();
        const QUuid first = QUuid::createUuid();
        const QUuid second = QUuid::createUuid();
        // Open while tapping, so the waiting taps call no activator before the counters are reset.
        model->setPanelIsOpen(true);
        cloud.handleNotificationTap({first, userA});
        // B's tap waits between A's two.
        cloud.handleNotificationTap({QUuid::createUuid(), userB});
        cloud.handleNotificationTap({second, userA});
        // All three wait, B's too, since the owner is not known yet.
        QCOMPARE(cloud.notificationTargets().pending.size(), 3);
        model->setPanelIsOpen(panelOpen);
        m_activations = 0;
        m_raises = 0;
        // The toggle tracker starts from the real panel state, so a second activation would show
        // up as a closed panel.
        m_panelShown = panelOpen;

        // Applying A routes every waiting tap at once.
        cloud.applyCloudAuthChange(userA);
        // Three requests came from the waiting taps and two from routing A's taps, 5 in all; B's
        // tap adds none.
        QCOMPARE(cloud.scheduleFocusRequest(), 3 + 2);
        // The later of A's taps is the one left in focus.
        QCOMPARE(cloud.scheduleFocusEventID(), std::optional<QUuid>(second));
        QCOMPARE(m_activations, activations);
        // One raise for each of A's two routed taps.
        QCOMPARE(m_raises, 2);
        // The panel ends shown in both rows, since the activator was called at most once.
        QVERIFY(m_panelShown);
        // B's tap went without a log line.
        QVERIFY(notificationLog(*model).isEmpty());
        QVERIFY(cloud.notificationTargets().pending.isEmpty());
    }

    // --- OAuth-cancellation notices -----------------------------------------------------------------

    void aNoticeWaitsBehindWhatIsUpAndShowsWhenItGoes_data()
    {
        // What is up when the notices arrive, and for a question, whether it is confirmed or
        // dismissed.
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<bool>("confirmIt");
        QTest::newRow("an activity sheet, closed") << "sheet" << false;
        QTest::newRow("another question, dismissed") << "question" << false;
        QTest::newRow("another question, confirmed") << "question" << true;
    }

    void aNoticeWaitsBehindWhatIsUpAndShowsWhenItGoes()
    {
        QFETCH(QString, obstacle);
        QFETCH(bool, confirmIt);
        const auto model = signedInModel(userA);
        CloudSide &cloud = model->cloud();
        bool confirmed = false;
        if (obstacle == u"sheet") {
            // An authorizing sheet with a failure outcome stands in the notice's way.
            model->activity().open(ActivitySheet::Kind::authorizing, QStringLiteral("Authorizing webflow-acme"),
                                   QStringLiteral("webflow-acme"), QStringLiteral("A browser window will open."),
                                   ActivitySheet::Outcome::failure);
        } else {
            ConfirmRequest question;
            question.title = QStringLiteral("Remove Acme?");
            question.confirmLabel = QStringLiteral("Remove");
            // Records whether this question's own action ran once the question goes away.
            question.action = [&confirmed] { confirmed = true; };
            model->confirms().present(question);
        }
        const OAuthCancellationNotice first = noticeOf(userA);
        const OAuthCancellationNotice later = noticeOf(userA, OAuthCancellationNotice::Kind::AuthorizationCompleted);
        cloud.presentOAuthCancellationNotice(first);
        // The later notice replaces the first in the queue, so only it is left waiting.
        cloud.presentOAuthCancellationNotice(later);
        QCOMPARE(cloud.queuedOAuthCancellationNotice(), std::optional<OAuthCancellationNotice>(later));
        QVERIFY(!cloud.displayedOAuthCancellationNotice());
        // Another account's notice is never shown, nor does it replace the waiting one.
        cloud.presentOAuthCancellationNotice(noticeOf(userB));
        // B's notice neither shows nor displaces A's queued one.
        QCOMPARE(cloud.queuedOAuthCancellationNotice(), std::optional<OAuthCancellationNotice>(later));

        // Removing what was up is when the queued notice shows.
        if (obstacle == u"sheet")
            model->activity().closeActivity();
        else if (confirmIt)
            model->confirms().confirmCurrent();
        else
            model->confirms().dismissConfirm();
        // The other question's action ran only when it was confirmed.
        QCOMPARE(confirmed, confirmIt);
        const std::optional<ConfirmRequest> shown = model->confirms().current();
        QVERIFY(shown);
        QCOMPARE(shown->title, QStringLiteral("Publishing authorization completed"));
        QCOMPARE(shown->message, QStringLiteral("Webflow completed this authorization before cancellation took effect. "
                                                "Review publishing access and disconnect it if you did not intend to "
                                                "keep it."));
        QCOMPARE(shown->confirmLabel, QStringLiteral("Review Publishing Access"));
        QCOMPARE(shown->cancelLabel, QStringLiteral("Cancel"));
        QVERIFY(shown->isNotice);
        QVERIFY(!shown->isDestructive);
        QCOMPARE(shown->icon, std::optional<QString>(QStringLiteral("cloud-off")));
        // The displayed notice is the later one, and the queue is empty.
        QCOMPARE(cloud.displayedOAuthCancellationNotice(), std::optional<OAuthCancellationNotice>(later));
        QVERIFY(!cloud.queuedOAuthCancellationNotice());

        // The same notice again while it shows changes nothing; a settlement of the owner without
        // receipts left closes it.
        cloud.presentOAuthCancellationNotice(later);
        // Presenting the displayed notice again queues nothing.
        QVERIFY(!cloud.queuedOAuthCancellationNotice());
        // No receipts are left for userA, so its displayed notice is closed.
        cloud.settleOAuthCancellationNotice(userA, std::nullopt);
        QVERIFY(!model->confirms().current());
        QVERIFY(!cloud.displayedOAuthCancellationNotice());
    }

    void dismissingTheNoticeForgetsItAndShowsTheNextOne()
    {
        const auto model = signedInModel(userA);
        CloudSide &cloud = model->cloud();
        const OAuthCancellationNotice first = noticeOf(userA);
        const OAuthCancellationNotice second = noticeOf(userA, OAuthCancellationNotice::Kind::AuthorizationCompleted);
        cloud.presentOAuthCancellationNotice(first);
        // A NeedsReview notice shows this title and message.
        QCOMPARE(model->confirms().current()->title, QStringLiteral("Publishing authorization needs review"));
        QCOMPARE(model->confirms().current()->message,
                 QStringLiteral("Quorvane could not prove that this authorization was cancelled before token exchange. "
                                "Refresh publishing access and review the current connection before trying again."));
        cloud.presentOAuthCancellationNotice(second);
        // With a notice showing, the next one waits in the queue.
        QCOMPARE(cloud.queuedOAuthCancellationNotice(), std::optional<OAuthCancellationNotice>(second));
        // Dismissing the first shows the queued one in its place.
        model->confirms().dismissConfirm();
        QCOMPARE(cloud.displayedOAuthCancellationNotice(), std::optional<OAuthCancellationNotice>(second));
        QCOMPARE(model->confirms().current()->title, QStringLiteral("Publishing authorization completed"));
        model->confirms().dismissConfirm();
        // Dismissing the last leaves no notice and no question.
        QVERIFY(!cloud.displayedOAuthCancellationNotice());
        QVERIFY(!model->confirms().current());
        // Dismissed is not settled: the same notice may come back from the next reconciliation.
        cloud.presentOAuthCancellationNotice(first);
        // Dismissing did not settle the notice, so presenting it again shows it again.
        QCOMPARE(cloud.displayedOAuthCancellationNotice(), std::optional<OAuthCancellationNotice>(first));
    }

    void theFirstRefreshShowsWhatAReceiptFoundAndTheReviewSettlesIt_data()
    {
        // The attempt's phase when the review runs, whether the receipt ends resolved, and the
        // title shown afterwards.
        QTest::addColumn<QString>("phaseAtReview");
        QTest::addColumn<bool>("resolved");
        QTest::addColumn<QString>("shownAfter"); // the title; empty: nothing
        // A receipt whose phase is still pending at review, or found cancelled, is resolved; one
        // committed meanwhile stays, with a new notice.
        QTest::newRow("the same outcome: reviewed, and gone for good") << "reconciliation_pending" << true << QString();
        QTest::newRow("completed meanwhile: the new outcome is shown")
            << "committed" << false << "Publishing authorization completed";
        QTest::newRow("cancelled in time after all: nothing left to tell") << "cancelled" << true << QString();
    }

    void theFirstRefreshShowsWhatAReceiptFoundAndTheReviewSettlesIt()
    {
        QFETCH(QString, phaseAtReview);
        QFETCH(bool, resolved);
        QFETCH(QString, shownAfter);
        const QUuid operation = QUuid::createUuid();
        keepReceipt(userA, operation);
        // Set before the model is built, so the first refresh finds the receipt pending review.
        m_truth = QJsonArray{truthRow(operation, QStringLiteral("reconciliation_pending"))};
        const auto model = signedInModel(userA);
        CloudSide &cloud = model->cloud();
        const OAuthCancellationNotice found{userA, operation, OAuthCancellationNotice::Kind::NeedsReview};
        // The first refresh checks the receipt and displays a NeedsReview notice for that
        // operation.
        QTRY_COMPARE_WITH_TIMEOUT(cloud.displayedOAuthCancellationNotice(), std::optional(found), 10000);
        QCOMPARE(model->confirms().current()->title, QStringLiteral("Publishing authorization needs review"));

        // Changed before confirming, so the review's check reads the new phase.
        m_truth = QJsonArray{truthRow(operation, phaseAtReview)};
        const qsizetype grantReads = m_fake->requests("GET", kGrantsPath).size();
        // Confirming the review closes the notice and starts a refresh, which reads grants once
        // more.
        model->confirms().confirmCurrent();
        QVERIFY(!cloud.displayedOAuthCancellationNotice());
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->requests("GET", kGrantsPath).size(), grantReads + 1, 10000);
        // Whether the receipt is still unresolved after the review's check, as the row says.
        QTRY_COMPARE_WITH_TIMEOUT(model->publishAccess().hasUnresolvedCancellations(userA), !resolved, 10000);
        if (!shownAfter.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(model->confirms().current(), 10000);
            QCOMPARE(model->confirms().current()->title, shownAfter);
            // A committed attempt is now shown with the AuthorizationCompleted kind.
            QCOMPARE(cloud.displayedOAuthCancellationNotice()->kind, OAuthCancellationNotice::Kind::AuthorizationCompleted);
        } else {
            // The receipt is settled, and the review with it.
            QVERIFY(!model->confirms().current());
        }
        // The next refresh brings a resolved receipt's notice back no more.
        const qsizetype statesReads = m_fake->requests("GET", kStatesPath).size();
        // The review's refresh, so the wait below can tell a newer one from it.
        const std::shared_ptr<const CloudSide::TaskHandle> reviewed = cloud.cloudRefreshTask();
        // A token refresh starts another cloud refresh for the same user.
        QVERIFY(waited(model->account().client()->refreshSession()));
        QTRY_VERIFY_WITH_TIMEOUT(cloud.cloudRefreshTask() != reviewed && cloud.cloudRefreshTask()->finished, 10000);
        settle(*model, grantReads + 2);
        // Every refresh makes the recovery read; a receipt still unresolved also makes the receipt
        // check, so at least two states reads against one.
        QVERIFY(m_fake->requests("GET", kStatesPath).size() >= statesReads + (resolved ? 1 : 2));
        // A resolved receipt's notice does not come back; an unresolved one is shown again.
        QCOMPARE(model->confirms().current().has_value(), !shownAfter.isEmpty());
    }

    void aReceiptOfTheSignedInOwnerIsCheckedAtOnce()
    {
        // A receipt of userA exists before the model starts.
        const QUuid operation = QUuid::createUuid();
        keepReceipt(userA, operation);
        // No record of the attempt yet: the first refresh has nothing to tell.
        const auto model = signedInModel(userA);
        // The states table has no record of the attempt yet, so the first refresh raises nothing.
        QVERIFY(!model->confirms().current());
        // The attempt now reads as committed, for the check the signal below starts.
        m_truth = QJsonArray{truthRow(operation, QStringLiteral("committed"))};

        // Another account's receipt starts nothing.
        const qsizetype grantReads = m_fake->requests("GET", kGrantsPath).size();
        // A receipt recorded for another account starts no cancellation refresh.
        Q_EMIT model->publishAccess().unresolvedCancellationRecorded(userB);
        QVERIFY(!model->cloud().oauthCancellationRefreshTask());

        // A receipt of the signed-in owner starts a check at once, without waiting for the next
        // cloud refresh.
        Q_EMIT model->publishAccess().unresolvedCancellationRecorded(userA);
        QTRY_COMPARE_WITH_TIMEOUT(model->cloud().displayedOAuthCancellationNotice(),
                                  std::optional(OAuthCancellationNotice{
                                      userA, operation, OAuthCancellationNotice::Kind::AuthorizationCompleted}),
                                  10000);
        // That check made exactly one grant read.
        QCOMPARE(m_fake->requests("GET", kGrantsPath).size(), grantReads + 1);
    }

    // A newer refresh replaces the running one: the older one's reads still land in their stores,
    // but the older refresh applies nothing after them.
    void aNewerRefreshSupersedesTheRunningOne_data()
    {
        // What starts the first refresh and, in each row but sign-out, a second one of the same
        // kind.
        QTest::addColumn<QString>("trigger");
        QTest::newRow("the same user applied again") << "apply";
        QTest::newRow("a token refresh of the same user") << "token";
        QTest::newRow("a second cancellation receipt") << "receipt";
        QTest::newRow("sign-out: the refresh is cancelled, none follows") << "sign-out";
    }

    void aNewerRefreshSupersedesTheRunningOne()
    {
        QFETCH(QString, trigger);
        const auto model = signedInModel(userA);
        CloudSide &cloud = model->cloud();
        // A site the directory knows without a mark: a sync after a grant read naming it marks it.
        (void)model->siteDirectory().markPublishingConnected(QStringLiteral("site-a"), QStringLiteral("Acme"));
        (void)model->siteDirectory().setPublishingConnectedAt(std::nullopt, QStringLiteral("site-a"));
        // The grant read of the first refresh is held; the second refresh's read falls through to
        // the empty user table.
        const auto gate = std::make_shared<ReplyGate>();
        m_fake->script("GET", kGrantsPath, heldReply(QJsonDocument(grantsNamingSiteA()).toJson(), gate));
        // Receipt rows track the cancellation refresh task, the others the cloud refresh task.
        const bool receipts = trigger == u"receipt";
        // Starts a refresh by the row's trigger, so the same trigger can be used twice.
        const auto start = [&] {
            if (receipts)
                Q_EMIT model->publishAccess().unresolvedCancellationRecorded(userA);
            else if (trigger == u"token")
                QVERIFY(waited(model->account().client()->refreshSession()));
            else
                cloud.applyCloudAuthChange(userA);
        };
        const auto latest = [&] { return receipts ? cloud.oauthCancellationRefreshTask() : cloud.cloudRefreshTask(); };

        start();
        // The first refresh is parked in its grant read.
        QTRY_COMPARE_WITH_TIMEOUT(gate->held(), 1, 10000);
        const std::shared_ptr<const CloudSide::TaskHandle> superseded = latest();
        if (trigger == u"sign-out") {
            // Applying nobody cancels the running refresh without starting a new one.
            cloud.applyCloudAuthChange(std::nullopt);
            QVERIFY(superseded->cancelled);
            // No newer task replaced it.
            QCOMPARE(latest(), superseded);
            gate->open();
            QTRY_VERIFY_WITH_TIMEOUT(superseded->finished, 10000);
            // The released read named site-a, yet the cancelled refresh did not stamp it.
            QVERIFY(!model->siteDirectory().site(QStringLiteral("site-a"))->publishingConnectedAt);
            return;
        }
        start();
        // The second start replaced the task, and the first was cancelled.
        QVERIFY(latest() != superseded);
        QVERIFY(superseded->cancelled);
        // The newer refresh reads no grant of the site and runs to its end.
        QTRY_VERIFY_WITH_TIMEOUT(latest()->finished, 10000);
        // The superseded refresh is still parked at its held read.
        QVERIFY(!superseded->finished);
        // The same user applied again leaves the generation at 1.
        QCOMPARE(cloud.cloudAuthGeneration(), 1);

        const qsizetype grantReads = m_fake->requests("GET", kGrantsPath).size();
        gate->open();
        QTRY_VERIFY_WITH_TIMEOUT(superseded->finished, 10000);
        // The older grant read answers after the newer one applied: it must not put back the grant
        // the newer read no longer found, and its refresh copies nothing into the site directory.
        QCOMPARE(m_fake->requests("GET", kGrantsPath).size(), grantReads);
        // The old answer named site-a, but the store keeps the newer empty read.
        QVERIFY(!model->publishAccess().connectedSiteIDs().contains(QStringLiteral("site-a")));
        // Access stays available from the newer trusted read.
        QVERIFY(model->publishAccess().available());
        // The superseded refresh copied nothing into the directory.
        QVERIFY(!model->siteDirectory().site(QStringLiteral("site-a"))->publishingConnectedAt);
    }

    void aTappedOutcomeNotificationFocusesItsEvent_data()
    {
        // Whether the model shows notifications at all.
        QTest::addColumn<bool>("notifications");
        QTest::newRow("notifications on") << true;
        QTest::newRow("notifications off: nothing shown") << false;
    }

    void aTappedOutcomeNotificationFocusesItsEvent()
    {
        QFETCH(bool, notifications);
        // The notification server needs a D-Bus session bus.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run inside scripts/with-test-session");
        // Takes the notification service name on the session bus, so the model's notifications
        // reach it.
        FakeNotificationServer server;
        QVERIFY(server.isRegistered());
        // Set before the model is built, since `makeModel` reads it.
        m_notifications = notifications;
        m_fake->userId = userA;
        const FakeBackend::PublishEvent published =
            m_fake->publishEvent(QStringLiteral("published"), QStringLiteral("Acme was published."), 1);
        // The event the first refresh finds among the publish events.
        m_fake->publishEvents.append(published);
        // The first cloud refresh takes the event in and shows it on the desktop.
        const auto model = signedInModel(userA);
        QTRY_COMPARE_WITH_TIMEOUT(model->scheduleStore().outcomeInbox().size(), 1, 10000);
        settle(*model, 1);
        if (!notifications) {
            // A call on the session bus is answered after anything sent to the server before it.
            const QDBusPendingCall answered = QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
                QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities")));
            QTRY_VERIFY_WITH_TIMEOUT(answered.isFinished(), 10000);
            QVERIFY(!answered.isError());
            QVERIFY(server.notifications().isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(server.notifications().size(), 1, 10000);
        // Closed so the tap has to open the panel.
        model->setPanelIsOpen(false);

        // Tapping the desktop notification routes to the event it was raised for.
        server.tap(server.notifications().constFirst().id);
        QTRY_COMPARE_WITH_TIMEOUT(model->cloud().scheduleFocusEventID(), std::optional(published.id), 10000);
        QCOMPARE(model->cloud().scheduleFocusRequest(), 1);
        // One activation, for the closed panel.
        QCOMPARE(m_activations, 1);
    }

    // --- Sign-in requests -----------------------------------------------------------------------------

    void aPendingSignInRunsOnlyWhileFresh_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("runs");
        // Fresh means younger than 600 000 ms: 599 999 ms runs, while 600 000 ms is already too
        // old.
        QTest::newRow("599 s") << qint64(599'000) << true;
        QTest::newRow("just under 600 s") << qint64(599'999) << true;
        QTest::newRow("600 s") << qint64(600'000) << false;
        QTest::newRow("15 min") << qint64(900'000) << false;
    }

    void aPendingSignInRunsOnlyWhileFresh()
    {
        QFETCH(qint64, ageMs);
        QFETCH(bool, runs);
        const auto model = signedInModel(userA);
        CloudSide &cloud = model->cloud();
        int ran = 0;
        // The request stays pending, since the callback only runs on completion.
        cloud.requestSignIn(QStringLiteral("Sign in to connect publishing."), [&ran] { ++ran; });
        QVERIFY(cloud.signIn());
        // Its age is counted from the manual clock's time at creation.
        QCOMPARE(cloud.signIn()->createdAt, m_clock.now());
        m_clock.advance(ageMs);
        // Completion drops the request either way; only a fresh one runs its callback.
        cloud.completePendingSignIn();
        QCOMPARE(ran, runs ? 1 : 0);
        QVERIFY(!cloud.signIn());
        // A second completion finds nothing pending.
        cloud.completePendingSignIn();
        QCOMPARE(ran, runs ? 1 : 0);
    }

    // A sign-in that finished while the panel was closed runs on when the panel is opened again,
    // once the launch's session has settled.
    void becomingKeyAgainCompletesAPendingSignIn()
    {
        const auto model = signedInModel(userA);
        // The panel uses the same clock and delay source as the model.
        PanelState panel(*model, m_clock, m_time.stoppableDelay());
        int ran = 0;
        model->cloud().requestSignIn(QStringLiteral("Sign in to schedule."), [&ran] { ++ran; });
        // Becoming key again is what completes the pending sign-in here.
        panel.refreshOnBecomeKey();
        // QTRY, since completion waits for the launch's session to settle.
        QTRY_COMPARE_WITH_TIMEOUT(ran, 1, 10000);
        QVERIFY(!model->cloud().signIn());
        // The refresh this started ends before the test does.
        QTRY_VERIFY_WITH_TIMEOUT(!model->isRefreshing(), 10000);
    }

    void theSheetsSuccessRunsItsOwnRequestWhateverItsAge()
    {
        const auto model = signedInModel(userA);
        CloudSide &cloud = model->cloud();
        QStringList ran;
        // Each request replaces the pending one and gets its own id.
        cloud.requestSignIn(QStringLiteral("first"), [&ran] { ran.append(QStringLiteral("first")); });
        const QUuid first = cloud.signIn()->id;
        cloud.requestSignIn(QStringLiteral("second"), [&ran] { ran.append(QStringLiteral("second")); });
        const QUuid second = cloud.signIn()->id;
        QVERIFY(first != second);
        // The property exposes the newer request.
        QCOMPARE(cloud.property("signIn").value<SignInRequest>().reason, QStringLiteral("second"));
        // Fifteen minutes is well past the 600 s limit.
        m_clock.advance(15 * 60 * 1000);
        // The replaced request's success completes the pending one, which is too old by now.
        cloud.finishSignIn(first);
        QVERIFY(ran.isEmpty());
        QVERIFY(!cloud.signIn());

        cloud.requestSignIn(QStringLiteral("third"), [&ran] { ran.append(QStringLiteral("third")); });
        m_clock.advance(15 * 60 * 1000);
        // Finishing the request by its own id runs it whatever its age.
        cloud.finishSignIn(cloud.signIn()->id);
        QCOMPARE(ran, QStringList{"third"});
        QVERIFY(!cloud.signIn());
    }

    // The introduction's "Sign In Again": once signed in, the cloud bootstrap runs again and
    // reads the account's cloud state afresh.
    void aViewsSignInCanBootstrapTheCloudAfterwards()
    {
        const auto model = signedInModel(userA);
        // Lets the first refresh settle, so the count below starts from its end.
        settle(*model, 1);
        const qsizetype reads = m_fake->requests("GET", kGrantsPath).size();
        CloudSide &cloud = model->cloud();
        // Called by name, as the view calls it; the true argument asks for a cloud bootstrap once
        // signed in.
        QVERIFY(QMetaObject::invokeMethod(&cloud, "requestAccountSignIn", Q_ARG(QString, QStringLiteral("Sign in again.")),
                                          Q_ARG(bool, true)));
        QCOMPARE(cloud.signIn()->reason, QStringLiteral("Sign in again."));
        // Finishing this request starts the bootstrap again.
        cloud.finishSignIn(cloud.signIn()->id);
        QVERIFY(!cloud.signIn());
        // A new grant read shows the cloud state being read afresh.
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->requests("GET", kGrantsPath).size() > reads, 10000);
        settle(*model, reads + 1);
    }

    void aRequestWithoutALiveSessionStaysPendingAndSuggestsTheCachedAddress()
    {
        // A cached account profile on disk, but no stored session, since `init` emptied the
        // storage.
        putFile(m_home->appDataDir() + QStringLiteral("/account.json"),
                R"({"version":1,"ownerID":"3F2B8C1E-5D4A-4E8F-9A7B-1C2D3E4F5A6B","profile":{"email":"ada@example.com","marketingOptIn":false,"fetchedAt":790171200}})");
        const auto model = makeModel();
        model->cloud().startCloudBootstrap();
        // The cached profile with no session leaves the account needing to sign in again.
        QTRY_COMPARE(model->account().sessionKind(), AccountModel::SessionKind::ReauthenticationRequired);
        const qint64 accountGeneration = model->account().accountGeneration();
        int ran = 0;
        // Requesting a sign-in abandons the half-done one, moving the account generation on by
        // one.
        model->cloud().requestSignIn(QStringLiteral("Sign in to schedule."), [&ran] { ++ran; });
        // A sign-in half done is abandoned, not resumed.
        QCOMPARE(model->account().accountGeneration(), accountGeneration + 1);
        // The address is taken from the cached profile.
        QCOMPARE(model->cloud().signIn()->suggestedEmail, std::optional<QString>(QStringLiteral("ada@example.com")));
        // No live session, so the request neither runs nor goes away.
        model->cloud().completePendingSignIn();
        QCOMPARE(ran, 0);
        QVERIFY(model->cloud().signIn());
        // Dismissing is the only way out here.
        model->cloud().dismissSignIn();
        QVERIFY(!model->cloud().signIn());
    }

    void aSignOutTheServerDidNotHearLeavesANotice_data()
    {
        // Whether the server hears the sign-out.
        QTest::addColumn<bool>("reachable");
        QTest::newRow("server reachable") << true;
        QTest::newRow("server unreachable") << false;
    }

    void aSignOutTheServerDidNotHearLeavesANotice()
    {
        QFETCH(bool, reachable);
        const auto model = signedInModel(userA);
        // Two logout requests are scripted to drop, so the server never hears the sign-out.
        if (!reachable) {
            FakeBackend::Reply dropped;
            dropped.drop = true;
            m_fake->script("POST", QStringLiteral("/auth/v1/logout"), dropped);
            m_fake->script("POST", QStringLiteral("/auth/v1/logout"), dropped);
        }
        // The local sign-out goes ahead whether or not the server answered.
        waited(model->cloud().signOut());
        // The identity follows the client's sign-out event either way.
        QVERIFY(!model->cloud().cloudAuthUserID());
        // Applying nobody moves the generation to 2.
        QCOMPARE(model->cloud().cloudAuthGeneration(), 2);
        const std::optional<ConfirmRequest> notice = model->confirms().current();
        // The notice appears only when the server did not hear the sign-out.
        QCOMPARE(notice.has_value(), !reachable);
        if (notice) {
            QCOMPARE(notice->title, QStringLiteral("Signed out on this computer only"));
            QCOMPARE(notice->message, CloudSide::signedOutLocallyMessage);
            QCOMPARE(notice->confirmLabel, QStringLiteral("OK"));
            QVERIFY(notice->isNotice);
            QCOMPARE(notice->icon, std::optional<QString>(QStringLiteral("cloud-off")));
        }
    }
};

QTEST_MAIN(tst_CloudSide)
#include "tst_CloudSide.moc"
