// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QString>
#include <QStringList>

/// What a process has mapped from disk, to see which libraries a view loaded: a library stays
/// mapped once loaded, so only a fresh process says what one view needs.
namespace MappedFiles {

/// The files mapped into process @p pid (this one without it) whose path holds @p part, ignoring
/// case; each once.
[[nodiscard]] QStringList matching(const QString &part, qint64 pid = 0);

/// The Qt Quick Controls files a process has mapped: the templates' library and plugin, and the
/// controls' library with its styles' plugins, which a view that loads no Controls style needs none of.
struct QuickControls
{
    qsizetype templates = 0;
    qsizetype controls = 0;
};
[[nodiscard]] QuickControls quickControls(qint64 pid = 0);

} // namespace MappedFiles
