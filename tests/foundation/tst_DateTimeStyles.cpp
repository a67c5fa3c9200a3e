// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/DateTimeStyles.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// The abbreviated date and the shortened time, worked out from each locale's own formats.
class tst_DateTimeStyles : public QObject
{
    Q_OBJECT

private slots:
    void styles_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("text");
        // The C locale writes seconds in its short time, and a weekday in its long date.
        QTest::newRow("C") << u"C"_s << u"d MMM yyyy"_s << u"HH:mm"_s << u"3 Jun 2026, 13:05"_s;
        QTest::newRow("US English") << u"en_US"_s << u"MMM d, yyyy"_s << u"h:mm AP"_s << u"Jun 3, 2026, 1:05 PM"_s;
        QTest::newRow("British English") << u"en_GB"_s << u"d MMM yyyy"_s << u"HH:mm"_s << u"3 Jun 2026, 13:05"_s;
        QTest::newRow("German") << u"de_DE"_s << u"d. MMM yyyy"_s << u"HH:mm"_s << u"3. Juni 2026, 13:05"_s;
        // The weekday at the end, its literal neighbours kept.
        QTest::newRow("Japanese") << u"ja_JP"_s << u"yyyy年M月d日"_s << u"H:mm"_s << u"2026年6月3日, 13:05"_s;
        QTest::newRow("Spanish: quoted words stay") << u"es_ES"_s << u"d 'de' MMM 'de' yyyy"_s << u"H:mm"_s
                                                    << u"3 de jun de 2026, 13:05"_s;
        // The full stop after the day is the date's; only the comma went with the weekday.
        QTest::newRow("Hungarian") << u"hu_HU"_s << u"yyyy. MMM d."_s << u"H:mm"_s << u"2026. jún. 3., 13:05"_s;
        QTest::newRow("Korean: day period first") << u"ko_KR"_s << u"yyyy년 M월 d일"_s << u"AP h:mm"_s
                                                  << u"2026년 6월 3일, 오후 1:05"_s;
        QTest::newRow("Finnish: full stops between hours and minutes") << u"fi_FI"_s << u"d. MMM yyyy"_s << u"H.mm"_s
                                                                       << u"3. kesäk. 2026, 13.05"_s;
    }

    void styles()
    {
        QFETCH(QString, locale);
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QString, text);
        const QLocale chosen(locale);
        QCOMPARE(DateTimeStyles::abbreviatedDateFormat(chosen), dateFormat);
        QCOMPARE(DateTimeStyles::shortenedTimeFormat(chosen), timeFormat);
        QCOMPARE(DateTimeStyles::abbreviatedDateShortenedTime(chosen, QDateTime(QDate(2026, 6, 3), QTime(13, 5, 9))), text);
    }

    // In every locale Qt knows: hours and minutes, never seconds, fractions or a zone; and a day
    // of the month but no weekday.
    void everyLocale()
    {
        const QRegularExpression quoted(u"'[^']*'"_s);
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        QVERIFY(locales.size() > 100);
        for (const QLocale &locale : locales) {
            const QString time = DateTimeStyles::shortenedTimeFormat(locale).remove(quoted);
            QVERIFY2(!time.contains(u's') && !time.contains(u'z') && !time.contains(u't'), qPrintable(locale.name() + u": "_s + time));
            QVERIFY2(time.contains(u'm') && time.contains(QRegularExpression(u"[hH]"_s)), qPrintable(locale.name() + u": "_s + time));
            const QString date = DateTimeStyles::abbreviatedDateFormat(locale).remove(quoted);
            QVERIFY2(!date.contains(u"ddd"_s) && date.contains(u'd'), qPrintable(locale.name() + u": "_s + date));
        }
    }
};

QTEST_GUILESS_MAIN(tst_DateTimeStyles)
#include "tst_DateTimeStyles.moc"
