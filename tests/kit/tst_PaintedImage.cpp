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
};

QTEST_MAIN(tst_PaintedImage)
#include "tst_PaintedImage.moc"
