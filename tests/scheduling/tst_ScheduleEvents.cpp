// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "backend/BackendClient.h"
#include "foundation/BackendTimestamp.h"
#include "foundation/UuidText.h"
#include "model/ErrorLog.h"
#include "platform/UserNotifications.h"
#include "scheduling/NotificationRouter.h"
#include "scheduling/NotificationTargetQueue.h"
#include "scheduling/ScheduleStore.h"
#include "support/FakeBackend.h"
#include "support/FakeNotificationServer.h"
#include "support/ManualClock.h"
#include "support/ManualDelay.h"
#include "support/MemorySessionStorage.h"
#include "support/MemorySystemLog.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using Event = FakeBackend::PublishEvent;
using Shown = FakeNotificationServer::Notification;

// Registers the reply type with the meta-type system so that QTest::addColumn and QFETCH can carry
// a whole scripted reply as a data column, as aFailedReadIsLoggedAndNothingMoves does.
Q_DECLARE_METATYPE(FakeBackend::Reply)

namespace {

// The store reads publish events from this path with GET and marks them seen with PATCH; reads()
// and marks() filter the fake backend's request log by it.
const QString kEventsPath = u"/rest/v1/publish_events"_s;
// Only the order check in thePollRunsEveryFiveMinutesOnItsOwnClock uses this path: there it
// expects two GETs of it after the events read and mark of one pass.
const QString kQueuePath = u"/rest/v1/scheduled_publishes"_s;
// Serves as both summary and body of the marker notification that notified() posts; shown() drops
// every notification with this summary, so counts cover only the store's own.
const QString kProbe = u"probe"_s;

/**
 * One signed-in account's schedule store against the fake backend on loopback and the fake
 * notification server on the test's session bus, its poll on a clock the test moves.
 */
struct Harness
{
    ManualDelay delay; // first, so that it goes last and wakes the poll to find its store gone
    MemorySystemLog systemLog;
    // The error log wraps the system log, so systemLog has to be declared above it;
    // aTapOpensOnlyTheSignedInOwnersHistory checks that a line reaches both.
    ErrorLog errorLog{systemLog};
    ManualClock clock;
    QTemporaryDir folder;
    FakeBackend backend;
    MemorySessionStorage storage;
    std::unique_ptr<BackendClient> client;
    FakeNotificationServer server;
    // Posts on the same session bus the fake server listens on, so the probe in notified() travels
    // the same connection as the store's notifications.
    UserNotifications notifications{QDBusConnection::sessionBus()};
    /// Set: every cache write fails with it.
    std::optional<QString> writeFailure;
    // Counts every call into the writer, failed or not, so a test can show that a pass wrote
    // nothing by comparing the count before and after.
    int writes = 0;
    // Declared last, so among the members it is destroyed first, while the client, notifications
    // and delay it was handed still exist.
    std::unique_ptr<ScheduleStore> store;

    // Serves publish events on the fake backend, builds a client that reads the manual clock and
    // times requests out after five seconds, then makes the first store; nothing is signed in
    // until signIn().
    Harness()
    {
        backend.servePublishEvents();
        BackendClient::Settings settings;
        settings.clock = &clock;
        settings.requestTimeout = 5s;
        client = std::make_unique<BackendClient>(backend.url(), FakeBackend::publishableKey, &storage, settings);
        makeStore();
    }

    /// A store over the cache folder as it is now, as the owner makes it.
    void makeStore()
    {
        // The writer is where failure is injected: each call is counted, then it answers
        // writeFailure while that is set and otherwise hands the bytes to
        // StoreFile::writeAtomically.
        const auto writer = [this](const QByteArray &bytes, const QString &path) {
            ++writes;
            return writeFailure ? writeFailure : StoreFile::writeAtomically(bytes, path);
        };
        // Resetting first destroys the old store before the new one is built, rather than after
        // the assignment, so the old store is gone before the new one reads the folder.
        store.reset();
        store = std::make_unique<ScheduleStore>(errorLog, clock, folder.path(), delay.stoppableDelay(), false, writer,
                                                nullptr, &notifications);
    }

    /// Signs the backend session in and binds the store to its account, with the client attached.
    void signIn()
    {
        // Verifying the code leaves the client holding a session; QVERIFY inside a void helper
        // returns only from signIn, so the calling test goes on after a failure here.
        QVERIFY(QCoro::waitFor(client->verifyEmailCode(backend.userEmail, FakeBackend::validCode)).ok());
        // Attaching the client starts the poll, since no delay is pending before this; binding the
        // account lets ingests keep rows for backend.userId.
        store->attachClient(client.get());
        store->bindAccount(backend.userId);
    }

    // Runs one ingest pass to its end, spinning the event loop until the coroutine finishes.
    void ingest() { QCoro::waitFor(store->ingestPublishEvents()); }

    /// The next read of the events answers what the table holds now, once the test opens the gate.
    std::shared_ptr<ReplyGate> answerNextReadLater()
    {
        // The rows are built from the table as it stands at this call, so later changes to
        // publishEvents do not reach this reply; the fields match the select the store asks for.
        QJsonArray rows;
        for (const Event &event : std::as_const(backend.publishEvents)) {
            rows.append(QJsonObject{{u"id"_s, UuidText::format(event.id)},
                                    {u"kind"_s, event.kind},
                                    {u"message"_s, event.message},
                                    {u"created_at"_s, BackendTimestamp::format(event.createdAt)}});
        }
        // The gate holds this 200 reply back until open() is called on the returned handle, which
        // parks an ingest in its read for as long as the test needs.
        FakeBackend::Reply late = FakeBackend::Reply::json(200, rows);
        late.gate = std::make_shared<ReplyGate>();
        backend.script("GET", kEventsPath, late);
        return late.gate;
    }

    /// The store's notifications the server has received, in order.
    [[nodiscard]] QList<Shown> shown() const
    {
        QList<Shown> store = server.notifications();
        // Drops the probes that notified() posts, so callers see only the store's notifications.
        store.removeIf([](const Shown &notification) { return notification.summary == kProbe; });
        return store;
    }

    /// Waits until the server holds @p count of the store's notifications, and answers whether it
    /// holds exactly that many: a probe posted afterwards on the same connection reaches the
    /// server after every notification posted before it.
    [[nodiscard]] bool notified(qsizetype count)
    {
        // D-Bus messages reach the server only while an event loop runs, so each wait lets more
        // notifications arrive; five seconds with nothing new ends the count as failed.
        QSignalSpy received(&server, &FakeNotificationServer::received);
        while (shown().size() < count) {
            if (!received.wait(5000))
                return false;
        }
        // With count 0 the loop is skipped, and the probe reaching the server after every earlier
        // post is what proves that nothing came.
        QCoro::waitFor(notifications.post({kProbe, kProbe, {}, false, {}}));
        // Any notification the store posted beyond count reaches the server before the probe,
        // which makes this false.
        return shown().size() == count;
    }

    [[nodiscard]] QList<FakeBackend::Request> reads() const { return backend.requests("GET", kEventsPath); }
    [[nodiscard]] QList<FakeBackend::Request> marks() const { return backend.requests("PATCH", kEventsPath); }

    // Collects, in recorded order, the messages of one area such as "publish-events", "notify" or
    // "notification".
    [[nodiscard]] QStringList logged(const QString &area) const
    {
        QStringList messages;
        for (const ErrorEvent &event : errorLog.events()) {
            if (event.area == area)
                messages.append(event.message);
        }
        return messages;
    }
};

QList<QUuid> idsOf(const QList<PublishAttention> &messages)
{
    QList<QUuid> ids;
    for (const PublishAttention &message : messages)
        ids.append(message.id);
    return ids;
}

QStringList summaries(const QList<Shown> &shown)
{
    QStringList titles;
    for (const Shown &notification : shown)
        titles.append(notification.summary);
    return titles;
}

QStringList bodies(const QList<Shown> &shown)
{
    QStringList texts;
    for (const Shown &notification : shown)
        texts.append(notification.body);
    return texts;
}

} // namespace

// Each slot builds its own Harness, so no store, backend or server state passes from one test to
// the next.
class tst_ScheduleEvents : public QObject
{
    Q_OBJECT

private:
    /// The user info each of @p shown was posted with, read back by tapping them in turn.
    QList<QVariantMap> userInfoOf(Harness &harness, const QList<Shown> &shown)
    {
        // Tapping a notification makes UserNotifications emit activated with its user info as the
        // first argument; with no tap within five seconds, an empty list is answered, which fails
        // any comparison with expected infos.
        QSignalSpy taps(&harness.notifications, &UserNotifications::activated);
        QList<QVariantMap> infos;
        for (const Shown &notification : shown) {
            harness.server.tap(notification.id);
            if (!taps.wait(5000))
                return {};
            infos.append(taps.takeFirst().constFirst().toMap());
        }
        return infos;
    }

private slots:
    void initTestCase()
    {
        // The fake server and the poster both need a session bus; without one every test would
        // fail on D-Bus rather than on the store.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run inside scripts/with-test-session");
    }

    void ingestKeepsMarksSeenThenNotifiesOldestFirst()
    {
        Harness harness;
        QVERIFY(harness.server.isRegistered());
        harness.signIn();
        const Event late = harness.backend.publishEvent(u"failed"_s, u"Webflow refused the publish."_s, 20);
        const Event early = harness.backend.publishEvent(u"published"_s, u"Acme went live."_s, 0);
        const Event middle = harness.backend.publishEvent(u"skipped_drift"_s, u"The site changed."_s, 10);
        // The third argument gives 20, 0 and 10, and the table holds them out of that order, so
        // the orders asserted below come from created_at and not from insertion.
        harness.backend.publishEvents = {late, early, middle};

        harness.ingest();

        QCOMPARE(harness.reads().size(), 1);
        // The read asks only for unseen rows, oldest first, with rows lacking a time last.
        QCOMPARE(harness.reads().constFirst().query,
                 u"select=id,kind,message,created_at&seen_at=is.null&order=created_at.asc.nullslast"_s);
        QCOMPARE(harness.marks().size(), 1);
        // One PATCH marks all three, with the ids listed oldest first.
        QCOMPARE(harness.marks().constFirst().query, u"id=in.(%1,%2,%3)"_s.arg(UuidText::format(early.id),
                                                                               UuidText::format(middle.id),
                                                                               UuidText::format(late.id)));
        QCOMPARE(harness.marks().constFirst().json(),
                 (QJsonObject{{u"seen_at"_s, u"2026-01-15T12:00:00.000Z"_s}}));
        for (const Event &event : std::as_const(harness.backend.publishEvents))
            QVERIFY(event.seenAt);

        // The inbox keeps all three newest first; attention keeps only the two whose kind is not
        // "published", oldest first.
        QCOMPARE(idsOf(harness.store->outcomeInbox()), (QList<QUuid>{late.id, middle.id, early.id}));
        QCOMPARE(idsOf(harness.store->attention()), (QList<QUuid>{middle.id, late.id}));

        // One notification per event, oldest first, each posted only after the mark went through.
        QVERIFY(harness.notified(3));
        const QList<Shown> shown = harness.shown();
        QCOMPARE(summaries(shown), (QStringList{u"Published"_s, u"Publish skipped"_s, u"Publish failed"_s}));
        const QString owner = UuidText::format(harness.backend.userId);
        // Each notification carries the event's id and its owner's id as user info.
        QCOMPARE(userInfoOf(harness, shown),
                 (QList<QVariantMap>{
                     {{u"quorvane_event_id"_s, UuidText::format(early.id)}, {u"quorvane_owner_id"_s, owner}},
                     {{u"quorvane_event_id"_s, UuidText::format(middle.id)}, {u"quorvane_owner_id"_s, owner}},
                     {{u"quorvane_event_id"_s, UuidText::format(late.id)}, {u"quorvane_owner_id"_s, owner}},
                 }));
    }

    void titleAndSoundFollowTheKind_data()
    {
        // Only the exact kind "published" is silent and titled Published; each skipped kind shares
        // one title, and an unknown kind or a differently cased "Published" falls to the failed
        // title with sound.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("sound");
        QTest::newRow("published") << u"published"_s << u"Published"_s << false;
        QTest::newRow("skipped_drift") << u"skipped_drift"_s << u"Publish skipped"_s << true;
        QTest::newRow("skipped_no_access") << u"skipped_no_access"_s << u"Publish skipped"_s << true;
        QTest::newRow("skipped_targets_changed") << u"skipped_targets_changed"_s << u"Publish skipped"_s << true;
        QTest::newRow("failed") << u"failed"_s << u"Publish failed"_s << true;
        QTest::newRow("a kind this build does not know") << u"cancelled_by_host"_s << u"Publish failed"_s << true;
        QTest::newRow("the kind compared exactly") << u"Published"_s << u"Publish failed"_s << true;
    }

    void titleAndSoundFollowTheKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(bool, sound);
        Harness harness;
        harness.signIn();
        // The body holds an ampersand and angle brackets, so the comparison shows that the message
        // is posted as given, without escaping.
        harness.backend.publishEvents = {harness.backend.publishEvent(kind, u"R&D <beta> site"_s, 0)};

        harness.ingest();

        QVERIFY(harness.notified(1));
        const Shown shown = harness.shown().constFirst();
        QCOMPARE(shown.summary, title);
        QCOMPARE(shown.body, u"R&D <beta> site"_s);
        // A silent post sets suppress-sound to true; a sounding one leaves it false or absent, as
        // value() on a missing key gives an invalid variant that reads false.
        QCOMPARE(shown.hints.value(u"suppress-sound"_s).toBool(), !sound);
        QCOMPARE(shown.hints.contains(u"sound-name"_s), sound);
    }

    // A failed mark keeps the rows locally but posts nothing; the next pass reads them again,
    // finds them kept, marks them and then posts both.
    void aFailedMarkPostsNothingAndTheNextPassPostsBoth()
    {
        Harness harness;
        harness.signIn();
        const Event first = harness.backend.publishEvent(u"failed"_s, u"first"_s, 0);
        const Event second = harness.backend.publishEvent(u"published"_s, u"second"_s, 5);
        harness.backend.publishEvents = {second, first};
        // This scripted 503 answers only the first PATCH, since the second pass marks
        // successfully.
        harness.backend.script("PATCH", kEventsPath,
                               FakeBackend::postgrestError(503, u"PGRST000"_s, u"the database is restarting"_s));

        harness.ingest();

        QCOMPARE(harness.marks().size(), 1);
        QCOMPARE(harness.logged(u"publish-events"_s),
                 (QStringList{u"event ingest failed: the database is restarting"_s}));
        // The rows were kept before the mark was tried, so the inbox already holds both, newest
        // first.
        QCOMPARE(idsOf(harness.store->outcomeInbox()), (QList<QUuid>{second.id, first.id}));
        for (const Event &event : std::as_const(harness.backend.publishEvents))
            QVERIFY(!event.seenAt);
        // Nothing was posted even though the rows are kept.
        QVERIFY(harness.notified(0));

        const int writes = harness.writes;
        harness.ingest();

        // Kept already, so the second pass changes nothing locally and writes nothing.
        QCOMPARE(harness.writes, writes);
        QCOMPARE(harness.marks().size(), 2);
        QVERIFY(harness.notified(2));
        const QList<Shown> shown = harness.shown();
        // Posted oldest first: first, with offset 0, before second, with offset 5.
        QCOMPARE(bodies(shown), (QStringList{u"first"_s, u"second"_s}));
        const QList<QVariantMap> infos = userInfoOf(harness, shown);
        QCOMPARE(infos.size(), 2);
        for (const QVariantMap &info : infos)
            QCOMPARE(info.value(u"quorvane_owner_id"_s), QVariant(UuidText::format(harness.backend.userId)));
        QCOMPARE(infos[0].value(u"quorvane_event_id"_s), QVariant(UuidText::format(first.id)));
    }

    void eventsTheStoreCannotKeepStayUnseenAndUnnotified_data()
    {
        // Two ways the store cannot keep an event: every write fails, or the cache file leaves the
        // store unable to write at all.
        QTest::addColumn<bool>("unreadableCache");
        QTest::newRow("a failed save") << false;
        QTest::newRow("a cache file kept read-only") << true;
    }

    void eventsTheStoreCannotKeepStayUnseenAndUnnotified()
    {
        QFETCH(bool, unreadableCache);
        Harness harness;
        if (unreadableCache) {
            QFile file(harness.folder.filePath(ScheduleStore::fileName));
            // Writes a cache whose version field the store does not take, so the store made over
            // it next reports persistence as not writable.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("{\"version\": 99}") > 0);
            file.close();
            // Rebuilt only after the file exists, because the store takes the folder's state when
            // it is made.
            harness.makeStore();
            QVERIFY(!harness.store->persistenceWritable());
        } else {
            harness.writeFailure = u"No space left on device"_s;
        }
        harness.signIn();
        harness.backend.publishEvents = {harness.backend.publishEvent(u"failed"_s, u"It broke."_s, 0)};

        harness.ingest();

        QCOMPARE(harness.reads().size(), 1);
        // Rows that could not be kept are never marked, so the backend serves them again on a
        // later read.
        QCOMPARE(harness.marks().size(), 0);
        QVERIFY(harness.store->outcomeInbox().isEmpty());
        QVERIFY(harness.store->attention().isEmpty());
        QVERIFY(!harness.backend.publishEvents.constFirst().seenAt);
        QVERIFY(harness.notified(0));
        QVERIFY(harness.logged(u"publish-events"_s).isEmpty());

        if (unreadableCache)
            return; // read-only for the rest of the process
        // With writes working again, the same unseen row is read, kept, marked and posted on the
        // next pass.
        harness.writeFailure.reset();
        harness.ingest();

        QVERIFY(harness.notified(1));
        QCOMPARE(harness.shown().constFirst().body, u"It broke."_s);
        QVERIFY(harness.backend.publishEvents.constFirst().seenAt);
    }

    void aFailedReadIsLoggedAndNothingMoves_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("logged");
        // A server error logs its message after the prefix; a row with no kind fails the parse, so
        // only the prefix is fixed.
        QTest::newRow("server error")
            << FakeBackend::postgrestError(500, u"XX000"_s, u"internal error"_s) << u"event ingest failed: internal error"_s;
        QTest::newRow("a row without its kind")
            << FakeBackend::Reply::json(200, QJsonArray{QJsonObject{{u"id"_s, u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s},
                                                                    {u"message"_s, u"m"_s},
                                                                    {u"created_at"_s, u"2026-01-15T09:00:00Z"_s}}})
            << u"event ingest failed: "_s;
    }

    void aFailedReadIsLoggedAndNothingMoves()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, logged);
        Harness harness;
        harness.signIn();
        harness.backend.publishEvents = {harness.backend.publishEvent(u"failed"_s, u"m"_s, 0)};
        harness.backend.script("GET", kEventsPath, reply);

        harness.ingest();

        const QStringList lines = harness.logged(u"publish-events"_s);
        QCOMPARE(lines.size(), 1);
        // Matched by prefix because the parse failure's detail is not fixed here; on a mismatch
        // the whole line is printed.
        QVERIFY2(lines.constFirst().startsWith(logged), qPrintable(lines.constFirst()));
        QCOMPARE(harness.marks().size(), 0);
        QVERIFY(harness.store->outcomeInbox().isEmpty());

        // The guard was handed back: the next ingest runs.
        harness.ingest();
        // The default handler now serves the event, so the pass posts it.
        QVERIFY(harness.notified(1));
    }

    void anEmptyReadNeitherMarksNorNotifies()
    {
        Harness harness;
        harness.signIn();
        const int writes = harness.writes;

        harness.ingest();

        // An empty read leaves nothing to mark, keep or post: no PATCH, no write and no
        // notification.
        QCOMPARE(harness.reads().size(), 1);
        QCOMPARE(harness.marks().size(), 0);
        QCOMPARE(harness.writes, writes);
        QVERIFY(harness.notified(0));
    }

    void oneIngestAtATimeAndAnOlderOneLeavesTheNewerGuardAlone()
    {
        Harness harness;
        harness.signIn();
        harness.backend.publishEvents = {harness.backend.publishEvent(u"failed"_s, u"m"_s, 0)};
        // Two gated replies are scripted: the older ingest's read is expected to get the first and
        // the newer's the second.
        const std::shared_ptr<ReplyGate> olderRead = harness.answerNextReadLater();
        const std::shared_ptr<ReplyGate> newerRead = harness.answerNextReadLater();

        // Started but not awaited, so it runs until its read parks on the gate while holding the
        // guard.
        QCoro::Task<> older = harness.store->ingestPublishEvents();
        QTRY_COMPARE(harness.reads().size(), 1);
        QCoro::waitFor(harness.store->ingestPublishEvents()); // returns while the first waits
        // The second call issued no read, because the first still held the guard.
        QCOMPARE(harness.reads().size(), 1);
        QCOMPARE(harness.marks().size(), 0);

        // An account change hands the guard to the next ingest at once.
        harness.store->bindAccount(std::nullopt);
        harness.store->bindAccount(harness.backend.userId);
        // Takes the guard that the rebind released and issues its own read.
        QCoro::Task<> newer = harness.store->ingestPublishEvents();
        QTRY_COMPARE(harness.reads().size(), 2);
        olderRead->open();
        // The older ingest resumes after the rebind, so it drops its rows and marks nothing.
        QCoro::waitFor(std::move(older));
        QCOMPARE(harness.marks().size(), 0);

        // The newer ingest still waits for its read and holds the guard.
        QCoro::waitFor(harness.store->ingestPublishEvents());
        // Still one read for the newer ingest: the older one, on finishing, left the newer's guard
        // in place.
        QCOMPARE(harness.reads().size(), 2);

        newerRead->open();
        QCoro::waitFor(std::move(newer));
        // Only the newer ingest marks and posts.
        QCOMPARE(harness.marks().size(), 1);
        QVERIFY(harness.notified(1));
    }

    void anAccountChangeDuringTheReadDropsTheRowsSilently()
    {
        Harness harness;
        harness.signIn();
        harness.backend.publishEvents = {harness.backend.publishEvent(u"failed"_s, u"m"_s, 0)};
        const std::shared_ptr<ReplyGate> read = harness.answerNextReadLater();

        QCoro::Task<> ingest = harness.store->ingestPublishEvents();
        QTRY_COMPARE(harness.reads().size(), 1);
        // Rebinding to a fresh account while the read waits makes the store discard the rows it
        // receives.
        harness.store->bindAccount(QUuid::createUuid());
        read->open();
        QCoro::waitFor(std::move(ingest));

        QCOMPARE(harness.marks().size(), 0);
        QVERIFY(harness.store->outcomeInbox().isEmpty());
        QVERIFY(harness.logged(u"publish-events"_s).isEmpty());
        // Left unseen and unlogged, so the rows can be ingested again under their own account.
        QVERIFY(!harness.backend.publishEvents.constFirst().seenAt);
        QVERIFY(harness.notified(0));
    }

    void aClientDetachedDuringTheSnapshotEndsTheIngest()
    {
        Harness harness;
        harness.signIn();
        harness.backend.publishEvents = {harness.backend.publishEvent(u"failed"_s, u"m"_s, 0)};
        // The snapshot's session read has to renew the token; the client goes meanwhile.
        harness.clock.advance(2 * 3600 * 1000);
        // The token route detaches the client from inside the renewal, so the snapshot comes back
        // to a store with no client and the events GET is never made.
        harness.backend.route("POST", u"/auth/v1/token"_s, [&](const FakeBackend::Request &) {
            harness.store->attachClient(nullptr);
            return FakeBackend::Reply::json(200, harness.backend.issueSession());
        });

        harness.ingest();

        QCOMPARE(harness.reads().size(), 0);
        QVERIFY(harness.store->outcomeInbox().isEmpty());
        QVERIFY(harness.notified(0));
    }

    void postingIsNotedUnderNotify()
    {
        Harness harness;
        harness.signIn();
        harness.backend.publishEvents = {harness.backend.publishEvent(u"skipped_drift"_s, u"m"_s, 0),
                                         harness.backend.publishEvent(u"failed"_s, u"n"_s, 1)};
        // The server refuses the next notification it is sent, so the refusal is noted between the
        // two posting lines.
        harness.server.refuseNext = u"Too many notifications"_s;

        harness.ingest();

        QVERIFY(harness.notified(2));
        // QTRY because the log lines may still be arriving after the notifications have.
        QTRY_COMPARE(harness.logged(u"notify"_s),
                     (QStringList{u"posting skipped_drift: auth=2 alert=2"_s, u"add failed: Too many notifications"_s,
                                  u"posting failed: auth=2 alert=2"_s}));
    }

    void thePollRunsEveryFiveMinutesOnItsOwnClock()
    {
        Harness harness;
        QCOMPARE(harness.delay.pending(), 0); // nothing polls before a client is attached
        harness.signIn();
        harness.store->attachClient(harness.client.get()); // a second client starts no second poll
        QCOMPARE(harness.delay.pending(), 1);
        harness.backend.publishEvents = {harness.backend.publishEvent(u"failed"_s, u"m"_s, 0)};

        harness.delay.advance(299s);
        QCOMPARE(harness.delay.pending(), 1); // still the first wait: no pass has begun

        // The 300th second ends the first wait: a pass reads the events, marks them, reads the
        // queue twice, and then a new wait begins.
        harness.delay.advance(1s);
        QTRY_COMPARE(harness.delay.pending(), 1); // the pass is over and the next wait began
        QStringList order;
        // Only REST requests are kept, so the sign-in and token requests do not disturb the order.
        for (const FakeBackend::Request &request : harness.backend.requests()) {
            if (request.path.startsWith(u"/rest/"_s))
                order.append(QString::fromLatin1(request.method) + u' ' + request.path);
        }
        QCOMPARE(order, (QStringList{u"GET "_s + kEventsPath, u"PATCH "_s + kEventsPath, u"GET "_s + kQueuePath,
                                     u"GET "_s + kQueuePath}));
        QVERIFY(harness.notified(1));

        // Another 300 seconds brings a second pass; the last compare shows that no third read
        // began once the next wait was pending.
        harness.delay.advance(300s);
        QTRY_COMPARE(harness.reads().size(), 2);
        QTRY_COMPARE(harness.delay.pending(), 1);
        QCOMPARE(harness.reads().size(), 2);
    }

    // The application quits with the poll waiting: the store's going ends the wait there and then,
    // rather than leaving it to a clock that is never read again.
    void theStoresGoingEndsTheWaitOfThePoll()
    {
        Harness harness;
        harness.signIn();
        // The attached client's poll is waiting on the delay.
        QCOMPARE(harness.delay.pending(), 1);
        const qsizetype requests = harness.backend.requests().size();
        harness.store.reset();
        // Destroying the store ends the pending wait at once, without the delay being advanced.
        QCOMPARE(harness.delay.pending(), 0);
        // Woken, the poll found its store gone and asked nothing.
        QCOMPARE(harness.backend.requests().size(), requests);
    }

    void aTapOpensOnlyTheSignedInOwnersHistory_data()
    {
        QTest::addColumn<bool>("sameAccount");
        QTest::newRow("the event's owner is signed in") << true;
        QTest::newRow("another account is signed in") << false;
    }

    void aTapOpensOnlyTheSignedInOwnersHistory()
    {
        QFETCH(bool, sameAccount);
        Harness harness;
        harness.signIn();
        const Event event = harness.backend.publishEvent(u"failed"_s, u"m"_s, 0);
        harness.backend.publishEvents = {event};
        harness.ingest();
        QVERIFY(harness.notified(1));

        NotificationTargetQueue queue;
        // The queue's identity is either the signed-in owner or a random other account.
        queue.updateIdentity(sameAccount ? harness.backend.userId : QUuid::createUuid());
        QList<NotificationTargetQueue::Offer> answers;
        // The router hands each tapped target to the queue, and the queue's offer is collected for
        // the check below.
        const NotificationRouter router(this, [&](const NotificationRouter::Target &target) {
            answers.append(queue.offerTap(target, harness.errorLog.recorder(), harness.clock.now()));
        });
        router.listenTo(harness.notifications);

        // Taps the store's only notification.
        harness.server.tap(harness.shown().constFirst().id);

        QTRY_COMPARE(answers.size(), 1);
        const NotificationRouter::Target target{event.id, harness.backend.userId};
        // The target is the event id with its owner; for the same account the queue routes it,
        // otherwise it discards it and notes why under "notification".
        QCOMPARE(answers.constFirst(), sameAccount ? NotificationTargetQueue::Offer::route(target)
                                                   : NotificationTargetQueue::Offer::discard());
        QCOMPARE(harness.logged(u"notification"_s),
                 sameAccount ? QStringList() : QStringList{u"Ignored an outcome notification for a different signed-in account."_s});
        // The system log receives the same line prefixed with its area in brackets.
        QCOMPARE(harness.systemLog.lines.contains(
                     u"[notification] Ignored an outcome notification for a different signed-in account."_s),
                 !sameAccount);
    }

    void recordOutcomeEventsKeepsOrUndoes()
    {
        Harness harness;
        harness.signIn();
        const PublishAttention published{QUuid::createUuid(), u"published"_s, u"live"_s, harness.clock.now()};
        const PublishAttention failed{QUuid::createUuid(), u"failed"_s, u"broke"_s, harness.clock.now().addSecs(60)};

        // A published outcome enters the inbox but never attention.
        QVERIFY(harness.store->recordOutcomeEvents({published}));
        QCOMPARE(idsOf(harness.store->outcomeInbox()), QList<QUuid>{published.id});
        QVERIFY(harness.store->attention().isEmpty());

        harness.writeFailure = u"Read-only file system"_s;
        QSignalSpy inboxChanged(harness.store.get(), &ScheduleStore::outcomeInboxChanged);
        // A failed write makes recordOutcomeEvents answer false and leaves the inbox and attention
        // as they were.
        QVERIFY(!harness.store->recordOutcomeEvents({failed}));
        QCOMPARE(idsOf(harness.store->outcomeInbox()), QList<QUuid>{published.id});
        QVERIFY(harness.store->attention().isEmpty());

        harness.writeFailure.reset();
        // Input order does not decide the inbox order: failed is 60 seconds newer, so below it
        // comes before published.
        QVERIFY(harness.store->recordOutcomeEvents({failed, published}));
        QCOMPARE(idsOf(harness.store->attention()), QList<QUuid>{failed.id});
        const int writes = harness.writes;
        QVERIFY(harness.store->recordOutcomeEvents({failed, published}));
        // Both ids are already kept, so a repeat changes nothing and writes nothing.
        QCOMPARE(harness.writes, writes); // nothing new, nothing written

        // Acknowledged, the message stays out of the attention list when it is read again.
        QVERIFY(harness.store->acknowledgeAttention());
        QVERIFY(harness.store->attention().isEmpty());
        QVERIFY(harness.store->recordOutcomeEvents({failed}));
        QVERIFY(harness.store->attention().isEmpty());
        QCOMPARE(idsOf(harness.store->outcomeInbox()), (QList<QUuid>{failed.id, published.id}));
    }
};

// Runs under QCoreApplication, which gives D-Bus and the coroutines an event loop without a GUI.
QTEST_GUILESS_MAIN(tst_ScheduleEvents)
#include "tst_ScheduleEvents.moc"
