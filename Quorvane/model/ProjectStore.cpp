// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "model/ProjectStore.h"

#include "foundation/ServerNames.h"
#include "foundation/LocaleOrder.h"
#include "foundation/Clock.h"
#include "platform/DataFolder.h"

#include <QJsonArray>
#include <QSet>
#include <QTextBoundaryFinder>

namespace {

// The issue a retarget review sets; settling the review clears only an issue that begins so.
const QString kRetargetIssuePrefix =
    QStringLiteral("This MCP now verifies a different Webflow site");

// The one answer for a change whose own precondition failed; its message stays empty, unlike
// read-only and write failures.
const ProjectStore::SaveFailure kInvalid{ProjectStore::SaveFailure::Kind::invalid, {}};

// The slug of a name without its lane prefix (at most one is dropped).
QString unprefixedSlug(QStringView name)
{
    // The lane prefixes are compared against the slug, not the raw name, so they match however the
    // name was typed.
    const QString slug = ClaudeCLI::slugify(name);
    // The other lane's prefix is tried first, and the early return drops at most one prefix; a
    // slug that starts with neither comes back whole.
    for (const QStringView prefix : {ClaudeCLI::otherLanePrefix, ClaudeCLI::ownLanePrefix}) {
        if (slug.startsWith(prefix))
            return slug.mid(prefix.size());
    }
    return slug;
}

// Names that differ only in case, spacing, punctuation, hyphens or lane prefix share a key.
QString comparisonKey(QStringView name)
{
    // Hyphens are removed after slugifying, so names whose only difference is where the word
    // breaks fall on the same key.
    return unprefixedSlug(name).remove(u'-');
}

bool isRetargetIssue(const std::optional<QString> &issue)
{
    // A prefix match is used because `reconcileSites` appends the site's name and a review
    // sentence after the prefix; an absent issue is never a retarget issue.
    return issue && issue->startsWith(kRetargetIssuePrefix);
}

// The title of an adopted registration without a verified site: "webflow-acme-co" → "Acme Co".
QString titleFromServerName(const QString &name)
{
    // Only this lane's prefix is stripped; any other prefix stays and becomes words of the title.
    const QString rest = name.startsWith(ClaudeCLI::ownLanePrefix)
        ? name.mid(ClaudeCLI::ownLanePrefix.size())
        : name;
    QStringList words;
    // `SkipEmptyParts` drops the empty pieces that doubled or trailing hyphens leave, so each
    // piece has at least one grapheme and `first` is a real boundary.
    for (const QString &piece : rest.split(u'-', Qt::SkipEmptyParts)) {
        // The whole first grapheme cluster is upper-cased rather than the first code unit, so a
        // letter stored with a combining mark or as a surrogate pair is capitalised as a unit.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
        const qsizetype first = graphemes.toNextBoundary();
        words.append(piece.left(first).toUpper() + piece.mid(first));
    }
    return words.join(u' ');
}

} // namespace

ProjectStore::ProjectStore(const QString &folder, Environment environment, QObject *parent)
    : LocalStore(folder, {QStringLiteral("projects.json"), QStringLiteral("project-store")},
                 {
                     QStringLiteral("Projects exist but could not be read. The original path was "
                                    "preserved and changes are disabled."),
                     QStringLiteral("Projects were saved by an unsupported Quorvane version. The "
                                    "original file was preserved and changes are disabled."),
                     QStringLiteral("Projects could not be read. The original file was preserved "
                                    "and changes are disabled."),
                     QStringLiteral("Project changes could not be saved. Keep Quorvane open and "
                                    "free disk space or fix %1 permissions.")
                         .arg(DataFolder::displayPath(folder)),
                 },
                 std::move(environment), parent)
{
    // Each element of the records array is decoded by `Project::fromJson`; the same decoder serves
    // the current layout under "projects" and the older bare-array layout.
    const auto records = [](const QJsonValue &value) {
        return StoreFile::decodeList(value,
                                     [](const QJsonValue &project) { return Project::fromJson(project); });
    };
    // A load that gives nothing (missing, unreadable, or set aside) leaves the list empty; whether
    // the store is still writable is decided inside `load`.
    m_projects = load(recordLayouts<QList<Project>>(QLatin1StringView("projects"), records))
                     .value_or(QList<Project>());
}

std::optional<QString> ProjectStore::setAsideNote(SetAside, const QByteArray &bytes,
                                                  const std::optional<QString> &copy) const
{
    // The line claims a preserved copy, so it is written only when there is one; a failed copy
    // has logged its own reason.
    if (!copy)
        return std::nullopt;
    // The line gives the byte count of the set-aside file and the copy's name, whichever layout
    // failed.
    return QStringLiteral("projects.json could not be decoded; preserved %1 bytes at %2 instead of "
                          "overwriting it.")
        .arg(bytes.size())
        .arg(*copy);
}

ProjectStore::SaveResult ProjectStore::saveProjects(const QList<Project> &projects)
{
    // The whole list is written every time, in the current layout, with "version" beside
    // "projects".
    QJsonArray array;
    for (const Project &project : projects)
        array.append(project.toJson());
    if (const SaveResult failure = save(StoreFile::encode(QJsonObject{
            {QStringLiteral("version"), currentVersion}, {QStringLiteral("projects"), array}})))
        return failure;
    // The in-memory list changes only after the write succeeds, so a failed save leaves
    // `m_projects` as it was; `projectsChanged` is emitted only when the list actually differs.
    if (m_projects != projects) {
        m_projects = projects;
        emit projectsChanged();
    }
    return std::nullopt;
}

qsizetype ProjectStore::indexOf(const QUuid &id) const
{
    // A linear scan by id; -1 means no such project, which callers turn into an invalid answer.
    for (qsizetype index = 0; index < m_projects.size(); ++index) {
        if (m_projects.at(index).id == id)
            return index;
    }
    return -1;
}

template <typename Change>
ProjectStore::SaveResult ProjectStore::changeProject(const QUuid &id, Change change)
{
    // Unknown ids are rejected before any copy is made.
    const qsizetype index = indexOf(id);
    if (index < 0)
        return kInvalid;
    QList<Project> next = m_projects;
    // The change edits a copy, and returning false rejects it as invalid without writing; the
    // stored list is replaced only through `saveProjects`.
    if (!change(next[index]))
        return kInvalid;
    return saveProjects(next);
}

std::variant<Project, ProjectStore::SaveFailure> ProjectStore::createProject(const QString &title)
{
    const QString trimmed = title.trimmed();
    // The name is built from the trimmed title, so a title made only of punctuation or spaces
    // yields an empty name and is refused.
    const QString mcpName = normalizedMCPName(trimmed);
    if (trimmed.isEmpty() || mcpName.isEmpty())
        return kInvalid;
    // Uniqueness is judged by comparison key, not by exact text: a new name that differs from an
    // existing one only in case, spacing, hyphens or lane prefix is refused as invalid.
    const QString key = comparisonKey(mcpName);
    for (const Project &project : std::as_const(m_projects)) {
        if (comparisonKey(project.mcpName) == key)
            return kInvalid;
    }

    Project project;
    project.id = QUuid::createUuid();
    project.title = trimmed;
    project.mcpName = mcpName;
    project.createdAt = clock().now();
    QList<Project> next = m_projects;
    next.append(project);
    // On a failed save the project is not added and the failure comes back in place of it; the
    // store has turned read-only if the write itself failed.
    if (const SaveResult failure = saveProjects(next))
        return *failure;
    return project;
}

ProjectStore::SaveResult ProjectStore::setTitle(const QUuid &id, const QString &title)
{
    const QString trimmed = title.trimmed();
    // Whitespace-only titles are refused; the stored title is trimmed.
    if (trimmed.isEmpty())
        return kInvalid;
    return changeProject(id, [&](Project &project) {
        project.title = trimmed;
        return true;
    });
}

ProjectStore::SaveResult ProjectStore::setMCPName(const QUuid &id, const QString &name)
{
    // Only a name carrying this lane's prefix is accepted, and no uniqueness check is made here.
    if (!name.startsWith(ClaudeCLI::ownLanePrefix))
        return kInvalid;
    return changeProject(id, [&](Project &project) {
        project.mcpName = name;
        // Renaming drops any pending registry intent along with the old name.
        project.registryIntent.reset();
        return true;
    });
}

ProjectStore::SaveResult ProjectStore::setIssue(const std::optional<QString> &issue,
                                                const QString &mcpName,
                                                std::optional<Project::IssueRecovery> recovery)
{
    // The project is found by its exact MCP name; no match is invalid.
    const std::optional<Project> project = projectForMCPName(mcpName);
    if (!project)
        return kInvalid;
    // The review of a pending site stays until the retarget is settled.
    if (!issue && project->pendingSiteId)
        return std::nullopt;
    return changeProject(project->id, [&](Project &changed) {
        changed.issue = issue;
        // An issue given without a recovery takes one derived from its text; clearing the issue
        // clears the recovery as well.
        changed.issueRecovery = issue ? (recovery ? recovery : recoveryForLegacyIssue(*issue))
                                      : std::nullopt;
        return true;
    });
}

ProjectStore::SaveResult ProjectStore::setRegistryIntent(const QUuid &id,
                                                         const Project::RegistryIntent &intent)
{
    return changeProject(id, [&](Project &project) {
        // A second intent while one is pending is refused as invalid, not queued.
        if (project.registryIntent)
            return false; // one pending change at a time
        project.registryIntent = intent;
        return true;
    });
}

ProjectStore::SaveResult ProjectStore::clearRegistryIntent(const QUuid &id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return kInvalid;
    // Clearing when there is no intent succeeds without a write.
    if (!m_projects.at(index).registryIntent)
        return std::nullopt;
    return changeProject(id, [](Project &project) {
        project.registryIntent.reset();
        return true;
    });
}

ProjectStore::SaveResult ProjectStore::setSiteId(const QUuid &id,
                                                 const std::optional<QString> &siteId)
{
    return changeProject(id, [&](Project &project) {
        // Setting the same site again is refused as invalid, so nothing is written.
        if (project.siteId == siteId)
            return false;
        project.siteId = siteId;
        project.pendingSiteId.reset();
        project.pendingSiteName.reset();
        project.issueRecovery.reset();
        // A new site settles any pending review; of the issues, only a retarget issue is cleared,
        // and any other issue stays.
        if (isRetargetIssue(project.issue))
            project.issue.reset();
        return true;
    });
}

ProjectStore::SaveResult ProjectStore::acceptPendingSite(const QUuid &id)
{
    return changeProject(id, [](Project &project) {
        // Without a pending site there is nothing to accept, and the answer is invalid.
        if (!project.pendingSiteId)
            return false;
        project.siteId = project.pendingSiteId;
        project.pendingSiteId.reset();
        project.pendingSiteName.reset();
        // Accepting clears the issue whatever its text, not only a retarget issue.
        project.issue.reset();
        project.issueRecovery.reset();
        return true;
    });
}

ProjectStore::SaveResult ProjectStore::remove(const QUuid &id)
{
    if (indexOf(id) < 0)
        return kInvalid;
    QList<Project> next = m_projects;
    next.removeIf([&](const Project &project) { return project.id == id; });
    return saveProjects(next);
}

ProjectStore::SaveResult ProjectStore::reconcileSites(const QList<SiteRecord> &sites)
{
    QList<Project> next = m_projects;
    bool changed = false;
    // Each site lists the MCP names connected to it, and each name is matched to a project by
    // exact MCP name; names with no project are skipped.
    for (const SiteRecord &site : sites) {
        for (const QString &connection : site.connections) {
            const auto project = std::find_if(next.begin(), next.end(), [&](const Project &p) {
                return p.mcpName == connection;
            });
            if (project == next.end())
                continue;
            // Three cases. A project with no site takes this one quietly. If the site is the one
            // it already has, any pending review is settled. If the site differs, `siteId` is kept
            // and the new site is only marked pending, with a review issue, until it is accepted.
            if (!project->siteId) {
                project->siteId = site.id;
                changed = true;
            } else if (*project->siteId == site.id) {
                if (project->pendingSiteId) {
                    project->pendingSiteId.reset();
                    project->pendingSiteName.reset();
                    if (isRetargetIssue(project->issue))
                        project->issue.reset();
                    changed = true;
                }
            } else {
                project->pendingSiteId = site.id;
                project->pendingSiteName = site.name;
                project->issue = kRetargetIssuePrefix + QStringLiteral(" (") + site.name
                    + QStringLiteral("). Review the change before this project is retargeted.");
                project->issueRecovery = Project::IssueRecovery::reviewSiteIdentity;
                changed = true;
            }
        }
    }
    // Nothing is written when no project changed.
    if (!changed)
        return std::nullopt;
    return saveProjects(next);
}

ProjectStore::SaveResult
ProjectStore::adoptUnclaimedConnections(const QList<Connection> &connections)
{
    QList<Project> next = m_projects;
    QSet<QString> claimed;
    claimed.reserve(next.size());
    // Names already held by projects count as claimed. Each adopted name is added too, so a name
    // repeated in `connections` is adopted only once.
    for (const Project &project : std::as_const(next))
        claimed.insert(project.mcpName);
    bool adopted = false;
    for (const Connection &connection : connections) {
        if (claimed.contains(connection.name))
            continue;
        claimed.insert(connection.name);
        const bool hasSite = connection.meta && connection.meta->sites
            && !connection.meta->sites->isEmpty();
        Project project;
        project.id = QUuid::createUuid();
        // A connection with at least one verified site takes the first site's name as its title;
        // otherwise the title comes from the server name.
        project.title = hasSite ? connection.meta->sites->first().name
                                : titleFromServerName(connection.name);
        project.mcpName = connection.name;
        // The creation time is the connection's recorded add time when there is one, else the
        // clock's current time.
        project.createdAt = connection.meta && connection.meta->addedAt
            ? connection.meta->addedAt->date()
            : clock().now();
        next.append(std::move(project));
        adopted = true;
    }
    if (!adopted)
        return std::nullopt;
    return saveProjects(next);
}

std::optional<Project> ProjectStore::project(const QUuid &id) const
{
    const qsizetype index = indexOf(id);
    // The project is returned by value, so a caller's edits do not reach the store.
    return index < 0 ? std::nullopt : std::optional<Project>(m_projects.at(index));
}

std::optional<Project> ProjectStore::projectForMCPName(const QString &name) const
{
    for (const Project &project : m_projects) {
        if (project.mcpName == name)
            return project;
    }
    return std::nullopt;
}

QHash<QString, QString> ProjectStore::siteTitles() const
{
    QHash<QString, QString> titles;
    for (const Project &project : m_projects) {
        // The first project listed for a site gives that site its title; later projects on the
        // same site are passed over.
        if (project.siteId && !titles.contains(*project.siteId))
            titles.insert(*project.siteId, project.title);
    }
    return titles;
}

std::optional<ProjectStore::NameCollision>
ProjectStore::nameCollision(const QString &typed, const QStringList &extraNames) const
{
    // A typed name whose key is empty (only punctuation or a lane prefix) never collides.
    const QString typedKey = comparisonKey(typed);
    if (typedKey.isEmpty())
        return std::nullopt;
    QStringList candidates;
    for (const Project &project : m_projects)
        candidates << project.title << project.mcpName;
    candidates << extraNames;

    QStringList keys;
    for (const QString &candidate : std::as_const(candidates))
        keys.append(comparisonKey(candidate));
    // All exact matches are checked before any close match, so an exact match later in the list
    // wins over a close one earlier.
    for (qsizetype index = 0; index < candidates.size(); ++index) {
        if (keys.at(index) == typedKey)
            return NameCollision{candidates.at(index), NameCollision::Kind::exact};
    }
    for (qsizetype index = 0; index < candidates.size(); ++index) {
        const QString &key = keys.at(index);
        // Close means one key contains the other, for example keys "acme" and "acmeco". Empty keys
        // are skipped, because an empty string is contained in every key.
        if (!key.isEmpty() && (key.contains(typedKey) || typedKey.contains(key)))
            return NameCollision{candidates.at(index), NameCollision::Kind::close};
    }
    return std::nullopt;
}

QString normalizedMCPName(QStringView name)
{
    // Any lane prefix is replaced with this lane's, and the remaining slug must hold at least one
    // letter or digit; otherwise the answer is empty.
    const QString rest = unprefixedSlug(name);
    const bool usable = std::any_of(rest.cbegin(), rest.cend(),
                                    [](QChar c) { return c.isLetterOrNumber(); });
    if (!usable)
        return {};
    return ClaudeCLI::ownLanePrefix.toString() + rest;
}

QList<Project> sortProjectsByTitle(QList<Project> projects)
{
    // The list is taken by value and sorted by title in locale order; the caller's list is not
    // touched.
    sortByLocaleText(projects, [](const Project &project) { return project.title; });
    return projects;
}
