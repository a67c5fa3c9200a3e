// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

/**
 * @brief An item whose picture is painted once per size and look, as a QQuickPaintedItem's is,
 * and handed to the scene graph as one texture made from the painted image.
 *
 * A QQuickPaintedItem under the software renderer keeps its picture twice for as long as it lives
 * (the node's pixmap and the texture made from it); this keeps it once. The picture is painted as
 * the painted item's is (its size rounded to whole points, times the device pixel ratio, painted
 * smoothly when antialiased) and drawn over the same rounded size, so it looks the same.
 */
class PaintedPicture : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedPicture(QQuickItem *parent = nullptr);

    /// Paints the picture in item coordinates onto a transparent image.
    virtual void paint(QPainter *painter) = 0;
    /// Something the picture shows changed: it is painted again for the next frame.
    void redraw();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    bool m_stale = true;
};
