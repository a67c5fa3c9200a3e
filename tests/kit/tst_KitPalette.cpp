// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/KitPalette.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

using Scheme = KitPalette::Scheme;

namespace {

// How far apart two colours are in their largest 8-bit component, alpha included.
int distance(QRgb a, QRgb b)
{
    return std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)),
                     qAbs(qAlpha(a) - qAlpha(b))});
}

// One pixel of a transparent window after each colour is filled over it in turn, at its opacity,
// in the premultiplied 8-bit value the window holds.
QRgb drawn(const QList<std::pair<QColor, qreal>> &layers)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const auto &[colour, opacity] : layers) {
        painter.setOpacity(opacity);
        painter.fillRect(image.rect(), colour);
    }
    painter.end();
    return image.pixel(0, 0);
}

// The relative luminance of an opaque colour, as contrast ratios are reckoned.
qreal luminance(const QColor &colour)
{
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

qreal contrast(const QColor &one, const QColor &other)
{
    const qreal first = luminance(one);
    const qreal second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QRgb drawn(const QList<QColor> &layers)
{
    QList<std::pair<QColor, qreal>> opaque;
    for (const QColor &layer : layers)
        opaque.append({layer, 1.0});
    return drawn(opaque);
}

} // namespace

// The palette's composed colours: one colour in place of several drawn over each other.
class tst_KitPalette : public QObject
{
    Q_OBJECT

private slots:
    void over_data()
    {
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::addColumn<QColor>("expected");
        const QColor white = KitPalette::grey(1, 1);
        QTest::newRow("an opaque top hides the bottom") << KitPalette::rgb(0.2, 0.4, 0.6) << white
                                                        << KitPalette::rgb(0.2, 0.4, 0.6);
        QTest::newRow("a clear top leaves the bottom") << KitPalette::grey(0, 0) << KitPalette::rgb(0.2, 0.4, 0.6, 0.5)
                                                       << KitPalette::rgb(0.2, 0.4, 0.6, 0.5);
        QTest::newRow("half black over white is opaque grey") << KitPalette::grey(0, 0.5) << white
                                                               << KitPalette::grey(0.5, 1);
        QTest::newRow("over nothing keeps its own opacity") << KitPalette::grey(1, 0.5) << KitPalette::grey(0, 0)
                                                            << KitPalette::grey(1, 0.5);
        QTest::newRow("two halves make three quarters, weighted to the top")
            << KitPalette::rgb(1, 0, 0, 0.5) << KitPalette::rgb(0, 0, 1, 0.5) << KitPalette::rgb(2 / 3.0, 0, 1 / 3.0, 0.75);
        QTest::newRow("nothing over nothing") << KitPalette::grey(0, 0) << KitPalette::grey(0, 0) << KitPalette::grey(0, 0);
    }

    void over()
    {
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        QFETCH(QColor, expected);
        const QColor composed = KitPalette::over(top, bottom);
        QVERIFY2(qAbs(composed.alphaF() - expected.alphaF()) < 0.001, qPrintable(composed.name(QColor::HexArgb)));
        if (expected.alphaF() > 0) {
            QVERIFY2(qAbs(composed.redF() - expected.redF()) < 0.001, qPrintable(composed.name(QColor::HexArgb)));
            QVERIFY2(qAbs(composed.greenF() - expected.greenF()) < 0.001, qPrintable(composed.name(QColor::HexArgb)));
            QVERIFY2(qAbs(composed.blueF() - expected.blueF()) < 0.001, qPrintable(composed.name(QColor::HexArgb)));
        }
        // And the raster engine draws the composed colour as it draws the two.
        QVERIFY(distance(drawn({composed}), drawn({bottom, top})) <= 1);
    }

    void withAlpha_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<qreal>("alpha");
        QTest::newRow("an opaque colour tinted") << KitPalette::systemGreen(Scheme::Dark) << 0.42;
        QTest::newRow("a translucent colour takes the alpha, not a share of its own")
            << KitPalette::ink(Scheme::Light) << 0.10;
        QTest::newRow("a clear colour made visible") << KitPalette::grey(1, 0) << 0.14;
        QTest::newRow("opaque") << KitPalette::rgb(0.41, 0.26, 0.84, 0.5) << 1.0;
    }

    // A tint keeps the colour's channels to the last bit and takes the alpha as it is.
    void withAlpha()
    {
        QFETCH(QColor, color);
        QFETCH(qreal, alpha);
        const QRgba64 tint = KitPalette::withAlpha(color, alpha).rgba64();
        const QRgba64 source = color.rgba64();
        QCOMPARE(tint.red(), source.red());
        QCOMPARE(tint.green(), source.green());
        QCOMPARE(tint.blue(), source.blue());
        QCOMPARE(tint.alpha(), quint16(qRound(alpha * 65535)));
    }

    void panelGlass_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::newRow("dark") << Scheme::Dark;
        QTest::newRow("light") << Scheme::Light;
    }

    void panelGlass()
    {
        QFETCH(Scheme, scheme);
        // The glass is the panel's body under a light darkening, black at 0.10 at opacity 0.6, as
        // it was drawn in two layers; each layer rounds to 8 bits, so a channel may come out a
        // level apart, which no eye tells.
        const QRgb layered = drawn({{KitPalette::panelBase(scheme), 1.0}, {KitPalette::grey(0, 0.10), 0.6}});
        const QRgb single = drawn({KitPalette::panelGlass(scheme)});
        QVERIFY2(distance(single, layered) <= 1, qPrintable(QColor::fromRgba(single).name(QColor::HexArgb) + QStringLiteral(" for ")
                                                            + QColor::fromRgba(layered).name(QColor::HexArgb)));
        QVERIFY(KitPalette::panelGlass(scheme).alphaF() > KitPalette::panelBase(scheme).alphaF());
    }

    void focusRingStandsOut_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<bool>("onCard");
        for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
            const char *name = scheme == Scheme::Dark ? "dark" : "light";
            QTest::addRow("%s, on the panel", name) << scheme << false;
            QTest::addRow("%s, on a card", name) << scheme << true;
        }
    }

    // The focus ring is found at a glance: against what lies around it, the panel's body or a
    // card on it, it has the 3:1 contrast a mark that is not text needs.
    void focusRingStandsOut()
    {
        QFETCH(Scheme, scheme);
        QFETCH(bool, onCard);
        const QColor body = KitPalette::withAlpha(KitPalette::panelGlass(scheme), 1.0);
        const QColor around = onCard ? KitPalette::over(KitPalette::cardFill(), body) : body;
        const QColor ring = KitPalette::over(KitPalette::focusRing(scheme), around);
        const qreal ratio = contrast(ring, around);
        QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
    }
};

QTEST_GUILESS_MAIN(tst_KitPalette)
#include "tst_KitPalette.moc"
