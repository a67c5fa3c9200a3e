// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AddProjectFlow.h"

#include "app/ModelState.h"
#include "app/ServerRegistration.h"
#include "foundation/DisplayText.h"
#include "model/ConnectionStore.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"

#include <QPointer>

#include <algorithm>

namespace {

// Project titles can come from a site name that the scope check reported, so messages show them
// cleaned, like server names.
constexpr qsizetype kShownTitleLength = 120;

} // namespace

AddProjectFlow::AddProjectFlow(FlowServices services, ModelState &state, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
{
}

void AddProjectFlow::setShowingAdd(bool showing)
{
    if (m_showingAdd == showing)
        return;
    m_showingAdd = showing;
    Q_EMIT showingAddChanged();
}

void AddProjectFlow::setAddName(const QString &name)
{
    if (m_addName == name)
        return;
    m_addName = name;
    Q_EMIT addNameChanged();
}

void AddProjectFlow::setAddError(const std::optional<QString> &error)
{
    if (m_addError == error)
        return;
    m_addError = error;
    Q_EMIT addErrorChanged();
}

void AddProjectFlow::setIsAdding(bool adding)
{
    if (m_isAdding == adding)
        return;
    m_isAdding = adding;
    Q_EMIT isAddingChanged();
}

void AddProjectFlow::openAddField()
{
    setShowingAdd(true);
    setAddError(std::nullopt);
}

void AddProjectFlow::submit()
{
    // Runs on by itself; its outcome shows through the properties and the project list.
    (void)addProject();
}

std::optional<QString> AddProjectFlow::refusal(const QString &name) const
{
    const ProjectStore &projects = m_services.projectStore;
    if (!projects.persistenceWritable() || !m_services.connectionStore.persistenceWritable()
        || !m_services.siteDirectory.persistenceWritable()) {
        return projects.persistenceIssue().isEmpty()
            ? QStringLiteral("Projects are read-only until local persistence is available.")
            : projects.persistenceIssue();
    }
    if (name.isEmpty())
        return QStringLiteral("Name is required.");
    if (const std::optional<Project> holder = projects.projectForMCPName(name)) {
        return sanitizedForDisplay(holder->title, kShownTitleLength) + QStringLiteral(" already reserves ") + name
            + u'.';
    }
    return std::nullopt;
}

QCoro::Task<> AddProjectFlow::addProject()
{
    // Everything up to the project's creation runs without an await, and the flag is up from then
    // on, so of two calls made together the second finds the first's project or its flag.
    if (m_isAdding)
        co_return;
    const QString title = m_addName.trimmed();
    const QString name = normalizedMCPName(title);
    if (const std::optional<QString> refused = refusal(name)) {
        setAddError(refused);
        co_return;
    }
    ProjectStore &projects = m_services.projectStore;
    std::variant<Project, LocalStore::SaveFailure> created = projects.createProject(title);
    QPointer<AddProjectFlow> alive(this);
    // The project is on disk before its name reaches the registry.
    if (std::holds_alternative<Project>(created)) {
        setIsAdding(true);
        const LocalStore::SaveResult landed = co_await projects.landed();
        if (!alive)
            co_return;
        if (landed)
            created = *landed;
    }
    if (const auto *failure = std::get_if<LocalStore::SaveFailure>(&created)) {
        setIsAdding(false);
        if (!projects.persistenceIssue().isEmpty())
            setAddError(projects.persistenceIssue());
        else if (failure->kind == LocalStore::SaveFailure::Kind::invalid)
            setAddError(QStringLiteral("That name can't be used."));
        else
            setAddError(QStringLiteral("The project could not be saved."));
        co_return;
    }

    // Claude's lists as of the last refresh decide: a name it already holds is not registered again.
    const auto named = [&name](const auto &entry) { return entry.name == name; };
    const bool listed = std::any_of(m_state.connections().cbegin(), m_state.connections().cend(), named)
        || std::any_of(m_state.unrecognized().cbegin(), m_state.unrecognized().cend(), named);
    if (!listed) {
        // Built before the await: GCC 12 destroys a lambda made inside a co_await expression twice.
        std::function<void(bool)> marking = [this](bool running) { setIsAdding(running); };
        const QString failurePrefix = QStringLiteral("Not registered yet: ");
        (void)co_await registerAndRecord(*this, m_services, name, failurePrefix, std::move(marking));
        if (!alive)
            co_return;
    }
    setIsAdding(false);
    setAddName(QString());
    setAddError(std::nullopt);
    co_await m_state.refresh(true);
}
