// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/RenameFlow.h"

#include "app/ModelState.h"
#include "app/RegistryNames.h"
#include "cli/ClaudeDriver.h"
#include "cli/Registration.h"
#include "cli/RegistryReader.h"
#include "foundation/Clock.h"
#include "foundation/ReferenceSeconds.h"
#include "model/ConnectionStore.h"
#include "model/ErrorLog.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

#include <algorithm>

namespace {

bool namesAnyEntry(const ClaudeCLI::RegistryRead &read, const QString &name)
{
    return std::any_of(read.servers.cbegin(), read.servers.cend(),
                       [&](const ClaudeCLI::RegisteredServer &server) { return server.name == name; })
        || std::any_of(read.unrecognized.cbegin(), read.unrecognized.cend(),
                       [&](const UnrecognizedServer &server) { return server.name == name; });
}

bool managesName(const ClaudeCLI::RegistryRead &read, const QString &name)
{
    return std::any_of(read.servers.cbegin(), read.servers.cend(),
                       [&](const ClaudeCLI::RegisteredServer &server) { return server.name == name; });
}

} // namespace

RenameFlow::RenameFlow(FlowServices services, ModelState &state, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
{
}

void RenameFlow::rename(const QUuid &projectId, const QString &typed)
{
    if (const std::optional<Project> project = m_services.projectStore.project(projectId))
        (void)renameMCP(*project, typed);
}

QCoro::Task<> RenameFlow::renameMCP(Project project, QString typed)
{
    const FlowServices services = m_services;
    ModelState &state = m_state;
    ProjectStore &projects = services.projectStore;
    ConnectionStore &metadata = services.connectionStore;
    if (!projects.persistenceWritable() || !metadata.persistenceWritable()
        || !services.siteDirectory.persistenceWritable())
        co_return;
    const QString oldName = project.mcpName;
    // Spaces around a typed name would otherwise become hyphens of the server name.
    const QString newName = normalizedMCPName(typed.trimmed());
    if (newName.isEmpty() || newName == oldName)
        co_return;
    // Every outcome but the final clearing lands on the project as it is still named; a store that
    // refuses shows that through its own persistence problem.
    const auto explain = [&projects, oldName](const QString &issue,
                                              std::optional<Project::IssueRecovery> recovery = std::nullopt) {
        (void)projects.setIssue(issue, oldName, recovery);
    };
    if (projects.projectForMCPName(newName)) {
        explain(newName + QStringLiteral(" is already reserved by another project."));
        co_return;
    }

    ConnectionMeta previous;
    if (const std::optional<ConnectionMeta> stored = metadata.meta(oldName)) {
        previous = *stored;
    } else {
        previous.addedAt = ReferenceSeconds::Instant(services.clock.now());
    }

    state.setBusy(oldName, true);
    QPointer<RenameFlow> self(this);
    const ClaudeCLI::RegistryRead read = co_await ClaudeCLI::readRegistry(services.driver);
    if (!self)
        co_return;
    bool holdsNewName = false;
    const auto end = [&state, &holdsNewName, oldName, newName] {
        state.setBusy(oldName, false);
        if (holdsNewName)
            state.setBusy(newName, false);
    };
    if (read.error) {
        explain(QStringLiteral("Rename not applied: Claude's registry could not be read safely. Try again."));
        end();
        co_return;
    }
    // Even an entry of one folder or of the other lane would shadow or confuse the new name.
    if (namesAnyEntry(read, newName)) {
        explain(QStringLiteral("Rename not applied: ") + newName + QStringLiteral(" is already registered."));
        end();
        co_return;
    }
    const bool oldRegistered = holdsUserScopeName(read, oldName);
    // A hand-edited project can carry any name; one outside the rules never reaches claude.
    if (oldRegistered && !ClaudeCLI::isSafeServerName(oldName)) {
        explain(QStringLiteral("Rename not applied: ") + refusalToPass(oldName));
        end();
        co_return;
    }

    const LocalStore::SaveResult recording =
        projects.setRegistryIntent(project.id, {Project::RegistryIntent::Rename{oldName, newName}});
    const LocalStore::SaveResult intent = co_await projects.landed(recording);
    if (!self)
        co_return;
    if (intent) {
        const QString &issue = projects.persistenceIssue();
        Q_EMIT addErrorRaised(issue.isEmpty()
                                  ? QStringLiteral("Rename could not be recorded safely, so Claude's registry was not "
                                                   "changed.")
                                  : issue);
        end();
        co_return;
    }
    const auto refreshAndEnd = [&state, end, self]() -> QCoro::Task<> {
        co_await state.refresh(true);
        if (self)
            end();
    };
    // Forgetting the intent fails only with the project store, which then says so itself.
    const auto clearIntent = [&projects, id = project.id] { (void)projects.clearRegistryIntent(id); };

    // The old registration goes first, so this flow never has both names registered at once.
    if (oldRegistered) {
        const ClaudeCLI::RegistryChange removal = co_await ClaudeCLI::removeServer(services.driver, oldName);
        if (!self)
            co_return;
        if (!removal.ok) {
            explain(QStringLiteral("Rename not applied: the old registration couldn't be removed. ") + removal.message);
            clearIntent();
            services.errorLog.record(QStringLiteral("rename"), removal.message, services.clock.now());
            co_await refreshAndEnd();
            co_return;
        }
    }

    const ClaudeCLI::RegistryChange added = co_await ClaudeCLI::addServer(services.driver, newName);
    if (!self)
        co_return;
    bool addedAfterAll = added.ok;
    if (!added.ok) {
        // The command can fail after it wrote the registry (a time limit, a crash on exit).
        const ClaudeCLI::RegistryRead again = co_await ClaudeCLI::readRegistry(services.driver);
        if (!self)
            co_return;
        addedAfterAll = !again.error && managesName(again, newName);
    }
    if (!addedAfterAll) {
        QString message = QStringLiteral("Rename not applied: ") + added.message;
        if (oldRegistered) {
            const ClaudeCLI::RegistryChange restored = co_await ClaudeCLI::addServer(services.driver, oldName);
            if (!self)
                co_return;
            if (restored.ok) {
                clearIntent();
            } else {
                message = QStringLiteral("Rename not applied, and the old registration could not be restored: ")
                    + restored.message;
            }
        } else {
            clearIntent();
        }
        explain(message);
        services.errorLog.record(QStringLiteral("add"), added.message, services.clock.now());
        co_await refreshAndEnd();
        co_return;
    }

    // Puts the registry back as it was; true when every step of that succeeded.
    const auto undoRegistry = [&services, oldName, newName, oldRegistered, self]() -> QCoro::Task<bool> {
        const ClaudeCLI::RegistryChange removal = co_await ClaudeCLI::removeServer(services.driver, newName);
        if (!self || !oldRegistered)
            co_return removal.ok;
        const ClaudeCLI::RegistryChange restored = co_await ClaudeCLI::addServer(services.driver, oldName);
        co_return removal.ok && restored.ok;
    };

    const LocalStore::SaveResult renaming = metadata.renameMeta(oldName, newName, previous);
    const LocalStore::SaveResult renamed = co_await metadata.landed(renaming);
    if (!self)
        co_return;
    if (renamed) {
        const bool undone = co_await undoRegistry();
        if (!self)
            co_return;
        if (undone)
            clearIntent();
        explain(QStringLiteral("Rename reached Claude Code, but connection metadata could not be saved. Quorvane "
                               "restored the old registration where possible. Restore persistence and review both "
                               "names."),
                Project::IssueRecovery::reconcileRegistry);
        co_await refreshAndEnd();
        co_return;
    }

    // Renamed, the project's card looks for its new name, which the registry as the model last
    // read it lacks: the card goes on showing the rename at work, rather than offering to connect
    // it, until the closing refresh has read it.
    holdsNewName = true;
    state.setBusy(newName, true);
    const LocalStore::SaveResult naming = projects.setMCPName(project.id, newName);
    const LocalStore::SaveResult named = co_await projects.landed(naming);
    if (!self)
        co_return;
    if (named) {
        bool undone = co_await undoRegistry();
        if (!self)
            co_return;
        undone = !metadata.renameMeta(newName, oldName, previous) && undone;
        if (undone)
            clearIntent();
        explain(QStringLiteral("Rename reached Claude Code but the project update failed. Quorvane restored the old "
                               "registration where possible. Refresh and review both names before retrying."),
                Project::IssueRecovery::reconcileRegistry);
        co_await refreshAndEnd();
        co_return;
    }
    (void)projects.setIssue(std::nullopt, newName);
    co_await refreshAndEnd();
}
