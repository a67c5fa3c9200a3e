// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/ScheduleTargetsModel.h"

#include <algorithm>

int ScheduleTargetsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent has no rows, and only the root has them.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ScheduleTargetsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case DomainIDRole:
        return row.domain.id;
    case UrlRole:
        return row.domain.url;
    case TickedRole:
        return row.ticked;
    }
    return {};
}

QHash<int, QByteArray> ScheduleTargetsModel::roleNames() const
{
    return {{DomainIDRole, "domainID"}, {UrlRole, "url"}, {TickedRole, "ticked"}};
}

void ScheduleTargetsModel::setRows(const QList<Row> &rows)
{
    // The four-iterator std::equal returns false when the lengths differ, and it compares only the
    // domains, so a change of ticks alone never resets.
    const bool sameDomains = std::equal(m_rows.cbegin(), m_rows.cend(), rows.cbegin(), rows.cend(),
                                        [](const Row &a, const Row &b) { return a.domain == b.domain; });
    if (!sameDomains) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    // This point is reached only when both lists have the same length, so m_rows[i] is always in
    // range.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (m_rows[i].ticked == rows[i].ticked)
            continue;
        m_rows[i].ticked = rows[i].ticked;
        // Only TickedRole is named, so views refresh just the checkbox and keep the delegate and
        // its focus.
        emit dataChanged(index(int(i)), index(int(i)), {TickedRole});
    }
}
