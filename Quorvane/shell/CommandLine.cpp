// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/CommandLine.h"

#include <QCommandLineParser>

CommandLine CommandLine::parse(const QStringList &arguments, const QString &version)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Manages the Webflow MCP connections of Claude Code from a tray icon and its panel.\n"
        "\n"
        "One copy runs per user: started again, it opens the running copy's panel and ends.\n"
        "Bind \"quorvane --toggle\" to a keyboard shortcut to show or hide the panel."));
    // Our own help and version options: Qt's add the Qt options to help, which this program does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and end."));
    const QCommandLineOption showVersion({QStringLiteral("v"), QStringLiteral("version")},
                                         QStringLiteral("Show the version and end."));
    const QCommandLineOption toggle(QStringLiteral("toggle"), QStringLiteral("Show or hide the running copy's panel and end."));
    parser.addOptions({help, showVersion, toggle});

    const QString retry = QStringLiteral(" Try \"quorvane --help\".");
    if (!parser.parse(arguments))
        return {Action::refuse, parser.errorText() + retry};
    if (parser.isSet(help)) {
        // Without an application object the parser knows no program name for its usage line.
        const QString options = parser.helpText().section(u'\n', 1);
        return {Action::help, QStringLiteral("Usage: quorvane [options]\n") + options};
    }
    if (parser.isSet(showVersion))
        return {Action::version, QStringLiteral("Quorvane %1\n").arg(version)};
    if (!parser.positionalArguments().isEmpty())
        return {Action::refuse, QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()) + retry};
    return {parser.isSet(toggle) ? Action::toggle : Action::run, {}};
}
