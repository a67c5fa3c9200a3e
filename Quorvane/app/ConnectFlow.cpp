// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/ConnectFlow.h"

#include "app/AuthorizeFlow.h"
#include "app/ConfirmQueue.h"
#include "app/ModelState.h"
#include "app/ServerRegistration.h"
#include "cli/ClaudeDriver.h"
#include "cli/RegistryReader.h"
#include "cli/StatusQueries.h"
#include "foundation/DisplayText.h"
#include "foundation/ServerNames.h"
#include "model/ConnectionStore.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

#include <algorithm>

namespace {

constexpr qsizetype kShownTitleLength = 120;

// Used by listsName only after claude reports a server missing, so an entry among the unrecognized
// ones still counts as listed and keeps the connection's row.
bool listsName(const ClaudeCLI::RegistryRead &read, const QString &name)
{
    const auto named = [&name](const auto &entry) { return entry.name == name; };
    return std::any_of(read.servers.cbegin(), read.servers.cend(), named)
        || std::any_of(read.unrecognized.cbegin(), read.unrecognized.cend(), named);
}

// An answer that may be a passing hiccup rather than the server's state.
bool isDoubtful(ConnectionStatus status)
{
    // inspectRegistration asks claude once more for these statuses. needsAuth, connected, missing
    // and checking are taken at the first answer.
    return status == ConnectionStatus::degraded || status == ConnectionStatus::failed
        || status == ConnectionStatus::timedOut || status == ConnectionStatus::unknown;
}

} // namespace

// Only references to the state and the authorizer are kept, so both must outlive the flow.
ConnectFlow::ConnectFlow(FlowServices services, ModelState &state, AuthorizeFlow &authorizer, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
    , m_authorizer(authorizer)
{
}

// connected, degraded, needsAuth and failed each have their own text. Every other status, timedOut
// and unknown among them, falls through to the generic text after the switch.
QString ConnectFlow::reauthenticateMessage(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::connected:
        return QStringLiteral("Claude reports this MCP is already live. Re-authentication replaces its current Webflow "
                              "authorization and then verifies the site scope again.");
    case ConnectionStatus::degraded:
        return QStringLiteral("The MCP is registered and reachable, but Claude could not load its tools. "
                              "Re-authentication replaces its Webflow authorization. Continue?");
    case ConnectionStatus::needsAuth:
        return QStringLiteral("The MCP is already registered, and Claude reports that its Webflow authorization needs "
                              "attention. Re-authenticate it now?");
    case ConnectionStatus::failed:
        return QStringLiteral("The MCP is already registered, but its live health check failed. Re-authentication "
                              "replaces its Webflow authorization. Continue?");
    case ConnectionStatus::checking:
    case ConnectionStatus::missing:
    case ConnectionStatus::timedOut:
    case ConnectionStatus::unknown:
        break;
    }
    return QStringLiteral("The MCP is already registered, but Quorvane could not confirm its live health. "
                          "Re-authentication replaces its Webflow authorization. Continue?");
}

QString ConnectFlow::attentionMessage(UnrecognizedServer::Reason reason)
{
    using Reason = UnrecognizedServer::Reason;
    switch (reason) {
    case Reason::unsafeName:
        return QStringLiteral("The registered name contains characters this app will not pass to the CLI.");
    case Reason::transportNotHTTP:
        return QStringLiteral("This entry does not declare an HTTP transport, so it is not a Webflow connection.");
    case Reason::unexpectedEndpoint:
        return QStringLiteral("This entry points at a different server than Webflow's MCP endpoint.");
    case Reason::localScopeShadow:
        return QStringLiteral("A project-scoped entry in ~/.claude.json shares this name. Claude Code resolves that "
                              "one first, so this connection is not the one it would use, and this app will not "
                              "probe it.");
    case Reason::projectScoped:
        return QStringLiteral("This entry is registered for one project folder rather than your user account, so "
                              "this app does not manage it.");
    case Reason::foreignLane:
        return QStringLiteral("This connection belongs to the other Quorvane app lane, so this app will not inspect "
                              "or change it.");
    }
    // Reached only by a value outside the enumerators, which gets an empty message.
    return {};
}

void ConnectFlow::notice(const QString &title, const QString &message, const QString &icon)
{
    m_services.confirms.present(ConfirmRequest::notice(title, message, icon));
}

// Drops every row with this name from a copy of the connections and writes the whole list back in
// one call.
void ConnectFlow::removeRows(const QString &name)
{
    QList<Connection> connections = m_state.connections();
    connections.removeIf([&name](const Connection &connection) { return connection.name == name; });
    m_state.setConnections(std::move(connections));
}

QCoro::Task<ConnectFlow::RegistrationCheck> ConnectFlow::inspectRegistration(QString name)
{
    using Kind = RegistrationCheck::Kind;
    // A name that is already busy returns stopped at once, so two inspections of one name never
    // overlap. Each path below that is still alive clears busy before it returns.
    if (m_state.busy().contains(name))
        co_return RegistrationCheck{};
    m_state.setBusy(name, true);
    // A live check of this name that started earlier must not overwrite what this one finds.
    m_state.noteEvidence(name);

    // After each await, a destroyed flow returns stopped without touching m_state or the driver
    // again.
    QPointer<ConnectFlow> alive(this);
    const ClaudeCLI::RegistryRead read = co_await ClaudeCLI::readRegistry(m_services.driver);
    if (!alive)
        co_return RegistrationCheck{};
    const auto setStatus = [this, &name](ConnectionStatus status) { m_state.setConnectionStatus(name, status); };
    // An unreadable registry leaves the status unknown and stops with a notice, so nothing is
    // registered or authorized on a guess.
    if (read.error) {
        setStatus(ConnectionStatus::unknown);
        notice(QStringLiteral("Couldn't check Claude's MCP registry"),
               QStringLiteral("Quorvane couldn't safely determine whether ") + ClaudeCLI::displayName(name)
                   + QStringLiteral(" is already registered, so it did not add or authorize anything. Try again in a "
                                    "moment."),
               QStringLiteral("cloud-off"));
        m_state.setBusy(name, false);
        co_return RegistrationCheck{};
    }
    // The unmanaged entries are refreshed from this read even when the name is not among them.
    m_state.setUnrecognized(read.unrecognized);

    const auto unmanaged = std::find_if(read.unrecognized.cbegin(), read.unrecognized.cend(),
                                        [&name](const UnrecognizedServer &entry) { return entry.name == name; });
    // An unmanaged entry holding the name wins over any managed one: the row goes, and the icon is
    // cloud-off when the reason says the entry is owned elsewhere, warning-triangle otherwise.
    if (unmanaged != read.unrecognized.cend()) {
        removeRows(name);
        notice(QStringLiteral("This MCP registration needs attention"), attentionMessage(unmanaged->reason),
               UnrecognizedServer::isOwnedElsewhere(unmanaged->reason) ? QStringLiteral("cloud-off")
                                                                       : QStringLiteral("warning-triangle"));
        m_state.setBusy(name, false);
        co_return RegistrationCheck{};
    }
    const auto managed = std::find_if(read.servers.cbegin(), read.servers.cend(),
                                      [&name](const ClaudeCLI::RegisteredServer &server) { return server.name == name; });
    // The name is absent from the managed servers and from the unmanaged entries checked above.
    // The row goes and notRegistered is returned, which connectProject turns into a registration.
    if (managed == read.servers.cend()) {
        removeRows(name);
        m_state.setBusy(name, false);
        co_return RegistrationCheck{Kind::notRegistered, ConnectionStatus::unknown};
    }

    // An existing row takes the registry's url. A new row starts with the connection store's
    // metadata for the name. Either row shows checking while the live status is asked for.
    QList<Connection> connections = m_state.connections();
    const auto row = std::find_if(connections.begin(), connections.end(),
                                  [&name](const Connection &connection) { return connection.name == name; });
    if (row != connections.end()) {
        row->url = managed->url;
        row->status = ConnectionStatus::checking;
    } else {
        connections.append({name, managed->url, ConnectionStatus::checking, m_services.connectionStore.meta(name)});
    }
    m_state.setConnections(std::move(connections));

    ConnectionStatus status = co_await ClaudeCLI::serverStatus(m_services.driver, name);
    if (!alive)
        co_return RegistrationCheck{};
    // Only one retry is made, and its answer is kept whatever it is. For example, timedOut then
    // needsAuth yields needsAuth.
    if (isDoubtful(status)) {
        status = co_await ClaudeCLI::serverStatus(m_services.driver, name);
        if (!alive)
            co_return RegistrationCheck{};
    }
    // If the second read fails, or the name still appears in either list, the answer is not
    // believed. The status becomes unknown and the result stays live, so connectProject asks
    // before authorizing.
    if (status == ConnectionStatus::missing) {
        // Claude says it has no such server: believe it only when the file agrees.
        const ClaudeCLI::RegistryRead again = co_await ClaudeCLI::readRegistry(m_services.driver);
        if (!alive)
            co_return RegistrationCheck{};
        if (!again.error && !listsName(again, name)) {
            removeRows(name);
            m_state.setBusy(name, false);
            co_return RegistrationCheck{Kind::notRegistered, ConnectionStatus::unknown};
        }
        status = ConnectionStatus::unknown;
    }
    setStatus(status);
    m_state.setBusy(name, false);
    co_return RegistrationCheck{Kind::live, status};
}

// An id the project store does not know does nothing.
void ConnectFlow::connectProjectWithId(const QUuid &projectId, bool reauthenticate)
{
    // Runs on by itself; its outcome shows on the card, in notices and in the activity sheet.
    if (const std::optional<Project> project = m_services.projectStore.project(projectId))
        (void)connectProject(*project, reauthenticate, false);
}

QCoro::Task<> ConnectFlow::connectProject(Project project, bool reauthenticate, bool confirmed)
{
    // If any of the three stores cannot persist, the issue is recorded on the project with
    // reconcileRegistry as its recovery. Nothing is inspected or registered.
    if (!m_services.projectStore.persistenceWritable() || !m_services.connectionStore.persistenceWritable()
        || !m_services.siteDirectory.persistenceWritable()) {
        // Nothing shows when the project store itself is the read-only one.
        (void)m_services.projectStore.setIssue(
            m_services.persistenceIssue().value_or(
                QStringLiteral("Local persistence is read-only, so the connection was not changed.")),
            project.mcpName, Project::IssueRecovery::reconcileRegistry);
        co_return;
    }
    QPointer<ConnectFlow> alive(this);
    const RegistrationCheck check = co_await inspectRegistration(project.mcpName);
    if (!alive)
        co_return;
    // stopped means a notice already explains the outcome, or the name was busy, or the flow is
    // gone.
    switch (check.kind) {
    case RegistrationCheck::Kind::stopped:
        co_return;
    case RegistrationCheck::Kind::notRegistered:
        co_await registerThenAuthorize(std::move(project));
        co_return;
    case RegistrationCheck::Kind::live:
        break;
    }
    // A confirmed pass authorizes whatever live status the fresh inspection found, connected
    // included.
    if (confirmed) {
        co_await m_authorizer.authorize(project.mcpName);
        co_return;
    }
    // For example, a connected server on a plain Connect needs nothing. needsAuth, or any status
    // on Re-authenticate, leads to the question.
    if (check.status == ConnectionStatus::connected && !reauthenticate)
        co_return;
    askToReauthenticate(project, check.status);
}

// The title carries the project title cut by sanitizedForDisplay to kShownTitleLength.
void ConnectFlow::askToReauthenticate(const Project &project, ConnectionStatus status)
{
    ConfirmRequest question;
    question.title = QStringLiteral("Re-authenticate ") + sanitizedForDisplay(project.title, kShownTitleLength)
        + u'?';
    question.message = reauthenticateMessage(status);
    question.confirmLabel = QStringLiteral("Re-authenticate");
    question.icon = QStringLiteral("globe-app-network");
    // The answer can come after the application began to quit; the second pass inspects again.
    question.action = [flow = QPointer<ConnectFlow>(this), project] {
        if (flow)
            (void)flow->connectProject(project, true, true);
    };
    m_services.confirms.present(std::move(question));
}

QCoro::Task<> ConnectFlow::registerThenAuthorize(Project project)
{
    const QString name = project.mcpName;
    QPointer<ConnectFlow> alive(this);
    // Built before the await: GCC 12 destroys a lambda made inside a co_await expression twice.
    std::function<void(bool)> marking = [this, name](bool running) { m_state.setBusy(name, running); };
    const QString failurePrefix = QStringLiteral("Couldn't register: ");
    const ServerRegistration registration =
        co_await registerAndRecord(*this, m_services, name, failurePrefix, std::move(marking));
    if (!alive)
        co_return;
    // The project's issue is cleared only when the registration was recorded.
    if (registration == ServerRegistration::recorded)
        (void)m_services.projectStore.setIssue(std::nullopt, name);
    // The state is refreshed even after a failed registration, so the list shows what the registry
    // now holds. Authorization follows only a recorded registration.
    co_await m_state.refresh(true);
    if (!alive || registration != ServerRegistration::recorded)
        co_return;
    co_await m_authorizer.authorize(name);
}
