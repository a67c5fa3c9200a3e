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
    // The picture always lands on whole pixels at its own size, where a smooth copy would draw the
    // same pixels, only through the engine's slower, threaded path.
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

qreal PanelGlass::sideWidth() const
{
    // The corners' arcs lie within their radius of the sides; a point more keeps the column
    // stretched across clear of the pixels an arc rounds into.
    return kRadius + 1;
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
