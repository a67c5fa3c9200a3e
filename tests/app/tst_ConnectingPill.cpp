// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/ConnectingPill.h"
#include "support/ManualDelay.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Phase = ConnectingPill::Phase;

// Tests the connecting pill's title cutting, its placement, and how it comes and goes: show
// presents it in the Connecting phase, markConnected switches it to Connected and starts one
// stoppable wait on the injected ManualDelay, and the wait's end hides it. Every timing test
// drives that fake clock by hand, so a wait runs out only when advance crosses it, to the
// millisecond. The tests check that a new show, a dismiss, a second success, a hand close or
// destroying the pill each leave the pending wait harmless. They also check that a hand close
// keeps the pill hidden until setSuppressed(false) is called.
class tst_ConnectingPill : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin a limit of 42 user-visible characters: a title of 43 or more keeps 41 and gains
    // an ellipsis, so the result is never longer than 42.
    void cutTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        const QString ellipsis(QChar(0x2026));
        QTest::newRow("42 characters whole") << QString(42, u'a') << QString(42, u'a');
        QTest::newRow("43 characters cut") << QString(43, u'a') << QString(41, u'a') + ellipsis;
        QTest::newRow("long") << QString(100, u'b') << QString(41, u'b') + ellipsis;
        // 38 c, 3 spaces and 10 d are 51 characters; the first 41 end in the three spaces, which
        // are dropped before the ellipsis goes on, leaving 38 c.
        QTest::newRow("trailing spaces before the cut") << QString(38, u'c') + "   " + QString(10, u'd')
                                                        << QString(38, u'c') + ellipsis;
        // The cut comes before the trim: 2 spaces and 50 e keep 2 spaces and 39 e as the first 41,
        // then the leading spaces go, so only 39 e remain.
        QTest::newRow("leading spaces of a cut title") << "  " + QString(50, u'e') << QString(39, u'e') + ellipsis;
        // A title short enough to show whole is returned untouched, spaces included, so trimming
        // happens only on a cut.
        QTest::newRow("spaces of a short title stay") << "  short  " << "  short  ";
        QTest::newRow("empty") << QString() << QString();
        // A man, woman and girl joined by zero-width joiners form one grapheme cluster of several
        // UTF-16 units, so the limit counts clusters, not code units.
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
        QTest::newRow("emoji count as one") << family.repeated(42) << family.repeated(42);
        QTest::newRow("emoji cut") << family.repeated(43) << family.repeated(41) + ellipsis;
        // An e followed by a combining acute accent is two code points but one visible character.
        const QString accented = QStringLiteral("e\u0301");
        QTest::newRow("combining marks count as one") << accented.repeated(43) << accented.repeated(41) + ellipsis;
    }

    void cutTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QCOMPARE(ConnectingPill::cutTitle(title), shown);
    }

    void origin()
    {
        // Centred across the area and 6 px below its top: 0 + (1280 - 200) / 2 = 540 and 30 + 6 =
        // 36.
        QCOMPARE(ConnectingPill::origin(QRect(0, 30, 1280, 994), QSize(200, 44)), QPoint(540, 36));
        // The area's own offset is kept, so a second screen works: 1920 + (1000 - 100) / 2 = 2370
        // and 0 + 6 = 6.
        QCOMPARE(ConnectingPill::origin(QRect(1920, 0, 1000, 800), QSize(100, 40)), QPoint(2370, 6));
    }

    void successClosesAfterTheDelay()
    {
        ManualDelay time;
        ConnectingPill pill(time.stoppableDelay());
        // A pill that was never shown refuses the confirmation and reports false.
        QVERIFY(!pill.markConnected("Acme"));
        pill.show("Acme");
        QVERIFY(pill.presented());
        QCOMPARE(pill.title(), "Acme");
        QCOMPARE(pill.phase(), Phase::Connecting);
        // A confirmation may carry a new title, which replaces the one given to show.
        QVERIFY(pill.markConnected("Acme site"));
        QCOMPARE(pill.title(), "Acme site");
        QCOMPARE(pill.phase(), Phase::Connected);
        // The success stays 1.25 s, on the clock it was given.
        QCOMPARE(time.pending(), 1);
        // At 1249 ms the pill is still up; the next millisecond reaches the 1250 ms and hides it.
        time.advance(1249ms);
        QVERIFY(pill.presented());
        time.advance(1ms);
        QVERIFY(!pill.presented());
        // After the automatic close the pill is gone: a late confirmation changes nothing.
        QVERIFY(!pill.markConnected("Other"));
        QCOMPARE(pill.title(), "Acme site");
        QCOMPARE(pill.phase(), Phase::Connected);
    }

    void showCancelsPendingClose()
    {
        ManualDelay time;
        ConnectingPill pill(time.stoppableDelay());
        pill.show("First");
        QVERIFY(pill.markConnected("First"));
        // Showing again returns to Connecting and must stop the pending close, or the new showing
        // would vanish 1.25 s after the old success.
        pill.show("Second");
        QCOMPARE(pill.phase(), Phase::Connecting);
        QCOMPARE(pill.title(), "Second");
        // The spy is made after the second show, so any signal it counts would come from the old
        // wait.
        QSignalSpy hidden(&pill, &ConnectingPill::presentedChanged);
        time.advance(10s);
        QCOMPARE(hidden.count(), 0);
        QVERIFY(pill.presented());
    }

    void secondSuccessRestartsTheWait()
    {
        ManualDelay time;
        ConnectingPill pill(time.stoppableDelay());
        pill.show("Site");
        QVERIFY(pill.markConnected("Site"));
        // The second success comes at 500 ms, so its wait ends at 1750 ms, while the first one's
        // would have ended at 1250 ms.
        time.advance(500ms);
        QVERIFY(pill.markConnected("Site"));
        QSignalSpy hidden(&pill, &ConnectingPill::presentedChanged);
        // The first call's time runs out here; the second's has not.
        time.advance(1000ms);
        QCOMPARE(hidden.count(), 0);
        // Now at 1749 ms: past the first deadline, one millisecond before the second.
        time.advance(249ms);
        QCOMPARE(hidden.count(), 0);
        QVERIFY(pill.presented());
        time.advance(1ms);
        QVERIFY(!pill.presented());
        // Exactly one change: the replaced wait neither hid the pill early nor fires a second
        // time.
        QCOMPARE(hidden.count(), 1);
    }

    void dismissHidesAtOnce()
    {
        ManualDelay time;
        ConnectingPill pill(time.stoppableDelay());
        pill.show("Site");
        QVERIFY(pill.markConnected("Site"));
        // dismiss hides at once, without waiting for the pending close.
        pill.dismiss();
        QVERIFY(!pill.presented());
        // The title and phase are kept while hidden; the next show replaces them.
        QCOMPARE(pill.phase(), Phase::Connected);
        pill.show("Next");
        QSignalSpy hidden(&pill, &ConnectingPill::presentedChanged);
        // The dismissed success's wait ends and leaves the new showing alone.
        time.advance(ConnectingPill::successShownFor);
        QCOMPARE(hidden.count(), 0);
        QVERIFY(pill.presented());
        pill.dismiss();
        // A hidden pill refuses confirmations even for the earlier title.
        QVERIFY(!pill.markConnected("Site"));
    }

    // A pill that goes while its close is pending ends that wait at once, as at quit, and is not
    // touched afterwards.
    void pendingCloseOutlivesThePill()
    {
        ManualDelay time;
        auto pill = std::make_unique<ConnectingPill>(time.stoppableDelay());
        pill->show("Site");
        QVERIFY(pill->markConnected("Site"));
        QCOMPARE(time.pending(), 1);
        pill.reset();
        // Destroying the pill stops its wait, so the clock holds nothing that could later call
        // into freed memory.
        QCOMPARE(time.pending(), 0);
        // With nothing pending, running the clock past the old deadline has nothing to fire.
        time.advance(ConnectingPill::successShownFor);
        QCOMPARE(time.pending(), 0);
    }

    void closedByHandStaysAway()
    {
        ManualDelay time;
        ConnectingPill pill(time.stoppableDelay());
        QSignalSpy shown(&pill, &ConnectingPill::shown);
        pill.show("Site");
        // A close by hand both hides the pill and sets the suppressed flag.
        pill.closeByHand();
        QVERIFY(pill.suppressed());
        QVERIFY(!pill.presented());
        pill.show("Site");
        // While suppressed, show neither presents the pill nor emits shown, so the count stays at
        // 1.
        QVERIFY(!pill.presented());
        QVERIFY(!pill.markConnected("Site"));
        QCOMPARE(shown.count(), 1);
        // A new consent flow clears the flag.
        pill.dismiss();
        // Suppression lasts until it is cleared explicitly; dismiss alone does not lift it.
        pill.setSuppressed(false);
        pill.show("Again");
        QVERIFY(pill.presented());
        QCOMPARE(shown.count(), 2);
    }
};

// The pill is exercised without a window system, so a core application is enough.
QTEST_GUILESS_MAIN(tst_ConnectingPill)
#include "tst_ConnectingPill.moc"
