// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "platform/LoginItem.h"
#include "support/FifoRelease.h"
#include "support/StoreTesting.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

// The login item is the autostart entry, read back from the file so that changes made in the
// desktop's settings count.
class tst_LoginItem : public QObject
{
    Q_OBJECT

private slots:
    void theEntryIsWrittenAndRemoved()
    {
        TempHome home;
        const LoginItem item(LoginItem::applicationId, QStringLiteral("/opt/My \"Apps\"/quorvane"));
        QVERIFY(item.path().startsWith(home.path()));
        QVERIFY(item.path().endsWith(QStringLiteral("/autostart/studio.velliscor.Quorvane.desktop")));
        QVERIFY(!item.isEnabled());
        QCOMPARE(item.setEnabled(true), std::nullopt);
        QVERIFY(item.isEnabled());
        const QByteArray expectedExec = "Exec=\"/opt/My \\\"Apps\\\"/quorvane\"";
        QVERIFY(fileBytes(item.path()).contains(expectedExec));
        // Left behind once the program is gone, it starts nothing; at login it waits for the tray.
        QVERIFY(fileBytes(item.path()).contains("\nTryExec=/opt/My \"Apps\"/quorvane\n"));
        QVERIFY(fileBytes(item.path()).contains("\nX-GNOME-Autostart-Delay=5\n"));
        QCOMPARE(item.setEnabled(false), std::nullopt);
        QVERIFY(!QFileInfo::exists(item.path()));
        QVERIFY(!item.isEnabled());
        QCOMPARE(item.setEnabled(false), std::nullopt);
    }

    void theDesktopsOwnSwitchCounts_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("plain") << QByteArray("[Desktop Entry]\nType=Application\nExec=q\n") << true;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nType=Application\nExec=q\nHidden=true\n") << false;
        QTest::newRow("switched off in GNOME")
            << QByteArray("[Desktop Entry]\nExec=q\nX-GNOME-Autostart-enabled=false\n") << false;
    }

    void theDesktopsOwnSwitchCounts()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, enabled);
        TempHome home;
        const LoginItem item(LoginItem::applicationId, QStringLiteral("/usr/bin/quorvane"));
        putFile(item.path(), entry);
        QCOMPARE(item.isEnabled(), enabled);
    }

    // The entry starts the program that wrote it, wherever it was started from: never a path
    // guessed from a build or install layout.
    void theApplicationsItemStartsTheRunningProgram()
    {
        TempHome home;
        const LoginItem item = LoginItem::application();
        QCOMPARE(item.setEnabled(true), std::nullopt);
        const QString running = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        QCOMPARE(QCoreApplication::applicationFilePath(), running);
        QVERIFY(fileBytes(item.path()).contains("\nExec=\"" + running.toUtf8() + "\"\n"));
        QVERIFY(fileBytes(item.path()).contains("\nIcon=studio.velliscor.Quorvane\n"));
    }

    // An entry that another copy wrote (an earlier build, a former install) would start that
    // copy at login; the running program takes it over, unless the desktop has switched it off.
    void anotherCopysEntryIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("another copy's entry")
            << QByteArray("[Desktop Entry]\nType=Application\nName=Quorvane\n"
                          "Exec=\"/home/ada/quorvane/build/release/bin/quorvane\"\nTerminal=false\n")
            << true;
        QTest::newRow("entry without Exec") << QByteArray("[Desktop Entry]\nType=Application\n") << true;
        QTest::newRow("its own entry without TryExec")
            << QByteArray("[Desktop Entry]\nType=Application\nName=Quorvane\nExec=\"/usr/bin/quorvane\"\n") << true;
        QTest::newRow("switched off")
            << QByteArray("[Desktop Entry]\nExec=\"/opt/old/quorvane\"\nHidden=true\n") << false;
        QTest::newRow("switched off in GNOME")
            << QByteArray("[Desktop Entry]\nExec=\"/opt/old/quorvane\"\nX-GNOME-Autostart-enabled=false\n") << false;
    }

    void anotherCopysEntryIsTakenOver()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, takenOver);
        TempHome home;
        const LoginItem item(LoginItem::applicationId, QStringLiteral("/usr/bin/quorvane"));
        putFile(item.path(), entry);
        const bool enabled = item.isEnabled();
        QCOMPARE(item.takeOver(), std::nullopt);
        QCOMPARE(item.isEnabled(), enabled);
        if (!takenOver) {
            QCOMPARE(fileBytes(item.path()), entry);
            return;
        }
        QVERIFY(fileBytes(item.path()).contains("\nExec=\"/usr/bin/quorvane\"\n"));
        QVERIFY(fileBytes(item.path()).contains("\nTryExec=/usr/bin/quorvane\n"));
        // Its own entry stays as it is.
        const QByteArray own = fileBytes(item.path()) + "# the user's note\n";
        putFile(item.path(), own);
        QCOMPARE(item.takeOver(), std::nullopt);
        QCOMPARE(fileBytes(item.path()), own);
    }

    void withoutAnEntryNoneIsMade()
    {
        TempHome home;
        const LoginItem item(LoginItem::applicationId, QStringLiteral("/usr/bin/quorvane"));
        QCOMPARE(item.takeOver(), std::nullopt);
        QVERIFY(!QFileInfo::exists(item.path()));
    }

    void aFolderThatCannotBeMadeIsSaid()
    {
        TempHome home;
        const QString blocker = home.filePath(QStringLiteral("blocker"));
        putFile(blocker, "a file, not a folder");
        const LoginItem item(LoginItem::applicationId, QStringLiteral("/usr/bin/quorvane"), blocker + QStringLiteral("/autostart"));
        const std::optional<QString> failure = item.setEnabled(true);
        QVERIFY(failure);
        QVERIFY(failure->startsWith(QStringLiteral("Could not create ")));
        QVERIFY(!item.isEnabled());
    }

    // Read at every start, the entry must not keep the start waiting when a FIFO has its name:
    // nothing that is no regular file counts as an entry, and it is left alone.
    void aFifoInPlaceOfTheEntryIsNeverWaitedOn()
    {
        TempHome home;
        const LoginItem item(LoginItem::applicationId, QStringLiteral("/usr/bin/quorvane"));
        QVERIFY(QDir().mkpath(QFileInfo(item.path()).path()));
        const QByteArray name = QFile::encodeName(item.path());
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        bool enabled = true;
        QVERIFY(endsWithoutWaitingOnFifo(item.path(), [&] { enabled = item.isEnabled(); }));
        QVERIFY(!enabled);
        std::optional<QString> takeOver = QStringLiteral("not run");
        QVERIFY(endsWithoutWaitingOnFifo(item.path(), [&] { takeOver = item.takeOver(); }));
        QCOMPARE(takeOver, std::nullopt);
        struct stat status {};
        QCOMPARE(::lstat(name.constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }
};

QTEST_MAIN(tst_LoginItem)
#include "tst_LoginItem.moc"
