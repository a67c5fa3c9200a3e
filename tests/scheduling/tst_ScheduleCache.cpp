// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "ScheduleHarness.h"

#include <QDir>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace ScheduleSamples;

namespace {

// The sentence expected when the file cannot be parsed or has the wrong shape; it is compared word
// for word with persistenceIssue(), so it must match the store's own text exactly.
const QString kUnreadable =
    u"The saved schedule cache could not be read and was preserved. Cloud data can still refresh, but local cache "
    "changes will not be saved until the file is repaired."_s;
// The sentence expected when the file names a numeric version the store does not read (the rows
// use 0 and 4), even when the rest of the file follows no known layout; versions 1, 2 and 3 are
// read by the tests below.
const QString kUnsupported =
    u"The saved schedule cache uses an unsupported version and was preserved. Cloud data can still refresh, but "
    "local cache changes will not be saved until Quorvane is updated."_s;

// The publish times (15 and 9) run opposite to how files list them, so the tests show that the
// store sorts by publish time: a file holding late, early is shown as early, late. Fixed ids keep
// the written JSON the same on every run.
const ScheduledPublish kLate = schedule(u"late"_s, at(15), QUuid::fromString(u"00000000-0000-4000-8000-000000000001"_s));
const ScheduledPublish kEarly = schedule(u"early"_s, at(9), QUuid::fromString(u"00000000-0000-4000-8000-000000000002"_s));
// One message for each status; the tests show that a "published" message never waits for the user,
// and that the inbox keeps the order it was given rather than sorting by time.
const PublishAttention kFailed{QUuid::fromString(u"00000000-0000-4000-8000-0000000000a1"_s), u"failed"_s,
                               u"Publish failed."_s, at(10)};
const PublishAttention kPublished{QUuid::fromString(u"00000000-0000-4000-8000-0000000000a2"_s), u"published"_s,
                                  u"Published."_s, at(11)};
const PublishAttention kSkipped{QUuid::fromString(u"00000000-0000-4000-8000-0000000000a3"_s), u"skipped_drift"_s,
                                u"Skipped."_s, at(12)};

// Serializes each schedule with its own toJson in list order, so expected file content is built
// the same way the store writes it; an empty list gives an empty array.
QJsonArray array(const QList<ScheduledPublish> &schedules)
{
    QJsonArray items;
    for (const ScheduledPublish &schedule : schedules)
        items.append(schedule.toJson());
    return items;
}

// Overload for attention messages; a braced list picks this overload only when its element type is
// known, as with {kFailed}.
QJsonArray array(const QList<PublishAttention> &messages)
{
    QJsonArray items;
    for (const PublishAttention &message : messages)
        items.append(message.toJson());
    return items;
}

// Indented JSON bytes of the object, used to plant a cache file before a store reads it.
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

// The owner's UUID as text, as it appears in "ownerID" and as a key of "inboxesByOwner" and
// "acknowledgedAttentionIDsByOwner"; expected keys must match the store's formatting.
QString key(const QUuid &owner)
{
    return UuidText::format(owner);
}

} // namespace

// Each test builds a fresh ScheduleHarness, plants a cache file or leaves none, makes a store with
// makeStore, and checks what the store shows, the issue it reports and the bytes left on disk;
// signInClient and cloudStore are not used here.
class tst_ScheduleCache : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs planted file content with the expected issue. The version is checked before
    // the layout: "version 4 in another layout" is unsupported, while a missing or textual version
    // is unreadable. The version-2 row shows that older files are still checked field by field.
    void unusableFileIsKeptAndTurnsReadOnly_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("issue");

        const QJsonArray queue = array({kEarly});
        QTest::newRow("version 4") << json({{u"version"_s, 4}, {u"schedules"_s, queue}}) << kUnsupported;
        QTest::newRow("version 0") << json({{u"version"_s, 0}, {u"schedules"_s, queue}}) << kUnsupported;
        QTest::newRow("version 4 in another layout") << json({{u"version"_s, 4}, {u"queue"_s, 1}}) << kUnsupported;
        QTest::newRow("no version") << json({{u"schedules"_s, queue}}) << kUnreadable;
        QTest::newRow("version as text") << json({{u"version"_s, u"3"_s}, {u"schedules"_s, queue}}) << kUnreadable;
        QTest::newRow("no schedules") << json({{u"version"_s, 3}}) << kUnreadable;
        QTest::newRow("a schedule without its site") << json({{u"version"_s, 3}, {u"schedules"_s, QJsonArray{QJsonObject{{u"id"_s, 1}}}}})
                                                     << kUnreadable;
        QTest::newRow("an inbox that is no list") << json({{u"version"_s, 3}, {u"schedules"_s, queue}, {u"inbox"_s, 1}})
                                                  << kUnreadable;
        QTest::newRow("an acknowledged id that is no UUID")
            << json({{u"version"_s, 2},
                     {u"schedules"_s, queue},
                     {u"acknowledgedAttentionIDsByOwner"_s, QJsonObject{{u"__local__"_s, QJsonArray{u"x"_s}}}}})
            << kUnreadable;
        // An empty file counts as unreadable, not as absent; with no file at all the store starts
        // empty and writable (see noFileStartsEmptyAndTheFirstSaveWritesVersion3).
        QTest::newRow("empty file") << QByteArray() << kUnreadable;
        QTest::newRow("not JSON") << QByteArray("{\"version\": 3,") << kUnreadable;
        // A bare array is an accepted form (see bareArray), so only the bad element makes this one
        // unreadable.
        QTest::newRow("a bare array with a bad element") << QByteArray("[{\"id\": 5}]") << kUnreadable;
    }

    void unusableFileIsKeptAndTurnsReadOnly()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, issue);
        ScheduleHarness h;
        putFile(h.cachePath(), content);

        // With localOnly set, a readable unowned queue would be shown (see bareArray), so the
        // empty queue here shows that the file's content was dropped.
        ScheduleStore &store = h.makeStore(true);
        QCOMPARE(store.persistenceIssue(), std::optional(issue));
        QVERIFY(!store.persistenceWritable());
        QVERIFY(store.schedules().isEmpty());

        // Nothing writes over it, not even a change that would be saved: the queue, an account
        // switch, an acknowledgement.
        QVERIFY(!store.persistCache());
        store.bindAccount(ScheduleHarness::userA);
        store.setAttention({kFailed});
        QVERIFY(!store.acknowledgeAttention());
        QCOMPARE(store.attention(), QList{kFailed});
        // Zero writer calls, identical bytes and a single entry in the folder together show that
        // nothing replaced the file and no other file was made beside it.
        QCOMPARE(h.files.writer.writes, 0);
        QCOMPARE(fileBytes(h.cachePath()), content);
        QCOMPARE(QDir(h.files.folder()).entryList(QDir::Files), QStringList{ScheduleStore::fileName});
        // The issue reaches the user only through persistenceIssue, with no log event, unlike a
        // failed save, which logs under "schedule-cache".
        QVERIFY(h.files.log.events().isEmpty());
    }

    void aFolderInPlaceOfTheFileIsUnreadable()
    {
        ScheduleHarness h;
        // mkpath on the file's own path puts a folder where the file belongs; the store reports it
        // as unreadable rather than absent, and persistCache refuses rather than removing the
        // folder.
        QVERIFY(QDir().mkpath(h.cachePath()));
        ScheduleStore &store = h.makeStore();
        QCOMPARE(store.persistenceIssue(), std::optional(kUnreadable));
        QVERIFY(!store.persistCache());
        QVERIFY(QFileInfo(h.cachePath()).isDir());
    }

    void noFileStartsEmptyAndTheFirstSaveWritesVersion3()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.makeStore();
        QVERIFY(store.persistenceWritable());
        QVERIFY(!store.persistenceIssue());
        QVERIFY(!QFile::exists(h.cachePath()));

        // The save writes coordinator().confirmed as "schedules"; setting it directly fills the
        // queue without any cloud read.
        store.coordinator().confirmed = {kEarly};
        QVERIFY(store.persistCache());
        const QJsonObject written = h.cacheDocument();
        QCOMPARE(written.value("version"_L1).toInt(), 3);
        // With no account bound, the "ownerID" key is left out entirely rather than written as
        // null.
        QVERIFY(!written.contains("ownerID"_L1));
        QCOMPARE(written.value("schedules"_L1).toArray(), array({kEarly}));
    }

    void fileWithoutOwnerShowsAtOnce()
    {
        ScheduleHarness h;
        // A version-1 file with a duplicated acknowledgement, which is accepted. "__local__" holds
        // acknowledgements for the unowned queue: skipped is acknowledged and published never
        // waits, which leaves only failed in attention.
        const QByteArray content = json({
            {u"version"_s, 1},
            {u"schedules"_s, array({kLate, kEarly})},
            {u"inbox"_s, array({kSkipped, kPublished, kFailed})},
            {u"acknowledgedAttentionIDsByOwner"_s,
             QJsonObject{{u"__local__"_s, QJsonArray{key(kSkipped.id), key(kSkipped.id)}}}},
        });
        putFile(h.cachePath(), content);

        ScheduleStore &store = h.makeStore();
        QCOMPARE(store.schedules(), (QList{kEarly, kLate}));
        QCOMPARE(store.outcomeInbox(), (QList{kSkipped, kPublished, kFailed}));
        // Neither "published" nor acknowledged messages wait for the user.
        QCOMPARE(store.attention(), QList{kFailed});
        // Reading never writes.
        QCOMPARE(h.files.writer.writes, 0);
        QCOMPARE(fileBytes(h.cachePath()), content);
    }

    void fileWithOwnerWaitsForThatOwner()
    {
        ScheduleHarness h;
        // A version-2 file with an owner: its queue and inbox stay hidden until that account is
        // bound.
        putFile(h.cachePath(), json({{u"version"_s, 2},
                                     {u"ownerID"_s, key(ScheduleHarness::userA)},
                                     {u"schedules"_s, array({kLate, kEarly})},
                                     {u"inbox"_s, array({kFailed})}}));
        ScheduleStore &store = h.makeStore();
        QVERIFY(store.schedules().isEmpty());
        QVERIFY(store.outcomeInbox().isEmpty());

        // Binding the matching account both shows the held content and saves it, unlike the plain
        // read in fileWithoutOwnerShowsAtOnce, which never writes.
        store.bindAccount(ScheduleHarness::userA);
        QCOMPARE(store.schedules(), (QList{kEarly, kLate}));
        QCOMPARE(store.outcomeInbox(), QList{kFailed});
        QCOMPARE(store.attention(), QList{kFailed});
        // The inbox of the file was taken as the owner's parked inbox, and is written so.
        QCOMPARE(h.cacheDocument().value("inboxesByOwner"_L1).toObject().value(key(ScheduleHarness::userA)).toArray(),
                 array({kFailed}));
        QCOMPARE(h.cacheDocument().value("version"_L1).toInt(), 3);
    }

    void bareArray_data()
    {
        QTest::addColumn<bool>("localOnly");
        QTest::newRow("local-only store shows it") << true;
        QTest::newRow("cloud store keeps it from view") << false;
    }

    void bareArray()
    {
        QFETCH(bool, localOnly);
        ScheduleHarness h;
        // A bare JSON array of schedules, with no version, is read as the unowned queue.
        putFile(h.cachePath(), QJsonDocument(array({kLate, kEarly})).toJson());
        ScheduleStore &store = h.makeStore(localOnly);
        QVERIFY(store.persistenceWritable());
        // A local-only store shows it, sorted; a cloud store hides it because it belongs to no
        // account.
        QCOMPARE(store.schedules(), (localOnly ? QList{kEarly, kLate} : QList<ScheduledPublish>()));

        // The next save writes the object form: the shown queue, or the coordinator's (empty)
        // confirmed queue in place of the unowned one.
        QVERIFY(store.persistCache());
        const QJsonObject written = h.cacheDocument();
        QCOMPARE(written.value("version"_L1).toInt(), 3);
        QCOMPARE(written.value("schedules"_L1).toArray(), localOnly ? array({kEarly, kLate}) : QJsonArray());
    }

    void saveKeepsParkedInboxesAndPrunesAcknowledgements()
    {
        // Worked example: userA's parked inbox holds only kFailed, so kSkipped's acknowledgement
        // under userA is dropped; the local inbox is empty, so "__local__" loses kSkipped but
        // stays as an empty array.
        ScheduleHarness h;
        const QString a = key(ScheduleHarness::userA);
        putFile(h.cachePath(), json({
                                   {u"version"_s, 3},
                                   {u"schedules"_s, QJsonArray()},
                                   {u"inboxesByOwner"_s, QJsonObject{{a, array({kFailed})}}},
                                   {u"acknowledgedAttentionIDsByOwner"_s,
                                    QJsonObject{{a, QJsonArray{key(kFailed.id), key(kSkipped.id)}},
                                                {u"__local__"_s, QJsonArray{key(kSkipped.id)}}}},
                               }));
        ScheduleStore &store = h.makeStore();
        QVERIFY(store.persistCache());
        const QJsonObject written = h.cacheDocument();
        QVERIFY(!written.contains("ownerID"_L1));
        QCOMPARE(written.value("inboxesByOwner"_L1).toObject(), (QJsonObject{{a, array({kFailed})}}));
        // An acknowledgement whose message left its owner's inbox goes; an emptied set stays.
        QCOMPARE(written.value("acknowledgedAttentionIDsByOwner"_L1).toObject(),
                 (QJsonObject{{a, QJsonArray{key(kFailed.id)}}, {u"__local__"_s, QJsonArray()}}));
    }

    // What an account's queue held is kept past its sign-out, in the file too: a removal while
    // signed out asks whether a publish this computer saw may still be waiting in the cloud.
    void aQueueIsKnownAfterItsAccountLeft()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.makeStore();
        store.bindAccount(ScheduleHarness::userA);
        store.coordinator().confirmed = {kEarly};
        QVERIFY(store.persistCache());
        // Signing out empties the shown queue, but the account's queue stays known for
        // knowsScheduleFor, which matches on site id and connection name.
        store.bindAccount(std::nullopt);
        QVERIFY(store.schedules().isEmpty());
        QVERIFY(store.knowsScheduleFor(kEarly.siteId, kEarly.connectionName));
        QVERIFY(!store.knowsScheduleFor(u"elsewhere"_s, u"webflow-elsewhere"_s));

        // makeStore destroys the old store first, so the new one knows only what was saved before
        // the sign-out.
        ScheduleStore &again = h.makeStore();
        QVERIFY(again.knowsScheduleFor(kEarly.siteId, kEarly.connectionName));
        QVERIFY(again.schedules().isEmpty());
    }

    void failedSaveIsReportedAndTheStoreStaysWritable()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.makeStore();
        // The spy checks that the issue is set once and is not cleared by the later successful
        // save.
        QSignalSpy issue(&store, &ScheduleStore::persistenceIssueChanged);
        // The writer's own error text is logged under "schedule-cache" as given, while the user
        // sees a fixed sentence.
        h.files.writer.failure = u"No space left on device"_s;
        QVERIFY(!store.persistCache());
        QCOMPARE(store.persistenceIssue(), std::optional(u"Schedule and outcome receipts could not be saved locally."_s));
        QCOMPARE(h.files.logged(u"schedule-cache"_s), QStringList{u"No space left on device"_s});
        // A failed write does not make the store read-only, unlike an unreadable file, so the next
        // save is attempted.
        QVERIFY(store.persistenceWritable());

        h.files.writer.failure.reset();
        QVERIFY(store.persistCache());
        QVERIFY(QFile::exists(h.cachePath()));
        // The sentence stays after a later save succeeds.
        QVERIFY(store.persistenceIssue());
        QCOMPARE(issue.count(), 1);
    }

    void acknowledgingAttention()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.makeStore();
        // With nothing to acknowledge, it succeeds without writing.
        QVERIFY(store.acknowledgeAttention());
        QCOMPARE(h.files.writer.writes, 0);

        store.setOutcomeInbox({kSkipped, kFailed});
        store.setAttention({kSkipped, kFailed});
        h.files.writer.failure = u"disk full"_s;
        // The acknowledgement is saved before attention changes, so when the write fails attention
        // is left whole and can be acknowledged again.
        QVERIFY(!store.acknowledgeAttention());
        QCOMPARE(store.attention(), (QList{kSkipped, kFailed}));

        h.files.writer.failure.reset();
        QVERIFY(store.acknowledgeAttention());
        QVERIFY(store.attention().isEmpty());
        // With no account bound, the acknowledged ids go under "__local__".
        QCOMPARE(h.cacheDocument().value("acknowledgedAttentionIDsByOwner"_L1).toObject(),
                 (QJsonObject{{u"__local__"_s, QJsonArray{key(kFailed.id), key(kSkipped.id)}}}));

        // A new store over the file does not show them again.
        ScheduleStore &again = h.makeStore();
        // The inbox reads back in full; attention is empty because both ids are stored as
        // acknowledged.
        QCOMPARE(again.outcomeInbox(), (QList{kSkipped, kFailed}));
        QVERIFY(again.attention().isEmpty());
    }

    void savedStateReadsBackTheSame()
    {
        ScheduleHarness h;
        ScheduleStore &store = h.makeStore();
        // Setting the optional fields makes the round trip cover skipIfChanged,
        // baselineLastUpdated and cloudStatus, not only their defaults.
        ScheduledPublish paranoid = kLate;
        paranoid.skipIfChanged = true;
        paranoid.baselineLastUpdated = at(7);
        paranoid.cloudStatus = u"scheduled"_s;
        store.coordinator().confirmed = {kEarly, paranoid};
        store.setOutcomeInbox({kSkipped, kFailed});
        QVERIFY(store.persistCache());
        const QByteArray first = fileBytes(h.cachePath());

        ScheduleStore &again = h.makeStore();
        QCOMPARE(again.schedules(), (QList{kEarly, paranoid}));
        QCOMPARE(again.outcomeInbox(), (QList{kSkipped, kFailed}));
        QVERIFY(again.persistCache());
        // A second save writes the same bytes as the first, so reading then saving loses nothing
        // and the output is stable.
        QCOMPARE(fileBytes(h.cachePath()), first);
    }
};

// Runs the tests with a core application only, with no GUI; the QCoro and signal tests still get
// an event loop.
QTEST_GUILESS_MAIN(tst_ScheduleCache)
#include "tst_ScheduleCache.moc"
