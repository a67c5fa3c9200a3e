// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/CommitQueue.h"
#include "foundation/StoreFile.h"
#include "support/StoreTesting.h"
#include "support/SyncGate.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList entries(const QString &folder)
{
    // Sorted by name and including system entries, so any temporary file left beside the store
    // shows up in the comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

} // namespace

class tst_CommitQueue : public QObject
{
    Q_OBJECT

private slots:
    void theWriterReturnsBeforeTheDataReachesTheDisk()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("store.json"));
        putFile(path, "old");
        SyncGate gate;
        CommitQueue queue(gate.calls());

        // std::nullopt means the write was accepted; the commit itself is still held by the gate.
        QCOMPARE(queue.writer()("new", path), std::nullopt);
        // The reader still sees the whole old file, and the new bytes wait beside it, private.
        QCOMPARE(StoreFile::read(path).bytes, QByteArray("old"));
        const QStringList waiting = entries(home.path()).filter(QStringLiteral("store.json."));
        QCOMPARE(waiting.size(), 1);
        // The waiting file is the store's name, a dot and six letters or digits, and it is
        // readable and writable by its owner only.
        QVERIFY(QRegularExpression(QStringLiteral("^store\\.json\\.[A-Za-z0-9]{6}$")).match(waiting.first()).hasMatch());
        QCOMPARE(fileMode(home.filePath(waiting.first())), 0600);

        gate.open();
        // QTRY_COMPARE polls because the commit lands on the queue's worker after open().
        QTRY_COMPARE(StoreFile::read(path).bytes, QByteArray("new"));
        QCOMPARE(fileMode(path), 0600);
        // After the rename only store.json is left, so no temporary file remains.
        QTRY_COMPARE(entries(home.path()).filter(QStringLiteral("store.json")), QStringList{QStringLiteral("store.json")});
    }

    void savesOfOneFileLandInTheOrderMade()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("store.json"));
        SyncGate gate;
        CommitQueue queue(gate.calls());
        const AtomicWriter write = queue.writer();

        QCOMPARE(write("first", path), std::nullopt);
        QCOMPARE(write("second", path), std::nullopt);
        QCOMPARE(write("third", path), std::nullopt);
        // open(3) lets all three held commits through, and settle() waits until the queue has
        // nothing left.
        gate.open(3);
        queue.settle();

        // The renames happen in the order the writes were made, so the last save is what stays on
        // disk.
        QCOMPARE(gate.renamed(), (QList<QByteArray>{"first", "second", "third"}));
        QCOMPARE(StoreFile::read(path).bytes, QByteArray("third"));
        QCOMPARE(entries(home.path()).filter(QStringLiteral("store.json")), QStringList{QStringLiteral("store.json")});
    }

    void aFailureBeforeTheCommitIsAnsweredAtOnce_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("no folder") << "missing/store.json";
        QTest::newRow("a file where the folder should be") << "plain/store.json";
    }

    void aFailureBeforeTheCommitIsAnsweredAtOnce()
    {
        QFETCH(QString, relative);
        TempHome home;
        putFile(home.filePath(QStringLiteral("plain")), "a file");
        const QStringList before = entries(home.path());
        SyncGate gate;
        CommitQueue queue(gate.calls());
        QSignalSpy failed(&queue, &CommitQueue::commitFailed);

        // A missing folder, or a file in its place, is reported by the writer itself as a
        // non-empty error.
        const std::optional<QString> error = queue.writer()("bytes", home.filePath(relative));
        QVERIFY(error);
        QVERIFY(!error->isEmpty());
        queue.settle();
        // No sync was ever called and the folder is unchanged, so no temporary file was left
        // behind.
        QCOMPARE(gate.syncs.load(), 0);
        QCOMPARE(entries(home.path()), before);
        // Events are processed first so that a queued commitFailed, if one had been posted, would
        // have been delivered before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(failed.size(), 0);
    }

    void aFailedCommitIsToldAndLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("syncFails");
        QTest::newRow("the destination is a folder with files") << false;
        QTest::newRow("the data sync fails") << true;
    }

    void aFailedCommitIsToldAndLeavesTheFileAsItWas()
    {
        QFETCH(bool, syncFails);
        TempHome home;
        const QString path = home.filePath(QStringLiteral("store.json"));
        CommitQueue::Calls calls;
        if (syncFails) {
            putFile(path, "old");
            calls.dataSync = [](int) {
                errno = EIO;
                return -1;
            };
        } else {
            // A non-empty folder at the destination makes the rename over it fail after the writer
            // has already returned.
            putFile(path + QStringLiteral("/inside"), "kept");
        }
        CommitQueue queue(calls);
        QSignalSpy failed(&queue, &CommitQueue::commitFailed);

        // The writer accepts the save, so this failure is reported only through commitFailed.
        QCOMPARE(queue.writer()("new", path), std::nullopt);
        QVERIFY(failed.wait());
        QCOMPARE(failed.size(), 1);
        // The signal carries the destination path and then a non-empty message.
        QCOMPARE(failed.first().at(0).toString(), path);
        QVERIFY(!failed.first().at(1).toString().isEmpty());
        if (syncFails)
            QCOMPARE(StoreFile::read(path).bytes, QByteArray("old"));
        else
            QCOMPARE(StoreFile::read(path + QStringLiteral("/inside")).bytes, QByteArray("kept"));
        // In both rows the temporary file is gone afterwards.
        QCOMPARE(entries(home.path()).filter(QStringLiteral("store.json")), QStringList{QStringLiteral("store.json")});
    }

    // Waits made together, whose answers all arrive before this thread gets to the first of them,
    // as when the GUI thread is busy while the worker lands a few commits.
    void severalWaitsResumeOnceEachBehindTheFailuresBeforeThem()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("store.json"));
        // The destination is a non-empty folder, so the one commit fails.
        putFile(path + QStringLiteral("/inside"), "kept");
        CommitQueue queue;
        QStringList seen;
        connect(&queue, &CommitQueue::commitFailed, this, [&seen] { seen.append(QStringLiteral("failed")); });
        // Each task awaits landed() once and then records its name, so seen shows how often and in
        // what order the waits resumed.
        const auto wait = [&queue, &seen](QString name) -> QCoro::Task<> {
            co_await queue.landed();
            seen.append(name);
        };

        // The first wait is begun before the write, the second and third after it.
        QCoro::Task<> first = wait(QStringLiteral("first"));
        QCOMPARE(queue.writer()("new", path), std::nullopt);
        QCoro::Task<> second = wait(QStringLiteral("second"));
        QCoro::Task<> third = wait(QStringLiteral("third"));
        queue.settle();
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QCoro::waitFor(std::move(third));
        // Whatever answers were still queued reach nothing that has ended.
        QCoreApplication::sendPostedEvents();

        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen.count(QStringLiteral("first")), 1);
        QCOMPARE(seen.count(QStringLiteral("failed")), 1);
        // "first" and "failed" fill the first two places in either order. The two waits begun
        // after the write resume after the failure, in the order they were made.
        QCOMPARE(seen.mid(2), (QStringList{QStringLiteral("second"), QStringLiteral("third")}));
    }

    // A rename reaches the disk only with its folder's entry: until the folder is flushed, a
    // power cut can bring back the old file after a flow went on as if the new one were there.
    void theRenameIsFlushedWithItsFolderBeforeTheCommitCounts_data()
    {
        QTest::addColumn<bool>("folderSyncFails");
        QTest::newRow("the folder is flushed after the rename") << false;
        QTest::newRow("a failed flush of the folder is a failed commit") << true;
    }

    void theRenameIsFlushedWithItsFolderBeforeTheCommitCounts()
    {
        QFETCH(bool, folderSyncFails);
        TempHome home;
        const QString path = home.filePath(QStringLiteral("store.json"));
        putFile(path, "old");
        // What the worker did, in order, told from the descriptors it flushed.
        const auto steps = std::make_shared<QStringList>();
        const auto flushed = [steps](int fd) {
            // fstat tells a folder descriptor from a file descriptor, so the flush type can be
            // recorded without extra bookkeeping.
            struct stat info = {};
            ::fstat(fd, &info);
            steps->append(S_ISDIR(info.st_mode) ? QStringLiteral("flush folder") : QStringLiteral("flush file"));
        };
        CommitQueue::Calls calls;
        calls.dataSync = [flushed](int fd) {
            flushed(fd);
            return ::fdatasync(fd);
        };
        calls.directorySync = [flushed, folderSyncFails](int fd) {
            flushed(fd);
            if (folderSyncFails) {
                errno = EIO;
                return -1;
            }
            return ::fsync(fd);
        };
        calls.rename = [steps](const char *from, const char *to) {
            steps->append(QStringLiteral("rename"));
            return ::rename(from, to);
        };
        CommitQueue queue(calls);
        QSignalSpy failed(&queue, &CommitQueue::commitFailed);

        QCOMPARE(queue.writer()("new", path), std::nullopt);
        // landed() resumes after this commit ends, whether it succeeded or failed.
        QCoro::waitFor(queue.landed());
        // The file's data is flushed before the rename, and the folder after it, in both rows.
        QCOMPARE(*steps, (QStringList{QStringLiteral("flush file"), QStringLiteral("rename"), QStringLiteral("flush folder")}));
        // A failed folder flush is reported through commitFailed exactly when that row makes it
        // fail.
        QCOMPARE(failed.isEmpty(), !folderSyncFails);
        QCOMPARE(entries(home.path()).filter(QStringLiteral("store.json")), QStringList{QStringLiteral("store.json")});
    }

    void destructionCompletesAHeldCommit()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("store.json"));
        putFile(path, "old");
        SyncGate gate;
        auto queue = std::make_unique<CommitQueue>(gate.calls());
        QCOMPARE(queue->writer()("new", path), std::nullopt);

        // The data sync goes on while the queue is on its way out.
        std::thread opener([&gate] { gate.open(); });
        // If the destructor waits for the held commit, only the other thread's open() lets it
        // return. Afterwards the new bytes are on disk and the temporary file is gone.
        queue.reset();
        opener.join();
        QCOMPARE(StoreFile::read(path).bytes, QByteArray("new"));
        QCOMPARE(entries(home.path()).filter(QStringLiteral("store.json")), QStringList{QStringLiteral("store.json")});
    }

    void aLinkedFileIsReplacedWhereTheLinkLeads()
    {
        TempHome home;
        const QString target = home.filePath(QStringLiteral("elsewhere/store.json"));
        putFile(target, "old");
        const QString path = home.filePath(QStringLiteral("store.json"));
        QVERIFY(QFile::link(target, path));
        CommitQueue queue;

        QCOMPARE(queue.writer()("new", path), std::nullopt);
        queue.settle();
        // The link itself survives, and the new bytes replace the file it points to.
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(StoreFile::read(target).bytes, QByteArray("new"));
    }
};

QTEST_GUILESS_MAIN(tst_CommitQueue)
#include "tst_CommitQueue.moc"
