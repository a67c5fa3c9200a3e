// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/CommandLine.h"
#include "shell/DisplayCheck.h"
#include "support/XScreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// A display number no test's X server takes: they count up from 0.
const QString noServer = QStringLiteral(":987");

// Builds an environment from "NAME=value" strings, splitting each at its first '='. So
// "DISPLAY=:1" sets DISPLAY to ":1", and "WAYLAND_DISPLAY=" sets the variable with an empty value
// rather than leaving it unset.
QProcessEnvironment variables(const QStringList &environment)
{
    QProcessEnvironment variables;
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    return variables;
}

} // namespace

// Checks how DisplayCheck picks the platforms Qt would try, where it finds installed platform
// plugins, and how it words the reason none can start.
class tst_DisplayCheck : public QObject
{
    Q_OBJECT

private slots:
    // The platforms Qt tries, in its order, from the command line and the environment.
    void listsThePlatformsQtTries_data()
    {
        // An empty optional means no -platform option was given, which is not the same as a
        // -platform option given empty.
        QTest::addColumn<std::optional<QString>>("platformOption");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("platforms");

        using Option = std::optional<QString>;
        const QStringList x{u"xcb"_qs};
        const QStringList waylandThenX{u"wayland"_qs, u"xcb"_qs};
        QTest::newRow("nothing set: X") << Option() << QStringList{} << x;
        QTest::newRow("DISPLAY") << Option() << QStringList{u"DISPLAY=:1"_qs} << x;
        QTest::newRow("an X session") << Option() << QStringList{u"DISPLAY=:0"_qs, u"XDG_SESSION_TYPE=x11"_qs} << x;
        QTest::newRow("a Wayland session tries Wayland first")
            << Option() << QStringList{u"DISPLAY=:0"_qs, u"XDG_SESSION_TYPE=wayland"_qs} << waylandThenX;
        QTest::newRow("a Wayland display tries Wayland first") << Option() << QStringList{u"WAYLAND_DISPLAY=wayland-0"_qs}
                                                               << waylandThenX;
        // The variable only has to be set: an empty WAYLAND_DISPLAY still puts Wayland first.
        QTest::newRow("a Wayland display set empty") << Option() << QStringList{u"WAYLAND_DISPLAY="_qs} << waylandThenX;
        // The session type must match exactly: "Wayland" in capitals leaves X alone.
        QTest::newRow("a session type in another case") << Option() << QStringList{u"XDG_SESSION_TYPE=Wayland"_qs} << x;
        QTest::newRow("QT_QPA_PLATFORM=xcb in a Wayland session")
            << Option() << QStringList{u"DISPLAY=:0"_qs, u"WAYLAND_DISPLAY=wayland-0"_qs, u"QT_QPA_PLATFORM=xcb"_qs} << x;
        QTest::newRow("QT_QPA_PLATFORM=offscreen") << Option() << QStringList{u"QT_QPA_PLATFORM=offscreen"_qs}
                                                   << QStringList{u"offscreen"_qs};
        QTest::newRow("QT_QPA_PLATFORM lists two") << Option() << QStringList{u"QT_QPA_PLATFORM=wayland;xcb"_qs}
                                                   << waylandThenX;
        // An empty QT_QPA_PLATFORM counts as unset, so the Wayland session type decides the order.
        QTest::newRow("QT_QPA_PLATFORM empty") << Option() << QStringList{u"QT_QPA_PLATFORM="_qs, u"XDG_SESSION_TYPE=wayland"_qs}
                                               << waylandThenX;
        QTest::newRow("-platform over QT_QPA_PLATFORM") << Option(u"xcb"_qs) << QStringList{u"QT_QPA_PLATFORM=offscreen"_qs}
                                                        << x;
        QTest::newRow("-platform over a Wayland session") << Option(u"offscreen"_qs)
                                                          << QStringList{u"XDG_SESSION_TYPE=wayland"_qs}
                                                          << QStringList{u"offscreen"_qs};
        // Names are lowered and any ":option" suffix is dropped. Repeated platforms stay in the
        // list, in order.
        QTest::newRow("names with their options, in any case")
            << Option(u"Wayland:nodecor;XCB:nodpi;:xcb"_qs) << QStringList{} << QStringList{u"wayland"_qs, u"xcb"_qs, u"xcb"_qs};
        // Entries that hold no name add nothing, so this yields an empty list rather than a
        // fallback.
        QTest::newRow("-platform of no platform at all") << Option(u";:"_qs) << QStringList{} << QStringList{};
        // Once -platform is given, even empty, the environment is not consulted. That is why the
        // column is optional rather than an empty string.
        QTest::newRow("-platform empty") << Option(QString()) << QStringList{u"QT_QPA_PLATFORM=xcb"_qs} << QStringList{};
    }

    void listsThePlatformsQtTries()
    {
        QFETCH(std::optional<QString>, platformOption);
        QFETCH(QStringList, environment);
        QFETCH(QStringList, platforms);

        CommandLine command;
        command.platform = platformOption;
        // The environment is passed in rather than read from the process, so each row is
        // independent of the machine's own variables.
        QCOMPARE(DisplayCheck::platforms(command, variables(environment)), platforms);
    }

    // Qt's platforms are plugins, found in its plugin folders, in the program's own folder and in
    // the folder the environment or the command line names.
    void findsThePlatformsWhereQtLooks_data()
    {
        // "environment" or "option" picks where the temporary plugin folder is named. Anything
        // else names it nowhere.
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("installed");

        QTest::newRow("none anywhere") << QString() << QString() << QStringList{};
        QTest::newRow("QT_QPA_PLATFORM_PLUGIN_PATH") << u"environment"_qs << QString() << QStringList{u"offscreen"_qs};
        QTest::newRow("-platformpluginpath") << u"option"_qs << QString() << QStringList{u"offscreen"_qs};
        // A "platforms" subfolder of the named folder is searched too, but another subfolder is
        // not.
        QTest::newRow("a platforms folder in the one named") << u"option"_qs << u"platforms"_qs
                                                             << QStringList{u"offscreen"_qs};
        QTest::newRow("another folder in the one named") << u"option"_qs << u"elsewhere"_qs << QStringList{};
    }

    void findsThePlatformsWhereQtLooks()
    {
        QFETCH(QString, named);
        QFETCH(QString, folder);
        QFETCH(QStringList, installed);

        // Without Qt's plugin folders, which hold its own platforms.
        const QStringList libraryPaths = QCoreApplication::libraryPaths();
        // The guard restores the paths even when a QVERIFY below returns early, so later tests
        // still see Qt's plugins.
        const auto restore = qScopeGuard([&] { QCoreApplication::setLibraryPaths(libraryPaths); });
        // With no library paths, only the temporary folder can supply a platform, so every row's
        // result comes from it alone.
        QCoreApplication::setLibraryPaths({});
        // One of Qt's platforms, copied into a folder of its own beside a file that is none.
        const QTemporaryDir plugins;
        const QString into = folder.isEmpty() ? plugins.path() : plugins.filePath(folder);
        QVERIFY(QDir().mkpath(into));
        const QString offscreen = QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms/libqoffscreen.so"_qs;
        // The plugin is copied under another file name. The expected "offscreen" shows the name
        // reported does not come from the file name.
        QVERIFY(QFile::copy(offscreen, into + u"/libqcopied.so"_qs));
        // A file that is not a plugin must be passed over: it is neither listed nor allowed to
        // make the search fail.
        QFile notAPlugin(into + u"/libqnothing.so"_qs);
        QVERIFY(notAPlugin.open(QIODevice::WriteOnly));
        QVERIFY(notAPlugin.write("nothing") > 0);
        notAPlugin.close();

        CommandLine command;
        QProcessEnvironment environment;
        if (named == u"environment")
            environment.insert(u"QT_QPA_PLATFORM_PLUGIN_PATH"_qs, plugins.path());
        else if (named == u"option")
            command.platformPluginPath = plugins.path();
        // Only the plugin copied in is expected. With no folder named, or the wrong subfolder, the
        // list is empty.
        QCOMPARE(DisplayCheck::installedPlatforms(command, environment), installed);
    }

    void findsQtsOwnPlatforms()
    {
        // With a default command line and an empty environment, the plugins still come from Qt's
        // own library paths.
        const QStringList installed = DisplayCheck::installedPlatforms(CommandLine(), QProcessEnvironment());
        for (const QString &platform : {u"xcb"_qs, u"offscreen"_qs, u"minimal"_qs})
            QVERIFY2(installed.contains(platform), qPrintable(installed.join(u' ')));
    }

    // Whether any of the platforms can start: one not installed cannot, X can when its display
    // opens, and any other may, which only Qt can tell.
    void saysWhyNoPlatformCanStart_data()
    {
        // The display "server" stands for a real X server started for the row. An empty failure
        // means some platform can start.
        QTest::addColumn<QStringList>("platforms");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("display");
        QTest::addColumn<std::optional<QString>>("failure");

        using Failure = std::optional<QString>;
        const QStringList x{u"xcb"_qs};
        const QStringList waylandThenX{u"wayland"_qs, u"xcb"_qs};
        const QStringList qtHere{u"xcb"_qs, u"offscreen"_qs, u"minimal"_qs};
        const QString noWayland = u"Qt's platform 'wayland' is not installed"_qs;
        const QString cannotOpen = u"cannot open the X display ':987'"_qs;
        // Failure messages follow the platforms' order, are joined with "; " and end with a single
        // full stop.
        QTest::newRow("X with its display") << x << qtHere << u"server"_qs << Failure();
        QTest::newRow("X without a server") << x << qtHere << noServer << Failure(cannotOpen + u'.');
        QTest::newRow("X with no display name") << x << qtHere << u"nowhere"_qs
                                                << Failure(u"cannot open the X display 'nowhere'."_qs);
        // An empty display name is reported as DISPLAY not being set, not as a display that failed
        // to open.
        QTest::newRow("X with no display named") << x << qtHere << QString()
                                                 << Failure(u"no X display to open: DISPLAY is not set."_qs);
        QTest::newRow("X not installed") << x << QStringList{u"offscreen"_qs} << u"server"_qs
                                         << Failure(u"Qt's platform 'xcb' is not installed."_qs);
        QTest::newRow("Wayland not installed, then X with its display") << waylandThenX << qtHere << u"server"_qs << Failure();
        QTest::newRow("Wayland not installed, then X without a server")
            << waylandThenX << qtHere << noServer << Failure(noWayland + u"; "_qs + cannotOpen + u'.');
        QTest::newRow("Wayland not installed, then X with no display named")
            << waylandThenX << qtHere << QString() << Failure(noWayland + u"; no X display to open: DISPLAY is not set."_qs);
        QTest::newRow("Wayland alone, not installed") << QStringList{u"wayland"_qs} << qtHere << u"server"_qs
                                                      << Failure(noWayland + u'.');
        // Once Wayland is installed it may start, so X failing to open is not reported.
        QTest::newRow("Wayland installed") << waylandThenX << qtHere + QStringList{u"wayland"_qs} << noServer << Failure();
        // A platform other than X cannot be tested here. An installed one may start, so a failing
        // X before it is no failure.
        QTest::newRow("offscreen after X") << QStringList{u"xcb"_qs, u"offscreen"_qs} << qtHere << noServer << Failure();
        QTest::newRow("offscreen") << QStringList{u"offscreen"_qs} << qtHere << QString() << Failure();
        // The same platform named twice gives its reason only once.
        QTest::newRow("X twice") << QStringList{u"xcb"_qs, u"xcb"_qs} << qtHere << noServer << Failure(cannotOpen + u'.');
        QTest::newRow("none") << QStringList{} << qtHere << u"server"_qs << Failure(u"no Qt platform to start on is named."_qs);
    }

    void saysWhyNoPlatformCanStart()
    {
        QFETCH(QStringList, platforms);
        QFETCH(QStringList, installed);
        QFETCH(QString, display);
        QFETCH(std::optional<QString>, failure);
        // Rows using noServer expect :987 to be unreachable. A socket there would make them fail
        // for reasons outside the code.
        if (QFileInfo::exists(u"/tmp/.X11-unix/X987"_qs))
            QSKIP("a server listens on :987");
        std::optional<XScreen> screen;
        if (display == u"server") {
            // The X server is started only for rows that need one, and it lives until the end of
            // the row.
            screen.emplace();
            // Without Xvfb no real display exists, so the row is skipped rather than failed.
            if (!screen->isUp())
                QSKIP("no Xvfb");
            display = screen->environment().value(u"DISPLAY"_qs);
        }
        // The installed list is passed in, so these rows do not depend on which plugins the
        // machine has.
        QCOMPARE(DisplayCheck::failure(platforms, installed, display), failure);
    }

    // The display opened is the one Qt's X platform opens: its -display option's, else DISPLAY's.
    void opensTheDisplayQtOpens_data()
    {
        QTest::addColumn<QString>("displayOption");
        QTest::addColumn<QString>("display");
        QTest::addColumn<std::optional<QString>>("failure");
        // Each row tells apart the display from the option and the one from DISPLAY by putting the
        // live server in only one of them.
        QTest::newRow("DISPLAY") << QString() << u"server"_qs << std::optional<QString>();
        QTest::newRow("-display over DISPLAY") << u"server"_qs << noServer << std::optional<QString>();
        // DISPLAY names the live server here, so a failure proves the option's display was the one
        // opened.
        QTest::newRow("-display without a server over DISPLAY")
            << noServer << u"server"_qs << std::optional(u"cannot open the X display ':987'."_qs);
    }

    void opensTheDisplayQtOpens()
    {
        QFETCH(QString, displayOption);
        QFETCH(QString, display);
        QFETCH(std::optional<QString>, failure);
        if (QFileInfo::exists(u"/tmp/.X11-unix/X987"_qs))
            QSKIP("a server listens on :987");
        // Every row needs the live server, so one is started up front and shared by both settings.
        const XScreen screen;
        if (!screen.isUp())
            QSKIP("no Xvfb");
        const QString server = screen.environment().value(u"DISPLAY"_qs);
        CommandLine command;
        // Either setting can name the live server or a literal display, depending on the row.
        command.display = displayOption == u"server" ? server : displayOption;
        const QProcessEnvironment environment = variables({u"DISPLAY="_qs + (display == u"server" ? server : display)});
        // This overload works out the platforms and installed plugins itself. X is taken to be the
        // only platform tried, since no QT_QPA_PLATFORM or Wayland variable is set.
        QCOMPARE(DisplayCheck::failure(command, environment), failure);
    }
};

// Runs under QCoreApplication, so the test loads no platform plugin of its own while it checks
// them.
QTEST_GUILESS_MAIN(tst_DisplayCheck)
#include "tst_DisplayCheck.moc"
