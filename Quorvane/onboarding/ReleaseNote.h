// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QString>

#include <optional>

/**
 * @brief One note of the release-notes card: a line of the catalog and, when its version has
 * one at that place, the name of the icon drawn beside it. The text is its identity.
 */
struct ReleaseNote
{
    QString text;
    std::optional<QString> symbol;

    bool operator==(const ReleaseNote &) const = default;
};
