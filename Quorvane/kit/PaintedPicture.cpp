// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/PaintedPicture.h"

#include "kit/PaintedImage.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtMath>

PaintedPicture::PaintedPicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // Each piece's filtering is chosen as it is made.
    connect(this, &QQuickItem::smoothChanged, this, &PaintedPicture::redraw);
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

qreal PaintedPicture::inkDepth() const
{
    return -1;
}

qreal PaintedPicture::sideWidth() const
{
    return -1;
}

qreal PaintedPicture::endHeight() const
{
    return -1;
}

QList<PaintedPicture::Piece> PaintedPicture::stretchedColumns(QSize pixels, int side)
{
    const int w = pixels.width();
    const int h = pixels.height();
    if (side < 0 || 2 * side >= w)
        return {{QRect(QPoint(0, 0), pixels), QRect(QPoint(0, 0), pixels)}};
    const QRect left(0, 0, side, h);
    const QRect right(w - side, 0, side, h);
    return {{left, left}, {QRect(side, 0, 1, h), QRect(side, 0, w - 2 * side, h)}, {right, right}};
}

QList<PaintedPicture::Piece> PaintedPicture::stretchedRows(QSize pixels, int end)
{
    // Rows are columns of the picture turned over its diagonal.
    const auto turned = [](const QRect &rect) { return QRect(rect.y(), rect.x(), rect.height(), rect.width()); };
    QList<Piece> pieces = stretchedColumns(pixels.transposed(), end);
    for (Piece &piece : pieces)
        piece = {turned(piece.painted), turned(piece.shown)};
    return pieces;
}

QList<QRect> PaintedPicture::inkedStrips(QSize pixels, int depth)
{
    if (depth < 0 || 2 * depth >= pixels.width() || 2 * depth >= pixels.height())
        return {QRect(QPoint(0, 0), pixels)};
    const int w = pixels.width();
    const int h = pixels.height();
    return {QRect(0, 0, w, depth), QRect(0, h - depth, w, depth), QRect(0, depth, depth, h - 2 * depth),
            QRect(w - depth, depth, depth, h - 2 * depth)};
}

QList<PaintedPicture::Piece> PaintedPicture::keptPieces(QSize pixels, int depth, int side, int end)
{
    QList<Piece> pieces;
    for (const QRect &strip : inkedStrips(pixels, depth)) {
        // A strip's sides and ends are the picture's only where it reaches across or down it all.
        const QList<Piece> columns = stretchedColumns(strip.size(), strip.width() == pixels.width() ? side : -1);
        const QList<Piece> rows = stretchedRows(strip.size(), strip.height() == pixels.height() ? end : -1);
        const auto crossed = [&strip](const QRect &column, const QRect &row) {
            return QRect(column.x(), row.y(), column.width(), row.height()).translated(strip.topLeft());
        };
        for (const Piece &row : rows) {
            for (const Piece &column : columns)
                pieces.append({crossed(column.painted, row.painted), crossed(column.shown, row.shown)});
        }
    }
    return pieces;
}

QList<QRect> PaintedPicture::bands(const QRect &piece)
{
    QList<QRect> result;
    for (int top = piece.top(); top <= piece.bottom(); top += kBandRows)
        result.append(QRect(piece.left(), top, piece.width(), qMin(kBandRows, piece.bottom() + 1 - top)));
    return result;
}

QSGNode *PaintedPicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const QSize points(qRound(width()), qRound(height()));
    if (points.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    const QSGTexture::Filtering filtering = smooth() ? QSGTexture::Linear : QSGTexture::Nearest;
    if (oldNode && !m_stale)
        return oldNode;
    // The last picture goes before the next is made, so a picture painted again (every frame, for
    // one that animates) is never held twice, and its memory is taken up again at once.
    delete oldNode;
    auto *root = new QSGNode;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSize pixels = points * ratio;
    const qreal scaleX = qreal(pixels.width()) / points.width();
    const qreal scaleY = qreal(pixels.height()) / points.height();
    const qreal depth = inkDepth();
    const qreal side = sideWidth();
    const qreal end = endHeight();
    const QList<Piece> pieces = keptPieces(pixels, depth < 0 ? -1 : qCeil(depth * qMax(scaleX, scaleY)),
                                           side < 0 ? -1 : qCeil(side * scaleX), end < 0 ? -1 : qCeil(end * scaleY));
    // Each piece is painted as its part of the whole image would be, shifted by whole pixels, so
    // the pieces together are that image less its clear middle, or less the columns its one kept
    // column or row stands for.
    for (const Piece &piece : pieces) {
        const QRect &painted = piece.painted;
        const bool rowsStretched = painted.height() != piece.shown.height();
        const QImage image = PaintedImage::paint(painted.size(), 1, [&](QPainter &painter) {
            if (antialiasing())
                painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            painter.translate(-painted.topLeft());
            painter.scale(scaleX, scaleY);
            paint(&painter);
        });
        for (const QRect &band : bands(piece.shown)) {
            // A band of a stretched row shows that whole row; any other, its own rows.
            const QRect rows = rowsStretched ? image.rect() : QRect(0, band.y() - piece.shown.y(), image.width(), band.height());
            QSGImageNode *node = window()->createImageNode();
            node->setOwnsTexture(true);
            node->setTexture(window()->createTextureFromImage(PaintedImage::part(image, rows)));
            node->setRect(QRectF(band.x() / scaleX, band.y() / scaleY, band.width() / scaleX, band.height() / scaleY));
            // The raster engine's smooth stretch of one column or row blends in what lies past its
            // ends; every pixel of an alike middle is that column's, which a nearest copy gives.
            node->setFiltering(piece.painted == piece.shown ? filtering : QSGTexture::Nearest);
            root->appendChildNode(node);
        }
    }
    m_stale = false;
    return root;
}
