// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;

/**
 * @brief Pixels painted once and then only read: a picture handed to the scene graph, a tinted
 * icon, a sprite.
 *
 * An image a painter has painted keeps that painter's raster engine (its rasterizer, clip and span
 * buffers) for as long as its pixels live, though nothing paints it again: kilobytes for each of
 * the hundreds of pictures a panel shows. The painter here paints through a second image over the
 * same pixels, and that image takes the engine with it when the painting ends.
 */
class PaintedImage
{
public:
    /// A transparent image of `pixels` at `ratio` device pixels per point, painted by `paint`.
    [[nodiscard]] static QImage paint(QSize pixels, qreal ratio, const std::function<void(QPainter &)> &paint);

    /// The part `rect` of `image` as an image over the same pixels, which keeps them for as long
    /// as it lives: a part of a picture handed over on its own costs no copy of its rows.
    [[nodiscard]] static QImage part(const QImage &image, const QRect &rect);
};
