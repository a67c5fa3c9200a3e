// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PageStatusTabState.h"

#include "shell/ConnectionsTabRules.h"
#include "shell/PanelFilter.h"

// Loading takes precedence: loading with an error still pending shows `loading`. The error shows
// only once loading ends.
PageStatusTabRules::Content PageStatusTabRules::content(bool isLoading, bool hasLoadError)
{
    if (isLoading)
        return Content::loading;
    return hasLoadError ? Content::loadError : Content::rows;
}

// For example, a search that keeps no rows while projects exist gives true. With no projects at
// all it gives false, so the first-run empty state shows instead.
bool PageStatusTabRules::showsNoMatches(bool isSearching, bool filteredEmpty, bool projectsEmpty)
{
    return isSearching && filteredEmpty && !projectsEmpty;
}

QString PageStatusTabRules::refreshLabel(bool isChecking)
{
    return isChecking ? QStringLiteral("Refreshing…") : QStringLiteral("Refresh");
}

PageStatusTabState::PageStatusTabState(QObject *parent)
    : QObject(parent)
    , m_rows(this)
{
}

// Only the first non-null model is accepted; later calls, a null one included, are ignored.
// attach() runs only when both the model and the panel are present, whichever setter comes second.
void PageStatusTabState::setModel(AppModel *model)
{
    if (m_model || !model)
        return;
    m_model = model;
    attach();
}

// Same rule as setModel(): the first non-null panel sticks, and attach() then runs if the model is
// already present.
void PageStatusTabState::setPanel(PanelState *panel)
{
    if (m_panel || !panel)
        return;
    m_panel = panel;
    attach();
}

// Since each setter accepts only once, this passes its guard at most once. It points the rows at
// the model, makes the source, wires the signals and fills the rows. It then emits every notify
// signal so that QML rereads all properties.
void PageStatusTabState::attach()
{
    if (!m_model || !m_panel)
        return;
    m_rows.setSource(m_model);
    m_source = new PageStatusSource(&m_model->pageStatus(), &m_model->siteDirectory(), this);
    // Project, site and search changes can alter which rows exist, so the filter reruns. The
    // signals wired to `announce` only change derived properties, so they just emit `changed`.
    const auto update = [this] {
        updateRows();
        Q_EMIT changed();
    };
    // The search order names each project's site, so a renamed site can move a row.
    connect(&m_model->projectStore(), &ProjectStore::projectsChanged, this, update);
    connect(&m_model->siteDirectory(), &SiteDirectory::sitesChanged, this, update);
    connect(m_panel, &PanelState::searchTextChanged, this, update);
    const auto announce = [this] { Q_EMIT changed(); };
    connect(m_model, &AppModel::isLoadingChanged, this, announce);
    connect(m_model, &AppModel::loadErrorChanged, this, announce);
    connect(&m_model->adding(), &AddProjectFlow::showingAddChanged, this, announce);
    PageStatusStore &store = m_model->pageStatus();
    connect(&store, &PageStatusStore::isCheckingChanged, this, announce);
    connect(&store, &PageStatusStore::lastErrorChanged, this, announce);
    connect(&store, &PageStatusStore::lastNoticeChanged, this, announce);
    // Any reader of the same default may change it.
    connect(&m_model->defaults(), &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key == enableNewProjectsByDefaultKey)
            Q_EMIT enableNewProjectsByDefaultChanged();
    });
    updateRows();
    Q_EMIT attached();
    Q_EMIT changed();
    Q_EMIT enableNewProjectsByDefaultChanged();
}

// Filters the projects by the panel's search text, giving the filter each project's site record
// from the authorizer's scope for matching.
void PageStatusTabState::updateRows()
{
    if (!m_model || !m_panel)
        return;
    const ScopeVerification &scope = m_model->authorizer().scope();
    m_rows.update(PanelFilter::filteredProjects(m_model->projectStore().projects(), m_panel->searchText(),
                                                [&scope](const Project &project) { return scope.siteRecord(project); }));
}

// With no model, the column reads as still loading.
PageStatusTabRules::Content PageStatusTabState::content() const
{
    if (!m_model)
        return PageStatusTabRules::Content::loading;
    return PageStatusTabRules::content(m_model->isLoading(), m_model->loadError().has_value());
}

// The strings match those documented on the `content` property. `rows` breaks out of the switch to
// the final return.
QString PageStatusTabState::contentName() const
{
    switch (content()) {
    case PageStatusTabRules::Content::loading:
        return QStringLiteral("loading");
    case PageStatusTabRules::Content::loadError:
        return QStringLiteral("loadError");
    case PageStatusTabRules::Content::rows:
        break;
    }
    return QStringLiteral("rows");
}

bool PageStatusTabState::showsNoMatches() const
{
    if (!m_model || !m_panel)
        return false;
    // An empty filtered row count stands for "the search found nothing".
    return PageStatusTabRules::showsNoMatches(PanelFilter::isSearching(m_panel->searchText()), m_rows.count() == 0,
                                              m_model->projectStore().projects().isEmpty());
}

QString PageStatusTabState::noMatchesText() const
{
    return m_panel ? PanelFilter::noMatchesText(m_panel->searchText()) : QString();
}

// Builds the Connections tab's facts from this model, so both tabs show the first-run card under
// the same conditions.
bool PageStatusTabState::showsFirstRunCard() const
{
    if (!m_model)
        return false;
    // The top bar is the Connections tab's own, so its card follows that tab's rule.
    ConnectionsTabRules::Facts facts;
    facts.hasProjects = !m_model->projectStore().projects().isEmpty();
    facts.showingAdd = m_model->adding().showingAdd();
    facts.isLoading = m_model->isLoading();
    facts.hasLoadError = m_model->loadError().has_value();
    return ConnectionsTabRules::showsFirstRunCard(facts);
}

QString PageStatusTabState::refreshLabel() const
{
    // With no model, nothing counts as checking, so the label reads "Refresh".
    return PageStatusTabRules::refreshLabel(m_model && m_model->pageStatus().isChecking());
}

bool PageStatusTabState::refreshEnabled() const
{
    // Disabled while a check runs, and with no model at all.
    return m_model && !m_model->pageStatus().isChecking();
}

QString PageStatusTabState::lastError() const
{
    return m_model ? m_model->pageStatus().lastErrorText() : QString();
}

QString PageStatusTabState::lastNotice() const
{
    return m_model ? m_model->pageStatus().lastNoticeText() : QString();
}

bool PageStatusTabState::enableNewProjectsByDefault() const
{
    // False with no model, and false when the key has never been stored.
    return m_model && m_model->defaults().boolValue(enableNewProjectsByDefaultKey, false);
}

void PageStatusTabState::setEnableNewProjectsByDefault(bool on)
{
    // With no model, the write is dropped. Otherwise the change notice arrives through the
    // valueChanged connection that attach() makes.
    if (m_model)
        m_model->defaults().setBool(enableNewProjectsByDefaultKey, on);
}

void PageStatusTabState::refreshPageStatus()
{
    if (m_model)
        m_model->pageStatus().refresh();
}

void PageStatusTabState::showInfo()
{
    if (m_panel)
        m_panel->setPageStatusShowingInfo(true);
}

void PageStatusTabState::hideInfo()
{
    if (m_panel)
        m_panel->setPageStatusShowingInfo(false);
}
