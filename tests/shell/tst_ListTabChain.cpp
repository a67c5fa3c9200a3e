// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ListTabChain.h"

#include <QTest>

using Part = std::optional<int>;

// Where Tab and Shift+Tab go from one part of a list to the next: the header, the rows in their
// order, the footer, and out of the list past either end, passing over parts without a control.
class tst_ListTabChain : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the part focus leaves (empty when it comes from outside the list), the row
    // count, the direction and the parts that have a control. It expects both the part focus lands
    // on and every part asked, in order, so a search that asks more parts than it needs fails as
    // well.
    void nextPart_data()
    {
        QTest::addColumn<Part>("from");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("forward");
        // The parts with a control; -1 is the header, `rows` the footer.
        QTest::addColumn<QList<int>>("withControls");
        QTest::addColumn<Part>("expected");
        QTest::addColumn<QList<int>>("asked");

        // With five rows the footer is 5, so rowsOnly leaves both the header and the footer bare,
        // while all gives every part from the header -1 through the footer 5 a control.
        const QList<int> rowsOnly{0, 1, 2, 3, 4};
        const QList<int> all{-1, 0, 1, 2, 3, 4, 5};
        QTest::newRow("a row to the next") << Part(2) << 5 << true << rowsOnly << Part(3) << QList<int>{3};
        QTest::newRow("a row back to the one before") << Part(2) << 5 << false << rowsOnly << Part(1) << QList<int>{1};
        QTest::newRow("the last row to the footer") << Part(4) << 5 << true << all << Part(5) << QList<int>{5};
        QTest::newRow("the last row out past a bare footer") << Part(4) << 5 << true << rowsOnly << Part() << QList<int>{5};
        QTest::newRow("the first row back to the header") << Part(0) << 5 << false << all << Part(-1) << QList<int>{-1};
        QTest::newRow("the first row out past a bare header")
            << Part(0) << 5 << false << rowsOnly << Part() << QList<int>{-1};
        QTest::newRow("the header to the first row") << Part(-1) << 5 << true << all << Part(0) << QList<int>{0};
        // Leaving past an end asks nothing: the header going backwards and the footer going
        // forwards step straight out of the list.
        QTest::newRow("the header out, backwards") << Part(-1) << 5 << false << all << Part() << QList<int>{};
        QTest::newRow("the footer out, forwards") << Part(5) << 5 << true << all << Part() << QList<int>{};
        QTest::newRow("the footer back to the last row") << Part(5) << 5 << false << all << Part(4) << QList<int>{4};
        // From row 0 forwards, rows 1 and 2 have no control and are asked and passed over; row 3
        // is the first that has one.
        QTest::newRow("rows without a control passed over")
            << Part(0) << 5 << true << QList<int>{0, 3} << Part(3) << QList<int>{1, 2, 3};
        QTest::newRow("in from before: the header") << Part() << 5 << true << all << Part(-1) << QList<int>{-1};
        QTest::newRow("in from before past a bare header: the first row")
            << Part() << 5 << true << rowsOnly << Part(0) << QList<int>{-1, 0};
        QTest::newRow("in from after: the footer") << Part() << 5 << false << all << Part(5) << QList<int>{5};
        QTest::newRow("in from after past a bare footer: the last row")
            << Part() << 5 << false << rowsOnly << Part(4) << QList<int>{5, 4};
        // With no rows the footer is numbered 0, so going forwards from the header the next part
        // is the footer at 0.
        QTest::newRow("no rows: the header to the footer") << Part(-1) << 0 << true << QList<int>{-1, 0} << Part(0)
                                                           << QList<int>{0};
        // Coming in forwards with no control anywhere asks the header -1, both rows and the footer
        // 2 once each, then gives an empty part, so focus leaves the list.
        QTest::newRow("nothing with a control: passed by")
            << Part() << 2 << true << QList<int>{} << Part() << QList<int>{-1, 0, 1, 2};
    }

    void nextPart()
    {
        QFETCH(Part, from);
        QFETCH(int, rows);
        QFETCH(bool, forward);
        QFETCH(QList<int>, withControls);
        QFETCH(Part, expected);
        QFETCH(QList<int>, asked);

        QList<int> askedOf;
        // The predicate records each candidate before it answers, so askedOf holds the parts
        // nextPart tried, in its own order.
        const Part part = ListTabChain::nextPart(from, rows, forward, [&](int candidate) {
            askedOf.append(candidate);
            return withControls.contains(candidate);
        });
        QCOMPARE(part, expected);
        QCOMPARE(askedOf, asked);
    }
};

QTEST_GUILESS_MAIN(tst_ListTabChain)
#include "tst_ListTabChain.moc"
