// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/MorphingChevron.h"
#include "shell/PanelGlass.h"
#include "shell/PanelLook.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using Scheme = KitPalette::Scheme;

namespace {

// Takes channel fractions from 0 to 1. The checks compare the 8-bit rgb() exactly and alpha within
// a tolerance, so a fraction only has to land on the same 8-bit level.
QColor rgba(double red, double green, double blue, double alpha)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

// Collects every element's point in path order. Curve control points would appear here too, so
// chevron's three-point lists also pin the path to straight segments.
QList<QPointF> points(const QPainterPath &path)
{
    QList<QPointF> result;
    for (int i = 0; i < path.elementCount(); ++i)
        result.append(path.elementAt(i));
    return result;
}

// Runs from y = 0 to y = height, so a stop position scales to a row. For example, 0.45 over 600
// lands at row 270.
QLinearGradient vertical(const QList<PanelLook::Stop> &stops, int height)
{
    QLinearGradient gradient(0, 0, 0, height);
    for (const PanelLook::Stop &stop : stops)
        gradient.setColorAt(stop.position, stop.color);
    return gradient;
}

// A column of the panel's height over a transparent window, each layer filled over the last at
// its opacity, in the premultiplied 8-bit values the window holds.
QImage column(const QList<std::pair<QBrush, qreal>> &layers)
{
    // One pixel wide is enough because every layer varies only down the column. Each layer covers
    // the whole column and is drawn over the last with the painter's default source-over mode.
    QImage image(1, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const auto &[brush, opacity] : layers) {
        painter.setOpacity(opacity);
        painter.fillRect(image.rect(), brush);
    }
    // Painting on the image must finish before it is returned.
    painter.end();
    return image;
}

/// A frame of `window` showing `item` alone, at the panel's size.
QImage frameOf(QQuickWindow &window, QQuickItem &item)
{
    // The item is drawn only once it is parented to the window's content item. The 420×600 size
    // matches the 600-row columns used in glass.
    item.setParentItem(window.contentItem());
    item.setSize({420, 600});
    window.resize(420, 600);
    window.show();
    // If the window is never exposed, a null image comes back. glassPicture checks for this on the
    // drawn frame before comparing.
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    return window.grabWindow();
}

} // namespace

// The panel's colours in both schemes and the chevron of the view switch.
class tst_PanelLook : public QObject
{
    Q_OBJECT

private slots:
    void schemes_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QList<double>>("positions");
        QTest::addColumn<QList<double>>("opacities");
        // In dark, the accent is fully clear down to 0.45, reaches 0.11 at 0.78 and 0.27 at the
        // bottom. Light starts its fade earlier, at 0.26.
        QTest::newRow("dark") << Scheme::Dark << rgba(0.59, 0.48, 0.94, 1) << rgba(0, 0, 0, 0.72)
                              << QList<double>{0, 0.45, 0.78, 1} << QList<double>{0, 0, 0.11, 0.27};
        QTest::newRow("light") << Scheme::Light << rgba(0.41, 0.26, 0.84, 1) << rgba(0, 0, 0, 0.10)
                               << QList<double>{0, 0.26, 0.64, 1} << QList<double>{0, 0, 0.12, 0.29};
    }

    void schemes()
    {
        QFETCH(Scheme, scheme);
        QFETCH(QColor, accent);
        QFETCH(QColor, border);
        QFETCH(QList<double>, positions);
        QFETCH(QList<double>, opacities);
        QCOMPARE(PanelLook::accent(scheme), accent);
        QCOMPARE(PanelLook::border(scheme), border);
        // The gradient must have exactly as many stops as the row lists, and the QML in
        // glassPicture reads exactly four.
        const QList<PanelLook::Stop> stops = PanelLook::gradient(scheme);
        QCOMPARE(stops.size(), positions.size());
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QCOMPARE(stops[i].position, positions[i]);
            // Every stop is the accent at its own opacity, so the fade never tints towards black.
            QCOMPARE(stops[i].color.rgb(), accent.rgb());
            // Alpha is compared within 0.001 rather than exactly, since the stop's alpha need not
            // equal the listed fraction to the last bit.
            QVERIFY(qAbs(stops[i].color.alphaF() - opacities[i]) < 0.001);
        }
    }

    void glass_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::newRow("dark") << Scheme::Dark;
        QTest::newRow("light") << Scheme::Light;
    }

    void glass()
    {
        QFETCH(Scheme, scheme);
        // The glass must keep the gradient's stop positions. Only the colours differ, because each
        // glass stop already holds the composite of the layers described below.
        const QList<PanelLook::Stop> glass = PanelLook::glass(scheme);
        const QList<PanelLook::Stop> gradient = PanelLook::gradient(scheme);
        QCOMPARE(glass.size(), gradient.size());
        for (qsizetype i = 0; i < glass.size(); ++i)
            QCOMPARE(glass[i].position, gradient[i].position);
        // Where the accent is clear, the glass is the kit's plain panel glass.
        QCOMPARE(glass.first().color, KitPalette::panelGlass(scheme));

        // Row by row, the one gradient draws what the body, its darkening (black at 0.10, at
        // opacity 0.6) and the accent gradient drew over each other; each of those layers rounded
        // to 8 bits, so a channel may come out a level or two apart, which no eye tells.
        const QImage layered = column({{KitPalette::panelBase(scheme), 1.0},
                                       {KitPalette::grey(0, 0.10), 0.6},
                                       {vertical(gradient, 600), 1.0}});
        // The glass gradient alone, over the same clear column.
        const QImage single = column({{vertical(glass, 600), 1.0}});
        for (int y = 0; y < 600; ++y) {
            const QRgb a = layered.pixel(0, y);
            const QRgb b = single.pixel(0, y);
            // This is the largest gap over the four channels, alpha included. It must stay within
            // two 8-bit levels on every row.
            const int apart = std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)),
                                        qAbs(qAlpha(a) - qAlpha(b))});
            // On failure, the message names the row and both colours as #AARRGGBB.
            QVERIFY2(apart <= 2, qPrintable(QStringLiteral("row %1: %2 drawn as %3")
                                                .arg(y)
                                                .arg(QColor::fromRgba(a).name(QColor::HexArgb),
                                                     QColor::fromRgba(b).name(QColor::HexArgb))));
        }

    }

    void glassPicture_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<QColor>("background");
        QTest::newRow("dark, over the clear window") << Scheme::Dark << QColor(Qt::transparent);
        QTest::newRow("light, over the clear window") << Scheme::Light << QColor(Qt::transparent);
        // An opaque grey behind the panel tests how the glass's alpha blends over other content,
        // not just over a clear window.
        QTest::newRow("dark, over grey") << Scheme::Dark << QColor(128, 128, 160);
        QTest::newRow("light, over grey") << Scheme::Light << QColor(128, 128, 160);
    }

    // The glass, painted once and copied, draws what the rounded gradient rectangle it replaces
    // drew on every frame, pixel for pixel.
    void glassPicture()
    {
        QFETCH(Scheme, scheme);
        QFETCH(QColor, background);
        // Each stop becomes a map so QML can read stops[i].position and stops[i].color. The
        // component below hard-codes four GradientStops, so glass() must return exactly four.
        QVariantList stops;
        for (const PanelLook::Stop &stop : PanelLook::glass(scheme))
            stops.append(QVariantMap{{QStringLiteral("position"), stop.position}, {QStringLiteral("color"), stop.color}});
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Rectangle {
                property var stops
                radius: 16
                gradient: Gradient {
                    GradientStop { position: stops[0].position; color: stops[0].color }
                    GradientStop { position: stops[1].position; color: stops[1].color }
                    GradientStop { position: stops[2].position; color: stops[2].color }
                    GradientStop { position: stops[3].position; color: stops[3].color }
                }
            })", {});
        // Passing stops as an initial property means the GradientStop bindings read a filled list
        // when the object is created. The unique_ptr owns the item.
        std::unique_ptr<QQuickItem> rectangle(
            qobject_cast<QQuickItem *>(component.createWithInitialProperties({{QStringLiteral("stops"), stops}})));
        // If creation fails, the message carries the QML errors.
        QVERIFY2(rectangle, qPrintable(component.errorString()));
        // Both pictures use their own window with the same background, so only the painted item
        // differs.
        QQuickWindow before;
        before.setColor(background);
        const QImage expected = frameOf(before, *rectangle);

        QQuickWindow after;
        after.setColor(background);
        PanelGlass glass;
        glass.setScheme(scheme);
        const QImage drawn = frameOf(after, glass);
        QVERIFY(!drawn.isNull());
        // QImage equality is exact, so the two must match pixel for pixel.
        QCOMPARE(drawn, expected);
    }

    void tabRows_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("hovering");
        QTest::addColumn<QColor>("color");
        // Active rows are the accent, lightened under the pointer. The dark active colour is the
        // same as the dark accent in schemes.
        QTest::newRow("dark, active under the pointer") << Scheme::Dark << true << true << rgba(0.85, 0.79, 1.0, 1);
        QTest::newRow("dark, active") << Scheme::Dark << true << false << rgba(0.59, 0.48, 0.94, 1);
        QTest::newRow("dark, under the pointer") << Scheme::Dark << false << true << rgba(1, 1, 1, 1);
        // At rest, dark rows are white at 0.88 × 0.7 = 0.616 alpha; light ones below are black at
        // 0.75 × 0.7 = 0.525.
        QTest::newRow("dark, at rest") << Scheme::Dark << false << false << rgba(1, 1, 1, 0.88 * 0.7);
        QTest::newRow("light, active under the pointer") << Scheme::Light << true << true << rgba(0.33, 0.18, 0.78, 1);
        QTest::newRow("light, active") << Scheme::Light << true << false << rgba(0.41, 0.26, 0.84, 1);
        QTest::newRow("light, under the pointer") << Scheme::Light << false << true << rgba(0, 0, 0, 0.95);
        QTest::newRow("light, at rest") << Scheme::Light << false << false << rgba(0, 0, 0, 0.75 * 0.7);
    }

    void tabRows()
    {
        QFETCH(Scheme, scheme);
        QFETCH(bool, active);
        QFETCH(bool, hovering);
        QFETCH(QColor, color);
        const QColor row = PanelLook::tabRow(scheme, active, hovering);
        QCOMPARE(row.rgb(), color.rgb());
        // Alpha gets a tolerance of 0.002 because the product above need not fall exactly on the
        // colour's stored alpha.
        QVERIFY(qAbs(row.alphaF() - color.alphaF()) < 0.002);
    }

    void chevron_data()
    {
        QTest::addColumn<double>("bend");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QList<QPointF>>("expected");
        // The rows fit this rule: the ends sit at top + h/2·(1 − bend) and the middle at top +
        // h/2·(1 + bend), with x at left, centre and right. For bend 0.5 and h = 4.5, that gives
        // 2.25 − 1.125 = 1.125 and 2.25 + 1.125 = 3.375.
        const QRectF frame(0, 0, 7.5, 4.5);
        QTest::newRow("down: top corners and the bottom middle")
            << 1.0 << frame << QList<QPointF>{{0, 0}, {3.75, 4.5}, {7.5, 0}};
        QTest::newRow("up: bottom corners and the top middle")
            << -1.0 << frame << QList<QPointF>{{0, 4.5}, {3.75, 0}, {7.5, 4.5}};
        QTest::newRow("flat halfway") << 0.0 << frame << QList<QPointF>{{0, 2.25}, {3.75, 2.25}, {7.5, 2.25}};
        QTest::newRow("half bent") << 0.5 << frame << QList<QPointF>{{0, 1.125}, {3.75, 3.375}, {7.5, 1.125}};
        // With bend 1.5, the same rule gives 2.25 − 3.375 = −1.125 and 5.625, so nothing clamps
        // the bend to the frame.
        QTest::newRow("overshoot leaves the frame")
            << 1.5 << frame << QList<QPointF>{{0, -1.125}, {3.75, 5.625}, {7.5, -1.125}};
        // With zero height, every y equals the top edge whatever the bend.
        QTest::newRow("zero height is always flat")
            << 1.0 << QRectF(2, 3, 10, 0) << QList<QPointF>{{2, 3}, {7, 3}, {12, 3}};
        QTest::newRow("an offset frame") << 1.0 << QRectF(10, 20, 8, 4) << QList<QPointF>{{10, 20}, {14, 24}, {18, 20}};
    }

    void chevron()
    {
        QFETCH(double, bend);
        QFETCH(QRectF, rect);
        QFETCH(QList<QPointF>, expected);
        const QPainterPath path = MorphingChevron::path(bend, rect);
        QCOMPARE(points(path), expected);
        // Open: two strokes, no closing segment back to the start.
        QCOMPARE(path.elementAt(2).type, QPainterPath::LineToElement);
        QCOMPARE(path.elementCount(), 3);
    }
};

// The QQuickWindow frames need a GUI application, unlike the guiless PanelFilter test.
QTEST_MAIN(tst_PanelLook)
#include "tst_PanelLook.moc"
