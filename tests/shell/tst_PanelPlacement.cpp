// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelHost.h"
#include "shell/PanelPlacement.h"

#include <QTest>

// Where the panel opens at the tray icon, and how tall, in logical pixels.
class tst_PanelPlacement : public QObject
{
    Q_OBJECT

private slots:
    void place_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("frame");
        const QRect screen(0, 30, 1920, 1050); // a top bar of 30
        QTest::newRow("no icon geometry: top right") << QRect() << screen << 1.0 << QRect(1500, 30, 420, 600);
        QTest::newRow("icon in a top bar: centred under it")
            << QRect(1000, 5, 20, 20) << screen << 1.0 << QRect(800, 30, 420, 600);
        QTest::newRow("icon at the right edge: kept on screen")
            << QRect(1900, 5, 20, 20) << screen << 1.0 << QRect(1500, 30, 420, 600);
        QTest::newRow("icon at the left edge: kept on screen")
            << QRect(0, 5, 20, 20) << screen << 1.0 << QRect(0, 30, 420, 600);
        QTest::newRow("icon in a bottom bar: above it")
            << QRect(1000, 1050, 20, 20) << QRect(0, 0, 1920, 1040) << 1.0 << QRect(800, 440, 420, 600);
        // A 1280 × 1000 screen at twice the scale is 640 × 500 logical pixels, less than the panel.
        // An icon at an odd device pixel is rounded to a logical one, by half a pixel either way.
        const QRect doubled(0, 0, 640, 500);
        QTest::newRow("scale 2, tray at the top: shortened, a pixel below the icon")
            << QRect(600, 0, 13, 13) << doubled << 2.0 << QRect(219, 14, 420, 485);
        QTest::newRow("scale 2, tray at the bottom: shortened, a pixel above the icon")
            << QRect(600, 488, 12, 12) << doubled << 2.0 << QRect(219, 1, 420, 486);
        QTest::newRow("scale 2, no icon geometry: as tall as the screen less its margins")
            << QRect() << doubled << 2.0 << QRect(219, 1, 420, 498);
        // At 1.5 the same screen is 853 × 667; each edge is rounded on its way to device pixels.
        const QRect halfAgain(0, 0, 853, 667);
        QTest::newRow("scale 1.5, tray at the bottom: two pixels clear of the icon")
            << QRect(830, 649, 17, 17) << halfAgain << 1.5 << QRect(431, 47, 420, 600);
        QTest::newRow("scale 1.5, tray at the top: two pixels clear of the icon")
            << QRect(830, 0, 17, 17) << halfAgain << 1.5 << QRect(431, 19, 420, 600);
        QTest::newRow("scale 1.5, a short screen: clear of the icon and the screen's edge")
            << QRect(500, 0, 17, 17) << QRect(0, 0, 853, 533) << 1.5 << QRect(298, 19, 420, 512);
    }

    void place()
    {
        QFETCH(QRect, icon);
        QFETCH(QRect, available);
        QFETCH(qreal, ratio);
        QFETCH(QRect, frame);
        QCOMPARE(PanelPlacement::place(icon, available, PanelHost::panelSize, ratio), frame);
    }
};

QTEST_GUILESS_MAIN(tst_PanelPlacement)
#include "tst_PanelPlacement.moc"
