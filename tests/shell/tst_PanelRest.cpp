// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelRest.h"
#include "support/ManualDelay.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// When the shown panel counts as left alone: no pointer coming, moving or going over it for the
// settle time, counted from the last of these or from the showing, and awake again the moment the
// pointer moves over it.
class tst_PanelRest : public QObject
{
    Q_OBJECT

private slots:
    void rest_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("resting");
        // The settle step waits exactly the settle time. The almost step waits one millisecond
        // less, so the rows test the boundary on both sides.
        const QString settle = QStringLiteral("wait %1").arg(PanelRest::settleTime.count());
        const QString almost = QStringLiteral("wait %1").arg(PanelRest::settleTime.count() - 1);
        QTest::newRow("shown and left alone") << QStringList{settle} << true;
        QTest::newRow("not quite long enough") << QStringList{almost} << false;
        // For this row to expect false, settleTime must exceed 3000 ms: each move starts the count
        // again, and only 3000 ms ever pass after one.
        QTest::newRow("a pointer moving over the panel keeps it awake")
            << QStringList{u"move"_s, u"wait 3000"_s, u"move"_s, u"wait 3000"_s, u"move"_s, u"wait 3000"_s,
                           u"move"_s, u"wait 3000"_s}
            << false;
        QTest::newRow("a move puts the rest off") << QStringList{u"wait 3000"_s, u"move"_s, u"wait 1000"_s} << false;
        // The second settle wait passes over an already resting panel. A pointer that sits still
        // gives it nothing new.
        QTest::newRow("a pointer that only sits over the panel lets it rest")
            << QStringList{u"wait 3000"_s, u"move"_s, settle, settle} << true;
        // A stay step reports the same point as the last move. PanelRest must treat an unchanged
        // position as no movement, or the final settle would have been restarted.
        QTest::newRow("a hover repeated where the pointer sits is no move")
            << QStringList{u"wait 3000"_s, u"move"_s, settle, u"stay"_s, settle} << true;
        // After a leave, a report at the very point the pointer left counts as coming back. This
        // is unlike a stay step, which has no leave before it.
        QTest::newRow("the pointer coming back to where it left is")
            << QStringList{u"move"_s, u"leave"_s, settle, u"again"_s} << false;
        QTest::newRow("counted from the leave, not the showing")
            << QStringList{u"wait 3000"_s, u"move"_s, u"wait 3000"_s, u"leave"_s, almost} << false;
        QTest::newRow("the whole settle time after the leave")
            << QStringList{u"wait 3000"_s, u"move"_s, u"wait 3000"_s, u"leave"_s, settle} << true;
        QTest::newRow("a move wakes a resting panel") << QStringList{settle, u"move"_s} << false;
        QTest::newRow("which rests again the settle time after that move")
            << QStringList{settle, u"move"_s, settle} << true;
        // From the first move, 6000 ms pass in total, but only 3000 ms pass since the last leave.
        // The count must start again from that leave.
        QTest::newRow("coming back before the time is up starts it anew")
            << QStringList{u"move"_s, u"leave"_s, u"wait 3000"_s, u"move"_s, u"leave"_s, u"wait 3000"_s}
            << false;
        QTest::newRow("hidden, it is not resting: the hidden panel stands still anyway")
            << QStringList{settle, u"hide"_s} << false;
        // Neither the 3000 ms before hiding nor the full settle time while hidden carries over.
        // After the show, only 3000 ms count.
        QTest::newRow("a time that ran while hidden does not count")
            << QStringList{u"wait 3000"_s, u"hide"_s, settle, u"show"_s, u"wait 3000"_s} << false;
        QTest::newRow("counted from the showing") << QStringList{u"hide"_s, settle, u"show"_s, settle} << true;
        QTest::newRow("moves while hidden are not heard")
            << QStringList{u"hide"_s, u"move"_s, u"show"_s, settle} << true;
        QTest::newRow("a move over a panel shown long ago and rested wakes it")
            << QStringList{u"hide"_s, u"show"_s, settle, u"move"_s} << false;
    }

    void rest()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, resting);
        // Time moves only through advance, so each wait step runs exactly the timers that fall due
        // within it.
        ManualDelay time;
        PanelRest rest(time.stoppableDelay());
        // What the property said last, so that a change nobody heard of fails too.
        bool announced = rest.resting();
        connect(&rest, &PanelRest::restingChanged, this, [&] { announced = rest.resting(); });
        play(steps, rest, time);
        QCOMPARE(rest.resting(), resting);
        QCOMPARE(announced, resting);
    }

    // A wait left running past its use still wakes the process when it ends: the hidden panel
    // would tick for nothing, and a pointer moving in and out would pile timers up.
    void waitsLeft_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("pending");
        const QString settle = QStringLiteral("wait %1").arg(PanelRest::settleTime.count());
        // With no steps, the panel has just been shown and its one settle timer is pending.
        QTest::newRow("shown, the settle time runs") << QStringList{} << 1;
        QTest::newRow("rested, nothing is left to wait for") << QStringList{settle} << 0;
        QTest::newRow("hidden while settling") << QStringList{u"wait 1000"_s, u"hide"_s} << 0;
        QTest::newRow("hidden after the pointer left") << QStringList{u"move"_s, u"leave"_s, u"hide"_s} << 0;
        // Each move and leave pair must replace the pending wait, not add to it. Otherwise this
        // row would count three.
        QTest::newRow("the pointer coming and going keeps one wait")
            << QStringList{u"move"_s, u"leave"_s, u"move"_s, u"leave"_s, u"move"_s, u"leave"_s} << 1;
        QTest::newRow("a move waking a resting panel keeps one wait")
            << QStringList{settle, u"move"_s, u"leave"_s} << 1;
    }

    void waitsLeft()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, pending);
        ManualDelay time;
        PanelRest rest(time.stoppableDelay());
        play(steps, rest, time);
        QCOMPARE(time.pending(), pending);
    }

private:
    /// Each move goes somewhere new; "stay" and "again" hover where the last move went.
    static void play(const QStringList &steps, PanelRest &rest, ManualDelay &time)
    {
        // The point starts at (0, 0). The first move reports (1, 1), and each move after that goes
        // one step further diagonally.
        QPointF point;
        for (const QString &step : steps) {
            // The text after "wait " is the number of milliseconds: "wait 3000" advances the time
            // by 3000 ms.
            if (step.startsWith(u"wait "_s))
                time.advance(std::chrono::milliseconds(step.mid(5).toInt()));
            else if (step == u"move"_s)
                rest.pointerMoved(point += QPointF(1, 1));
            else if (step == u"stay"_s || step == u"again"_s)
                rest.pointerMoved(point);
            else if (step == u"leave"_s)
                rest.pointerLeft();
            else if (step == u"hide"_s)
                rest.setShown(false);
            else if (step == u"show"_s)
                rest.setShown(true);
            else
                QFAIL(qPrintable(QStringLiteral("unknown step %1").arg(step)));
        }
    }
};

QTEST_MAIN(tst_PanelRest)
#include "tst_PanelRest.moc"
