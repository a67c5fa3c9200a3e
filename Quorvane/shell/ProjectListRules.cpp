// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ProjectListRules.h"

#include "foundation/DisplayText.h"
#include "panel/ProjectCardData.h"

namespace ProjectListRules {

Sections sections(const SectionInputs &in)
{
    // The how-to card follows the unfiltered store, so it shows with no projects whether or not a
    // search runs.
    Sections shown;
    shown.howTo = !in.hasProjects;
    // The no-match line needs a search, some projects and no hit in either list; a search that
    // finds only an unmanaged entry shows that entry instead of the line.
    shown.noMatches = in.searching && in.hasProjects && !in.projectsMatch && !in.unrecognizedMatch;
    // The orphan section hides during any search, since site rows are not filtered by it.
    shown.orphans = !in.searching && in.publishingAvailable && in.orphanSites;
    return shown;
}

QString shownName(const QString &name)
{
    // Cut to shownNameLength (120) characters as well as made display-safe.
    return sanitizedForDisplay(name, shownNameLength);
}

bool removesLocally(const UnrecognizedServer &entry)
{
    // A project-scoped entry without a folder has nowhere local to be removed from, so it falls to
    // the user-scope removal.
    return entry.reason == UnrecognizedServer::Reason::projectScoped && entry.folder.has_value();
}

ConfirmRequest unrecognizedRemoval(const UnrecognizedServer &entry, EntryRemoval remove)
{
    ConfirmRequest request;
    request.title = QStringLiteral("Remove ") + shownName(entry.name) + u'?';
    // A folder name may carry controls that would turn the shown path around; the removal still
    // runs in the folder exactly as the registry names it.
    request.message = removesLocally(entry)
        ? QStringLiteral("Unregisters it from Claude Code for this folder only:\n")
            + sanitizedForDisplay(*entry.folder, shownFolderLength)
            + QStringLiteral("\n\nNothing about this entry is contacted or launched.")
        : QStringLiteral("Unregisters it from Claude Code's user scope. Nothing about this entry is contacted or "
                         "launched.");
    request.confirmLabel = QStringLiteral("Remove");
    request.isDestructive = true;
    request.icon = QStringLiteral("recycle-bin");
    // The entry is captured by value, so confirming acts on the name and folder as they were when
    // asked even if the list has since changed; an empty `remove` makes confirming do nothing.
    request.action = [entry, remove = std::move(remove)] {
        if (remove)
            remove(entry);
    };
    return request;
}

QList<OrphanRow> orphanRows(const QStringList &siteIds, const std::function<QString(const QString &)> &displayName,
                            const QSet<QString> &pendingRevocation, bool publishingAvailable, bool localSaving)
{
    QList<OrphanRow> rows;
    rows.reserve(siteIds.size());
    for (const QString &siteId : siteIds) {
        OrphanRow row;
        row.siteId = siteId;
        // `displayName` is called once per site id, and its result is cut and made display-safe
        // here.
        row.name = shownName(displayName(siteId));
        // A pending revocation counts only while publishing is available; with it unavailable a
        // listed site shows as not pending.
        row.pending = publishingAvailable && pendingRevocation.contains(siteId);
        // Example: not pending with all stores writable gives assignable true; pending, or any
        // store read-only, gives false.
        row.assignable = !row.pending && localSaving;
        rows.append(std::move(row));
    }
    return rows;
}

std::optional<QString> siteKey(const Project &project, const QList<SiteRecord> &sites)
{
    // A matching site record wins over the project's own site id, which is only the fallback.
    if (const std::optional<SiteRecord> record = ProjectCardData::siteRecordFor(project, sites))
        return record->id;
    return project.siteId;
}

QList<Project> assignCandidates(const QList<Project> &projects, const QList<SiteRecord> &sites, const QString &siteId)
{
    QList<Project> candidates;
    for (const Project &project : projects) {
        const std::optional<QString> key = siteKey(project, sites);
        // Kept: projects that stand for no site and projects already standing for this one; a
        // project standing for any other site is left out.
        if (!key || *key == siteId)
            candidates.append(project);
    }
    return candidates;
}

ConfirmRequest orphanRevocation(bool pending, const QString &name, std::function<void()> revoke)
{
    ConfirmRequest request;
    // `pending` only switches the wording and the confirm label; both cases run the same `revoke`,
    // and the title uses `name` unchanged.
    if (pending) {
        request.title = QStringLiteral("Finish disconnect for ") + name + u'?';
        request.message = QStringLiteral("Publishing is already disabled. This retries Webflow revocation and local "
                                         "cleanup.");
        request.confirmLabel = QStringLiteral("Retry Cleanup");
    } else {
        request.title = QStringLiteral("Revoke publishing access for ") + name + u'?';
        request.message = QStringLiteral("Revokes the authorization at Webflow. Any scheduled publish for this site "
                                         "will fail.");
        request.confirmLabel = QStringLiteral("Revoke");
    }
    request.isDestructive = true;
    request.icon = QStringLiteral("power-off");
    // Moved in as given; an empty function is not wrapped or checked here.
    request.action = std::move(revoke);
    return request;
}

} // namespace ProjectListRules
