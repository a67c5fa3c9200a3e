// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/TimePartEntry.h"

namespace TimePartEntry {

namespace {

struct Range
{
    int lowest;
    int highest;

    [[nodiscard]] bool holds(int value) const { return value >= lowest && value <= highest; }
};

Range rangeOf(Part part)
{
    switch (part) {
    case Part::Hour24:
        return {0, 23};
    case Part::Hour12:
        return {1, 12};
    case Part::Minute:
        break;
    }
    return {0, 59};
}

} // namespace

Result type(Part part, const QString &pending, int digit)
{
    if (digit < 0 || digit > 9)
        return {std::nullopt, pending, false};
    const Range range = rangeOf(part);
    if (pending.size() == 1) {
        const int both = pending.toInt() * 10 + digit;
        if (range.holds(both))
            return {both, QString(), true};
    }
    // A first digit, or one that the digit before cannot take: it starts the part. It waits for
    // a second one only when some second digit would still make a value of the range.
    const std::optional<int> value = range.holds(digit) ? std::optional(digit) : std::nullopt;
    if (digit * 10 <= range.highest)
        return {value, QString::number(digit), false};
    return {value, QString(), true};
}

} // namespace TimePartEntry
