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
    if (node && m_stale) {
        // The last picture goes before the next is made, so a picture painted again (every frame,
        // for one that animates) is never held twice, and its memory is taken up again at once.
        delete node;
        node = nullptr;
    }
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
        node->setTexture(window()->createTextureFromImage(image));
        m_stale = false;
    }
    node->setRect(QRectF(QPointF(0, 0), QSizeF(points)));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}
