// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Several list models shown one after another as one list, for a view that lists rows of
 * different kinds: each row carries the "kind" of the part it comes from, and every role of every
 * part, a role its own part lacks reading as that role's empty value.
 *
 * The parts' own changes reach views as the same changes, shifted to where the part begins, so a
 * view keeps its delegates across them as it would over the part itself.
 */
class StackedRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QAbstractListModel::QAbstractListModel;

    /// Adds @p part after the parts already stacked; @p kind names its rows. @p empties gives each
    /// role name the others' rows read: the value a row of another part shows for it.
    void append(QAbstractItemModel *part, const QString &kind, const QVariantMap &empties = {});

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    struct Part
    {
        QPointer<QAbstractItemModel> model;
        QString kind;
        /// The part's role of each of the stack's roles it has.
        QHash<int, int> roles;
    };

    /// Where the part's rows begin.
    [[nodiscard]] int offset(const QAbstractItemModel *model) const;
    /// The stack's roles of the part's roles.
    [[nodiscard]] QList<int> stackRoles(const Part &part, const QList<int> &roles) const;
    void follow(QAbstractItemModel *part);

    QList<Part> m_parts;
    QHash<int, QByteArray> m_names;
    QHash<int, QVariant> m_empties;
    int m_kindRole = Qt::UserRole + 1;
};
