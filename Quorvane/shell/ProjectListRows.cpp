// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ProjectListRows.h"

#include "foundation/DisplayText.h"


// Joins the name, a NUL and the folder; an entry without a folder gives its name followed by the
// NUL alone, so "alpha" in "/work" keys as "alpha\0/work" and "alpha" without a folder as
// "alpha\0".
QString UnrecognizedCardRows::keyOf(const UnrecognizedServer &server)
{
    // The NUL cannot occur in a JSON key or a path, so it cannot join two entries into one key.
    return server.name + QChar(u'\0') + server.folder.value_or(QString());
}

void UnrecognizedCardRows::update(const QList<UnrecognizedServer> &servers, const QSet<QString> &busy)
{
    // Builds the whole list afresh on each call and leaves it to replaceRows to bring m_rows to
    // it.
    QList<Row> next;
    next.reserve(servers.size());
    for (const UnrecognizedServer &server : servers) {
        QString key = keyOf(server);
        // Busy is looked up by name alone, so two entries that share a name but sit in different
        // folders both show busy while that name is in `busy`.
        next.append({server, std::move(key), busy.contains(server.name)});
    }
    replaceRows(m_rows, next);
}

std::optional<UnrecognizedServer> UnrecognizedCardRows::entry(const QString &key) const
{
    // A key that no current row holds, for example one whose entry left the list after the view
    // read it, gives nullopt.
    const int row = rowOf(key);
    if (row < 0)
        return std::nullopt;
    // A copy of the entry as the last update stored it, not the display-safe form the roles hand
    // out.
    return m_rows.at(row).server;
}

QVariant UnrecognizedCardRows::data(const QModelIndex &index, int role) const
{
    // The model is a flat list: an invalid index or one with a parent gets an empty variant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case NameRole:
        // Whole: the card cuts what it shows, and a copy of it gives all.
        return sanitizedForDisplay(row.server.name);
    case UrlRole:
        return row.server.url.value_or(QString());
    case TransportRole:
        return row.server.transport.value_or(QString());
    case ReasonRole:
        return rawText(row.server.reason);
    case FolderRole:
        // Capped at ProjectListRules::shownFolderLength (1024) characters, the same cap the
        // removal question uses.
        return row.server.folder ? sanitizedForDisplay(*row.server.folder, ProjectListRules::shownFolderLength)
                                 : QString();
    case BusyRole:
        return row.busy;
    default:
        return {};
    }
}

QHash<int, QByteArray> UnrecognizedCardRows::roleNames() const
{
    // These names are what QML binds to; ProjectListState registers the same seven names for its
    // "entry" rows.
    return {{KeyRole, "key"},       {NameRole, "name"},     {UrlRole, "url"}, {TransportRole, "transport"},
            {ReasonRole, "reason"}, {FolderRole, "folder"}, {BusyRole, "busy"}};
}

void OrphanSiteRows::update(const QList<ProjectListRules::OrphanRow> &rows)
{
    // The rows arrive as orphanRows built them, with names already cut and made display-safe, so
    // data() hands them out unchanged.
    replaceRows(m_rows, rows);
}

QVariant OrphanSiteRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProjectListRules::OrphanRow &row = m_rows.at(index.row());
    switch (role) {
    case SiteIdRole:
        return row.siteId;
    case NameRole:
        // Already passed through shownName when the row was built.
        return row.name;
    case PendingRole:
        return row.pending;
    case AssignableRole:
        return row.assignable;
    default:
        return {};
    }
}

QHash<int, QByteArray> OrphanSiteRows::roleNames() const
{
    return {{SiteIdRole, "siteId"}, {NameRole, "name"}, {PendingRole, "pending"}, {AssignableRole, "assignable"}};
}
