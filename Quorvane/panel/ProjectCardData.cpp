// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/ProjectCardData.h"

#include "panel/DesignerLink.h"
#include "publishing/PublishAccessStore.h"
#include "scheduling/ScheduleStore.h"

// Copies the model's flags as given, then derives the site, schedule text, publishing state and
// Designer link; a null store pointer leaves its fields at their defaults.
ProjectCardData ProjectCardData::of(const Project &project, const Inputs &inputs)
{
    ProjectCardData data;
    data.project = project;
    data.status = inputs.status;
    data.loading = inputs.loading;
    data.checking = inputs.checking;
    data.busy = inputs.busy;
    data.removing = inputs.removing;
    data.localStoresWritable = inputs.localStoresWritable;
    if (inputs.sites)
        data.site = siteRecordFor(project, *inputs.sites);
    // The schedule is looked up by the matched record's id only, so a project with its own site id
    // but no record in the directory shows no upcoming publish.
    if (data.site && inputs.schedules) {
        if (const std::optional<ScheduledPublish> upcoming = inputs.schedules->scheduleForSite(data.site->id))
            data.upcomingTime = ScheduleStore::scheduleTimeText(*upcoming);
    }
    QList<PublishDomain> domains;
    if (const PublishAccessStore *access = inputs.access) {
        // Falls back to the project's stored site id, so access and a pending revocation are still
        // judged for a site missing from the directory.
        const std::optional<QString> site = data.resolvedSiteID();
        data.publishingSettled = access->isSettled();
        data.publishingLoadedOnce = access->hasLoadedOnce();
        data.publishingConnected = access->hasPublishingAccess(site);
        data.oauthRecovery = access->available() && !access->oauthRecoveryAttempts().isEmpty();
        data.revocationPending = access->available() && site && access->pendingRevocationSiteIDs().contains(*site);
        if (data.site)
            domains = access->domains().value(data.site->id);
    }
    data.designerLink = DesignerLink::of(data.site, domains);
    return data;
}

std::optional<SiteRecord> ProjectCardData::siteRecordFor(const Project &project, const QList<SiteRecord> &sites)
{
    // A bound site id decides alone: when no record has it, the result is none, without trying the
    // server name.
    if (project.siteId) {
        for (const SiteRecord &site : sites) {
            if (site.id == *project.siteId)
                return site;
        }
        return std::nullopt;
    }
    for (const SiteRecord &site : sites) {
        if (site.connections.contains(project.mcpName))
            return site;
    }
    return std::nullopt;
}

QString ProjectCardData::projectId() const
{
    return project.id.toString(QUuid::WithoutBraces).toUpper();
}
