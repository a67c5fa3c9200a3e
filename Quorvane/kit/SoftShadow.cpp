// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/SoftShadow.h"

#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box pass along a line of `count` pixels `stride` apart, each channel a running sum over
// the 2r + 1 pixels around it, the outside counting as transparent.
void boxPass(uchar *line, int count, int stride, int r, std::vector<uchar> &scratch)
{
    scratch.resize(size_t(count) * 4);
    for (int i = 0; i < count; ++i)
        std::copy_n(line + size_t(i) * stride, 4, scratch.begin() + ptrdiff_t(i) * 4);
    const int width = 2 * r + 1;
    for (int channel = 0; channel < 4; ++channel) {
        int sum = 0;
        for (int i = 0; i < r && i < count; ++i)
            sum += scratch[size_t(i) * 4 + channel];
        for (int i = 0; i < count; ++i) {
            if (i + r < count)
                sum += scratch[size_t(i + r) * 4 + channel];
            if (i - r - 1 >= 0)
                sum -= scratch[size_t(i - r - 1) * 4 + channel];
            line[size_t(i) * stride + channel] = uchar((sum + width / 2) / width);
        }
    }
}

} // namespace

SoftShadow::SoftShadow(QQuickItem *parent)
    : PaintedPicture(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void SoftShadow::blurImage(QImage &image, qreal deviation)
{
    // Three box passes of width w give a deviation of sqrt((w² - 1) / 4).
    const int r = int(std::lround((std::sqrt(4 * deviation * deviation + 1) - 1) / 2));
    if (r < 1 || image.isNull())
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    std::vector<uchar> scratch;
    const int w = image.width();
    const int h = image.height();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxPass(image.scanLine(y), w, 4, r, scratch);
        for (int x = 0; x < w; ++x)
            boxPass(image.bits() + qsizetype(x) * 4, h, int(image.bytesPerLine()), r, scratch);
    }
}

QImage SoftShadow::render(QSize pixels, qreal pixelRatio, qreal blur, qreal radius, QColor color, const QImage &shape)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const qreal inset = blur * pixelRatio;
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(pixels)).adjusted(inset, inset, -inset, -inset);
    if (box.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (shape.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(box, radius * pixelRatio, radius * pixelRatio);
    } else {
        QSizeF fitted = QSizeF(shape.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted);
        painter.drawImage(target, shape);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(target, color);
    }
    painter.end();
    // The deviation a blur of that reach has in Qt's drop shadows.
    blurImage(image, (blur + 1) / 3.3333 * pixelRatio);
    return image;
}

void SoftShadow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    redraw();
}

void SoftShadow::setBlur(qreal blur)
{
    if (qFuzzyCompare(m_blur, blur))
        return;
    m_blur = blur;
    emit blurChanged();
    redraw();
}

void SoftShadow::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    redraw();
}

void SoftShadow::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    m_shape = QImage();
    emit sourceChanged();
    redraw();
}

void SoftShadow::paint(QPainter *painter)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * ratio).toSize();
    if (pixels.isEmpty())
        return;
    if (m_shape.isNull() && m_source.isLocalFile()) {
        // Read at the size it is drawn, so a drawing comes out sharp and a photo small.
        QImageReader reader(m_source.toLocalFile());
        const QSize inner = pixels - QSize(2, 2) * int(std::ceil(m_blur * ratio));
        if (reader.size().isValid() && !inner.isEmpty())
            reader.setScaledSize(reader.size().scaled(inner, Qt::KeepAspectRatio));
        m_shape = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // A picture that cannot be read casts nothing, rather than the rectangle's shadow.
    if (!m_source.isEmpty() && m_shape.isNull())
        return;
    painter->drawImage(QRectF(QPointF(0, 0), size()), render(pixels, ratio, m_blur, m_radius, m_color, m_shape));
}
