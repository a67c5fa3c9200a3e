// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "PanelFixture.h"

namespace {

// Gives the recorded call lines a "-" where an optional part is absent, so connectPublishing with
// no site id writes "connectPublishing(-, …)" instead of an empty slot a test could not tell apart
// from an empty string.
QString text(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("-");
}

} // namespace

// Every recorded call emits changed, so a QML binding on calls, confirmTitle or confirmCount reads
// again after each one.
void FakeActions::note(const QString &call)
{
    m_calls.append(call);
    emit changed();
}

// Only the newest confirmation is run; earlier ones stay in the list untouched, and nothing
// happens when there are none or the newest carries no action.
void FakeActions::confirmLast()
{
    if (!m_confirms.isEmpty() && m_confirms.last().action)
        m_confirms.last().action();
}

// The request is kept, not run: a test decides when to confirm through confirmLast, and
// confirmCount and confirmTitle show what was raised meanwhile.
void FakeActions::present(ConfirmRequest request)
{
    m_confirms.append(std::move(request));
    emit changed();
}

void FakeActions::record(const QString &area, const QString &message)
{
    note(QStringLiteral("record(%1, %2)").arg(area, message));
}

// Unlike the other actions this one is not recorded; with a store it writes the title through the
// real ProjectStore, so the card's next data shows it, and without one it answers a default
// SaveResult.
LocalStore::SaveResult FakeActions::setTitle(const Project &project, const QString &title)
{
    return projects ? projects->setTitle(project.id, title) : LocalStore::SaveResult();
}

// The two flags are written as "ask" and "now", or "-" when false, e.g. connectProject(blog, ask,
// -) for askWhenLive alone.
void FakeActions::connectProject(const Project &project, bool askWhenLive, bool authorizeAtOnce)
{
    note(QStringLiteral("connectProject(%1, %2, %3)")
             .arg(project.mcpName, askWhenLive ? "ask" : "-", authorizeAtOnce ? "now" : "-"));
}

void FakeActions::verifyScope(const QString &mcpName)
{
    note(QStringLiteral("verifyScope(%1)").arg(mcpName));
}

void FakeActions::moveProject(const Project &project)
{
    note(QStringLiteral("moveProject(%1)").arg(project.mcpName));
}

void FakeActions::reviewRegistry(const Project &project)
{
    note(QStringLiteral("reviewRegistry(%1)").arg(project.mcpName));
}

void FakeActions::renameMCP(const Project &project, const QString &typed)
{
    note(QStringLiteral("renameMCP(%1, %2)").arg(project.mcpName, typed));
}

void FakeActions::unregisterMCP(const Project &project)
{
    note(QStringLiteral("unregisterMCP(%1)").arg(project.mcpName));
}

void FakeActions::removeProject(const Project &project)
{
    note(QStringLiteral("removeProject(%1)").arg(project.mcpName));
}

void FakeActions::connectPublishing(const PublishConnect &connect)
{
    note(QStringLiteral("connectPublishing(%1, %2, %3, %4)")
             .arg(text(connect.siteID), text(connect.siteName), connect.label, text(connect.mcpName)));
}

void FakeActions::disconnectPublishing(const QString &siteID, const QString &mcpName)
{
    note(QStringLiteral("disconnectPublishing(%1, %2)").arg(siteID, mcpName));
}

// The call is recorded before answering, so a test sees the question was asked whichever answer
// refuseRevocation gives.
bool FakeActions::refuseWhileRevocationPending(const std::optional<QString> &siteID, const QString &label,
                                               const std::optional<QString> &mcpName)
{
    note(QStringLiteral("refuseWhileRevocationPending(%1, %2, %3)").arg(text(siteID), label, text(mcpName)));
    return refuseRevocation;
}

void FakeActions::offerWebflowConnectionReset()
{
    note(QStringLiteral("offerWebflowConnectionReset()"));
}

// The project is ignored: every card gets the one `removal` text the test sets.
QString FakeActions::removalDescription(const Project &)
{
    return removal;
}

void FakeDesktop::copyText(const QString &text)
{
    m_copies.append(text);
    emit changed();
}

void FakeDesktop::setPrimarySelection(const QString &text)
{
    m_selections.append(text);
    emit changed();
}

// The URL is recorded even when `refuse` is set, so a test sees the attempt; the answer reports
// whether it "opened".
bool FakeDesktop::openUrl(const QUrl &url)
{
    m_opened.append(url.toString());
    emit changed();
    return !refuse;
}

// m_stores is declared first and so built before the stores, which all live in its folder and
// environment.
PanelFixture::PanelFixture(QObject *parent)
    : QObject(parent)
    , m_stores(std::make_unique<StoreFixture>())
{
    m_projects = std::make_unique<ProjectStore>(m_stores->folder(), m_stores->environment());
    m_connectionStore = std::make_unique<ConnectionStore>(m_stores->folder(), m_stores->environment());
    m_sites = std::make_unique<SiteDirectory>(m_stores->folder(), m_stores->environment());
    // Pointing the fake actions at the project store makes a title edit land in the same store the
    // cards are read from.
    m_actions.projects = m_projects.get();
    // Each store change bumps revision and emits changed, so bindings and follow() targets read
    // their card again.
    const auto note = [this] {
        ++m_revision;
        emit changed();
    };
    connect(m_projects.get(), &ProjectStore::projectsChanged, this, note);
    connect(m_sites.get(), &SiteDirectory::sitesChanged, this, note);
}

PanelFixture::~PanelFixture() = default;

// The project is saved by appending to the stored list, so earlier projects keep their places and
// order.
QString PanelFixture::addProject(const QString &title, const QString &mcpName, const QString &issue,
                                 const QString &recovery, const QString &siteId)
{
    Project project;
    project.id = QUuid::createUuid();
    project.title = title;
    project.mcpName = mcpName;
    project.createdAt = m_stores->clock.now();
    if (!issue.isEmpty())
        project.issue = issue;
    // The recovery text goes through the same raw-text parsing as stored data; an empty `recovery`
    // gives whatever that parser answers for empty text.
    project.issueRecovery = issueRecoveryFromRawText(recovery);
    if (!siteId.isEmpty())
        project.siteId = siteId;
    QList<Project> next = m_projects->projects();
    next.append(project);
    if (m_projects->saveProjects(next))
        qWarning("the fixture's project could not be saved");
    // The id is answered without braces; card and forgetProject parse it back with QUuid.
    return project.id.toString(QUuid::WithoutBraces);
}

// Every project with the id is dropped; text that names no project saves the list unchanged.
void PanelFixture::forgetProject(const QString &id)
{
    QList<Project> next = m_projects->projects();
    next.removeIf([&](const Project &project) { return project.id == QUuid(id); });
    if (m_projects->saveProjects(next))
        qWarning("the fixture's projects could not be saved");
}

void PanelFixture::setConnection(const QString &name, const QString &status)
{
    // An unreadable status is no status the card can act on: it waits, as for an unknown one.
    m_statuses.insert(name, connectionStatusFromRawText(status).value_or(ConnectionStatus::unknown));
    // Statuses live only in the fixture, not in a store, so changed is emitted here by hand for
    // followers to recompute.
    ++m_revision;
    emit changed();
}

// The card is rebuilt from the current stores on each call and cached; once the project is
// forgotten the loop finds nothing and the last cached card is answered, or a default-constructed
// one if the id was never seen.
ProjectCardData PanelFixture::card(const QString &projectId) const
{
    for (const Project &project : m_projects->projects()) {
        if (project.id != QUuid(projectId))
            continue;
        ProjectCardData::Inputs inputs;
        // A connection never set leaves the input's own default status.
        if (const auto status = m_statuses.constFind(project.mcpName); status != m_statuses.cend())
            inputs.status = *status;
        inputs.loading = m_loading;
        inputs.checking = m_checking.contains(project.mcpName);
        inputs.busy = m_busy.contains(project.mcpName);
        inputs.removing = m_removing.contains(project.mcpName);
        inputs.sites = &m_sites->sites();
        // The card counts local stores writable only when all three stores are.
        inputs.localStoresWritable = m_projects->persistenceWritable() && m_connectionStore->persistenceWritable()
            && m_sites->persistenceWritable();
        // m_lastCards is mutable so this const reader can keep the last card.
        m_lastCards.insert(projectId, ProjectCardData::of(project, inputs));
        break;
    }
    return m_lastCards.value(projectId);
}

void PanelFixture::addSite(const QString &id, const QString &name, const QString &shortName,
                           const QStringList &connections)
{
    // The directory learns sites only from verified connections, as the model's refresh hands them.
    SiteRef site{name, id, shortName.isEmpty() ? std::nullopt : std::optional<QString>(shortName)};
    // Each named connection gets its own connected entry listing this one site; m_verified keeps
    // growing over calls, so sites added earlier stay in the list handed to reconcile.
    for (const QString &connection : connections) {
        ConnectionMeta meta;
        meta.sites = QList<SiteRef>{site};
        m_verified.append(Connection{connection, std::nullopt, ConnectionStatus::connected, meta});
    }
    if (m_sites->reconcile(m_verified, {id}, {}, {}))
        qWarning("the fixture's site could not be saved");
}
