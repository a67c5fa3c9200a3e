// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/DateTimeStyles.h"

#include <QList>

#include <functional>

namespace {

/// One piece of a format: a run of one field letter ("MMMM"), a quoted literal ("'de'") or a run
/// of anything else between fields (", ", "年").
struct Token
{
    QString text;
    bool field = false;
};

QList<Token> tokenize(const QString &format)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        qsizetype end = i + 1;
        if (c == u'\'') {
            // A quoted literal runs to the closing quote; '' inside it is a quote character.
            while (end < format.size()) {
                if (format.at(end) == u'\'' && !(end + 1 < format.size() && format.at(end + 1) == u'\''))
                    break;
                end += format.at(end) == u'\'' ? 2 : 1;
            }
            end = std::min(end + 1, format.size());
            tokens.append({format.mid(i, end - i), false});
        } else if (c.isLetter() && c.unicode() < 128) {
            while (end < format.size() && format.at(end) == c)
                ++end;
            tokens.append({format.mid(i, end - i), true});
        } else {
            while (end < format.size() && format.at(end) != u'\''
                   && !(format.at(end).isLetter() && format.at(end).unicode() < 128))
                ++end;
            tokens.append({format.mid(i, end - i), false});
        }
        i = end;
    }
    return tokens;
}

/// Whether a character may join two fields: what goes with a field that is dropped.
using Joiner = bool (*)(QChar);

/// The format without the fields `drop` picks, each taken with the joining characters between it
/// and the field before it (or, for a leading field, the one after it). A literal ("日", "'de'")
/// and any other character of a separator stay: they carry meaning of their own.
QString without(const QString &format, const std::function<bool(const QString &)> &drop, Joiner joins)
{
    QList<Token> tokens = tokenize(format);
    const auto joining = [](const Token &token) { return !token.field && !token.text.startsWith(u'\''); };
    for (qsizetype i = 0; i < tokens.size();) {
        if (!tokens.at(i).field || !drop(tokens.at(i).text)) {
            ++i;
            continue;
        }
        tokens.removeAt(i);
        if (i > 0 && joining(tokens.at(i - 1))) {
            QString &text = tokens[i - 1].text;
            while (!text.isEmpty() && joins(text.back()))
                text.chop(1);
            if (text.isEmpty())
                tokens.removeAt(--i);
        } else if (i == 0 && !tokens.isEmpty() && joining(tokens.first())) {
            QString &text = tokens.first().text;
            while (!text.isEmpty() && joins(text.front()))
                text.remove(0, 1);
            if (text.isEmpty())
                tokens.removeFirst();
        }
    }
    QString result;
    for (const Token &token : tokens)
        result += token.text;
    return result.trimmed();
}

} // namespace

namespace DateTimeStyles {

QString abbreviatedDateFormat(const QLocale &locale)
{
    // Three or four d's name the weekday; one or two the day of the month.
    // The weekday goes with the comma or space that set it apart; a full stop after the day stays
    // ("yyyy. MMMM d., dddd" in Hungarian).
    const QString dated = without(
        locale.dateFormat(QLocale::LongFormat),
        [](const QString &field) { return field.startsWith(u'd') && field.size() >= 3; },
        [](QChar c) { return c.isSpace() || c == u',' || c == QChar(0x060C); });
    QString format;
    for (const Token &token : tokenize(dated))
        format += token.field && token.text == u"MMMM" ? QStringLiteral("MMM") : token.text;
    return format;
}

QString shortenedTimeFormat(const QLocale &locale)
{
    return without(
        locale.timeFormat(QLocale::ShortFormat),
        [](const QString &field) {
            const QChar letter = field.front();
            return letter == u's' || letter == u'z' || letter == u't';
        },
        [](QChar c) { return c.isSpace() || c.isPunct(); });
}

QString abbreviatedDate(const QLocale &locale, QDate date)
{
    return locale.toString(date, abbreviatedDateFormat(locale));
}

QString shortenedTime(const QLocale &locale, QTime time)
{
    return locale.toString(time, shortenedTimeFormat(locale));
}

QString abbreviatedDateShortenedTime(const QLocale &locale, const QDateTime &moment)
{
    return abbreviatedDate(locale, moment.date()) + QStringLiteral(", ") + shortenedTime(locale, moment.time());
}

} // namespace DateTimeStyles
