// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "cli/StatusQueries.h"
#include "model/Connection.h"
#include "model/UnrecognizedServer.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

/**
 * @brief What the flows read and change of the application model's own state: Claude's registry
 * as the panel's lists show it, the names being worked on, the refresh, claude's own sign-in and
 * whether the panel is showing.
 *
 * The application model implements it; the lists change only through it, so the views' rows
 * always follow.
 */
class ModelState
{
public:
    virtual ~ModelState() = default;

    /// The managed servers as of the last good registry read, in the reader's order.
    [[nodiscard]] virtual const QList<Connection> &connections() const = 0;
    virtual void setConnections(QList<Connection> connections) = 0;
    /// Sets the live status of the first connection named `name`; nothing when none is.
    virtual void setConnectionStatus(const QString &name, ConnectionStatus status) = 0;
    [[nodiscard]] virtual const QList<UnrecognizedServer> &unrecognized() const = 0;
    virtual void setUnrecognized(QList<UnrecognizedServer> servers) = 0;

    /// The names a flow is working on.
    [[nodiscard]] virtual const QSet<QString> &busy() const = 0;
    virtual void setBusy(const QString &name, bool busy) = 0;
    /// Records that a flow has first-hand evidence of a connection's state, so that a status check
    /// already running cannot overwrite what the flow found.
    virtual void noteEvidence(const QString &name) = 0;
    /// Reads Claude's registry again and brings everything in line with it; false, changing
    /// nothing, when another refresh is under way and `force` is not set.
    virtual QCoro::Task<bool> refresh(bool force) = 0;
    /// A forced refresh that returns once the registry is read and applied: a run waits on no
    /// server's live status check, which may hang until its time limit.
    virtual QCoro::Task<> refreshRegistry() = 0;

    /// Whether the claude tool itself is signed in, as last learnt.
    [[nodiscard]] virtual const ClaudeCLI::AuthStatus &claudeAuth() const = 0;
    /// What a flow learnt of the sign-in; it outdates every check still on its way.
    virtual void setClaudeAuth(const ClaudeCLI::AuthStatus &status) = 0;

    [[nodiscard]] virtual bool panelIsOpen() const = 0;
};
