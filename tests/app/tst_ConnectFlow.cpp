// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ModelRig.h"

using namespace std::chrono_literals;

namespace {

using Check = ConnectFlow::RegistrationCheck;
using Kind = ConnectFlow::RegistrationCheck::Kind;
using Reply = FakeClaude::Reply;

// The MCP server name that the managed project uses in every test, and the third argument expected
// in each `mcp get` call.
const QString kAcme = QStringLiteral("webflow-acme");

// Builds a successful reply whose standard output is a single `Status:` line, with empty standard
// error, exit code 0, and the remaining bool and optional fields left false and empty.
Reply statusLine(const QByteArray &status)
{
    return {"Status: " + status + "\n", {}, 0, false, std::nullopt};
}

// A failing reply with exit code 1 that reports the server as absent but leaves the registry file
// as it is. The "missing and gone from the file" row copies it and sets `registryAfter` to make
// the entry disappear.
const Reply kNoSuchServer{{}, "No MCP server found with name: webflow-acme\n", 1, false, std::nullopt};

// A notice or question as the test compares it.
struct Shown
{
    QString title;
    QString message;
    QString icon;
    bool isNotice = false;
    // The defaulted comparison compares all four fields, so QCOMPARE can compare two
    // `std::optional<Shown>` values directly.
    friend bool operator==(const Shown &, const Shown &) = default;
};

// Reads the model's current confirm request and reduces it to the fields the tests compare. The
// const is cast away only to reach `confirms()`.
std::optional<Shown> shown(const AppModel &model)
{
    const std::optional<ConfirmRequest> request = const_cast<AppModel &>(model).confirms().current();
    if (!request)
        return std::nullopt;
    // A request without an icon becomes an empty string, so it compares equal to a request whose
    // icon is empty.
    return Shown{request->title, request->message, request->icon.value_or(QString()), request->isNotice};
}

// Failure text for QCOMPARE. The string is allocated with `qstrdup` because QTest deletes what
// `toString` returns, and the four fields are joined with " | ".
char *toString(const std::optional<Shown> &value)
{
    if (!value)
        return qstrdup("none");
    const QStringList parts{value->title, value->message, value->icon,
                            value->isNotice ? QStringLiteral("notice") : QStringLiteral("question")};
    return qstrdup(qPrintable(parts.join(QStringLiteral(" | "))));
}

} // namespace

namespace QTest {
// This QTest specialization makes QCOMPARE print `std::optional<Shown>` values through the helper
// above instead of its default output.
template <>
inline char *toString(const std::optional<Shown> &value)
{
    return ::toString(value);
}
} // namespace QTest

// Connect asks Claude's registry about the project's server at this moment, never passes a name
// to claude that an unmanaged entry holds, and asks before replacing an authorization.
class tst_ConnectFlow : public QObject
{
    Q_OBJECT

private:
    /// A model that manages webflow-acme as its project "Acme", after a refresh.
    static void manageAcme(ModelRig &rig)
    {
        // Writes a registry with one HTTP entry under the name, then refreshes so the model adopts
        // it as a project.
        rig.writeRegistry(claudeRegistry({{kAcme, httpEntry()}}));
        QVERIFY(rig.refreshed());
        QVERIFY(rig.project(kAcme));
        const std::optional<Project> adopted = rig.project(kAcme);
        // The test treats an empty result from `setTitle` as success; the title "Acme" is what the
        // re-authentication question later shows.
        QVERIFY(!rig.model->projectStore().setTitle(adopted->id, QStringLiteral("Acme")));
    }

    static Check inspect(ModelRig &rig, const QString &name)
    {
        // Blocks on the inspection coroutine until it finishes, so each caller gets a finished
        // `Check`.
        return QCoro::waitFor(rig.model->connecting().inspectRegistration(name));
    }

    static void connectAcme(ModelRig &rig, bool reauthenticate = false)
    {
        const std::optional<Project> project = rig.project(kAcme);
        QVERIFY(project);
        // Runs the whole connect coroutine to its end, including any question it raises, before
        // the test looks at the model.
        QCoro::waitFor(rig.model->connecting().connectProject(*project, reauthenticate, false));
    }

    static QString attention(UnrecognizedServer::Reason reason) { return ConnectFlow::attentionMessage(reason); }

private slots:
    void inspection_data()
    {
        // `statusQueries` is the exact number of `mcp get` calls expected, `row` is the model's
        // status for the name afterwards (empty when it has no row), and `notice` is the notice
        // left open.
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<QList<Reply>>("answers");
        QTest::addColumn<Check>("expected");
        QTest::addColumn<std::optional<ConnectionStatus>>("row");
        QTest::addColumn<int>("statusQueries");
        QTest::addColumn<std::optional<Shown>>("notice");

        // The registry that matches the project, so inspection goes on to ask for live status.
        const QByteArray managed = claudeRegistry({{kAcme, httpEntry()}});
        const QList<Reply> connected{statusLine("✔ Connected")};
        const QString folder = QStringLiteral("/srv/site");
        const QString attentionTitle = QStringLiteral("This MCP registration needs attention");

        QTest::newRow("connected") << managed << connected << Check{Kind::live, ConnectionStatus::connected}
                                   << std::optional(ConnectionStatus::connected) << 1 << std::optional<Shown>();
        // A failed first answer makes the inspection ask a second time, and the second answer
        // decides the result.
        QTest::newRow("failed, then connected")
            << managed << QList<Reply>{statusLine("✘ failed"), statusLine("✔ Connected")}
            << Check{Kind::live, ConnectionStatus::connected} << std::optional(ConnectionStatus::connected) << 2
            << std::optional<Shown>();
        // One answer serves both queries, so an unknown status is asked about twice and is still
        // reported as live and unknown.
        QTest::newRow("unknown twice") << managed << QList<Reply>{statusLine("?")}
                                       << Check{Kind::live, ConnectionStatus::unknown}
                                       << std::optional(ConnectionStatus::unknown) << 2 << std::optional<Shown>();
        // Needs-authentication is taken as final after a single query.
        QTest::newRow("needs authentication asked once")
            << managed << QList<Reply>{statusLine("△ Needs authentication")}
            << Check{Kind::live, ConnectionStatus::needsAuth} << std::optional(ConnectionStatus::needsAuth) << 1
            << std::optional<Shown>();
        // A not-found answer while the file still lists the entry is reported as live with an
        // unknown status, and the row is kept.
        QTest::newRow("missing but still in the file")
            << managed << QList<Reply>{kNoSuchServer} << Check{Kind::live, ConnectionStatus::unknown}
            << std::optional(ConnectionStatus::unknown) << 1 << std::optional<Shown>();
        // The copy rewrites the registry to empty when it answers, so the inspection reads the
        // file again, reports `notRegistered` and drops the row.
        Reply vanishing = kNoSuchServer;
        vanishing.registryAfter = claudeRegistry({});
        QTest::newRow("missing and gone from the file")
            << managed << QList<Reply>{vanishing} << Check{Kind::notRegistered, ConnectionStatus::unknown}
            << std::optional<ConnectionStatus>() << 1 << std::optional<Shown>();
        // With no entry in the registry there is nothing to query, so zero `mcp get` calls are
        // expected.
        QTest::newRow("not registered") << claudeRegistry({}) << connected
                                        << Check{Kind::notRegistered, ConnectionStatus::unknown}
                                        << std::optional<ConnectionStatus>() << 0 << std::optional<Shown>();
        // Truncated JSON: the inspection returns a default `Check`, marks the row unknown and
        // shows the cloud-off notice without querying.
        QTest::newRow("unreadable registry")
            << QByteArray("{\"mcpServers\": ") << connected << Check{} << std::optional(ConnectionStatus::unknown) << 0
            << std::optional(Shown{QStringLiteral("Couldn't check Claude's MCP registry"),
                                   QStringLiteral("Quorvane couldn't safely determine whether webflow-acme is already "
                                                  "registered, so it did not add or authorize anything. Try again in "
                                                  "a moment."),
                                   QStringLiteral("cloud-off"), true});
        // An entry that exists only under a project folder is not queried. It produces the
        // project-scoped attention notice with the cloud-off icon.
        QTest::newRow("project-scoped")
            << claudeRegistry({}, {{folder, QJsonObject{{kAcme, httpEntry()}}}}) << connected << Check{}
            << std::optional<ConnectionStatus>() << 0
            << std::optional(Shown{attentionTitle, attention(UnrecognizedServer::Reason::projectScoped),
                                   QStringLiteral("cloud-off"), true});
        // A user entry hidden by a project-scoped entry of the same name gets the shadow reason
        // and the warning icon instead.
        QTest::newRow("shadowed by a project-scoped entry")
            << claudeRegistry({{kAcme, httpEntry()}}, {{folder, QJsonObject{{kAcme, httpEntry()}}}}) << connected
            << Check{} << std::optional<ConnectionStatus>() << 0
            << std::optional(Shown{attentionTitle, attention(UnrecognizedServer::Reason::localScopeShadow),
                                   QStringLiteral("warning-triangle"), true});
        // A user entry with the expected name but a different URL is treated as unexpected and is
        // never queried.
        QTest::newRow("another endpoint")
            << claudeRegistry({{kAcme, httpEntry(QStringLiteral("https://example.com/mcp"))}}) << connected << Check{}
            << std::optional<ConnectionStatus>() << 0
            << std::optional(Shown{attentionTitle, attention(UnrecognizedServer::Reason::unexpectedEndpoint),
                                   QStringLiteral("warning-triangle"), true});
    }

    void inspection()
    {
        QFETCH(QByteArray, registry);
        QFETCH(QList<Reply>, answers);
        QFETCH(Check, expected);
        QFETCH(std::optional<ConnectionStatus>, row);
        QFETCH(int, statusQueries);
        QFETCH(std::optional<Shown>, notice);
        ModelRig rig;
        rig.build();
        manageAcme(rig);
        // Overwrites the registry after the refresh in `manageAcme`, so the result depends on the
        // inspection reading the file again.
        rig.writeRegistry(registry);
        // `answerInTurn` hands out the listed replies in order to successive `mcp get` calls.
        rig.claude.answerInTurn(QStringLiteral("mcp get"), answers);
        // Calls made by the refresh are excluded, so only the inspection's queries are counted.
        const qsizetype before = rig.claude.calls().size();

        QCOMPARE(inspect(rig, kAcme), expected);

        QCOMPARE(rig.statusOf(kAcme), row);
        QCOMPARE(shown(*rig.model), notice);
        const QList<QStringList> queries = rig.claude.calls().mid(before);
        const QStringList query{QStringLiteral("mcp"), QStringLiteral("get"), kAcme};
        // Every query must be exactly `mcp get <name>`, repeated `statusQueries` times.
        QCOMPARE(queries, QList<QStringList>(statusQueries, query));
        // The name must leave the busy set whatever the outcome.
        QVERIFY(rig.model->busy().isEmpty());
        // The unmanaged entries follow the read at once, without a refresh.
        if (notice && notice->icon != u"cloud-off")
            QVERIFY(!rig.model->unrecognized().isEmpty());
    }

    // The row shows that it is being checked; a second inspection of the name meanwhile stops at
    // once, and an inspection of a name the model has no row for adds one.
    void busyWhileAsking()
    {
        ModelRig rig;
        rig.build();
        // There is no `manageAcme` and no refresh here, so the model has no row for the name until
        // the inspection adds one.
        rig.writeRegistry(claudeRegistry({{kAcme, httpEntry()}}));
        Reply held = statusLine("✔ Connected");
        // The reply is held back until `completeGrant`, which keeps the first inspection
        // suspended.
        held.awaitsGrant = true;
        rig.claude.answer(QStringLiteral("mcp get"), held);

        // The task is started but not awaited. The QTRY loop below spins the event loop until it
        // has marked the row as checking.
        QCoro::Task<Check> first = rig.model->connecting().inspectRegistration(kAcme);
        QTRY_COMPARE(rig.statusOf(kAcme), std::optional(ConnectionStatus::checking));
        QVERIFY(rig.model->busy().contains(kAcme));
        // A second inspection while the name is busy returns a default `Check` at once and makes
        // no call.
        QCOMPARE(inspect(rig, kAcme), Check{});
        rig.claude.completeGrant();
        QCOMPARE((QCoro::waitFor(std::move(first))), (Check{Kind::live, ConnectionStatus::connected}));
        QCOMPARE(rig.statusOf(kAcme), std::optional(ConnectionStatus::connected));
        QVERIFY(rig.model->busy().isEmpty());
        // Only the held query reached FakeClaude.
        QCOMPARE(rig.claude.calls().size(), 1);
    }

    void questionByStatus_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("reauthenticate");
        // An empty `asked` means connecting raises no question. Otherwise it is the status whose
        // message the question must carry.
        QTest::addColumn<std::optional<ConnectionStatus>>("asked");

        // A healthy server with no re-authentication request asks nothing.
        QTest::newRow("connected") << QByteArray("✔ Connected") << false << std::optional<ConnectionStatus>();
        QTest::newRow("connected, re-authenticate")
            << QByteArray("✔ Connected") << true << std::optional(ConnectionStatus::connected);
        QTest::newRow("needs authentication")
            << QByteArray("△ Needs authentication") << false << std::optional(ConnectionStatus::needsAuth);
        QTest::newRow("degraded")
            << QByteArray("✔ Connected · tools fetch failed") << false << std::optional(ConnectionStatus::degraded);
        // A failed server with re-authentication requested still asks before replacing the
        // authorization.
        QTest::newRow("failed") << QByteArray("✘ failed") << true << std::optional(ConnectionStatus::failed);
        QTest::newRow("unknown") << QByteArray("?") << false << std::optional(ConnectionStatus::unknown);
    }

    void questionByStatus()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, reauthenticate);
        QFETCH(std::optional<ConnectionStatus>, asked);
        ModelRig rig;
        rig.build();
        manageAcme(rig);
        // `answer` gives every `mcp get` the same reply.
        rig.claude.answer(QStringLiteral("mcp get"), statusLine(status));

        connectAcme(rig, reauthenticate);

        // When nothing is asked, no confirm request at all may be open.
        if (!asked) {
            QCOMPARE(shown(*rig.model), std::nullopt);
            return;
        }
        // The title uses the project title set by `manageAcme`, not the server name.
        QCOMPARE(shown(*rig.model), std::optional(Shown{QStringLiteral("Re-authenticate Acme?"),
                                                            ConnectFlow::reauthenticateMessage(*asked),
                                                            QStringLiteral("globe-app-network"), false}));
        const ConfirmRequest question = *rig.model->confirms().current();
        QCOMPARE(question.confirmLabel, QStringLiteral("Re-authenticate"));
        QCOMPARE(question.cancelLabel, QStringLiteral("Cancel"));
        QVERIFY(!question.isDestructive);
        // While the question is open, nothing has been registered yet.
        QCOMPARE(rig.callsOf(QStringLiteral("mcp"), QStringLiteral("add")), QList<QStringList>{});
    }

    void questionMessages()
    {
        QVERIFY(ConnectFlow::reauthenticateMessage(ConnectionStatus::needsAuth).endsWith(u"Re-authenticate it now?"));
        // The timed-out status has its own full message.
        QCOMPARE(ConnectFlow::reauthenticateMessage(ConnectionStatus::timedOut),
                 QStringLiteral("The MCP is already registered, but Quorvane could not confirm its live health. "
                                "Re-authentication replaces its Webflow authorization. Continue?"));
        // Missing and unknown share one message.
        QCOMPARE(ConnectFlow::reauthenticateMessage(ConnectionStatus::missing),
                 ConnectFlow::reauthenticateMessage(ConnectionStatus::unknown));
    }

    // Confirming after the server was removed by hand inspects again and registers it.
    void confirmingAfterTheServerVanishedRegistersIt()
    {
        ModelRig rig;
        rig.build();
        manageAcme(rig);
        rig.claude.answer(QStringLiteral("mcp get"), statusLine("△ Needs authentication"));
        // The `mcp add` reply lets the registration after confirming succeed.
        rig.claude.answer(QStringLiteral("mcp add"), {"Added\n", {}, 0, false, std::nullopt});
        connectAcme(rig);
        QVERIFY(rig.model->confirms().current());
        // The entry is removed from the registry while the question is still open.
        rig.writeRegistry(claudeRegistry({}));

        // Confirming must inspect again and find the server gone rather than act on the status
        // seen before the question.
        rig.model->confirms().confirmCurrent();

        // Exactly one registration call, with the arguments `ModelRig::registration` gives for the
        // name.
        QTRY_COMPARE(rig.callsOf(QStringLiteral("mcp"), QStringLiteral("add")),
                     QList<QStringList>{ModelRig::registration(kAcme)});
        QTRY_COMPARE(rig.statusOf(kAcme), std::optional(ConnectionStatus::needsAuth));
        QTRY_VERIFY(!rig.model->isRefreshing());
        QCOMPARE(rig.registeredNames(), QStringList{kAcme});
        // The authorization that follows the registration ends too, and leaves nothing busy.
        QTRY_VERIFY(rig.model->busy().isEmpty());
    }

    // Registering a server Claude does not list: the card's issue says how it went.
    void registrationOnConnect_data()
    {
        // `metadataFails` refuses writes to the connection metadata file, `registered` is the
        // registry's names afterwards, `issue` is the card's first new issue, and `addLog` holds
        // the messages logged under "add".
        QTest::addColumn<Reply>("addReply");
        QTest::addColumn<bool>("metadataFails");
        QTest::addColumn<QStringList>("registered");
        QTest::addColumn<std::optional<QString>>("issue");
        QTest::addColumn<QStringList>("addLog");

        // A successful add clears the earlier issue, so the first change recorded is to no issue.
        QTest::newRow("registered, earlier issue cleared")
            << Reply{"Added\n", {}, 0, false, std::nullopt} << false << QStringList{kAcme} << std::optional<QString>()
            << QStringList{};
        // A refusal turns the add command's standard error into the issue and the log line.
        QTest::newRow("refused") << Reply{{}, "quota exceeded\n", 1, false, std::nullopt} << false << QStringList{}
                                 << std::optional<QString>(QStringLiteral("Couldn't register: quota exceeded"))
                                 << QStringList{QStringLiteral("quota exceeded")};
        // The add succeeds but saving the metadata fails. The registration is then removed again,
        // so the registry ends empty and the card explains the rollback.
        QTest::newRow("record not saved")
            << Reply{"Added\n", {}, 0, false, std::nullopt} << true << QStringList{}
            << std::optional<QString>(QStringLiteral("Registration was rolled back because local connection metadata "
                                                     "could not be saved. Restore persistence, then connect again."))
            << QStringList{};
    }

    void registrationOnConnect()
    {
        QFETCH(Reply, addReply);
        QFETCH(bool, metadataFails);
        QFETCH(QStringList, registered);
        QFETCH(std::optional<QString>, issue);
        QFETCH(QStringList, addLog);
        ModelRig rig;
        rig.build();
        ProjectStore &projects = rig.model->projectStore();
        // `createProject` returns a variant, and holding a `Project` means it was created.
        QVERIFY(std::holds_alternative<Project>(projects.createProject(QStringLiteral("Acme"))));
        // An earlier issue is set first, so the rows can show whether it is cleared or replaced.
        QVERIFY(!projects.setIssue(QStringLiteral("Not registered yet: offline"), kAcme));
        rig.claude.answer(QStringLiteral("mcp add"), addReply);
        // This reply serves the removal that undoes a registration whose metadata could not be
        // saved.
        rig.claude.answer(QStringLiteral("mcp remove"), {"Removed\n", {}, 0, false, std::nullopt});
        // `connections.json` is the file the `metadataFails` rows refuse to write.
        if (metadataFails)
            rig.refuseWrites(QStringLiteral("connections.json"));
        // Records each distinct issue in the order the card shows it. A repeated signal with the
        // same value is ignored, so `issues.value(0)` is the first change made by the flow.
        QList<std::optional<QString>> issues;
        connect(&projects, &ProjectStore::projectsChanged, this, [&] {
            const std::optional<QString> now = rig.project(kAcme)->issue;
            if (issues.isEmpty() || issues.constLast() != now)
                issues.append(now);
        });
        // Records, at each `busyChanged`, whether the name is busy, so the test can check the
        // order of busy phases.
        QList<bool> busyWhileRegistering;
        connect(rig.model.get(), &AppModel::busyChanged, this,
                [&] { busyWhileRegistering.append(rig.model->busy().contains(kAcme)); });

        connectAcme(rig);

        QCOMPARE(rig.callsOf(QStringLiteral("mcp"), QStringLiteral("add")),
                 QList<QStringList>{ModelRig::registration(kAcme)});
        QCOMPARE(rig.registeredNames(), registered);
        QCOMPARE(issues.value(0), issue);
        // The card still says it once the flow has returned, its closing refresh included.
        QCOMPARE(rig.project(kAcme)->issue, issue);
        QCOMPARE(rig.logged(QStringLiteral("add")), addLog);
        // Busy during the inspection, and again during the registration only; a registration that
        // worked is followed by the authorization, busy in its own turn.
        QCOMPARE(busyWhileRegistering.mid(0, 4), (QList<bool>{true, false, true, false}));
        // Six entries appear only when the authorization after a successful registration adds its
        // own busy phase.
        QVERIFY(busyWhileRegistering.size() == 4 || busyWhileRegistering.size() == 6);
    }

    // Names that break the rules, from a hand-edited projects.json or ~/.claude.json, never
    // reach claude, and messages show them cleaned.
    void brokenNamesNeverReachClaude_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<std::optional<QString>>("issue");
        QTest::addColumn<std::optional<Shown>>("notice");

        QTest::newRow("line break, not registered")
            << QStringLiteral("webflow-a\nb") << claudeRegistry({})
            << std::optional<QString>(QStringLiteral("Couldn't register: Use only letters, numbers, hyphens and "
                                                     "underscores."))
            << std::optional<Shown>();
        QTest::newRow("space, registered by hand")
            << QStringLiteral("webflow-a b") << claudeRegistry({{QStringLiteral("webflow-a b"), httpEntry()}})
            << std::optional<QString>()
            << std::optional(Shown{QStringLiteral("This MCP registration needs attention"),
                                   attention(UnrecognizedServer::Reason::unsafeName),
                                   QStringLiteral("warning-triangle"), true});
        QTest::newRow("line break, registry unreadable")
            << QStringLiteral("webflow-a\nb") << QByteArray("[") << std::optional<QString>()
            << std::optional(Shown{QStringLiteral("Couldn't check Claude's MCP registry"),
                                   QStringLiteral("Quorvane couldn't safely determine whether webflow-a·b is already "
                                                  "registered, so it did not add or authorize anything. Try again in "
                                                  "a moment."),
                                   QStringLiteral("cloud-off"), true});
    }

    void brokenNamesNeverReachClaude()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, registry);
        QFETCH(std::optional<QString>, issue);
        QFETCH(std::optional<Shown>, notice);
        ModelRig rig;
        rig.build();
        // `mcp add` is answered so a call would succeed if one were made; the test requires that
        // none is.
        rig.claude.answer(QStringLiteral("mcp add"), {"Added\n", {}, 0, false, std::nullopt});
        Project project;
        project.id = QUuid::createUuid();
        project.title = QStringLiteral("Broken");
        project.mcpName = name;
        project.createdAt = rig.clock.now();
        // The project is saved directly with the broken name, so it is not checked the way a
        // created project would be.
        QVERIFY(!rig.model->projectStore().saveProjects({project}));
        rig.writeRegistry(registry);

        QCoro::waitFor(rig.model->connecting().connectProject(project, false, false));

        // No command of any kind is run, not even the status query.
        QCOMPARE(rig.claude.calls(), QList<QStringList>{});
        // An unregistered bad name becomes a registration issue on the card, while the other rows
        // leave the card unchanged.
        QCOMPARE(rig.project(name)->issue, issue);
        QCOMPARE(shown(*rig.model), notice);
    }

    void readOnlyPersistenceChangesNothing()
    {
        ModelRig rig;
        rig.build();
        manageAcme(rig);
        const qsizetype before = rig.claude.calls().size();
        // Refusing writes to `sites.json` and then changing the site directory puts the model into
        // a persistence issue.
        rig.refuseWrites(QStringLiteral("sites.json"));
        (void)rig.model->siteDirectory().markPublishingConnected(QStringLiteral("site-1"), QStringLiteral("Site"));
        QVERIFY(rig.model->persistenceIssue());

        // Connecting with re-authentication requested must not call out while persistence is
        // failing.
        connectAcme(rig, true);

        QCOMPARE(rig.claude.calls().size(), before);
        // The card carries the persistence issue itself, with a recovery that reconciles the
        // registry.
        QCOMPARE(rig.project(kAcme)->issue, rig.model->persistenceIssue());
        QCOMPARE(rig.project(kAcme)->issueRecovery, std::optional(Project::IssueRecovery::reconcileRegistry));
        // No question is asked in this state.
        QCOMPARE(shown(*rig.model), std::nullopt);
    }

    // A question answered while the application quits does nothing.
    void answerAfterTheModelWentDoesNothing()
    {
        // The rig lives on the heap so its model can be destroyed while a question is still open.
        auto rig = std::make_unique<ModelRig>();
        rig->build();
        manageAcme(*rig);
        rig->claude.answer(QStringLiteral("mcp get"), statusLine("△ Needs authentication"));
        connectAcme(*rig);
        // Keeps a copy of the open request, so its action can still be called after the model is
        // gone.
        const std::optional<ConfirmRequest> question = rig->model->confirms().current();
        QVERIFY(question);
        rig->model.reset();
        // Runs the confirm action against a destroyed model, and `qWait(0)` then runs any queued
        // events. The test passes if nothing happens and nothing crashes.
        question->action();
        QTest::qWait(0);
    }
};

// Creates the application object that the tests' event loops and QTRY checks use, and runs every
// private slot in order.
QTEST_MAIN(tst_ConnectFlow)
#include "tst_ConnectFlow.moc"
