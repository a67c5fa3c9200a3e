// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/SmallCardStyle.h"

using Scheme = KitPalette::Scheme;

// Neutral breaks out of the switch to share the ink fallback below it with any tone the cases do
// not return for.
QColor SmallCardStyle::toneBase(Tone tone, Scheme scheme)
{
    switch (tone) {
    case Tone::Brand:
        return KitPalette::brand(scheme);
    case Tone::Warning:
        return KitPalette::systemOrange(scheme);
    case Tone::Neutral:
        break;
    }
    return KitPalette::ink(scheme);
}

// The order matters: a prominent icon is brand-coloured even on a feature card, and a feature card
// uses the secondary label colour whatever its tone.
QColor SmallCardStyle::iconColor(bool prominentIcon, Emphasis emphasis, Tone tone, Scheme scheme)
{
    if (prominentIcon)
        return KitPalette::brand(scheme);
    if (emphasis == Emphasis::Feature)
        return KitPalette::secondaryLabel(scheme);
    return toneBase(tone, scheme);
}

QColor SmallCardStyle::tintFill(Tone tone, Scheme scheme)
{
    // Neutral returns early with no fill; brand and warning get their base colour faded to 0.1.
    if (tone == Tone::Neutral)
        return Qt::transparent;
    return KitPalette::faded(toneBase(tone, scheme), 0.1);
}

QColor SmallCardStyle::hoverWash(Scheme scheme)
{
    return KitPalette::faded(KitPalette::ink(scheme), 0.05);
}

qreal SmallCardStyle::iconSize(Emphasis emphasis)
{
    return emphasis == Emphasis::Feature ? 18 : 13.75;
}

qreal SmallCardStyle::iconOffset(bool hasDetail, Emphasis emphasis)
{
    // The icon drops one point exactly when alignsTop() holds, so the two rules cannot disagree.
    return alignsTop(hasDetail, emphasis) ? 1 : 0;
}

qreal SmallCardStyle::headingSize(Emphasis emphasis)
{
    return emphasis == Emphasis::Feature ? 12 : 11;
}

bool SmallCardStyle::alignsTop(bool hasDetail, Emphasis emphasis)
{
    return hasDetail && emphasis == Emphasis::Standard;
}

qreal SmallCardStyle::footerInset(Emphasis emphasis)
{
    // Worked values: a feature card gives 18 + 8 = 26, a standard one 13.75 + 8 = 21.75.
    return iconSize(emphasis) + 8;
}

qreal SmallCardStyle::trailingInset(bool chevron, bool hasTrailing)
{
    // A chevron wins whatever the trailing slot holds: 28; without one, a trailing slot leaves 0
    // and nothing leaves 12.
    if (chevron)
        return 28;
    return hasTrailing ? 0 : 12;
}

qreal SmallCardStyle::spacerMinimum(bool hasTrailing)
{
    return hasTrailing ? 14 : 0;
}

QColor SmallCardStyle::linkTextColor(Tone tone, Scheme scheme)
{
    // Only brand links use the palette's own link text colour; warning and neutral links use their
    // tone's base.
    return tone == Tone::Brand ? KitPalette::linkText(scheme) : toneBase(tone, scheme);
}

QColor SmallCardStyle::linkFill(Tone tone, bool hovered, Scheme scheme)
{
    // Unlike tintFill(), a neutral link is not transparent: it gets the ink colour faded like the
    // other tones.
    return KitPalette::faded(toneBase(tone, scheme), hovered ? 0.22 : 0.14);
}

QColor SmallCardStyle::toggleBackground(bool isOn, Scheme scheme)
{
    // An off card uses the same grey in both schemes; only an on card looks at the scheme.
    if (!isOn)
        return KitPalette::grey(0.0, 0.08);
    return KitPalette::grey(0.0, scheme == Scheme::Dark ? 0.6 : 0.88);
}

QColor SmallCardStyle::toggleIconColor(bool isOn, Scheme scheme)
{
    return isOn ? KitPalette::grey(1.0, 0.85) : KitPalette::faded(KitPalette::ink(scheme), 0.75);
}

QColor SmallCardStyle::toggleHeadingColor(bool isOn, Scheme scheme)
{
    return isOn ? KitPalette::grey(1.0, 0.92) : KitPalette::ink(scheme);
}

QColor SmallCardStyle::toggleDetailColor(bool isOn, Scheme scheme)
{
    // An on card's text is white in both schemes; an off one follows the scheme's ink.
    return KitPalette::faded(isOn ? QColor(Qt::white) : KitPalette::ink(scheme), 0.7);
}

QColor SmallCardStyle::toggleNoteColor(bool isOn, Scheme scheme)
{
    return KitPalette::faded(isOn ? QColor(Qt::white) : KitPalette::ink(scheme), 0.5);
}

QColor SmallCardStyle::switchTrack(bool checked, bool isOn, Scheme scheme)
{
    // A checked switch always takes the dark scheme's brand colour, even in the light scheme.
    if (checked)
        return KitPalette::brand(Scheme::Dark);
    // Off and unchecked in the light scheme is the only case that gets the 0 grey at 0.14; every
    // other unchecked case gets the 1 grey at 0.2.
    return isOn || scheme == Scheme::Dark ? KitPalette::grey(1, 0.2) : KitPalette::grey(0, 0.14);
}
