// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/CommitQueue.h"
#include "foundation/UuidText.h"
#include "support/ModelRig.h"
#include "support/SyncGate.h"

#include <QDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// Names the three stores that the failure test walks, one data row each.
enum class Store { projects, connections, schedule };

struct StoreUse
{
    QString file;
    QString area;
};

// Maps each store to the file it saves to and the log area its failures are recorded under. The
// switch covers every enumerator, so the code after it is never reached.
StoreUse use(Store store)
{
    switch (store) {
    case Store::projects:
        return {QStringLiteral("projects.json"), QStringLiteral("project-store")};
    case Store::connections:
        return {QStringLiteral("connections.json"), QStringLiteral("connection-store")};
    case Store::schedule:
        return {QStringLiteral("scheduled-publishes.json"), QStringLiteral("schedule-cache")};
    }
    Q_UNREACHABLE();
}

/// Saves the store once, whatever becomes of the save.
void save(ModelRig &rig, Store store)
{
    switch (store) {
    // Creating a project is what makes the project store save. The result is dropped because
    // success or failure is read afterwards through shownBy.
    case Store::projects:
        (void)rig.model->projectStore().createProject(QStringLiteral("Acme"));
        return;
    case Store::connections: {
        // A single connection with default metadata is enough to make the connection store write
        // its file.
        QMap<QString, ConnectionMeta> connections;
        connections.insert(QStringLiteral("webflow-acme"), ConnectionMeta{});
        (void)rig.model->connectionStore().save(connections);
        return;
    }
    // The schedule store is asked to write its cache directly; any failure is again read back
    // through shownBy.
    case Store::schedule:
        (void)rig.model->scheduleStore().persistCache();
        return;
    }
}

/// What the store shows of its saving: the sentence and whether it still saves.
struct Shown
{
    QString issue;
    // Starts true, so a store that reports nothing counts as still saving.
    bool writable = true;
};

// Reads the store's failure sentence and writability. For the schedule store the sentence comes
// from persistenceIssueText, while its persistenceIssue is checked only for truth further down.
Shown shownBy(ModelRig &rig, Store store)
{
    switch (store) {
    case Store::projects:
        return {rig.model->projectStore().persistenceIssue(), rig.model->projectStore().persistenceWritable()};
    case Store::connections:
        return {rig.model->connectionStore().persistenceIssue(), rig.model->connectionStore().persistenceWritable()};
    case Store::schedule:
        return {rig.model->scheduleStore().persistenceIssueText(), rig.model->scheduleStore().persistenceWritable()};
    }
    Q_UNREACHABLE();
}

/// The stores write through @p commits instead of the rig's writer.
ModelRig::Adjust committingThrough(CommitQueue &commits)
{
    // Clearing the rig's writer leaves the queue as the stores' only way to disk. The lambda holds
    // the queue by reference, so the queue must outlive the model; each test declares it before
    // the rig for that reason.
    return [&commits](AppModel::Environment &environment) {
        environment.storeWriter = {};
        environment.commits = &commits;
    };
}

/// A commit queue's calls whose renames over one store file fail once armed, as a full disk
/// would make them fail after the writer had answered.
struct LateFailure
{
    // The state is shared through shared_ptr so that the rename callable copied into Calls sees
    // the test arm and disarm it later. armed is atomic because the test flips it while the queue
    // may be renaming.
    struct State
    {
        QByteArray file;
        std::atomic<bool> armed{false};
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    [[nodiscard]] CommitQueue::Calls calls() const
    {
        CommitQueue::Calls calls;
        // Only a rename whose target path ends in "/" plus the file name fails. For example, with
        // file "projects.json" a target ".../projects.json" fails, while "connections.json" still
        // renames. A failure mimics std::rename: it sets errno to EIO and returns -1.
        calls.rename = [state = state](const char *from, const char *to) {
            if (state->armed && QByteArray(to).endsWith('/' + state->file)) {
                errno = EIO;
                return -1;
            }
            return std::rename(from, to);
        };
        return calls;
    }
};

// The store-writing flows checked against the registry; each data row pairs one with the file
// whose commit is lost.
enum class Flow { add, unregister, rename, removeConnection, removeProject, removeAll, authorize, scopeCleanup };

// Lists every entry whose name starts with the store's file name. A temporary file left next to
// the store would show up here, beside the file itself.
QStringList leftBeside(const QString &folder, const QString &file)
{
    return QDir(folder).entryList({file + QStringLiteral("*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
}

} // namespace

// Lets Store and Flow values travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Store)
Q_DECLARE_METATYPE(Flow)

// The application's stores save through the commit queue: the GUI thread goes on while the disk
// catches up, and a commit that fails later is the store's failed save all the same.
class tst_StoreCommits : public QObject
{
    Q_OBJECT

private slots:
    // Holds every commit at the gate, so the save cannot reach disk until the gate opens. The file
    // must be absent while the store already answers from memory.
    void aSaveGoesOnWhileTheDiskCatchesUp()
    {
        SyncGate gate;
        CommitQueue commits(gate.calls());
        ModelRig rig;
        rig.build(ModelRig::Backend::none, committingThrough(commits));
        const QString file = rig.home.appDataDir() + QStringLiteral("/projects.json");

        const Project project = rig.addProject(QStringLiteral("Acme"));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(rig.model->projectStore().projectForMCPName(project.mcpName), project);

        gate.open();
        // Polls until the queue's write reaches disk after the gate opens.
        QTRY_VERIFY(StoreFile::read(file).bytes.contains(project.mcpName.toUtf8()));
        QVERIFY(rig.model->projectStore().persistenceWritable());
    }

    void aCommitThatFailsLaterIsTheStoresFailedSave_data()
    {
        QTest::addColumn<Store>("store");
        QTest::newRow("projects") << Store::projects;
        QTest::newRow("connections") << Store::connections;
        QTest::newRow("schedule cache") << Store::schedule;
    }

    // First records what an immediate write refusal shows: its sentence, its writability and a
    // single log entry. It then requires a commit that fails after the save call returned to show
    // exactly the same.
    void aCommitThatFailsLaterIsTheStoresFailedSave()
    {
        QFETCH(Store, store);
        const StoreUse used = use(store);

        // What the store shows and records when its writer refuses at once.
        Shown refused;
        {
            ModelRig rig;
            // The refusal must be set before build(), so the stores meet it on their first write.
            rig.refuseWrites(used.file);
            rig.build();
            save(rig, store);
            refused = shownBy(rig, store);
            QCOMPARE(rig.logged(used.area).size(), 1);
        }
        QVERIFY(!refused.issue.isEmpty());

        // A queue with default calls, so the rename really touches the file system.
        CommitQueue commits;
        ModelRig rig;
        rig.build(ModelRig::Backend::none, committingThrough(commits));
        // The rename cannot replace a folder that holds a file.
        const QString path = rig.home.appDataDir() + u'/' + used.file;
        putFile(path + QStringLiteral("/kept"), "kept");

        save(rig, store);
        // Waits because the failure arrives only once the queue has tried the rename.
        QTRY_COMPARE(shownBy(rig, store).issue, refused.issue);
        QCOMPARE(rig.logged(used.area).size(), 1);
        QVERIFY(!rig.logged(used.area).first().isEmpty());
        QCOMPARE(shownBy(rig, store).writable, refused.writable);
        // Only the folder standing at the store's path may match, so the failed commit must leave
        // no temporary file beside it.
        QCOMPARE(leftBeside(rig.home.appDataDir(), used.file), QStringList{used.file});
    }

    // What a flow writes before it changes Claude's registry is on disk first: a save whose commit
    // fails on the way leaves the registry as it was, or undoes what was already changed there.
    void aFlowChangesTheRegistryOnlyOverWhatLanded_data()
    {
        // Each row names the file whose commit fails and the registry calls the flow must end
        // with. An empty list means the registry must not be touched at all. A pair such as a
        // registration followed by its removal means the change was made and then undone.
        QTest::addColumn<Flow>("flow");
        QTest::addColumn<QString>("lostFile");
        QTest::addColumn<QList<QStringList>>("calls");
        const QString acme = QStringLiteral("webflow-acme");
        const QString projects = QStringLiteral("projects.json");
        const QString connections = QStringLiteral("connections.json");
        QTest::newRow("add: the project") << Flow::add << projects << QList<QStringList>{};
        QTest::newRow("add: the connection's record")
            << Flow::add << connections
            << QList<QStringList>{ModelRig::registration(acme), ModelRig::removal(acme)};
        QTest::newRow("unregister: the intent") << Flow::unregister << projects << QList<QStringList>{};
        // The connection's record is forgotten only once claude has removed its registration.
        QTest::newRow("unregister: the forgotten record")
            << Flow::unregister << connections << QList<QStringList>{ModelRig::removal(acme)};
        QTest::newRow("rename: the intent") << Flow::rename << projects << QList<QStringList>{};
        QTest::newRow("rename: the renamed record")
            << Flow::rename << connections
            << QList<QStringList>{ModelRig::removal(acme), ModelRig::registration(QStringLiteral("webflow-acme-co")),
                                  ModelRig::removal(QStringLiteral("webflow-acme-co")), ModelRig::registration(acme)};
        QTest::newRow("remove a connection: the forgotten record")
            << Flow::removeConnection << connections << QList<QStringList>{ModelRig::removal(acme)};
        QTest::newRow("remove a project: the intent") << Flow::removeProject << projects << QList<QStringList>{};
        QTest::newRow("remove a project: the forgotten record")
            << Flow::removeProject << connections << QList<QStringList>{ModelRig::removal(acme)};
        QTest::newRow("remove all: the intent") << Flow::removeAll << projects << QList<QStringList>{};
        QTest::newRow("authorize: the intent") << Flow::authorize << connections << QList<QStringList>{};
        QTest::newRow("scope clean-up: the intent") << Flow::scopeCleanup << projects << QList<QStringList>{};
        QTest::newRow("scope clean-up: the fresh record")
            << Flow::scopeCleanup << connections
            << QList<QStringList>{ModelRig::removal(acme), ModelRig::registration(acme), ModelRig::removal(acme)};
    }

    void aFlowChangesTheRegistryOnlyOverWhatLanded()
    {
        // Prepares a registry and stores that are settled on disk, arms the failure for one file,
        // runs one flow, and then checks the registry calls and which store stopped saving.
        QFETCH(Flow, flow);
        QFETCH(QString, lostFile);
        QFETCH(QList<QStringList>, calls);
        const QString acme = QStringLiteral("webflow-acme");
        LateFailure failure;
        failure.state->file = lostFile.toUtf8();
        CommitQueue commits(failure.calls());
        ModelRig rig;
        // The add flow starts from an empty registry; every other flow needs acme already
        // registered.
        rig.writeRegistry(ModelRig::registry(flow == Flow::add ? QStringList{} : QStringList{acme}));
        AppModel &model = rig.build(ModelRig::Backend::none, committingThrough(commits));
        std::optional<Project> project;
        // Every flow but add works on an existing project and its connection record.
        if (flow != Flow::add) {
            project = rig.addProject(QStringLiteral("Acme"));
            rig.addMeta(acme);
        }
        if (flow == Flow::scopeCleanup) {
            // A grant found to reach two sites, which the clean-up takes back and registers afresh.
            QMap<QString, ConnectionMeta> connections = model.connectionStore().connections();
            connections[acme].sites->append(SiteRef{QStringLiteral("Beta"), QStringLiteral("site-2"), std::nullopt});
            // A falsy result from save is success; the record must land before the failure is
            // armed.
            QVERIFY(!model.connectionStore().save(connections));
        }
        // Scripts the external tool so that adds succeed and the removals of both the old and the
        // renamed connection are answered.
        rig.claude.answer(QStringLiteral("mcp add"), {"Added HTTP MCP server\n", {}, 0, false, std::nullopt});
        rig.answerRemoval(acme);
        rig.answerRemoval(QStringLiteral("webflow-acme-co"));
        // The setup's own commits must land first; otherwise arming below would fail them and not
        // the flow's save.
        commits.settle();
        failure.state->armed = true;

        switch (flow) {
        case Flow::add:
            model.adding().setAddName(QStringLiteral("Acme"));
            finished(model.adding().addProject());
            break;
        case Flow::unregister:
            finished(model.removal().unregisterMCP(*project));
            break;
        case Flow::rename:
            finished(model.renamer().renameMCP(*project, QStringLiteral("Acme Co")));
            break;
        case Flow::removeConnection:
            (void)finished(model.removal().removeConnection(acme));
            break;
        case Flow::removeProject:
            (void)finished(model.removal().removeProject(*project));
            break;
        case Flow::removeAll:
            finished(model.removal().removeAllProjects());
            break;
        case Flow::authorize:
            finished(model.authorizer().authorize(acme));
            break;
        case Flow::scopeCleanup:
            finished(model.authorizer().scope().removeOverbroadAuthorization(acme));
            break;
        }

        // The registry must show exactly the expected calls, in order, and no login may ever be
        // attempted.
        QCOMPARE(rig.registryCalls(), calls);
        QCOMPARE(rig.callsOf(QStringLiteral("mcp"), QStringLiteral("login")), QList<QStringList>{});
        // Exactly the store whose file was lost stops being writable; the other store must stay
        // writable.
        const bool projectsLost = lostFile == u"projects.json";
        QCOMPARE(model.projectStore().persistenceWritable(), !projectsLost);
        QCOMPARE(model.connectionStore().persistenceWritable(), projectsLost);
    }

    // A publish's outcome is marked seen in the cloud only once the cache that keeps it is on disk:
    // marked seen and then lost here, it would never come back.
    void anOutcomeIsMarkedSeenOnlyOnceItsRecordLanded()
    {
        // Checks that an outcome is marked seen in the cloud only after the cache holding it is on
        // disk, and that a failed write leaves it unseen so it can be fetched again.
        const QString file = use(Store::schedule).file;
        LateFailure failure;
        failure.state->file = file.toUtf8();
        CommitQueue commits(failure.calls());
        ModelRig rig;
        AppModel &model = rig.build(ModelRig::Backend::cloud, committingThrough(commits));
        QVERIFY(rig.signIn());
        const FakeBackend::PublishEvent event =
            rig.backend.publishEvent(QStringLiteral("failed"), QStringLiteral("Webflow refused the publish."), 0);
        rig.backend.publishEvents = {event};
        // Setup commits land first, so only the ingest's cache write meets the armed failure.
        commits.settle();
        failure.state->armed = true;

        finished(model.scheduleStore().ingestPublishEvents());
        // The cache write failed, so the event must still be unseen in the cloud and the schedule
        // store must report an issue.
        QVERIFY(!rig.backend.publishEvents.constFirst().seenAt);
        QVERIFY(model.scheduleStore().persistenceIssue());

        // Once the disk takes the cache again, the outcome reaches it before the cloud hears.
        failure.state->armed = false;
        finished(model.scheduleStore().ingestPublishEvents());
        QVERIFY(rig.backend.publishEvents.constFirst().seenAt);
        const QByteArray kept = StoreFile::read(rig.home.appDataDir() + u'/' + file).bytes;
        // The event's id must now be in the cache file. The file's bytes are printed if the check
        // fails.
        QVERIFY2(kept.contains(UuidText::format(event.id).toUtf8()), kept.constData());
    }

    // Checks that a new model built while a commit is still held by the gate reads the saved
    // project, not the older file.
    void aModelMadeWhileACommitIsPendingReadsWhatWasSaved()
    {
        SyncGate gate;
        CommitQueue commits(gate.calls());
        ModelRig rig;
        rig.build(ModelRig::Backend::none, committingThrough(commits));
        const Project project = rig.addProject(QStringLiteral("Acme"));
        // Drops the first model while its save is still held at the closed gate.
        rig.model.reset();

        // The data sync goes on while the next model is being made.
        std::thread opener([&gate] { gate.open(); });
        // The gate is opened from another thread while build() runs on this one. The build must
        // therefore end up reading the committed project, whichever finishes first.
        rig.build(ModelRig::Backend::none, committingThrough(commits));
        opener.join();
        QCOMPARE(rig.model->projectStore().projectForMCPName(project.mcpName), project);
        // The held commit must finish as the plain file, leaving no temporary beside it.
        QCOMPARE(leftBeside(rig.home.appDataDir(), QStringLiteral("projects.json")),
                 QStringList{QStringLiteral("projects.json")});
    }
};

QTEST_MAIN(tst_StoreCommits)
#include "tst_StoreCommits.moc"
