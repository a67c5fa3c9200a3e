// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/XwdImage.h"

#include <QtEndian>
#include <QTest>

// The X-server tests read the screen from xwd's dumps; the header says how the pixels lie, and a
// picture read any other way comes out narrowed and fringed.
class tst_XwdImage : public QObject
{
    Q_OBJECT

private:
    /// A 2×2 dump: red, green / blue, white, with the layout given.
    static QByteArray dump(int bitsPerPixel, bool bigEndian, int padding, quint32 visualClass = 4)
    {
        // Bytes per pixel follow from the bits: 32 gives 4, 24 gives 3 and 16 gives 2, so no case
        // here has a pixel that splits a byte.
        const int bytes = bitsPerPixel / 8;
        // A line holds two pixels and then the padding; 24 bits padded by 2 gives 2 × 3 + 2 = 8
        // bytes, and the reader must step over the last 2 to reach the next line.
        const quint32 stride = quint32(2 * bytes + padding);
        const QByteArray name("screen");
        QList<quint32> header(25, 0);
        // The header size counts the 25 words (100 bytes) and the window name with its closing
        // zero, here 100 + 6 + 1 = 107, so the reader finds the colour entries right after the
        // name.
        header[0] = quint32(100 + name.size() + 1);
        header[2] = 2; // ZPixmap
        header[3] = 24;
        header[4] = header[5] = 2;
        // The byte order flag decides both how the reader takes each pixel's bytes and, below, the
        // order in which this dump writes them.
        header[7] = bigEndian ? 1 : 0;
        header[11] = quint32(bitsPerPixel);
        header[12] = stride;
        header[13] = visualClass;
        // For 16 bits the masks give a five-six-five layout; for 24 and 32 bits each channel gets
        // one whole byte.
        if (bitsPerPixel == 16) {
            header[14] = 0xf800, header[15] = 0x07e0, header[16] = 0x001f;
        } else {
            header[14] = 0xff0000, header[15] = 0x00ff00, header[16] = 0x0000ff;
        }
        header[19] = 1; // one colour entry to skip
        QByteArray out;
        for (quint32 field : header) {
            char word[4];
            qToBigEndian(field, word);
            out.append(word, 4);
        }
        out += name + '\0';
        // The 12 bytes of the one colour entry that header[19] announces; the reader must pass
        // over them, or it would take them for the first pixels.
        out += QByteArray(12, '\x7f');
        const quint32 full = bitsPerPixel == 16 ? 0xffff : 0xffffff;
        // Each test pixel is exactly its channel's mask, and the last one sets every mask bit, so
        // the expected colours are full red, green, blue and white at any depth.
        const quint32 pixels[2][2] = {{header[14], header[15]}, {header[16], full}};
        for (const auto &row : pixels) {
            // Most significant first writes 24-bit red 0xff0000 as ff 00 00, least significant
            // first as 00 00 ff.
            for (quint32 pixel : row)
                for (int b = 0; b < bytes; ++b)
                    out += char((pixel >> (8 * (bigEndian ? bytes - 1 - b : b))) & 0xff);
            // Filler at the end of each line; a reader that ignored the stride would start the
            // second row inside it.
            out += QByteArray(padding, '\x55');
        }
        return out;
    }

private slots:
    void readsThePixelsAsTheHeaderLaysThemOut_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::newRow("four bytes a pixel, least significant first") << dump(32, false, 0);
        QTest::newRow("three bytes a pixel (a 32-bit window on a 24-bit screen)") << dump(24, false, 0);
        QTest::newRow("three bytes a pixel, lines padded") << dump(24, false, 2);
        QTest::newRow("most significant byte first") << dump(32, true, 0);
        QTest::newRow("three bytes, most significant first, padded") << dump(24, true, 2);
        QTest::newRow("two bytes a pixel, five-six-five") << dump(16, false, 0);
    }

    void readsThePixelsAsTheHeaderLaysThemOut()
    {
        QFETCH(QByteArray, dump);
        const QImage image = xwdImage(dump);
        // The five-six-five row expects 255 too, so the reader has to widen 5- and 6-bit fields to
        // the full 0–255 range.
        QCOMPARE(image.size(), QSize(2, 2));
        QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(1, 0), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(0, 1), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(1, 1), qRgb(255, 255, 255));
    }

    void refusesWhatItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::newRow("empty") << QByteArray();
        // Dropping the last byte leaves the final pixel incomplete, which must give a null image
        // and not a partial picture.
        QTest::newRow("cut short") << dump(32, false, 0).chopped(1);
        // Visual class 3, with a layout that is otherwise readable, must still be refused.
        QTest::newRow("a colour map (pseudo colour)") << dump(32, false, 0, 3);
    }

    void refusesWhatItCannotRead()
    {
        QFETCH(QByteArray, dump);
        QVERIFY(xwdImage(dump).isNull());
    }
};

QTEST_GUILESS_MAIN(tst_XwdImage)
#include "tst_XwdImage.moc"
