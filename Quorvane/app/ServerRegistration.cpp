// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/ServerRegistration.h"

#include "cli/Registration.h"
#include "foundation/Clock.h"
#include "model/ConnectionStore.h"
#include "model/ErrorLog.h"
#include "model/ProjectStore.h"

#include <QPointer>

// The caller is held by pointer and checked after every await: the coroutine can outlive it, and
// the services with it.
QCoro::Task<ServerRegistration> registerAndRecord(QObject &caller, FlowServices services, QString name,
                                                  QString failurePrefix, std::function<void(bool)> registering)
{
    QPointer<QObject> alive(&caller);
    registering(true);
    const ClaudeCLI::RegistryChange added = co_await ClaudeCLI::addServer(services.driver, name);
    if (!alive)
        co_return ServerRegistration::failed;

    // The project store's own refusal (it may have turned read-only meanwhile) is shown by its
    // persistence problem; the issue is a best effort.
    if (!added.ok) {
        registering(false);
        (void)services.projectStore.setIssue(failurePrefix + added.message, name);
        services.errorLog.record(QStringLiteral("add"), added.message, services.clock.now());
        co_return ServerRegistration::failed;
    }

    ConnectionMeta fresh;
    fresh.addedAt = ReferenceSeconds::Instant(services.clock.now());
    QMap<QString, ConnectionMeta> connections = services.connectionStore.connections();
    connections.insert(name, fresh);
    // The store logs its own write failure under its area. Recorded means on disk: a save that
    // fails on its way there is undone in the registry like one refused at once.
    ConnectionStore &store = services.connectionStore;
    const LocalStore::SaveResult saving = store.save(connections);
    const LocalStore::SaveResult saved = co_await store.landed(saving);
    if (!alive)
        co_return ServerRegistration::failed;
    // The registration counts as under way until its record is on disk.
    registering(false);
    if (!saved)
        co_return ServerRegistration::recorded;

    const ClaudeCLI::RegistryChange removed = co_await ClaudeCLI::removeServer(services.driver, name);
    if (!alive)
        co_return ServerRegistration::failed;
    const QString issue = removed.ok
        ? QStringLiteral("Registration was rolled back because local connection metadata could not be saved. "
                         "Restore persistence, then connect again.")
        : QStringLiteral("Claude registered this MCP, but local metadata could not be saved and rollback failed. "
                         "Restore persistence and review Claude's registry.");
    (void)services.projectStore.setIssue(issue, name, Project::IssueRecovery::reconcileRegistry);
    co_return removed.ok ? ServerRegistration::rolledBack : ServerRegistration::rollbackFailed;
}
