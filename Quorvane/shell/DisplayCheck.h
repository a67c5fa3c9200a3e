// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QProcessEnvironment;
struct CommandLine;

/**
 * @brief Whether a start can have a platform, asked before the application object is made: when
 * none of the platforms Qt would try can start (one not installed, an X display that does not
 * open), Qt ends the process with an abort and a page of advice, where a terminal should get one
 * line and a failure status.
 */
struct DisplayCheck
{
    /// The line saying why no platform Qt would try can start; absent when one can, or may.
    [[nodiscard]] static std::optional<QString> failure(const CommandLine &command, const QProcessEnvironment &environment);

    /// The platforms Qt will try, in its order, as Qt 6.4 chooses them from the command line and
    /// the environment: their names in lower case, without their options.
    [[nodiscard]] static QStringList platforms(const CommandLine &command, const QProcessEnvironment &environment);

    /// The names of the platforms installed where Qt looks for them, in lower case.
    [[nodiscard]] static QStringList installedPlatforms(const CommandLine &command, const QProcessEnvironment &environment);

    /// The line saying why none of `platforms` can start, given those `installed` and the X display
    /// `xDisplay` (empty: none named); absent when one can, or may: whether a platform other than
    /// X starts only Qt can tell, and it tells it itself.
    [[nodiscard]] static std::optional<QString> failure(const QStringList &platforms, const QStringList &installed,
                                                        const QString &xDisplay);
};
