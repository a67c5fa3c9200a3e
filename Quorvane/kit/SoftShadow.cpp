// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/SoftShadow.h"

#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// One box pass along `count` values `stride` bytes apart, from `from` into `to`: each the rounded
// mean of the 2r + 1 values around it, the outside counting as clear.
void boxPass(const uchar *from, uchar *to, int count, qsizetype stride, int r)
{
    const int width = 2 * r + 1;
    // Rounded division by the width as a multiplication: exact while the largest sum times the
    // width stays far below 2^32, which holds for any box under 4096 pixels.
    Q_ASSERT(width < 4096);
    const quint64 reciprocal = ((quint64(1) << 32) + quint64(width) - 1) / quint64(width);
    const quint64 half = quint64(width / 2);
    const auto mean = [reciprocal, half](int sum) { return uchar(((quint64(sum) + half) * reciprocal) >> 32); };
    int sum = 0;
    for (int i = 0; i < r && i < count; ++i)
        sum += from[i * stride];
    // The box enters the line, slides along it and leaves it: no bound is checked while it slides.
    int i = 0;
    for (; i < count && i <= r; ++i) {
        if (i + r < count)
            sum += from[(i + r) * stride];
        to[i * stride] = mean(sum);
    }
    for (; i + r < count; ++i) {
        sum += int(from[(i + r) * stride]) - int(from[(i - r - 1) * stride]);
        to[i * stride] = mean(sum);
    }
    for (; i < count; ++i) {
        sum -= from[(i - r - 1) * stride];
        to[i * stride] = mean(sum);
    }
}

// The half width of the box that three passes of it blur with that deviation in pixels:
// three box passes of width w give a deviation of sqrt((w² - 1) / 4).
int boxRadius(qreal deviation)
{
    return int(std::lround((std::sqrt(4 * deviation * deviation + 1) - 1) / 2));
}

// The deviation in pixels a blur of that reach in points has in Qt's drop shadows.
qreal deviationOf(qreal blur, qreal pixelRatio)
{
    return (blur + 1) / 3.3333 * pixelRatio;
}

// The shape drawn into `pixels` inset by the blur, then blurred.
QImage drawnAndBlurred(QSize pixels, qreal pixelRatio, qreal blur, qreal radius, QColor color, const QImage &shape)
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
    SoftShadow::blurImage(image, deviationOf(blur, pixelRatio));
    return image;
}

// How far into a rounded rectangle's shadow its corners and edges reach, in pixels: beyond them
// every row and column is the same, as far as the blur reaches.
int edgeOf(qreal blur, qreal radius, qreal pixelRatio)
{
    return int(std::ceil((blur + radius) * pixelRatio)) + 3 * boxRadius(deviationOf(blur, pixelRatio)) + 2;
}

// The least size that holds the corners, the edges and one middle row and column of a shadow of
// `pixels`.
QSize pieceOf(QSize pixels, int edge)
{
    return {std::min(pixels.width(), 2 * edge + 1), std::min(pixels.height(), 2 * edge + 1)};
}

// The picture of `pixels` made from `piece` by repeating its middle row and column, `edge` pixels
// from its start, out to the size; the rest of the piece keeps to its corner.
QImage stretched(const QImage &piece, QSize pixels, int edge)
{
    if (piece.size() == pixels)
        return piece;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    const int grownWidth = pixels.width() - piece.width();
    const int grownHeight = pixels.height() - piece.height();
    const auto from = [edge](int at, int grown) { return at <= edge ? at : at - std::min(at - edge, grown); };
    std::vector<int> columns(size_t(pixels.width()));
    for (int x = 0; x < pixels.width(); ++x)
        columns[size_t(x)] = from(x, grownWidth);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *source = reinterpret_cast<const QRgb *>(piece.constScanLine(from(y, grownHeight)));
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            line[x] = source[columns[size_t(x)]];
    }
    return image;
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
    const int r = boxRadius(deviation);
    if (r < 1 || image.isNull())
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    // A channel clear everywhere (the colour channels of a black shadow) stays clear and is skipped.
    std::array<uchar, 4> present = {};
    for (int y = 0; y < h; ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            for (size_t channel = 0; channel < 4; ++channel)
                present[channel] |= line[size_t(x) * 4 + channel];
        }
    }
    // Each channel is blurred as a plane of its own, passing between two planes: every sum walks
    // one byte per pixel, where it walked the channel out of each pixel in turn.
    std::vector<uchar> plane(size_t(w) * size_t(h));
    std::vector<uchar> passed(plane.size());
    for (size_t channel = 0; channel < 4; ++channel) {
        if (present[channel] == 0)
            continue;
        for (int y = 0; y < h; ++y) {
            const uchar *line = image.constScanLine(y);
            uchar *row = plane.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x)
                row[x] = line[size_t(x) * 4 + channel];
        }
        for (int pass = 0; pass < 3; ++pass) {
            for (int y = 0; y < h; ++y)
                boxPass(plane.data() + size_t(y) * size_t(w), passed.data() + size_t(y) * size_t(w), w, 1, r);
            for (int x = 0; x < w; ++x)
                boxPass(passed.data() + x, plane.data() + x, h, w, r);
        }
        for (int y = 0; y < h; ++y) {
            uchar *line = image.scanLine(y);
            const uchar *row = plane.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x)
                line[size_t(x) * 4 + channel] = row[x];
        }
    }
}

QImage SoftShadow::render(QSize pixels, qreal pixelRatio, qreal blur, qreal radius, QColor color, const QImage &shape)
{
    if (!shape.isNull())
        return drawnAndBlurred(pixels, pixelRatio, blur, radius, color, shape);
    // A rounded rectangle's shadow is blurred at the least size that holds its corners, its edges
    // and one middle row and column, which are then repeated out to the full size: the same
    // pixels, where blurring a whole sheet's shadow held up the frame it came in.
    const int edge = edgeOf(blur, radius, pixelRatio);
    return stretched(drawnAndBlurred(pieceOf(pixels, edge), pixelRatio, blur, radius, color, shape), pixels, edge);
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
