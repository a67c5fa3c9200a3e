// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/**
 * @brief What the program's command line asks for, read before anything needs a display, so that
 * `--help`, `--version` and a mistyped option answer in a terminal without starting the tray.
 *
 * Qt's own options (`-platform`, `-display`, `-style` and the rest its application objects take
 * off the command line) are accepted with their values and left in the arguments for Qt.
 */
struct CommandLine
{
    enum class Action { run, toggle, help, version, refuse };

    /// `arguments` as the program got them, its own name first; `version` the one `--version` shows.
    [[nodiscard]] static CommandLine parse(const QStringList &arguments, const QString &version);

    Action action = Action::run;
    /// What help and version print, or the one line a refusal says; empty otherwise.
    QString text;
    /// The values of Qt's `-platform`, `-platformpluginpath` and `-display`, the last given of each;
    /// the platform absent, the others empty, when not given.
    std::optional<QString> platform;
    QString platformPluginPath;
    QString display;
};
