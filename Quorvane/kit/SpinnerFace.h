// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "kit/PaintedPicture.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The still face of the busy spinner: eight dots around a circle, clockwise from the top,
 * each more opaque than the one before. One picture rather than eight shapes, so that a spinner
 * costs one item to make and to draw; it turns by rotating the whole picture.
 */
class SpinnerFace : public PaintedPicture
{
    Q_OBJECT
    QML_ELEMENT

    /// The dots' colour, at full strength on the last dot.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit SpinnerFace(QQuickItem *parent = nullptr);

    /// One dot of a face `side` points wide: its centre, its diameter and its opacity.
    struct Dot
    {
        QPointF centre;
        qreal diameter = 0;
        qreal opacity = 0;

        bool operator==(const Dot &) const = default;
    };
    /// The dots of a face `side` points wide, the faintest (at the top) first.
    [[nodiscard]] static QList<Dot> dots(qreal side);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();

private:
    QColor m_color = Qt::black;
};
