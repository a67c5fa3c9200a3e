// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/StackedRows.h"

void StackedRows::append(QAbstractItemModel *part, const QString &kind, const QVariantMap &empties)
{
    // The whole stack is reset because adding a part can add new role names.
    beginResetModel();
    // The kind role is named first, at `Qt::UserRole + 1`.
    if (m_names.isEmpty())
        m_names.insert(m_kindRole, "kind");
    Part added{part, kind, {}};
    const QHash<int, QByteArray> names = part->roleNames();
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        // Parts share roles by name: a name already in the stack reuses its stack role.
        int role = m_names.key(name.value(), -1);
        if (role < 0) {
            // A new name gets the next free number. With only "kind" named (size 1), the first new
            // role is `Qt::UserRole + 2`.
            role = Qt::UserRole + 1 + int(m_names.size());
            m_names.insert(role, name.value());
        }
        // Maps the stack role to the part's own role number for that name.
        added.roles.insert(role, name.key());
    }
    for (auto empty = empties.cbegin(); empty != empties.cend(); ++empty) {
        // An empty value whose name no part has added so far is dropped. A later part's empty
        // value for the same role replaces an earlier one.
        if (const int role = m_names.key(empty.key().toUtf8(), -1); role >= 0)
            m_empties.insert(role, empty.value());
    }
    m_parts.append(added);
    follow(part);
    endResetModel();
}

void StackedRows::follow(QAbstractItemModel *part)
{
    connect(part, &QAbstractItemModel::rowsAboutToBeInserted, this, [this, part](const QModelIndex &, int first, int last) {
        // The offset is taken before the part changes, so it is where the part's first row sits in
        // the stack.
        beginInsertRows({}, offset(part) + first, offset(part) + last);
    });
    connect(part, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(part, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, part](const QModelIndex &, int first, int last) {
        beginRemoveRows({}, offset(part) + first, offset(part) + last);
    });
    connect(part, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(part, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this, part](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                // A move within the part is shifted by the same offset at both its source and its
                // destination.
                const int at = offset(part);
                beginMoveRows({}, at + first, at + last, {}, at + to);
            });
    connect(part, &QAbstractItemModel::rowsMoved, this, [this] { endMoveRows(); });
    connect(part, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(part, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    // A layout change in a part is passed on as a reset of the whole stack.
    connect(part, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
    connect(part, &QAbstractItemModel::layoutChanged, this, [this] { endResetModel(); });
    connect(part, &QAbstractItemModel::dataChanged, this,
            [this, part](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                // Finds the part's record so that its roles can be turned into stack roles. An
                // empty role list stays empty, which a view reads as all roles.
                for (const Part &each : std::as_const(m_parts)) {
                    if (each.model != part)
                        continue;
                    const int at = offset(part);
                    emit dataChanged(index(at + topLeft.row()), index(at + bottomRight.row()), stackRoles(each, roles));
                }
            });
}

int StackedRows::offset(const QAbstractItemModel *model) const
{
    int rows = 0;
    // Adds up the rows of the parts before this one. A part whose model is gone counts zero rows.
    for (const Part &part : m_parts) {
        if (part.model == model)
            return rows;
        if (part.model)
            rows += part.model->rowCount();
    }
    // A model that is not stacked gets the total row count.
    return rows;
}

QList<int> StackedRows::stackRoles(const Part &part, const QList<int> &roles) const
{
    QList<int> stacked;
    for (const int role : roles) {
        // Looks up the stack role that maps to this part role; part roles the stack does not name
        // are dropped.
        if (const int mine = part.roles.key(role, -1); mine >= 0)
            stacked.append(mine);
    }
    return stacked;
}

int StackedRows::rowCount(const QModelIndex &parent) const
{
    // The stack is a flat list, so an item with a valid parent has no children.
    if (parent.isValid())
        return 0;
    int rows = 0;
    for (const Part &part : m_parts) {
        if (part.model)
            rows += part.model->rowCount();
    }
    return rows;
}

QVariant StackedRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    int row = index.row();
    for (const Part &part : m_parts) {
        const int rows = part.model ? part.model->rowCount() : 0;
        // Walks the parts, taking away each one's row count. With parts of 3 and 2 rows, stack row
        // 4 is row 1 of the second part.
        if (row >= rows) {
            row -= rows;
            continue;
        }
        // The kind role is answered before looking at the part's own roles.
        if (role == m_kindRole)
            return part.kind;
        const auto own = part.roles.constFind(role);
        // A role this part lacks reads as that role's empty value, or as an invalid QVariant if
        // none was given.
        if (own == part.roles.cend())
            return m_empties.value(role);
        return part.model->data(part.model->index(row, 0), *own);
    }
    return {};
}

QHash<int, QByteArray> StackedRows::roleNames() const
{
    return m_names;
}
