// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/ScrollThumb.h"

#include <QTest>

// Where the thin scroll bar's thumb lies on its track, and where dragging it takes the view.
class tst_ScrollThumb : public QObject
{
    Q_OBJECT

private slots:
    void visualArea_data()
    {
        QTest::addColumn<qreal>("size");
        QTest::addColumn<qreal>("position");
        QTest::addColumn<qreal>("minimumSize");
        QTest::addColumn<qreal>("start");
        QTest::addColumn<qreal>("length");
        QTest::newRow("a third shown from the top") << 1.0 / 3 << 0.0 << 0.02 << 0.0 << 1.0 / 3;
        QTest::newRow("a third shown from the middle") << 1.0 / 3 << 1.0 / 3 << 0.02 << 1.0 / 3 << 1.0 / 3;
        QTest::newRow("scrolled to the end") << 0.25 << 0.75 << 0.02 << 0.75 << 0.25;
        QTest::newRow("a long content: the thumb keeps its least length at the top")
            << 0.01 << 0.0 << 0.05 << 0.0 << 0.05;
        QTest::newRow("a long content scrolled to the end still reaches the track's end")
            << 0.01 << 0.99 << 0.05 << 0.95 << 0.05;
        QTest::newRow("a long content halfway") << 0.01 << 0.495 << 0.05 << 0.475 << 0.05;
        QTest::newRow("pulled down past the top: shorter by the overshoot, at the top")
            << 0.5 << -0.1 << 0.02 << 0.0 << 0.4;
        QTest::newRow("pulled up past the end: shorter, at the end") << 0.5 << 0.6 << 0.02 << 0.6 << 0.4;
        QTest::newRow("all shown") << 1.0 << 0.0 << 0.02 << 0.0 << 1.0;
    }

    void visualArea()
    {
        QFETCH(qreal, size);
        QFETCH(qreal, position);
        QFETCH(qreal, minimumSize);
        QFETCH(qreal, start);
        QFETCH(qreal, length);
        ScrollThumb thumb;
        thumb.setSize(size);
        thumb.setPosition(position);
        thumb.setMinimumSize(minimumSize);
        QVERIFY2(qAbs(thumb.visualPosition() - start) < 1e-9, qPrintable(QString::number(thumb.visualPosition())));
        QVERIFY2(qAbs(thumb.visualSize() - length) < 1e-9, qPrintable(QString::number(thumb.visualSize())));
    }

    // A press and a move of the pointer from `from` to `to` (fractions of the track) on a view
    // that shows a quarter of its content from `position`.
    void drag_data()
    {
        QTest::addColumn<qreal>("position");
        QTest::addColumn<qreal>("from");
        QTest::addColumn<qreal>("to");
        QTest::addColumn<qreal>("scrolled");
        QTest::newRow("the thumb held near its top moves with the pointer") << 0.0 << 0.05 << 0.25 << 0.2;
        QTest::newRow("held anywhere on it, it keeps its place under the pointer") << 0.25 << 0.4 << 0.3 << 0.15;
        QTest::newRow("a press below the thumb brings its middle to the pointer") << 0.0 << 0.6 << 0.6 << 0.475;
        QTest::newRow("a press above the thumb too") << 0.5 << 0.2 << 0.2 << 0.075;
        QTest::newRow("dragged past the end: the last part shown") << 0.5 << 0.6 << 1.4 << 0.75;
        QTest::newRow("dragged past the top: the first part shown") << 0.5 << 0.6 << -0.4 << 0.0;
    }

    void drag()
    {
        QFETCH(qreal, position);
        QFETCH(qreal, from);
        QFETCH(qreal, to);
        QFETCH(qreal, scrolled);
        ScrollThumb thumb;
        thumb.setSize(0.25);
        thumb.setPosition(position);
        thumb.setMinimumSize(0.02);
        const qreal offset = thumb.grabOffset(from);
        QVERIFY2(qAbs(thumb.dragPosition(to, offset) - scrolled) < 1e-9,
                 qPrintable(QString::number(thumb.dragPosition(to, offset))));
    }

    // With a thumb longer than the part shown, the pointer's travel spans the whole content: the
    // thumb dragged from the top to the track's end shows the content's end.
    void dragOfALongContentReachesItsEnd()
    {
        ScrollThumb thumb;
        thumb.setSize(0.01);
        thumb.setMinimumSize(0.05);
        const qreal offset = thumb.grabOffset(0.02);
        QCOMPARE(thumb.dragPosition(0.97, offset), 0.99);
        QVERIFY(thumb.dragPosition(0.5, offset) > 0.45);
    }
};

QTEST_GUILESS_MAIN(tst_ScrollThumb)
#include "tst_ScrollThumb.moc"
