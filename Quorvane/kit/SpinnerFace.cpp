// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/SpinnerFace.h"

#include <QPainter>

#include <cmath>
#include <numbers>

SpinnerFace::SpinnerFace(QQuickItem *parent)
    : PaintedPicture(parent)
{
    setAntialiasing(true);
}

QList<SpinnerFace::Dot> SpinnerFace::dots(qreal side)
{
    constexpr int count = 8;
    // Worked numbers for a side of 20: each dot is 4 across and its centre is 8 from the middle,
    // so dot 0 sits at (10, 2), top centre, and dot 2 at (18, 10).
    const qreal diameter = side / 5;
    // The dots touch the face's edge: their centres lie half a dot inside it.
    const qreal reach = (side - diameter) / 2;
    QList<Dot> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qreal angle = 2 * std::numbers::pi * i / count;
        result.append({QPointF(side / 2 + std::sin(angle) * reach, side / 2 - std::cos(angle) * reach), diameter,
                       0.2 + 0.8 * i / (count - 1)});
    }
    return result;
}

void SpinnerFace::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    redraw();
}

void SpinnerFace::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // The shorter side sizes a square face anchored at the item's top-left, so a non-square item
    // leaves spare space to the right or below.
    for (const Dot &dot : dots(qMin(width(), height()))) {
        QColor ink = m_color;
        // The dot's opacity scales the colour's own alpha: with a colour at alpha 0.5, the last
        // dot draws at 0.5.
        ink.setAlphaF(float(m_color.alphaF() * dot.opacity));
        painter->setBrush(ink);
        painter->drawEllipse(dot.centre, dot.diameter / 2, dot.diameter / 2);
    }
}
