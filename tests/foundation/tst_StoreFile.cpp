// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/StoreFile.h"
#include "support/StoreTesting.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Outcome = StoreFile::ReadResult::Outcome;

// Registering the outcome enum as a metatype is what lets read_data declare an Outcome column and
// read() fetch it with QFETCH.
Q_DECLARE_METATYPE(Outcome)

namespace {

// The process mask can only be read by setting it, so it is swapped for 0 and at once put back;
// the returned value is what new folders are masked with.
int currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return int(mask);
}

} // namespace

class tst_StoreFile : public QObject
{
    Q_OBJECT

private slots:
    // Each row names a set-up that read() builds at store.json inside a fresh home, then reads
    // that path with a limit of 10 bytes and checks the outcome, the bytes and whether an error
    // text came back.
    void read_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("missing") << "none" << Outcome::Missing << QByteArray();
        // A dangling link is a path that leads nowhere, like a missing file.
        QTest::newRow("dangling link") << "dangling" << Outcome::Missing << QByteArray();
        QTest::newRow("empty file") << "empty" << Outcome::Read << QByteArray();
        // The limit is inclusive: exactly 10 bytes read whole, while the 11 bytes of the "eleven"
        // row fail.
        QTest::newRow("as large as allowed") << "ten" << Outcome::Read << QByteArray("0123456789");
        // Tests run as root, which reads any file whatever its mode: each of these stops the read
        // for every user.
        QTest::newRow("a folder") << "folder" << Outcome::Failed << QByteArray();
        // The path is turned into store.json/inner.json below a regular file, so the failure comes
        // from a file standing as a folder.
        QTest::newRow("a file where a folder should be") << "notdir" << Outcome::Failed << QByteArray();
        QTest::newRow("a link loop") << "loop" << Outcome::Failed << QByteArray();
        QTest::newRow("a FIFO, which would wait for a writer") << "fifo" << Outcome::Failed << QByteArray();
        // The link leads to /dev/zero, which yields bytes without end; the expected outcome is
        // Failed rather than a read that never stops.
        QTest::newRow("a device without end") << "device" << Outcome::Failed << QByteArray();
        QTest::newRow("larger than allowed") << "eleven" << Outcome::Failed << QByteArray();
    }

    void read()
    {
        QFETCH(QString, setUp);
        QFETCH(Outcome, outcome);
        QFETCH(QByteArray, bytes);
        TempHome home;
        QString path = home.filePath(QStringLiteral("store.json"));
        // The POSIX calls below take the path in the file system's byte encoding, not as a
        // QString.
        const QByteArray native = QFile::encodeName(path);
        if (setUp == u"dangling") {
            QVERIFY(QFile::link(home.filePath(QStringLiteral("none.json")), path));
        } else if (setUp == u"empty") {
            // writeAtomically returns an optional error text, so an empty result means the write
            // succeeded.
            QVERIFY(!StoreFile::writeAtomically({}, path));
        } else if (setUp == u"ten") {
            QVERIFY(!StoreFile::writeAtomically("0123456789", path));
        } else if (setUp == u"eleven") {
            QVERIFY(!StoreFile::writeAtomically("0123456789A", path));
        } else if (setUp == u"folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (setUp == u"notdir") {
            QVERIFY(!StoreFile::writeAtomically("a file", path));
            path += QStringLiteral("/inner.json");
        } else if (setUp == u"loop") {
            // A relative link target resolves in the link's own folder, so store.json points at
            // itself.
            QCOMPARE(::symlink("store.json", native.constData()), 0);
        } else if (setUp == u"fifo") {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (setUp == u"device") {
            QCOMPARE(::symlink("/dev/zero", native.constData()), 0);
        }

        const StoreFile::ReadResult read = StoreFile::read(path, 10);
        QCOMPARE(read.outcome, outcome);
        QCOMPARE(read.bytes, bytes);
        // An error text is expected exactly when the outcome is Failed, and must be empty for
        // Missing and Read.
        QCOMPARE(read.error.isEmpty(), outcome != Outcome::Failed);
    }

    // A file first set to 0644 comes back as 0600 after writeAtomically, so the old mode is not
    // carried over; a file written for the first time is 0600 as well.
    void writtenFilesAreTheOwnersAlone()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("store.json"));
        putFile(path, "older");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(!StoreFile::writeAtomically("newer", path));
        QCOMPARE(fileMode(path), 0600);
        QVERIFY(!StoreFile::writeAtomically("new", home.filePath(QStringLiteral("new.json"))));
        QCOMPARE(fileMode(home.filePath(QStringLiteral("new.json"))), 0600);
    }

    // Only the last folder is made owner-only (0700); the folders above it get the usual 0777 less
    // the umask, e.g. umask 022 gives 0755.
    void makeFolder()
    {
        TempHome home;
        const QString folder = home.filePath(QStringLiteral("a/b/Tessavine"));
        StoreFile::makeFolder(folder);
        QCOMPARE(fileMode(folder), 0700);
        QCOMPARE(fileMode(home.filePath(QStringLiteral("a/b"))), 0777 & ~currentUmask());

        // A folder that is there already keeps what its owner chose.
        const QString existing = home.filePath(QStringLiteral("existing"));
        QVERIFY(QDir().mkpath(existing));
        const int before = fileMode(existing);
        // A folder that exists already is left alone, so its mode is unchanged.
        StoreFile::makeFolder(existing);
        QCOMPARE(fileMode(existing), before);
    }

    // Of all these entries only store.json.AbC123 and store.json.zz9Q0x are expected to go: a
    // regular file named after the store plus a dot and exactly six letters or digits. Five or
    // seven characters, a hyphen, ".tmp", another base name, a folder and a link are all kept.
    void removeStaleTemporaries()
    {
        TempHome home;
        const QString folder = home.filePath(QStringLiteral("data"));
        for (const char *name : {"store.json", "store.json.AbC123", "store.json.zz9Q0x", "store.json.tmp",
                                 "store.json.AbC12", "store.json.AbC1234", "other.json.AbC123", "store.json.Ab-123"})
            putFile(folder + u'/' + QLatin1StringView(name), "x");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/store.json.QwErTy")));
        QVERIFY(QFile::link(folder + QStringLiteral("/store.json"), folder + QStringLiteral("/store.json.LiNkEd")));

        StoreFile::removeStaleTemporaries(folder + QStringLiteral("/store.json"));
        // System is in the filter so special entries such as links are listed too, which lets the
        // list show that the link was kept.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 (QStringList{"other.json.AbC123", "store.json", "store.json.Ab-123", "store.json.AbC12",
                              "store.json.AbC1234", "store.json.LiNkEd", "store.json.QwErTy", "store.json.tmp"}));
    }

    void writeReplacesTheWholeFile()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("store.json"));
        // A 10000-byte file is replaced by five bytes; any tail left over from the longer content
        // would show up in the read.
        QVERIFY(!StoreFile::writeAtomically(QByteArray(10000, 'a'), path));
        QVERIFY(!StoreFile::writeAtomically("short", path));
        QCOMPARE(StoreFile::read(path).bytes, QByteArray("short"));
        // Nothing is left beside it.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("store.json")});
    }

    // A write into a parent folder that does not exist must give a non-empty error text; a folder
    // standing at the target path must give an error and still be a folder afterwards.
    void writeFailsWithADescription()
    {
        TempHome home;
        const std::optional<QString> noFolder =
            StoreFile::writeAtomically("x", home.filePath(QStringLiteral("no/such/folder.json")));
        QVERIFY(noFolder);
        QVERIFY(!noFolder->isEmpty());

        const QString folder = home.filePath(QStringLiteral("taken.json"));
        QVERIFY(QDir().mkpath(folder));
        // An engaged optional here means the write failed.
        QVERIFY(StoreFile::writeAtomically("x", folder));
        QVERIFY(QFileInfo(folder).isDir());
    }

    // The nesting is there to show that keys are sorted at every level, not only at the top.
    void encodeSortsKeysAndIndents()
    {
        const QJsonObject document{
            {QStringLiteral("version"), 1},
            {QStringLiteral("sites"),
             QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("a/b")},
                                    {QStringLiteral("connections"), QJsonArray{}},
                                    {QStringLiteral("customName"), QStringLiteral("Ä")}}}},
        };
        const QByteArray text = StoreFile::encode(document);
        QVERIFY(text.indexOf("\"sites\"") < text.indexOf("\"version\""));
        QVERIFY(text.indexOf("\"connections\"") < text.indexOf("\"customName\""));
        QVERIFY(text.indexOf("\"customName\"") < text.indexOf("\"id\""));
        // Members are indented by four spaces and written as "key": value; version is the last
        // key, so no comma follows it.
        QVERIFY(text.contains("\n    \"version\": 1\n"));
        QVERIFY(text.contains("\"Ä\"")); // UTF-8, not escaped
    }

    void unreadableCopyName_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        // The name is the base name, "-unreadable-", whole seconds since the epoch in UTC, then
        // ".json".
        QTest::newRow("whole second") << QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC)
                                      << "projects-unreadable-1767225600.json";
        // 1767225600999 ms is 1767225600.999 s; the fraction is dropped, not rounded, so the name
        // still ends in 1767225600.
        QTest::newRow("fraction cut off")
            << QDateTime::fromMSecsSinceEpoch(1767225600999, Qt::UTC)
            << "projects-unreadable-1767225600.json";
    }

    void unreadableCopyName()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        QCOMPARE(StoreFile::unreadableCopyName(QStringLiteral("projects"), now), expected);
    }
};

// Builds main() around a QCoreApplication, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(tst_StoreFile)
#include "tst_StoreFile.moc"
