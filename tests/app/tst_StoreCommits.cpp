// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/CommitQueue.h"
#include "support/ModelRig.h"
#include "support/SyncGate.h"

#include <QDir>
#include <QTest>

#include <thread>

namespace {

enum class Store { projects, connections, schedule };

struct StoreUse
{
    QString file;
    QString area;
};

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
    case Store::projects:
        (void)rig.model->projectStore().createProject(QStringLiteral("Acme"));
        return;
    case Store::connections: {
        QMap<QString, ConnectionMeta> connections;
        connections.insert(QStringLiteral("webflow-acme"), ConnectionMeta{});
        (void)rig.model->connectionStore().save(connections);
        return;
    }
    case Store::schedule:
        (void)rig.model->scheduleStore().persistCache();
        return;
    }
}

/// What the store shows of its saving: the sentence and whether it still saves.
struct Shown
{
    QString issue;
    bool writable = true;
};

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
    return [&commits](AppModel::Environment &environment) {
        environment.storeWriter = {};
        environment.commits = &commits;
    };
}

QStringList leftBeside(const QString &folder, const QString &file)
{
    return QDir(folder).entryList({file + QStringLiteral("*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
}

} // namespace

Q_DECLARE_METATYPE(Store)

// The application's stores save through the commit queue: the GUI thread goes on while the disk
// catches up, and a commit that fails later is the store's failed save all the same.
class tst_StoreCommits : public QObject
{
    Q_OBJECT

private slots:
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

    void aCommitThatFailsLaterIsTheStoresFailedSave()
    {
        QFETCH(Store, store);
        const StoreUse used = use(store);

        // What the store shows and records when its writer refuses at once.
        Shown refused;
        {
            ModelRig rig;
            rig.refuseWrites(used.file);
            rig.build();
            save(rig, store);
            refused = shownBy(rig, store);
            QCOMPARE(rig.logged(used.area).size(), 1);
        }
        QVERIFY(!refused.issue.isEmpty());

        CommitQueue commits;
        ModelRig rig;
        rig.build(ModelRig::Backend::none, committingThrough(commits));
        // The rename cannot replace a folder that holds a file.
        const QString path = rig.home.appDataDir() + u'/' + used.file;
        putFile(path + QStringLiteral("/kept"), "kept");

        save(rig, store);
        QTRY_COMPARE(shownBy(rig, store).issue, refused.issue);
        QCOMPARE(rig.logged(used.area).size(), 1);
        QVERIFY(!rig.logged(used.area).first().isEmpty());
        QCOMPARE(shownBy(rig, store).writable, refused.writable);
        QCOMPARE(leftBeside(rig.home.appDataDir(), used.file), QStringList{used.file});
    }

    void aModelMadeWhileACommitIsPendingReadsWhatWasSaved()
    {
        SyncGate gate;
        CommitQueue commits(gate.calls());
        ModelRig rig;
        rig.build(ModelRig::Backend::none, committingThrough(commits));
        const Project project = rig.addProject(QStringLiteral("Acme"));
        rig.model.reset();

        // The data sync goes on while the next model is being made.
        std::thread opener([&gate] { gate.open(); });
        rig.build(ModelRig::Backend::none, committingThrough(commits));
        opener.join();
        QCOMPARE(rig.model->projectStore().projectForMCPName(project.mcpName), project);
        QCOMPARE(leftBeside(rig.home.appDataDir(), QStringLiteral("projects.json")),
                 QStringList{QStringLiteral("projects.json")});
    }
};

QTEST_MAIN(tst_StoreCommits)
#include "tst_StoreCommits.moc"
