// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/GlassRim.h"

#include <QLinearGradient>
#include <QPainter>

GlassRim::GlassRim(QQuickItem *parent)
    : PaintedPicture(parent)
{
    // The base item only asks for smooth painting when antialiasing() is on, and this turns it on
    // from the start; paint() also sets the hint on its own painter.
    setAntialiasing(true);
}

QGradientStops GlassRim::stops(qreal intensity, KitPalette::Scheme scheme)
{
    // The dark scheme runs the rim at 0.4 of its strength. At intensity 1 the light rim's alphas
    // go 0.55, 0.14, 0.06 from the top down; the dark rim's go 0.22, 0.056, 0.024.
    const qreal k = intensity * (scheme == KitPalette::Scheme::Dark ? 0.4 : 1.0);
    return {{0.0, KitPalette::grey(1.0, 0.55 * k)}, {0.4, KitPalette::grey(1.0, 0.14 * k)}, {1.0, KitPalette::grey(1.0, 0.06 * k)}};
}

void GlassRim::setRadius(qreal radius)
{
    // Setting the value it already holds emits nothing and does not paint the rim again.
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    redraw();
}

void GlassRim::setIntensity(qreal intensity)
{
    if (qFuzzyCompare(m_intensity, intensity))
        return;
    m_intensity = intensity;
    emit intensityChanged();
    redraw();
}

void GlassRim::setScheme(KitPalette::Scheme scheme)
{
    if (m_scheme == scheme)
        return;
    m_scheme = scheme;
    emit schemeChanged();
    redraw();
}

void GlassRim::paint(QPainter *painter)
{
    // At zero or less intensity, nothing is drawn, so the texture stays the transparent image it
    // was filled with.
    if (m_intensity <= 0)
        return;
    // The stroke lies inside the shape: inset by half the line width, then stroked.
    const QRectF shape = boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
    // The radius is capped at half the shorter side, then shrunk by the half-point inset. For a
    // 40×24 item with radius 16: min(16, 12) − 0.5 = 11.5.
    const qreal radius = qMax(0.0, qMin(m_radius, qMin(width(), height()) / 2) - 0.5);
    // The gradient runs over the item's full height in item coordinates, so stop 0 sits at the top
    // edge and stop 1 at the bottom edge.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setStops(stops(m_intensity, m_scheme));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QBrush(gradient), 1.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(shape, radius, radius);
}
