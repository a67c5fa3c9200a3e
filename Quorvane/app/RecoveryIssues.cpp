// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/RecoveryIssues.h"

#include <algorithm>
#include <array>

namespace RecoveryIssues {

// Each text returned here is also the key that isRecoveryIssue compares against, so editing its
// wording changes which stored issues count as recovery's own.
QString unregisterKept()
{
    return QStringLiteral("The interrupted unregister did not change Claude's registry. The connection was kept; "
                          "retry the action if you still want to disconnect it.");
}

QString unregisterMetadataReadOnly()
{
    return QStringLiteral("Claude no longer has this registration, but local connection metadata is read-only. "
                          "Restore persistence, then refresh to finish recovery.");
}

QString removalKept()
{
    return QStringLiteral("The interrupted removal did not change Claude's registry. The project was kept; use "
                          "Remove Project again if you still want to remove it.");
}

QString removalMetadataReadOnly()
{
    return QStringLiteral("Claude removed this registration, but local connection metadata is read-only. Restore "
                          "persistence, then refresh to finish removing the project.");
}

QString renameMetadataReadOnly()
{
    return QStringLiteral("Claude completed the rename, but local connection metadata is read-only. Restore "
                          "persistence, then refresh to finish recovery.");
}

QString renameProjectNotSaved()
{
    return QStringLiteral("Claude completed the rename, but the project could not be updated locally. Restore "
                          "project persistence, then refresh.");
}

QString renameBothNames()
{
    return QStringLiteral("Both the old and new MCP names exist after an interrupted rename. Remove the unintended "
                          "registration, then refresh to finish recovery.");
}

QString renameNeitherName()
{
    return QStringLiteral("Neither MCP name exists after an interrupted rename. Restore either the old or new "
                          "registration, then refresh to finish recovery.");
}

QString renameOriginalKept()
{
    return QStringLiteral("The interrupted rename left the original registration intact. Retry Rename MCP if you "
                          "still want the new name.");
}

// Linear search over nine short texts; the cost is negligible for a per-project check.
bool isRecoveryIssue(const QString &issue)
{
    // The list is rebuilt on each call from the same functions that produce the texts, so any text
    // added above must also be added here or it will not be recognized.
    const std::array own{unregisterKept(),         unregisterMetadataReadOnly(), removalKept(),
                         removalMetadataReadOnly(), renameMetadataReadOnly(),     renameProjectNotSaved(),
                         renameBothNames(),         renameNeitherName(),          renameOriginalKept()};
    // Matches only an exact, case-sensitive equality with a whole text. An empty string, or a
    // flow's explanation that differs by even one character, answers false. An issue saved with a
    // wording that has since been edited no longer matches either.
    return std::find(own.cbegin(), own.cend(), issue) != own.cend();
}

} // namespace RecoveryIssues
