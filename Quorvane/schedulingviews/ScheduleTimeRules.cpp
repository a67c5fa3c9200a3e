// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/ScheduleTimeRules.h"

#include "foundation/Clock.h"
#include "scheduling/ScheduledPublish.h"

using namespace Qt::StringLiterals;

ScheduleTimeContext ScheduleTimeContext::system(const Clock &clock)
{
    // A default-constructed QLocale is the application's default locale.
    return {clock.now(), QTimeZone::systemTimeZone(), QLocale()};
}

namespace ScheduleTimeRules {

namespace {

// Five minutes in milliseconds, the grid that default publish times snap to.
constexpr qint64 fiveMinutesMs = 300'000;

/// The identifier with its abbreviation at @p instant in brackets, or the bare identifier.
QString zoneLabel(const QTimeZone &zone, const QDateTime &instant)
{
    // zone.id() is a byte array, so it is decoded as UTF-8.
    const QString identifier = QString::fromUtf8(zone.id());
    const QString abbreviation = zone.abbreviation(instant);
    if (abbreviation.isEmpty())
        return identifier;
    return identifier + u" ("_s + abbreviation + u')';
}

// Shared by the Pending and Ambiguous outcomes, since in neither case can the client say whether
// the cloud saved the publish.
const QString notConfirmedMessage =
    u"The cloud may have saved this publish, but Quorvane could not confirm it. Refresh the queue before trying again."_s;

} // namespace

QDateTime defaultPublishTime(const QDateTime &now)
{
    // The reference instant of the schedule rows (2001-01-01 UTC) is itself a five-minute mark of
    // the Unix epoch, so rounding Unix milliseconds lands on the same marks.
    const qint64 target = now.toMSecsSinceEpoch() + 3'600'000;
    // Integer division rounds down, and the bump makes it a ceiling: now 10:02:30 gives target
    // 11:02:30, which rounds down to 11:00; that is below the target, so it moves to 11:05, while
    // a target of exactly 11:05:00 stays where it is.
    qint64 marks = target / fiveMinutesMs;
    if (marks * fiveMinutesMs < target)
        ++marks;
    return QDateTime::fromMSecsSinceEpoch(marks * fiveMinutesMs, QTimeZone::utc());
}

bool isLeadTimeAcceptable(const QDateTime &publishAt, const QDateTime &now)
{
    // msecsTo is negative for a past publishAt; the bound is inclusive, so a publishAt exactly
    // 300000 ms ahead passes.
    return now.msecsTo(publishAt) >= minimumLeadSeconds * 1000;
}

QDateTime earliestPublishTime(const QDateTime &now, const QTimeZone &zone)
{
    const QDateTime ahead = now.addSecs(360);
    const QDateTime local = ahead.toTimeZone(zone);
    // Seconds and milliseconds are dropped in the given zone: now 12:00:45 gives 12:06:45, which
    // becomes 12:06:00, so the publish lands 315 s ahead.
    const QDateTime whole(local.date(), QTime(local.time().hour(), local.time().minute()), zone);
    // If the truncated local time does not give a valid datetime, the result falls back to the
    // instant 360 s ahead, seconds included.
    if (!whole.isValid())
        return ahead;
    return whole.toUTC();
}

QString formTitleDateText(const QDateTime &date, const ScheduleTimeContext &context)
{
    // The date is converted to the context's zone before formatting, so the text shows wall-clock
    // time there and the locale supplies the month name and AM/PM.
    const QString text = context.locale.toString(date.toTimeZone(context.zone), u"MMM d, h:mm AP");
    const QString abbreviation = context.zone.abbreviation(date);
    if (abbreviation.isEmpty())
        return text;
    return text + u", "_s + abbreviation;
}

QString currentTimeZoneLabel(const ScheduleTimeContext &context)
{
    // It uses the present instant rather than a publish time, so the abbreviation is the one in
    // force today.
    return zoneLabel(context.zone, context.now);
}

std::optional<ScheduleSubmissionError> submissionError(const ScheduleOperationStatus &status,
                                                       const ScheduleTimeContext &context)
{
    const ScheduleOperationOutcome &outcome = status.outcome;
    switch (outcome.which()) {
    case ScheduleOperationOutcome::Case::Accepted:
        return std::nullopt;
    case ScheduleOperationOutcome::Case::Refused:
        return ScheduleSubmissionError{u"Publish not scheduled"_s, outcome.message(), false};
    case ScheduleOperationOutcome::Case::Superseded: {
        // If the outcome carries no schedule, a default publish is used instead, so the message is
        // still built without failing.
        const ScheduledPublish newer = outcome.schedule().value_or(ScheduledPublish{});
        return ScheduleSubmissionError{
            u"A newer schedule already exists"_s,
            u"The authoritative queue has "_s + newer.siteName + u" scheduled for "_s
                + publishTimeText(newer.publishAt, newer.timeZoneID, context.locale, context.zone)
                + u". Review the queue before deciding whether to replace it."_s,
            true};
    }
    // Both unsure outcomes allow a refresh, because reading the cloud queue again can show whether
    // the publish exists.
    case ScheduleOperationOutcome::Case::Pending:
    case ScheduleOperationOutcome::Case::Ambiguous:
        return ScheduleSubmissionError{u"Schedule not confirmed"_s, notConfirmedMessage, true};
    // canRefresh is false because the cloud has already confirmed the publish was not saved, so a
    // refresh would add nothing.
    case ScheduleOperationOutcome::Case::ConfirmedAbsent:
        return ScheduleSubmissionError{
            u"Publish not scheduled"_s,
            u"The cloud confirmed that this publish was not saved. Review your choices and try again."_s, false};
    case ScheduleOperationOutcome::Case::Publishing:
        return ScheduleSubmissionError{
            u"A publish is already running"_s,
            u"The cloud reports that this site is publishing now. Try again after the active publish finishes."_s,
            true};
    }
    // Every case returns inside the switch, so this line is reached only for an outcome outside
    // the enum.
    return std::nullopt;
}

} // namespace ScheduleTimeRules
