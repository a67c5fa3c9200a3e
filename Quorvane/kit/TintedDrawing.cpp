// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/TintedDrawing.h"

#include "kit/PaintedImage.h"

#include <QPainter>

#include <utility>

ParsedDrawing::ParsedDrawing(QByteArray drawing)
    : m_source(std::move(drawing))
{
}

QSvgRenderer &ParsedDrawing::renderer() const
{
    if (!m_renderer) {
        m_renderer = std::make_unique<QSvgRenderer>(m_source);
        const QSizeF natural = m_renderer->viewBoxF().size();
        if (!natural.isEmpty())
            m_aspectRatio = natural.width() / natural.height();
    }
    return *m_renderer;
}

qreal ParsedDrawing::aspectRatio() const
{
    (void)renderer();
    return m_aspectRatio;
}

QImage TintedDrawing::render(const ParsedDrawing &drawing, QSizeF box, const QColor &color, qreal scale)
{
    QSvgRenderer &renderer = drawing.renderer();
    const qreal aspectRatio = drawing.aspectRatio();
    QSizeF fitted(box.width(), box.width() / aspectRatio);
    if (fitted.height() > box.height())
        fitted = QSizeF(box.height() * aspectRatio, box.height());
    return PaintedImage::paint((box * scale).toSize().expandedTo(QSize(1, 1)), scale, [&](QPainter &painter) {
        renderer.render(&painter, QRectF(QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2),
                                         fitted));
        // Only the drawing's alpha counts: fill it with the colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(), box), color);
    });
}
