// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTest>

namespace {

// Appended to every refusal message, both by the parser and on standard error.
const QString retry = QStringLiteral(" Try \"quorvane --help\".");

/// Whether the Qt the program runs with has a Wayland platform (Debian's qt6-wayland).
bool qtHasWayland()
{
    // Lists the Qt plugins' platforms folder for any entry whose name contains "wayland". If the
    // folder is missing or has no such entry, the result is false.
    return !QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"), QStringLiteral("*wayland*"))
                .isEmpty();
}

} // namespace

// The program's own command line, run as a user would in a terminal with no display at all: what
// it answers must not need one, and a refused command starts nothing.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Qt's own options are Qt's, with their values, whatever those read like; ours keep working
    // beside them, and what neither takes is refused as before.
    void parses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("text");
        // Absent means no -platform option was given; an empty string means it was given with an
        // empty value. The parser keeps these two cases apart.
        QTest::addColumn<std::optional<QString>>("platform");
        // Empty when no display option was given.
        QTest::addColumn<QString>("display");

        using Action = CommandLine::Action;
        using Platform = std::optional<QString>;
        const QString help = QStringLiteral("Usage: quorvane [options]");
        const QString version = QStringLiteral("Quorvane 1.2.3");
        // No arguments at all starts the program.
        QTest::newRow("nothing") << QStringList{} << Action::run << QString() << Platform() << QString();
        // Qt's single-dash form; the value is the next argument.
        QTest::newRow("-platform") << QStringList{u"-platform"_qs, u"offscreen"_qs} << Action::run << QString()
                                   << Platform(u"offscreen"_qs) << QString();
        // The double-dash spelling is also accepted, and the value is kept whole, including the
        // options after the colon.
        QTest::newRow("--platform with options") << QStringList{u"--platform"_qs, u"xcb:nodpi"_qs} << Action::run
                                                 << QString() << Platform(u"xcb:nodpi"_qs) << QString();
        // When -platform is repeated, the last one wins: xcb replaces wayland.
        QTest::newRow("the last -platform") << QStringList{u"-platform"_qs, u"wayland"_qs, u"-platform"_qs, u"xcb"_qs}
                                            << Action::run << QString() << Platform(u"xcb"_qs) << QString();
        // Given empty, it names no platform: Qt then has none to try.
        QTest::newRow("-platform empty") << QStringList{u"-platform"_qs, u"xcb"_qs, u"-platform"_qs, QString()} << Action::run
                                         << QString() << Platform(u""_qs) << QString();
        // One of Qt's options and one of ours in the same command: the display is taken and the
        // toggle action still applies.
        QTest::newRow("-display and --toggle") << QStringList{u"-display"_qs, u":3"_qs, u"--toggle"_qs} << Action::toggle
                                               << QString() << Platform() << u":3"_qs;
        QTest::newRow("--display") << QStringList{u"--display"_qs, u"host:1.0"_qs} << Action::run << QString()
                                   << Platform() << u"host:1.0"_qs;
        // Each option of Qt's that takes a value is followed by one here, while -reverse,
        // -testability, -widgetcount, -nograb and --dograb take none. The parser has to know which
        // options take a value; otherwise a value would be refused as an unexpected argument, or a
        // word would be swallowed.
        QTest::newRow("every other option of Qt's, with its value")
            << QStringList{u"-platformpluginpath"_qs, u"/opt/plugins"_qs, u"-platformtheme"_qs, u"gtk3"_qs,
                           u"-plugin"_qs, u"evdevtouch"_qs, u"-qmljsdebugger"_qs, u"port:3768"_qs,
                           u"-qmljsdebugger=port:3769,block"_qs, u"-qwindowgeometry"_qs, u"640x480+0+0"_qs,
                           u"-qwindowicon"_qs, u"quorvane"_qs, u"-qwindowtitle"_qs, u"Panel"_qs, u"-reverse"_qs,
                           u"-session"_qs, u"1a2b_3c"_qs, u"-style"_qs, u"fusion"_qs, u"-style=fusion"_qs,
                           u"-stylesheet"_qs, u"/tmp/a.qss"_qs, u"--stylesheet=/tmp/b.qss"_qs, u"-testability"_qs,
                           u"-widgetcount"_qs, u"-geometry"_qs, u"300x200"_qs, u"-title"_qs, u"Panel"_qs,
                           u"-icon"_qs, u"quorvane"_qs, u"-name"_qs, u"quorvane"_qs, u"-visual"_qs, u"0x21"_qs,
                           u"-nograb"_qs, u"--dograb"_qs}
            << Action::run << QString() << Platform() << QString();
        // -qwindowtitle consumes --version and -platform consumes --help as their values, so
        // neither of our options fires, and the platform becomes the literal text --help.
        QTest::newRow("a value that reads as our option is Qt's")
            << QStringList{u"-qwindowtitle"_qs, u"--version"_qs, u"-platform"_qs, u"--help"_qs} << Action::run
            << QString() << Platform(u"--help"_qs) << QString();
        // -session takes a value, so "somewhere" is accepted as its value; compare the row below,
        // where -reverse leaves the same word stray.
        QTest::newRow("a value that reads as an argument is Qt's")
            << QStringList{u"-session"_qs, u"somewhere"_qs} << Action::run << QString() << Platform() << QString();
        // Help is found after a Qt option and its value, and the text starts with the usage line.
        QTest::newRow("--help beside Qt's options") << QStringList{u"-style"_qs, u"fusion"_qs, u"--help"_qs} << Action::help
                                                    << help << Platform() << QString();
        // The short version flag also works after a Qt flag that takes no value.
        QTest::newRow("-v beside Qt's options") << QStringList{u"-reverse"_qs, u"-v"_qs} << Action::version << version
                                                << Platform() << QString();
        QTest::newRow("-h") << QStringList{u"-h"_qs} << Action::help << help << Platform() << QString();
        // -platform as the last argument has no value to take, so it is refused.
        QTest::newRow("a value missing") << QStringList{u"-platform"_qs} << Action::refuse
                                         << u"Missing value after '-platform'."_qs + retry << Platform() << QString();
        // Our own --display is refused the same way when it comes last.
        QTest::newRow("a value missing after our option")
            << QStringList{u"--toggle"_qs, u"--display"_qs} << Action::refuse
            << u"Missing value after '--display'."_qs + retry << Platform() << QString();
        // The message names the option without its dashes, whether it was given with one dash or
        // two.
        QTest::newRow("an unknown word, whole") << QStringList{u"-frobnicate"_qs} << Action::refuse
                                                << u"Unknown option 'frobnicate'."_qs + retry << Platform() << QString();
        QTest::newRow("an unknown option beside Qt's")
            << QStringList{u"-platform"_qs, u"xcb"_qs, u"--frobnicate"_qs} << Action::refuse
            << u"Unknown option 'frobnicate'."_qs + retry << Platform() << QString();
        // Qt takes -platform's value only as the next argument, and no longer takes Qt 4's -sync.
        QTest::newRow("-platform=") << QStringList{u"-platform=xcb"_qs} << Action::refuse
                                    << u"Unknown option 'platform'."_qs + retry << Platform() << QString();
        QTest::newRow("-sync") << QStringList{u"-sync"_qs} << Action::refuse << u"Unknown option 'sync'."_qs + retry
                               << Platform() << QString();
        // -reverse takes no value, so the word after it is a stray argument.
        QTest::newRow("an argument after Qt's option")
            << QStringList{u"-reverse"_qs, u"somewhere"_qs} << Action::refuse
            << u"Unexpected argument 'somewhere'."_qs + retry << Platform() << QString();
    }

    void parses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, platform);
        QFETCH(QString, display);

        // The program name is prepended as argv[0]. "1.2.3" is the version passed in, which the
        // version row expects to read back as "Quorvane 1.2.3".
        const CommandLine command = CommandLine::parse(QStringList{u"quorvane"_qs} + arguments, u"1.2.3"_qs);
        QCOMPARE(command.action, action);
        // Only the first line of the text is compared, so the help text can run on past its usage
        // line.
        QCOMPARE(command.text.section(u'\n', 0, 0), text);
        QCOMPARE(command.platform, platform);
        QCOMPARE(command.display, display);
        // The folder of platforms Qt is given, where the check of the platforms looks too.
        QCOMPARE(command.platformPluginPath, arguments.contains(u"-platformpluginpath"_qs) ? u"/opt/plugins"_qs : QString());
    }

    // Rows for the built program run as a separate process: the exit code (0 for answers, 2 for
    // refusals, 1 for a start that cannot open a platform), the first line it writes, and a
    // fragment the output must also contain.
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<QByteArray>("alsoSays");

        const QByteArray usage = "Usage: quorvane [options]";
        // A display number no test's X server takes: they count up from 0.
        const QString noServer = QStringLiteral(":987");
        // A socket file for display 987 means an X server is there, and the dead-display rows
        // would then connect. QSKIP in a data function skips the whole test function.
        if (QFileInfo::exists(u"/tmp/.X11-unix/X987"_qs))
            QSKIP("a server listens on :987");
        // An empty list adds nothing, and answers() strips DISPLAY and the other display
        // variables, so no display is named at all.
        const QStringList noDisplay;
        const QStringList deadDisplay{u"DISPLAY="_qs + noServer};
        const QByteArray cannotOpen = "cannot open the X display '" + noServer.toLatin1() + "'.";
        // Adjacent string literals are joined, so the build must define QUORVANE_EXPECTED_VERSION
        // as a quoted string.
        const QByteArray version = "Quorvane " QUORVANE_EXPECTED_VERSION;
        // An empty alsoSays passes for any output; these fragments check that the help text goes
        // on past its usage line.
        QTest::newRow("--help") << QStringList{u"--help"_qs} << noDisplay << 0 << usage << QByteArray("--toggle");
        QTest::newRow("-h") << QStringList{u"-h"_qs} << noDisplay << 0 << usage << QByteArray("opens the running copy's panel");
        // Help is answered even beside a toggle and an unexpected argument.
        QTest::newRow("help wins over the rest") << QStringList{u"--toggle"_qs, u"--help"_qs, u"extra"_qs} << noDisplay << 0
                                                 << usage << QByteArray("keyboard shortcut");
        QTest::newRow("--version") << QStringList{u"--version"_qs} << noDisplay << 0 << version << QByteArray();
        QTest::newRow("-v") << QStringList{u"-v"_qs} << noDisplay << 0 << version << QByteArray();
        // Refusals exit with 2, and the message is prefixed with the program name.
        QTest::newRow("unknown option") << QStringList{u"--frobnicate"_qs} << noDisplay << 2
                                        << QByteArray("quorvane: Unknown option 'frobnicate'. Try \"quorvane --help\".")
                                        << QByteArray();
        QTest::newRow("extra argument") << QStringList{u"somewhere"_qs} << noDisplay << 2
                                        << QByteArray("quorvane: Unexpected argument 'somewhere'. Try \"quorvane --help\".")
                                        << QByteArray();
        QTest::newRow("extra argument after --toggle")
            << QStringList{u"--toggle"_qs, u"now"_qs} << noDisplay << 2
            << QByteArray("quorvane: Unexpected argument 'now'. Try \"quorvane --help\".") << QByteArray();
        // --toggle takes no value, so one given with = is refused.
        QTest::newRow("value given to --toggle")
            << QStringList{u"--toggle=yes"_qs} << noDisplay << 2
            << QByteArray("quorvane: Unexpected value after '--toggle'. Try \"quorvane --help\".") << QByteArray();
        // Qt's options and their values are taken without starting anything, and the version is
        // still answered.
        QTest::newRow("Qt's options with --version")
            << QStringList{u"-platform"_qs, u"offscreen"_qs, u"-style"_qs, u"fusion"_qs, u"--version"_qs} << noDisplay
            << 0 << version << QByteArray();
        // Nothing listens on the display, and Qt would abort its start: a start that cannot open its
        // display fails in one line.
        QTest::newRow("no display named") << QStringList{} << noDisplay << 1
                                          << QByteArray("quorvane: no X display to open: DISPLAY is not set.")
                                          << QByteArray();
        // From here on, a start that cannot open its platform exits with 1. A DISPLAY naming a
        // display with no server is reported with the display's name.
        QTest::newRow("DISPLAY without a server") << QStringList{} << deadDisplay << 1 << "quorvane: " + cannotOpen
                                                  << QByteArray();
        // Our -display option names the dead display instead of the environment.
        QTest::newRow("-display without a server")
            << QStringList{u"-display"_qs, noServer} << noDisplay << 1 << "quorvane: " + cannotOpen << QByteArray();
        // Naming the X platform explicitly gives the same message as reaching it by default.
        QTest::newRow("the X platform named, without a server")
            << QStringList{u"-platform"_qs, u"xcb"_qs} << deadDisplay << 1 << "quorvane: " + cannotOpen << QByteArray();
        // So does a start none of whose platforms Qt has: Qt tries Wayland first in a Wayland
        // session, and this Qt has no Wayland platform unless one was installed beside it.
        const QByteArray noWayland = "quorvane: Qt's platform 'wayland' is not installed";
        // With WAYLAND_DISPLAY set, Wayland is tried first and then X. Both failures are joined by
        // a semicolon into one line.
        QTest::newRow("a Wayland display and no X display")
            << QStringList{} << QStringList{u"WAYLAND_DISPLAY=wayland-0"_qs} << 1
            << noWayland + "; no X display to open: DISPLAY is not set." << QByteArray();
        // XDG_SESSION_TYPE=wayland also puts Wayland first, ahead of the dead X display.
        QTest::newRow("a Wayland session and an X display without a server")
            << QStringList{} << deadDisplay + QStringList{u"XDG_SESSION_TYPE=wayland"_qs} << 1 << noWayland + "; " + cannotOpen
            << QByteArray();
        // Only Wayland is named, so there is no X attempt and the line ends after the Wayland
        // failure.
        QTest::newRow("QT_QPA_PLATFORM=wayland") << QStringList{} << QStringList{u"QT_QPA_PLATFORM=wayland"_qs} << 1
                                                 << noWayland + "." << QByteArray();
        // QT_QPA_PLATFORM lists platforms separated by semicolons, tried in order.
        QTest::newRow("QT_QPA_PLATFORM with Wayland, then X without a server")
            << QStringList{} << deadDisplay + QStringList{u"QT_QPA_PLATFORM=wayland;xcb"_qs} << 1
            << noWayland + "; " + cannotOpen << QByteArray();
        QTest::newRow("-platform wayland") << QStringList{u"-platform"_qs, u"wayland"_qs} << noDisplay << 1 << noWayland + "."
                                           << QByteArray();
        // The -platform option overrides QT_QPA_PLATFORM=offscreen. Upper-case XCB is still taken
        // as X, and the options after the colon do not appear in the message.
        QTest::newRow("-platform with Wayland, then X with its options")
            << QStringList{u"--platform"_qs, u"wayland:nodecor;XCB:nodpi"_qs} << QStringList{u"QT_QPA_PLATFORM=offscreen"_qs}
            << 1 << noWayland + "; no X display to open: DISPLAY is not set." << QByteArray();
        // The named platform is the only one tried, so the DISPLAY that is set plays no part.
        QTest::newRow("a platform Qt does not have")
            << QStringList{} << QStringList{u"QT_QPA_PLATFORM=nosuch"_qs, u"DISPLAY=:0"_qs} << 1
            << QByteArray("quorvane: Qt's platform 'nosuch' is not installed.") << QByteArray();
        // A lone semicolon splits into empty names only, which leaves nothing to try.
        QTest::newRow("-platform naming none") << QStringList{u"-platform"_qs, u";"_qs} << noDisplay << 1
                                               << QByteArray("quorvane: no Qt platform to start on is named.") << QByteArray();
        // An empty -platform is refused even though DISPLAY is set, because Qt would have no
        // platform to try.
        QTest::newRow("-platform empty") << QStringList{u"-platform"_qs, QString()} << QStringList{u"DISPLAY=:0"_qs} << 1
                                         << QByteArray("quorvane: no Qt platform to start on is named.") << QByteArray();
    }

    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, firstLine);
        QFETCH(QByteArray, alsoSays);
        // The Wayland rows expect Wayland to be missing, so they are skipped on a Qt that has it
        // installed.
        if (firstLine.contains("'wayland' is not installed") && qtHasWayland())
            QSKIP("this Qt has a Wayland platform");

        QProcess process;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // Drops the host's display and platform variables so that only each row's own environment
        // decides how the program starts.
        for (const QString &name : {u"DISPLAY"_qs, u"WAYLAND_DISPLAY"_qs, u"XDG_SESSION_TYPE"_qs, u"QT_QPA_PLATFORM"_qs,
                                    u"QUORVANE_SMOKE"_qs})
            variables.remove(name);
        // Splits at the first '=' only, so a value may itself contain '='.
        for (const QString &variable : environment)
            variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        // No session bus: a program that started after all could not reach another test's running copy.
        variables.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, u"unix:path=/nonexistent"_qs);
        process.setProcessEnvironment(variables);
        // QUORVANE_BINARY is the built program's path, given at build time as a string.
        process.start(QStringLiteral(QUORVANE_BINARY), arguments);
        // waitForFinished returns false on a 60-second timeout or a failed start, and either fails
        // the row.
        QVERIFY(process.waitForFinished(60000));
        const QByteArray standardOutput = process.readAllStandardOutput();
        const QByteArray standardError = process.readAllStandardError();
        // A crash or abort fails the row, with standard error as the message.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit, standardError);
        QCOMPARE(process.exitCode(), exitCode);
        // Answers go to standard output; a refusal is one line on standard error and nothing else.
        const QByteArray &said = exitCode == 0 ? standardOutput : standardError;
        // indexOf gives -1 when there is no newline, and left(-1) then returns the whole output,
        // so a single unterminated line still compares.
        QCOMPARE(said.left(said.indexOf('\n')), firstLine);
        QVERIFY2(said.contains(alsoSays), said);
        if (exitCode != 0) {
            // A failure message is exactly one line ending in a newline.
            QCOMPARE(said.count('\n'), 1);
            QVERIFY2(standardOutput.isEmpty(), standardOutput);
        } else {
            // A successful answer writes nothing to standard error.
            QVERIFY2(standardError.isEmpty(), standardError);
        }
    }
};

// Only a QCoreApplication is created, so the test process itself needs no display.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
