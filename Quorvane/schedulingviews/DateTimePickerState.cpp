// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/DateTimePickerState.h"

#include "foundation/DateTimeStyles.h"

#include <utility>

using namespace Qt::StringLiterals;

DateTimePickerState::DateTimePickerState(QObject *parent)
    : QObject(parent)
    , m_draft(m_now())
{
}

// The stored instants do not change here, but their displayed text depends on the zone and locale,
// so both signals fire unconditionally. The draft is not re-clamped.
void DateTimePickerState::setEnvironment(QTimeZone zone, QLocale locale, std::function<QDateTime()> now)
{
    m_zone = std::move(zone);
    m_locale = std::move(locale);
    m_now = std::move(now);
    emit dateChanged();
    emit draftChanged();
}

void DateTimePickerState::setDate(const QDateTime &date)
{
    if (m_date == date)
        return;
    m_date = date;
    emit dateChanged();
}

void DateTimePickerState::setMinimumDate(const QDateTime &minimum)
{
    if (m_minimum == minimum)
        return;
    m_minimum = minimum;
    emit minimumDateChanged();
}

// An invalid date shows no pill text. Otherwise the date is formatted in the picker's zone and
// locale.
QString DateTimePickerState::pillText() const
{
    if (!m_date.isValid())
        return {};
    return DateTimeStyles::abbreviatedDateShortenedTime(m_locale, local(m_date));
}

QDate DateTimePickerState::draftDay() const
{
    return local(m_draft).date();
}

QDate DateTimePickerState::minimumDay() const
{
    // With no minimum set, an invalid QDate is returned, meaning no day is off limits.
    return m_minimum.isValid() ? local(m_minimum).date() : QDate();
}

// Packs a day into an integer that sorts like the calendar: year Y, month 3, day 7 gives Y*10000 +
// 307. An invalid day gives 0.
int DateTimePickerState::dayKey(const QDate &day)
{
    return day.isValid() ? day.year() * 10000 + day.month() * 100 + day.day() : 0;
}

// Twelve-hour display is inferred from the locale's short time format: any-case "AP", or a
// lowercase 'a'.
bool DateTimePickerState::usesDayPeriod() const
{
    const QString format = DateTimeStyles::shortenedTimeFormat(m_locale);
    return format.contains(u"AP"_s, Qt::CaseInsensitive) || format.contains(u'a');
}

// While the hour is being typed, the raw pending digits are shown instead of the draft.
QString DateTimePickerState::hourText() const
{
    if (m_typedPart == TypedPart::Hour && !m_typed.isEmpty())
        return m_typed;
    const int hour = local(m_draft).time().hour();
    if (!usesDayPeriod())
        return u"%1"_s.arg(hour, 2, 10, QLatin1Char('0'));
    // Maps 0 to 12 and 13 to 1; noon stays 12.
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(twelve);
}

QString DateTimePickerState::minuteText() const
{
    if (m_typedPart == TypedPart::Minute && !m_typed.isEmpty())
        return m_typed;
    return u"%1"_s.arg(local(m_draft).time().minute(), 2, 10, QLatin1Char('0'));
}

bool DateTimePickerState::afternoon() const
{
    return local(m_draft).time().hour() >= 12;
}

// Opening seeds the draft from the committed date or the current time; setDraft then clamps it up
// to the minimum.
void DateTimePickerState::pressPill()
{
    if (m_open) {
        // A second press is one more way to close: it commits like the others.
        close();
        return;
    }
    setDraft(m_date.isValid() ? m_date : m_now());
    // The abbreviation is taken at the current time, not at the draft's time.
    const QString abbreviation = m_zone.abbreviation(m_now());
    const QString identifier = QString::fromUtf8(m_zone.id());
    m_zoneLabel = abbreviation.isEmpty() ? identifier : identifier + u" ("_s + abbreviation + u')';
    m_open = true;
    emit openChanged();
}

// endTyping runs first so a lone pending digit is applied before the draft is committed. committed
// fires even when the date did not change.
void DateTimePickerState::close()
{
    if (!m_open)
        return;
    endTyping();
    m_open = false;
    emit openChanged();
    setDate(m_draft);
    emit committed(m_draft);
}

// An invalid minimum means no lower bound. Signals fire only when the clamped value differs.
void DateTimePickerState::setDraft(QDateTime draft)
{
    if (m_minimum.isValid() && draft < m_minimum)
        draft = m_minimum;
    if (m_draft == draft)
        return;
    m_draft = draft;
    emit draftChanged();
}

void DateTimePickerState::pickDay(const QDate &day)
{
    // Days before the minimum's local day are ignored. An allowed day whose time falls earlier
    // than the minimum is clamped by setDraft.
    if (!day.isValid() || (m_minimum.isValid() && day < minimumDay()))
        return;
    const QDateTime current = local(m_draft);
    // Keeps the local time of day, rebuilds the date in the picker's zone, and stores it as UTC.
    setDraft(QDateTime(day, current.time(), m_zone).toUTC());
}

void DateTimePickerState::setTime(int hour, int minute)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return;
    // The local day is kept, so changing the time never moves the draft to another date.
    setDraft(QDateTime(draftDay(), QTime(hour, minute), m_zone).toUTC());
}

void DateTimePickerState::stepHour(int step)
{
    endTyping();
    const QTime time = local(m_draft).time();
    // The double modulo wraps in both directions: hour 0 with step -1 gives (-1 + 24) % 24 = 23,
    // on the same day.
    setTime(((time.hour() + step) % 24 + 24) % 24, time.minute());
}

void DateTimePickerState::stepMinute(int step)
{
    endTyping();
    const QTime time = local(m_draft).time();
    setTime(time.hour(), ((time.minute() + step) % 60 + 60) % 60);
}

void DateTimePickerState::toggleDayPeriod()
{
    endTyping();
    const QTime time = local(m_draft).time();
    // Flips the half of the day: 9 becomes 21, and 15 becomes 3.
    setTime((time.hour() + 12) % 24, time.minute());
}

TimePartEntry::Result DateTimePickerState::typeDigit(TypedPart part, TimePartEntry::Part range, int digit)
{
    // Moving to another part discards the digits pending in the previous one.
    if (m_typedPart != part)
        m_typed.clear();
    const TimePartEntry::Result result = TimePartEntry::type(range, m_typed, digit);
    // A finished entry clears the typing state. An unfinished one keeps its part and pending value
    // for endTyping.
    m_typedPart = result.complete ? TypedPart::None : part;
    m_typed = result.pending;
    m_typedValue = result.complete ? std::nullopt : result.value;
    return result;
}

// The entry range follows the display: Hour12 when a day period is shown, otherwise Hour24.
// Returns whether the entry finished.
bool DateTimePickerState::typeHourDigit(int digit)
{
    const bool twelve = usesDayPeriod();
    const TimePartEntry::Result result =
        typeDigit(TypedPart::Hour, twelve ? TimePartEntry::Part::Hour12 : TimePartEntry::Part::Hour24, digit);
    if (result.complete && result.value)
        setHour(*result.value);
    // The digits on show changed even where the draft did not.
    emit draftChanged();
    return result.complete;
}

bool DateTimePickerState::typeMinuteDigit(int digit)
{
    const TimePartEntry::Result result = typeDigit(TypedPart::Minute, TimePartEntry::Part::Minute, digit);
    // The current local hour is kept while the minute is replaced.
    if (result.complete && result.value)
        setTime(local(m_draft).time().hour(), *result.value);
    emit draftChanged();
    return result.complete;
}

void DateTimePickerState::endTyping()
{
    if (m_typedPart == TypedPart::None)
        return;
    // The typing state is cleared before the value is applied, so the texts refreshed by the draft
    // signals show the draft, not stale digits.
    const TypedPart part = std::exchange(m_typedPart, TypedPart::None);
    const std::optional<int> value = std::exchange(m_typedValue, std::nullopt);
    m_typed.clear();
    // A lone digit left in the part is what the user meant: "9" for nine o'clock.
    if (value && part == TypedPart::Hour)
        setHour(*value);
    else if (value)
        setTime(local(m_draft).time().hour(), *value);
    // Fires even with no value, so the typed digits disappear from the display.
    emit draftChanged();
}

void DateTimePickerState::setHour(int shown)
{
    // The twelve-hour field keeps the half of the day the day period part shows.
    const QTime time = local(m_draft).time();
    // Example: shown 7 in the afternoon gives 7 + 12 = 19; shown 12 in the morning gives 0, and in
    // the afternoon gives 12.
    const int hour = usesDayPeriod() ? shown % 12 + (time.hour() >= 12 ? 12 : 0) : shown;
    setTime(hour, time.minute());
}
