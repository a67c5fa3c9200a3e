// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/InViewRule.h"

#include "foundation/Notifying.h"

bool InViewRule::shows(const Geometry &geometry)
{
    // A held row is shown wherever its geometry puts it.
    if (geometry.held)
        return true;
    const qreal from = geometry.viewportTop - geometry.margin;
    const qreal to = geometry.viewportTop + geometry.viewportHeight + geometry.margin;
    // With viewportTop 100, viewportHeight 400 and margin 50, the range is 50 to 550: a row at 540
    // of height 20 shows, one at 560 does not, and one at 30 of height 20 just touches 50 and
    // shows.
    return geometry.top <= to && geometry.top + geometry.height >= from;
}

InViewRule::InViewRule(QObject *parent)
    : QObject(parent)
{
}

// Each setter goes through this pointer to member, so all of them share the compare, store and
// recompute steps.
template <typename T>
void InViewRule::assign(T Geometry::*field, T value)
{
    // An unchanged value returns early without emitting geometryChanged.
    if (m_geometry.*field == value)
        return;
    m_geometry.*field = value;
    Q_EMIT geometryChanged();
    // shown is recomputed from the whole geometry after each field change, because any one field
    // can move the row in or out.
    assignNotifying(this, m_shown, shows(m_geometry), &InViewRule::shownChanged);
}

void InViewRule::setViewportTop(qreal top)
{
    assign(&Geometry::viewportTop, top);
}

void InViewRule::setViewportHeight(qreal height)
{
    assign(&Geometry::viewportHeight, height);
}

void InViewRule::setMargin(qreal margin)
{
    assign(&Geometry::margin, margin);
}

void InViewRule::setTop(qreal top)
{
    assign(&Geometry::top, top);
}

void InViewRule::setHeight(qreal height)
{
    assign(&Geometry::height, height);
}

void InViewRule::setHeld(bool held)
{
    assign(&Geometry::held, held);
}
