// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ScrollTabChain.h"

#include <QTest>

// How far a scrolling column moves to show the control Tab reaches: not at all when it shows
// whole, as little as shows it otherwise, and its top first when it is taller than the view.
class tst_ScrollTabChain : public QObject
{
    Q_OBJECT

private slots:
    void revealBy_data()
    {
        QTest::addColumn<QRectF>("shown");
        QTest::addColumn<qreal>("expected");
        // The view is 100 points tall.
        QTest::newRow("in view") << QRectF(0, 20, 50, 30) << 0.0;
        QTest::newRow("touching both edges") << QRectF(0, 0, 50, 100) << 0.0;
        QTest::newRow("partly below") << QRectF(0, 90, 50, 30) << 20.0;
        QTest::newRow("wholly below") << QRectF(0, 300, 50, 30) << 230.0;
        QTest::newRow("partly above") << QRectF(0, -10, 50, 30) << -10.0;
        QTest::newRow("wholly above") << QRectF(0, -200, 50, 30) << -200.0;
        QTest::newRow("taller, starting in view: its top to the top") << QRectF(0, 40, 50, 150) << 40.0;
        QTest::newRow("taller, starting above: its top to the top") << QRectF(0, -40, 50, 150) << -40.0;
    }

    void revealBy()
    {
        QFETCH(QRectF, shown);
        QFETCH(qreal, expected);
        QCOMPARE(ScrollTabChain::revealBy(shown, 100), expected);
    }
};

QTEST_GUILESS_MAIN(tst_ScrollTabChain)
#include "tst_ScrollTabChain.moc"
