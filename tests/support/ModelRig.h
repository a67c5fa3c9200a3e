// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "app/AppModel.h"
#include "shell/PanelState.h"
#include "support/FakeBackend.h"
#include "support/FakeClaude.h"
#include "support/ManualClock.h"
#include "support/ManualDelay.h"
#include "support/MemorySessionStorage.h"
#include "support/MemorySystemLog.h"
#include "support/RegistryJson.h"
#include "support/StoreTesting.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

/**
 * @brief A real application model over a temporary home, for the tests of the flows and the
 * panel: the scripted claude first on PATH, a clock and waits the test moves, a system log that
 * keeps its lines, stores that write for real except where the test refuses, and, when asked, the
 * hosted backend played on loopback with a session of its user in the keyring.
 *
 * Build a fresh one per test function: write what the model finds at its start into `home`, then
 * `build()` it. Members go in reverse order of need: the panel's state goes first, then the model,
 * then the fakes it talks to, and the waits last, ending what still waits on them.
 */
class ModelRig
{
public:
    enum class Backend { none, cloud };
    using Adjust = std::function<void(AppModel::Environment &)>;

    static inline const QString endpoint = QStringLiteral("https://mcp.webflow.com/mcp");

    ModelRig();
    ~ModelRig();
    ModelRig(const ModelRig &) = delete;
    ModelRig &operator=(const ModelRig &) = delete;

    /// Builds the model, configured with the backend and its stored session for Backend::cloud;
    /// @p adjust changes its parts beyond these (an error gateway, release notes, …).
    AppModel &build(Backend backend = Backend::none, const Adjust &adjust = {});
    /// The panel's state over the model, built on the first call.
    PanelState &panelState();

    [[nodiscard]] QString registryPath() const { return home.filePath(QStringLiteral(".claude.json")); }
    [[nodiscard]] QString settingsFile() const { return home.filePath(QStringLiteral("settings.ini")); }
    /// ~/.claude.json with user-scope servers of these names and, per folder, local-scope ones.
    [[nodiscard]] static QByteArray registry(const QStringList &user, const QMap<QString, QStringList> &folders = {});
    void writeRegistry(const QByteArray &content) const { putFile(registryPath(), content); }
    /// The user-scope server names ~/.claude.json holds now.
    [[nodiscard]] QStringList registeredNames() const;

    /// The arguments that register or unregister a server at the user's scope.
    [[nodiscard]] static QStringList registration(const QString &name);
    [[nodiscard]] static QStringList removal(const QString &name);
    /// claude's answer to removing one server: success, leaving the registry as given, or without
    /// the server as the real tool does.
    void answerRemoval(const QString &name, const std::optional<QByteArray> &registryAfter = std::nullopt);
    /// claude's answer to removing one server: a failure with this output.
    void refuseRemoval(const QString &name, const QByteArray &output);
    /// The calls of the scripted claude whose first two arguments are these.
    [[nodiscard]] QList<QStringList> callsOf(const QString &first, const QString &second) const;
    /// The calls made to claude that change a registration.
    [[nodiscard]] QList<QStringList> registryCalls() const;

    /// Refuses every later write of the store file of that name (connections.json, sites.json, …).
    void refuseWrites(const QString &file) { m_refusedFiles.insert(file); }
    /// Refuses a store's write when it answers true for the file's name and the bytes.
    std::function<bool(const QString &file, const QByteArray &bytes)> refuseWrite;

    /// Runs a refresh to its end.
    [[nodiscard]] bool refreshed();
    /// The messages the error log kept under the area, oldest first.
    [[nodiscard]] QStringList logged(const QString &area) const;
    /// The project with that server name.
    [[nodiscard]] std::optional<Project> project(const QString &mcpName) const;
    [[nodiscard]] std::optional<ConnectionStatus> statusOf(const QString &name) const;
    /// A new project titled @p title, bound to @p site when one is given.
    Project addProject(const QString &title, const std::optional<QString> &site = std::nullopt);
    /// Verified metadata of a connection reaching one site.
    void addMeta(const QString &name, const QString &siteName = QStringLiteral("Acme"));

    /// The schedule store works for the signed-in user in the cloud, after one read of its queue.
    void bindCloud();
    /// Applies the stored session as the launch does and waits until the first cloud refresh
    /// it starts has read everything; false when it does not. The backend serves the queue, the
    /// history and the events from its own fields, the @p grants, and the @p recoveryAttempts as
    /// the OAuth attempts waiting for a reset.
    [[nodiscard]] bool signIn(const QJsonArray &grants = {}, const QJsonArray &recoveryAttempts = {});
    /// The bodies of the calls made to a backend function, oldest first.
    [[nodiscard]] QList<QJsonObject> rpcCalls(const QString &function) const;
    /// A grant of publishing access to @p site, as the grants table answers it.
    [[nodiscard]] static QJsonObject grant(const QString &site, const QString &name);
    /// An OAuth attempt of @p site that Webflow may have authorized without telling the backend.
    [[nodiscard]] static QJsonObject recoveryAttempt(const QString &site, const QString &name);

    ManualDelay time;
    TempHome home;
    FakeClaude claude{home};
    FakeBackend backend;
    MemorySessionStorage sessions;
    MemorySystemLog systemLog;
    ManualClock clock;
    std::unique_ptr<AppModel> model;
    /// The panel's state once `panelState()` built it.
    std::unique_ptr<PanelState> panel;

private:
    // The destructor lets the panel's state and the model go first, by hand: the model's writer
    // reads the refusals.
    QSet<QString> m_refusedFiles;
};

/// Runs a model task to its end on the event loop, as the panel's task would.
template <typename T>
T finished(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
