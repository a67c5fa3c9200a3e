// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/BackendTimestamp.h"

#include <QTest>

class tst_BackendTimestamp : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");

        // Every accepted row below denotes this instant, or it plus some milliseconds.
        const QDateTime base(QDate(2026, 3, 8), QTime(15, 30, 0), Qt::UTC);
        QTest::newRow("Z, no fraction") << "2026-03-08T15:30:00Z" << base;
        // The six-digit fraction .123456 is cut to 123 ms.
        QTest::newRow("postgres offset, micros") << "2026-03-08T15:30:00.123456+00:00" << base.addMSecs(123);
        QTest::newRow("one digit") << "2026-03-08T15:30:00.5Z" << base.addMSecs(500);
        // .987654321 gives 987 ms rather than 988, so the fraction is truncated, not rounded.
        QTest::newRow("nine digits") << "2026-03-08T15:30:00.987654321Z" << base.addMSecs(987);
        // 17:30 at +02:00, 10:00 at -05:30 and 16:30 at +01 are each 15:30 UTC.
        QTest::newRow("positive offset") << "2026-03-08T17:30:00+02:00" << base;
        QTest::newRow("negative offset, no colon") << "2026-03-08T10:00:00-0530" << base;
        QTest::newRow("hour-only offset") << "2026-03-08T16:30:00+01" << base;
        // A column without a zone holds UTC.
        QTest::newRow("no zone") << "2026-03-08T15:30:00" << base;
        QTest::newRow("no zone, fraction") << "2026-03-08T15:30:00.25" << base.addMSecs(250);

        // Rejected inputs give an invalid QDateTime. Seconds must be present, a dot needs at least
        // one digit, an offset needs its minutes' digits once a colon is written, and nothing may
        // follow the time.
        QTest::newRow("bare date") << "2026-03-08" << QDateTime();
        QTest::newRow("date and hour only") << "2026-03-08T15" << QDateTime();
        QTest::newRow("empty fraction") << "2026-03-08T15:30:00.Z" << QDateTime();
        QTest::newRow("offset without minutes' digits") << "2026-03-08T15:30:00+01:" << QDateTime();
        QTest::newRow("text after the time") << "2026-03-08T15:30:00 UTC" << QDateTime();
        // Converted to UTC, these land in the year 10000 and the year 0, so the instant's UTC year
        // must fall within 1 to 9999.
        QTest::newRow("past the year 9999") << "9999-12-31T23:59:59.999-23:59" << QDateTime();
        QTest::newRow("before the year 1") << "0001-01-01T00:00:00+0100" << QDateTime();
        // More than nine fraction digits is refused.
        QTest::newRow("ten digits") << "2026-03-08T15:30:00.1234567890Z" << QDateTime();
        QTest::newRow("impossible day") << "2026-02-30T15:30:00Z" << QDateTime();
        QTest::newRow("impossible offset") << "2026-03-08T15:30:00+25:00" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime parsed = BackendTimestamp::parse(text);
        // Validity is compared first, so an invalid expectation only checks that parsing failed.
        QCOMPARE(parsed.isValid(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(parsed, expected);
            // QDateTime equality compares instants across specs, so the spec is checked on its
            // own: even inputs with an offset must come back as UTC.
            QCOMPARE(parsed.timeSpec(), Qt::UTC);
        }
    }

    void microsecondsPastMillisecond_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("microseconds");
        // The value is the fraction's fourth to sixth digits, padded with zeros. So .123456 gives
        // 456, .1234 gives 400, .12345 gives 450, and .987654321 drops its last three digits to
        // give 654.
        QTest::newRow("six digits") << "2026-03-08T15:30:00.123456+00:00" << 456;
        QTest::newRow("nine digits") << "2026-03-08T15:30:00.987654321Z" << 654;
        QTest::newRow("four digits") << "2026-03-08T15:30:00.1234Z" << 400;
        QTest::newRow("five digits, no zone") << "2026-03-08T15:30:00.12345" << 450;
        // Three or fewer fraction digits leave nothing past the millisecond, so the result is 0.
        QTest::newRow("three digits") << "2026-03-08T15:30:00.123-02:00" << 0;
        // The zone's digits are not the fraction's.
        QTest::newRow("one digit before an offset") << "2026-03-08T15:30:00.5+05:30" << 0;
        QTest::newRow("two digits before an offset") << "2026-03-08T15:30:00.12+0530" << 0;
        QTest::newRow("no fraction") << "2026-03-08T15:30:00+05:30" << 0;
        // Text that parse refuses also gives 0.
        QTest::newRow("refused text") << "2026-03-08T15:30:00.123456 UTC" << 0;
    }

    void microsecondsPastMillisecond()
    {
        QFETCH(QString, text);
        QFETCH(int, microseconds);
        QCOMPARE(BackendTimestamp::microsecondsPastMillisecond(text), microseconds);
    }

    void formatRoundTrips()
    {
        const QDateTime instant(QDate(2026, 3, 8), QTime(15, 30, 0, 250), Qt::UTC);
        // format always writes three fraction digits and a Z, and parsing its output gives back
        // the same instant.
        QCOMPARE(BackendTimestamp::format(instant), QStringLiteral("2026-03-08T15:30:00.250Z"));
        QCOMPARE(BackendTimestamp::parse(BackendTimestamp::format(instant)), instant);
    }
};

QTEST_GUILESS_MAIN(tst_BackendTimestamp)
#include "tst_BackendTimestamp.moc"
