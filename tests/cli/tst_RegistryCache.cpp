// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/ClaudeDriver.h"
#include "cli/RegistryCache.h"
#include "cli/RegistryReader.h"

#include "support/ManualClock.h"
#include "support/RegistryJson.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using ClaudeCLI::RegistryFile;

namespace {

// Two registries of the same size that tell apart: one server each, named alike.
const QByteArray kFirst = claudeRegistry({{QStringLiteral("webflow-a"), httpEntry()}});
const QByteArray kSecond = claudeRegistry({{QStringLiteral("webflow-b"), httpEntry()}});

constexpr qint64 kSettledMs = std::chrono::milliseconds(ClaudeCLI::RegistryCache::kSettledFor).count();

// QVERIFY and QCOMPARE return from this helper only, so the calling test carries on after a failed
// write. The default WriteOnly truncates the file. ReadWrite overwrites from the start and keeps
// the old length, which the same-size rewrites depend on.
void write(const QString &path, const QByteArray &content, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    QVERIFY(file.open(mode));
    QCOMPARE(file.write(content), content.size());
}

/// Sets the file's modification time to @p seconds since the epoch.
void setModified(const QString &path, qint64 seconds)
{
    // Both the access and the modification time get the whole second with zero nanoseconds. The
    // flag 0 makes utimensat follow a symlink at the path.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A file whose stamp can't be taken gives a default FileStamp instead of failing, so a missing
// file compares equal to that default.
ClaudeCLI::FileStamp stamp(const QString &path)
{
    const std::optional<ClaudeCLI::FileStamp> found = ClaudeCLI::fileStamp(path);
    return found.value_or(ClaudeCLI::FileStamp{});
}

// Stamps count nanoseconds, and the integer division drops the part below a millisecond:
// 5'123'456'789 ns becomes 5'123 ms.
QDateTime at(qint64 nanoseconds)
{
    return QDateTime::fromMSecsSinceEpoch(nanoseconds / 1'000'000, Qt::UTC);
}

// Lists the names in the order classifyRegistry returns the servers, so a one-server registry
// gives a one-name list.
QStringList serverNames(const RegistryFile &file)
{
    QStringList names;
    for (const ClaudeCLI::RegisteredServer &server : ClaudeCLI::classifyRegistry(file.registry).servers)
        names.append(server.name);
    return names;
}

/// A cache over the real reader that counts the reads it parses.
struct CountedCache
{
    // The cache's initializer below uses clock, and members are built in declaration order, so
    // clock has to stay declared first.
    ManualClock clock;
    int parses = 0;
    // The lambda captures this, so every read the cache hands to its reader adds one to this
    // object's parses. A copy of the object would still count into the original.
    ClaudeCLI::RegistryCache cache{clock, [this](const QString &path) {
                                       ++parses;
                                       return ClaudeCLI::readRegistryFile(path);
                                   }};
};

} // namespace

class tst_RegistryCache : public QObject
{
    Q_OBJECT

private slots:
    // Each row names one way to change the file after the first read, whether the cache should
    // hand back its earlier parse, and the one server name the second read must show. Only the
    // "nothing" row expects reuse.
    void changedFileIsReadAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("reused");
        QTest::addColumn<QString>("server");

        QTest::newRow("unchanged") << "nothing" << true << "webflow-a";
        QTest::newRow("touched") << "touch" << false << "webflow-a";
        QTest::newRow("rewritten in place, same size") << "rewrite" << false << "webflow-b";
        QTest::newRow("rewritten with the same bytes") << "same bytes" << false << "webflow-a";
        QTest::newRow("replaced by another file") << "replace" << false << "webflow-b";
        QTest::newRow("its mode changed") << "chmod" << false << "webflow-a";
    }

    void changedFileIsReadAgain()
    {
        QFETCH(QString, change);
        QFETCH(bool, reused);
        QFETCH(QString, server);
        TempHome home;
        const QString path = home.filePath(QStringLiteral(".claude.json"));
        write(path, kFirst);
        // Long settled: written an hour before the read.
        setModified(path, QDateTime::currentSecsSinceEpoch() - 3600);
        // The reading time is set 60 seconds after the change stamp. The unchanged row expects
        // reuse, so this gap has to exceed the settle window.
        CountedCache counted;
        counted.clock.set(at(stamp(path).changed).addSecs(60));
        const RegistryFile first = counted.cache.read(path);
        QCOMPARE(first.state, RegistryFile::State::Parsed);
        QCOMPARE(serverNames(first), QStringList{QStringLiteral("webflow-a")});
        QCOMPARE(counted.parses, 1);

        // Taken after the first read, so every change below is measured against the stamp the
        // cache saw.
        const ClaudeCLI::FileStamp before = stamp(path);
        if (change == u"touch") {
            // A null times pointer sets both times to the current time.
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0), 0);
        } else if (change == u"rewrite") {
            QCOMPARE(kSecond.size(), kFirst.size());
            // The sizes were checked equal first, so the file's size can't reveal this rewrite;
            // only its bytes and times change.
            write(path, kSecond, QIODevice::ReadWrite);
        } else if (change == u"same bytes") {
            // Writes identical bytes, so the parse gives the same server. The write still moves
            // the stamp, and the row expects a second parse.
            write(path, kFirst);
        } else if (change == u"replace") {
            const QString other = home.filePath(QStringLiteral("other.json"));
            write(other, kSecond);
            // rename puts a different file, already holding the second registry, in place at the
            // same path.
            QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
        } else if (change == u"chmod") {
            // Only the change time moves, and only once the kernel's clock has ticked.
            mode_t mode = 0600;
            // Each retry toggles the group-read bit, 0600 to 0640 and back, until the change stamp
            // differs. A chmod within one tick of the kernel's clock can leave the stamp as it
            // was. QTRY_VERIFY fails the row after its timeout.
            QTRY_VERIFY((::chmod(QFile::encodeName(path).constData(), mode ^= 0040) == 0
                         && stamp(path).changed != before.changed));
        }
        // Without this check, a change that left the stamp untouched would make the expected
        // second parse impossible.
        if (!reused)
            QVERIFY(stamp(path) != before);
        // The clock again sits 60 seconds past the new stamp, so a second parse here comes from
        // the stamp having moved, not from the change being recent.
        counted.clock.set(at(stamp(path).changed).addSecs(60));
        const RegistryFile second = counted.cache.read(path);
        QCOMPARE(second.state, RegistryFile::State::Parsed);
        QCOMPARE(serverNames(second), QStringList{server});
        QCOMPARE(counted.parses, reused ? 1 : 2);

        // What was read again stands for the file from then on.
        QCOMPARE(serverNames(counted.cache.read(path)), QStringList{server});
        // The third read happens at the same clock time as the second. It must reuse whatever the
        // second read produced, so the count doesn't move.
        QCOMPARE(counted.parses, reused ? 1 : 2);
    }

    // readAfterMs is how far past the file's change stamp the clock stands during both reads.
    // modifiedAheadSeconds pushes the modification time into the future.
    void recentChangeIsReadAgain_data()
    {
        QTest::addColumn<qint64>("readAfterMs");
        QTest::addColumn<qint64>("modifiedAheadSeconds");
        QTest::addColumn<bool>("reused");

        QTest::newRow("read as it changed") << qint64(0) << qint64(0) << false;
        QTest::newRow("read just before it settled") << kSettledMs - 1 << qint64(0) << false;
        QTest::newRow("read once it settled") << kSettledMs + 1 << qint64(0) << true;
        // The clock says the file has settled, but its modification time lies an hour past the
        // clock. The file looks written after the read began, so each read parses again.
        QTest::newRow("modified after the read began") << kSettledMs + 1 << qint64(3600) << false;
    }

    void recentChangeIsReadAgain()
    {
        QFETCH(qint64, readAfterMs);
        QFETCH(qint64, modifiedAheadSeconds);
        QFETCH(bool, reused);
        TempHome home;
        const QString path = home.filePath(QStringLiteral(".claude.json"));
        write(path, kFirst);
        if (modifiedAheadSeconds)
            setModified(path, QDateTime::currentSecsSinceEpoch() + modifiedAheadSeconds);
        CountedCache counted;
        // The stamp is cut to milliseconds before readAfterMs is added: a stamp of 5'000'999'999
        // ns with readAfterMs 1 gives 5'001 ms.
        counted.clock.set(QDateTime::fromMSecsSinceEpoch(stamp(path).changed / 1'000'000 + readAfterMs, Qt::UTC));

        QCOMPARE(counted.cache.read(path).state, RegistryFile::State::Parsed);
        QCOMPARE(counted.cache.read(path).state, RegistryFile::State::Parsed);
        // Two reads at one clock time: only a settled file with no future modification is parsed
        // once.
        QCOMPARE(counted.parses, reused ? 1 : 2);
    }

    // The "folder" row puts a directory at the path. The "unstamped" row parses fine but comes
    // back without a stamp.
    void failedReadIsNeverReused_data()
    {
        QTest::addColumn<QString>("kind");

        QTest::newRow("missing") << "missing";
        QTest::newRow("unparseable") << "unparseable";
        QTest::newRow("unreadable") << "folder";
        QTest::newRow("changed while it was read") << "unstamped";
    }

    void failedReadIsNeverReused()
    {
        QFETCH(QString, kind);
        TempHome home;
        const QString path = home.filePath(QStringLiteral(".claude.json"));
        // The missing row writes nothing, so the path doesn't exist when it is read.
        if (kind == u"unparseable")
            write(path, QByteArray("{\"mcpServers\": "));
        else if (kind == u"folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == u"unstamped")
            write(path, kFirst);
        ManualClock clock;
        // A day ahead of real time, no row's outcome can come from the file having changed
        // recently; only the kind of read decides reuse.
        clock.set(QDateTime::currentDateTimeUtc().addDays(1));
        int parses = 0;
        // [&] captures kind and parses by reference, and both live until the end of this test.
        ClaudeCLI::RegistryCache cache(clock, [&](const QString &read) {
            ++parses;
            RegistryFile file = ClaudeCLI::readRegistryFile(read);
            // What the reader says of a file written while it read.
            if (kind == u"unstamped")
                file.stamp.reset();
            return file;
        });

        const RegistryFile first = cache.read(path);
        const RegistryFile second = cache.read(path);
        // Both reads come back in the same state, and each one reached the reader, so none of
        // these four kinds was kept for the next read.
        QCOMPARE(second.state, first.state);
        QCOMPARE(parses, 2);
    }

    // Reads through a default driver, using the real clock. The second registry is written in
    // place at the same size right after the first, and each query must still see the latest
    // content.
    void driverSeesEveryChange()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral(".claude.json"));
        ClaudeCLI::ClaudeDriver driver;
        write(path, kFirst);
        QCOMPARE(ClaudeCLI::readRegistry(driver).result().servers.first().name, QStringLiteral("webflow-a"));
        // ReadWrite keeps the file length, and both registries have the same size, so only the
        // bytes differ.
        write(path, kSecond, QIODevice::ReadWrite);
        QCOMPARE(ClaudeCLI::readRegistry(driver).result().servers.first().name, QStringLiteral("webflow-b"));
        const std::optional<ClaudeCLI::RegisteredNames> names = ClaudeCLI::registeredServerNames(driver).result();
        QVERIFY(names);
        QCOMPARE(names->user, QSet<QString>{QStringLiteral("webflow-b")});
        QVERIFY(QFile::remove(path));
        // Once the file is removed, the read equals a default RegistryRead and the name query
        // gives an empty optional.
        QCOMPARE(ClaudeCLI::readRegistry(driver).result(), ClaudeCLI::RegistryRead{});
        QVERIFY(!ClaudeCLI::registeredServerNames(driver).result());
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(tst_RegistryCache)
#include "tst_RegistryCache.moc"
