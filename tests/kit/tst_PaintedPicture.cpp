// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "PaintedTwin.h"
#include "kit/GlassRim.h"
#include "kit/IconLoader.h"
#include "kit/KitServices.h"
#include "kit/SoftShadow.h"
#include "kit/TemplateIcon.h"
#include "platform/AppInfo.h"

#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

namespace {

/// A picture of each kind as the panel places them, and a change made to it after its first frame.
struct Scene
{
    // Builds the picture as a child of the given item, already sized and set up; the test
    // positions it afterwards.
    std::function<PaintedPicture *(QQuickItem *parent)> make;
    // Applied once, after the first frame has been compared; rows that pass `none` leave the
    // picture as it is, so the second comparison checks the same picture on a later frame.
    std::function<void(PaintedPicture &)> change;
};

// Every property is set here, before the window shows, so the first frame already draws the rim as
// the row describes it.
GlassRim *rim(QQuickItem *parent, QSizeF size, qreal radius, qreal intensity, KitPalette::Scheme scheme)
{
    auto *item = new GlassRim(parent);
    item->setSize(size);
    item->setRadius(radius);
    item->setIntensity(intensity);
    item->setScheme(scheme);
    return item;
}

// The colour is always black at alpha 60 of 255; rows that need another colour change it through
// the scene's `change`.
SoftShadow *shadow(QQuickItem *parent, QSizeF size, qreal blur, qreal radius)
{
    auto *item = new SoftShadow(parent);
    item->setSize(size);
    item->setBlur(blur);
    item->setRadius(radius);
    item->setColor(QColor(0, 0, 0, 60));
    return item;
}

/// One of the bundle's drawings as the panel's icons show it, drawn from what `engine` was handed.
TemplateIcon *icon(QQuickItem *parent, QQmlEngine &engine, TemplateIcon::Kind kind, const QString &name, QSizeF size,
                   const QColor &color)
{
    // Giving the item the engine's root context puts it in reach of the engine that initTestCase
    // handed to KitServices along with the icon loader.
    auto *item = new TemplateIcon(parent);
    QQmlEngine::setContextForObject(item, engine.rootContext());
    item->setKind(kind);
    item->setName(name);
    item->setColor(color);
    item->setSize(size);
    return item;
}

} // namespace

// Lets a Scene be a column of test data and be read back with QFETCH.
Q_DECLARE_METATYPE(Scene)

// A picture item looks as the painted item it replaces does, pixel for pixel, on its first frame
// and again after what it shows changes.
class tst_PaintedPicture : public QObject
{
    Q_OBJECT

    // The application's own drawings, for the icons.
    IconLoader m_icons{resourceBundle().directory()};
    // Declared after m_icons, so the loader is built before the engine and destroyed after it.
    QQmlEngine m_engine;

private slots:
    // Runs once, before any row, so every icon row finds the services already set on m_engine.
    void initTestCase() { new KitServices(m_engine, m_icons); }

    // Several sizes carry a fraction of a point, such as 110.656 or 13.75, so that the pictures
    // are compared where their edges fall between pixels.
    void looksAsAPaintedItemDoes_data()
    {
        using Scheme = KitPalette::Scheme;
        QTest::addColumn<Scene>("scene");
        const auto none = [](PaintedPicture &) {};
        // The radius of 13.5 is half of the 27-point side, so the rim is a full circle.
        QTest::newRow("circle button's rim") << Scene{[](QQuickItem *p) { return rim(p, {27, 27}, 13.5, 1, Scheme::Light); }, none};
        QTest::newRow("pill's rim, a fraction of a point wide")
            << Scene{[](QQuickItem *p) { return rim(p, {110.656, 27}, 13.5, 1, Scheme::Dark); }, none};
        QTest::newRow("card's rim") << Scene{[](QQuickItem *p) { return rim(p, {378, 86}, 12, 0.5, Scheme::Light); }, none};
        QTest::newRow("sheet's shadow") << Scene{[](QQuickItem *p) { return shadow(p, {388, 428}, 24, 18); }, none};
        QTest::newRow("shadow of a fraction of a point")
            << Scene{[](QQuickItem *p) { return shadow(p, {76.5, 60.25}, 8, 6); }, none};
        QTest::newRow("rim whose scheme changes")
            << Scene{[](QQuickItem *p) { return rim(p, {180, 27}, 13.5, 1, Scheme::Light); },
                     [](PaintedPicture &item) { static_cast<GlassRim &>(item).setScheme(Scheme::Dark); }};
        QTest::newRow("rim that fades out")
            << Scene{[](QQuickItem *p) { return rim(p, {180, 27}, 13.5, 1, Scheme::Light); },
                     [](PaintedPicture &item) { static_cast<GlassRim &>(item).setIntensity(0); }};
        // The rim grows from 51 to 129 points tall after the first frame.
        QTest::newRow("card's rim that grows")
            << Scene{[](QQuickItem *p) { return rim(p, {378, 51}, 12, 0.5, Scheme::Light); },
                     [](PaintedPicture &item) { item.setHeight(129); }};
        QTest::newRow("shadow that grows taller")
            << Scene{[](QQuickItem *p) { return shadow(p, {388, 300}, 24, 18); },
                     [](PaintedPicture &item) { item.setHeight(428); }};
        QTest::newRow("shadow too small for an alike middle")
            << Scene{[](QQuickItem *p) { return shadow(p, {90, 70}, 24, 18); }, none};
        QTest::newRow("shadow too low for an alike middle row")
            << Scene{[](QQuickItem *p) { return shadow(p, {388, 136}, 24, 18); }, none};
        QTest::newRow("rim with one row between its corners")
            << Scene{[](QQuickItem *p) { return rim(p, {60, 29}, 12, 1, Scheme::Light); }, none};
        QTest::newRow("rim as tall as the panel")
            << Scene{[](QQuickItem *p) { return rim(p, {400, 420}, 16, 1, Scheme::Dark); }, none};
        using Kind = TemplateIcon::Kind;
        QTest::newRow("small icon, a fraction of a point wide")
            << Scene{[this](QQuickItem *p) { return icon(p, m_engine, Kind::Micro, "magnifyingglass", {13.75, 13.75}, Qt::black); },
                     none};
        QTest::newRow("large icon") << Scene{
            [this](QQuickItem *p) { return icon(p, m_engine, Kind::Large, "padlock", {48, 48}, QColor(30, 90, 200)); }, none};
        // The wordmark is given an empty name and is drawn by its kind alone.
        QTest::newRow("wordmark, wider than tall")
            << Scene{[this](QQuickItem *p) { return icon(p, m_engine, Kind::Wordmark, {}, {70.5, 14}, Qt::white); }, none};
        QTest::newRow("icon whose colour changes")
            << Scene{[this](QQuickItem *p) { return icon(p, m_engine, Kind::Micro, "checkmark.circle.fill", {20, 20}, Qt::black); },
                     [](PaintedPicture &item) { static_cast<TemplateIcon &>(item).setColor(QColor(40, 160, 70)); }};
        QTest::newRow("icon that grows")
            << Scene{[this](QQuickItem *p) { return icon(p, m_engine, Kind::Micro, "xmark.circle", {12, 12}, Qt::black); },
                     [](PaintedPicture &item) { item.setSize({17.5, 17.5}); }};
        QTest::newRow("shadow that darkens")
            << Scene{[](QQuickItem *p) { return shadow(p, {120, 90}, 12, 4); },
                     [](PaintedPicture &item) { static_cast<SoftShadow &>(item).setColor(QColor(0, 0, 0, 200)); }};
    }

    void looksAsAPaintedItemDoes()
    {
        QFETCH(Scene, scene);
        // The picture sits at y 10 and its twin at y 450. The tallest scene is 428 points, so 10 +
        // 428 = 438 stays above the twin, and 450 + 428 = 878 stays inside the 900-point height.
        QQuickWindow window;
        // Grey, so that both the light rims and the dark shadows show on it.
        window.setColor(QColor(128, 128, 160));
        window.resize(420, 900);
        PaintedPicture *picture = scene.make(window.contentItem());
        picture->setPosition({10, 10});
        PaintedTwin twin(*picture, window.contentItem());
        twin.setPosition({10, 450});
        // Called after every change, so the twin always has the picture's current size and
        // repaints itself to match.
        const auto follow = [&] {
            twin.setSize(picture->size());
            twin.update();
        };
        follow();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QImage drawn;
        const auto compare = [&] {
            const QImage frame = window.grabWindow();
            // Both copies use the picture's size rounded to whole pixels: 110.656 becomes 111, and
            // 70.5 becomes 71. The same rectangle size is then taken at each of the two positions.
            const QSize pixels(qRound(picture->width()), qRound(picture->height()));
            drawn = frame.copy(QRect(picture->position().toPoint(), pixels));
            const QImage expected = frame.copy(QRect(twin.position().toPoint(), pixels));
            // A failing QCOMPARE returns only from this lambda, not from the test.
            QCOMPARE(drawn, expected);
        };
        compare();
        // Two blank pictures would match too: the first frame shows what the picture is of.
        QImage blank(drawn.size(), drawn.format());
        blank.fill(window.color());
        QVERIFY(drawn != blank);
        // The check is made here because a failure inside `compare` does not end the test; without
        // it, the change and a second comparison would still run.
        if (QTest::currentTestFailed())
            return;
        scene.change(*picture);
        follow();
        compare();
    }

    // A shadow painted again at a new size, or in a new colour, is the shadow of that size and colour.
    void aShadowRepaintedShowsItsNewSizeAndColour()
    {
        // The shadow is never placed in a window; paint is called on it directly.
        SoftShadow item;
        item.setBlur(24);
        item.setRadius(10);
        item.setColor(QColor(0, 0, 0, 77));
        // The item's own paint, onto a transparent image of its current size.
        const auto painted = [&item] {
            QImage image(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            item.paint(&painter);
            return image;
        };
        // The same shadow built from scratch by the static render at ratio 1 with the item's
        // current values, to serve as the reference.
        const auto rendered = [&item] {
            QImage image(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.drawImage(QPointF(0, 0), SoftShadow::render(image.size(), 1, item.blur(), item.radius(), item.color(), {}));
            return image;
        };
        // A comparison follows each change of size, height, colour and radius. Painting has to
        // show the latest values every time, not what was painted at an earlier step.
        item.setSize({400, 200});
        QCOMPARE(painted(), rendered());
        item.setHeight(330);
        QCOMPARE(painted(), rendered());
        item.setColor(QColor(0, 0, 0, 200));
        QCOMPARE(painted(), rendered());
        item.setRadius(4);
        QCOMPARE(painted(), rendered());
        // At 90 by 70 the shadow is the same size as the "too small for an alike middle" row
        // above.
        item.setSize({90, 70});
        QCOMPARE(painted(), rendered());
    }
};

// QTEST_MAIN is used, not the GUI-less main, because the rows show a QQuickWindow.
QTEST_MAIN(tst_PaintedPicture)
#include "tst_PaintedPicture.moc"
