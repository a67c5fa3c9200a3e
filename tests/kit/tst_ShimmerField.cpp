// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/ShimmerField.h"
#include "kit/ShimmerTracker.h"
#include "support/ManualClock.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Values worked out by hand from the field's rules (hash, drift, twinkle, swirl) for a 400 × 300
// field at 8e8 seconds since 2001, not read back from the code under test.
constexpr double frameTime = 8.0e8;
const QSizeF frameSize(400, 300);

bool near(double actual, double expected)
{
    return qAbs(actual - expected) < 1e-9;
}

QImage picture(ShimmerField &field)
{
    QImage image(frameSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    field.paint(&painter);
    return image;
}

// How much a shape lightens or darkens the backdrop in that area, and the middle of it.
struct Ink
{
    double amount = 0;
    QPointF centre;
};

Ink inkIn(const QImage &image, const QRect &area, QColor backdrop)
{
    Ink ink;
    QPointF weighted;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double w = qAbs(c.red() - backdrop.red()) + qAbs(c.green() - backdrop.green())
                + qAbs(c.blue() - backdrop.blue());
            ink.amount += w;
            weighted += w * QPointF(x + 0.5, y + 0.5);
        }
    if (ink.amount > 0)
        ink.centre = weighted / ink.amount;
    return ink;
}

} // namespace

class tst_ShimmerField : public QObject
{
    Q_OBJECT

private slots:
    void energy_data()
    {
        QTest::addColumn<bool>("hasPoint");
        QTest::addColumn<double>("sinceMove");
        QTest::addColumn<double>("energy");
        QTest::newRow("no pointer seen") << false << 0.0 << 0.0;
        QTest::newRow("right after a move") << true << 0.0 << 1.0;
        QTest::newRow("0.2 s later") << true << 0.2 << 0.5625;
        QTest::newRow("0.4 s later") << true << 0.4 << 0.25;
        QTest::newRow("0.8 s later") << true << 0.8 << 0.0;
        QTest::newRow("long after") << true << 30.0 << 0.0;
        QTest::newRow("clock set back") << true << -5.0 << 1.0;
    }

    void energy()
    {
        QFETCH(bool, hasPoint);
        QFETCH(double, sinceMove);
        QFETCH(double, energy);
        const std::optional<QPointF> point = hasPoint ? std::optional(QPointF(10, 10)) : std::nullopt;
        QVERIFY(qAbs(ShimmerField::energy(point, 100.0, 100.0 + sinceMove) - energy) < 1e-12);
    }

    void hashStaysInRange()
    {
        for (int k = 1; k <= 7; ++k)
            for (const int n : {0, 1, 61, 1000, 1011}) {
                const double h = ShimmerField::hash(k, n);
                QVERIFY(h >= 0 && h < 1);
            }
        QCOMPARE(ShimmerField::hash(3, 17), ShimmerField::hash(3, 17));
        QVERIFY(ShimmerField::hash(3, 17) != ShimmerField::hash(4, 17));
        QVERIFY(near(ShimmerField::hash(1, 0), 0.70952450437835068));
        QVERIFY(near(ShimmerField::hash(3, 17), 0.0051323280349606648));
        QVERIFY(near(ShimmerField::hash(7, 1011), 0.92435452329664258));
    }

    // Dot 0 is too faint to draw at this moment, so the first shape is dot 1; the first star is
    // star 0 (particle 1000). The light scheme's higher base brightness lifts more shapes above
    // the thresholds.
    void knownFrame_data()
    {
        QTest::addColumn<KitPalette::Scheme>("scheme");
        QTest::addColumn<int>("dots");
        QTest::addColumn<int>("stars");
        QTest::addColumn<double>("dotAlpha");
        QTest::addColumn<double>("starAlpha");
        QTest::newRow("dark") << KitPalette::Scheme::Dark << 36 << 6 << 0.13462220491952323 << 0.1694434956291734;
        QTest::newRow("light") << KitPalette::Scheme::Light << 38 << 7 << 0.19797383076400477 << 0.24918161121937266;
    }

    void knownFrame()
    {
        QFETCH(KitPalette::Scheme, scheme);
        QFETCH(int, dots);
        QFETCH(int, stars);
        QFETCH(double, dotAlpha);
        QFETCH(double, starAlpha);
        const auto frame = ShimmerField::particles(frameTime, frameSize, scheme, std::nullopt, 0);
        QCOMPARE(frame.size(), dots + stars);
        for (int i = 0; i < frame.size(); ++i)
            QCOMPARE(frame.at(i).star, i >= dots);
        const ShimmerField::Particle dot = frame.first();
        QCOMPARE(dot.index, 1);
        QVERIFY(near(dot.centre.x(), 348.60466623306274));
        QVERIFY(near(dot.centre.y(), 71.10100424289703));
        QVERIFY(near(dot.size, 1.2260771952107803));
        QVERIFY(near(dot.alpha, dotAlpha));
        const ShimmerField::Particle star = frame.at(dots);
        QCOMPARE(star.index, ShimmerField::dotCount);
        QVERIFY(near(star.centre.x(), 251.98225820064545));
        QVERIFY(near(star.centre.y(), 128.8101682662964));
        QVERIFY(near(star.size, 5.595417022828487));
        QVERIFY(near(star.alpha, starAlpha));
    }

    // A frame depends only on the absolute time: no per-particle state.
    void framesArePureAndStayInside()
    {
        const QSizeF size = frameSize;
        const double t = frameTime;
        const auto frame = ShimmerField::particles(t, size, KitPalette::Scheme::Dark, std::nullopt, 0);
        QCOMPARE(frame, ShimmerField::particles(t, size, KitPalette::Scheme::Dark, std::nullopt, 0));
        QVERIFY(frame.size() <= 74);
        QVERIFY(!frame.isEmpty());
        for (const auto &shape : frame) {
            QVERIFY(shape.centre.x() >= 0 && shape.centre.x() < size.width());
            QVERIFY(shape.centre.y() >= 0 && shape.centre.y() < size.height());
            QVERIFY(shape.alpha > (shape.star ? 0.008 : 0.004));
        }
    }

    // Right after a move the particles near the pointer brighten and grow; far ones do not change.
    void pointerLightsUpNearbyParticles()
    {
        const QSizeF size = frameSize;
        const double t = frameTime;
        const auto still = ShimmerField::particles(t, size, KitPalette::Scheme::Light, std::nullopt, 0);
        const QPointF pointer = still.first().centre;
        const auto touched = ShimmerField::particles(t, size, KitPalette::Scheme::Light, pointer, t);
        QCOMPARE(touched.size(), 45);
        // Right under the pointer: influence 1, so it swirls off its course, grows by half and
        // brightens by 1.85.
        QVERIFY(near(touched.first().centre.x(), 349.25914286041586));
        QVERIFY(near(touched.first().centre.y(), 69.60662861174747));
        QVERIFY(near(touched.first().size, 1.8391157928161705));
        QVERIFY(near(touched.first().alpha, 0.3662515869134088));
        QCOMPARE(touched.first().centre.x() == still.first().centre.x()
                     && touched.first().centre.y() == still.first().centre.y(),
                 false);
        QVERIFY(touched.first().size > still.first().size);
        QVERIFY(touched.first().alpha > still.first().alpha);
        // The swirl is over once the energy is spent.
        QCOMPARE(ShimmerField::particles(t + 0.8, size, KitPalette::Scheme::Light, pointer, t),
                 ShimmerField::particles(t + 0.8, size, KitPalette::Scheme::Light, std::nullopt, 0));
    }

    void trackerFollowsTheClock()
    {
        ManualClock clock(QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC));
        ShimmerTracker tracker;
        tracker.setClock(&clock);
        QVERIFY(!tracker.point());
        tracker.moved(QPointF(3, 4));
        QCOMPARE(tracker.point(), std::optional(QPointF(3, 4)));
        QCOMPARE(tracker.lastMoved(), 60.0);
        clock.advance(1000);
        tracker.left();
        QCOMPARE(tracker.lastMoved(), 60.2);
        QCOMPARE(ShimmerField::energy(tracker.point(), tracker.lastMoved(), 61.0), 0.0);
    }

    // Qt Quick hovers again where the pointer sits after every frame that changed items: that is
    // no move, or the swirl would last as long as the pointer sits over the field.
    void aHoverWhereThePointerSitsIsNoMove()
    {
        ManualClock clock(QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC));
        ShimmerTracker tracker;
        tracker.setClock(&clock);
        tracker.moved(QPointF(3, 4));
        clock.advance(500);
        tracker.moved(QPointF(3, 4));
        QCOMPARE(tracker.lastMoved(), 60.0);
        tracker.moved(QPointF(3, 5));
        QCOMPARE(tracker.lastMoved(), 60.5);
    }

    void framesRunOnlyWhileWanted_data()
    {
        QTest::addColumn<bool>("windowShown");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("animating");
        QTest::newRow("shown") << true << true << false << false << true;
        QTest::newRow("hidden") << true << false << false << false << false;
        QTest::newRow("its window hidden") << false << true << false << false << false;
        QTest::newRow("paused by its owner") << true << true << true << false << false;
        QTest::newRow("less motion asked for") << true << true << false << true << false;
        QTest::newRow("hidden and paused") << true << false << true << false << false;
    }

    void framesRunOnlyWhileWanted()
    {
        QFETCH(bool, windowShown);
        QFETCH(bool, visible);
        QFETCH(bool, paused);
        QFETCH(bool, reduceMotion);
        QFETCH(bool, animating);
        QQuickWindow window;
        ShimmerField field(window.contentItem());
        window.setVisible(windowShown);
        field.setVisible(visible);
        field.setPaused(paused);
        field.setReduceMotion(reduceMotion);
        QCOMPARE(field.animating(), animating);
        // Lifting every hold brings the frames back, and hiding the window stops them again.
        window.show();
        field.setVisible(true);
        field.setPaused(false);
        field.setReduceMotion(false);
        QVERIFY(field.animating());
        window.hide();
        QVERIFY(!field.animating());
    }

    // Outside a window there is nothing to draw on, so there are no frames either.
    void noFramesOutsideAWindow()
    {
        ShimmerField field;
        QVERIFY(!field.animating());
    }

    // The drift alone needs few frames; the pointer's swirl needs smooth ones, for as long as it
    // lasts, and its leaving ends it at once.
    void frameRateFollowsThePointer()
    {
        ManualClock clock(QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC));
        ShimmerTracker tracker;
        tracker.setClock(&clock);
        QQuickWindow window;
        ShimmerField field(window.contentItem());
        field.setClock(&clock);
        field.setTracker(&tracker);
        window.show();
        QVERIFY(field.animating());
        QCOMPARE(field.frameInterval(), ShimmerField::driftInterval);
        QVERIFY(ShimmerField::driftInterval >= 100ms);

        tracker.moved(QPointF(20, 20));
        QCOMPARE(field.frameInterval(), ShimmerField::swirlInterval);
        clock.advance(800);
        // The next frame finds the swirl spent.
        QTRY_COMPARE(field.frameInterval(), ShimmerField::driftInterval);

        tracker.moved(QPointF(30, 30));
        QCOMPARE(field.frameInterval(), ShimmerField::swirlInterval);
        tracker.left();
        QCOMPARE(field.frameInterval(), ShimmerField::driftInterval);
    }

    void pausedFieldDriftsOnFromItsLastFrame_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<bool>("samePicture");
        QTest::newRow("paused for a second") << true << qint64(1000) << true;
        QTest::newRow("paused for an hour") << true << qint64(3600 * 1000) << true;
        // The test's control: the same time unpaused moves the picture on.
        QTest::newRow("an hour running") << false << qint64(3600 * 1000) << false;
    }

    // A field paused for a while takes its drift up where it stopped: the first frame after the
    // pause is the last before it, not a jump to where the clock has gone meanwhile.
    void pausedFieldDriftsOnFromItsLastFrame()
    {
        QFETCH(bool, paused);
        QFETCH(qint64, milliseconds);
        QFETCH(bool, samePicture);
        ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC));
        ShimmerField field;
        field.setClock(&clock);
        field.setSize(frameSize);
        clock.advance(5000);
        const QImage before = picture(field);
        field.setPaused(paused);
        clock.advance(milliseconds);
        // Paused, the field redraws what it drew (a change of scheme repaints it).
        if (paused)
            QCOMPARE(picture(field), before);
        field.setPaused(false);
        QCOMPARE(picture(field) == before, samePicture);
        // From there it drifts on with the clock.
        clock.advance(1000);
        QVERIFY(picture(field) != before);
    }

    void nodesShowTheFrameWhereItsShapesAre_data()
    {
        QTest::addColumn<KitPalette::Scheme>("scheme");
        QTest::addColumn<bool>("swirling");
        QTest::newRow("dark") << KitPalette::Scheme::Dark << false;
        QTest::newRow("light") << KitPalette::Scheme::Light << false;
        QTest::newRow("light, the pointer swirling") << KitPalette::Scheme::Light << true;
    }

    // The field's frames are small nodes the renderer repaints only where they are and were. After a
    // run of frames the window shows the frame as its one picture does, each shape with the same
    // light in the same place, and nothing outside the shapes' rects, which cover a small part of
    // the field.
    void nodesShowTheFrameWhereItsShapesAre()
    {
        QFETCH(KitPalette::Scheme, scheme);
        QFETCH(bool, swirling);
        const QColor backdrop = scheme == KitPalette::Scheme::Dark ? QColor(27, 21, 48) : QColor(242, 238, 250);
        ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC));
        ShimmerTracker tracker;
        tracker.setClock(&clock);
        QQuickWindow window;
        window.setColor(backdrop);
        window.resize(frameSize.toSize());
        ShimmerField field(window.contentItem());
        field.setSize(frameSize);
        field.setClock(&clock);
        field.setScheme(scheme);
        field.setTracker(&tracker);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The drift's small steps, then enough time for the twinkle to bring shapes in and out.
        int steps = 0;
        for (const qint64 milliseconds : {100, 100, 100, 6000, 100}) {
            clock.advance(milliseconds);
            if (swirling)
                tracker.moved(QPointF(100 + 40 * ++steps, 150));
            QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
            field.redraw();
            QVERIFY(frames.wait());
        }
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), frameSize.toSize());
        QImage expected(frameSize.toSize(), QImage::Format_RGB32);
        expected.fill(backdrop);
        QPainter(&expected).drawImage(0, 0, picture(field));

        const double t = ShimmerTracker::referenceSeconds(clock);
        const auto frame = ShimmerField::particles(t, frameSize, scheme, tracker.point(), tracker.lastMoved());
        QVERIFY(frame.size() > 30);
        QRegion inked;
        double area = 0;
        for (const auto &shape : frame) {
            const QRectF rect = ShimmerField::spriteRect(shape, 1);
            QVERIFY(rect.contains(shape.star ? ShimmerField::starPath(shape.centre, shape.size).boundingRect()
                                             : QRectF(shape.centre - QPointF(shape.size, shape.size),
                                                      QSizeF(2 * shape.size, 2 * shape.size))));
            inked += rect.toAlignedRect();
            area += rect.width() * rect.height();
        }
        QVERIFY2(area < 0.03 * frameSize.width() * frameSize.height(), qPrintable(QString::number(area)));
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (!inked.contains(QPoint(x, y)))
                    QCOMPARE(shown.pixelColor(x, y), backdrop);
        // Where two shapes' rects meet, the dark scheme adds their light and the nodes blend it.
        for (const auto &shape : frame) {
            const QRect around = ShimmerField::spriteRect(shape, 1).toAlignedRect().adjusted(-1, -1, 1, 1);
            if (std::ranges::count_if(frame, [&](const auto &other) {
                    return ShimmerField::spriteRect(other, 1).toAlignedRect().intersects(around);
                }) > 1)
                continue;
            const Ink drawn = inkIn(shown, around, backdrop);
            const Ink painted = inkIn(expected, around, backdrop);
            // A faint shape's light is within the rounding of its few pixels' channels: a level
            // each is about 20.
            if (painted.amount < 60)
                continue;
            QVERIFY2(qAbs(drawn.amount - painted.amount) <= 0.15 * painted.amount + 20,
                     qPrintable(QStringLiteral("shape %1: %2 against %3").arg(shape.index).arg(drawn.amount).arg(painted.amount)));
            QVERIFY2(QLineF(drawn.centre, painted.centre).length() < 0.25,
                     qPrintable(QStringLiteral("shape %1 off by %2").arg(shape.index).arg(QLineF(drawn.centre, painted.centre).length())));
        }
    }

    void starOutline()
    {
        const QPainterPath star = ShimmerField::starPath(QPointF(10, 10), 7);
        QCOMPARE(star.boundingRect(), QRectF(6.5, 6.5, 7, 7));
        QVERIFY(star.contains(QPointF(10, 10)));
        QVERIFY(!star.contains(QPointF(12.5, 12.5)));
    }
};

QTEST_MAIN(tst_ShimmerField)
#include "tst_ShimmerField.moc"
