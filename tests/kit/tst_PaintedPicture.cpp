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
    std::function<PaintedPicture *(QQuickItem *parent)> make;
    std::function<void(PaintedPicture &)> change;
};

GlassRim *rim(QQuickItem *parent, QSizeF size, qreal radius, qreal intensity, KitPalette::Scheme scheme)
{
    auto *item = new GlassRim(parent);
    item->setSize(size);
    item->setRadius(radius);
    item->setIntensity(intensity);
    item->setScheme(scheme);
    return item;
}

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
    auto *item = new TemplateIcon(parent);
    QQmlEngine::setContextForObject(item, engine.rootContext());
    item->setKind(kind);
    item->setName(name);
    item->setColor(color);
    item->setSize(size);
    return item;
}

} // namespace

Q_DECLARE_METATYPE(Scene)
Q_DECLARE_METATYPE(PaintedPicture::Piece)

// A picture item looks as the painted item it replaces does, pixel for pixel, on its first frame
// and again after what it shows changes.
class tst_PaintedPicture : public QObject
{
    Q_OBJECT

    // The application's own drawings, for the icons.
    IconLoader m_icons{resourceBundle().directory()};
    QQmlEngine m_engine;

private slots:
    void initTestCase() { new KitServices(m_engine, m_icons); }

    void looksAsAPaintedItemDoes_data()
    {
        using Scheme = KitPalette::Scheme;
        QTest::addColumn<Scene>("scene");
        const auto none = [](PaintedPicture &) {};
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
        QTest::newRow("card's rim that grows")
            << Scene{[](QQuickItem *p) { return rim(p, {378, 51}, 12, 0.5, Scheme::Light); },
                     [](PaintedPicture &item) { item.setHeight(129); }};
        QTest::newRow("shadow that grows taller")
            << Scene{[](QQuickItem *p) { return shadow(p, {388, 300}, 24, 18); },
                     [](PaintedPicture &item) { item.setHeight(428); }};
        QTest::newRow("shadow too small for an alike middle")
            << Scene{[](QQuickItem *p) { return shadow(p, {90, 70}, 24, 18); }, none};
        using Kind = TemplateIcon::Kind;
        QTest::newRow("small icon, a fraction of a point wide")
            << Scene{[this](QQuickItem *p) { return icon(p, m_engine, Kind::Micro, "magnifyingglass", {13.75, 13.75}, Qt::black); },
                     none};
        QTest::newRow("large icon") << Scene{
            [this](QQuickItem *p) { return icon(p, m_engine, Kind::Large, "padlock", {48, 48}, QColor(30, 90, 200)); }, none};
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
        QQuickWindow window;
        // Grey, so that both the light rims and the dark shadows show on it.
        window.setColor(QColor(128, 128, 160));
        window.resize(420, 900);
        PaintedPicture *picture = scene.make(window.contentItem());
        picture->setPosition({10, 10});
        PaintedTwin twin(*picture, window.contentItem());
        twin.setPosition({10, 450});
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
            const QSize pixels(qRound(picture->width()), qRound(picture->height()));
            drawn = frame.copy(QRect(picture->position().toPoint(), pixels));
            const QImage expected = frame.copy(QRect(twin.position().toPoint(), pixels));
            QCOMPARE(drawn, expected);
        };
        compare();
        // Two blank pictures would match too: the first frame shows what the picture is of.
        QImage blank(drawn.size(), drawn.format());
        blank.fill(window.color());
        QVERIFY(drawn != blank);
        if (QTest::currentTestFailed())
            return;
        scene.change(*picture);
        follow();
        compare();
    }

    void inkedStrips_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QList<QRect>>("strips");
        QTest::newRow("ink anywhere") << QSize(378, 86) << -1 << QList<QRect>{{0, 0, 378, 86}};
        QTest::newRow("a card's border") << QSize(378, 86) << 14
                                         << QList<QRect>{{0, 0, 378, 14}, {0, 72, 378, 14}, {0, 14, 14, 58}, {364, 14, 14, 58}};
        QTest::newRow("a capsule, whose border reaches its middle") << QSize(110, 27) << 15 << QList<QRect>{{0, 0, 110, 27}};
        QTest::newRow("strips that would just meet") << QSize(60, 28) << 14 << QList<QRect>{{0, 0, 60, 28}};
        QTest::newRow("one clear row between them") << QSize(60, 29) << 14
                                                    << QList<QRect>{{0, 0, 60, 14}, {0, 15, 60, 14}, {0, 14, 14, 1}, {46, 14, 14, 1}};
    }

    // A border keeps only the strips along its edges; they cover every pixel no deeper than its
    // depth, and none twice.
    void inkedStrips()
    {
        QFETCH(QSize, pixels);
        QFETCH(int, depth);
        QFETCH(QList<QRect>, strips);
        QCOMPARE(PaintedPicture::inkedStrips(pixels, depth), strips);
    }

    void stretchedColumns_data()
    {
        using Piece = PaintedPicture::Piece;
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("side");
        QTest::addColumn<QList<Piece>>("pieces");
        QTest::newRow("columns that differ anywhere") << QSize(420, 600) << -1 << QList<Piece>{{{0, 0, 420, 600}, {0, 0, 420, 600}}};
        QTest::newRow("the panel's glass")
            << QSize(420, 600) << 17
            << QList<Piece>{{{0, 0, 17, 600}, {0, 0, 17, 600}}, {{17, 0, 1, 600}, {17, 0, 386, 600}}, {{403, 0, 17, 600}, {403, 0, 17, 600}}};
        QTest::newRow("sides that meet") << QSize(34, 50) << 17 << QList<Piece>{{{0, 0, 34, 50}, {0, 0, 34, 50}}};
        QTest::newRow("one column between the sides")
            << QSize(35, 50) << 17
            << QList<Piece>{{{0, 0, 17, 50}, {0, 0, 17, 50}}, {{17, 0, 1, 50}, {17, 0, 1, 50}}, {{18, 0, 17, 50}, {18, 0, 17, 50}}};
    }

    // A picture alike across its middle keeps its sides and one middle column, which together
    // cover every pixel once; one alike down its middle, turned on its diagonal, its ends and one
    // middle row.
    void stretchedColumns()
    {
        QFETCH(QSize, pixels);
        QFETCH(int, side);
        QFETCH(QList<PaintedPicture::Piece>, pieces);
        QCOMPARE(PaintedPicture::stretchedColumns(pixels, side), pieces);
        const auto turned = [](const QRect &rect) { return QRect(rect.y(), rect.x(), rect.height(), rect.width()); };
        QList<PaintedPicture::Piece> rows;
        for (const PaintedPicture::Piece &piece : std::as_const(pieces))
            rows.append({turned(piece.painted), turned(piece.shown)});
        QCOMPARE(PaintedPicture::stretchedRows(pixels.transposed(), side), rows);
    }

    void keptPieces_data()
    {
        using Piece = PaintedPicture::Piece;
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("end");
        QTest::addColumn<QList<Piece>>("pieces");
        QTest::newRow("a card's border, alike along its top and bottom")
            << QSize(378, 86) << 14 << 14 << -1
            << QList<Piece>{{{0, 0, 14, 14}, {0, 0, 14, 14}},     {{14, 0, 1, 14}, {14, 0, 350, 14}},
                            {{364, 0, 14, 14}, {364, 0, 14, 14}}, {{0, 72, 14, 14}, {0, 72, 14, 14}},
                            {{14, 72, 1, 14}, {14, 72, 350, 14}}, {{364, 72, 14, 14}, {364, 72, 14, 14}},
                            {{0, 14, 14, 58}, {0, 14, 14, 58}},   {{364, 14, 14, 58}, {364, 14, 14, 58}}};
        QTest::newRow("a card's border, alike nowhere")
            << QSize(378, 86) << 14 << -1 << -1
            << QList<Piece>{{{0, 0, 378, 14}, {0, 0, 378, 14}},
                            {{0, 72, 378, 14}, {0, 72, 378, 14}},
                            {{0, 14, 14, 58}, {0, 14, 14, 58}},
                            {{364, 14, 14, 58}, {364, 14, 14, 58}}};
        QTest::newRow("a capsule's border, kept whole but for its straight middle")
            << QSize(110, 27) << 15 << 15 << -1
            << QList<Piece>{{{0, 0, 15, 27}, {0, 0, 15, 27}}, {{15, 0, 1, 27}, {15, 0, 80, 27}}, {{95, 0, 15, 27}, {95, 0, 15, 27}}};
        QTest::newRow("a circle's border") << QSize(27, 27) << 15 << 15 << -1 << QList<Piece>{{{0, 0, 27, 27}, {0, 0, 27, 27}}};
        QTest::newRow("a sheet's shadow, alike both ways")
            << QSize(388, 428) << -1 << 68 << 68
            << QList<Piece>{{{0, 0, 68, 68}, {0, 0, 68, 68}},       {{68, 0, 1, 68}, {68, 0, 252, 68}},
                            {{320, 0, 68, 68}, {320, 0, 68, 68}},   {{0, 68, 68, 1}, {0, 68, 68, 292}},
                            {{68, 68, 1, 1}, {68, 68, 252, 292}},   {{320, 68, 68, 1}, {320, 68, 68, 292}},
                            {{0, 360, 68, 68}, {0, 360, 68, 68}},   {{68, 360, 1, 68}, {68, 360, 252, 68}},
                            {{320, 360, 68, 68}, {320, 360, 68, 68}}};
        QTest::newRow("a shadow too low for a middle row")
            << QSize(388, 136) << -1 << 68 << 68
            << QList<Piece>{{{0, 0, 68, 136}, {0, 0, 68, 136}}, {{68, 0, 1, 136}, {68, 0, 252, 136}}, {{320, 0, 68, 136}, {320, 0, 68, 136}}};
        QTest::newRow("a border's strips, which reach down none of it")
            << QSize(378, 86) << 14 << -1 << 14
            << QList<Piece>{{{0, 0, 378, 14}, {0, 0, 378, 14}},
                            {{0, 72, 378, 14}, {0, 72, 378, 14}},
                            {{0, 14, 14, 58}, {0, 14, 14, 58}},
                            {{364, 14, 14, 58}, {364, 14, 14, 58}}};
    }

    // A border alike along its top and bottom keeps their corners and one column of each, its
    // sides as they are; a picture alike both ways keeps its corners, a pixel of its middle and one
    // column or row of each edge; together they cover each pixel it may ink once.
    void keptPieces()
    {
        QFETCH(QSize, pixels);
        QFETCH(int, depth);
        QFETCH(int, side);
        QFETCH(int, end);
        QFETCH(QList<PaintedPicture::Piece>, pieces);
        QCOMPARE(PaintedPicture::keptPieces(pixels, depth, side, end), pieces);
    }

    void bands_data()
    {
        QTest::addColumn<QRect>("piece");
        QTest::addColumn<QList<QRect>>("bands");
        QTest::newRow("a card, short enough to stay whole") << QRect(0, 0, 378, 86) << QList<QRect>{{0, 0, 378, 86}};
        QTest::newRow("as many rows as a band holds") << QRect(0, 14, 14, 95) << QList<QRect>{{0, 14, 14, 95}};
        QTest::newRow("the whole window")
            << QRect(0, 0, 420, 600)
            << QList<QRect>{{0, 0, 420, 95},   {0, 95, 420, 95},  {0, 190, 420, 95}, {0, 285, 420, 95},
                            {0, 380, 420, 95}, {0, 475, 420, 95}, {0, 570, 420, 30}};
        QTest::newRow("a border's side, below its top strip")
            << QRect(364, 14, 14, 200) << QList<QRect>{{364, 14, 14, 95}, {364, 109, 14, 95}, {364, 204, 14, 10}};
    }

    // A tall piece is cut into bands that cover each of its rows once, each short enough for the
    // raster engine to copy on the calling thread.
    void bands()
    {
        QFETCH(QRect, piece);
        QFETCH(QList<QRect>, bands);
        QCOMPARE(PaintedPicture::bands(piece), bands);
    }

    // A shadow keeps the blur of its corners between frames: painted again at a new height, or in
    // a new colour, it is still the shadow of that height and colour.
    void aShadowRepaintedShowsItsNewSizeAndColour()
    {
        SoftShadow item;
        item.setBlur(24);
        item.setRadius(10);
        item.setColor(QColor(0, 0, 0, 77));
        const auto painted = [&item] {
            QImage image(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            item.paint(&painter);
            return image;
        };
        const auto rendered = [&item] {
            QImage image(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.drawImage(QPointF(0, 0), SoftShadow::render(image.size(), 1, item.blur(), item.radius(), item.color(), {}));
            return image;
        };
        item.setSize({400, 200});
        QCOMPARE(painted(), rendered());
        item.setHeight(330);
        QCOMPARE(painted(), rendered());
        item.setColor(QColor(0, 0, 0, 200));
        QCOMPARE(painted(), rendered());
        item.setRadius(4);
        QCOMPARE(painted(), rendered());
        item.setSize({90, 70});
        QCOMPARE(painted(), rendered());
    }
};

QTEST_MAIN(tst_PaintedPicture)
#include "tst_PaintedPicture.moc"
