// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/ScheduleQueueModel.h"

#include "schedulingviews/ScheduleQueueRules.h"
#include "scheduling/ScheduleStore.h"

#include <QStringList>

using namespace Qt::StringLiterals;

int ScheduleQueueModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent would be a row itself, and rows have no children, so only the invisible root
    // reports the list's length.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ScheduleQueueModel::data(const QModelIndex &index, int role) const
{
    // checkIndex turns away indices that are out of range or have a valid parent, so the m_rows.at
    // below always gets a row that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const ScheduledPublish &schedule = row.schedule;
    // The card state is worked out on every call, whatever the role, so the four card roles and
    // NeedsPublishingRole always agree with the row's current schedule and flag.
    const ScheduleCardState card = ScheduleQueueRules::cardState(schedule, row.needsPublishing);
    switch (role) {
    case IdRole:
        return schedule.id.toString(QUuid::WithoutBraces);
    case SiteNameRole:
        return schedule.siteName;
    case TimeTextRole:
        return publishTimeText(schedule.publishAt, schedule.timeZoneID);
    case ZoneLabelRole:
        return ScheduleStore::timeZoneLabel(schedule);
    case DomainsRole: {
        QStringList urls;
        for (const PublishDomain &domain : schedule.domains)
            urls.append(domain.url);
        return urls;
    }
    case SkipIfChangedRole:
        return schedule.skipIfChanged;
    case PresentedRole:
        return row.presented;
    case RunningRole:
        return card.running;
    case ControlsEnabledRole:
        return card.controlsEnabled;
    case TrashHelpRole:
        return card.trashHelp;
    case MenuHelpRole:
        return card.menuHelp;
    case NeedsPublishingRole:
        // This role reads the card's showsMissingAccess, which cardState copies unchanged from
        // row.needsPublishing.
        return card.showsMissingAccess;
    }
    return {};
}

QHash<int, QByteArray> ScheduleQueueModel::roleNames() const
{
    return {{IdRole, "scheduleID"},           {SiteNameRole, "siteName"},
            {TimeTextRole, "timeText"},       {ZoneLabelRole, "zoneLabel"},
            {DomainsRole, "domains"},         {SkipIfChangedRole, "skipIfChanged"},
            {PresentedRole, "presented"},     {RunningRole, "running"},
            {ControlsEnabledRole, "controlsEnabled"}, {TrashHelpRole, "trashHelp"},
            {MenuHelpRole, "menuHelp"},       {NeedsPublishingRole, "needsPublishing"}};
}

void ScheduleQueueModel::setRows(const QList<Row> &rows)
{
    // The length is taken before any change, so countChanged fires only when the length differs at
    // the end; one row dropped and another added leaves the count the same and emits nothing.
    const int before = count();
    auto idsOf = [](const QList<Row> &list) {
        QList<QUuid> ids;
        for (const Row &row : list)
            ids.append(row.schedule.id);
        return ids;
    };
    const QList<QUuid> newIDs = idsOf(rows);

    // Rows that go, from the end so the indices ahead stay right.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        // contains scans the whole new id list, so removal costs rows times old rows.
        if (!newIDs.contains(m_rows[i].schedule.id)) {
            beginRemoveRows({}, int(i), int(i));
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
    // What stays must keep its order; a reordering is rare (the order switch) and resets.
    QList<QUuid> kept = idsOf(m_rows);
    QList<QUuid> keptInNewOrder;
    for (const QUuid &id : newIDs) {
        if (kept.contains(id))
            keptInNewOrder.append(id);
    }
    // With kept [A,B] and new ids [A,C,B], keptInNewOrder is [A,B] and the rows update in place;
    // with new ids [B,A] it is [B,A], so the model resets and every delegate is rebuilt.
    if (kept != keptInNewOrder) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else {
        // Because the kept rows are already in the new relative order, each new position either
        // matches the old row there or needs a fresh row inserted; for old [A,B] and new [A,C,B],
        // i=0 matches A, i=1 inserts C, and i=2 matches B.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i < m_rows.size() && m_rows[i].schedule.id == rows[i].schedule.id) {
                // Row equality covers the whole schedule and both flags, so an unchanged row sends
                // no signal; dataChanged names no roles, which refreshes all of them.
                if (!(m_rows[i] == rows[i])) {
                    m_rows[i] = rows[i];
                    emit dataChanged(index(int(i)), index(int(i)));
                }
                continue;
            }
            beginInsertRows({}, int(i), int(i));
            m_rows.insert(i, rows[i]);
            endInsertRows();
        }
    }
    if (count() != before)
        emit countChanged();
}
