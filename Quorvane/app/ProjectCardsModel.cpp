// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/ProjectCardsModel.h"

#include "app/AppModel.h"

ProjectCardsModel::ProjectCardsModel(QObject *parent)
    : KeyedListModel(parent)
{
}

void ProjectCardsModel::setSource(AppModel *model)
{
    if (model == m_model)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_model = model;
    if (model) {
        const auto watch = [this](auto *sender, auto signal) {
            m_connections.append(connect(sender, signal, this, &ProjectCardsModel::refresh));
        };
        watch(model, &AppModel::isLoadingChanged);
        watch(model, &AppModel::busyChanged);
        watch(model, &AppModel::statusChecksInFlightChanged);
        // The connections change only through their rows.
        const ConnectionListModel *connections = &model->connectionRows();
        watch(connections, &QAbstractItemModel::rowsInserted);
        watch(connections, &QAbstractItemModel::rowsRemoved);
        watch(connections, &QAbstractItemModel::rowsMoved);
        watch(connections, &QAbstractItemModel::dataChanged);
        watch(connections, &QAbstractItemModel::modelReset);
        watch(&model->siteDirectory(), &SiteDirectory::sitesChanged);
        watch(&model->scheduleStore(), &ScheduleStore::schedulesChanged);
        PublishAccessStore *access = &model->publishAccess();
        watch(access, &PublishAccessStore::availableChanged);
        watch(access, &PublishAccessStore::isCheckingChanged);
        watch(access, &PublishAccessStore::hasLoadedOnceChanged);
        watch(access, &PublishAccessStore::connectedSiteIDsChanged);
        watch(access, &PublishAccessStore::recoveryRequiredSiteIDsChanged);
        watch(access, &PublishAccessStore::pendingRevocationSiteIDsChanged);
        watch(access, &PublishAccessStore::oauthRecoveryAttemptsChanged);
        watch(access, &PublishAccessStore::domainsChanged);
        for (LocalStore *store : {static_cast<LocalStore *>(&model->projectStore()),
                                  static_cast<LocalStore *>(&model->connectionStore()),
                                  static_cast<LocalStore *>(&model->siteDirectory())})
            watch(store, &LocalStore::persistenceWritableChanged);
    }
    refresh();
}

void ProjectCardsModel::update(const QList<Project> &projects)
{
    m_projects = projects;
    refresh();
}

ProjectCardsModel::Row ProjectCardsModel::rowFor(const Project &project) const
{
    ProjectCardData::Inputs inputs;
    if (AppModel *model = m_model) {
        for (const Connection &connection : model->connections()) {
            if (connection.name == project.mcpName) {
                inputs.status = connection.status;
                break;
            }
        }
        inputs.loading = model->isLoading();
        inputs.checking = model->statusChecksInFlight().contains(project.mcpName);
        inputs.busy = model->busy().contains(project.mcpName);
        inputs.sites = &model->siteDirectory().sites();
        inputs.schedules = &model->scheduleStore();
        inputs.access = &model->publishAccess();
        inputs.localStoresWritable = model->projectStore().persistenceWritable()
            && model->connectionStore().persistenceWritable() && model->siteDirectory().persistenceWritable();
    }
    ProjectCardData card = ProjectCardData::of(project, inputs);
    QString key = card.projectId();
    return {std::move(card), std::move(key)};
}

void ProjectCardsModel::refresh()
{
    QList<Row> next;
    next.reserve(m_projects.size());
    for (const Project &project : std::as_const(m_projects))
        next.append(rowFor(project));
    replaceRows(m_rows, next, &ProjectCardsModel::changedRoles);
}

QList<int> ProjectCardsModel::changedRoles(const Row &before, const Row &after)
{
    QList<int> roles{CardRole};
    const Project &was = before.card.project;
    const Project &is = after.card.project;
    if (was.title != is.title)
        roles.append({Qt::DisplayRole, TitleRole});
    if (was.mcpName != is.mcpName)
        roles.append(McpNameRole);
    if (was.siteId != is.siteId)
        roles.append(SiteIdRole);
    return roles;
}

QVariant ProjectCardsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case ProjectIdRole:
        return row.key;
    case Qt::DisplayRole:
    case TitleRole:
        return row.card.project.title;
    case McpNameRole:
        return row.card.project.mcpName;
    case SiteIdRole:
        return row.card.project.siteId.value_or(QString());
    case CardRole:
        return QVariant::fromValue(row.card);
    default:
        return {};
    }
}

QHash<int, QByteArray> ProjectCardsModel::roleNames() const
{
    return {
        {ProjectIdRole, "projectId"}, {TitleRole, "title"}, {McpNameRole, "mcpName"},
        {SiteIdRole, "siteId"},       {CardRole, "card"},
    };
}
