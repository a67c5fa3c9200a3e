// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QString>

#include <optional>

/**
 * @brief Digits typed into one part of the picker's time field, as a clock's field takes them:
 * "1" then "4" makes 14; a digit that no second digit could extend ("7" for the hour) stands
 * alone at once; a second digit that would leave the part's range starts the part afresh.
 */
namespace TimePartEntry {

/// Which part takes the digits, and so its range: 0–23, 1–12 or 0–59.
enum class Part { Hour24, Hour12, Minute };

struct Result
{
    /// The part's new value; none while the digits so far make no value of the range (a "0" in
    /// the twelve-hour field).
    std::optional<int> value;
    /// The digits kept for the next one to extend; empty once the part is complete.
    QString pending;
    /// The part is complete: the field moves on to the next part.
    bool complete = false;

    bool operator==(const Result &) const = default;
};

/// The part after @p digit (0–9) is typed, with @p pending the digits typed into it before.
[[nodiscard]] Result type(Part part, const QString &pending, int digit);

} // namespace TimePartEntry
