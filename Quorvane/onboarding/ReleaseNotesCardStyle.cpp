// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "onboarding/ReleaseNotesCardStyle.h"

#include "onboarding/ReleaseNotes.h"

#include <cmath>
#include <numbers>

namespace {

// Seconds per star pulse; starOpacity's sine completes one cycle per period.
constexpr double pulsePeriod = 2.6;
// Seconds per rim turn; rimAngle maps one period onto 360 degrees.
constexpr double turnPeriod = 8.0;

bool dark(KitPalette::Scheme scheme)
{
    return scheme == KitPalette::Scheme::Dark;
}

// The fraction of a period that `t` lies into it. Reducing the time first keeps the few
// significant digits a frame needs, where the whole count of periods would swallow them.
double intoPeriod(double t, double period)
{
    // fmod keeps the sign of t, so a negative time gives a negative fraction, and adding 1 brings
    // it into [0, 1). Example: t = -1 with period 8 gives r = -0.125, returned as 0.875.
    const double r = std::fmod(t, period) / period;
    return r < 0 ? r + 1 : r;
}

} // namespace

ReleaseNotesCardStyle::Style ReleaseNotesCardStyle::styleFor(const QString &version)
{
    // These are exactly the versions headlineFor gives a headline. Keeping both lists in step
    // means every major card has a title line to show.
    static const QStringList featureReleases{QStringLiteral("0.3.0"), QStringLiteral("0.3.1"), QStringLiteral("0.3.2"),
                                             QStringLiteral("0.4.0")};
    return featureReleases.contains(version) ? Style::Major : Style::Standard;
}

QList<ReleaseNote> ReleaseNotesCardStyle::notes(const QStringList &lines, const QString &version)
{
    const QStringList symbols = ReleaseNotes::symbolsFor(version);
    QList<ReleaseNote> paired;
    paired.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        paired.append({lines.at(i), i < symbols.size() ? std::optional(symbols.at(i)) : std::nullopt});
    return paired;
}

QString ReleaseNotesCardStyle::headline(const QString &version)
{
    // value_or turns a missing headline into an empty string, which the declaration documents as
    // "no headline".
    return ReleaseNotes::headlineFor(version).value_or(QString());
}

qreal ReleaseNotesCardStyle::titleSize(Style style)
{
    return style == Style::Major ? 13 : 11;
}

QColor ReleaseNotesCardStyle::strongText(Style style, KitPalette::Scheme scheme)
{
    return style == Style::Major && dark(scheme) ? QColor(Qt::white) : KitPalette::ink(scheme);
}

QColor ReleaseNotesCardStyle::noteText(Style style, KitPalette::Scheme scheme)
{
    if (style == Style::Major && dark(scheme))
        return KitPalette::grey(1.0, 0.88);
    return KitPalette::faded(KitPalette::ink(scheme), 0.78);
}

QColor ReleaseNotesCardStyle::background(KitPalette::Scheme scheme)
{
    return dark(scheme) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor ReleaseNotesCardStyle::rule(KitPalette::Scheme scheme)
{
    return KitPalette::faded(KitPalette::ink(scheme), 0.08);
}

QList<WashStop> ReleaseNotesCardStyle::wash(KitPalette::Scheme scheme)
{
    const QColor accent = KitPalette::brand(scheme);
    if (dark(scheme))
        return {{0.0, KitPalette::rgb(0.16, 0.10, 0.38, 0.45)},
                {0.55, KitPalette::faded(accent, 0.22)},
                {1.0, KitPalette::rgb(0.85, 0.38, 0.22, 0.18)}};
    return {{0.0, KitPalette::faded(accent, 0.10)},
            {0.65, KitPalette::rgb(1.0, 0.55, 0.45, 0.09)},
            {1.0, KitPalette::rgb(1.0, 0.72, 0.40, 0.13)}};
}

const QList<ReleaseNotesCardStyle::Star> &ReleaseNotesCardStyle::stars()
{
    // Each entry is {x, y, size, phase}. Positions lie within [0, 1] of the card, sizes run from 3
    // to 9 points, and phases fall in [0, 1), which spreads the pulses across the period.
    static const QList<Star> field{
        {0.06, 0.16, 7, 0},     {0.93, 0.22, 9, 0.35},  {0.85, 0.78, 5, 0.1},   {0.13, 0.82, 6, 0.55},
        {0.55, 0.08, 6, 0.75},  {0.72, 0.5, 7, 0.2},    {0.3, 0.45, 4, 0.9},    {0.965, 0.55, 5, 0.62},
        {0.2, 0.1, 4, 0.42},    {0.4, 0.22, 5, 0.15},   {0.63, 0.3, 4, 0.68},   {0.78, 0.12, 5, 0.05},
        {0.48, 0.55, 4, 0.3},   {0.09, 0.48, 4, 0.8},   {0.88, 0.4, 4, 0.48},   {0.35, 0.7, 4, 0.25},
        {0.58, 0.85, 5, 0.58},  {0.25, 0.28, 3, 0.12},  {0.68, 0.68, 3, 0.85},  {0.945, 0.88, 4, 0.95},
    };
    return field;
}

double ReleaseNotesCardStyle::starOpacity(double t, double phase, bool reduceMotion)
{
    if (reduceMotion)
        return 0.335;
    // Adding the phase can push turn up to nearly 2, which the sine's one-turn period absorbs.
    // Example: at a period's start, phase 0.25 gives sin(π/2) = 1 and opacity 0.55, while phase
    // 0.75 gives 0.12.
    const double turn = intoPeriod(t, pulsePeriod) + phase;
    return 0.12 + 0.43 * (std::sin(2 * std::numbers::pi * turn) + 1) / 2;
}

QColor ReleaseNotesCardStyle::starColor(KitPalette::Scheme scheme)
{
    return dark(scheme) ? QColor(Qt::white) : KitPalette::brand(scheme);
}

double ReleaseNotesCardStyle::rimAngle(double t, bool reduceMotion)
{
    if (reduceMotion)
        return 45;
    // Example: 2 seconds into a period gives 360 × 0.25 = 90 degrees.
    return 360 * intoPeriod(t, turnPeriod);
}

QList<QColor> ReleaseNotesCardStyle::rimColors(KitPalette::Scheme scheme)
{
    const QColor accent = KitPalette::brand(scheme);
    QList<QColor> colors;
    // Five colours make four gaps, and ReleaseNotesCardRim places them a quarter turn apart. The
    // first and last are both 0.9, so the gradient has no seam where the turn closes.
    for (const double opacity : {0.9, 0.15, 0.7, 0.1, 0.9})
        colors.append(KitPalette::faded(accent, opacity));
    return colors;
}
