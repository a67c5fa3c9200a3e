// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/PaintedImage.h"

#include <QPainter>

QImage PaintedImage::paint(QSize pixels, qreal ratio, const std::function<void(QPainter &)> &paint)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QImage canvas(image.bits(), image.width(), image.height(), image.bytesPerLine(), image.format());
        canvas.setDevicePixelRatio(ratio);
        QPainter painter(&canvas);
        paint(painter);
    }
    return image;
}

QImage PaintedImage::part(const QImage &image, const QRect &rect)
{
    const QRect inside = rect & image.rect();
    if (inside.isEmpty())
        return {};
    if (inside == image.rect())
        return image;
    const uchar *first = image.constScanLine(inside.top()) + inside.left() * (image.depth() / 8);
    // The part owns a share of the whole image, let go when the part's last copy goes.
    QImage part(first, inside.width(), inside.height(), image.bytesPerLine(), image.format(),
                [](void *whole) { delete static_cast<QImage *>(whole); }, new QImage(image));
    part.setDevicePixelRatio(image.devicePixelRatio());
    return part;
}
