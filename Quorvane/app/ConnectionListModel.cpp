// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/ConnectionListModel.h"

#include <QHash>

void ConnectionListModel::update(const QList<Connection> &connections, const QList<Project> &projects,
                                 const QSet<QString> &busy)
{
    // QHash::insert replaces an existing key, so when two projects carry the same server name, the
    // later one in `projects` is the one matched.
    QHash<QString, Project> byServer;
    for (const Project &project : projects)
        byServer.insert(project.mcpName, project);
    QList<Row> next;
    next.reserve(connections.size());
    // Rows keep the order of `connections`, and a connection whose name matches no project keeps
    // the Row defaults: no project and empty project fields.
    for (const Connection &connection : connections) {
        Row row;
        row.name = connection.name;
        row.url = connection.url;
        row.status = connection.status;
        row.busy = busy.contains(connection.name);
        const auto found = byServer.constFind(connection.name);
        if (found != byServer.cend()) {
            row.hasProject = true;
            // The id is written as upper-case text without braces, so views compare it as plain
            // text.
            row.projectId = found->id.toString(QUuid::WithoutBraces).toUpper();
            row.projectTitle = found->title;
            row.siteId = found->siteId.value_or(QString());
        }
        next.append(row);
    }
    // replaceRows keeps the first of any rows that share a name and announces only the roles that
    // actually differ.
    replaceRows(m_rows, next, &ConnectionListModel::changedRoles);
}

void ConnectionListModel::setStatus(const QString &name, ConnectionStatus status)
{
    const int at = rowOf(name);
    // A name that lists no row is ignored.
    if (at < 0)
        return;
    // Everything but the status is copied from the current row, so the change reaches views as
    // StatusRole alone, and not at all if the status is unchanged.
    Row row = m_rows.at(at);
    row.status = status;
    replaceRow(m_rows, row, &ConnectionListModel::changedRoles);
}

// The name is not compared, because both rows share it as their id; for example, a row whose
// status changes and that loses its project yields StatusRole, HasProjectRole, ProjectIdRole,
// ProjectTitleRole and SiteIdRole.
QList<int> ConnectionListModel::changedRoles(const Row &before, const Row &after)
{
    QList<int> roles;
    if (before.url != after.url)
        roles.append(UrlRole);
    if (before.status != after.status)
        roles.append(StatusRole);
    if (before.busy != after.busy)
        roles.append(BusyRole);
    if (before.hasProject != after.hasProject)
        roles.append(HasProjectRole);
    if (before.projectId != after.projectId)
        roles.append(ProjectIdRole);
    if (before.projectTitle != after.projectTitle)
        roles.append(ProjectTitleRole);
    if (before.siteId != after.siteId)
        roles.append(SiteIdRole);
    return roles;
}

QVariant ConnectionListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index, or one with a parent, gets an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case UrlRole:
        // A missing url reaches views as an empty string.
        return row.url.value_or(QString());
    case StatusRole:
        // Views receive the status's raw text rather than the enum value.
        return rawText(row.status);
    case BusyRole:
        return row.busy;
    case HasProjectRole:
        return row.hasProject;
    case ProjectIdRole:
        return row.projectId;
    case ProjectTitleRole:
        return row.projectTitle;
    case SiteIdRole:
        return row.siteId;
    default:
        return {};
    }
}

QHash<int, QByteArray> ConnectionListModel::roleNames() const
{
    return {
        {NameRole, "name"},
        {UrlRole, "url"},
        {StatusRole, "status"},
        {BusyRole, "busy"},
        {HasProjectRole, "hasProject"},
        {ProjectIdRole, "projectId"},
        {ProjectTitleRole, "projectTitle"},
        {SiteIdRole, "siteId"},
    };
}
