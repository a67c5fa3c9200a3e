// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QString>
#include <QStringList>

/// What this process has mapped from disk, for the tests of which libraries a view loads: a
/// library another test of the same process loaded stays mapped.
namespace MappedFiles {

/// The mapped files whose path holds @p part, ignoring case; each once.
[[nodiscard]] QStringList matching(const QString &part);

} // namespace MappedFiles
