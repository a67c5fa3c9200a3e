// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "ScheduleHarness.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace ScheduleSamples;

using Reply = FakeHttpServer::Reply;
using State = ScheduleStore::HistoryLoadState;
using Outcome = ScheduleOperationOutcome;

namespace {

// REST path of the queue table; queue reads and history reads both go here and differ only in
// their query strings.
const QString kQueuePath = u"/rest/v1/scheduled_publishes"_s;
// The two accounts the harness knows; row owners, sessions and bindings are checked against them.
const QUuid kA = ScheduleHarness::userA;
const QUuid kB = ScheduleHarness::userB;
// Refusal text given to operations that were still unsettled when the bound account changed, as
// switchingAccounts checks.
const QString kAccountChanged =
    u"The signed-in account changed before the cloud operation finished. Review the queue under the current "
    "account before trying again."_s;

// A reply with a gate goes out only once the test opens it; one never opened is never answered.
Reply rows(const QList<QJsonObject> &list, std::shared_ptr<ReplyGate> gate = nullptr)
{
    QJsonArray array;
    for (const QJsonObject &row : list)
        array.append(row);
    // Wraps the rows in a JSON array answered with status 200; the gate, if one is given, is
    // attached to the reply.
    Reply reply = Reply::json(200, array);
    reply.gate = std::move(gate);
    return reply;
}

Reply failure(std::shared_ptr<ReplyGate> gate = nullptr)
{
    // A PostgREST-style 503; its message, database unavailable, is the text the store logs after
    // "read failed: ".
    Reply reply = FakeBackend::postgrestError(503, u"PGRST000"_s, u"database unavailable"_s);
    reply.gate = std::move(gate);
    return reply;
}

// A queue row owned by A at 09:00 with the given status.
QJsonObject historyRow(const QString &site, const QString &status, const std::optional<QDateTime> &completed)
{
    QJsonObject row = ScheduleHarness::row(schedule(site, at(9)), kA, status);
    // completed_at holds a Postgres timestamp, or JSON null when no time is given, which the
    // history ordering puts last.
    row.insert(u"completed_at"_s, completed ? QJsonValue(FakeBackend::postgresTimestamp(*completed)) : QJsonValue());
    return row;
}

ScheduleOperationStatus statusWith(const Outcome &outcome)
{
    // A fresh operation id and a cancelRow kind, so each call makes a distinct entry in the status
    // table.
    return {QUuid::createUuid(), ScheduleOperationKind::cancelRow(QUuid::createUuid(), std::nullopt), outcome};
}

Outcome outcomeOf(const ScheduleStore &store, const QUuid &operationID)
{
    // Reads the outcome filed under the id; these tests call it only for ids they filed through
    // setLatestOperation.
    return store.operationStatuses().constFind(operationID)->outcome;
}

} // namespace

// Meta-type registrations let QTest data columns carry these types.
Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(std::chrono::milliseconds)

class tst_ScheduleSync : public QObject
{
    Q_OBJECT

private slots:
    void queueReadAppliesTheAccountsRows()
    {
        ScheduleHarness h;
        // late is listed before early in the fake's rows, so the order checked below shows the
        // store sorts by time and not by arrival.
        const ScheduledPublish late = schedule(u"late"_s, at(15));
        const ScheduledPublish early = schedule(u"early"_s, at(9));
        // Of the four rows only two are A's and still queued: done is already published and other
        // belongs to B.
        h.fake.scheduledPublishes = {ScheduleHarness::row(late, kA), ScheduleHarness::row(early, kA, u"publishing"_s),
                                     ScheduleHarness::row(schedule(u"done"_s, at(8)), kA, u"published"_s),
                                     ScheduleHarness::row(schedule(u"other"_s, at(8)), kB)};
        ScheduleStore &store = h.makeStore();
        store.attachClient(&h.signInClient());
        store.bindAccount(kA);
        // Once an account is bound with a client attached, the store waits in Checking until a
        // read confirms the cloud.
        QCOMPARE(store.cloudState(), ScheduleStore::CloudState::Checking);

        QVERIFY(QCoro::waitFor(store.refreshQueue()));
        const QList<FakeHttpServer::Request> reads = h.fake.requests("GET", kQueuePath);
        QCOMPARE(reads.size(), 1);
        // The read asks only for scheduled and publishing rows, so the published row never reaches
        // the store.
        QCOMPARE(reads.first().query, u"select=*&status=in.(scheduled,publishing)"_s);
        QCOMPARE(store.cloudState(), ScheduleStore::CloudState::Cloud);
        // Only A's two queued rows remain; early (09:00) comes first and keeps the publishing
        // status from the server.
        QCOMPARE(store.schedules().size(), 2);
        QCOMPARE(store.schedules().at(0).id, early.id);
        QCOMPARE(store.schedules().at(0).cloudStatus, u"publishing"_s);
        QCOMPARE(store.schedules().at(1).id, late.id);
        // A successful read also rewrites the cache under A's id with the same two rows.
        const QJsonObject cached = h.cacheDocument();
        QCOMPARE(cached.value("ownerID"_L1).toString(), UuidText::format(kA));
        QCOMPARE(cached.value("schedules"_L1).toArray().size(), 2);
    }

    void readsWithoutClientOrIdentity()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.makeStore();
        // With no client the read fails at once and the store reports Local; the history read
        // fails with a sign-in message rather than a network one.
        QVERIFY(!QCoro::waitFor(store.refreshQueue()));
        QCOMPARE(store.cloudState(), ScheduleStore::CloudState::Local);
        QCoro::waitFor(store.loadHistory());
        QCOMPARE(store.historyLoadState(), State::failed(u"Sign in and connect to the cloud to load publish history."_s));

        // A client but no account bound: no identity, so nothing is asked.
        store.attachClient(&h.signInClient());
        // With no account bound no snapshot can be taken.
        QVERIFY(!QCoro::waitFor(store.captureAuthSnapshot()));
        QVERIFY(!QCoro::waitFor(store.refreshQueue()));
        QCoro::waitFor(store.loadHistory());
        QCOMPARE(store.historyState(), ScheduleStore::HistoryState::Failed);
        // None of these calls reached the server.
        QVERIFY(h.fake.requests("GET", kQueuePath).isEmpty());
    }

    void identityChecks()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.makeStore();
        // The session is signed in as B while A is bound.
        store.attachClient(&h.signInClient(kB));
        store.bindAccount(kA);
        // The session belongs to another account.
        QVERIFY(!QCoro::waitFor(store.captureAuthSnapshot()));
        // A snapshot pairs an account with an identity epoch; it counts as current only while both
        // still match the bound account and its session.
        QVERIFY(!QCoro::waitFor(store.isCurrentIdentity({kA, store.identityEpoch()})));

        store.attachClient(&h.signInClient(kA));
        // With a session for A, the snapshot pairs A with the present epoch.
        const std::optional<CloudAuthSnapshot> snapshot = QCoro::waitFor(store.captureAuthSnapshot());
        QCOMPARE(snapshot, (CloudAuthSnapshot{kA, store.identityEpoch()}));
        QVERIFY(QCoro::waitFor(store.isCurrentIdentity(*snapshot)));

        // Binding the same account again keeps snapshots current; any switch ends them for good.
        store.bindAccount(kA);
        QVERIFY(QCoro::waitFor(store.isCurrentIdentity(*snapshot)));
        // Switching to B and back to A moves the epoch on, so the old snapshot stays stale even
        // though the account matches again.
        store.bindAccount(kB);
        store.bindAccount(kA);
        QVERIFY(!QCoro::waitFor(store.isCurrentIdentity(*snapshot)));
    }

    void accountChangeDuringTheSessionRead()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.makeStore();
        store.attachClient(&h.signInClient(kA));
        store.bindAccount(kA);
        const CloudAuthSnapshot snapshot{kA, store.identityEpoch()};
        // An expired token makes the session read wait for its renewal on the network.
        h.files.clock.advance(2 * 3600 * 1000);
        auto capture = store.captureAuthSnapshot();
        auto check = store.isCurrentIdentity(snapshot);
        // Both switches happen while the two calls are waiting; binding A again does not make them
        // current, because the epoch has moved on.
        store.bindAccount(kB);
        store.bindAccount(kA);
        QVERIFY(!QCoro::waitFor(std::move(capture)));
        QVERIFY(!QCoro::waitFor(std::move(check)));
        // Exactly one renewal request goes out for the two calls.
        QCOMPARE(h.fake.requests("POST", u"/auth/v1/token"_s).size(), 1);
    }

    void twoQueueReadsOnlyTheNewerApplies_data()
    {
        QTest::addColumn<bool>("olderAnswersLast");
        QTest::newRow("older answers last") << true;
        QTest::newRow("older answers first") << false;
    }

    void twoQueueReadsOnlyTheNewerApplies()
    {
        QFETCH(bool, olderAnswersLast);
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        const ScheduledPublish older = schedule(u"older"_s, at(9));
        const ScheduledPublish newer = schedule(u"newer"_s, at(10));
        // One gate per reply, so the test decides which read is answered first.
        const auto olderAnswer = std::make_shared<ReplyGate>();
        const auto newerAnswer = std::make_shared<ReplyGate>();
        h.fake.script("GET", kQueuePath, rows({ScheduleHarness::row(older, kA)}, olderAnswer));
        h.fake.script("GET", kQueuePath, rows({ScheduleHarness::row(newer, kA)}, newerAnswer));

        auto first = store.refreshQueue();
        auto second = store.refreshQueue();
        // Waits until both requests are held at the fake, which proves both reads were sent before
        // either is answered.
        QTRY_VERIFY(olderAnswer->held() == 1 && newerAnswer->held() == 1);
        // In either order the read started second applies and returns true, while the older
        // returns false and its rows are dropped.
        if (olderAnswersLast) {
            newerAnswer->open();
            QVERIFY(QCoro::waitFor(std::move(second)));
            olderAnswer->open();
            QVERIFY(!QCoro::waitFor(std::move(first)));
        } else {
            olderAnswer->open();
            QVERIFY(!QCoro::waitFor(std::move(first)));
            newerAnswer->open();
            QVERIFY(QCoro::waitFor(std::move(second)));
        }
        QCOMPARE(store.schedules().size(), 1);
        QCOMPARE(store.schedules().first().id, newer.id);
    }

    void aReadStartedBeforeALocalChangeKeepsTheDraft()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        const ScheduledPublish draft = schedule(u"site-1"_s, at(11));
        // The read reaches the server, then the user saves; the read's rows predate the save.
        std::optional<ScheduleOperationStatus> saving;
        // The handler runs when the read reaches the fake; it saves the draft once, then answers
        // with no rows, so the answer predates the save.
        h.fake.route("GET", kQueuePath, [&](const FakeHttpServer::Request &) {
            if (!saving)
                saving = store.replaceSchedule(draft);
            return rows({});
        });
        // The read returns false: the local change made after it started outranks its empty
        // result, and the draft stays in place.
        QVERIFY(!QCoro::waitFor(store.refreshQueue()));
        QVERIFY(saving);
        QCOMPARE(store.scheduleForSite(u"site-1"_s)->id, draft.id);

        // The save still goes to the server and settles as accepted, and the draft survives it.
        const std::optional<ScheduleOperationStatus> settled = QCoro::waitFor(store.awaitOperation(saving->id));
        QCOMPARE(settled->outcome, Outcome::accepted());
        QCOMPARE(store.scheduleForSite(u"site-1"_s)->id, draft.id);
    }

    void failedQueueReads_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("logged");
        QTest::newRow("server error") << failure() << u"queue read failed: database unavailable"_s;
        // A row holding only an id cannot decode, so the read fails even after a 200; only the log
        // prefix is fixed, since the decoder's own message is not pinned here.
        QTest::newRow("a row that does not decode")
            << Reply::json(200, QJsonArray{QJsonObject{{u"id"_s, u"x"_s}}}) << u"queue read failed: "_s;
    }

    void failedQueueReads()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, logged);
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        const QList<ScheduledPublish> shown = store.schedules();
        h.fake.script("GET", kQueuePath, reply);
        // Either failure returns false, drops the store to Local and keeps the schedules shown
        // before the read.
        QVERIFY(!QCoro::waitFor(store.refreshQueue()));
        QCOMPARE(store.cloudState(), ScheduleStore::CloudState::Local);
        QCOMPARE(store.schedules(), shown);
        // Exactly one line in the schedule-sync log, beginning with the expected text.
        const QStringList lines = h.files.logged(u"schedule-sync"_s);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(logged), qPrintable(lines.first()));
    }

    void staleFailedReadStillTurnsTheStoreLocal()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        const auto olderAnswer = std::make_shared<ReplyGate>();
        // The older read is gated and will fail; the newer one is answered at once with no rows.
        h.fake.script("GET", kQueuePath, failure(olderAnswer));
        h.fake.script("GET", kQueuePath, rows({}));
        auto older = store.refreshQueue();
        auto newer = store.refreshQueue();
        // The newer read applies and sets Cloud.
        QVERIFY(QCoro::waitFor(std::move(newer)));
        QCOMPARE(store.cloudState(), ScheduleStore::CloudState::Cloud);
        olderAnswer->open();
        // The older failure is stale and returns false, yet it still moves the store to Local: a
        // late failure is not ignored the way a late success is.
        QVERIFY(!QCoro::waitFor(std::move(older)));
        QCOMPARE(store.cloudState(), ScheduleStore::CloudState::Local);
    }

    void cancelledQueueReadLeavesNoTrace()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        // A gate that is never opened, so this read would wait forever without the cancel.
        h.fake.script("GET", kQueuePath, rows({}, std::make_shared<ReplyGate>()));
        auto reading = store.refreshQueue();
        // The count reaches two only once this read is held at the fake.
        QTRY_COMPARE(h.fake.requests("GET", kQueuePath).size(), 2);
        // Cancelling every client request ends the read; it returns false but is not treated as a
        // failure, so the store stays Cloud and nothing is logged.
        h.client->cancelAll();
        QVERIFY(!QCoro::waitFor(std::move(reading)));
        QCOMPARE(store.cloudState(), ScheduleStore::CloudState::Cloud);
        QVERIFY(h.files.logged(u"schedule-sync"_s).isEmpty());
    }

    void historyRead()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        // Four finished rows, one of them without completed_at, and one row still scheduled.
        h.fake.scheduledPublishes = {
            historyRow(u"never"_s, u"failed"_s, std::nullopt),
            historyRow(u"old"_s, u"skipped_drift"_s, at(8)),
            historyRow(u"new"_s, u"published"_s, at(12)),
            historyRow(u"mid"_s, u"skipped_targets_changed"_s, at(10)),
            historyRow(u"queued"_s, u"scheduled"_s, std::nullopt),
        };
        QSignalSpy states(&store, &ScheduleStore::historyLoadStateChanged);
        QCoro::waitFor(store.loadHistory());

        // History asks only for finished statuses, newest completed_at first with nulls last, and
        // at most 50 rows.
        QCOMPARE(h.fake.requests("GET", kQueuePath).last().query,
                 u"select=*&status=in.(published,failed,skipped_drift,skipped_targets_changed)"
                 "&order=completed_at.desc.nullslast&limit=50"_s);
        QCOMPARE(states.count(), 2); // loading, then loaded
        QCOMPARE(store.historyLoadState(), State::loaded());
        QStringList sites;
        QList<PublishRecord::Outcome> outcomes;
        for (const PublishRecord &record : store.history()) {
            sites.append(record.siteName);
            outcomes.append(record.outcome);
        }
        // new (12:00), mid (10:00), old (08:00), then never with no completion time; queued is
        // left out by the status filter.
        QCOMPARE(sites, (QStringList{u"Site new"_s, u"Site mid"_s, u"Site old"_s, u"Site never"_s}));
        // Each status maps to its own outcome, so the two kinds of skip stay distinct.
        QCOMPARE(outcomes, (QList{PublishRecord::Outcome::Published, PublishRecord::Outcome::SkippedTargetsChanged,
                                  PublishRecord::Outcome::SkippedDrift, PublishRecord::Outcome::Failed}));
    }

    void historyReadFailureAndFences()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        h.fake.script("GET", kQueuePath, failure());
        QCoro::waitFor(store.loadHistory());
        // A failed history read shows a retry message to the user and logs the server's message
        // under schedule-history.
        QCOMPARE(store.historyLoadState(),
                 State::failed(u"Publish history couldn't be loaded. Check your connection and try again."_s));
        QCOMPARE(h.files.logged(u"schedule-history"_s), QStringList{u"history read failed: database unavailable"_s});

        // Of two reads in flight only the newer applies, whichever answers first.
        const auto olderAnswer = std::make_shared<ReplyGate>();
        // The older read is gated; the newer one is answered at once.
        h.fake.script("GET", kQueuePath, rows({historyRow(u"older"_s, u"published"_s, at(9))}, olderAnswer));
        h.fake.script("GET", kQueuePath, rows({historyRow(u"newer"_s, u"published"_s, at(9))}));
        auto older = store.loadHistory();
        auto newer = store.loadHistory();
        // Waiting on the newer read before opening the older gate fixes the order of answers:
        // newer first, older last.
        QCoro::waitFor(std::move(newer));
        olderAnswer->open();
        QCoro::waitFor(std::move(older));
        QCOMPARE(store.history().size(), 1);
        QCOMPARE(store.history().first().siteName, u"Site newer"_s);
        QCOMPARE(store.historyLoadState(), State::loaded());
    }

    void cancelledHistoryReadRestoresTheStateBefore_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("newerRead");
        // Each row names the state shown before a read that will be cancelled.
        QTest::newRow("loaded") << u"loaded"_s << false;
        QTest::newRow("failed") << u"failed"_s << false;
        QTest::newRow("never read") << u"idle"_s << false;
        // Both cancelled: what was shown before the first comes back, not the "loading" the
        // second began under.
        QTest::newRow("loaded, two reads cancelled") << u"loaded"_s << true;
    }

    void cancelledHistoryReadRestoresTheStateBefore()
    {
        QFETCH(QString, before);
        QFETCH(bool, newerRead);
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        h.fake.scheduledPublishes = {historyRow(u"done"_s, u"published"_s, at(9))};
        // Reach the state named by the row: one successful read for loaded, one scripted failure
        // for failed, none for idle.
        if (before == u"loaded")
            QCoro::waitFor(store.loadHistory());
        if (before == u"failed") {
            h.fake.script("GET", kQueuePath, failure());
            QCoro::waitFor(store.loadHistory());
        }
        // The state and row count shown before the cancelled read; both must come back afterwards.
        const State shown = store.historyLoadState();
        QCOMPARE(shown.which, before == u"loaded" ? State::Case::Loaded
                                : before == u"failed" ? State::Case::Failed
                                                      : State::Case::Idle);
        const qsizetype rowsShown = store.history().size();
        const int readsBefore = int(h.fake.requests("GET", kQueuePath).size());

        // A gated empty reply whose gate is never opened.
        h.fake.script("GET", kQueuePath, rows({}, std::make_shared<ReplyGate>()));
        auto reading = store.loadHistory();
        // Waits until the store shows loading and the request is held, so the cancel lands in the
        // middle of the read.
        QTRY_COMPARE(store.historyLoadState(), State::loading());
        QTRY_COMPARE(int(h.fake.requests("GET", kQueuePath).size()), readsBefore + 1);
        std::optional<QCoro::Task<>> newer;
        if (newerRead) {
            h.fake.script("GET", kQueuePath, rows({}, std::make_shared<ReplyGate>()));
            // A second read that starts while the first is still loading.
            newer = store.loadHistory();
            QTRY_COMPARE(int(h.fake.requests("GET", kQueuePath).size()), readsBefore + 2);
        }
        // Cancel both held requests; neither read applies anything.
        h.client->cancelAll();
        QCoro::waitFor(std::move(reading));
        if (newer)
            QCoro::waitFor(std::move(*newer));
        QCOMPARE(store.historyLoadState(), shown);
        QCOMPARE(store.history().size(), rowsShown);
        // In the failed row the log already holds the failure from setup, so only the other rows
        // check that it is empty.
        if (before != u"failed")
            QVERIFY(h.files.logged(u"schedule-history"_s).isEmpty());
    }

    void readsStartedBeforeASwitchAreDropped()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        const QList<ScheduledPublish> shown = store.schedules();
        // One gate holds both replies, a queue success and a history failure, so they are answered
        // together.
        const auto answers = std::make_shared<ReplyGate>();
        h.fake.script("GET", kQueuePath, rows({ScheduleHarness::row(schedule(u"a"_s, at(9)), kA)}, answers));
        h.fake.script("GET", kQueuePath, failure(answers));
        auto queue = store.refreshQueue();
        auto history = store.loadHistory();
        QTRY_COMPARE(answers->held(), 2);
        // Switching to B before the answers arrive makes both reads stale.
        store.bindAccount(kB);
        answers->open();
        QVERIFY(!QCoro::waitFor(std::move(queue)));
        QCoro::waitFor(std::move(history));
        // A's row is not applied and history goes back to idle; the store waits in Checking for
        // B's first read, and even the failure leaves no log event.
        QVERIFY(store.schedules().isEmpty());
        QCOMPARE(store.historyLoadState(), State::idle());
        QCOMPARE(store.cloudState(), ScheduleStore::CloudState::Checking);
        QVERIFY(h.files.log.events().isEmpty());
    }

    void bindingTheSameAccountChangesNothing()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        // A sync error set beforehand must survive the rebind.
        store.setSyncError(u"kept"_s);
        const qint64 epoch = store.identityEpoch();
        const qint64 generation = store.writeGeneration();
        const int writes = h.files.writer.writes;
        QSignalSpy anything(&store, &ScheduleStore::syncErrorChanged);
        QSignalSpy schedules(&store, &ScheduleStore::schedulesChanged);
        QSignalSpy state(&store, &ScheduleStore::cloudStateChanged);

        // A is already bound, so this bind leaves the epoch, write generation, cache writes,
        // signals and sync error untouched.
        store.bindAccount(kA);
        QCOMPARE(store.identityEpoch(), epoch);
        QCOMPARE(store.writeGeneration(), generation);
        QCOMPARE(h.files.writer.writes, writes);
        QCOMPARE(anything.count() + schedules.count() + state.count(), 0);
        QCOMPARE(store.syncError(), std::optional(u"kept"_s));

        ScheduleHarness empty;
        ScheduleStore &unbound = empty.makeStore();
        // A fresh store is already unbound, so binding no account is no change either: the epoch
        // stays 0, nothing is written and the store stays in Checking.
        unbound.bindAccount(std::nullopt);
        QCOMPARE(unbound.identityEpoch(), 0);
        QCOMPARE(empty.files.writer.writes, 0);
        QCOMPARE(unbound.cloudState(), ScheduleStore::CloudState::Checking);
    }

    void switchingAccounts()
    {
        ScheduleHarness h;
        const ScheduledPublish ofA = schedule(u"a"_s, at(9));
        const PublishAttention messageOfA{QUuid::createUuid(), u"failed"_s, u"Failed."_s, at(9)};
        const PublishAttention messageOfB{QUuid::createUuid(), u"skipped_drift"_s, u"Skipped."_s, at(10)};
        // A version 3 cache owned by A with one schedule, plus an inbox parked under B.
        putFile(h.cachePath(),
                QJsonDocument(QJsonObject{{u"version"_s, 3},
                                          {u"ownerID"_s, UuidText::format(kA)},
                                          {u"schedules"_s, QJsonArray{ofA.toJson()}},
                                          {u"inboxesByOwner"_s, QJsonObject{{UuidText::format(kB), QJsonArray{messageOfB.toJson()}}}}})
                    .toJson());
        ScheduleStore &store = h.makeStore();
        // Binding A, which owns the cache, seeds the queue from it.
        store.bindAccount(kA);
        QCOMPARE(store.schedules(), QList{ofA});
        // Fill every per-account field so the switch has something to clear.
        store.setOutcomeInbox({messageOfA});
        store.setHistory({PublishRecord{}});
        store.setCancellationUnconfirmed({ofA.id});
        store.setSyncError(u"old"_s);
        const ScheduleOperationStatus pending = statusWith(Outcome::pending());
        const ScheduleOperationStatus ambiguous = statusWith(Outcome::ambiguous());
        const ScheduleOperationStatus accepted = statusWith(Outcome::accepted());
        // Three outcomes are filed; the pending one is also queued as a pending intent in the
        // coordinator.
        for (const ScheduleOperationStatus &status : {pending, ambiguous, accepted})
            store.setLatestOperation(status);
        store.coordinator().pending.append({pending, PendingScheduleIntent::Phase::Pending});
        const qint64 epoch = store.identityEpoch();
        const ScheduleReadFence fence = store.queueReadFence();

        QSignalSpy table(&store, &ScheduleStore::operationStatusesChanged);
        store.bindAccount(kB);
        // The switch announces the table twice.
        QCOMPARE(table.count(), 2);
        // The unsettled statuses, pending and ambiguous, are refused with the account-changed
        // text, while the accepted one keeps its outcome.
        QCOMPARE(outcomeOf(store, pending.id), Outcome::refused(kAccountChanged));
        QCOMPARE(outcomeOf(store, ambiguous.id), Outcome::refused(kAccountChanged));
        QCOMPARE(outcomeOf(store, accepted.id), Outcome::accepted());
        QVERIFY(!store.latestOperation());
        QVERIFY(!store.syncError());
        // The switch moves the epoch and both parts of the queue read fence on by one, so anything
        // checked against the old values is stale.
        QCOMPARE(store.identityEpoch(), epoch + 1);
        QCOMPARE(store.queueReadFence().latestReadID, fence.latestReadID + 1);
        QCOMPARE(store.queueReadFence().mutationRevision, fence.mutationRevision + 1);
        // B sees nothing of A's queue, history or unconfirmed cancels, and its own parked inbox.
        QVERIFY(store.schedules().isEmpty());
        QVERIFY(store.coordinator().pending.isEmpty());
        QVERIFY(store.history().isEmpty());
        QVERIFY(store.cancellationUnconfirmed().isEmpty());
        // B's parked inbox becomes the shown inbox, and attention shows the same items.
        QCOMPARE(store.outcomeInbox(), QList{messageOfB});
        QCOMPARE(store.attention(), QList{messageOfB});
        QCOMPARE(store.cloudState(), ScheduleStore::CloudState::Checking);
        // The cache is rewritten under B's id.
        QCOMPARE(h.cacheDocument().value("ownerID"_L1).toString(), UuidText::format(kB));

        // Signed out: nothing is shown, and A's inbox waits under A.
        store.bindAccount(std::nullopt);
        QVERIFY(store.outcomeInbox().isEmpty());
        QVERIFY(store.schedules().isEmpty());
        // Signing out goes to Local, not Checking.
        QCOMPARE(store.cloudState(), ScheduleStore::CloudState::Local);
        // Binding A again brings back the inbox parked for A when B took over.
        store.bindAccount(kA);
        QCOMPARE(store.outcomeInbox(), QList{messageOfA});
        // The cache now belongs to no one, so A's queue is not seeded from it.
        QVERIFY(store.schedules().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_ScheduleSync)
#include "tst_ScheduleSync.moc"
