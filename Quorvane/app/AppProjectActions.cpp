// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppProjectActions.h"

#include "app/AppModel.h"

// Every task below is dropped once started: a started QCoro task runs on by itself, and each flow
// checks after its waits that it is still current.

AppProjectActions::AppProjectActions(AppModel &model, QObject *parent)
    : ProjectActions(parent)
    , m_model(model)
{
}

// Hands the request to the model's confirm queue by move, so this object keeps no copy once it
// returns.
void AppProjectActions::present(ConfirmRequest request)
{
    m_model.confirms().present(std::move(request));
}

// Each entry is stamped with the model clock's current time, not a time supplied by the caller.
void AppProjectActions::record(const QString &area, const QString &message)
{
    m_model.errorLog().record(area, message, m_model.clock().now());
}

// The store is addressed by the project's id alone and its SaveResult is passed back unchanged, so
// the caller decides how to report a failed save.
LocalStore::SaveResult AppProjectActions::setTitle(const Project &project, const QString &title)
{
    return m_model.projectStore().setTitle(project.id, title);
}

void AppProjectActions::connectProject(const Project &project, bool askWhenLive, bool authorizeAtOnce)
{
    (void)m_model.connecting().connectProject(project, askWhenLive, authorizeAtOnce);
}

void AppProjectActions::verifyScope(const QString &mcpName)
{
    (void)m_model.authorizer().scope().verifyScope(mcpName);
}

// Runs synchronously and leaves no task behind: the authorize flow only puts up a confirm, and
// does so only when the project has a pending site.
void AppProjectActions::moveProject(const Project &project)
{
    m_model.authorizer().moveProject(project);
}

// A project with no issue is passed on as an empty string.
void AppProjectActions::reviewRegistry(const Project &project)
{
    (void)m_model.refresher().reviewRegistry(project.id, project.issue.value_or(QString()));
}

void AppProjectActions::renameMCP(const Project &project, const QString &typed)
{
    (void)m_model.renamer().renameMCP(project, typed);
}

void AppProjectActions::unregisterMCP(const Project &project)
{
    (void)m_model.removal().unregisterMCP(project);
}

void AppProjectActions::removeProject(const Project &project)
{
    (void)m_model.removal().removeProject(project);
}

// The callback passed after the MCP name does nothing, so no follow-up step runs once a card's
// connect completes.
void AppProjectActions::connectPublishing(const PublishConnect &connect)
{
    // A card's connect is always asked about when the site already has access.
    (void)m_model.publishing().connectPublishing({connect.siteID, connect.siteName, connect.label, connect.mcpName, [] {}},
                                           false);
}

// An empty MCP name becomes std::nullopt, so the flow cannot tell an empty name from no name.
void AppProjectActions::disconnectPublishing(const QString &siteID, const QString &mcpName)
{
    (void)m_model.publishing().disconnectPublishing(siteID, mcpName.isEmpty() ? std::nullopt
                                                                         : std::optional<QString>(mcpName));
}

// The reverse of disconnectPublishing: an absent site ID or MCP name reaches the flow as an empty
// string.
bool AppProjectActions::refuseWhileRevocationPending(const std::optional<QString> &siteID, const QString &label,
                                                     const std::optional<QString> &mcpName)
{
    return m_model.publishing().refuseWhileRevocationPending(siteID.value_or(QString()), label,
                                                             mcpName.value_or(QString()));
}

void AppProjectActions::offerWebflowConnectionReset()
{
    m_model.publishing().offerWebflowConnectionReset();
}

// Returns the removal flow's text unchanged; this object keeps no state.
QString AppProjectActions::removalDescription(const Project &project)
{
    return m_model.removal().removalDescription(project);
}
