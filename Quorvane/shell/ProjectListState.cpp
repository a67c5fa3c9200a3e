// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ProjectListState.h"

#include "app/AppModel.h"
#include "foundation/Notifying.h"
#include "shell/PanelFilter.h"

#include <QUuid>

namespace {

// The area under which a failed assignment's save error is recorded in the error log.
const QString kProjectStoreArea = QStringLiteral("project-store");

} // namespace

ProjectListState::ProjectListState(QObject *parent)
    : QObject(parent)
{
    const QString empty;
    // The order of these appends is the order of `listed`: project cards, then the single
    // orphan-section row, then the unmanaged entries.
    m_listed.append(&m_projects, QStringLiteral("project"),
                    {{QStringLiteral("projectId"), empty},
                     {QStringLiteral("title"), empty},
                     {QStringLiteral("mcpName"), empty},
                     {QStringLiteral("siteId"), empty},
                     {QStringLiteral("card"), QVariant::fromValue(ProjectCardData())}});
    // This kind has no role list and takes its rows from m_orphanSection, which holds at most one
    // row; the sites themselves sit in m_orphans.
    m_listed.append(&m_orphanSection, QStringLiteral("orphans"));
    // These seven names match UnrecognizedCardRows::roleNames.
    m_listed.append(&m_unrecognized, QStringLiteral("entry"),
                    {{QStringLiteral("key"), empty},
                     {QStringLiteral("name"), empty},
                     {QStringLiteral("url"), empty},
                     {QStringLiteral("transport"), empty},
                     {QStringLiteral("reason"), empty},
                     {QStringLiteral("folder"), empty},
                     {QStringLiteral("busy"), false}});
}

void ProjectListState::setModel(AppModel *model)
{
    if (m_model == model)
        return;
    // Order matters: the cards get their source, the signals are rewired to the new model, and the
    // rows are rebuilt before modelChanged goes out.
    m_model = model;
    m_projects.setSource(model);
    follow();
    update();
    emit modelChanged();
}

void ProjectListState::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    // update() emits sectionsChanged itself when the sections differ; emitting here only when they
    // are equal avoids a second emission yet still refreshes noMatchesText, which notifies through
    // sectionsChanged.
    const ProjectListRules::Sections before = m_sections;
    update();
    // The no-match line quotes the term, also when the sections stay as they were.
    if (m_sections == before)
        emit sectionsChanged();
    emit searchTextChanged();
}

QString ProjectListState::noMatchesText() const
{
    return PanelFilter::noMatchesText(m_searchText);
}

void ProjectListState::follow()
{
    // Old connections are dropped first, so after a model switch the previous model's signals no
    // longer trigger update; with no model nothing is watched.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (!m_model)
        return;
    // Generic over sender and signal so one helper covers every store type; each connection is
    // kept for the next follow() to drop.
    const auto watch = [this](auto *sender, auto signal) {
        m_connections.append(connect(sender, signal, this, &ProjectListState::update));
    };
    AppModel &model = *m_model;
    watch(&model, &AppModel::busyChanged);
    watch(&model, &AppModel::isLoadingChanged);
    // The unmanaged entries change only through their rows.
    const auto *entries = &model.unrecognizedRows();
    watch(entries, &QAbstractItemModel::rowsInserted);
    watch(entries, &QAbstractItemModel::rowsRemoved);
    watch(entries, &QAbstractItemModel::rowsMoved);
    watch(entries, &QAbstractItemModel::dataChanged);
    watch(entries, &QAbstractItemModel::modelReset);
    watch(&model.projectStore(), &ProjectStore::projectsChanged);
    watch(&model.siteDirectory(), &SiteDirectory::sitesChanged);
    // Each of the three stores' writability feeds the same localSaving flag, so a change in any
    // one of them must rebuild the rows.
    for (LocalStore *store : {static_cast<LocalStore *>(&model.projectStore()),
                              static_cast<LocalStore *>(&model.connectionStore()),
                              static_cast<LocalStore *>(&model.siteDirectory())})
        watch(store, &LocalStore::persistenceWritableChanged);
    PublishAccessStore &access = model.publishAccess();
    watch(&access, &PublishAccessStore::availableChanged);
    watch(&access, &PublishAccessStore::connectedSiteIDsChanged);
    watch(&access, &PublishAccessStore::pendingRevocationSiteIDsChanged);
    watch(&access, &PublishAccessStore::recoveryRequiredSiteIDsChanged);
    watch(&access, &PublishAccessStore::siteNamesChanged);
}

void ProjectListState::update()
{
    updateRows();
    // hasRows is recomputed after the rows so it reflects the list just built, not the previous
    // one.
    assignNotifying(this, m_hasRows, m_listed.rowCount() > 0, &ProjectListState::hasRowsChanged);
}

void ProjectListState::updateRows()
{
    // With no model every list empties, and the sections reset to all false, signalled only when
    // they were not already so.
    if (!m_model) {
        m_projects.update({});
        m_unrecognized.update({}, {});
        m_orphans.update({});
        if (m_sections != ProjectListRules::Sections{}) {
            m_sections = {};
            showOrphanSection();
            emit sectionsChanged();
        }
        return;
    }
    AppModel &model = *m_model;
    const QList<SiteRecord> &sites = model.siteDirectory().sites();
    const QList<Project> &stored = model.projectStore().projects();
    // The search also sees each project's site record, looked up in the current directory.
    const QList<Project> projects = PanelFilter::filteredProjects(
        stored, m_searchText, [&sites](const Project &project) { return ProjectCardData::siteRecordFor(project, sites); });
    const QList<UnrecognizedServer> entries = PanelFilter::filteredUnrecognized(model.unrecognized(), m_searchText);
    const QStringList orphanSites = model.knownSiteIDs();
    // Assigning needs all three stores able to save; one read-only store turns off every Assign
    // menu.
    const bool localSaving = model.projectStore().persistenceWritable()
        && model.connectionStore().persistenceWritable() && model.siteDirectory().persistenceWritable();
    const PublishAccessStore &access = model.publishAccess();

    // hasProjects comes from the unfiltered store while projectsMatch comes from the filtered
    // list.
    const ProjectListRules::Sections sections = ProjectListRules::sections(
        {!stored.isEmpty(), PanelFilter::isSearching(m_searchText), !projects.isEmpty(), !entries.isEmpty(),
         access.available(), !orphanSites.isEmpty()});

    m_projects.update(projects);
    m_unrecognized.update(entries, model.busy());
    // While the orphan section is hidden its rows are emptied, so no site row stays behind during
    // a search.
    m_orphans.update(ProjectListRules::orphanRows(
        sections.orphans ? orphanSites : QStringList(),
        [&model](const QString &siteId) { return model.siteDisplayName(siteId); }, access.pendingRevocationSiteIDs(),
        access.available(), localSaving));
    // The rows above are refreshed on every call; only a change in the sections reaches QML as a
    // signal.
    if (sections == m_sections)
        return;
    m_sections = sections;
    // The section's placeholder row is added or removed before the signal, so QML reacting to
    // showsOrphans finds `listed` already matching.
    showOrphanSection();
    emit sectionsChanged();
}

void ProjectListState::showOrphanSection()
{
    // Only adds when none exists and only removes when one does, which keeps the row count at zero
    // or one.
    if (m_sections.orphans && m_orphanSection.rowCount() == 0)
        m_orphanSection.appendRow(new QStandardItem);
    else if (!m_sections.orphans && m_orphanSection.rowCount() > 0)
        m_orphanSection.removeRow(0);
}

void ProjectListState::confirmRemoval(const QString &key)
{
    // The key is resolved against the list as last shown; an unknown key or no model asks nothing.
    const std::optional<UnrecognizedServer> entry = m_unrecognized.entry(key);
    if (!m_model || !entry)
        return;
    // A guarded pointer, so confirming after the model is gone does nothing.
    QPointer<AppModel> model = m_model;
    m_model->confirms().present(ProjectListRules::unrecognizedRemoval(*entry, [model](const UnrecognizedServer &entry) {
        if (!model)
            return;
        // The captured entry decides between folder and user scope; the removal results are
        // discarded.
        if (ProjectListRules::removesLocally(entry))
            (void)model->removal().removeLocalRegistration(entry.name, *entry.folder);
        else
            (void)model->removal().removeConnection(entry.name);
    }));
}

QList<MenuEntry> ProjectListState::assignMenu(const QString &siteId)
{
    // Cleared before the model check, so without a model a later assignSite finds no choice to act
    // on.
    m_menuProjects.clear();
    if (!m_model)
        return {};
    m_menuProjects = ProjectListRules::assignCandidates(m_model->projectStore().projects(),
                                                       m_model->siteDirectory().sites(), siteId);
    QList<MenuEntry> entries;
    // Each entry carries its index as its value, which assignSite uses to find the project in
    // m_menuProjects.
    for (qsizetype choice = 0; choice < m_menuProjects.size(); ++choice)
        entries.append({m_menuProjects.at(choice).title, true, false, int(choice)});
    // With no candidate the menu still shows a single disabled entry rather than none.
    if (entries.isEmpty())
        entries.append({QStringLiteral("Add a project first"), false, false, 0});
    return entries;
}

void ProjectListState::assignSite(int choice, const QString &siteId)
{
    // A choice outside the remembered menu, including after a menu built without a model, is
    // ignored.
    if (!m_model || choice < 0 || choice >= m_menuProjects.size())
        return;
    AppModel &model = *m_model;
    const Project project = m_menuProjects.at(choice);
    // The project may have come to stand for another site since the menu was built.
    const std::optional<QString> key = ProjectListRules::siteKey(project, model.siteDirectory().sites());
    // Re-checked against the current directory: a project now standing for another site is left
    // alone.
    if (key && *key != siteId)
        return;
    (void)model.siteDirectory().markPublishingConnected(siteId, model.siteDisplayName(siteId));
    const ProjectStore::SaveResult saved = model.projectStore().setSiteId(project.id, siteId);
    // A refusal (the project is gone, or already names the site) has nothing to tell; a failed
    // save leaves the site without its project, which the user must learn.
    if (!saved || saved->kind == ProjectStore::SaveFailure::Kind::invalid)
        return;
    // The raw message goes to the error log with the clock's time; the notice repeats it under a
    // title whose site name is cut and made display-safe.
    model.errorLog().record(kProjectStoreArea, saved->message, model.clock().now());
    model.confirms().present(
        ConfirmRequest::notice(QStringLiteral("Couldn't assign ") + ProjectListRules::shownName(model.siteDisplayName(siteId)),
                               saved->message, QStringLiteral("exclamationmark.triangle.fill")));
}

void ProjectListState::confirmRevoke(const QString &siteId)
{
    if (!m_model)
        return;
    const PublishAccessStore &access = m_model->publishAccess();
    // The same rule orphanRows applies, so the question's wording matches the button the row
    // shows.
    const bool pending = access.available() && access.pendingRevocationSiteIDs().contains(siteId);
    QPointer<AppModel> model = m_model;
    m_model->confirms().present(ProjectListRules::orphanRevocation(
        pending, ProjectListRules::shownName(m_model->siteDisplayName(siteId)), [model, siteId] {
            if (model)
                (void)model->publishing().disconnectPublishing(siteId, std::nullopt);
        }));
}

void ProjectListState::openHowTo()
{
    // Does nothing without a model.
    if (m_model)
        m_model->openIntro();
}
