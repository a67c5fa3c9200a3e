// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/FilteredProjectsModel.h"

void FilteredProjectsModel::update(const QList<Project> &projects)
{
    QList<Row> next;
    next.reserve(projects.size());
    // The key is the project's UUID without braces, in upper case, so it stays the same across a
    // rename and only the title role changes.
    for (const Project &project : projects)
        next.append({project, project.id.toString(QUuid::WithoutBraces).toUpper()});
    // The base class gets both the old rows and the new list, in the order they were handed.
    replaceRows(m_rows, next);
}

QVariant FilteredProjectsModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and any index with a valid parent get an empty QVariant, since the list is
    // flat.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case ProjectIdRole:
        return row.key;
    case Qt::DisplayRole:
    // The display role and the title role give the same title.
    case TitleRole:
        return row.project.title;
    case McpNameRole:
        return row.project.mcpName;
    case SiteIdRole:
        // An unbound project gives an empty string, not a null variant.
        return row.project.siteId.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> FilteredProjectsModel::roleNames() const
{
    return {
        {ProjectIdRole, "projectId"},
        {TitleRole, "title"},
        {McpNameRole, "mcpName"},
        {SiteIdRole, "siteId"},
    };
}
