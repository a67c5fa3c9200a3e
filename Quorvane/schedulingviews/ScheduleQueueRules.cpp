// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/ScheduleQueueRules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ScheduleQueueRules {

QList<ScheduledPublish> visibleSchedules(const QList<ScheduledPublish> &schedules, bool soonestFirst,
                                         const std::optional<QUuid> &editingScheduleID,
                                         const std::optional<QString> &selectedSiteID,
                                         const std::optional<QUuid> &supersedingID)
{
    // The caller's list is copied, so reversing and filtering never touch the store's own list.
    QList<ScheduledPublish> rows = schedules;
    if (!soonestFirst)
        std::reverse(rows.begin(), rows.end());
    // The filter needs both optionals set, but it compares only the selected site; the editing
    // id's value is never read.
    if (editingScheduleID && selectedSiteID) {
        rows.removeIf([&](const ScheduledPublish &schedule) {
            // A QUuid compared with an empty optional is always unequal, so when supersedingID is
            // none every publish of the selected site is left out; when it is set, only that one
            // stays.
            return schedule.siteId == *selectedSiteID && schedule.id != supersedingID;
        });
    }
    return rows;
}

CloudBanner cloudBanner(ScheduleStore::CloudState cloudState, AccountModel::SessionKind session)
{
    using Session = AccountModel::SessionKind;
    // Checking shows no banner and Cloud shows the cloud note; only Local goes on to look at the
    // session.
    switch (cloudState) {
    case ScheduleStore::CloudState::Checking:
        return CloudBanner::None;
    case ScheduleStore::CloudState::Cloud:
        return CloudBanner::Cloud;
    case ScheduleStore::CloudState::Local:
        break;
    }
    // With local scheduling, a signed-out session or one needing re-authentication gets the
    // sign-in card, and any other session gets the unreachable card.
    if (session == Session::SignedOut || session == Session::ReauthenticationRequired)
        return CloudBanner::SignedOut;
    return CloudBanner::Unreachable;
}

bool cloudBannerPresented(ScheduleStore::CloudState cloudState, bool dismissed)
{
    // Only a dismissed Cloud banner is hidden; a dismissal has no effect on the SignedOut or
    // Unreachable cards.
    return !(cloudState == ScheduleStore::CloudState::Cloud && dismissed);
}

ScheduleBanner cloudBannerCard(CloudBanner banner, bool hasProfile)
{
    // The trailing space lets the next sentence follow directly when the two are joined.
    const QString stillFire = u"Publishes already scheduled still fire from the cloud. "_s;
    switch (banner) {
    case CloudBanner::None:
        return {};
    case CloudBanner::Cloud:
        // The fields are in order: symbol, heading, detail, tone, link label and link tooltip.
        return {u"checkmark.icloud"_s, u"Cloud scheduling"_s,
                u"Publishes fire from our servers, so your computer doesn't need to be on."_s, ScheduleBanner::Tone::Brand,
                u"Got it"_s, u"Hide this note permanently"_s};
    // A cached profile switches the heading, detail and link label to the re-sign-in wording;
    // there is no tooltip in either case.
    case CloudBanner::SignedOut:
        return {u"info.circle"_s, hasProfile ? u"Sign in again"_s : u"Signed out"_s,
                stillFire
                    + (hasProfile ? u"This computer needs a new sign-in to schedule or cancel."_s
                                  : u"Sign in to schedule new ones or cancel existing ones."_s),
                ScheduleBanner::Tone::Warning, hasProfile ? u"Sign In Again"_s : u"Sign In"_s, QString()};
    case CloudBanner::Unreachable:
        // The empty link label means this card offers no action.
        return {u"info.circle"_s, u"Cloud unreachable"_s,
                stillFire + u"New schedules and cancellations can't be saved until it's back."_s,
                ScheduleBanner::Tone::Warning, QString(), QString()};
    }
    // Every enum value returns inside the switch, so this line is reached only for a value outside
    // CloudBanner.
    return {};
}

QString attentionHeading(qsizetype count)
{
    // Only exactly one gets the singular wording; zero or a negative count falls through to the
    // plural form, for example "0 scheduled publishes didn't go out".
    if (count == 1)
        return u"A scheduled publish didn't go out"_s;
    return QString::number(count) + u" scheduled publishes didn't go out"_s;
}

ScheduleCardState cardState(const ScheduledPublish &schedule, bool needsPublishing)
{
    // Only the cloud's exact word means the publish is under way.
    const bool running = schedule.cloudStatus == u"publishing"_s;
    // Controls are enabled exactly when the publish is not running, so a running card can be
    // neither cancelled nor edited.
    return {running, !running,
            running ? u"This publish is already running and can no longer be cancelled"_s : u"Cancel this publish"_s,
            running ? u"This publish is running"_s : u"Publish settings"_s, needsPublishing};
}

} // namespace ScheduleQueueRules
