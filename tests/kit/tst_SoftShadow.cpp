// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/SoftShadow.h"

#include <QPainter>
#include <QTest>

// The shadow's picture: dense under the shape, half as dense at its edge, gone at the item's own
// edge; the same for every pixel ratio, and for every size the same pixels as the blur of the
// whole shape.
class tst_SoftShadow : public QObject
{
    Q_OBJECT

private slots:
    void fadesFromTheShapeOutwards_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1×") << 1.0;
        QTest::newRow("2×") << 2.0;
    }

    // A 100 × 60 point card with a 24 point shadow, as the dialogs cast it.
    void fadesFromTheShapeOutwards()
    {
        QFETCH(qreal, ratio);
        const qreal blur = 24;
        const QSize pixels = (QSizeF(100 + 2 * blur, 60 + 2 * blur) * ratio).toSize();
        const QImage shadow = SoftShadow::render(pixels, ratio, blur, 10, QColor(0, 0, 0, 200), QImage());
        QCOMPARE(shadow.size(), pixels);
        const auto alphaAt = [&](qreal x, qreal y) { return qAlpha(shadow.pixel(int(x * ratio), int(y * ratio))); };
        const qreal middle = (60 + 2 * blur) / 2;
        // Under the middle of the card, far from its edges, the blur changes nothing.
        QVERIFY2(qAbs(alphaAt(blur + 50, middle) - 200) <= 2, qPrintable(QString::number(alphaAt(blur + 50, middle))));
        // At the card's edge, about half.
        QVERIFY2(qAbs(alphaAt(blur, middle) - 100) <= 12, qPrintable(QString::number(alphaAt(blur, middle))));
        // At the item's edge, nothing, so no hard line shows.
        QCOMPARE(alphaAt(0, middle), 0);
        QCOMPARE(alphaAt(blur + 50, 0), 0);
        // Steadily fading outwards.
        QVERIFY(alphaAt(blur - 4, middle) > alphaAt(blur - 10, middle));
        QVERIFY(alphaAt(blur - 10, middle) > alphaAt(blur - 18, middle));
        // The same on both sides.
        QCOMPARE(alphaAt(blur - 8, middle), alphaAt(blur + 100 + 8 - 1.0 / ratio, middle));
    }

    void isTheBlurOfTheWholeRectangle_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("blur");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("a sheet") << QSize(420, 310) << 1.0 << 24.0 << 10.0;
        QTest::newRow("a sheet at 2×") << QSize(840, 620) << 2.0 << 24.0 << 10.0;
        QTest::newRow("at 1.25×") << QSize(311, 257) << 1.25 << 24.0 << 10.0;
        QTest::newRow("wide and low") << QSize(500, 70) << 1.0 << 24.0 << 10.0;
        QTest::newRow("narrow and tall") << QSize(61, 400) << 1.0 << 24.0 << 10.0;
        QTest::newRow("just larger than its corners") << QSize(120, 121) << 1.0 << 24.0 << 10.0;
        QTest::newRow("a glow") << QSize(13, 13) << 1.0 << 3.0 << 3.5;
        QTest::newRow("square corners") << QSize(200, 150) << 1.0 << 12.0 << 0.0;
        QTest::newRow("round ends") << QSize(300, 80) << 1.0 << 8.0 << 32.0;
    }

    // However tall or wide the rectangle, its shadow is what blurring all of it gives, to the pixel.
    void isTheBlurOfTheWholeRectangle()
    {
        QFETCH(QSize, pixels);
        QFETCH(qreal, ratio);
        QFETCH(qreal, blur);
        QFETCH(qreal, radius);
        const QColor color(0, 0, 0, 77);
        QImage whole(pixels, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const qreal inset = blur * ratio;
        painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)).adjusted(inset, inset, -inset, -inset),
                                radius * ratio, radius * ratio);
        painter.end();
        SoftShadow::blurImage(whole, (blur + 1) / 3.3333 * ratio);
        QCOMPARE(SoftShadow::render(pixels, ratio, blur, radius, color, QImage()), whole);
    }

    void keepsItsColour_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("picture");
        QTest::newRow("red") << QColor(220, 40, 0, 200) << 1.0 << false;
        QTest::newRow("blue at 2×") << QColor(0, 0, 255, 160) << 2.0 << false;
        QTest::newRow("warm grey") << QColor(120, 100, 90, 255) << 1.0 << false;
        QTest::newRow("green from a picture") << QColor(30, 200, 60, 220) << 1.0 << true;
    }

    // A coloured shadow is that colour wherever it shows, only fainter: no channel is lost or
    // bled into another, under the shape or out in its fading edge.
    void keepsItsColour()
    {
        QFETCH(QColor, color);
        QFETCH(qreal, ratio);
        QFETCH(bool, picture);
        const qreal blur = 12;
        const QSize pixels = (QSizeF(80 + 2 * blur, 50 + 2 * blur) * ratio).toSize();
        QImage shape;
        if (picture) {
            shape = QImage(40, 25, QImage::Format_ARGB32_Premultiplied);
            shape.fill(Qt::transparent);
            QPainter painter(&shape);
            painter.fillRect(QRect(5, 5, 30, 15), Qt::white);
        }
        const QImage shadow = SoftShadow::render(pixels, ratio, blur, 8, color, shape);
        int checked = 0;
        int faint = 0;
        for (int y = 0; y < shadow.height(); ++y) {
            for (int x = 0; x < shadow.width(); ++x) {
                const QRgb pixel = shadow.pixel(x, y);
                // Below this, rounding in the premultiplied channels outweighs the colour.
                if (qAlpha(pixel) < 64)
                    continue;
                ++checked;
                if (qAlpha(pixel) < color.alpha() / 2)
                    ++faint;
                const QColor seen = QColor::fromRgba(qUnpremultiply(pixel));
                const auto near = [](int a, int b) { return qAbs(a - b) <= 5; };
                QVERIFY2(near(seen.red(), color.red()) && near(seen.green(), color.green())
                             && near(seen.blue(), color.blue()),
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(seen.name()).arg(x).arg(y)));
            }
        }
        // The comparison reached both the dense middle and the fading edge.
        QVERIFY(checked > shadow.width() * shadow.height() / 8);
        QVERIFY(faint > 0);
    }

    // Without a blur the shape stays sharp.
    void noBlurKeepsTheShape()
    {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setPixel(10, 10, qRgba(0, 0, 0, 255));
        const QImage before = image;
        SoftShadow::blurImage(image, 0.2);
        QCOMPARE(image, before);
        SoftShadow::blurImage(image, 3);
        QVERIFY(qAlpha(image.pixel(10, 10)) < 255);
        QVERIFY(qAlpha(image.pixel(12, 10)) > 0);
        QCOMPARE(qAlpha(image.pixel(12, 10)), qAlpha(image.pixel(8, 10)));
        QCOMPARE(qAlpha(image.pixel(10, 12)), qAlpha(image.pixel(10, 8)));
    }
};

QTEST_GUILESS_MAIN(tst_SoftShadow)
#include "tst_SoftShadow.moc"
