// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/PopupPlacement.h"

#include <QSignalSpy>
#include <QTest>

using Direction = PopupPlacement::Direction;

// Where a menu or popover goes in the 420 × 600 panel window.
class tst_PopupPlacement : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the control's rect, the popup's wanted size, the x the caller prefers and
    // whether the popup may narrow, then the expected frame, direction and whether it scrolls.
    void place_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("preferredX");
        QTest::addColumn<bool>("narrows");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<bool>("scrolls");
        // Both gears end at x 400; gearHigh's bottom is at 127, so a menu below it starts at 127 +
        // 4 = 131.
        const QRectF gearHigh(372, 100, 28, 27);
        const QRectF gearLow(372, 540, 28, 27);
        const QSizeF cardMenu(160, 211);
        QTest::newRow("room below: 4 points under the control")
            << gearHigh << cardMenu << 240.0 << false << QRectF(240, 131, 160, 211) << Direction::Below << false;
        // 131 + 465 = 596, which is the window's 600 less the 4 point margin.
        QTest::newRow("fits below to the window's margin exactly")
            << gearHigh << QSizeF(160, 465) << 240.0 << false << QRectF(240, 131, 160, 465) << Direction::Below << false;
        // Below, the menu would end at 507 + 4 + 86 = 597, one past 596; above, it starts at 480 −
        // 4 − 86 = 390.
        QTest::newRow("a point too tall for below, room above")
            << QRectF(372, 480, 28, 27) << QSizeF(160, 86) << 240.0 << false << QRectF(240, 390, 160, 86)
            << Direction::Above << false;
        // The menu starts at 540 − 4 − 211 = 325.
        QTest::newRow("a gear near the bottom opens upward")
            << gearLow << cardMenu << 240.0 << false << QRectF(240, 325, 160, 211) << Direction::Above << false;
        // Below would end at 831 and above would start at −204, so the popup's bottom rests on the
        // margin: 596 − 500 = 96.
        QTest::newRow("room on neither side: moved up to fit")
            << QRectF(372, 300, 28, 27) << QSizeF(160, 500) << 240.0 << false << QRectF(240, 96, 160, 500)
            << Direction::Shifted << false;
        QTest::newRow("as tall as the window less its margins")
            << gearLow << QSizeF(160, 592) << 240.0 << false << QRectF(240, 4, 160, 592) << Direction::Shifted << false;
        // The height is clamped to 600 − 2 × 4 = 592, and the content scrolls inside it.
        QTest::newRow("taller than the window: full height, scrolls")
            << gearLow << QSizeF(160, 900) << 240.0 << false << QRectF(240, 4, 160, 592) << Direction::Shifted << true;
        // A preferredX of −122 is clamped to the margin, 4.
        QTest::newRow("past the left edge: moved in")
            << QRectF(10, 100, 28, 27) << cardMenu << -122.0 << false << QRectF(4, 131, 160, 211) << Direction::Below << false;
        // Starting at 300, the 160 wide menu would end at 460, past 416, so its left edge becomes
        // 416 − 160 = 256.
        QTest::newRow("past the right edge: moved in")
            << gearHigh << cardMenu << 300.0 << false << QRectF(256, 131, 160, 211) << Direction::Below << false;
        // The width is clamped to 420 − 2 × 4 = 412.
        QTest::newRow("wider than the window: narrowed to it")
            << gearHigh << QSizeF(500, 100) << -100.0 << false << QRectF(4, 131, 412, 100) << Direction::Below << false;
        QTest::newRow("a menu that fits is not narrowed")
            << gearHigh << cardMenu << 240.0 << true << QRectF(240, 131, 160, 211) << Direction::Below << false;
        // −200 + 600 puts the right edge at 400, the gear's own; narrowing keeps that edge and
        // moves the left one to the margin, leaving 400 − 4 = 396.
        QTest::newRow("a long menu keeps its right edge on the control's")
            << gearHigh << QSizeF(600, 100) << -200.0 << true << QRectF(4, 131, 396, 100) << Direction::Below << false;
        // Keeping the right edge at 38 would leave 34 points, under the 160 floor, so the width
        // stays 160 and x is clamped to 4.
        QTest::newRow("a control near the left edge: the narrowest menu, moved in")
            << QRectF(10, 100, 28, 27) << QSizeF(600, 100) << -562.0 << true << QRectF(4, 131, 160, 100)
            << Direction::Below << false;
        QTest::newRow("a menu narrower than the narrowest keeps its width")
            << QRectF(10, 100, 28, 27) << QSizeF(120, 100) << -82.0 << true << QRectF(4, 131, 120, 100)
            << Direction::Below << false;
    }

    void place()
    {
        QFETCH(QRectF, anchor);
        QFETCH(QSizeF, size);
        QFETCH(qreal, preferredX);
        QFETCH(bool, narrows);
        QFETCH(QRectF, frame);
        QFETCH(Direction, direction);
        QFETCH(bool, scrolls);
        // Every expected frame in the rows follows from this 420 × 600 window and this gap of 4.
        const PopupPlacement::Result result = PopupPlacement::place(anchor, size, QSizeF(420, 600), preferredX, 4, narrows);
        QCOMPARE(result.frame, frame);
        QCOMPARE(result.direction, direction);
        QCOMPARE(result.scrolls, scrolls);
    }

    // The object follows its inputs, so the views bind to it.
    void followsItsInputs()
    {
        PopupPlacement placement;
        QSignalSpy changed(&placement, &PopupPlacement::placed);
        placement.setWindow(QSizeF(420, 600));
        placement.setGap(4);
        placement.setAnchor(QRectF(372, 540, 28, 27));
        placement.setPreferredX(240);
        placement.setSize(QSizeF(160, 211));
        QCOMPARE(placement.direction(), Direction::Above);
        QCOMPARE(placement.frame(), QRectF(240, 325, 160, 211));
        // This counts what the setup emitted, so that only the repeated size is measured.
        const qsizetype seen = changed.size();
        placement.setSize(QSizeF(160, 211));
        // Setting an equal size emits no placed signal.
        QCOMPARE(changed.size(), seen);
        // Only the anchor changes, and the direction follows without any other call.
        placement.setAnchor(QRectF(372, 100, 28, 27));
        QCOMPARE(placement.direction(), Direction::Below);
    }
};

// This runs under a QCoreApplication, and nothing here opens a window.
QTEST_GUILESS_MAIN(tst_PopupPlacement)
#include "tst_PopupPlacement.moc"
