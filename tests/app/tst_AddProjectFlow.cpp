// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ModelRig.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

using Recovery = Project::IssueRecovery;

// Expected issue text for the row whose metadata save fails and whose rollback succeeds; it is
// compared verbatim.
const QString kRolledBack = QStringLiteral("Registration was rolled back because local connection metadata could not "
                                           "be saved. Restore persistence, then connect again.");
// Expected issue text for the row whose rollback removal also fails.
const QString kRollbackFailed = QStringLiteral("Claude registered this MCP, but local metadata could not be saved "
                                               "and rollback failed. Restore persistence and review Claude's registry.");

// What a test sets up before it types into the add field.
enum class Setup {
    nothing,
    acmeExists,
    // Sets up a title containing U+202E, a right-to-left override, which the refusal must show
    // cleaned.
    trickyTitleExists,
    sitesReadOnly,
    projectsCannotBeSaved,
};

} // namespace

// Registered with the meta-type system so Setup can be used as a QTest data column.
Q_DECLARE_METATYPE(Setup)

// The add field: a typed name becomes a project with its own server name, registered in Claude's
// user scope and recorded, or a sentence under the field says why not.
class tst_AddProjectFlow : public QObject
{
    Q_OBJECT

private:
    // waitFor blocks until addProject's task has finished, so every check after it sees the
    // completed flow.
    static void add(ModelRig &rig, const QString &typed)
    {
        rig.model->adding().setAddName(typed);
        QCoro::waitFor(rig.model->adding().addProject());
    }

private slots:
    // Each row is refused before anything runs. The refusal text appears under the field, while
    // the typed name, the projects and the CLI stay untouched.
    void refusalsStartNothing_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");

        // Punctuation cleans away to nothing, so the name counts as missing.
        QTest::newRow("punctuation only") << Setup::nothing << "!!!" << "Name is required.";
        QTest::newRow("spaces only") << Setup::nothing << "   \n" << "Name is required.";
        // "acme" derives the same server name that the existing project Acme already holds.
        QTest::newRow("exact reservation") << Setup::acmeExists << "acme" << "Acme already reserves webflow-acme.";
        // A differently written name is refused with a different sentence from the exact match
        // above.
        QTest::newRow("equivalent name") << Setup::acmeExists << "A-c-me" << "That name can't be used.";
        QTest::newRow("reserving title shown cleaned")
            << Setup::trickyTitleExists << "evil co" << "Evil· Co already reserves webflow-evil-co.";
        QTest::newRow("site directory read-only")
            << Setup::sitesReadOnly << "Acme" << "Projects are read-only until local persistence is available.";
        QTest::newRow("project not saved")
            << Setup::projectsCannotBeSaved << "Acme"
            << "Project changes could not be saved. Keep Quorvane open and free disk space or fix "
               "~/.local/share/Tessavine permissions.";
    }

    void refusalsStartNothing()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        ModelRig rig;
        rig.build();
        ProjectStore &projects = rig.model->projectStore();
        switch (setup) {
        case Setup::nothing:
            break;
        case Setup::acmeExists:
            QVERIFY(std::holds_alternative<Project>(projects.createProject(QStringLiteral("Acme"))));
            break;
        case Setup::trickyTitleExists:
            QVERIFY(std::holds_alternative<Project>(projects.createProject(QStringLiteral("Evil\u202E Co"))));
            break;
        case Setup::sitesReadOnly:
            // Writes to sites.json are refused, and a site directory write then leaves its
            // persistence unwritable. The call's result is discarded because only that side effect
            // matters.
            rig.refuseWrites(QStringLiteral("sites.json"));
            (void)rig.model->siteDirectory().markPublishingConnected(QStringLiteral("site-1"), QStringLiteral("Site"));
            QVERIFY(!rig.model->siteDirectory().persistenceWritable());
            break;
        case Setup::projectsCannotBeSaved:
            rig.refuseWrites(QStringLiteral("projects.json"));
            break;
        }
        // Snapshot of the projects, used to show that a refusal changes nothing.
        const QList<Project> before = projects.projects();

        AddProjectFlow &adding = rig.model->adding();
        // A refusal must never enter the adding state, so isAddingChanged is expected never to
        // fire.
        QSignalSpy addingChanges(&adding, &AddProjectFlow::isAddingChanged);
        add(rig, typed);

        // This reads the error through the property system, as the UI does, as well as through the
        // accessor.
        QCOMPARE(adding.property("addError").toString(), error);
        QVERIFY(adding.addError());
        QCOMPARE(adding.addName(), typed);
        QCOMPARE(projects.projects(), before);
        QCOMPARE(addingChanges.count(), 0);
        // No CLI call at all: refusals happen before registration is attempted.
        QCOMPARE(rig.claude.calls(), QList<QStringList>{});

        // Opened from the introduction, the field shows the typed name without the refusal.
        QVERIFY(QMetaObject::invokeMethod(&adding, "openAddField"));
        QVERIFY(adding.showingAdd());
        QCOMPARE(adding.addError(), std::nullopt);
        QCOMPARE(adding.addName(), typed);
    }

    // Surrounding spaces are trimmed from the title, and a name that already starts with the
    // prefix does not get it twice.
    void typedNameIsRegisteredAndRecorded_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces around") << "  Acme Co  " << "Acme Co" << "webflow-acme-co";
        QTest::newRow("prefix not doubled") << "Webflow Acme" << "Webflow Acme" << "webflow-acme";
    }

    void typedNameIsRegisteredAndRecorded()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, name);
        ModelRig rig;
        rig.build();
        rig.claude.answer(QStringLiteral("mcp add"), {"Added\n", {}, 0, false, std::nullopt});
        AddProjectFlow &adding = rig.model->adding();
        // A refused add first leaves an error in place, so the successful add below must be the
        // one that clears it.
        add(rig, QStringLiteral("!!!"));
        QVERIFY(adding.addError());
        QList<bool> addingStates;
        // Records isAdding at each change; a successful add must go exactly true, then false.
        connect(&adding, &AddProjectFlow::isAddingChanged, this, [&] { addingStates.append(adding.isAdding()); });
        // The manual clock does not move, so this is the time the add records.
        const QDateTime addedAt = rig.clock.now();

        add(rig, typed);

        // The first CLI call must be the registration of the server name derived from the typed
        // text.
        QCOMPARE(rig.claude.calls().value(0), ModelRig::registration(name));
        QCOMPARE(rig.registeredNames(), QStringList{name});
        const std::optional<Project> project = rig.project(name);
        QVERIFY(project);
        QCOMPARE(project->title, title);
        QCOMPARE(project->issue, std::nullopt);
        ConnectionMeta expected;
        // The recorded metadata holds only the time of the add, stored in the store's
        // reference-seconds form.
        expected.addedAt = ReferenceSeconds::Instant(addedAt);
        QCOMPARE(rig.model->connectionStore().meta(name), std::optional<ConnectionMeta>(expected));
        QCOMPARE(addingStates, (QList<bool>{true, false}));
        QCOMPARE(adding.addName(), QString());
        QCOMPARE(adding.addError(), std::nullopt);
        // The closing refresh shows the new connection with its live status.
        QCOMPARE(rig.statusOf(name), std::optional<ConnectionStatus>(ConnectionStatus::connected));
    }

    // Once the project exists the field is emptied and the registry read again, whatever the
    // registration did; the project's issue tells what went wrong.
    void registrationOutcomes_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<FakeClaude::Reply>("addReply");
        QTest::addColumn<FakeClaude::Reply>("removeReply");
        QTest::addColumn<bool>("metadataFails");
        QTest::addColumn<QList<QStringList>>("changes");
        QTest::addColumn<QStringList>("registered");
        QTest::addColumn<std::optional<QString>>("issue");
        QTest::addColumn<std::optional<Recovery>>("recovery");
        QTest::addColumn<QStringList>("addLog");

        const QString name = QStringLiteral("webflow-acme-co");
        // Replies used by the rows: a successful add, a successful removal, and an add refused
        // with an error on its second stream and exit status 1.
        const FakeClaude::Reply added{"Added\n", {}, 0, false, std::nullopt};
        const FakeClaude::Reply removed{"Removed\n", {}, 0, false, std::nullopt};
        const FakeClaude::Reply refused{{}, "  MCP server webflow-acme-co already exists in user config\n", 1, false,
                                        std::nullopt};
        // A registration followed by the removal that rolls it back.
        const QList<QStringList> both{ModelRig::registration(name), ModelRig::removal(name)};

        // A refused registration is not rolled back. The project keeps an issue built from the
        // CLI's message with its leading spaces and line end trimmed, and offers connectMCP. The
        // same message is logged under "add".
        QTest::newRow("registration refused")
            << QByteArray() << refused << removed << false << QList<QStringList>{ModelRig::registration(name)}
            << QStringList{} << std::optional<QString>("Not registered yet: MCP server webflow-acme-co already exists in user config")
            << std::optional<Recovery>(Recovery::connectMCP)
            << QStringList{"MCP server webflow-acme-co already exists in user config"};
        // Registration succeeds but metadata cannot be saved, so the name is removed again and
        // nothing stays registered.
        QTest::newRow("metadata not saved, rolled back")
            << QByteArray() << added << removed << true << both << QStringList{} << std::optional<QString>(kRolledBack)
            << std::optional<Recovery>(Recovery::reconcileRegistry) << QStringList{};
        // The rollback removal also fails, so the name stays registered and the issue asks for the
        // registry to be reconciled.
        QTest::newRow("metadata not saved, rollback failed")
            << QByteArray() << added << FakeClaude::Reply{{}, "permission denied\n", 1, false, std::nullopt} << true
            << both << QStringList{name} << std::optional<QString>(kRollbackFailed)
            << std::optional<Recovery>(Recovery::reconcileRegistry) << QStringList{};
        // The registry already lists the name as managed, so the flow makes no registry change and
        // reports no issue.
        QTest::newRow("already managed")
            << claudeRegistry({{name, httpEntry()}}) << added << removed << false
            << QList<QStringList>{} << QStringList{name} << std::optional<QString>() << std::optional<Recovery>()
            << QStringList{};
        // An entry of that name pointing elsewhere also leads to no add or remove and no issue.
        QTest::newRow("already listed as unrecognized")
            << claudeRegistry({{name, httpEntry(QStringLiteral("https://example.com/mcp"))}})
            << added << removed << false << QList<QStringList>{} << QStringList{name} << std::optional<QString>()
            << std::optional<Recovery>() << QStringList{};
    }

    void registrationOutcomes()
    {
        QFETCH(QByteArray, registry);
        QFETCH(FakeClaude::Reply, addReply);
        QFETCH(FakeClaude::Reply, removeReply);
        QFETCH(bool, metadataFails);
        QFETCH(QList<QStringList>, changes);
        QFETCH(QStringList, registered);
        QFETCH(std::optional<QString>, issue);
        QFETCH(std::optional<Recovery>, recovery);
        QFETCH(QStringList, addLog);
        const QString name = QStringLiteral("webflow-acme-co");
        ModelRig rig;
        rig.build();
        ProjectStore &projects = rig.model->projectStore();
        // Rows with a registry write it and refresh before the add starts.
        if (!registry.isEmpty()) {
            rig.writeRegistry(registry);
            QVERIFY(rig.refreshed());
            // The refresh adopted a managed name as a project; the add is to make that project.
            if (const std::optional<Project> adopted = rig.project(name))
                QVERIFY(!projects.remove(adopted->id));
        }
        rig.claude.answer(QStringLiteral("mcp add"), addReply);
        rig.claude.answer(QStringLiteral("mcp remove"), removeReply);
        // Refusing writes to connections.json makes the metadata save fail after registration has
        // succeeded.
        if (metadataFails)
            rig.refuseWrites(QStringLiteral("connections.json"));
        // Every issue the project shows along the way, with its recovery.
        QList<std::pair<std::optional<QString>, std::optional<Recovery>>> shown;
        // Appends only when the issue differs from the last one recorded, so repeated change
        // signals do not lengthen the list.
        connect(&projects, &ProjectStore::projectsChanged, this, [&] {
            const std::optional<Project> project = rig.project(name);
            if (project && (shown.isEmpty() || shown.constLast().first != project->issue))
                shown.append({project->issue, project->issueRecovery});
        });

        add(rig, QStringLiteral("Acme Co"));

        // Add calls come first and removal calls after them, matching how the expected rows list
        // them.
        QList<QStringList> registryChanges = rig.callsOf(QStringLiteral("mcp"), QStringLiteral("add"));
        registryChanges += rig.callsOf(QStringLiteral("mcp"), QStringLiteral("remove"));
        QCOMPARE(registryChanges, changes);
        QCOMPARE(rig.registeredNames(), registered);
        QVERIFY(rig.project(name));
        QVERIFY(!shown.isEmpty());
        // The project first appears without an issue; any issue arrives with a later change.
        QCOMPARE(shown.constFirst().first, std::nullopt);
        if (issue) {
            QCOMPARE(shown.size() >= 2, true);
            QCOMPARE(shown.at(1).first, issue);
            QCOMPARE(shown.at(1).second, recovery);
        } else {
            QCOMPARE(shown.size(), 1);
        }
        // The card says it once the flow has returned, its closing refresh included, and later
        // refreshes leave it until an operation on the project replaces it.
        QCOMPARE(rig.project(name)->issue, issue);
        QCOMPARE(rig.project(name)->issueRecovery, recovery);
        // A further refresh must not clear or change the issue that the flow left.
        QVERIFY(rig.refreshed());
        QCOMPARE(rig.project(name)->issue, issue);
        QCOMPARE(rig.logged(QStringLiteral("add")), addLog);
        QCOMPARE(rig.model->adding().addName(), QString());
        QCOMPARE(rig.model->adding().addError(), std::nullopt);
        QVERIFY(!rig.model->adding().isAdding());
        // The failed save leaves no metadata and exactly one error under "connection-store".
        if (metadataFails) {
            QCOMPARE(rig.model->connectionStore().meta(name), std::nullopt);
            QCOMPARE(rig.logged(QStringLiteral("connection-store")).size(), 1);
        }
    }

    // The held reply keeps the first add suspended inside its registration until completeGrant
    // releases it.
    void enterTwiceCreatesOneProject()
    {
        ModelRig rig;
        rig.build();
        // The first add stays under way until the test lets it end.
        FakeClaude::Reply held{"Added\n", {}, 0, false, std::nullopt};
        held.awaitsGrant = true;
        rig.claude.answer(QStringLiteral("mcp add"), held);
        AddProjectFlow &adding = rig.model->adding();
        adding.setAddName(QStringLiteral("Acme"));

        QCoro::Task<> first = adding.addProject();
        QVERIFY(adding.isAdding());
        // While the first add is under way, a second one returns at once without an error and
        // without a second registration.
        QCoro::waitFor(adding.addProject());
        QVERIFY(adding.isAdding());
        QCOMPARE(adding.addError(), std::nullopt);
        rig.claude.completeGrant();
        // After the first add resumes and finishes, one project and one registration exist.
        QCoro::waitFor(std::move(first));

        QCOMPARE(rig.model->projectStore().projects().size(), 1);
        QCOMPARE(rig.callsOf(QStringLiteral("mcp"), QStringLiteral("add")),
                 QList<QStringList>{ModelRig::registration(QStringLiteral("webflow-acme"))});
    }
};

// Runs with a full application object.
QTEST_MAIN(tst_AddProjectFlow)
#include "tst_AddProjectFlow.moc"
