// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/InViewRule.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

using Geometry = InViewRule::Geometry;

Q_DECLARE_METATYPE(Geometry)

namespace {

constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();

} // namespace

// Which rows of a scrolling list are drawn: those in the viewport or within the margin of it,
// and those the user is busy with, wherever they are.
class tst_InViewRule : public QObject
{
    Q_OBJECT

private slots:
    void shows_data()
    {
        QTest::addColumn<Geometry>("geometry");
        QTest::addColumn<bool>("shown");

        // viewportTop, viewportHeight, margin, top, height, held
        QTest::newRow("inside the viewport") << Geometry{0, 500, 100, 200, 90, false} << true;
        QTest::newRow("cut by the viewport's top") << Geometry{300, 500, 0, 250, 90, false} << true;
        QTest::newRow("cut by the viewport's bottom") << Geometry{0, 500, 0, 450, 90, false} << true;
        QTest::newRow("taller than the viewport") << Geometry{100, 500, 0, 0, 900, false} << true;
        QTest::newRow("below, within the margin") << Geometry{0, 500, 100, 590, 90, false} << true;
        QTest::newRow("above, within the margin") << Geometry{500, 500, 100, 330, 90, false} << true;
        QTest::newRow("below, touching the margin") << Geometry{0, 500, 100, 600, 90, false} << true;
        QTest::newRow("above, touching the margin") << Geometry{500, 500, 100, 310, 90, false} << true;
        QTest::newRow("below, past the margin") << Geometry{0, 500, 100, 601, 90, false} << false;
        QTest::newRow("above, past the margin") << Geometry{500, 500, 100, 300, 90, false} << false;
        QTest::newRow("far below") << Geometry{0, 500, 100, 4000, 90, false} << false;
        QTest::newRow("far below but held") << Geometry{0, 500, 100, 4000, 90, true} << true;
        QTest::newRow("far above but held") << Geometry{4000, 500, 100, 0, 90, true} << true;
        QTest::newRow("without a margin, just below") << Geometry{0, 500, 0, 501, 90, false} << false;
        QTest::newRow("pulled down past the top") << Geometry{-80, 500, 0, 0, 90, false} << true;
        QTest::newRow("a list that does not scroll") << Geometry{0, unbounded, 0, 100000, 90, false} << true;
        QTest::newRow("not laid out yet") << Geometry{0, 500, 100, 0, 0, false} << true;
        QTest::newRow("a viewport not laid out yet") << Geometry{0, 0, 0, 0, 90, false} << true;
    }

    void shows()
    {
        QFETCH(Geometry, geometry);
        QTEST(InViewRule::shows(geometry), "shown");
    }

    // A row tells its view only when it comes into or goes out of view, not on every step of a
    // scroll, and only once its inputs settle it.
    void toldOnlyWhenItComesOrGoes()
    {
        InViewRule rule;
        QVERIFY(rule.shown());
        QSignalSpy told(&rule, &InViewRule::shownChanged);
        rule.setViewportHeight(500);
        rule.setMargin(100);
        rule.setTop(800);
        rule.setHeight(90);
        QCOMPARE(told.size(), 1);
        QVERIFY(!rule.shown());

        for (const qreal top : {50, 100, 150, 200, 250})
            rule.setViewportTop(top);
        QCOMPARE(told.size(), 2);
        QVERIFY(rule.shown());

        rule.setViewportTop(0);
        QCOMPARE(told.size(), 3);
        rule.setHeld(true);
        QCOMPARE(told.size(), 4);
        QVERIFY(rule.shown());
        rule.setViewportTop(-1000);
        QCOMPARE(told.size(), 4);
    }
};

QTEST_GUILESS_MAIN(tst_InViewRule)
#include "tst_InViewRule.moc"
