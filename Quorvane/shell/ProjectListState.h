// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "app/ProjectCardsModel.h"
#include "kit/MenuEntry.h"
#include "shell/ProjectListRows.h"
#include "shell/StackedRows.h"

#include <QObject>
#include <QPointer>
#include <QStandardItemModel>
#include <QtQml/qqmlregistration.h>

class AppModel;

/**
 * @brief What the Connections tab's list shows and does: the project cards in the search's order,
 * the sites with publishing access but no project, the unmanaged entries, the how-to card and the
 * no-match line, and the questions its buttons ask. It follows the model's stores and lists, and
 * the search text the panel hands it.
 */
class ProjectListState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    /// The search field's text as typed.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    /// One row per project card: "projectId", "title", "mcpName", "siteId" and the card's "card".
    Q_PROPERTY(ProjectCardsModel *projects READ projectsObject CONSTANT)
    /// One row per unmanaged entry: "key", "name", "url", "transport", "reason", "folder", "busy".
    Q_PROPERTY(UnrecognizedCardRows *unrecognized READ unrecognizedObject CONSTANT)
    /// One row per site with publishing access but no project: "siteId", "name", "pending", "assignable".
    Q_PROPERTY(OrphanSiteRows *orphans READ orphansObject CONSTANT)
    /// The list's rows in order, each with its "kind": "project" (the roles of `projects`), one
    /// "orphans" while `showsOrphans`, then "entry" (the roles of `unrecognized`).
    Q_PROPERTY(StackedRows *listed READ listedObject CONSTANT)
    Q_PROPERTY(bool showsHowTo READ showsHowTo NOTIFY sectionsChanged)
    Q_PROPERTY(bool showsNoMatches READ showsNoMatches NOTIFY sectionsChanged)
    Q_PROPERTY(QString noMatchesText READ noMatchesText NOTIFY sectionsChanged)
    Q_PROPERTY(bool showsOrphans READ showsOrphans NOTIFY sectionsChanged)
    /// Whether `listed` has a row. It changes once the rows have, before a view shows them: a
    /// view's own count follows only as the view lays them out.
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY hasRowsChanged)

public:
    explicit ProjectListState(QObject *parent = nullptr);

    [[nodiscard]] AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    [[nodiscard]] const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    [[nodiscard]] ProjectCardsModel &projects() { return m_projects; }
    [[nodiscard]] UnrecognizedCardRows &unrecognized() { return m_unrecognized; }
    [[nodiscard]] OrphanSiteRows &orphans() { return m_orphans; }
    [[nodiscard]] StackedRows &listed() { return m_listed; }
    [[nodiscard]] bool showsHowTo() const { return m_sections.howTo; }
    [[nodiscard]] bool showsNoMatches() const { return m_sections.noMatches; }
    [[nodiscard]] bool showsOrphans() const { return m_sections.orphans; }
    [[nodiscard]] bool hasRows() const { return m_hasRows; }
    [[nodiscard]] QString noMatchesText() const;

    /// The unmanaged entry's remove button: asks first, then removes the entry as it was when asked.
    Q_INVOKABLE void confirmRemoval(const QString &key);
    /// The entries of a site's Assign menu, a project each; one disabled "Add a project first"
    /// when no project can take the site. Remembers the projects as they are now, for the
    /// assignment that follows.
    Q_INVOKABLE QList<MenuEntry> assignMenu(const QString &siteId);
    /// Binds the project of the last Assign menu's chosen entry to the site, unless the project
    /// has meanwhile come to stand for another.
    Q_INVOKABLE void assignSite(int choice, const QString &siteId);
    /// The site's Revoke or Retry Cleanup button: asks first, then disconnects publishing.
    Q_INVOKABLE void confirmRevoke(const QString &siteId);
    /// The how-to card: opens the intro wizard.
    Q_INVOKABLE void openHowTo();

signals:
    void modelChanged();
    void searchTextChanged();
    void sectionsChanged();
    void hasRowsChanged();

private:
    [[nodiscard]] ProjectCardsModel *projectsObject() { return &m_projects; }
    [[nodiscard]] UnrecognizedCardRows *unrecognizedObject() { return &m_unrecognized; }
    [[nodiscard]] OrphanSiteRows *orphansObject() { return &m_orphans; }
    [[nodiscard]] StackedRows *listedObject() { return &m_listed; }
    void follow();
    void update();
    /// Updates the sections and the rows.
    void updateRows();
    /// Gives the section of sites without a project its row while it shows.
    void showOrphanSection();

    QPointer<AppModel> m_model;
    QString m_searchText;
    ProjectCardsModel m_projects;
    UnrecognizedCardRows m_unrecognized;
    OrphanSiteRows m_orphans;
    /// One row while the section of sites without a project shows.
    QStandardItemModel m_orphanSection;
    StackedRows m_listed;
    ProjectListRules::Sections m_sections;
    bool m_hasRows = false;
    /// The projects as they were when an Assign menu was last built.
    QList<Project> m_menuProjects;
    QList<QMetaObject::Connection> m_connections;
};
