// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/PaintedPicture.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

PaintedPicture::PaintedPicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void PaintedPicture::redraw()
{
    m_stale = true;
    update();
}

void PaintedPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        redraw();
}

void PaintedPicture::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemDevicePixelRatioHasChanged || change == ItemAntialiasingHasChanged)
        redraw();
    QQuickItem::itemChange(change, value);
}

QSGNode *PaintedPicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const QSize points(qRound(width()), qRound(height()));
    if (points.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        m_stale = true;
    }
    if (m_stale) {
        const qreal ratio = window()->effectiveDevicePixelRatio();
        QImage image(points * ratio, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        if (antialiasing())
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(qreal(image.width()) / points.width(), qreal(image.height()) / points.height());
        paint(&painter);
        painter.end();
        // The node owns its texture and lets the last one go when it takes the next.
        node->setTexture(window()->createTextureFromImage(image));
        m_stale = false;
    }
    node->setRect(QRectF(QPointF(0, 0), QSizeF(points)));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}
