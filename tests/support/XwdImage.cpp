// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/XwdImage.h"

#include <QtEndian>

#include <bit>

namespace {

// Fields of the header, each 32 bits, most significant byte first (xwd writes it so on every host).
enum Field {
    // Each value is the index of a 32-bit word; the field starts at byte 4 × index.
    headerSize = 0,
    pixmapFormat = 2,
    pixmapWidth = 4,
    pixmapHeight = 5,
    byteOrder = 7,
    bitsPerPixel = 11,
    bytesPerLine = 12,
    visualClass = 13,
    redMask = 14,
    greenMask = 15,
    blueMask = 16,
    colourCount = 19,
    // Twenty-five words, 100 bytes, make the fixed header.
    fieldCount = 25,
};
constexpr quint32 zPixmap = 2, trueColor = 4, directColor = 5, mostSignificantFirst = 1;
// Entries of the colour map are skipped, not read.
constexpr qsizetype colourEntrySize = 12;

/// One channel of a pixel scaled to eight bits.
int channel(quint32 pixel, quint32 mask)
{
    // A zero mask has no bits to shift by and would divide by zero below.
    if (mask == 0)
        return 0;
    // For a 16-bit red mask of 0xF800 the shift is 11 and maximum 31; value 16 gives (16 × 255 +
    // 15) / 31 = 132, value 31 gives 255.
    const quint32 value = (pixel & mask) >> std::countr_zero(mask);
    const quint32 maximum = mask >> std::countr_zero(mask);
    return int((value * 255 + maximum / 2) / maximum);
}

} // namespace

QImage xwdImage(const QByteArray &dump)
{
    // Every field read below lies within the first 100 bytes.
    if (dump.size() < fieldCount * 4)
        return {};
    const auto field = [&dump](Field index) { return qFromBigEndian<quint32>(dump.constData() + 4 * index); };
    const quint32 bits = field(bitsPerPixel);
    if (field(pixmapFormat) != zPixmap || (field(visualClass) != trueColor && field(visualClass) != directColor)
        || (bits != 16 && bits != 24 && bits != 32))
        return {};
    const qsizetype width = field(pixmapWidth), height = field(pixmapHeight), stride = field(bytesPerLine);
    const qsizetype bytes = bits / 8;
    // The header's own size includes the window name after the fixed fields, so pixels begin past
    // it and the colour map.
    const qsizetype start = qsizetype(field(headerSize)) + qsizetype(field(colourCount)) * colourEntrySize;
    // These bounds keep every pixel read inside the dump, and lines padded past width × bytes are
    // allowed.
    if (width <= 0 || height <= 0 || stride < width * bytes || dump.size() < start + stride * height)
        return {};
    const bool bigEndian = field(byteOrder) == mostSignificantFirst;
    const quint32 red = field(redMask), green = field(greenMask), blue = field(blueMask);

    QImage image(int(width), int(height), QImage::Format_RGB32);
    const auto *pixels = reinterpret_cast<const uchar *>(dump.constData() + start);
    for (qsizetype y = 0; y < height; ++y) {
        const uchar *line = pixels + y * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (qsizetype x = 0; x < width; ++x) {
            const uchar *at = line + x * bytes;
            quint32 pixel = 0;
            for (qsizetype b = 0; b < bytes; ++b)
                pixel |= quint32(at[bigEndian ? b : bytes - 1 - b]) << (8 * (bytes - 1 - b));
            out[x] = qRgb(channel(pixel, red), channel(pixel, green), channel(pixel, blue));
        }
    }
    return image;
}
