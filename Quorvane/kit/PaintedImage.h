// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QImage>
#include <QSize>

#include <functional>

class QPainter;

/**
 * @brief Pixels painted once and then only read: a picture handed to the scene graph, a tinted
 * icon, a sprite.
 *
 * Painted through a second image over the same pixels, so that the painter's raster engine goes
 * when the painting ends rather than living as long as the pixels.
 */
class PaintedImage
{
public:
    /// A transparent image of `pixels` at `ratio` device pixels per point, painted by `paint`.
    [[nodiscard]] static QImage paint(QSize pixels, qreal ratio, const std::function<void(QPainter &)> &paint);
};
