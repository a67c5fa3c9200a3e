// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "ScheduleHarness.h"

#include "foundation/UuidText.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace ScheduleSamples;

using Outcome = ScheduleOperationOutcome;
using Kind = ScheduleOperationKind;

namespace {

ScheduleOperationStatus status(const QUuid &id, const Outcome &outcome)
{
    // Pairs the given id and outcome with a cancelRow kind on a fresh random row id, so two calls
    // with the same id and outcome still differ in their kind.
    return {id, Kind::cancelRow(QUuid::createUuid(), std::nullopt), outcome};
}

// Looks the id up in the store's status table and returns a copy, or nullopt when the id is
// absent, so a QCOMPARE against an expected status fails cleanly instead of reading past the end.
std::optional<ScheduleOperationStatus> entry(const ScheduleStore &store, const QUuid &id)
{
    const auto found = store.operationStatuses().constFind(id);
    if (found == store.operationStatuses().cend())
        return std::nullopt;
    return *found;
}

// Assigns the first value, then the second, and answers whether the second assignment notified.
using Step = std::function<bool(ScheduleStore &)>;

template<typename T>
Step assigning(void (ScheduleStore::*setter)(const T &), void (ScheduleStore::*changed)(), T first, T second)
{
    // The lambda copies both values and both member pointers; the first assignment runs before the
    // spy exists, so only the notification from the second one is counted, and exactly one signal
    // counts as notified.
    return [=](ScheduleStore &store) {
        (store.*setter)(first);
        QSignalSpy spy(&store, changed);
        (store.*setter)(second);
        return spy.count() == 1;
    };
}

} // namespace

// Registers the step type with Qt's meta-type system, which QTest::addColumn and QFETCH need to
// carry a std::function through the data table.
Q_DECLARE_METATYPE(Step)

class tst_ScheduleStoreState : public QObject
{
    Q_OBJECT

private slots:
    void settersNotifyOnlyOnChange_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("notified");

        const ScheduledPublish a = schedule(u"a"_s, at(9));
        const ScheduledPublish b = schedule(u"b"_s, at(10));
        using S = ScheduleStore;
        // Equal elements in equal order give no change and no signal; the next row shows that the
        // same elements in another order do notify, so the comparison is order-sensitive.
        QTest::newRow("equal schedules") << assigning(&S::setSchedules, &S::schedulesChanged, QList{a, b}, QList{a, b})
                                         << false;
        QTest::newRow("reordered schedules")
            << assigning(&S::setSchedules, &S::schedulesChanged, QList{a, b}, QList{b, a}) << true;
        // Two failed states compare by their message: the same text is no change, and different
        // text (next row) is a change.
        QTest::newRow("failed A to failed A")
            << assigning(&S::setHistoryLoadState, &S::historyLoadStateChanged, S::HistoryLoadState::failed(u"A"_s),
                         S::HistoryLoadState::failed(u"A"_s))
            << false;
        QTest::newRow("failed A to failed B")
            << assigning(&S::setHistoryLoadState, &S::historyLoadStateChanged, S::HistoryLoadState::failed(u"A"_s),
                         S::HistoryLoadState::failed(u"B"_s))
            << true;
        // An absent optional and one holding an empty string are different values, so the setter
        // must notify even though neither shows any text.
        QTest::newRow("absent to empty sync error")
            << assigning(&S::setSyncError, &S::syncErrorChanged, std::optional<QString>(), std::optional<QString>(u""_s))
            << true;
        QTest::newRow("same persistence issue")
            << assigning(&S::setPersistenceIssue, &S::persistenceIssueChanged, std::optional<QString>(u"x"_s),
                         std::optional<QString>(u"x"_s))
            << false;
        // One attention item reused by the inbox and attention rows, so the two lists compare
        // equal element by element.
        const PublishAttention item{QUuid::createUuid(), u"failed"_s, u"m"_s, at(8)};
        QTest::newRow("same inbox") << assigning(&S::setOutcomeInbox, &S::outcomeInboxChanged, QList{item}, QList{item})
                                    << false;
        // Going from one item to an empty list is a change.
        QTest::newRow("attention emptied") << assigning(&S::setAttention, &S::attentionChanged, QList{item},
                                                        QList<PublishAttention>())
                                           << true;
        const QUuid id = QUuid::createUuid();
        // Sets compare by content, so the same single id assigned twice is no change.
        QTest::newRow("same unconfirmed set")
            << assigning(&S::setCancellationUnconfirmed, &S::cancellationUnconfirmedChanged, QSet{id}, QSet{id})
            << false;
        // The same two-assignment shape as assigning, written out by hand for the cloud state: the
        // spy is attached only after the first assignment.
        QTest::newRow("same cloud state") << Step([](ScheduleStore &store) {
            store.setCloudState(ScheduleStore::CloudState::Cloud);
            QSignalSpy spy(&store, &ScheduleStore::cloudStateChanged);
            store.setCloudState(ScheduleStore::CloudState::Cloud);
            return spy.count() == 1;
        }) << false;
    }

    void settersNotifyOnlyOnChange()
    {
        QFETCH(Step, step);
        QFETCH(bool, notified);
        // Each row gets a fresh harness and store, so no state carries over from one row to the
        // next.
        ScheduleHarness harness;
        ScheduleStore &store = harness.makeStore();
        QCOMPARE(step(store), notified);
    }

    void latestOperationFilesEveryStatus()
    {
        ScheduleHarness harness;
        ScheduleStore &store = harness.makeStore();
        QSignalSpy latest(&store, &ScheduleStore::latestOperationChanged);
        QSignalSpy table(&store, &ScheduleStore::operationStatusesChanged);

        // Two pending statuses with distinct ids; setting each as the latest also files it in the
        // table under its id, which gives two entries.
        const ScheduleOperationStatus a = status(QUuid::createUuid(), Outcome::pending());
        const ScheduleOperationStatus b = status(QUuid::createUuid(), Outcome::pending());
        store.setLatestOperation(a);
        store.setLatestOperation(b);
        QCOMPARE(store.latestOperation(), b);
        QCOMPARE(store.operationStatuses().size(), 2);

        // The same status again: latestOperation is quiet, the table still announces.
        latest.clear();
        table.clear();
        store.setLatestOperation(b);
        QCOMPARE(latest.count(), 0);
        QCOMPARE(table.count(), 1);

        // Same id with a new outcome: the entry for a is replaced in place, b's entry is left as
        // it was, and the table stays at two entries.
        ScheduleOperationStatus aAccepted = a;
        aAccepted.outcome = Outcome::accepted();
        store.setLatestOperation(aAccepted);
        QCOMPARE(store.latestOperation(), aAccepted);
        QCOMPARE(entry(store, a.id), aAccepted);
        QCOMPARE(entry(store, b.id), b);

        table.clear();
        // Clearing the latest removes nothing from the table and announces nothing.
        store.setLatestOperation(std::nullopt);
        QCOMPARE(table.count(), 0);
        QCOMPARE(store.operationStatuses().size(), 2);
    }

    void operationStatusesFollowTheLatest()
    {
        ScheduleHarness harness;
        ScheduleStore &store = harness.makeStore();
        QVERIFY(!store.latestOperation());
        QVERIFY(store.operationStatuses().isEmpty());
        // These spies use the string-based SIGNAL form; they watch the same signals as the pointer
        // form used elsewhere.
        QSignalSpy latest(&store, SIGNAL(latestOperationChanged()));
        QSignalSpy table(&store, SIGNAL(operationStatusesChanged()));

        const ScheduleOperationStatus pending = status(QUuid::createUuid(), Outcome::pending());
        store.setLatestOperation(pending);
        ScheduleOperationStatus refused = pending;
        refused.outcome = Outcome::refused(u"Kept."_s);
        store.setLatestOperation(refused);
        // latestOperationChanged fires once per differing value (none to pending, then pending to
        // refused); the table gets only a lower bound because it announces on every set.
        QCOMPARE(latest.count(), 2);
        QVERIFY(table.count() >= 2);

        QCOMPARE(store.latestOperation(), std::optional(refused));
        // Both statuses share pending.id, so the table holds one key whose value is the later
        // refused status.
        QCOMPARE(store.operationStatuses().keys(), QList{pending.id});
        QCOMPARE(entry(store, pending.id), refused);
    }

    void publishSettlements()
    {
        ScheduleHarness harness;
        ScheduleStore &store = harness.makeStore();
        const ScheduleOperationStatus fallback = status(QUuid::createUuid(), Outcome::ambiguous());
        const ScheduleOperationStatus first = status(QUuid::createUuid(), Outcome::accepted());
        const ScheduleOperationStatus second = status(QUuid::createUuid(), Outcome::refused(u"No."_s));

        // Nothing settled and no fallback: the latest stays as it was.
        store.publishSettlements();
        QVERIFY(!store.latestOperation());

        // With no settlements queued, the fallback becomes the latest and is filed.
        store.publishSettlements(fallback);
        QCOMPARE(store.latestOperation(), fallback);

        // Two settlements are put straight into the coordinator; publishing drains that queue,
        // files each settlement by id and leaves the last as the latest. The table ends at three:
        // the fallback filed earlier plus first and second.
        store.coordinator().settlements = {first, second};
        QSignalSpy table(&store, &ScheduleStore::operationStatusesChanged);
        store.publishSettlements(fallback);
        QVERIFY(store.coordinator().settlements.isEmpty());
        QCOMPARE(store.latestOperation(), second);
        QCOMPARE(entry(store, first.id), first);
        QCOMPARE(entry(store, second.id), second);
        QCOMPARE(store.operationStatuses().size(), 3);
        // At least one announcement for each filed settlement.
        QVERIFY(table.count() >= 2);
    }

    void displayTexts_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("label");
        // at(9, 30) is 09:30 UTC, as the seenStamp output shows; Berlin is one hour ahead under
        // CET here, which gives 10:30 AM, and the label pairs the identifier with that
        // abbreviation.
        QTest::newRow("named zone") << u"Europe/Berlin"_s << u"Mar 8 · 10:30 AM"_s << u"Europe/Berlin (CET)"_s;
        // An identifier that names no zone is shown as stored, with the system zone's time.
        QTest::newRow("unknown zone") << u"Mars/Olympus"_s << u"Mar 8 · 9:30 AM"_s << u"Mars/Olympus (UTC)"_s;
    }

    void displayTexts()
    {
        QFETCH(QString, zone);
        QFETCH(QString, time);
        QFETCH(QString, label);
        // The unknown-zone row needs the system zone to read as UTC at the sample time, so on
        // other machines every row is skipped rather than failing.
        if (QTimeZone::systemTimeZone().abbreviation(at(9, 30)) != u"UTC")
            QSKIP("the unknown-zone row expects the system zone to be UTC");
        // Pins an English, United States locale so the month name and the AM marker match the
        // expected text.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ScheduledPublish publish = schedule(u"site-1"_s, at(9, 30));
        publish.timeZoneID = zone;
        QCOMPARE(ScheduleStore::scheduleTimeText(publish), time);
        // The record is built positionally, with the instant third and the zone identifier fourth;
        // its time text must equal the schedule's for the same instant and zone.
        QCOMPARE(ScheduleStore::recordTimeText({{}, {}, at(9, 30), zone, {}, {}, {}, {}}), time);
        QCOMPARE(ScheduleStore::timeZoneLabel(publish), label);
    }

    void seenStamp()
    {
        // Seven milliseconds past 09:31 UTC, to show that milliseconds are kept.
        const ScheduleStore::SeenStamp stamp{at(9, 31).addMSecs(7)};
        // toJson writes seen_at in UTC with three-digit milliseconds and a trailing Z, so 7 ms
        // appears as .007.
        QCOMPARE(stamp.toJson(), (QJsonObject{{u"seen_at"_s, u"2026-03-08T09:31:00.007Z"_s}}));
    }
};

// Runs the tests under a core application with no GUI; QSignalSpy and the coroutine waits need
// only its event loop.
QTEST_GUILESS_MAIN(tst_ScheduleStoreState)
#include "tst_ScheduleStoreState.moc"
