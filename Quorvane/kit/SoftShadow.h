// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "kit/PaintedPicture.h"

#include <QColor>
#include <QImage>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The soft shadow under a shape: the shape (a rounded rectangle, or the opaque parts of a
 * picture) filled with the colour and blurred, drawn with the painter instead of a shader so the
 * first dialog never waits for a shader to compile, and the software renderer draws it too.
 *
 * The item reaches `blur` points beyond the shape on every side: its owner places it that much
 * larger than the shape (and offsets it to cast the shadow). The picture is made again only when
 * the size or a property changes. It never takes clicks.
 */
class SoftShadow : public PaintedPicture
{
    Q_OBJECT
    QML_ELEMENT

    /// The shadow's colour at its densest.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    /// How far the shadow spreads beyond the shape, in points.
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY blurChanged)
    /// The corner radius of the rectangle that casts the shadow.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    /// A local picture whose opaque parts cast the shadow instead, fitted into the shape's box.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit SoftShadow(QQuickItem *parent = nullptr);

    /// The shadow in an image of `pixels`, at that many pixels per point, the shape inset by the blur.
    [[nodiscard]] static QImage render(QSize pixels, qreal pixelRatio, qreal blur, qreal radius, QColor color,
                                       const QImage &shape);
    /// Blurs a premultiplied image in place with three box passes each way, close to a Gaussian
    /// of that deviation in pixels.
    static void blurImage(QImage &image, qreal deviation);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    [[nodiscard]] qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl &source);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void blurChanged();
    void radiusChanged();
    void sourceChanged();

private:
    QColor m_color = QColor(0, 0, 0, 77);
    qreal m_blur = 0;
    qreal m_radius = 0;
    QUrl m_source;
    QImage m_shape;
};
