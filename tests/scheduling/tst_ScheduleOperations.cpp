// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "ScheduleHarness.h"
#include "ScheduleRefusals.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace ScheduleSamples;

using Reply = FakeHttpServer::Reply;
using Outcome = ScheduleOperationOutcome;

namespace {

// Exercises the schedule store's cloud write paths against a scripted fake HTTP backend: replacing
// and cancelling a scheduled publish, beginning and finishing a project removal, and the outcomes
// and user sentences each path leaves behind. Each test builds a fresh ScheduleHarness, takes a
// store from it, scripts or routes replies for the RPC and queue paths below, starts an operation
// and blocks on it with QCoro::waitFor. Assertions then read the store's outcomes, syncError,
// shown schedules and pending intents, and the harness's record of RPC bodies, queue reads, cache
// writes and log entries. Route callbacks run while a request is in flight, so tests can switch
// accounts, fail session reads or save mid-call.
const QString kReplacePath = u"/rest/v1/rpc/replace_scheduled_publish"_s;
const QString kCancelPath = u"/rest/v1/rpc/cancel_scheduled_publish"_s;
const QString kBeginPath = u"/rest/v1/rpc/begin_project_removal"_s;
// Queue reads are counted on this path; a store from cloudStore() has already made one read in
// these tests, so an expected count of 1 means no follow-up read happened.
const QString kQueuePath = u"/rest/v1/scheduled_publishes"_s;
// kA is the account the cloud store is bound to and the p_user every RPC body is expected to
// carry; kB is only ever the account switched to mid-call.
const QUuid kA = ScheduleHarness::userA;
const QUuid kB = ScheduleHarness::userB;

// Expected syncError when a replace's answer is unknown and the queue read meant to settle it also
// fails, leaving the outcome ambiguous.
const QString kUnconfirmedAfterRead =
    u"Couldn't reach the cloud to confirm the schedule. The draft remains unconfirmed until the queue refreshes."_s;
// Expected syncError when a cancel's call fails and the follow-up queue read fails too, so the
// card stays shown.
const QString kCancelUnknown =
    u"Couldn't confirm the cancellation, so the publish card was kept and it may still fire."_s;
// Expected syncError when the removal's begin call reports a cancel but the store ends up holding
// no lease for it.
const QString kRemovalUnprotected = u"The cloud cancelled the publish but couldn't protect removal from a "
                                    "replacement, so the project was kept. Try again shortly."_s;

// Builds a 400 PostgREST error with SQLSTATE P0001 carrying message; known refusal texts turn into
// refusal sentences, while others such as "statement timeout" leave the outcome unknown in these
// tests.
Reply raised(const QString &message)
{
    return FakeBackend::postgrestError(400, u"P0001"_s, message);
}

// A 200 reply whose body is the given JSON value.
Reply json(const QJsonValue &value)
{
    return Reply::json(200, value);
}

// Reads an operation's outcome as it stands, without waiting; constFind is dereferenced unchecked,
// so operationID must already be in operationStatuses.
Outcome outcomeOf(const ScheduleStore &store, const QUuid &operationID)
{
    return store.operationStatuses().constFind(operationID)->outcome;
}

// Blocks until awaitOperation's coroutine completes and returns the outcome it reports; the
// returned optional is dereferenced, so the operation must be known to the store.
Outcome settle(ScheduleStore &store, const ScheduleOperationStatus &status)
{
    return QCoro::waitFor(store.awaitOperation(status.id))->outcome;
}

// A session read that fails as the next one needs a renewal and the auth service is down.
void failNextSessionReads(ScheduleHarness &h, int count)
{
    // Moves the harness clock forward so that, per the comment above, the next session read needs
    // a renewal; each scripted 503 from the token endpoint then fails one renewal, so count is how
    // many session reads fail.
    h.files.clock.advance(2 * 3600 * 1000);
    for (int i = 0; i < count; ++i)
        h.fake.script("POST", u"/auth/v1/token"_s, FakeBackend::authError(503, u"unavailable"_s, u"down"_s));
}

} // namespace

// These registrations let QTest data columns carry replies, outcomes and the optional values
// through QFETCH.
Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(CancellationOutcome)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

class tst_ScheduleOperations : public QObject
{
    Q_OBJECT

private slots:
    // Two rows: without a baseline skipIfChanged is false and no baseline key is sent; the
    // paranoid row sets a baseline 42 ms past the hour so its milliseconds must appear as the
    // ".042" fraction of p_baseline_last_updated.
    void replaceSendsTheDraftAndAcceptsItsCanonicalRow_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("baseline");
        QTest::newRow("without baseline") << std::optional<QDateTime>();
        QTest::newRow("paranoid with baseline") << std::optional(at(8).addMSecs(42));
    }

    // A replace sends every draft field as a p_-prefixed RPC argument and, once accepted, the
    // returned row is what the store shows and writes to its cache.
    void replaceSendsTheDraftAndAcceptsItsCanonicalRow()
    {
        QFETCH(std::optional<QDateTime>, baseline);
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        // The 250 ms offset must survive into p_publish_at as the ".250" fraction, proving the
        // publish time is sent with milliseconds.
        ScheduledPublish draft = schedule(u"site-1"_s, at(9, 30).addMSecs(250));
        // skipIfChanged is true exactly when a baseline is set, matching the row names.
        draft.skipIfChanged = baseline.has_value();
        draft.baselineLastUpdated = baseline;

        // replaceSchedule returns at once with a pending status, and the draft is already shown
        // before any answer arrives.
        const ScheduleOperationStatus pending = store.replaceSchedule(draft);
        QCOMPARE(pending.outcome, Outcome::pending());
        QCOMPARE(pending.kind, ScheduleOperationKind::replace(draft.id, u"site-1"_s));
        QCOMPARE(store.schedules(), QList{draft});
        QCOMPARE(settle(store, pending), Outcome::accepted());

        // The first recorded replace_scheduled_publish body; value(0) yields an empty object if no
        // call was made, which the exact compare below would catch.
        const QJsonObject sent = h.rpcCalls(u"replace_scheduled_publish"_s).value(0);
        QJsonObject expected{
            {u"p_id"_s, UuidText::format(draft.id)},
            {u"p_user"_s, UuidText::format(kA)},
            {u"p_connection_name"_s, u"webflow-acme"_s},
            {u"p_site_id"_s, u"site-1"_s},
            {u"p_site_name"_s, u"Site site-1"_s},
            {u"p_publish_at"_s, u"2026-03-08T09:30:00.250Z"_s},
            {u"p_time_zone"_s, u"Europe/Berlin"_s},
            {u"p_domains"_s, QJsonArray{QJsonObject{{u"id"_s, u"d-site-1"_s}, {u"url"_s, u"https://site-1.com"_s},
                                                    {u"isStaging"_s, false}}}},
            {u"p_skip_if_changed"_s, draft.skipIfChanged},
        };
        // The baseline key is added only when a baseline exists: 08:00 plus 42 ms gives the
        // expected ".042" text.
        if (baseline)
            expected.insert(u"p_baseline_last_updated"_s, u"2026-03-08T08:00:00.042Z"_s);
        // Whole-object comparison, so an extra or missing argument fails as surely as a wrong
        // value.
        QCOMPARE(sent, expected);

        // The row the cloud returned is what is shown and cached.
        QCOMPARE(store.schedules().size(), 1);
        QCOMPARE(store.schedules().first().cloudStatus, u"scheduled"_s);
        QCOMPARE(store.schedules().first().publishAt, draft.publishAt);
        QVERIFY(!store.syncError());
        // The cache document's first schedule carries the draft's id, so the accepted row was
        // persisted.
        QCOMPARE(h.cacheDocument().value("schedules"_L1).toArray().first().toObject().value("id"_L1).toString(),
                 UuidText::format(draft.id));
    }

    // One row per known refusal: the server message raised by the fake, and the sentence the user
    // must see for it.
    void replaceRefusedByTheServer_data()
    {
        QTest::addColumn<QString>("serverMessage");
        QTest::addColumn<QString>("sentence");

        // Row names come from the needle so a failing mapping is easy to spot.
        for (const auto &[needle, sentence] : replaceRefusals())
            QTest::addRow("%s", qPrintable(needle)) << needle << sentence;
    }

    // A refusal the server explains settles the replace as refused, drops the optimistically shown
    // draft and surfaces the mapped sentence as both syncError and the latest outcome.
    void replaceRefusedByTheServer()
    {
        QFETCH(QString, serverMessage);
        QFETCH(QString, sentence);
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        const ScheduledPublish draft = schedule(u"site-1"_s, at(9));
        // The fake raises exactly the needle text, so the match runs on the server message as
        // sent.
        h.fake.script("POST", kReplacePath, raised(serverMessage));
        const ScheduleOperationStatus pending = store.replaceSchedule(draft);
        QCOMPARE(settle(store, pending), Outcome::refused(sentence));
        QCOMPARE(store.syncError(), std::optional(sentence));
        QVERIFY(store.schedules().isEmpty());
        QCOMPARE(store.latestOperation()->outcome, Outcome::refused(sentence));
        // Refused is known: no queue read to find out.
        QCOMPARE(h.fake.requests("GET", kQueuePath).size(), 1);
    }

    // Rows whose answer leaves the replace unknown; the queue column chooses what the follow-up
    // read returns, and outcome and sentence are what that read decides.
    void unexplainedReplaceIsSettledByAQueueRead_data()
    {
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("queue"); // what the read that follows finds
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<std::optional<QString>>("sentence");

        // A timeout is not one of the known refusals, so the answer says nothing about whether the
        // row was saved.
        const Reply unknown = raised(u"statement timeout"_s);
        const std::optional<QString> none;
        QTest::newRow("the row is there") << unknown << u"draft"_s << Outcome::accepted() << none;
        // For the Superseded row only the case is taken from this value; the test checks the
        // carried schedule's id against newer instead of comparing outcomes.
        QTest::newRow("another row of the site") << unknown << u"newer"_s << Outcome::superseded({})
                                                 << std::optional(u"A newer schedule is set for this site. The queue now shows it."_s);
        QTest::newRow("nothing") << unknown << u"empty"_s << Outcome::confirmedAbsent()
                                 << std::optional(u"The cloud confirmed that this schedule was not saved."_s);
        QTest::newRow("the read fails") << unknown << u"fails"_s << Outcome::ambiguous() << std::optional(kUnconfirmedAfterRead);
        // A 200 answer whose row is for the same site but has a different id (20:00, not 09:00) is
        // still unknown; the read that finds the draft then accepts it.
        QTest::newRow("a row that is not the draft's")
            << json(ScheduleHarness::row(schedule(u"site-1"_s, at(20)), kA)) << u"draft"_s << Outcome::accepted() << none;
        // An id given as a number fails to decode, so this 200 answer is also unknown; an empty
        // queue then confirms the draft was not saved.
        QTest::newRow("a reply that does not decode") << json(QJsonObject{{u"id"_s, 1}}) << u"empty"_s
                                                      << Outcome::confirmedAbsent()
                                                      << std::optional(u"The cloud confirmed that this schedule was not saved."_s);
    }

    // An unknown answer first marks the replace ambiguous, then exactly one queue read decides it:
    // draft found, another row for the site, nothing, or read failed.
    void unexplainedReplaceIsSettledByAQueueRead()
    {
        QFETCH(Reply, answer);
        QFETCH(QString, queue);
        QFETCH(Outcome, outcome);
        QFETCH(std::optional<QString>, sentence);
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        const ScheduledPublish draft = schedule(u"site-1"_s, at(9));
        const ScheduledPublish newer = schedule(u"site-1"_s, at(12));
        h.fake.script("POST", kReplacePath, answer);
        // The queue column picks the follow-up read's reply: the draft's row, newer's row, an
        // empty array, or for "fails" a 503.
        if (queue == u"draft")
            h.fake.script("GET", kQueuePath, json(QJsonArray{ScheduleHarness::row(draft, kA)}));
        else if (queue == u"newer")
            h.fake.script("GET", kQueuePath, json(QJsonArray{ScheduleHarness::row(newer, kA)}));
        else if (queue == u"empty")
            h.fake.script("GET", kQueuePath, json(QJsonArray()));
        else
            h.fake.script("GET", kQueuePath, FakeBackend::postgrestError(503, u"PGRST000"_s, u"down"_s));

        // Counts latestOperationChanged so the test can see the ambiguous step was published
        // before the final outcome.
        QSignalSpy latest(&store, &ScheduleStore::latestOperationChanged);
        const ScheduleOperationStatus pending = store.replaceSchedule(draft);
        const Outcome settled = settle(store, pending);
        if (outcome.which() == Outcome::Case::Superseded)
            QCOMPARE(settled.schedule()->id, newer.id);
        else
            QCOMPARE(settled, outcome);
        QCOMPARE(store.syncError(), sentence);
        // Two reads in every row: the one made before the test and the single follow-up read.
        QCOMPARE(h.fake.requests("GET", kQueuePath).size(), 2);
        // The ambiguous step was shown on the way.
        QVERIFY(latest.count() >= 2);
        // While the replace stays ambiguous the optimistic draft is kept as the site's schedule
        // rather than removed.
        if (outcome == Outcome::ambiguous())
            QCOMPARE(store.scheduleForSite(u"site-1"_s)->id, draft.id);
    }

    // Writes are serialized: the second replace is not sent until the first's answer has arrived,
    // and a first write left ambiguous does not re-read the queue once a later write has begun.
    void writesGoOneAtATime()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        const ScheduledPublish first = schedule(u"site-1"_s, at(9));
        const ScheduledPublish second = schedule(u"site-2"_s, at(10));
        // The gate holds the first reply until open(); held() counts replies waiting behind it.
        const auto firstAnswer = std::make_shared<ReplyGate>();
        // The scripted reply answers the first replace call with a held timeout; the route below
        // answers the next one.
        h.fake.script("POST", kReplacePath, [&] {
            Reply slow = raised(u"statement timeout"_s);
            slow.gate = firstAnswer;
            return slow;
        }());

        std::optional<ScheduleOperationStatus> firstStatus;
        std::optional<Outcome> firstWhenSecondArrived;
        // The route records the first operation's outcome at the moment the second request reaches
        // the server; firstStatus is captured by reference and is set before any request is sent.
        h.fake.route("POST", kReplacePath, [&](const FakeHttpServer::Request &) {
            firstWhenSecondArrived = outcomeOf(store, firstStatus->id);
            return json(ScheduleHarness::row(second, kA));
        });
        firstStatus = store.replaceSchedule(first);
        const ScheduleOperationStatus secondStatus = store.replaceSchedule(second);
        // Once the first reply is held, only one replace RPC has been recorded, so the second is
        // waiting in the store, not on the wire.
        QTRY_COMPARE(firstAnswer->held(), 1);
        QCOMPARE(h.rpcCalls(u"replace_scheduled_publish"_s).size(), 1);
        // Releasing the gate delivers the first's unknown answer, after which the second call goes
        // out.
        firstAnswer->open();
        QCOMPARE(settle(store, secondStatus), Outcome::accepted());

        // The second call went out only after the first's answer was in.
        QCOMPARE(h.rpcCalls(u"replace_scheduled_publish"_s).size(), 2);
        // By the time the second request arrived, the first was already ambiguous, proving its
        // answer was handled before the second was sent.
        QCOMPARE(firstWhenSecondArrived, std::optional(Outcome::ambiguous()));
        // The first does not re-read the queue once a later write started; the later write speaks last.
        QCOMPARE(h.fake.requests("GET", kQueuePath).size(), 1);
        QVERIFY(!store.syncError());
        QCOMPARE(outcomeOf(store, firstStatus->id), Outcome::ambiguous());
        // Both rows are shown: site-1 kept under its ambiguous write and site-2 from the accepted
        // second.
        QCOMPARE(store.schedules().size(), 2);
    }

    // Three setups where the store refuses a replace before sending anything, each with its own
    // sentence.
    void replaceRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("no client") << u"no client"_s
                                   << u"Couldn't save because cloud scheduling has not initialized. Nothing was scheduled."_s;
        QTest::newRow("cloud unreachable") << u"local"_s
                                           << u"Couldn't save: the cloud can't be reached, so nothing was scheduled. "
                                              "Try again when it's back."_s;
        // This row adds a removal barrier and also goes Local; the removal sentence, not the
        // unreachable one, is expected, so the barrier check takes precedence.
        QTest::newRow("project being removed, even offline")
            << u"lease"_s
            << u"This project is being removed, so no new publish was scheduled. Finish or cancel removal first."_s;
    }

    void replaceRefusedAtOnce()
    {
        QFETCH(QString, setup);
        QFETCH(QString, sentence);
        ScheduleHarness h;
        // The "no client" row uses makeStore() instead of cloudStore(), which yields the
        // not-initialized sentence.
        ScheduleStore &store = setup == u"no client" ? h.makeStore() : h.cloudStore();
        if (setup == u"local")
            store.setCloudState(ScheduleStore::CloudState::Local);
        if (setup == u"lease") {
            // A barrier for the whole webflow-acme connection with no site, stamped with kA and
            // the current identity epoch, blocks a save for site-1 on that connection.
            store.projectCancellationBarriers().add({QUuid::createUuid(), std::nullopt, {u"connection:webflow-acme"_s},
                                                     {kA, store.identityEpoch()}});
            store.setCloudState(ScheduleStore::CloudState::Local);
        }
        // The refused status comes back synchronously, with no pending step.
        const ScheduleOperationStatus status = store.replaceSchedule(schedule(u"site-1"_s, at(9)));
        QCOMPARE(status.outcome, Outcome::refused(sentence));
        QCOMPARE(store.latestOperation(), status);
        QCOMPARE(store.syncError(), std::optional(sentence));
        // Awaiting an operation that already settled returns the same status unchanged.
        QCOMPARE(QCoro::waitFor(store.awaitOperation(status.id)), std::optional(status));
        QVERIFY(store.schedules().isEmpty());
        QVERIFY(h.rpcCalls(u"replace_scheduled_publish"_s).isEmpty());
    }

    // A store made with makeStore(true) settles replaces and cancels at once: no cloud write is
    // counted (writeGeneration stays 0) and the cache is rewritten directly on each call.
    void localOnlyStoreSettlesAtOnce()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.makeStore(true);
        const ScheduledPublish draft = schedule(u"site-1"_s, at(9));
        QCOMPARE(store.replaceSchedule(draft).outcome, Outcome::accepted());
        QCOMPARE(store.schedules(), QList{draft});
        QCOMPARE(store.writeGeneration(), 0);
        QCOMPARE(h.cacheDocument().value("schedules"_L1).toArray().size(), 1);
        QCOMPARE(store.cancelSchedule(draft.id).outcome, Outcome::accepted());
        QVERIFY(store.schedules().isEmpty());
        QVERIFY(h.cacheDocument().value("schedules"_L1).toArray().isEmpty());
    }

    // Cancel rows: verdict and whether the reply names another requested_id, then the expected
    // outcome, whether the card stays shown, whether it is marked unconfirmed, extra queue reads
    // and the sentence.
    void cancelVerdicts_data()
    {
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("otherRequestedID");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("cardKept");
        QTest::addColumn<bool>("unconfirmed");
        QTest::addColumn<int>("queueReads");
        QTest::addColumn<std::optional<QString>>("sentence");

        // Sentence for a publish the cloud reports as already running; its card stays shown and is
        // marked unconfirmed.
        const QString running = u"That publish is running right now and can't be cancelled. Its card was kept."_s;
        QTest::newRow("cancelled") << u"cancelled"_s << false << Outcome::accepted() << false << false << 0
                                   << std::optional<QString>();
        QTest::newRow("already terminal") << u"already_terminal"_s << false << Outcome::confirmedAbsent() << false
                                          << false << 0 << std::optional<QString>();
        QTest::newRow("publishing") << u"publishing"_s << false << Outcome::publishing() << true << true << 0
                                    << std::optional(running);
        QTest::newRow("superseded") << u"superseded"_s << false << Outcome::superseded({}) << false << false << 0
                                    << std::optional(u"A newer publish is scheduled for Site site-1. The queue now shows it."_s);
        // Unknown: the queue is read again; it still holds the schedule, so the cancel is refused.
        QTest::newRow("reply about another schedule")
            << u"cancelled"_s << true
            << Outcome::refused(u"The cloud confirmed that the publish is still scheduled."_s) << true << true << 1
            << std::optional(u"The cloud confirmed that the publish is still scheduled."_s);
        // The verdict is matched case-sensitively: "Cancelled" is unknown like a reply for another
        // id, so one extra queue read finds the card still there and the cancel is refused.
        QTest::newRow("Cancelled") << u"Cancelled"_s << false
                                   << Outcome::refused(u"The cloud confirmed that the publish is still scheduled."_s)
                                   << true << true << 1
                                   << std::optional(u"The cloud confirmed that the publish is still scheduled."_s);
    }

    // Each cancel verdict is checked against the outcome, the shown card, the unconfirmed mark,
    // extra queue reads and the sentence, with the same two-field RPC body every time.
    void cancelVerdicts()
    {
        QFETCH(QString, verdict);
        QFETCH(bool, otherRequestedID);
        QFETCH(Outcome, outcome);
        QFETCH(bool, cardKept);
        QFETCH(bool, unconfirmed);
        QFETCH(int, queueReads);
        QFETCH(std::optional<QString>, sentence);
        ScheduleHarness h;
        const ScheduledPublish card = schedule(u"site-1"_s, at(9));
        const ScheduledPublish newer = schedule(u"site-1"_s, at(13));
        // Seeds the fake queue with the card so the store's first read shows it before the cancel.
        h.fake.scheduledPublishes = {ScheduleHarness::row(card, kA)};
        ScheduleStore &store = h.cloudStore();
        // Snapshot of file writes, used to show that a publishing verdict writes nothing.
        const int writes = h.files.writer.writes;
        QJsonObject reply{{u"verdict"_s, verdict},
                          {u"requested_id"_s, (otherRequestedID ? QUuid::createUuid() : card.id).toString(QUuid::WithoutBraces)}};
        // Only a superseded reply carries current_schedule; the store shows that newer row in
        // place of the card.
        if (verdict == u"superseded")
            reply.insert(u"current_schedule"_s, ScheduleHarness::row(newer, kA));
        h.fake.script("POST", kCancelPath, json(reply));

        const ScheduleOperationStatus pending = store.cancelSchedule(card.id);
        QCOMPARE(pending.kind, ScheduleOperationKind::cancelRow(card.id, u"site-1"_s));
        // While the cancel is pending the card remains shown.
        QCOMPARE(store.schedules().first().id, card.id);
        const Outcome settled = settle(store, pending);
        if (outcome.which() == Outcome::Case::Superseded) {
            QCOMPARE(settled.schedule()->id, newer.id);
            QCOMPARE(store.schedules().first().id, newer.id);
        } else {
            QCOMPARE(settled, outcome);
            QCOMPARE(store.scheduleForSite(u"site-1"_s).has_value(), cardKept);
        }
        QCOMPARE(h.rpcCalls(u"cancel_scheduled_publish"_s),
                 (QList{QJsonObject{{u"p_id"_s, UuidText::format(card.id)}, {u"p_user"_s, UuidText::format(kA)}}}));
        // Cards are marked unconfirmed when the cancel did not take effect yet may be running or
        // unknown; accepted, absent and superseded cards are not.
        QCOMPARE(store.cancellationUnconfirmed().contains(card.id), unconfirmed);
        QCOMPARE(h.fake.requests("GET", kQueuePath).size(), 1 + queueReads);
        QCOMPARE(store.syncError(), sentence);
        if (outcome == Outcome::publishing())
            QCOMPARE(h.files.writer.writes, writes); // nothing confirmed changed
        // None of these replies is a failed call, so nothing is logged under schedule-cancel.
        QVERIFY(h.files.logged(u"schedule-cancel"_s).isEmpty());
    }

    // A cancel whose call fails is logged with the server message and settled by a queue read;
    // when that read fails too, the outcome stays ambiguous and the card stays unconfirmed.
    void failedCancelIsLoggedAndReadAgain()
    {
        ScheduleHarness h;
        const ScheduledPublish card = schedule(u"site-1"_s, at(9));
        h.fake.scheduledPublishes = {ScheduleHarness::row(card, kA)};
        ScheduleStore &store = h.cloudStore();
        h.fake.script("POST", kCancelPath, raised(u"deadlock detected"_s));
        h.fake.script("GET", kQueuePath, FakeBackend::postgrestError(503, u"PGRST000"_s, u"down"_s));
        const ScheduleOperationStatus pending = store.cancelSchedule(card.id);
        QCOMPARE(settle(store, pending), Outcome::ambiguous());
        QCOMPARE(h.files.logged(u"schedule-cancel"_s), QStringList{u"deadlock detected"_s});
        // The read that followed failed: the sentence of the unknown outcome stays.
        QCOMPARE(store.syncError(), std::optional(kCancelUnknown));
        QVERIFY(store.cancellationUnconfirmed().contains(card.id));
    }

    // When the session cannot be renewed, both a replace and a cancel are refused before any RPC
    // is sent, and no intent is left pending.
    void unverifiedIdentityRefusesBeforeSending()
    {
        ScheduleHarness h;
        const ScheduledPublish card = schedule(u"site-2"_s, at(9));
        h.fake.scheduledPublishes = {ScheduleHarness::row(card, kA)};
        ScheduleStore &store = h.cloudStore();
        // Two failing renewals are scripted, enough for the replace and the cancel that follow.
        failNextSessionReads(h, 2);
        const ScheduleOperationStatus saving = store.replaceSchedule(schedule(u"site-1"_s, at(9)));
        QCOMPARE(settle(store, saving),
                 Outcome::refused(u"Couldn't identify the signed-in account, so nothing was scheduled."_s));
        QVERIFY(!store.scheduleForSite(u"site-1"_s));
        const ScheduleOperationStatus cancelling = store.cancelSchedule(card.id);
        QCOMPARE(settle(store, cancelling),
                 Outcome::refused(u"Couldn't identify the signed-in account, so the publish was kept."_s));
        // The later cancel's sentence is the one left in syncError.
        QCOMPARE(store.syncError(), std::optional(u"Couldn't identify the signed-in account, so the publish was kept."_s));
        QVERIFY(h.rpcCalls(u"replace_scheduled_publish"_s).isEmpty());
        QVERIFY(h.rpcCalls(u"cancel_scheduled_publish"_s).isEmpty());
        QVERIFY(store.coordinator().pending.isEmpty());
    }

    // If the session cannot be confirmed after a replace was sent, neither the answer nor the
    // follow-up read can settle it, so it stays ambiguous until a later read can.
    void unverifiedIdentityAfterSendingLeavesItAmbiguous()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        const ScheduledPublish draft = schedule(u"site-1"_s, at(9));
        // The route runs when the replace reaches the server: it stores the row in the fake queue
        // and answers with it, but breaks the next two session reads first.
        h.fake.route("POST", kReplacePath, [&](const FakeHttpServer::Request &) {
            // Saved, but from now on the session cannot be confirmed: neither for the answer,
            // nor for the queue read that would tell.
            failNextSessionReads(h, 2);
            h.fake.scheduledPublishes.append(ScheduleHarness::row(draft, kA));
            return json(ScheduleHarness::row(draft, kA));
        });
        const ScheduleOperationStatus saving = store.replaceSchedule(draft);
        QCOMPARE(settle(store, saving), Outcome::ambiguous());
        QCOMPARE(store.syncError(), std::optional(kUnconfirmedAfterRead));
        // The intent stays in the coordinator in the Ambiguous phase, not dropped.
        QCOMPARE(store.coordinator().pending.first().phase, PendingScheduleIntent::Phase::Ambiguous);
        QCOMPARE(store.scheduleForSite(u"site-1"_s)->id, draft.id);

        // The next read that can tell settles it.
        QVERIFY(QCoro::waitFor(store.refreshQueue()));
        QCOMPARE(outcomeOf(store, saving.id), Outcome::accepted());
    }

    // If the account is unbound while a replace is in flight, its answer is dropped: the outcome
    // carries the account-changed message, no syncError is set and nothing is shown.
    void signOutDuringTheCallDropsTheAnswer()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        h.fake.route("POST", kReplacePath, [&](const FakeHttpServer::Request &) {
            // Unbinding happens before the reply is delivered, so the refusal text it carries is
            // never applied.
            store.bindAccount(std::nullopt);
            return raised(u"too many scheduled publishes"_s);
        });
        const ScheduleOperationStatus saving = store.replaceSchedule(schedule(u"site-1"_s, at(9)));
        QCOMPARE(settle(store, saving).message(),
                 u"The signed-in account changed before the cloud operation finished. Review the queue under the "
                 "current account before trying again."_s);
        QVERIFY(!store.syncError());
        QVERIFY(store.schedules().isEmpty());
    }

    void noStaleSentenceAfterAnAccountSwitch_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("a replace's queue read") << u"replace"_s;
        QTest::newRow("finishing a removal") << u"finish removed"_s;
        QTest::newRow("finishing a stopped removal") << u"finish stopped"_s;
    }

    void noStaleSentenceAfterAnAccountSwitch()
    {
        // Each call fails while the account is switched under it: the failure is the old
        // account's, and the account signed in now hears nothing of it.
        QFETCH(QString, operation);
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        // Switches to kB before failing, so the failure arrives after the account changed.
        const auto switchThenFail = [&](const FakeHttpServer::Request &) {
            store.bindAccount(kB);
            return FakeBackend::postgrestError(503, u"PGRST000"_s, u"down"_s);
        };
        // The replace times out, so the store makes a follow-up queue read; that read is where the
        // switch and failure happen.
        if (operation == u"replace") {
            h.fake.script("POST", kReplacePath, raised(u"statement timeout"_s));
            h.fake.route("GET", kQueuePath, switchThenFail);
            const ScheduleOperationStatus saving = store.replaceSchedule(schedule(u"site-1"_s, at(9)));
            QVERIFY(QCoro::waitFor(store.awaitOperation(saving.id)));
            QCOMPARE(h.fake.requests("GET", kQueuePath).size(), 2);
        } else {
            // With the default fake the begin call grants a lease (asserted next); the finish call
            // is then the one that switches and fails, with the row choosing committed or stopped.
            const ProjectCancellationResult result =
                QCoro::waitFor(store.cancelProjectSchedule(u"site-1"_s, u"webflow-acme"_s));
            QVERIFY(result.lease);
            h.fake.route("POST", u"/rest/v1/rpc/finish_project_removal"_s, switchThenFail);
            QCoro::waitFor(store.finishProjectRemoval(*result.lease, operation == u"finish removed"));
            QCOMPARE(h.rpcCalls(u"finish_project_removal"_s).size(), 1);
        }
        QCOMPARE(store.boundUserID(), std::optional(kB));
        // Neither failure leaves a sentence for kB.
        QCOMPARE(store.syncError(), std::optional<QString>());
    }

    // The lease key is built from the site when there is one, else from the connection; committed
    // picks finishing as removed or stopped.
    void removalLeaseLifecycle_data()
    {
        QTest::addColumn<std::optional<QString>>("site");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("committed");
        QTest::newRow("project without site, removed") << std::optional<QString>() << u"connection:webflow-acme"_s << true;
        QTest::newRow("project with site, removal stopped") << std::optional(u"site-1"_s) << u"site:site-1"_s << false;
    }

    // A removal begins with one RPC, blocks saves for the project while in flight, drops the card
    // and installs a barrier; finishing sends the lease back and clears leases on both sides.
    void removalLeaseLifecycle()
    {
        QFETCH(std::optional<QString>, site);
        QFETCH(QString, key);
        QFETCH(bool, committed);
        ScheduleHarness h;
        const ScheduledPublish card = schedule(u"site-1"_s, at(9));
        h.fake.scheduledPublishes = {ScheduleHarness::row(card, kA)};
        ScheduleStore &store = h.cloudStore();
        // An earlier sentence is set so the test can see a successful removal clear it.
        store.setSyncError(u"earlier"_s);

        // A save of the project while the removal call is in flight is refused at once.
        std::optional<ScheduleOperationStatus> saveDuringCall;
        // During the begin call a save for the same site is attempted and must be refused at once;
        // the fake then grants a lease under key and answers cancelled.
        h.fake.route("POST", kBeginPath, [&](const FakeHttpServer::Request &) {
            saveDuringCall = store.replaceSchedule(schedule(u"site-1"_s, at(10)));
            const QUuid lease = QUuid::createUuid();
            h.fake.removalLeases.insert(lease, {kA, key});
            return json(QJsonObject{{u"verdict"_s, u"cancelled"_s}, {u"lease_id"_s, lease.toString(QUuid::WithoutBraces)}});
        });
        const ProjectCancellationResult result = QCoro::waitFor(store.cancelProjectSchedule(site, u"webflow-acme"_s));

        // p_site_id is sent only when the project has a site.
        QJsonObject begin{{u"p_user"_s, UuidText::format(kA)}, {u"p_connection_name"_s, u"webflow-acme"_s}};
        if (site)
            begin.insert(u"p_site_id"_s, *site);
        QCOMPARE(h.rpcCalls(u"begin_project_removal"_s), QList{begin});
        QCOMPARE(saveDuringCall->outcome,
                 Outcome::refused(u"This project is being removed, so no new publish was scheduled. Finish or cancel "
                                  "removal first."_s));
        QCOMPARE(result.outcome, CancellationOutcome::cancelled());
        // serverID is the lease_id the begin call returned.
        QVERIFY(result.lease && result.lease->serverID);
        QCOMPARE(result.lease->key.value, key);
        QVERIFY(!store.syncError());
        QVERIFY(!store.scheduleForSite(u"site-1"_s));
        // The barrier covers the removed card for kA under the current identity epoch.
        QVERIFY(store.hasRemovalBarrier(card, CloudAuthSnapshot{kA, store.identityEpoch()}));

        QCoro::waitFor(store.finishProjectRemoval(*result.lease, committed));
        // The finish body names the user, the server lease and the committed flag, and the fake's
        // lease table is emptied by it.
        QCOMPARE(h.rpcCalls(u"finish_project_removal"_s),
                 (QList{QJsonObject{{u"p_user"_s, UuidText::format(kA)},
                                    {u"p_lease"_s, UuidText::format(*result.lease->serverID)},
                                    {u"p_committed"_s, committed}}}));
        QVERIFY(h.fake.removalLeases.isEmpty());
        QVERIFY(store.projectCancellationBarriers().leases.isEmpty());
        QVERIFY(!store.syncError());
    }

    // Removal rows that keep the project; releases counts finish calls that hand back a lease the
    // store did not keep.
    void removalKeepsTheProject_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<CancellationOutcome>("outcome");
        QTest::addColumn<std::optional<QString>>("sentence");
        QTest::addColumn<int>("releases"); // finish calls that give back a lease not kept

        // One lease id shared by the rows whose answer carries one.
        const QString lease = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Rows whose setup stops the removal early leave answer default-constructed.
        const Reply none;
        QTest::newRow("no account") << u"unbound"_s << none << CancellationOutcome::unknown()
                                    << std::optional(u"Couldn't identify the signed-in account, so the project and its "
                                                     "publish were kept."_s)
                                    << 0;
        QTest::newRow("not in the cloud") << u"local"_s << none << CancellationOutcome::unknown()
                                          << std::optional(u"Couldn't check the cloud, so the project and its publish "
                                                           "were kept."_s)
                                          << 0;
        // A publishing verdict keeps the project; its lease_id is neither kept nor released
        // (releases 0).
        QTest::newRow("publishing, lease id ignored")
            << u""_s << json(QJsonObject{{u"verdict"_s, u"publishing"_s}, {u"lease_id"_s, lease}})
            << CancellationOutcome::publishing()
            << std::optional(u"That publish is running right now, so the project was kept."_s) << 0;
        // For a removal, a superseded verdict is treated as unknown and keeps the project.
        QTest::newRow("superseded is unknown")
            << u""_s << json(QJsonObject{{u"verdict"_s, u"superseded"_s}}) << CancellationOutcome::unknown()
            << std::optional(u"Couldn't reach the cloud to cancel, so the project and its publish were kept."_s) << 0;
        QTest::newRow("failed call") << u""_s << raised(u"deadlock detected"_s) << CancellationOutcome::unknown()
                                     << std::optional(u"Couldn't reach the cloud to cancel, so the project and its "
                                                      "publish were kept."_s)
                                     << 0;
        // A cancelled verdict without a lease_id leaves the removal unprotected, so the project is
        // kept.
        QTest::newRow("cancelled without lease")
            << u""_s << json(QJsonObject{{u"verdict"_s, u"cancelled"_s}}) << CancellationOutcome::unknown()
            << std::optional(kRemovalUnprotected) << 0;
        // The route clears the store's leases while the call is in flight and registers the
        // granted lease in the fake; the store then gives it back with one uncommitted finish.
        QTest::newRow("granted lease not kept: given back")
            << u"lease lost"_s << json(QJsonObject{{u"verdict"_s, u"already_terminal"_s}, {u"lease_id"_s, lease}})
            << CancellationOutcome::unknown() << std::optional(kRemovalUnprotected) << 1;
        // An account switch during the call drops the answer without a sentence.
        QTest::newRow("account changed during the call")
            << u"switch"_s << json(QJsonObject{{u"verdict"_s, u"cancelled"_s}, {u"lease_id"_s, lease}})
            << CancellationOutcome::unknown() << std::optional<QString>() << 0;
    }

    void removalKeepsTheProject()
    {
        QFETCH(QString, setup);
        QFETCH(Reply, answer);
        QFETCH(CancellationOutcome, outcome);
        QFETCH(std::optional<QString>, sentence);
        QFETCH(int, releases);
        ScheduleHarness h;
        // The unbound row uses makeStore() so no account is bound.
        ScheduleStore &store = setup == u"unbound" ? h.makeStore() : h.cloudStore();
        if (setup == u"local")
            store.setCloudState(ScheduleStore::CloudState::Local);
        h.fake.route("POST", kBeginPath, [&](const FakeHttpServer::Request &) {
            if (setup == u"lease lost") {
                store.projectCancellationBarriers().leases.clear();
                // Reads lease_id back out of the scripted body so the fake knows the lease it
                // granted.
                const QUuid granted = QUuid::fromString(QJsonDocument::fromJson(answer.body)["lease_id"_L1].toString());
                h.fake.removalLeases.insert(granted, {kA, u"site:site-1"_s});
            }
            if (setup == u"switch")
                store.bindAccount(kB);
            return answer;
        });
        const ProjectCancellationResult result =
            QCoro::waitFor(store.cancelProjectSchedule(u"site-1"_s, u"webflow-acme"_s));
        QCOMPARE(result.outcome, outcome);
        QVERIFY(!result.lease);
        QCOMPARE(store.syncError(), sentence);
        // No row leaves a lease held by the store.
        QVERIFY(store.projectCancellationBarriers().leases.isEmpty());
        // The operation never stays pending.
        QVERIFY(store.coordinator().pending.isEmpty()
                || store.coordinator().pending.first().phase == PendingScheduleIntent::Phase::Ambiguous);
        const QList<QJsonObject> finishes = h.rpcCalls(u"finish_project_removal"_s);
        QCOMPARE(finishes.size(), releases);
        if (releases) {
            // A lease given back is released uncommitted, and the fake holds no lease afterwards.
            QCOMPARE(finishes.first().value("p_committed"_L1), QJsonValue(false));
            QVERIFY(h.fake.removalLeases.isEmpty());
        }
        // Logging happens only for a failed begin call: empty setup and a non-200 status, which
        // only the "failed call" row has (its raised reply is 400).
        QCOMPARE(h.files.logged(u"schedule-cancel"_s).size(), setup.isEmpty() && answer.status != 200 ? 1 : 0);
    }

    // Session-read failures at two points of a removal: before the begin call is sent (refused, no
    // call) and after its answer arrives (ambiguous, lease given back).
    void removalWithAnUnreadableSession_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<Outcome>("status");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<int>("releases");
        // The session confirmed the account when the removal started, then could not be read.
        QTest::newRow("before the call: refused unsent")
            << false
            << Outcome::refused(u"Couldn't identify the signed-in account, so the project and its publish were kept."_s)
            << u"Couldn't identify the signed-in account, so the project and its publish were kept."_s << 0;
        QTest::newRow("after the call: ambiguous, lease given back")
            << true << Outcome::ambiguous()
            << u"Couldn't reach the cloud to cancel, so the project and its publish were kept."_s << 1;
    }

    // The removal's operation records the CancelProject kind with the row's outcome and sentence;
    // no lease is kept and any lease granted is released uncommitted.
    void removalWithAnUnreadableSession()
    {
        QFETCH(bool, sent);
        QFETCH(Outcome, status);
        QFETCH(QString, sentence);
        QFETCH(int, releases);
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        const QString tokenPath = u"/auth/v1/token"_s;
        if (!sent) {
            // The snapshot's session read renews to a token that is stale at once; the begin
            // task's own check then has to renew again, and that fails.
            h.files.clock.advance(2 * 3600 * 1000);
            h.fake.expiresIn = 0;
            h.fake.script("POST", tokenPath, FakeHttpServer::Reply::json(200, h.fake.issueSession()));
            for (int i = 0; i < 2; ++i)
                h.fake.script("POST", tokenPath, FakeBackend::authError(503, u"unavailable"_s, u"down"_s));
        }
        // This route is only reached in the sent row; the unsent row's begin call count is
        // asserted to be zero.
        h.fake.route("POST", kBeginPath, [&](const FakeHttpServer::Request &) {
            // Granted, but the answer cannot be tied to the account; the release after it can.
            failNextSessionReads(h, 1);
            const QUuid lease = QUuid::createUuid();
            h.fake.removalLeases.insert(lease, {kA, u"site:site-1"_s});
            return json(QJsonObject{{u"verdict"_s, u"cancelled"_s}, {u"lease_id"_s, lease.toString(QUuid::WithoutBraces)}});
        });
        const ProjectCancellationResult result =
            QCoro::waitFor(store.cancelProjectSchedule(u"site-1"_s, u"webflow-acme"_s));

        // In the unsent row the failing renewal stops the removal before any RPC.
        QCOMPARE(h.rpcCalls(u"begin_project_removal"_s).size(), sent ? 1 : 0);
        QCOMPARE(result.outcome, CancellationOutcome::unknown());
        QVERIFY(!result.lease);
        QCOMPARE(store.syncError(), std::optional(sentence));
        QVERIFY(store.latestOperation());
        QCOMPARE(store.latestOperation()->kind.which(), ScheduleOperationKind::Case::CancelProject);
        QCOMPARE(store.latestOperation()->outcome, status);
        // No intent stays pending: refused ones leave, an ambiguous one waits for a queue read.
        if (sent) {
            // The ambiguous intent stays in the coordinator, waiting for a queue read to settle
            // it.
            QCOMPARE(store.coordinator().pending.size(), 1);
            QCOMPARE(store.coordinator().pending.first().phase, PendingScheduleIntent::Phase::Ambiguous);
        } else {
            QVERIFY(store.coordinator().pending.isEmpty());
        }
        QVERIFY(store.projectCancellationBarriers().leases.isEmpty());
        const QList<QJsonObject> finishes = h.rpcCalls(u"finish_project_removal"_s);
        QCOMPARE(finishes.size(), releases);
        if (releases)
            QCOMPARE(finishes.first().value("p_committed"_L1), QJsonValue(false));
        // In the sent row the uncommitted finish returned the lease, so the fake holds none in
        // either row.
        QVERIFY(h.fake.removalLeases.isEmpty());
    }

    // A lease taken under kA is not finished once kB is bound: no finish call is sent, and the
    // store still drops its local lease.
    void finishingAfterAnAccountChangeMakesNoCall()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        const ProjectCancellationResult result = QCoro::waitFor(store.cancelProjectSchedule(u"site-1"_s, u"webflow-acme"_s));
        QVERIFY(result.lease);
        store.bindAccount(kB);
        QCoro::waitFor(store.finishProjectRemoval(*result.lease, true));
        QVERIFY(h.rpcCalls(u"finish_project_removal"_s).isEmpty());
        QVERIFY(store.projectCancellationBarriers().leases.isEmpty());
    }

    // The sentence after a failed finish depends on whether the removal was committed or stopped.
    void failedFinishTellsTheUser_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("removed") << true
                                 << u"Project removal finished, but scheduling may remain blocked briefly while its cloud "
                                    "safety lease expires."_s;
        QTest::newRow("stopped") << false
                                 << u"Project removal was stopped, but scheduling may remain blocked briefly while its "
                                    "cloud safety lease expires."_s;
    }

    // A failed finish is logged with the server message, tells the user scheduling may stay
    // blocked until the cloud lease expires, and still drops the local lease.
    void failedFinishTellsTheUser()
    {
        QFETCH(bool, committed);
        QFETCH(QString, sentence);
        ScheduleHarness h;
        ScheduleStore &store = h.cloudStore();
        // With the default fake the begin call grants a lease, which is dereferenced below.
        const ProjectCancellationResult result = QCoro::waitFor(store.cancelProjectSchedule(u"site-1"_s, u"webflow-acme"_s));
        h.fake.script("POST", u"/rest/v1/rpc/finish_project_removal"_s, raised(u"lease expired"_s));
        QCoro::waitFor(store.finishProjectRemoval(*result.lease, committed));
        QCOMPARE(store.syncError(), std::optional(sentence));
        QCOMPARE(h.files.logged(u"schedule-removal-finish"_s), QStringList{u"lease expired"_s});
        QVERIFY(store.projectCancellationBarriers().leases.isEmpty());
    }
};

// Runs the test slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_ScheduleOperations)
#include "tst_ScheduleOperations.moc"
