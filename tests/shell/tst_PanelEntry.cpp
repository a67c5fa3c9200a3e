// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/BackgroundProcess.h"
#include "support/RunningApp.h"
#include "support/TempHome.h"
#include "support/XScreen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

class tst_PanelEntry : public QObject
{
    Q_OBJECT

private:
    static void sendToggle(const QString &route)
    {
        if (route == QLatin1String("signal")) {
            // Any sender on any path toggles, not only the one `--toggle` uses.
            QDBusMessage signal = QDBusMessage::createSignal(
                QStringLiteral("/elsewhere"), QStringLiteral("studio.velliscor.tsvn"), QStringLiteral("toggle"));
            QVERIFY(QDBusConnection::sessionBus().send(signal));
            return;
        }
        QProcess command;
        command.start(QStringLiteral(QUORVANE_BINARY), {QStringLiteral("--toggle")});
        QVERIFY(command.waitForFinished(60000));
        QVERIFY2(command.exitCode() == 0, command.readAllStandardError().constData());
    }

private slots:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus: run under scripts/with-test-session");
    }

    void eachToggleFlipsThePanel_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("bus signal") << QStringLiteral("signal");
        QTest::newRow("quorvane --toggle") << QStringLiteral("command");
    }

    void eachToggleFlipsThePanel()
    {
        QFETCH(QString, route);
        TempHome home;
        RunningApp app(QProcessEnvironment::systemEnvironment());
        // Without a tray host the panel comes up at once as an ordinary window.
        QTRY_VERIFY2_WITH_TIMEOUT(app.showings() == 1, app.log().constData(), 60000);

        sendToggle(route);
        QTRY_VERIFY2_WITH_TIMEOUT(app.hidings() == 1, app.log().constData(), 30000);
        QCOMPARE(app.showings(), 1);

        sendToggle(route);
        QTRY_VERIFY2_WITH_TIMEOUT(app.showings() == 2, app.log().constData(), 30000);
        QCOMPARE(app.hidings(), 1);
        QVERIFY2(app.isRunning(), app.log().constData());
    }

    void endingSignalQuitsCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM, as at logout and from kill") << SIGTERM;
        QTest::newRow("SIGINT, as from a terminal's Ctrl+C") << SIGINT;
        QTest::newRow("SIGHUP, as when its terminal goes") << SIGHUP;
    }

    // The signals that ask a process to end take the menu's way out: the event loop ends and the
    // owners go in order, so the last saves land and the one-copy name is let go before the
    // process is gone, and a copy started straight after is the running one, not a second start.
    void endingSignalQuitsCleanly()
    {
        QFETCH(int, signal);
        TempHome home;
        {
            RunningApp app(QProcessEnvironment::systemEnvironment());
            QTRY_VERIFY2_WITH_TIMEOUT(app.log().contains("running"), app.log().constData(), 60000);
            QCOMPARE(::kill(pid_t(app.processId()), signal), 0);
            QTRY_VERIFY2_WITH_TIMEOUT(app.hasEnded(), app.log().constData(), 60000);
            QCOMPARE(app.exitStatus(), QProcess::NormalExit);
            QCOMPARE(app.exitCode(), 0);
        }
        RunningApp next(QProcessEnvironment::systemEnvironment());
        QTRY_VERIFY2_WITH_TIMEOUT(next.showings() == 1, next.log().constData(), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(next.log().contains("running"), next.log().constData(), 30000);
        QVERIFY2(next.isRunning(), next.log().constData());
    }

    // A toggle needs a copy to toggle: with none running the command says so and fails.
    void toggleWithNoCopyRunningSaysSo()
    {
        QProcess command;
        command.start(QStringLiteral(QUORVANE_BINARY), {QStringLiteral("--toggle")});
        QVERIFY(command.waitForFinished(60000));
        QCOMPARE(command.exitStatus(), QProcess::NormalExit);
        QCOMPARE(command.exitCode(), 1);
        QCOMPARE(command.readAllStandardError(), "quorvane: Quorvane is not running, so there is no panel to toggle.\n");
    }

    void withoutABusTheAppRunsAndSaysSo()
    {
        TempHome home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=%1").arg(home.filePath(QStringLiteral("no-bus"))));
        RunningApp app(environment);
        QTRY_VERIFY2_WITH_TIMEOUT(app.showings() == 1, app.log().constData(), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(app.log().contains("no session bus"), app.log().constData(), 30000);
        // Still up once its event loop has turned: nothing that needed the bus brought it down.
        QTRY_VERIFY2_WITH_TIMEOUT(app.log().contains("running"), app.log().constData(), 30000);
        QVERIFY2(app.isRunning(), app.log().constData());
    }

    // Without a tray host the panel is an ordinary window on a real X server, shown at once.
    void withoutATrayThePanelIsAWindow()
    {
        const XScreen screen;
        if (!screen.isUp())
            QSKIP("needs Xvfb and xdotool (scripts/install-deps --tests installs them)");
        TempHome home;
        RunningApp app(screen.environment());
        QTRY_VERIFY2_WITH_TIMEOUT(app.showings() == 1, app.log().constData(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen.windows(QStringLiteral("quorvane")).isEmpty(), 30000);
        const QRect panel = screen.geometry(screen.windows(QStringLiteral("quorvane")).constLast());
        QTRY_VERIFY_WITH_TIMEOUT(screen.drawnAt(panel.center()), 30000);
        QVERIFY(screen.save(QStringLiteral("panel-without-tray.png")));
    }

    void startsOnAPlatformQtHas_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("onX");

        // Qt tries Wayland first in a Wayland session; without its Wayland platform, or without a
        // compositor, it goes on to X.
        QTest::newRow("a Wayland display beside an X display") << QStringList{} << QStringList{u"WAYLAND_DISPLAY=wayland-0"_qs}
                                                                << true;
        QTest::newRow("a Wayland session beside an X display") << QStringList{} << QStringList{u"XDG_SESSION_TYPE=wayland"_qs}
                                                               << true;
        QTest::newRow("X after a platform Qt does not have")
            << QStringList{u"-platform"_qs, u"nosuch;xcb"_qs} << QStringList{} << true;
        // Qt's platforms without a display, named, with no X display to be had.
        QTest::newRow("offscreen, in a Wayland session")
            << QStringList{} << QStringList{u"QT_QPA_PLATFORM=offscreen"_qs, u"XDG_SESSION_TYPE=wayland"_qs, u"DISPLAY="_qs}
            << false;
        QTest::newRow("-platform minimal") << QStringList{u"-platform"_qs, u"minimal"_qs} << QStringList{u"DISPLAY="_qs}
                                           << false;
    }

    // A start the check lets through starts, on the platform Qt picks.
    void startsOnAPlatformQtHas()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(bool, onX);
        const XScreen screen;
        if (!screen.isUp())
            QSKIP("needs Xvfb and xdotool (scripts/install-deps --tests installs them)");
        TempHome home;
        QProcessEnvironment variables = screen.environment();
        variables.remove(QStringLiteral("QT_QPA_PLATFORM"));
        for (const QString &variable : environment)
            variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        RunningApp app(variables, arguments);
        QTRY_VERIFY2_WITH_TIMEOUT(app.showings() == 1, app.log().constData(), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(app.log().contains("running"), app.log().constData(), 30000);
        if (onX)
            QTRY_VERIFY_WITH_TIMEOUT(!screen.windows(QStringLiteral("quorvane")).isEmpty(), 30000);
        else
            QVERIFY(screen.windows(QStringLiteral("quorvane")).isEmpty());
        QVERIFY2(app.isRunning(), app.log().constData());
    }

    void trayClickOpensThePanelAtTheIcon_data()
    {
        QTest::addColumn<QString>("close");
        QTest::newRow("a second click on the icon") << QStringLiteral("click");
        QTest::newRow("the focus moves elsewhere") << QStringLiteral("focus");
        QTest::newRow("the icon's click moves the focus away") << QStringLiteral("focus and click");
    }

    // A real X server with a real XEmbed tray host: the icon docks and a click on it brings the
    // panel up at the icon. A second click takes it away, and so does a click elsewhere; the click
    // on the icon that took the focus away does not bring it straight back.
    void trayClickOpensThePanelAtTheIcon()
    {
        QFETCH(QString, close);
        const XScreen screen;
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        const QString xlogo = QStandardPaths::findExecutable(QStringLiteral("xlogo"));
        if (!screen.isUp() || trayer.isEmpty() || xlogo.isEmpty())
            QSKIP("needs Xvfb, trayer, xlogo and xdotool (scripts/install-deps --tests installs them)");
        const QProcessEnvironment environment = screen.environment();
        TempHome home;
        const BackgroundProcess tray(trayer, trayerArguments(), environment);
        // Another application's window, to take the focus as a click on it would under a window
        // manager (without one, X moves the focus only when a client asks).
        const BackgroundProcess elsewhere(xlogo, {QStringLiteral("-geometry"), QStringLiteral("100x100+20+600")}, environment);
        QString other;
        QTRY_VERIFY_WITH_TIMEOUT(!(other = screen.windows(QStringLiteral("xlogo")).value(0)).isEmpty(), 30000);

        RunningApp app(environment);
        // The docked icon is the application's only mapped window while the panel is closed.
        QRect icon;
        QTRY_VERIFY_WITH_TIMEOUT((icon = screen.trayIcon()).isValid(), 30000);
        QCOMPARE(app.showings(), 0);

        screen.click(icon.center());
        QTRY_VERIFY2_WITH_TIMEOUT(app.showings() == 1, app.log().constData(), 30000);
        // Below a tray at the top, and across the icon's column.
        const QPoint at = app.lastShownAt();
        QVERIFY2(at.y() >= icon.bottom(), app.log().constData());
        QVERIFY2(at.x() <= icon.center().x() && at.x() + 420 >= icon.center().x(), app.log().constData());
        // The picture once the panel has drawn its first frame, where it opened: at the icon.
        const QPoint belowTheIcon(icon.center().x(), at.y() + 40);
        QTRY_VERIFY_WITH_TIMEOUT(screen.drawnAt(belowTheIcon), 30000);
        QVERIFY(screen.save(QStringLiteral("panel-at-tray.png")));

        const QString xdotool = QStringLiteral("xdotool");
        const QPoint aside = besideTheFirstClick(icon);
        if (close == QLatin1String("click")) {
            screen.click(aside);
        } else if (close == QLatin1String("focus")) {
            screen.run(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), other});
        } else {
            // Both in one go, as a window manager delivers a click on the icon.
            screen.run(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), other,
                                 QStringLiteral("mousemove"), QString::number(aside.x()),
                                 QString::number(aside.y()), QStringLiteral("click"), QStringLiteral("1")});
        }
        QTRY_VERIFY2_WITH_TIMEOUT(app.hidings() == 1, app.log().constData(), 30000);
        if (close != QLatin1String("focus"))
            QTRY_VERIFY2_WITH_TIMEOUT(app.trayClicks() == 2, app.log().constData(), 30000);
        QCOMPARE(app.showings(), 1);
        QVERIFY2(app.isRunning(), app.log().constData());
    }

    // A tray host that starts after the application: the icon docks into it, the ordinary window
    // closes, and from then on the panel is the tray's: it opens at the icon and closes by clicks.
    void aTrayThatComesLaterTakesThePanel()
    {
        const XScreen screen;
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (!screen.isUp() || trayer.isEmpty())
            QSKIP("needs Xvfb, trayer and xdotool (scripts/install-deps --tests installs them)");
        TempHome home;
        RunningApp app(screen.environment());
        QTRY_VERIFY2_WITH_TIMEOUT(app.showings() == 1, app.log().constData(), 60000);
        QVERIFY(!screen.trayIcon().isValid());

        const BackgroundProcess tray(trayer, trayerArguments(), screen.environment());
        QTRY_VERIFY2_WITH_TIMEOUT(app.log().contains("tray appeared"), app.log().constData(), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(app.hidings() == 1, app.log().constData(), 30000);
        QRect icon;
        QTRY_VERIFY_WITH_TIMEOUT((icon = screen.trayIcon()).isValid(), 30000);

        screen.click(icon.center());
        QTRY_VERIFY2_WITH_TIMEOUT(app.showings() == 2, app.log().constData(), 30000);
        QVERIFY2(app.lastShownAt().y() >= icon.bottom(), app.log().constData());
        screen.click(besideTheFirstClick(icon));
        QTRY_VERIFY2_WITH_TIMEOUT(app.hidings() == 2, app.log().constData(), 30000);
        QCOMPARE(app.showings(), 2);
        QVERIFY2(app.isRunning(), app.log().constData());
    }

    // One copy per user: a second start, as the login item and a start from the desktop's menu
    // make, brings the running copy's panel up and ends at once; one icon stays in the tray.
    void aSecondStartOpensTheFirstCopysPanel()
    {
        const XScreen screen;
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (!screen.isUp() || trayer.isEmpty())
            QSKIP("needs Xvfb, trayer and xdotool (scripts/install-deps --tests installs them)");
        TempHome home;
        const BackgroundProcess tray(trayer, trayerArguments(), screen.environment());
        RunningApp first(screen.environment());
        QRect icon;
        QTRY_VERIFY_WITH_TIMEOUT((icon = screen.trayIcon()).isValid(), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(first.log().contains("running"), first.log().constData(), 30000);
        QCOMPARE(first.showings(), 0);

        RunningApp second(screen.environment());
        QTRY_VERIFY2_WITH_TIMEOUT(second.hasEnded(), second.log().constData(), 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, second.log().constData());
        QVERIFY2(!second.log().contains("panel shown"), second.log().constData());

        QTRY_VERIFY2_WITH_TIMEOUT(first.showings() == 1, first.log().constData(), 30000);
        QVERIFY2(first.log().contains("opened by a second start"), first.log().constData());
        QVERIFY2(first.lastShownAt().y() >= icon.bottom(), first.log().constData());
        // One icon and one panel: the application's mapped windows.
        const QStringList windows = screen.windows(QStringLiteral("quorvane"));
        QCOMPARE(windows.size(), 2);
        QCOMPARE(screen.trayIcon(), icon);
        const QPoint belowTheIcon(icon.center().x(), first.lastShownAt().y() + 40);
        QTRY_VERIFY_WITH_TIMEOUT(screen.drawnAt(belowTheIcon), 30000);
        QVERIFY(screen.save(QStringLiteral("second-start-opens-the-panel.png")));
        QVERIFY2(first.isRunning(), first.log().constData());
    }

private:
    /// Still on the icon, but far enough from its centre that the toolkit does not take a click
    /// here right after one there for a double-click, which does not toggle.
    static QPoint besideTheFirstClick(const QRect &icon) { return icon.center() + QPoint(icon.width() / 4 + 1, 0); }

    static QStringList trayerArguments()
    {
        return {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                QStringLiteral("--widthtype"), QStringLiteral("request")};
    }
};

QTEST_GUILESS_MAIN(tst_PanelEntry)
#include "tst_PanelEntry.moc"
