// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/PaintedImage.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTest>

namespace {

/// Something of everything a picture paints: a gradient, an antialiased curve, a line.
void sketch(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 40);
    gradient.setColorAt(0, QColor(255, 255, 255, 140));
    gradient.setColorAt(1, QColor(20, 40, 200, 60));
    painter.setPen(QPen(QBrush(gradient), 1.0));
    painter.setBrush(QColor(200, 80, 30, 90));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 36.25, 27.5), 9, 9);
    painter.drawLine(QPointF(2, 30), QPointF(38, 3));
}

/// A picture whose every pixel differs from its neighbours, so a part shifted or cut wrong shows.
QImage numbered(QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            image.setPixel(x, y, qRgba(x, y, (x * 7 + y) % 256, 255));
    return image;
}

} // namespace

class tst_PaintedImage : public QObject
{
    Q_OBJECT

private slots:
    // Painting hands back the pixels a painter leaves on a transparent image of that size and scale.
    void paintsWhatAPainterPaints_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("one pixel a point") << QSize(40, 32) << 1.0;
        QTest::newRow("two pixels a point") << QSize(80, 64) << 2.0;
        QTest::newRow("a fraction of a pixel a point") << QSize(60, 48) << 1.5;
        QTest::newRow("smaller than the drawing") << QSize(17, 9) << 1.0;
    }

    void paintsWhatAPainterPaints()
    {
        QFETCH(QSize, pixels);
        QFETCH(qreal, ratio);
        QImage expected(pixels, QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(ratio);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        sketch(painter);
        painter.end();

        const QImage painted = PaintedImage::paint(pixels, ratio, sketch);
        QCOMPARE(painted.devicePixelRatio(), ratio);
        QCOMPARE(painted, expected);
    }

    // A part is those pixels of the picture, read in place rather than copied, and it stays whole
    // after every other holder of the picture has let it go.
    void partReadsThePictureInPlace_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("top band") << QRect(0, 0, 64, 95) << QRect(0, 0, 64, 95);
        QTest::newRow("band in the middle") << QRect(0, 95, 64, 95) << QRect(0, 95, 64, 95);
        QTest::newRow("last, shorter band") << QRect(0, 190, 64, 95) << QRect(0, 190, 64, 10);
        QTest::newRow("strip down the right edge") << QRect(51, 13, 13, 174) << QRect(51, 13, 13, 174);
        QTest::newRow("whole") << QRect(0, 0, 64, 200) << QRect(0, 0, 64, 200);
    }

    void partReadsThePictureInPlace()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, shown);
        QImage picture = numbered(QSize(64, 200));
        picture.setDevicePixelRatio(2);
        const QImage expected = picture.copy(shown);
        const QImage part = PaintedImage::part(picture, rect);
        QVERIFY(part.constBits() == picture.constScanLine(shown.top()) + shown.left() * 4);
        picture = QImage();
        QCOMPARE(part.size(), shown.size());
        QCOMPARE(part.devicePixelRatio(), 2.0);
        QCOMPARE(part.convertToFormat(expected.format()), expected);
    }
};

QTEST_MAIN(tst_PaintedImage)
#include "tst_PaintedImage.moc"
