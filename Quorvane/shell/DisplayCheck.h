// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QString>

#include <optional>

class QProcessEnvironment;
struct CommandLine;

/**
 * @brief Whether a start can open its display, asked before the application object is made: when
 * the one platform Qt would try cannot connect, Qt ends the process with an abort and a page of
 * advice, where a terminal should get one line and a failure status.
 */
struct DisplayCheck
{
    /// The X display Qt's platform choice will open, as Qt 6 makes that choice from the command
    /// line and the environment; empty when none is named. Absent when Qt may try another platform
    /// (Wayland, offscreen), whose failures are Qt's to tell.
    [[nodiscard]] static std::optional<QString> xDisplay(const CommandLine &command, const QProcessEnvironment &environment);

    /// The line saying that the X display `name` (empty: none named) cannot be opened; absent when it can.
    [[nodiscard]] static std::optional<QString> failureToOpen(const QString &name);
};
