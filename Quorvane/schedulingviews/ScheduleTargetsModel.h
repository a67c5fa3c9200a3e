// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "model/PublishDomain.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The schedule form's targets: one checkbox row per domain of the chosen site, in the
 * site's order, with whether it is ticked.
 *
 * A tick changes only its own row, so a checkbox keeps its delegate (and the keyboard's focus)
 * while it is ticked; another list of domains replaces the rows.
 */
class ScheduleTargetsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The schedule form keeps its targets.")

public:
    enum Role {
        DomainIDRole = Qt::UserRole + 1, ///< the domain's id, which the form's ticks name
        UrlRole,
        TickedRole,
    };

    /// One target as the form derives it.
    struct Row
    {
        PublishDomain domain;
        bool ticked = false;

        friend bool operator==(const Row &, const Row &) = default;
    };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }

    /// Moves to @p rows: the same domains in the same order change only the ticks that differ;
    /// any other list resets the model.
    void setRows(const QList<Row> &rows);

private:
    QList<Row> m_rows;
};
