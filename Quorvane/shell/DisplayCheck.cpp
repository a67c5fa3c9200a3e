// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/DisplayCheck.h"

#include "shell/CommandLine.h"

#include <QProcessEnvironment>

#include <xcb/xcb.h>

std::optional<QString> DisplayCheck::xDisplay(const CommandLine &command, const QProcessEnvironment &environment)
{
    // Qt takes the -platform option, else QT_QPA_PLATFORM, else its default: X, after Wayland in
    // a Wayland session. A choice is a list of platforms separated by ';', each a name and then
    // its own options after ':', and Qt tries them in turn.
    QString choice = command.platform;
    if (choice.isEmpty())
        choice = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (choice.isEmpty()) {
        if (environment.contains(QStringLiteral("WAYLAND_DISPLAY"))
            || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1StringView("wayland"))
            return std::nullopt;
        choice = QStringLiteral("xcb");
    }
    const QStringList platforms = choice.split(u';', Qt::SkipEmptyParts);
    if (platforms.isEmpty())
        return std::nullopt;
    for (const QString &platform : platforms) {
        if (platform.section(u':', 0, 0).compare(QLatin1StringView("xcb"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
    }
    return command.display.isEmpty() ? environment.value(QStringLiteral("DISPLAY")) : command.display;
}

std::optional<QString> DisplayCheck::failureToOpen(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("no X display to open: DISPLAY is not set.");
    // Qt's X platform opens the display the same way, through libxcb.
    xcb_connection_t *connection = xcb_connect(name.toLocal8Bit().constData(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return QStringLiteral("cannot open the X display '%1'.").arg(name);
    return std::nullopt;
}
