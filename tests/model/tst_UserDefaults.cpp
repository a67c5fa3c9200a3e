// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "model/UserDefaults.h"

#include "support/FifoRelease.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The remembered choices over a real settings file: what a write stores, who hears of it, and
// what a later reader of the same file finds. Every single change goes through the meta-object,
// as QML makes it.
class tst_UserDefaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;

    [[nodiscard]] QString file() const { return m_home->filePath(QStringLiteral("settings.ini")); }
    /// Puts what an earlier launch left in the settings file; nothing: no file.
    [[nodiscard]] bool leave(const QByteArray &contents) const
    {
        QFile out(file());
        return contents.isEmpty() || (out.open(QIODevice::WriteOnly) && out.write(contents) == contents.size());
    }

private slots:
    void init() { m_home = std::make_unique<TempHome>(); }
    void cleanup() { m_home.reset(); }

    void writes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("notified");
        QTest::addColumn<QVariant>("after");
        const QByteArray intro = "[General]\nhasSeenIntro=true\n";
        const QByteArray version = "[General]\nlastSeenVersion=0.4.0\n";
        QTest::newRow("a first mark") << QByteArray() << QByteArray("setBool") << QVariant(true) << true << QVariant(true);
        QTest::newRow("the same mark from an earlier launch")
            << intro << QByteArray("setBool") << QVariant(true) << false << QVariant(true);
        QTest::newRow("a mark taken back") << intro << QByteArray("setBool") << QVariant(false) << true << QVariant(false);
        QTest::newRow("the same version") << version << QByteArray("setString") << QVariant(QStringLiteral("0.4.0"))
                                          << false << QVariant(QStringLiteral("0.4.0"));
        QTest::newRow("a version that only looks the same as a number")
            << version << QByteArray("setString") << QVariant(QStringLiteral("0.4")) << true
            << QVariant(QStringLiteral("0.4"));
        QTest::newRow("a new version") << QByteArray("[General]\nlastSeenVersion=0.3.2\n") << QByteArray("setString")
                                       << QVariant(QStringLiteral("0.4.0")) << true << QVariant(QStringLiteral("0.4.0"));
        QTest::newRow("a stored default removed") << intro << QByteArray("remove") << QVariant() << true << QVariant();
        QTest::newRow("an absent default removed") << QByteArray() << QByteArray("remove") << QVariant() << false
                                                   << QVariant();
    }

    void writes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, method);
        QFETCH(QVariant, written);
        QFETCH(bool, notified);
        QFETCH(QVariant, after);
        QVERIFY(leave(before));
        const QString key = QString::fromLatin1(before.contains("lastSeenVersion") || method == "setString"
                                                    ? "lastSeenVersion"
                                                    : "hasSeenIntro");
        UserDefaults defaults(file());
        QSignalSpy changes(&defaults, &UserDefaults::valueChanged);
        bool invoked = false;
        if (method == "setBool")
            invoked = QMetaObject::invokeMethod(&defaults, method, Q_ARG(QString, key), Q_ARG(bool, written.toBool()));
        else if (method == "setString")
            invoked = QMetaObject::invokeMethod(&defaults, method, Q_ARG(QString, key), Q_ARG(QString, written.toString()));
        else
            invoked = QMetaObject::invokeMethod(&defaults, method, Q_ARG(QString, key));
        QVERIFY(invoked);
        QCOMPARE(changes.size(), notified ? 1 : 0);
        if (notified)
            QCOMPARE(changes.constFirst().constFirst().toString(), key);

        // The file holds the write already, for a reader made after it.
        const UserDefaults later(file());
        QCOMPARE(later.contains(key), after.isValid());
        if (after.typeId() == QMetaType::Bool)
            QCOMPARE(later.boolValue(key, !after.toBool()), after.toBool());
        else if (after.isValid())
            QCOMPARE(later.stringValue(key), after.toString());
    }

    // Several changes made together: each lands in the file, and each key whose value changed is
    // told of, in the order given.
    void writesSeveralTogether_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QStringList>("notified");
        QTest::addColumn<QByteArray>("after");
        const QVariantMap firstRun{{QStringLiteral("didDefaultLaunchAtLogin"), true},
                                   {QStringLiteral("hasSeenIntro"), true},
                                   {QStringLiteral("lastSeenVersion"), QStringLiteral("0.4.0")}};
        QTest::newRow("a first run's marks")
            << QByteArray() << firstRun
            << QStringList{u"didDefaultLaunchAtLogin"_s, u"hasSeenIntro"_s, u"lastSeenVersion"_s}
            << QByteArray("didDefaultLaunchAtLogin=true hasSeenIntro=true lastSeenVersion=0.4.0");
        QTest::newRow("only what an earlier launch left otherwise")
            << QByteArray("[General]\nhasSeenIntro=true\nlastSeenVersion=0.3.2\n") << firstRun
            << QStringList{u"didDefaultLaunchAtLogin"_s, u"lastSeenVersion"_s}
            << QByteArray("didDefaultLaunchAtLogin=true hasSeenIntro=true lastSeenVersion=0.4.0");
        QTest::newRow("a removal beside a mark")
            << QByteArray("[General]\nhasSeenIntro=true\n")
            << QVariantMap{{QStringLiteral("hasSeenIntro"), QVariant()}, {QStringLiteral("lastSeenVersion"), QStringLiteral("0.4.0")}}
            << QStringList{u"hasSeenIntro"_s, u"lastSeenVersion"_s} << QByteArray("lastSeenVersion=0.4.0");
        QTest::newRow("nothing that changes")
            << QByteArray("[General]\nhasSeenIntro=true\n") << QVariantMap{{QStringLiteral("hasSeenIntro"), true}}
            << QStringList() << QByteArray("hasSeenIntro=true");
    }

    void writesSeveralTogether()
    {
        QFETCH(QByteArray, before);
        QFETCH(QVariantMap, changes);
        QFETCH(QStringList, notified);
        QFETCH(QByteArray, after);
        QVERIFY(leave(before));
        UserDefaults defaults(file());
        QSignalSpy changed(&defaults, &UserDefaults::valueChanged);
        QList<std::pair<QString, QVariant>> list;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            list.append({it.key(), it.value()});
        defaults.setValues(list);
        QStringList told;
        for (const QList<QVariant> &signal : changed)
            told.append(signal.constFirst().toString());
        QCOMPARE(told, notified);

        // A reader made after it finds every value in the file, and no other key.
        const UserDefaults later(file());
        QStringList stored;
        for (const QString &key : {u"didDefaultLaunchAtLogin"_s, u"hasSeenIntro"_s, u"lastSeenVersion"_s}) {
            if (later.contains(key))
                stored.append(key + u'=' + later.value(key).toString());
        }
        QCOMPARE(stored.join(u' ').toUtf8(), after);
    }

    // An absent default reads as the caller's fallback, and nothing is written by reading.
    void readsOfAnAbsentDefault_data()
    {
        QTest::addColumn<bool>("fallback");
        QTest::newRow("off unless set") << false;
        QTest::newRow("on unless set") << true;
    }

    void readsOfAnAbsentDefault()
    {
        QFETCH(bool, fallback);
        UserDefaults defaults(file());
        bool read = !fallback;
        QVERIFY(QMetaObject::invokeMethod(&defaults, "boolValue", Q_RETURN_ARG(bool, read),
                                          Q_ARG(QString, QStringLiteral("pageStatusEnableNewProjectsByDefault")),
                                          Q_ARG(bool, fallback)));
        QCOMPARE(read, fallback);
        QCOMPARE(defaults.stringValue(QStringLiteral("lastSeenVersion"), QStringLiteral("none")), QStringLiteral("none"));
        QVERIFY(!defaults.value(QStringLiteral("dismissedCloudBanner")).isValid());
        QVERIFY(!QFile::exists(file()));
    }
    void aSettingsPathThatIsNoFileIsNeverOpened_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }

    void aSettingsPathThatIsNoFileIsNeverOpened()
    {
        // Opened for reading, a FIFO waits for a writer that never comes: the first read of the
        // defaults would hang the application at start-up.
        QFETCH(QString, what);
        const QByteArray path = QFile::encodeName(file());
        if (what == u"fifo")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(file()));
        std::unique_ptr<UserDefaults> defaults;
        bool seen = true;
        QVERIFY(endsWithoutWaitingOnFifo(file(), [&] {
            defaults = std::make_unique<UserDefaults>(file());
            seen = defaults->contains(QStringLiteral("hasSeenIntro"));
            defaults->moveToThread(QCoreApplication::instance()->thread());
        }));
        QVERIFY(!seen);

        // Choices still hold for this run, and what is at the path is left as it was.
        QSignalSpy changed(defaults.get(), &UserDefaults::valueChanged);
        QVERIFY(QMetaObject::invokeMethod(defaults.get(), "setBool", Q_ARG(QString, QStringLiteral("hasSeenIntro")),
                                          Q_ARG(bool, true)));
        QCOMPARE(changed.count(), 1);
        QVERIFY(defaults->boolValue(QStringLiteral("hasSeenIntro")));
        struct stat status {};
        QCOMPARE(::lstat(path.constData(), &status), 0);
        QVERIFY(what == u"fifo" ? S_ISFIFO(status.st_mode) : S_ISDIR(status.st_mode));
    }

    // Each write replaces the file whole: it goes onto the file as another writer left it, so
    // what that writer saved since this one read the file stays, and a key it removed stays gone.
    void anotherWritersKeysAreKeptAtTheNextWrite()
    {
        UserDefaults first(file());
        first.setBool(QStringLiteral("hasSeenIntro"), true);
        first.setString(QStringLiteral("dismissedNote"), QStringLiteral("1.0"));
        UserDefaults second(file());
        second.setString(QStringLiteral("lastSeenVersion"), QStringLiteral("0.4.0"));
        second.remove(QStringLiteral("dismissedNote"));

        first.setBool(QStringLiteral("launchAtLogin"), false);
        QCOMPARE(first.stringValue(QStringLiteral("lastSeenVersion")), QStringLiteral("0.4.0"));
        const UserDefaults later(file());
        QVERIFY(later.boolValue(QStringLiteral("hasSeenIntro")));
        QCOMPARE(later.stringValue(QStringLiteral("lastSeenVersion")), QStringLiteral("0.4.0"));
        QVERIFY(!later.contains(QStringLiteral("dismissedNote")));
        QVERIFY(later.contains(QStringLiteral("launchAtLogin")));

        // The file removed by hand: every choice of it went, not only those of one key.
        QVERIFY(QFile::remove(file()));
        first.setString(QStringLiteral("lastSeenVersion"), QStringLiteral("0.5.0"));
        const UserDefaults afresh(file());
        QCOMPARE(afresh.stringValue(QStringLiteral("lastSeenVersion")), QStringLiteral("0.5.0"));
        QVERIFY(!afresh.contains(QStringLiteral("hasSeenIntro")));
        QVERIFY(!afresh.contains(QStringLiteral("launchAtLogin")));
    }

    // The working copy cannot go in the temporary folder: the choices read still hold, and the
    // next write keeps them.
    void anUnusableTemporaryFolderLosesNoChoice()
    {
        QFile out(file());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("[General]\nhasSeenIntro=true\n");
        out.close();
        const QByteArray temporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_home->path() + QStringLiteral("/no-such-folder")));
        auto defaults = std::make_unique<UserDefaults>(file());
        qputenv("TMPDIR", temporary);
        if (temporary.isEmpty())
            qunsetenv("TMPDIR");
        QVERIFY(defaults->boolValue(QStringLiteral("hasSeenIntro")));
        defaults->setString(QStringLiteral("lastSeenVersion"), QStringLiteral("0.4.0"));
        defaults.reset();

        const UserDefaults later(file());
        QVERIFY(later.boolValue(QStringLiteral("hasSeenIntro")));
        QCOMPARE(later.stringValue(QStringLiteral("lastSeenVersion")), QStringLiteral("0.4.0"));
        // Nothing of the working copy is left beside the file.
        QCOMPARE(QDir(QFileInfo(file()).path()).entryList({QStringLiteral(".settings-*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
    }

    void aFifoSwappedInAfterTheFirstReadIsNeverWaitedOn()
    {
        // The file was a regular one when the defaults were read; a FIFO given its name later
        // would keep a write's re-read of the file waiting for a writer that never comes.
        QFile out(file());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("[General]\nhasSeenIntro=true\n");
        out.close();
        UserDefaults defaults(file());
        QVERIFY(defaults.boolValue(QStringLiteral("hasSeenIntro")));
        QVERIFY(QFile::remove(file()));
        QCOMPARE(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);

        QVERIFY(endsWithoutWaitingOnFifo(file(), [&] {
            defaults.setString(QStringLiteral("lastSeenVersion"), QStringLiteral("0.4.0"));
        }));

        // The write replaced the FIFO with the whole of the choices, those read before included.
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(file()).constData(), &status), 0);
        QVERIFY(S_ISREG(status.st_mode));
        const UserDefaults later(file());
        QVERIFY(later.boolValue(QStringLiteral("hasSeenIntro")));
        QCOMPARE(later.stringValue(QStringLiteral("lastSeenVersion")), QStringLiteral("0.4.0"));
    }
};

QTEST_GUILESS_MAIN(tst_UserDefaults)
#include "tst_UserDefaults.moc"
