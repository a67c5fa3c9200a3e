// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/PaintedPicture.h"

#include "kit/PaintedImage.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

PaintedPicture::PaintedPicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag, the scene graph never calls updatePaintNode and nothing shows.
    setFlag(ItemHasContents);
    // The texture's filtering is chosen as it is made.
    connect(this, &QQuickItem::smoothChanged, this, &PaintedPicture::redraw);
}

void PaintedPicture::redraw()
{
    // The flag is what makes updatePaintNode paint anew rather than hand back the old node;
    // update() only schedules that call.
    m_stale = true;
    update();
}

void PaintedPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a change of size paints again; a move keeps the texture already made.
    if (newGeometry.size() != oldGeometry.size())
        redraw();
}

void PaintedPicture::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemDevicePixelRatioHasChanged || change == ItemAntialiasingHasChanged)
        redraw();
    // The base class still gets every change, including the two that trigger a redraw.
    QQuickItem::itemChange(change, value);
}

QSGNode *PaintedPicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const QSize points(qRound(width()), qRound(height()));
    // Sizes round to whole points, so an item 0.4 wide counts as empty. Its node is dropped and
    // nothing is drawn.
    if (points.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    // While nothing has marked the picture stale, the existing texture is reused as it stands.
    if (oldNode && !m_stale)
        return oldNode;
    // The last picture goes before the next is made, so a picture painted again (every frame, for
    // one that animates) is never held twice.
    delete oldNode;
    // At a ratio of 1.5, a 40×24-point item gets 60×36 pixels; QSize times a real rounds each
    // side.
    const QSize pixels = points * window()->effectiveDevicePixelRatio();
    const QImage image = PaintedImage::paint(pixels, 1, [&](QPainter &painter) {
        if (antialiasing())
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // The painter's scale comes from the rounded pixel sizes, not the raw ratio, so the
        // picture fills them exactly. 33 points at 1.5 give 50 pixels, a scale of about 1.515,
        // which is also why PaintedImage is asked for a ratio of 1.
        painter.scale(qreal(pixels.width()) / points.width(), qreal(pixels.height()) / points.height());
        paint(&painter);
    });
    QSGImageNode *node = window()->createImageNode();
    // With the node owning the texture, deleting the node (as above) frees its texture too.
    node->setOwnsTexture(true);
    node->setTexture(window()->createTextureFromImage(image));
    node->setRect(QRectF(QPointF(0, 0), QSizeF(points)));
    // Nearest filtering is used for a non-smooth item; that is why smoothChanged triggers a
    // redraw.
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    m_stale = false;
    return node;
}
