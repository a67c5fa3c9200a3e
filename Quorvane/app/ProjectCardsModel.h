// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "app/KeyedListModel.h"
#include "panel/ProjectCardData.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppModel;

/**
 * @brief The projects as their cards show them, in the order they are handed (a panel's search
 * order), each with its connection's status, site, publishing and schedule state read from the
 * application model.
 *
 * A row's id is the project's, so a row keeps its delegate across a search, a rename or a refresh;
 * a change tells views only the roles it changed. A project the store no longer has keeps its
 * last data until its owner hands a list without it.
 */
class ProjectCardsModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panel's list states make their own.")

public:
    enum Role {
        ProjectIdRole = Qt::UserRole + 1, ///< upper-case, without braces
        TitleRole,
        McpNameRole,
        SiteIdRole, ///< the project's bound site; empty when unbound
        CardRole,   ///< the whole ProjectCardData, for the card's controllers
    };
    Q_ENUM(Role)

    /// One listed project.
    struct Row
    {
        ProjectCardData card;
        QString key;

        [[nodiscard]] const QString &id() const { return key; }
        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit ProjectCardsModel(QObject *parent = nullptr);

    /// Reads what a card shows from @p model, and follows it.
    void setSource(AppModel *model);
    /// Makes @p projects the rows, in that order.
    void update(const QList<Project> &projects);

    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    /// The roles whose values differ between two rows of the same project.
    [[nodiscard]] static QList<int> changedRoles(const Row &before, const Row &after);

private:
    /// Reads the current projects' cards again.
    void refresh();
    /// Reads again the cards of the projects whose server is `name`.
    void refreshServer(const QString &name);
    /// Reads again the cards whose check has started or ended since they were read.
    void refreshChecking();
    [[nodiscard]] Row rowFor(const Project &project) const;

    QPointer<AppModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    QList<Project> m_projects;
    QList<Row> m_rows;
};
