// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/TimePartEntry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Part = TimePartEntry::Part;

// Exercises TimePartEntry::type as a function of three inputs: the part, the digits already
// pending, and the new digit. Each row gives the value, the pending text and the completion the
// entry must report after that one keystroke.
class tst_TimePartEntry : public QObject
{
    Q_OBJECT

private slots:
    // Digits typed into one part of the time field: a second digit extends the first while the
    // part's range allows it; a digit no second one could extend stands alone.
    void typedDigits_data()
    {
        QTest::addColumn<Part>("part");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("value"); // -1: none yet
        // The digits held back in case a second digit extends them; it is empty whenever the part
        // is complete.
        QTest::addColumn<QString>("pending");
        QTest::addColumn<bool>("complete");
        QTest::newRow("24 h: a first 1 waits") << Part::Hour24 << u""_s << 1 << 1 << u"1"_s << false;
        QTest::newRow("24 h: 1 then 4") << Part::Hour24 << u"1"_s << 4 << 14 << u""_s << true;
        QTest::newRow("24 h: 2 then 3") << Part::Hour24 << u"2"_s << 3 << 23 << u""_s << true;
        // 2 then 7 would make 27, which is past 23. The 7 therefore replaces the 2, and since no
        // hour from 70 up exists, it completes the part on its own.
        QTest::newRow("24 h: 2 then 7 starts over") << Part::Hour24 << u"2"_s << 7 << 7 << u""_s << true;
        QTest::newRow("24 h: a first 3 stands alone") << Part::Hour24 << u""_s << 3 << 3 << u""_s << true;
        QTest::newRow("24 h: 0 then 0") << Part::Hour24 << u"0"_s << 0 << 0 << u""_s << true;
        // The 12-hour clock has no hour 0, so a lone 0 gives no value. It stays pending because 01
        // to 09 can still follow.
        QTest::newRow("12 h: a first 0 is no hour yet") << Part::Hour12 << u""_s << 0 << -1 << u"0"_s << false;
        QTest::newRow("12 h: 0 then 9") << Part::Hour12 << u"0"_s << 9 << 9 << u""_s << true;
        QTest::newRow("12 h: 1 then 2") << Part::Hour12 << u"1"_s << 2 << 12 << u""_s << true;
        QTest::newRow("12 h: 1 then 3 starts over") << Part::Hour12 << u"1"_s << 3 << 3 << u""_s << true;
        // 00 is no 12-hour value either, so the second 0 leaves the same state the first one left.
        QTest::newRow("12 h: 0 then 0 is still none") << Part::Hour12 << u"0"_s << 0 << -1 << u"0"_s << false;
        QTest::newRow("12 h: a first 2 stands alone") << Part::Hour12 << u""_s << 2 << 2 << u""_s << true;
        QTest::newRow("minute: a first 5 waits") << Part::Minute << u""_s << 5 << 5 << u"5"_s << false;
        QTest::newRow("minute: 5 then 9") << Part::Minute << u"5"_s << 9 << 59 << u""_s << true;
        QTest::newRow("minute: a first 6 stands alone") << Part::Minute << u""_s << 6 << 6 << u""_s << true;
        // 10 is outside 0 to 9, so the pending 3 is kept and neither a value nor completion is
        // reported.
        QTest::newRow("not a digit changes nothing") << Part::Minute << u"3"_s << 10 << -1 << u"3"_s << false;
    }

    void typedDigits()
    {
        QFETCH(Part, part);
        QFETCH(QString, before);
        QFETCH(int, digit);
        QFETCH(int, value);
        QFETCH(QString, pending);
        QFETCH(bool, complete);
        const TimePartEntry::Result result = TimePartEntry::type(part, before, digit);
        // A row's -1 expects an empty optional, and any other number expects exactly that value.
        QCOMPARE(result.value, value < 0 ? std::nullopt : std::optional(value));
        QCOMPARE(result.pending, pending);
        QCOMPARE(result.complete, complete);
    }
};

// Creates no application object, because TimePartEntry::type needs neither an event loop nor a
// window.
QTEST_APPLESS_MAIN(tst_TimePartEntry)
#include "tst_TimePartEntry.moc"
