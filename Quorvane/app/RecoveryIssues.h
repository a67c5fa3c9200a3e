// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QString>

/**
 * @brief The explanations that the recovery of interrupted registry changes leaves on a project,
 * and the test that tells them apart from what a flow wrote.
 *
 * Flows also mark their own explanations for registry review (a rolled-back registration, a
 * rename whose metadata could not be saved), and those must stay until a later operation on the
 * project succeeds: the user would otherwise never learn why the operation failed. Recovery
 * clears only what it wrote itself, once the project has no interrupted change left.
 */
namespace RecoveryIssues {

/// An interrupted unregister found its name still registered; the intent was dropped.
[[nodiscard]] QString unregisterKept();
/// An interrupted unregister found its name gone, but the metadata could not be removed.
[[nodiscard]] QString unregisterMetadataReadOnly();
/// An interrupted removal found its name still registered; the intent was dropped.
[[nodiscard]] QString removalKept();
/// An interrupted removal found its name gone, but the metadata could not be removed.
[[nodiscard]] QString removalMetadataReadOnly();
/// Claude holds only the new name of an interrupted rename, but the metadata could not move.
[[nodiscard]] QString renameMetadataReadOnly();
/// Claude holds only the new name of an interrupted rename, but the project could not be renamed.
[[nodiscard]] QString renameProjectNotSaved();
/// Both names of an interrupted rename are registered.
[[nodiscard]] QString renameBothNames();
/// Neither name of an interrupted rename is registered.
[[nodiscard]] QString renameNeitherName();
/// Claude holds only the old name of an interrupted rename; the intent was dropped.
[[nodiscard]] QString renameOriginalKept();

/// Whether `issue` is one of the explanations above.
[[nodiscard]] bool isRecoveryIssue(const QString &issue);

} // namespace RecoveryIssues
