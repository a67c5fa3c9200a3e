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
    // Setting the same model again returns early, so its signals are not connected twice.
    if (model == m_model)
        return;
    // Every connection to the previous model is dropped first, so its signals stop rebuilding
    // these cards.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_model = model;
    if (model) {
        // Each watched signal triggers a full rebuild of every card through refresh.
        const auto watch = [this](auto *sender, auto signal) {
            m_connections.append(connect(sender, signal, this, &ProjectCardsModel::refresh));
        };
        watch(model, &AppModel::isLoadingChanged);
        watch(model, &AppModel::busyChanged);
        watch(&model->removal(), &RemovalFlows::removingChanged);
        // A live check's start and end, and its answer, concern only the cards of its connection:
        // a refresh of many connections must not rebuild every card at each of them.
        m_connections.append(
            connect(model, &AppModel::statusChecksInFlightChanged, this, &ProjectCardsModel::refreshChecking));
        // The connections change only through their rows.
        const ConnectionListModel *connections = &model->connectionRows();
        // Inserted, removed or reset connection rows rebuild all cards, because a card's status
        // depends on whether its connection exists at all.
        watch(connections, &QAbstractItemModel::rowsInserted);
        watch(connections, &QAbstractItemModel::rowsRemoved);
        watch(connections, &QAbstractItemModel::modelReset);
        // A data change rebuilds only the cards of the connections in rows top through bottom,
        // looked up by name, whatever roles changed.
        m_connections.append(connect(connections, &QAbstractItemModel::dataChanged, this,
                                     [this, connections](const QModelIndex &top, const QModelIndex &bottom) {
                                         for (int row = top.row(); row <= bottom.row(); ++row)
                                             refreshServer(connections->rows().at(row).name);
                                     }));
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
        // The writability of these three stores together decides a card's localStoresWritable.
        for (LocalStore *store : {static_cast<LocalStore *>(&model->projectStore()),
                                  static_cast<LocalStore *>(&model->connectionStore()),
                                  static_cast<LocalStore *>(&model->siteDirectory())})
            watch(store, &LocalStore::persistenceWritableChanged);
    }
    // A rebuild runs even with no model, and the cards are then built from default inputs.
    refresh();
}

void ProjectCardsModel::update(const QList<Project> &projects)
{
    // Cards follow the order of `projects`, and a project id that appears twice keeps its first
    // card.
    m_projects = projects;
    refresh();
}

ProjectCardsModel::Row ProjectCardsModel::rowFor(const Project &project) const
{
    ProjectCardData::Inputs inputs;
    // With no model every input keeps its default, so no status, sites, schedules or access are
    // given.
    if (AppModel *model = m_model) {
        // A project whose server name matches no connection keeps the default status.
        if (const Connection *connection = model->connection(project.mcpName))
            inputs.status = connection->status;
        inputs.loading = model->isLoading();
        inputs.checking = model->statusChecksInFlight().contains(project.mcpName);
        inputs.busy = model->busy().contains(project.mcpName);
        inputs.removing = model->removal().isRemoving(project.id);
        inputs.sites = &model->siteDirectory().sites();
        inputs.schedules = &model->scheduleStore();
        inputs.access = &model->publishAccess();
        // The stores count as writable only when all three are.
        inputs.localStoresWritable = model->projectStore().persistenceWritable()
            && model->connectionStore().persistenceWritable() && model->siteDirectory().persistenceWritable();
    }
    ProjectCardData card = ProjectCardData::of(project, inputs);
    // The key is taken from the card before the card is moved into the row.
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

void ProjectCardsModel::refreshServer(const QString &name)
{
    // Every card on that server is rebuilt, not just the first one; replaceRow never reorders
    // rows, so `i` stays valid.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).card.project.mcpName == name)
            replaceRow(m_rows, rowFor(m_rows.at(i).card.project), &ProjectCardsModel::changedRoles);
    }
}

void ProjectCardsModel::refreshChecking()
{
    // Without a model there is no set of checks to compare against.
    if (!m_model)
        return;
    const QSet<QString> &inFlight = m_model->statusChecksInFlight();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const ProjectCardData &card = m_rows.at(i).card;
        // Only cards whose checking flag disagrees with the current set are rebuilt; for example,
        // a check starting on one server touches only the cards of that server.
        if (card.checking != inFlight.contains(card.project.mcpName))
            replaceRow(m_rows, rowFor(card.project), &ProjectCardsModel::changedRoles);
    }
}

QList<int> ProjectCardsModel::changedRoles(const Row &before, const Row &after)
{
    // CardRole is always listed, since any difference may lie inside the card; a title change adds
    // both DisplayRole and TitleRole.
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
        // The project id comes from the row's key, the id the model tracks rows by.
        return row.key;
    case Qt::DisplayRole:
    case TitleRole:
        return row.card.project.title;
    case McpNameRole:
        return row.card.project.mcpName;
    case SiteIdRole:
        return row.card.project.siteId.value_or(QString());
    case CardRole:
        // The whole card reaches views as one QVariant.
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
