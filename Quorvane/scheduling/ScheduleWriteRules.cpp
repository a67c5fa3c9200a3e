// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "scheduling/ScheduleWriteRules.h"

#include "foundation/UuidText.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace ScheduleWriteRules {

namespace {

// Upper bound on how many targets a returned row may carry. The same limit appears in one of the
// refusal needles below.
constexpr qsizetype mostTargets = 25;

// Whether a row's time, with the microseconds its QDateTime dropped, lies less than a millisecond
// from the draft's (which is whole milliseconds): half a millisecond either way is the same time.
bool withinAMillisecond(const QDateTime &row, int rowMicroseconds, const QDateTime &draft)
{
    // msecsTo counts whole milliseconds from the row to the draft, and rowMicroseconds adds back
    // the row's sub-millisecond part. Example: a row stored at 10.000750 s reads as 10.000 with
    // 750 microseconds. A draft at 10.001 gives 1000 - 750 = 250, so it matches. A draft at 10.002
    // gives 1250, so it does not.
    const qint64 apart = row.msecsTo(draft) * 1000 - rowMicroseconds;
    // Both bounds are strict, so a gap of exactly 1000 microseconds counts as a different time.
    return apart > -1000 && apart < 1000;
}

// Duplicate ids collapse into one entry, so a set smaller than its list shows that the list
// repeats an id.
QSet<QString> domainIDs(const QList<PublishDomain> &domains)
{
    QSet<QString> ids;
    for (const PublishDomain &domain : domains)
        ids.insert(domain.id);
    return ids;
}

// Order is ignored because the comparison is by id set. [a, b] against [b, a] matches as long as
// every id and url is non-empty.
bool targetsMatch(const QList<PublishDomain> &returned, const QList<PublishDomain> &asked)
{
    // Equal counts are checked first, so the set comparison below cannot be fooled by repeats on
    // one side only.
    if (returned.size() != asked.size() || returned.isEmpty() || returned.size() > mostTargets)
        return false;
    const QSet<QString> ids = domainIDs(returned);
    // The size check rejects duplicates when both lists repeat the same id. For [a, a] against [a,
    // a], the set {a} has size 1, not 2.
    if (ids != domainIDs(asked) || ids.size() != returned.size())
        return false;
    return std::all_of(returned.cbegin(), returned.cend(), [](const PublishDomain &domain) {
        return !domain.id.isEmpty() && !domain.url.isEmpty();
    });
}

// The baseline matters only when the draft asks to skip on change. The skipIfChanged flags
// themselves are compared in canonicalSchedule. In that case both baselines must exist; if either
// is missing, the row is rejected.
bool baselineMatches(const ScheduleCloudRow &row, const ScheduledPublish &draft)
{
    if (!draft.skipIfChanged)
        return true;
    return row.baselineLastUpdated && draft.baselineLastUpdated
        && withinAMillisecond(*row.baselineLastUpdated, row.baselineMicroseconds, *draft.baselineLastUpdated);
}

// Several refusal needles share these sentences, so the same wording is shown for related server
// complaints.
const QString kAccessGone = u"Publishing access for this site is no longer connected, so nothing was scheduled. "
                            "Connect publishing and try again."_s;
const QString kTargetsChanged = u"This site's publishing targets changed, so nothing was scheduled. "
                                "Refresh the site and choose the targets again."_s;
const QString kInvalidDetails =
    u"The schedule details were invalid, so nothing was scheduled. Refresh the form and try again."_s;
const QString kInvalidInventory = u"Publishing access has invalid site details, so nothing was scheduled. "
                                  "Reconnect publishing and try again."_s;

// In this order: the first needle found decides, so a shorter needle inside a longer one wins.
const std::array<std::pair<QString, QString>, 14> kRefusals{{
    {u"no publishing access for this site"_s, kAccessGone},
    {u"no active publishing access for this site"_s, kAccessGone},
    {u"too many scheduled publishes"_s, u"This account has too many scheduled publishes. Cancel one first."_s},
    {u"publish for this site is running"_s,
     u"That site's publish is running right now. Wait for it to finish, then schedule the next one."_s},
    {u"project removal is in progress for this site"_s,
     u"That project is being removed on another device, so nothing was scheduled. "
     "Refresh projects before trying again."_s},
    {u"publish target is not in the server inventory"_s, kTargetsChanged},
    {u"duplicate publish target"_s, kTargetsChanged},
    {u"publish targets must be arrays"_s, kInvalidDetails},
    {u"choose between 1 and 25 publish targets"_s, kInvalidDetails},
    {u"requested publish target is invalid"_s, kInvalidDetails},
    {u"invalid schedule identity"_s, kInvalidDetails},
    {u"paranoid schedules require a baseline"_s, kInvalidDetails},
    {u"stored publish target inventory is invalid"_s, kInvalidInventory},
    {u"stored publish target inventory has duplicates"_s, kInvalidInventory},
}};

} // namespace

// Accepts the row only if it echoes every field of the draft and belongs to this user. Any single
// mismatch yields nullopt rather than a partly trusted schedule. The row must also be exactly in
// the "scheduled" status and have a non-empty site name.
std::optional<ScheduledPublish> canonicalSchedule(const ScheduleCloudRow &row, const ScheduledPublish &draft,
                                                  const QUuid &userID)
{
    // The && chain stops at the first failing test, so targetsMatch and baselineMatches run only
    // when the plain fields already agree.
    const bool canonical = row.id == draft.id && row.userID == userID && row.siteId == draft.siteId
        && row.connectionName == draft.connectionName && row.status == u"scheduled"
        && withinAMillisecond(row.publishAt, row.publishAtMicroseconds, draft.publishAt) && row.timeZoneID == draft.timeZoneID
        && row.skipIfChanged == draft.skipIfChanged && targetsMatch(row.domains, draft.domains)
        && !row.siteName.isEmpty() && baselineMatches(row, draft);
    if (!canonical)
        return std::nullopt;
    // The returned schedule is built from the row, not the draft, so the stored values are what
    // the caller keeps.
    return row.asScheduledPublish();
}

// Substring search is case-sensitive, so a needle must match exactly. Text containing no needle,
// including empty text, gives nullopt.
std::optional<QString> userMessageForScheduleError(const QString &errorText)
{
    for (const auto &[needle, sentence] : kRefusals) {
        if (errorText.contains(needle, Qt::CaseSensitive))
            return sentence;
    }
    return std::nullopt;
}

// Both UUIDs go through UuidText::format, so the parameters use one text form.
QJsonObject cancelParams(const QUuid &scheduleID, const QUuid &userID)
{
    return {{u"p_id"_s, UuidText::format(scheduleID)}, {u"p_user"_s, UuidText::format(userID)}};
}

// A reply about some other schedule id is treated as unknown, whatever its verdict says.
CancellationOutcome cancellationOutcome(const CancelRPCResult &reply, const QUuid &scheduleID)
{
    if (reply.requestedID != scheduleID)
        return CancellationOutcome::unknown();
    if (reply.verdict == u"cancelled")
        return CancellationOutcome::cancelled();
    if (reply.verdict == u"already_terminal")
        return CancellationOutcome::absent();
    if (reply.verdict == u"publishing")
        return CancellationOutcome::publishing();
    // A "superseded" verdict without the current schedule falls through to unknown, because there
    // is nothing to report as the replacement.
    if (reply.verdict == u"superseded" && reply.currentSchedule)
        return CancellationOutcome::superseded(reply.currentSchedule->asScheduledPublish());
    // Verdicts are compared exactly; any unlisted or misspelled verdict ends here.
    return CancellationOutcome::unknown();
}

// The site id is optional: when it is absent, the p_site_id key is left out entirely rather than
// sent as null.
QJsonObject beginRemovalParams(const QUuid &userID, const std::optional<QString> &siteID,
                               const QString &connectionName)
{
    QJsonObject params{{u"p_user"_s, UuidText::format(userID)}, {u"p_connection_name"_s, connectionName}};
    if (siteID)
        params.insert(u"p_site_id"_s, *siteID);
    return params;
}

// The lease id is passed through for the cancelled and absent verdicts but dropped for
// "publishing". Any other verdict returns a default-constructed RemovalVerdict.
RemovalVerdict removalVerdict(const BeginProjectRemovalResponse &reply)
{
    if (reply.verdict == u"cancelled")
        return {CancellationOutcome::cancelled(), reply.leaseID};
    // "absent" and "already_terminal" both count as nothing left to cancel.
    if (reply.verdict == u"absent" || reply.verdict == u"already_terminal")
        return {CancellationOutcome::absent(), reply.leaseID};
    if (reply.verdict == u"publishing")
        return {CancellationOutcome::publishing(), std::nullopt};
    return {};
}

// committed goes out as a JSON boolean alongside the lease being finished.
QJsonObject finishRemovalParams(const QUuid &userID, const QUuid &leaseID, bool committed)
{
    return {{u"p_user"_s, UuidText::format(userID)},
            {u"p_lease"_s, UuidText::format(leaseID)},
            {u"p_committed"_s, committed}};
}

} // namespace ScheduleWriteRules
