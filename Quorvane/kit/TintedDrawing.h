// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QSvgRenderer>

#include <memory>

/**
 * @brief One SVG drawing, parsed when first drawn or measured: an icon whose name follows its
 * pill's state (every card's at once in a refresh) changes drawings it may never draw. The icon
 * loader keeps one for each drawing it reads, parsed as it checks the drawing and shared by every
 * icon that shows it, so a drawing is parsed once for the loader's life rather than once for each
 * icon and each change of its name. An unreadable one has an aspect ratio of 1 and draws nothing.
 */
class ParsedDrawing
{
public:
    explicit ParsedDrawing(QByteArray drawing);

    /// Width over height of the drawing's view box (1 without one).
    [[nodiscard]] qreal aspectRatio() const;
    /// The drawing, parsed.
    [[nodiscard]] QSvgRenderer &renderer() const;

private:
    QByteArray m_source;
    mutable std::unique_ptr<QSvgRenderer> m_renderer;
    mutable qreal m_aspectRatio = 1;
};

/**
 * @brief One SVG drawing and the last image it was tinted to.
 *
 * A repaint that changes nothing asks again for the image it was given last: it gets that image
 * back, neither parsed nor drawn again. Only the last image is kept, since an item is drawn at one
 * size, colour and scale at a time and a colour animation would otherwise fill the cache with
 * images never asked for again.
 */
class TintedDrawing
{
public:
    /// Keeps `drawing`, parsed when first drawn or measured.
    explicit TintedDrawing(QByteArray drawing);
    /// Draws `drawing`, which others may share.
    explicit TintedDrawing(std::shared_ptr<const ParsedDrawing> drawing);

    /// Width over height of the drawing's view box (1 without one).
    [[nodiscard]] qreal aspectRatio() const { return m_drawing->aspectRatio(); }

    /// The drawing fitted into `box` with its aspect ratio kept and centred, its shape filled
    /// with `color`, at `scale` device pixels per point.
    [[nodiscard]] const QImage &image(QSizeF box, const QColor &color, qreal scale);
    /// The same image, made anew and not kept: for a picture that keeps what it paints itself.
    [[nodiscard]] static QImage render(const ParsedDrawing &drawing, QSizeF box, const QColor &color, qreal scale);

private:
    std::shared_ptr<const ParsedDrawing> m_drawing;
    QImage m_image;
    QSizeF m_box;
    QColor m_color;
    qreal m_scale = 0;
};
