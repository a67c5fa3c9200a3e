// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/KitPalette.h"

QColor KitPalette::grey(qreal white, qreal alpha)
{
    // QColor::fromRgbF takes floats, so each qreal is narrowed here; the same holds in rgb() and
    // withAlpha().
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

QColor KitPalette::rgb(qreal red, qreal green, qreal blue, qreal alpha)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QColor KitPalette::over(const QColor &top, const QColor &bottom)
{
    const float topAlpha = top.alphaF();
    // This is source-over on straight alpha: the bottom colour shows through by whatever the top
    // leaves uncovered. Black at 0.06 over light panelBase (red 0.965, alpha 0.94) gives below =
    // 0.94 × 0.94 = 0.8836, alpha = 0.9436, red = 0.965 × 0.8836 / 0.9436 ≈ 0.904.
    const float below = bottom.alphaF() * (1 - topAlpha);
    const float alpha = topAlpha + below;
    // When both colours are fully transparent, mix() would divide by zero, so the result is
    // transparent black instead.
    if (alpha <= 0)
        return QColor::fromRgbF(0, 0, 0, 0);
    const auto mix = [&](float upper, float lower) { return (upper * topAlpha + lower * below) / alpha; };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()), alpha);
}

QColor KitPalette::faded(const QColor &color, qreal factor)
{
    QColor result = color;
    // The colour's own alpha is multiplied, not replaced: a colour at 0.75 faded by 0.35 ends at
    // 0.2625.
    result.setAlphaF(float(color.alphaF() * factor));
    return result;
}

QColor KitPalette::withAlpha(const QColor &color, qreal alpha)
{
    // Unlike faded(), this ignores the colour's alpha and sets a new one outright.
    return QColor::fromRgbF(color.redF(), color.greenF(), color.blueF(), float(alpha));
}

QColor KitPalette::ink(Scheme scheme)
{
    return scheme == Scheme::Dark ? grey(1.0, 0.88) : grey(0.0, 0.75);
}

QColor KitPalette::brand(Scheme scheme)
{
    return scheme == Scheme::Dark ? rgb(0.59, 0.48, 0.94) : rgb(0.41, 0.26, 0.84);
}

QColor KitPalette::mutedIcon(Scheme scheme)
{
    // In light, this is ink's black at 0.75 × 0.35 = 0.2625. In dark, it is plain white at 0.35
    // rather than faded ink, which would be 0.88 × 0.35 = 0.308.
    return scheme == Scheme::Dark ? grey(1.0, 0.35) : faded(ink(scheme), 0.35);
}

QColor KitPalette::linkText(Scheme scheme)
{
    return scheme == Scheme::Dark ? rgb(0.85, 0.79, 1.0) : rgb(0.33, 0.18, 0.78);
}

QColor KitPalette::systemRed(Scheme scheme)
{
    return scheme == Scheme::Dark ? rgb(1.0, 0.271, 0.227) : rgb(1.0, 0.231, 0.188);
}

QColor KitPalette::systemOrange(Scheme scheme)
{
    return scheme == Scheme::Dark ? rgb(1.0, 0.624, 0.039) : rgb(1.0, 0.584, 0.0);
}

QColor KitPalette::systemGreen(Scheme scheme)
{
    return scheme == Scheme::Dark ? rgb(0.188, 0.820, 0.345) : rgb(0.204, 0.780, 0.349);
}

QColor KitPalette::primaryLabel(Scheme scheme)
{
    return scheme == Scheme::Dark ? grey(1.0, 0.85) : grey(0.0, 0.85);
}

QColor KitPalette::secondaryLabel(Scheme scheme)
{
    return scheme == Scheme::Dark ? grey(1.0, 0.55) : grey(0.0, 0.5);
}

QColor KitPalette::tertiaryLabel(Scheme scheme)
{
    return scheme == Scheme::Dark ? grey(1.0, 0.25) : grey(0.0, 0.26);
}

QColor KitPalette::panelBase(Scheme scheme)
{
    return scheme == Scheme::Dark ? rgb(0.118, 0.114, 0.137, 0.94) : rgb(0.965, 0.961, 0.976, 0.94);
}

QColor KitPalette::panelGlass(Scheme scheme)
{
    // This folds the glass's darkening into the body once, through over(). In light the result is
    // about 0.904 red at alpha 0.9436.
    return over(grey(0, 0.06), panelBase(scheme));
}

QColor KitPalette::popoverFill(Scheme scheme)
{
    // This keeps panelBase's tone but makes it opaque, alpha 1 in place of 0.94.
    return withAlpha(panelBase(scheme), 1.0);
}

QColor KitPalette::toastEdge(Scheme scheme)
{
    return scheme == Scheme::Dark ? grey(1, 0.12) : grey(1, 0.5);
}

QColor KitPalette::brandWash(Scheme scheme)
{
    // The accent is faded from its full alpha to 0.14 in dark or 0.08 in light; brandEdge and
    // focusRing below work the same way.
    return faded(brand(scheme), scheme == Scheme::Dark ? 0.14 : 0.08);
}

QColor KitPalette::brandEdge(Scheme scheme)
{
    return faded(brand(scheme), scheme == Scheme::Dark ? 0.45 : 0.35);
}

QColor KitPalette::focusRing(Scheme scheme)
{
    return faded(brand(scheme), scheme == Scheme::Dark ? 0.85 : 0.8);
}
