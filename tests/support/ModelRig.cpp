// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ModelRig.h"

#include "backend/BackendClient.h"
#include "backend/BackendSession.h"
#include "foundation/StoreFile.h"

#include <QFileInfo>
#include <QJsonDocument>

// The answer is keyed on the argument text "mcp get" and returns exit code 0. A test that needs a
// different answer can register its own through `claude.answer` after construction.
ModelRig::ModelRig()
{
    // Discovery asks for the version; a status check needs an answer to say anything.
    claude.answer(QStringLiteral("mcp get"), {"Status: ✔ Connected\n", {}, 0, false, std::nullopt});
    // `signIn()` calls this again, along with the other routes it sets up. A model built with
    // Backend::cloud can therefore reach this route even when the test never signs in.
    backend.serveScheduledPublishing();
}

ModelRig::~ModelRig()
{
    // The panel's state was built over `*model`, so it has to go before the model does.
    panel.reset();
    // A refresh still under way would end against a model that is gone.
    if (model && !QTest::qWaitFor([this] { return !model->isRefreshing(); }, 10000))
        qWarning("a refresh was still running when the test ended");
    // Resetting here, inside the destructor body, ends the model while every other member still
    // exists. That includes `m_refusedFiles`, the fakes and the waits it was built over.
    model.reset();
}

AppModel &ModelRig::build(Backend backendUse, const Adjust &adjust)
{
    AppModel::Environment environment;
    environment.systemLog = &systemLog;
    environment.driver = claude.configuration();
    environment.driver.registryPath = registryPath();
    // Each wait is its own stoppable delay drawn from the same `time`. The test moves all of them
    // through that one member.
    environment.pillDelay = time.stoppableDelay();
    environment.clock = &clock;
    environment.accountPause = time.stoppableDelay();
    environment.schedulePollDelay = time.stoppableDelay();
    environment.claudeSearchDelay = time.stoppableDelay();
    environment.errorReportDelay = time.stoppableDelay();
    // Only the file name is matched, not the folder. Refusing "connections.json" therefore hits
    // that file wherever the store keeps it. The refusal set is checked before the `refuseWrite`
    // predicate. A refused write returns the message without touching the disk, and any other
    // write goes to the real atomic writer.
    environment.storeWriter = [this](const QByteArray &bytes, const QString &path) -> std::optional<QString> {
        const QString file = QFileInfo(path).fileName();
        if (m_refusedFiles.contains(file) || (refuseWrite && refuseWrite(file, bytes)))
            return QStringLiteral("No space left on device");
        return StoreFile::writeAtomically(bytes, path);
    };
    // Fixed values for the operating system, login item and version, so the model sees the same
    // environment on every machine that runs the tests.
    environment.operatingSystem = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    environment.settingsFile = settingsFile();
    environment.loginItem = LoginItem(QStringLiteral("quorvane"), QStringLiteral("/usr/bin/quorvane"),
                                      home.filePath(QStringLiteral("autostart")));
    environment.version = QStringLiteral("2.0.0");
    // `adjust` runs after the defaults above but before the cloud block. For Backend::cloud, the
    // backend, session storage and network check below replace whatever `adjust` put in those
    // fields.
    if (adjust)
        adjust(environment);
    if (backendUse == Backend::cloud) {
        environment.backend = BackendConfiguration{backend.url(), FakeBackend::publishableKey};
        // The fake backend issues the session and the manual clock's current time stamps it. The
        // session is stored under the client's own key, so the model finds it at start as if from
        // an earlier launch. The result of `fromAuthReply` is dereferenced without a check.
        sessions.items.insert(BackendClient::sessionKey,
                              BackendSession::fromAuthReply(backend.issueSession(), clock.now())->toStored());
        environment.sessionStorage = &sessions;
        environment.networkUp = [] { return true; };
    }
    // Calling `build()` a second time replaces the model, and the earlier one is destroyed at this
    // assignment.
    model = std::make_unique<AppModel>(std::move(environment));
    return *model;
}

PanelState &ModelRig::panelState()
{
    // Needs `build()` to have run first, since `*model` is dereferenced. Later calls return the
    // same state even if the model has since been rebuilt.
    if (!panel)
        panel = std::make_unique<PanelState>(*model, clock, time.stoppableDelay());
    return *panel;
}

QByteArray ModelRig::registry(const QStringList &user, const QMap<QString, QStringList> &folders)
{
    // Every server, user or local, gets the same entry for `endpoint`. For example,
    // `registry({"a"}, {{"/w", {"b"}}})` hands `claudeRegistry` user servers {a} and local servers
    // {"/w": {b}}.
    const auto servers = [](const QStringList &names) {
        QJsonObject entries;
        for (const QString &name : names)
            entries.insert(name, httpEntry(endpoint));
        return entries;
    };
    QJsonObject local;
    for (auto it = folders.cbegin(); it != folders.cend(); ++it)
        local.insert(it.key(), servers(it.value()));
    return claudeRegistry(servers(user), local);
}

QStringList ModelRig::registeredNames() const
{
    // A missing or unreadable file gives empty bytes, which parse to a null document. The chain
    // then yields an empty object and an empty list rather than failing.
    return QJsonDocument::fromJson(fileBytes(registryPath()))
        .object()
        .value(QStringLiteral("mcpServers"))
        .toObject()
        .keys();
}

QStringList ModelRig::registration(const QString &name)
{
    // The exact argument list the model must pass. Tests compare it with entries from `callsOf` or
    // `registryCalls`.
    return {QStringLiteral("mcp"),     QStringLiteral("add"),  QStringLiteral("--transport"), QStringLiteral("http"),
            QStringLiteral("--scope"), QStringLiteral("user"), name,                          endpoint};
}

QStringList ModelRig::removal(const QString &name)
{
    return {QStringLiteral("mcp"), QStringLiteral("remove"), name, QStringLiteral("-s"), QStringLiteral("user")};
}

void ModelRig::answerRemoval(const QString &name, const std::optional<QByteArray> &registryAfter)
{
    // The answer is keyed on "mcp remove <name>", so each server needs its own answer. It exits
    // with 0 and carries `registryAfter` through to the fake.
    claude.answer(QStringLiteral("mcp remove ") + name,
                  {"Removed MCP server " + name.toUtf8() + "\n", {}, 0, false, registryAfter});
}

void ModelRig::refuseRemoval(const QString &name, const QByteArray &output)
{
    // The output goes in the second field, with exit code 1 and no registry change.
    claude.answer(QStringLiteral("mcp remove ") + name, {{}, output, 1, false, std::nullopt});
}

QList<QStringList> ModelRig::callsOf(const QString &first, const QString &second) const
{
    QList<QStringList> found;
    for (const QStringList &call : claude.calls()) {
        // The size check keeps `at()` within range for calls with fewer than two arguments.
        // Matches keep the order in which claude was called.
        if (call.size() >= 2 && call.at(0) == first && call.at(1) == second)
            found.append(call);
    }
    return found;
}

QList<QStringList> ModelRig::registryCalls() const
{
    QList<QStringList> found;
    for (const QStringList &call : claude.calls()) {
        // The first two arguments are compared exactly, so "mcp add-json" or calls in another
        // order are not counted.
        if (call.size() > 1 && call.at(0) == u"mcp" && (call.at(1) == u"add" || call.at(1) == u"remove"))
            found.append(call);
    }
    return found;
}

bool ModelRig::refreshed()
{
    // `QCoro::waitFor` runs the event loop until the refresh task ends, then returns its result.
    return QCoro::waitFor(model->refresh(true));
}

QStringList ModelRig::logged(const QString &area) const
{
    QStringList messages;
    for (const ErrorEvent &event : model->errorLog().events()) {
        // The area must match exactly, and events keep the error log's order.
        if (event.area == area)
            messages.append(event.message);
    }
    return messages;
}

std::optional<Project> ModelRig::project(const QString &mcpName) const
{
    return model->projectStore().projectForMCPName(mcpName);
}

std::optional<ConnectionStatus> ModelRig::statusOf(const QString &name) const
{
    // The first connection with that name wins; `std::nullopt` means the model lists no such
    // connection.
    for (const Connection &connection : model->connections()) {
        if (connection.name == name)
            return connection.status;
    }
    return std::nullopt;
}

Project ModelRig::addProject(const QString &title, const std::optional<QString> &site)
{
    const auto made = model->projectStore().createProject(title);
    const Project *created = std::get_if<Project>(&made);
    // `createProject` answers with a variant. Anything but a Project ends the test at once.
    if (!created)
        qFatal("the project could not be created");
    // A truthy result from `setSiteId` is taken as failure. The project is read back afterwards so
    // that the returned copy carries the bound site.
    if (site && model->projectStore().setSiteId(created->id, site))
        qFatal("the project could not be bound to its site");
    return *model->projectStore().projectForMCPName(created->mcpName);
}

void ModelRig::addMeta(const QString &name, const QString &siteName)
{
    ConnectionMeta meta;
    // Added one minute and verified half a minute before the clock's present, so verification
    // always follows addition.
    meta.addedAt = ReferenceSeconds::Instant(clock.now().addSecs(-60));
    meta.verifiedAt = ReferenceSeconds::Instant(clock.now().addSecs(-30));
    meta.sites = QList<SiteRef>{SiteRef{siteName, QStringLiteral("site-1"), std::nullopt}};
    meta.source = QStringLiteral("model");
    // The whole map is read, this entry inserted (replacing any of the same name) and the whole
    // map saved back. A truthy result from `save` is taken as failure.
    QMap<QString, ConnectionMeta> connections = model->connectionStore().connections();
    connections.insert(name, meta);
    if (model->connectionStore().save(connections))
        qFatal("the metadata could not be saved");
}

void ModelRig::bindCloud()
{
    ScheduleStore &schedules = model->scheduleStore();
    // The order matters: the store gets the account's client, then the user, and only then reads
    // its queue once. A false result from that read ends the test.
    schedules.attachClient(model->account().client());
    schedules.bindAccount(backend.userId);
    if (!QCoro::waitFor(schedules.refreshQueue()))
        qFatal("the first queue read was not applied");
}

bool ModelRig::signIn(const QJsonArray &grants, const QJsonArray &recoveryAttempts)
{
    backend.serveScheduledPublishing();
    backend.servePublishEvents();
    // The routes are set before the bootstrap starts, so its first requests already find them.
    backend.setUserTable(QStringLiteral("site_publish_grants"), [grants](const QUuid &) { return grants; });
    backend.route("GET", QStringLiteral("/rest/v1/oauth_states"), [recoveryAttempts](const FakeHttpServer::Request &request) {
        // Only a query naming recovery_required gets `recoveryAttempts`; every other read of that
        // table gets an empty array.
        const bool recovery = request.query.contains(QStringLiteral("recovery_required"));
        return FakeHttpServer::Reply::json(200, recovery ? recoveryAttempts : QJsonArray());
    });
    model->cloud().startCloudBootstrap();
    // The three waits run in turn, up to 10 s each. `&&` stops at the first one that times out, so
    // false comes back without waiting on the rest.
    return QTest::qWaitFor([this] { return model->cloud().cloudAuthUserID() == backend.userId; }, 10000)
        && QTest::qWaitFor([this] { return model->publishAccess().hasLoadedOnce(); }, 10000)
        && QTest::qWaitFor([this] { return model->cloud().cloudRefreshTask()->finished; }, 10000);
}

QList<QJsonObject> ModelRig::rpcCalls(const QString &function) const
{
    QList<QJsonObject> bodies;
    // Only POSTs to "/rest/v1/rpc/<function>" are collected, in the order the fake backend kept
    // them, each body parsed as JSON.
    for (const FakeHttpServer::Request &request : backend.requests("POST", QStringLiteral("/rest/v1/rpc/") + function))
        bodies.append(request.json());
    return bodies;
}

QJsonObject ModelRig::grant(const QString &site, const QString &name)
{
    // The timestamp is fixed, so replies built from it compare equal across runs.
    return {{QStringLiteral("site_id"), site},
            {QStringLiteral("site_name"), name},
            {QStringLiteral("domains"), QJsonArray()},
            {QStringLiteral("created_at"), QStringLiteral("2026-01-15T09:00:00+00:00")},
            {QStringLiteral("connection_status"), QStringLiteral("active")}};
}

QJsonObject ModelRig::recoveryAttempt(const QString &site, const QString &name)
{
    // The state is derived from the site, so attempts for different sites stay distinct.
    return {{QStringLiteral("state"), QStringLiteral("state-") + site},
            {QStringLiteral("site_id"), site},
            {QStringLiteral("site_name"), name},
            {QStringLiteral("created_at"), QStringLiteral("2026-01-15T09:00:00+00:00")},
            {QStringLiteral("provider"), QStringLiteral("webflow_mcp")}};
}
