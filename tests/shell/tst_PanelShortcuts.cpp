// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/RunningApp.h"
#include "support/StoreTesting.h"
#include "support/TempHome.h"
#include "support/XScreen.h"

#include <QDBusConnection>
#include <QTest>

// The panel's shortcuts pressed as a user presses them: real key events from the X server, each
// chord one press with its modifiers held, which the toolkit may read as more than one sequence
// (Ctrl+Shift+Tab arrives as Backtab). A synthesised key in an offscreen window shows none of that.
class tst_PanelShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus: run under scripts/with-test-session");
    }

    void everyShortcutActsOnOnePress()
    {
        // The home first: the screen hands the application the environment it was made in.
        TempHome home;
        const XScreen screen;
        if (!screen.isUp())
            QSKIP("needs Xvfb and xdotool (scripts/install-deps --tests installs them)");
        // A project, so that the search field shows in place of the first-run card.
        putFile(home.appDataDir() + QStringLiteral("/projects.json"),
                R"({"version": 1, "projects": [{"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "title": "Acme",
                    "mcpName": "webflow-acme", "createdAt": "2025-03-01T09:30:00Z"}]})");
        RunningApp app(screen.environment());
        // Without a tray host the panel is an ordinary window, shown at once.
        QTRY_VERIFY2_WITH_TIMEOUT(app.showings() == 1, app.log().constData(), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(app.log().contains("running"), app.log().constData(), 30000);
        QString panel;
        QTRY_VERIFY_WITH_TIMEOUT(!(panel = screen.windows(QStringLiteral("quorvane")).value(0)).isEmpty(), 30000);
        // Without a window manager the keyboard's focus moves only when a client asks.
        screen.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), panel});

        struct Press
        {
            const char *keys;
            // What the panel logs when it has acted on the press; null for one it must leave alone.
            const char *line;
        };
        const auto pressInTurn = [&screen, &app](const QList<Press> &presses) {
            for (const Press &press : presses) {
                const qsizetype before = press.line ? app.log().count(press.line) : 0;
                screen.press(QString::fromLatin1(press.keys));
                if (!press.line)
                    continue;
                QTRY_VERIFY2_WITH_TIMEOUT(app.log().count(press.line) == before + 1,
                                          qPrintable(QStringLiteral("%1 did not lead to \"%2\":\n%3")
                                                         .arg(QLatin1String(press.keys), QLatin1String(press.line),
                                                              QString::fromUtf8(app.log()))),
                                          30000);
            }
        };

        // A new user's first showing brings the introduction. While it shows, the keys stay in
        // it: the shortcuts that would put them in the panel behind it, or open a form there, do
        // nothing, and those that switch tabs still act. The server hands the keys over in order,
        // so once a tab has changed the presses before it have been answered.
        QTRY_VERIFY2_WITH_TIMEOUT(app.log().contains("dialog shown"), app.log().constData(), 30000);
        pressInTurn({{"ctrl+f", nullptr},
                     {"ctrl+n", nullptr},
                     {"ctrl+2", "tab Scheduled Publishing"},
                     {"ctrl+n", nullptr},
                     {"ctrl+1", "tab Connections"}});
        for (const char *line : {"search focused", "add field focused", "schedule form shown"})
            QVERIFY2(!app.log().contains(line), app.log().constData());
        // A click beside its card puts it away.
        screen.click(screen.geometry(panel).topLeft() + QPoint(210, 12));
        QTRY_VERIFY2_WITH_TIMEOUT(app.log().contains("dialog gone"), app.log().constData(), 30000);

        pressInTurn({
            {"ctrl+2", "tab Scheduled Publishing"},
            {"ctrl+1", "tab Connections"},
            {"ctrl+Tab", "tab Scheduled Publishing"},
            {"ctrl+shift+Tab", "tab Connections"},
            {"ctrl+shift+Tab", "tab Scheduled Publishing"},
            {"ctrl+n", "schedule form shown"},
            {"ctrl+1", "tab Connections"},
            {"ctrl+f", "search focused"},
            // Ctrl+F again after Escape, and after a round trip to the other tab: the field's tab,
            // unmade once it has faded out, takes the keys with it.
            {"Escape", "search unfocused"},
            {"ctrl+f", "search focused"},
            {"ctrl+2", "search unfocused"},
            {"ctrl+1", "tab Connections"},
            {"ctrl+f", "search focused"},
            // Ctrl+F at once after the Ctrl+1 that brings its tab back, before a frame has drawn it.
            {"ctrl+2", "search unfocused"},
            {"ctrl+1 ctrl+f", "search focused"},
            {"ctrl+n", "add field focused"},
            {"Escape", "add field unfocused"},
            {"ctrl+r", "refresh started"},
        });
        QVERIFY2(!app.log().contains("Ambiguous"), app.log().constData());

        screen.press(QStringLiteral("ctrl+q"));
        QTRY_VERIFY2_WITH_TIMEOUT(app.hasEnded(), app.log().constData(), 30000);
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_PanelShortcuts)
#include "tst_PanelShortcuts.moc"
