// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

#include <cstddef>
#include <type_traits>
#include <utility>

/**
 * @brief A list model whose rows have a stable text id, updated by handing it the whole new list
 * or one changed row.
 *
 * A replacement is told to views as what really happened (rows removed, moved, inserted and
 * changed), never as a reset, so a view keeps its delegates, their state and its scroll position
 * across a refresh. Rows are any record with `id()` and equality. A row is found by its id through
 * an index kept right at every step, so an update costs what changed, not the square of the list.
 */
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int count() const { return rowCount(); }
    /// The row whose id is `id`; -1 when none is.
    [[nodiscard]] int rowOf(const QString &id) const { return int(m_rowOf.value(id, -1)); }

signals:
    void countChanged();

protected:
    /// Makes `next` the rows in `rows`, announcing each removal, move, insertion and change; of
    /// rows that share an id, the first stands. A change names the roles `changedRoles(before,
    /// after)` answers, when it is given.
    template <typename Row, typename ChangedRoles = std::nullptr_t>
    void replaceRows(QList<Row> &rows, const QList<Row> &next, ChangedRoles changedRoles = nullptr);
    /// Makes `row` the row with its id, announcing the change as replaceRows does; false, changing
    /// nothing, when no row has that id.
    template <typename Row, typename ChangedRoles = std::nullptr_t>
    bool replaceRow(QList<Row> &rows, const Row &row, ChangedRoles changedRoles = nullptr);

private:
    template <typename Row, typename ChangedRoles>
    void changeRow(QList<Row> &rows, qsizetype at, const Row &row, ChangedRoles changedRoles);
    /// Records where the rows from `from` up to `to` (excluded) now stand.
    template <typename Row>
    void placeRows(const QList<Row> &rows, qsizetype from, qsizetype to);

    int m_count = 0;
    QHash<QString, qsizetype> m_rowOf;
};

template <typename Row, typename ChangedRoles>
void KeyedListModel::replaceRows(QList<Row> &rows, const QList<Row> &next, ChangedRoles changedRoles)
{
    const qsizetype before = rows.size();
    QHash<QString, qsizetype> wanted;
    wanted.reserve(next.size());
    QList<const Row *> target;
    target.reserve(next.size());
    for (const Row &row : next) {
        if (wanted.contains(row.id()))
            continue;
        wanted.insert(row.id(), target.size());
        target.append(&row);
    }

    // Gone rows first, a run at a time and back to front, so the indexes still to visit stay right.
    for (qsizetype last = rows.size() - 1; last >= 0; --last) {
        if (wanted.contains(rows.at(last).id()))
            continue;
        qsizetype first = last;
        while (first > 0 && !wanted.contains(rows.at(first - 1).id()))
            --first;
        beginRemoveRows({}, int(first), int(last));
        for (qsizetype i = first; i <= last; ++i)
            m_rowOf.remove(rows.at(i).id());
        rows.remove(first, last - first + 1);
        m_count = int(rows.size());
        placeRows(rows, first, rows.size());
        endRemoveRows();
        last = first;
    }
    // Then walk the new order: a row found further down moves up, a run of unknown ones is inserted.
    for (qsizetype i = 0; i < target.size(); ++i) {
        const Row &wantedRow = *target.at(i);
        const qsizetype found = m_rowOf.value(wantedRow.id(), -1);
        if (found < 0) {
            qsizetype end = i + 1;
            while (end < target.size() && !m_rowOf.contains(target.at(end)->id()))
                ++end;
            beginInsertRows({}, int(i), int(end - 1));
            for (qsizetype j = i; j < end; ++j)
                rows.insert(j, *target.at(j));
            m_count = int(rows.size());
            placeRows(rows, i, rows.size());
            endInsertRows();
            i = end - 1;
            continue;
        }
        if (found != i) {
            beginMoveRows({}, int(found), int(found), {}, int(i));
            rows.move(found, i);
            placeRows(rows, i, found + 1);
            endMoveRows();
        }
        if (!(rows.at(i) == wantedRow))
            changeRow(rows, i, wantedRow, changedRoles);
    }
    if (before != rows.size())
        Q_EMIT countChanged();
}

template <typename Row, typename ChangedRoles>
bool KeyedListModel::replaceRow(QList<Row> &rows, const Row &row, ChangedRoles changedRoles)
{
    const qsizetype at = m_rowOf.value(row.id(), -1);
    if (at < 0)
        return false;
    if (!(rows.at(at) == row))
        changeRow(rows, at, row, changedRoles);
    return true;
}

template <typename Row, typename ChangedRoles>
void KeyedListModel::changeRow(QList<Row> &rows, qsizetype at, const Row &row, ChangedRoles changedRoles)
{
    if constexpr (std::is_same_v<ChangedRoles, std::nullptr_t>) {
        rows[at] = row;
        Q_EMIT dataChanged(index(int(at)), index(int(at)));
    } else {
        const QList<int> roles = changedRoles(rows.at(at), row);
        rows[at] = row;
        Q_EMIT dataChanged(index(int(at)), index(int(at)), roles);
    }
}

template <typename Row>
void KeyedListModel::placeRows(const QList<Row> &rows, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        m_rowOf.insert(rows.at(i).id(), i);
}
