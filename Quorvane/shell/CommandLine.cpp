// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/CommandLine.h"

#include <QCommandLineParser>

#include <optional>

namespace {

enum class QtValue { none, next, nextOrAttached };

struct QtOption
{
    QLatin1StringView name;
    QtValue value;
};

// The options Qt's application objects take off the command line themselves (QCoreApplication,
// QGuiApplication with its X platform, and QApplication), which it documents for every program.
// Qt reads each with one dash or two; a value is the argument that follows, whatever it reads, and
// for some also the text after "=".
constexpr QtOption qtOptions[] = {
    {QLatin1StringView("platform"), QtValue::next},
    {QLatin1StringView("platformpluginpath"), QtValue::next},
    {QLatin1StringView("platformtheme"), QtValue::next},
    {QLatin1StringView("plugin"), QtValue::next},
    {QLatin1StringView("qmljsdebugger"), QtValue::nextOrAttached},
    {QLatin1StringView("qwindowgeometry"), QtValue::next},
    {QLatin1StringView("qwindowicon"), QtValue::next},
    {QLatin1StringView("qwindowtitle"), QtValue::next},
    {QLatin1StringView("reverse"), QtValue::none},
    {QLatin1StringView("session"), QtValue::next},
    {QLatin1StringView("style"), QtValue::nextOrAttached},
    {QLatin1StringView("stylesheet"), QtValue::nextOrAttached},
    {QLatin1StringView("testability"), QtValue::none},
    {QLatin1StringView("widgetcount"), QtValue::none},
    // The X platform's.
    {QLatin1StringView("display"), QtValue::next},
    {QLatin1StringView("geometry"), QtValue::next},
    {QLatin1StringView("title"), QtValue::next},
    {QLatin1StringView("icon"), QtValue::next},
    {QLatin1StringView("name"), QtValue::next},
    {QLatin1StringView("visual"), QtValue::next},
    {QLatin1StringView("nograb"), QtValue::none},
    {QLatin1StringView("dograb"), QtValue::none},
};

struct QtArgument
{
    QLatin1StringView name;
    bool valueFollows;
};

// The Qt option `argument` is, if any, and whether its value is the next argument.
std::optional<QtArgument> qtArgument(const QString &argument)
{
    if (!argument.startsWith(u'-'))
        return std::nullopt;
    const QStringView word = QStringView(argument).mid(argument.startsWith(QLatin1StringView("--")) ? 2 : 1);
    for (const QtOption &option : qtOptions) {
        if (word == option.name)
            return QtArgument{option.name, option.value != QtValue::none};
        if (option.value == QtValue::nextOrAttached && word.startsWith(option.name)
            && word.mid(option.name.size()).startsWith(u'='))
            return QtArgument{option.name, false};
    }
    return std::nullopt;
}

CommandLine answer(CommandLine::Action action, const QString &text)
{
    CommandLine line;
    line.action = action;
    line.text = text;
    return line;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments, const QString &version)
{
    const QString retry = QStringLiteral(" Try \"quorvane --help\".");

    // Qt's options go to Qt, which takes them off the command line when the application object is
    // made; ours are what remains.
    QStringList ours = arguments.mid(0, 1);
    std::optional<QString> platform;
    QString platformPluginPath;
    QString display;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const std::optional<QtArgument> qt = qtArgument(argument);
        if (!qt) {
            ours << argument;
            continue;
        }
        if (!qt->valueFollows)
            continue;
        if (++i == arguments.size())
            return answer(Action::refuse, QStringLiteral("Missing value after '%1'.").arg(argument) + retry);
        if (qt->name == QLatin1StringView("platform"))
            platform = arguments.at(i);
        else if (qt->name == QLatin1StringView("platformpluginpath"))
            platformPluginPath = arguments.at(i);
        else if (qt->name == QLatin1StringView("display"))
            display = arguments.at(i);
    }

    QCommandLineParser parser;
    // "-name" is one option, as Qt reads its own, not the letters n, a, m and e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Manages the Webflow MCP connections of Claude Code from a tray icon and its panel.\n"
        "\n"
        "One copy runs per user: started again, it opens the running copy's panel and ends.\n"
        "Bind \"quorvane --toggle\" to a keyboard shortcut to show or hide the panel."));
    // Our own help and version options: Qt's add the Qt options to help, which this program leaves to Qt.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and end."));
    const QCommandLineOption showVersion({QStringLiteral("v"), QStringLiteral("version")},
                                         QStringLiteral("Show the version and end."));
    const QCommandLineOption toggle(QStringLiteral("toggle"), QStringLiteral("Show or hide the running copy's panel and end."));
    parser.addOptions({help, showVersion, toggle});

    if (!parser.parse(ours))
        return answer(Action::refuse, parser.errorText() + retry);
    if (parser.isSet(help)) {
        // Without an application object the parser knows no program name for its usage line.
        const QString options = parser.helpText().section(u'\n', 1);
        return answer(Action::help, QStringLiteral("Usage: quorvane [options]\n") + options);
    }
    if (parser.isSet(showVersion))
        return answer(Action::version, QStringLiteral("Quorvane %1\n").arg(version));
    if (!parser.positionalArguments().isEmpty()) {
        return answer(Action::refuse, QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst())
                                          + retry);
    }
    CommandLine line = answer(parser.isSet(toggle) ? Action::toggle : Action::run, {});
    line.platform = platform;
    line.platformPluginPath = platformPluginPath;
    line.display = display;
    return line;
}
