// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelGlass.h"

#include "shell/PanelLook.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

PanelGlass::PanelGlass(QQuickItem *parent)
    : PaintedPicture(parent)
{
    // Drawn at its own pixels, unsmoothed, as the rectangle's fill it stands for is.
    setSmooth(false);
}

void PanelGlass::setScheme(KitPalette::Scheme scheme)
{
    if (m_scheme == scheme)
        return;
    m_scheme = scheme;
    emit schemeChanged();
    redraw();
}

void PanelGlass::paint(QPainter *painter)
{
    // The picture's own pixels, as a rectangle item's fill covers its whole-pixel box.
    const QRectF box(0, 0, qRound(width()), qRound(height()));
    QLinearGradient gradient(0, 0, 0, box.height());
    for (const PanelLook::Stop &stop : PanelLook::glass(m_scheme))
        gradient.setColorAt(stop.position, stop.color);
    const qreal radius = qMin(kRadius, qreal(qFloor(qMin(box.width(), box.height()) / 2)));
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawRoundedRect(box, radius, radius);
}
