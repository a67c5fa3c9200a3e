// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "account/AccountModel.h"
#include "app/ActivityCenter.h"
#include "app/ConfirmQueue.h"
#include "app/ConnectingPill.h"
#include "app/FlowServices.h"
#include "app/ModelState.h"
#include "app/RenameFlow.h"
#include "cli/ClaudeDriver.h"
#include "cli/RegistryReader.h"
#include "model/ConnectionStore.h"
#include "model/ErrorLog.h"
#include "model/PageStatusStore.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"
#include "model/UserDefaults.h"
#include "publishing/PublishAccessStore.h"
#include "scheduling/ScheduleStore.h"
#include "support/FakeClaude.h"
#include "support/ManualClock.h"
#include "support/ManualDelay.h"
#include "support/MemorySessionStorage.h"
#include "support/MemorySystemLog.h"
#include "support/RegistryJson.h"
#include "support/StoreTesting.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QTest>

namespace {

const QString kOld = QStringLiteral("webflow-acme");
const QString kNew = QStringLiteral("webflow-acme-co");

// The model's own state as a flow sees it, kept in memory: the names it marks and the refreshes
// it asks for, which only the application model would carry out.
class RecordedState final : public ModelState
{
public:
    [[nodiscard]] const QList<Connection> &connections() const override { return m_connections; }
    void setConnections(QList<Connection> connections) override { m_connections = std::move(connections); }
    void setConnectionStatus(const QString &name, ConnectionStatus status) override
    {
        for (Connection &connection : m_connections) {
            if (connection.name == name) {
                connection.status = status;
                return;
            }
        }
    }
    [[nodiscard]] const QList<UnrecognizedServer> &unrecognized() const override { return m_unrecognized; }
    void setUnrecognized(QList<UnrecognizedServer> servers) override { m_unrecognized = std::move(servers); }
    [[nodiscard]] const QSet<QString> &busy() const override { return m_busy; }
    void setBusy(const QString &name, bool busy) override
    {
        if (busy) {
            m_busy.insert(name);
            marked.append(name);
        } else {
            m_busy.remove(name);
        }
    }
    void noteEvidence(const QString &) override {}
    QCoro::Task<bool> refresh(bool force) override
    {
        refreshes.append(force);
        co_return true;
    }
    QCoro::Task<> refreshRegistry() override { co_await refresh(true); }
    [[nodiscard]] const ClaudeCLI::AuthStatus &claudeAuth() const override { return m_claudeAuth; }
    void setClaudeAuth(const ClaudeCLI::AuthStatus &status) override { m_claudeAuth = status; }
    [[nodiscard]] bool panelIsOpen() const override { return false; }

    /// Every name marked busy, in order.
    QStringList marked;
    /// Whether each refresh asked for was forced, in order.
    QList<bool> refreshes;

private:
    QList<Connection> m_connections;
    QList<UnrecognizedServer> m_unrecognized;
    QSet<QString> m_busy;
    ClaudeCLI::AuthStatus m_claudeAuth;
};

// Every service a flow may be given, each the real one over a temporary home, with the claude
// stand-in on the driver's path and no backend. Members go in order of need, so the services go
// before the fakes they talk to.
struct Services
{
    TempHome home;
    FakeClaude claude{home};
    ManualClock clock;
    ManualDelay time;
    MemorySystemLog systemLog;
    MemorySessionStorage sessions;
    ErrorLog errorLog{systemLog};
    ClaudeCLI::ClaudeDriver driver{[this] {
        ClaudeCLI::DriverConfiguration configuration = claude.configuration();
        configuration.registryPath = registryPath();
        return configuration;
    }()};
    ConnectingPill pill{time.stoppableDelay()};
    ConnectionStore connections{home.path(), environment()};
    ProjectStore projects{home.path(), environment()};
    SiteDirectory sites{home.path(), environment()};
    ScheduleStore schedules{errorLog, clock, home.path(), time.stoppableDelay()};
    PublishAccessStore publishAccess{errorLog, clock, home.path(), pill, std::nullopt};
    PageStatusStore pageStatus;
    AccountModel account{std::nullopt, [this] {
                             AccountModel::Environment environment;
                             environment.storageFolder = home.path();
                             environment.clock = &clock;
                             environment.errorLog = &errorLog;
                             environment.sessionStorage = &sessions;
                             environment.pause = time.stoppableDelay();
                             environment.networkUp = [] { return false; };
                             return environment;
                         }()};
    ActivityCenter activity{driver, clock};
    ConfirmQueue confirms;
    UserDefaults defaults{home.filePath(QStringLiteral("settings.ini"))};

    [[nodiscard]] FlowServices value()
    {
        return {errorLog, clock, driver, connections, projects, sites, schedules, publishAccess,
                pageStatus, account, activity, confirms, pill, defaults};
    }
    [[nodiscard]] LocalStore::Environment environment() { return {clock, errorLog.recorder()}; }
    [[nodiscard]] QString registryPath() const { return home.filePath(QStringLiteral(".claude.json")); }
    [[nodiscard]] QStringList registered() const
    {
        QStringList names;
        for (const ClaudeCLI::RegisteredServer &server : ClaudeCLI::readRegistry(registryPath()).servers)
            names.append(server.name);
        return names;
    }
};

} // namespace

// A flow is built from the services value and the model's state alone: no application model
// stands behind it, and its work still reaches claude, the stores and the error log.
class tst_FlowServices : public QObject
{
    Q_OBJECT

private slots:
    void aRenameRunsOnTheServicesAlone_data()
    {
        QTest::addColumn<bool>("removalFails");
        QTest::addColumn<QString>("name");       // the project's server name afterwards
        QTest::addColumn<QStringList>("registered");
        QTest::addColumn<QString>("issue");      // the project's issue afterwards
        QTest::addColumn<QStringList>("logged"); // "area: message" lines of the error log
        QTest::addColumn<QStringList>("marked"); // the names marked busy, in order

        // Renamed, the project is busy under its new name too until the flow ends.
        QTest::newRow("renamed") << false << kNew << QStringList{kNew} << "" << QStringList{} << QStringList{kOld, kNew};
        QTest::newRow("old registration stays")
            << true << kOld << QStringList{kOld}
            << "Rename not applied: the old registration couldn't be removed. Error: server is busy"
            << QStringList{QStringLiteral("rename: Error: server is busy")} << QStringList{kOld};
    }

    void aRenameRunsOnTheServicesAlone()
    {
        QFETCH(bool, removalFails);
        QFETCH(QString, name);
        QFETCH(QStringList, registered);
        QFETCH(QString, issue);
        QFETCH(QStringList, logged);
        Services services;
        putFile(services.registryPath(), claudeRegistry({{kOld, httpEntry()}}));
        const auto made = services.projects.createProject(QStringLiteral("Acme"));
        QVERIFY(std::holds_alternative<Project>(made));
        const Project project = std::get<Project>(made);
        QCOMPARE(project.mcpName, kOld);
        ConnectionMeta meta;
        meta.addedAt = ReferenceSeconds::Instant(services.clock.now().addSecs(-60));
        QVERIFY(!services.connections.save({{kOld, meta}}));
        const FakeClaude::Reply removed{"Removed MCP server\n", {}, 0, false, std::nullopt};
        const FakeClaude::Reply busy{{}, "Error: server is busy\n", 1, false, std::nullopt};
        services.claude.answer(QStringLiteral("mcp remove ") + kOld, removalFails ? busy : removed);
        services.claude.answer(QStringLiteral("mcp add"), {"Added HTTP MCP server\n", {}, 0, false, std::nullopt});
        RecordedState state;
        RenameFlow flow(services.value(), state);

        QCoro::waitFor(flow.renameMCP(project, QStringLiteral("Acme Co")));

        QCOMPARE(services.registered(), registered);
        const std::optional<Project> after = services.projects.project(project.id);
        QVERIFY(after);
        QCOMPARE(after->mcpName, name);
        QCOMPARE(after->issue.value_or(QString()), issue);
        QVERIFY(!after->registryIntent);
        QCOMPARE(services.connections.connections().keys(), QStringList{name});
        QCOMPARE(services.connections.connections().value(name).addedAt, meta.addedAt);
        QTEST(state.marked, "marked");
        QVERIFY(state.busy().isEmpty());
        QCOMPARE(state.refreshes, QList<bool>{true});
        QStringList entries;
        for (const ErrorEvent &event : services.errorLog.events())
            entries.append(event.area + QStringLiteral(": ") + event.message);
        QCOMPARE(entries, logged);
    }
};

QTEST_MAIN(tst_FlowServices)
#include "tst_FlowServices.moc"
