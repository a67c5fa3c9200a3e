// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/TagStyle.h"

#include "foundation/Notifying.h"

// Forwarding the signal means every input of foreground also refreshes background. setHovering
// emits only backgroundChanged, since hover does not affect the text colour.
TagStyle::TagStyle(QObject *parent)
    : QObject(parent)
{
    connect(this, &TagStyle::foregroundChanged, this, &TagStyle::backgroundChanged);
}

// Warning is tested first, so a pill that is both warning and prominent gets orange text.
QColor TagStyle::foreground(bool warning, bool prominentBrand, KitPalette::Scheme scheme)
{
    if (warning)
        return KitPalette::systemOrange(scheme);
    if (prominentBrand)
        return scheme == KitPalette::Scheme::Dark ? KitPalette::rgb(0.85, 0.79, 1.0) : KitPalette::rgb(0.33, 0.18, 0.78);
    return KitPalette::ink(scheme);
}

// Each tone's capsule is its text colour faded, and hovering deepens it. For example, a warning
// goes from 0.2 to 0.3 and a plain pill from 0.08 to 0.14.
QColor TagStyle::background(bool warning, bool prominentBrand, bool hovering, KitPalette::Scheme scheme)
{
    if (warning)
        return KitPalette::faded(KitPalette::systemOrange(scheme), hovering ? 0.3 : 0.2);
    if (prominentBrand)
        return KitPalette::faded(KitPalette::brand(scheme), hovering ? 0.26 : 0.18);
    return KitPalette::faded(KitPalette::ink(scheme), hovering ? 0.14 : 0.08);
}

// This goes through foregroundChanged, which the constructor forwards to backgroundChanged.
void TagStyle::setWarning(bool warning)
{
    assignNotifying(this, m_warning, warning, &TagStyle::foregroundChanged);
}

void TagStyle::setProminentBrand(bool prominentBrand)
{
    assignNotifying(this, m_prominentBrand, prominentBrand, &TagStyle::foregroundChanged);
}

void TagStyle::setScheme(KitPalette::Scheme scheme)
{
    assignNotifying(this, m_scheme, scheme, &TagStyle::foregroundChanged);
}

void TagStyle::setHovering(bool hovering)
{
    assignNotifying(this, m_hovering, hovering, &TagStyle::backgroundChanged);
}
