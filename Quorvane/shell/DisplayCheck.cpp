// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/DisplayCheck.h"

#include "shell/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QProcessEnvironment>

#include <xcb/xcb.h>

namespace {

/// Why Qt's X platform cannot open the display `name` (empty: none named); absent when it can.
std::optional<QString> failureToOpen(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("no X display to open: DISPLAY is not set");
    // Qt's X platform opens the display the same way, through libxcb.
    xcb_connection_t *connection = xcb_connect(name.toLocal8Bit().constData(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return QStringLiteral("cannot open the X display '%1'").arg(name);
    return std::nullopt;
}

} // namespace

std::optional<QString> DisplayCheck::failure(const CommandLine &command, const QProcessEnvironment &environment)
{
    // Qt's X platform opens the display its -display option names, else DISPLAY's.
    const QString xDisplay = command.display.isEmpty() ? environment.value(QStringLiteral("DISPLAY")) : command.display;
    return failure(platforms(command, environment), installedPlatforms(command, environment), xDisplay);
}

QStringList DisplayCheck::platforms(const CommandLine &command, const QProcessEnvironment &environment)
{
    // Qt takes the -platform option, else QT_QPA_PLATFORM, else its default: X, after Wayland
    // when the session or a Wayland display says Wayland. A choice is a list of platforms
    // separated by ';', each a name and then its own options after ':', and Qt tries them in turn.
    QString choice = command.platform.value_or(environment.value(QStringLiteral("QT_QPA_PLATFORM")));
    if (!command.platform && choice.isEmpty()) {
        const bool wayland = environment.contains(QStringLiteral("WAYLAND_DISPLAY"))
            || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1StringView("wayland");
        choice = wayland ? QStringLiteral("wayland;xcb") : QStringLiteral("xcb");
    }
    QStringList names;
    for (const QString &platform : choice.split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = platform.split(u':', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            names.append(parts.constFirst().toLower());
    }
    return names;
}

QStringList DisplayCheck::installedPlatforms(const CommandLine &command, const QProcessEnvironment &environment)
{
    // Where Qt looks for its platforms: the plugin folders (the program's own folder among them),
    // and a folder of platforms named in the environment or on the command line.
    QStringList folders;
    QStringList pluginFolders = QCoreApplication::libraryPaths();
    pluginFolders << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    for (const QString &folder : std::as_const(pluginFolders))
        folders << folder + QStringLiteral("/platforms");
    const QString namedFolders[] = {environment.value(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH")),
                                    command.platformPluginPath};
    for (const QString &folder : namedFolders) {
        if (!folder.isEmpty())
            folders << folder << folder + QStringLiteral("/platforms");
    }
    QStringList names;
    for (const QString &folder : folders) {
        const QDir plugins(folder);
        for (const QString &file : plugins.entryList(QDir::Files)) {
            // Read from the plugin's file; the plugin itself is not loaded.
            const QJsonObject metaData = QPluginLoader(plugins.filePath(file)).metaData();
            for (const QJsonValue &key : metaData.value(QStringLiteral("MetaData"))[QStringLiteral("Keys")].toArray())
                names << key.toString().toLower();
        }
    }
    names.removeDuplicates();
    return names;
}

std::optional<QString> DisplayCheck::failure(const QStringList &platforms, const QStringList &installed, const QString &xDisplay)
{
    QStringList reasons;
    for (const QString &platform : platforms) {
        if (!installed.contains(platform)) {
            reasons << QStringLiteral("Qt's platform '%1' is not installed").arg(platform);
        } else if (platform != QLatin1StringView("xcb")) {
            // Whether it starts only Qt can tell, and it says why not itself.
            return std::nullopt;
        } else if (const std::optional<QString> cannotOpen = failureToOpen(xDisplay)) {
            reasons << *cannotOpen;
        } else {
            return std::nullopt;
        }
    }
    if (reasons.isEmpty())
        return QStringLiteral("no Qt platform to start on is named.");
    reasons.removeDuplicates();
    return reasons.join(QStringLiteral("; ")) + u'.';
}
