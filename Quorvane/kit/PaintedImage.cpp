// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/PaintedImage.h"

#include <QPainter>

QImage PaintedImage::paint(QSize pixels, qreal ratio, const std::function<void(QPainter &)> &paint)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A null image, from an empty size or a failed allocation, is returned unpainted, so callers
    // must accept one.
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // The canvas wraps the image's own bits without copying. The painter writes straight into
        // the returned pixels, and its engine ends with the canvas at the closing brace.
        QImage canvas(image.bits(), image.width(), image.height(), image.bytesPerLine(), image.format());
        canvas.setDevicePixelRatio(ratio);
        QPainter painter(&canvas);
        paint(painter);
    }
    return image;
}
