// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/BackgroundProcess.h"
#include "support/PortalStub.h"
#include "support/RunningApp.h"
#include "support/TempHome.h"
#include "support/XScreen.h"

#include <QDBusConnection>
#include <QRect>
#include <QStandardPaths>
#include <QTest>

// The panel opened from a real tray on a 1000-pixel-high screen at the desktop's large scales: it
// stays inside the screen, shorter where the screen has no room for it, and clear of the tray.
class tst_PanelOnScreen : public QObject
{
    Q_OBJECT

private slots:
    // Every row needs the session bus. Skipping here skips all eight rows at once rather than
    // failing each of them.
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus: run under scripts/with-test-session");
    }

    void staysOnTheScreenAndOffTheTray_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("edge");
        QTest::addColumn<bool>("dark");
        // There are two scales, two edges and two schemes, which make eight rows, each named like
        // "scale 1.5, tray at the top, dark".
        for (const char *scale : {"1.5", "2"}) {
            for (const char *edge : {"top", "bottom"}) {
                for (const bool dark : {false, true})
                    QTest::addRow("scale %s, tray at the %s, %s", scale, edge, dark ? "dark" : "light")
                        << QString::fromLatin1(scale) << QString::fromLatin1(edge) << dark;
            }
        }
    }

    void staysOnTheScreenAndOffTheTray()
    {
        QFETCH(QString, scale);
        QFETCH(QString, edge);
        QFETCH(bool, dark);
        TempHome home;
        // At scale 2 this screen is 640 × 500 logical pixels, and at 1.5 it is about 853 × 667.
        // This is how the panel comes to be squeezed vertically.
        const QRect desktop(0, 0, 1280, 1000);
        const XScreen screen(desktop.size());
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (!screen.isUp() || trayer.isEmpty())
            QSKIP("needs Xvfb, trayer and xdotool (scripts/install-deps installs them)");
        PortalStub portal;
        QVERIFY(portal.isRegistered());
        // The freedesktop appearance key takes an unsigned 32-bit value: 1 asks for dark and 2 for
        // light.
        portal.set(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                   QVariant::fromValue(dark ? 1u : 2u));
        QProcessEnvironment environment = screen.environment();
        // The scale goes only into the environment given to the tray and the app. Both therefore
        // run at the row's scale, and the test process does not.
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        const BackgroundProcess tray(trayer,
                                     {QStringLiteral("--edge"), edge, QStringLiteral("--align"), QStringLiteral("right"),
                                      QStringLiteral("--widthtype"), QStringLiteral("request")},
                                     environment);
        RunningApp app(environment);
        QRect icon;
        // The icon is assigned inside the retried condition, so after the wait it holds the last
        // reading, which was valid.
        QTRY_VERIFY_WITH_TIMEOUT((icon = screen.trayIcon()).isValid(), 60000);
        QString bar;
        QTRY_VERIFY_WITH_TIMEOUT(!(bar = screen.windows(QStringLiteral("trayer")).value(0)).isEmpty(), 30000);
        // The bar grows to hold the icon once it has docked.
        QRect trayBar;
        // The bar's geometry is read again until it contains the icon. Without this wait, trayBar
        // could be the bar before it grew, and the intersection check could miss an overlap.
        QTRY_VERIFY_WITH_TIMEOUT((trayBar = screen.geometry(bar)).contains(icon), 30000);

        screen.click(icon.center());
        // The log is printed on failure. The count must be exactly one: a second showing from one
        // click fails too.
        QTRY_VERIFY2_WITH_TIMEOUT(app.showings() == 1, app.log().constData(), 60000);
        QRect panel;
        // A height above 100 separates the panel from smaller windows of the app.
        QTRY_VERIFY_WITH_TIMEOUT((panel = largestWindow(screen)).height() > 100, 30000);
        const QString where = QStringLiteral("the panel at %1,%2 %3×%4, the tray at %5,%6 %7×%8")
                                  .arg(panel.x()).arg(panel.y()).arg(panel.width()).arg(panel.height())
                                  .arg(trayBar.x()).arg(trayBar.y()).arg(trayBar.width()).arg(trayBar.height());
        QVERIFY2(desktop.contains(panel), qPrintable(where));
        QVERIFY2(!panel.intersects(trayBar), qPrintable(where));
        // Drawn to its bottom edge, where its content scrolls on a screen too short for it.
        QTRY_VERIFY_WITH_TIMEOUT(screen.drawnAt({panel.center().x(), panel.bottom() - 4}), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(app.log().contains("panel frame"), 30000);
        QVERIFY(screen.save(QStringLiteral("panel-at-scale-%1-tray-%2-%3.png")
                                .arg(scale, edge, dark ? QStringLiteral("dark") : QStringLiteral("light"))));
        // The app is checked last, so a crash anywhere in the placement or the drawing shows up
        // with its log.
        QVERIFY2(app.isRunning(), app.log().constData());
    }

private:
    /// The application's largest mapped window: the panel, beside the tray's icon.
    static QRect largestWindow(const XScreen &screen)
    {
        QRect largest;
        for (const QString &window : screen.windows(QStringLiteral("quorvane"))) {
            const QRect rect = screen.geometry(window);
            // The comparison is strict, so between windows of equal height the first listed one is
            // kept.
            if (rect.height() > largest.height())
                largest = rect;
        }
        return largest;
    }
};

QTEST_GUILESS_MAIN(tst_PanelOnScreen)
#include "tst_PanelOnScreen.moc"
