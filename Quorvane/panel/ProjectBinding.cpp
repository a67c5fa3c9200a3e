// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/ProjectBinding.h"

#include "model/ConnectionStore.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"
#include "publishing/PublishAccessStore.h"
#include "scheduling/ScheduleStore.h"

#include <QMetaMethod>
#include <QMetaProperty>

ProjectBinding::ProjectBinding(QObject *parent)
    : QObject(parent)
{
}

void ProjectBinding::componentComplete()
{
    m_complete = true;
    update();
}

void ProjectBinding::follow(QObject *previous, QObject *object)
{
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    if (!object)
        return;
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfMethod("update()"));
    if (auto *model = qobject_cast<QAbstractItemModel *>(object)) {
        const QHash<int, QByteArray> roles = model->roleNames();
        m_nameRole = roles.key("name", -1);
        m_statusRole = roles.key("status", -1);
        m_row = -1;
        connect(model, &QAbstractItemModel::dataChanged, this, &ProjectBinding::connectionsChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ProjectBinding::update);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ProjectBinding::update);
        connect(model, &QAbstractItemModel::rowsMoved, this, &ProjectBinding::update);
        connect(model, &QAbstractItemModel::modelReset, this, &ProjectBinding::update);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ProjectBinding::update);
        return;
    }
    // A store announces each of its observable fields; whichever changes, the view reads again.
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            connect(object, property.notifySignal(), this, slot, Qt::UniqueConnection);
    }
}

void ProjectBinding::setAppModel(QObject *model)
{
    if (model == m_appModel)
        return;
    if (m_appModel)
        disconnect(m_appModel, nullptr, this, nullptr);
    m_appModel = model;
    if (model) {
        const auto object = [model](const char *name) { return model->property(name).value<QObject *>(); };
        setProjectStore(qobject_cast<ProjectStore *>(object("projectStore")));
        setConnectionStore(qobject_cast<ConnectionStore *>(object("connectionStore")));
        setSiteDirectory(qobject_cast<SiteDirectory *>(object("siteDirectory")));
        setScheduleStore(qobject_cast<ScheduleStore *>(object("scheduleStore")));
        setPublishAccess(qobject_cast<PublishAccessStore *>(object("publishAccess")));
        setConnections(qobject_cast<QAbstractItemModel *>(object("connections")));
        // Each flag is read again only when it changes: every card hears of every change, and
        // reading the lists of names costs the model a sorted copy each time.
        const QMetaObject *meta = model->metaObject();
        for (const auto &[flag, puller] : {std::pair{"isLoading", "pullLoading()"}, std::pair{"busy", "pullBusy()"},
                                           std::pair{"statusChecksInFlight", "pullChecking()"}}) {
            const int index = meta->indexOfProperty(flag);
            const QMetaMethod pull = metaObject()->method(metaObject()->indexOfMethod(puller));
            if (index >= 0 && meta->property(index).hasNotifySignal())
                connect(model, meta->property(index).notifySignal(), this, pull, Qt::UniqueConnection);
        }
        pullLoading();
        pullBusy();
        pullChecking();
    }
    emit inputsChanged();
}

bool ProjectBinding::deferred()
{
    if (m_active)
        return false;
    m_stale = true;
    return true;
}

void ProjectBinding::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit inputsChanged();
    if (!active || !m_stale)
        return;
    m_stale = false;
    pullLoading();
    pullBusy();
    pullChecking();
    update();
}

void ProjectBinding::pullLoading()
{
    if (deferred())
        return;
    if (m_appModel)
        setLoading(m_appModel->property("isLoading").toBool());
}

void ProjectBinding::pullBusy()
{
    if (deferred())
        return;
    if (m_appModel)
        setBusyNames(m_appModel->property("busy").toStringList());
}

void ProjectBinding::pullChecking()
{
    if (deferred())
        return;
    if (m_appModel)
        setCheckingNames(m_appModel->property("statusChecksInFlight").toStringList());
}

void ProjectBinding::setProjectId(const QString &id)
{
    if (id == m_projectId)
        return;
    m_projectId = id;
    m_project.reset();
    emit inputsChanged();
    update();
}

#define PROJECT_BINDING_SETTER(Setter, Type, field)                                                                    \
    void ProjectBinding::Setter(Type *value)                                                                           \
    {                                                                                                                  \
        if (value == field)                                                                                            \
            return;                                                                                                    \
        follow(field, value);                                                                                          \
        field = value;                                                                                                 \
        emit inputsChanged();                                                                                          \
        update();                                                                                                      \
    }

PROJECT_BINDING_SETTER(setProjectStore, ProjectStore, m_projectStore)
PROJECT_BINDING_SETTER(setConnectionStore, ConnectionStore, m_connectionStore)
PROJECT_BINDING_SETTER(setSiteDirectory, SiteDirectory, m_siteDirectory)
PROJECT_BINDING_SETTER(setScheduleStore, ScheduleStore, m_scheduleStore)
PROJECT_BINDING_SETTER(setPublishAccess, PublishAccessStore, m_publishAccess)
PROJECT_BINDING_SETTER(setConnections, QAbstractItemModel, m_connections)

#undef PROJECT_BINDING_SETTER

void ProjectBinding::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit inputsChanged();
    update();
}

void ProjectBinding::setBusyNames(const QStringList &names)
{
    if (names == m_busyNames)
        return;
    const bool mine = names.contains(mcpName()) != m_busyNames.contains(mcpName());
    m_busyNames = names;
    emit inputsChanged();
    if (mine)
        update();
}

void ProjectBinding::setCheckingNames(const QStringList &names)
{
    if (names == m_checkingNames)
        return;
    // A refresh changes the list as each check ends, and every card hears of it: only a card
    // whose own name came or went reads itself again.
    const bool mine = names.contains(mcpName()) != m_checkingNames.contains(mcpName());
    m_checkingNames = names;
    emit inputsChanged();
    if (mine)
        update();
}

void ProjectBinding::setActions(ProjectActions *actions)
{
    if (actions == m_actions)
        return;
    m_actions = actions;
    emit inputsChanged();
}

void ProjectBinding::setDesktop(Desktop *desktop)
{
    if (desktop == m_desktop)
        return;
    m_desktop = desktop;
    emit inputsChanged();
}

void ProjectBinding::update()
{
    if (deferred())
        return;
    if (m_projectStore) {
        const QUuid id(m_projectId);
        for (const Project &project : m_projectStore->projects()) {
            if (project.id == id) {
                m_project = project;
                break;
            }
        }
    }
    m_status = connectionStatus();
    announce();
}

void ProjectBinding::connectionsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // A refresh changes the rows one status at a time, and every card hears of each: a card looks
    // only when the change covers its own row, and reads itself again only when its connection's
    // status is another than it last saw.
    if (deferred())
        return;
    if (m_row >= 0 && topLeft.isValid() && bottomRight.isValid()
        && (m_row < topLeft.row() || m_row > bottomRight.row()))
        return;
    if (connectionStatus() != m_status)
        update();
}

void ProjectBinding::announce()
{
    // Every store change and every other row's status reaches every card; only what changed on a
    // card's own face makes its view read again, and only the bindings of those properties: a
    // status that turns to checking redraws the status pill, not the schedule pill or the title.
    // While QML is still setting the inputs one by one, the view has nothing to read yet.
    if (!m_complete)
        return;
    const QMetaObject *meta = metaObject();
    const int inputs = meta->indexOfSignal("inputsChanged()");
    const int anything = meta->indexOfSignal("changed()");
    const int first = staticMetaObject.propertyOffset();
    m_shown.resize(meta->propertyCount() - first);
    QList<int> told;
    bool anyChanged = false;
    for (int i = first; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const int notify = property.notifySignalIndex();
        if (notify < 0 || notify == inputs)
            continue;
        QVariant value = property.read(this);
        QVariant &last = m_shown[i - first];
        if (m_announced && value == last)
            continue;
        last = std::move(value);
        anyChanged = true;
        if (notify != anything && !told.contains(notify))
            told.append(notify);
    }
    m_announced = true;
    for (const int notify : std::as_const(told))
        meta->method(notify).invoke(this, Qt::DirectConnection);
    if (anyChanged)
        emit changed();
}

std::optional<ConnectionStatus> ProjectBinding::connectionStatus() const
{
    if (!m_connections || !m_project)
        return std::nullopt;
    const auto holdsMine = [this](int row) {
        return m_connections->index(row, 0).data(m_nameRole).toString() == m_project->mcpName;
    };
    // Names are unique, so the row found last is still the one while it holds the name: rows move
    // only by insertion, removal or a reset, and each of those makes the card look again.
    if (m_row < 0 || m_row >= m_connections->rowCount() || !holdsMine(m_row)) {
        m_row = -1;
        for (int row = 0; row < m_connections->rowCount(); ++row) {
            if (holdsMine(row)) {
                m_row = row;
                break;
            }
        }
    }
    if (m_row < 0)
        return std::nullopt;
    // An unreadable status is no status the card can act on: it waits, as for an unknown one.
    const QString raw = m_connections->index(m_row, 0).data(m_statusRole).toString();
    return connectionStatusFromRawText(raw).value_or(ConnectionStatus::unknown);
}

std::optional<SiteRecord> ProjectBinding::siteRecordFor(const Project &project, const QList<SiteRecord> &sites)
{
    if (project.siteId) {
        for (const SiteRecord &site : sites) {
            if (site.id == *project.siteId)
                return site;
        }
        return std::nullopt;
    }
    for (const SiteRecord &site : sites) {
        if (site.connections.contains(project.mcpName))
            return site;
    }
    return std::nullopt;
}

std::optional<SiteRecord> ProjectBinding::siteRecord() const
{
    if (!m_project || !m_siteDirectory)
        return std::nullopt;
    return siteRecordFor(*m_project, m_siteDirectory->sites());
}

QString ProjectBinding::siteLabel() const
{
    if (const std::optional<SiteRecord> site = siteRecord())
        return site->displayName();
    return title();
}

std::optional<QString> ProjectBinding::resolvedSiteID() const
{
    if (const std::optional<SiteRecord> site = siteRecord())
        return site->id;
    return m_project ? m_project->siteId : std::nullopt;
}
