// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

/**
 * @brief The two named styles the panel shows moments in, worked out from the locale's own
 * formats: the abbreviated date ("Jun 3, 2026", "3. Juni 2026") and the shortened time ("1:05 PM",
 * "13:05").
 *
 * Qt's locales carry a short and a long format only. The abbreviated date is the long one without
 * its weekday and with the month's name abbreviated; the shortened time is the short one without
 * seconds, fractions or zone, which some locales (the C locale among them) put there.
 */
namespace DateTimeStyles {

/// The locale's abbreviated date format, in QLocale's format letters.
[[nodiscard]] QString abbreviatedDateFormat(const QLocale &locale);
/// The locale's shortened time format: hours, minutes and the day period where the locale has one.
[[nodiscard]] QString shortenedTimeFormat(const QLocale &locale);

[[nodiscard]] QString abbreviatedDate(const QLocale &locale, QDate date);
[[nodiscard]] QString shortenedTime(const QLocale &locale, QTime time);
/// The moment's date and time of day as they stand, in the two styles: "Jun 3, 2026, 1:05 PM".
[[nodiscard]] QString abbreviatedDateShortenedTime(const QLocale &locale, const QDateTime &moment);

} // namespace DateTimeStyles
