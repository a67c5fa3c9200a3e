// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "app/KeyedListModel.h"
#include "model/Connection.h"
#include "model/Project.h"

#include <QSet>

#include <optional>

/**
 * @brief The managed connections as the Connections tab lists them, each with the project whose
 * server it is. A row's id is its server name.
 */
class ConnectionListModel final : public KeyedListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        UrlRole,
        StatusRole,   ///< the status's raw text
        BusyRole,     ///< an operation is working on the connection
        HasProjectRole,
        ProjectIdRole, ///< upper-case, without braces; empty without a project
        ProjectTitleRole,
        SiteIdRole,   ///< the project's bound site; empty when unbound
    };
    Q_ENUM(Role)

    /// One listed connection, as its roles show it: a change elsewhere in the connection or its
    /// project (an issue, a pending registry change, a recorded scope) is no change of the row.
    struct Row
    {
        QString name;
        std::optional<QString> url;
        ConnectionStatus status = ConnectionStatus::unknown;
        bool busy = false;
        bool hasProject = false;
        QString projectId;
        QString projectTitle;
        QString siteId;

        [[nodiscard]] const QString &id() const { return name; }
        friend bool operator==(const Row &, const Row &) = default;
    };

    using KeyedListModel::KeyedListModel;

    /// The connections in their order, each matched to the project whose server name it carries.
    void update(const QList<Connection> &connections, const QList<Project> &projects, const QSet<QString> &busy);
    /// The live status of the connection listed under `name`, told as that row's status alone.
    void setStatus(const QString &name, ConnectionStatus status);

    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    /// The roles whose values differ between two rows of the same connection.
    [[nodiscard]] static QList<int> changedRoles(const Row &before, const Row &after);

private:
    QList<Row> m_rows;
};
