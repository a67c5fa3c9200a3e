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
 *
 * Used on the GUI thread, or on the render thread while the GUI thread waits for it to take the
 * scene, as an item's paint node is made: never by two threads at once.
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

namespace TintedDrawing {

/// `drawing` fitted into `box` with its aspect ratio kept and centred, its shape filled with
/// `color`, at `scale` device pixels per point, painted anew.
[[nodiscard]] QImage render(const ParsedDrawing &drawing, QSizeF box, const QColor &color, qreal scale);

} // namespace TintedDrawing
