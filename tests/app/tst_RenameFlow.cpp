// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ModelRig.h"

#include "cli/RegistryReader.h"

#include <QSignalSpy>

namespace {

// The project's server name before the rename; setup registers it at user or folder scope and
// files the project's metadata under it.
const QString kOld = QStringLiteral("webflow-acme");
// The name both "  Acme Co  " and "Acme Co" are expected to normalize to, while " ACME " is
// expected to come back as kOld and "!!!" as nothing.
const QString kNew = QStringLiteral("webflow-acme-co");

// Arguments the fake CLI records for a user-scope removal; rows compare the recorded calls against
// these lists element by element and in order.
QStringList removal(const QString &name)
{
    return {QStringLiteral("mcp"), QStringLiteral("remove"), name, QStringLiteral("-s"), QStringLiteral("user")};
}

// Arguments for a user-scope HTTP registration at the rig's endpoint; the same shape serves the
// new name and the restore of the old one.
QStringList addition(const QString &name)
{
    return {QStringLiteral("mcp"), QStringLiteral("add"), QStringLiteral("--transport"), QStringLiteral("http"),
            QStringLiteral("--scope"), QStringLiteral("user"), name, ModelRig::endpoint};
}

} // namespace

// Renaming is one recorded transaction: the old registration goes, the new one comes, the
// metadata and the project follow, and a failing step puts back what the earlier ones changed.
class tst_RenameFlow : public QObject
{
    Q_OBJECT

private slots:
    // Each row names a setup that rename() turns into registry contents, scripted CLI replies and
    // refused writes, then states the calls, issue, name, intent, metadata key, log entry and
    // user-scope servers expected afterwards.
    void rename_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<QStringList>>("calls");
        QTest::addColumn<QString>("said");   // an issue the project showed on the way; empty: none ever
        QTest::addColumn<QString>("name");   // the project's server name afterwards
        QTest::addColumn<bool>("intentStays");
        QTest::addColumn<QString>("metaAt"); // where the verified metadata is afterwards; empty: gone
        QTest::addColumn<QString>("logged"); // "area: message" in the error log, or empty
        QTest::addColumn<QStringList>("registered"); // user-scope servers afterwards

        const QString added = QStringLiteral("Error: the server refused the name");
        // The plain path: the old user entry goes before the new one is added, the metadata moves
        // to kNew, and no issue or log entry appears.
        QTest::newRow("renamed: old removed before new added")
            << "ok" << "  Acme Co  " << QList{removal(kOld), addition(kNew)} << "" << kNew << false << kNew << ""
            << QStringList{kNew};
        // kOld exists only for the folder, so there is no user entry to remove and the one
        // recorded call is the addition.
        QTest::newRow("old name only in a folder: nothing removed first")
            << "old project-scoped" << "Acme Co" << QList<QStringList>{addition(kNew)} << "" << kNew << false << kNew
            << ""
            << QStringList{kNew};
        QTest::newRow("same name after normalizing: nothing at all")
            << "ok" << " ACME " << QList<QStringList>{} << "" << kOld << false << kOld << ""
            << QStringList{kOld};
        QTest::newRow("normalizes to nothing: nothing at all")
            << "ok" << "!!!" << QList<QStringList>{} << "" << kOld << false << kOld << ""
            << QStringList{kOld};
        // A second project added in setup already holds the target name, so the flow stops before
        // any CLI call.
        QTest::newRow("reserved by another project")
            << "reserved" << "Acme Co" << QList<QStringList>{} << "webflow-acme-co is already reserved by another project."
            << kOld << false << kOld << ""
            << QStringList{kOld};
        // The folder's registry already lists kNew, so the rename is refused before the old user
        // entry is touched.
        QTest::newRow("new name held by a folder's entry")
            << "new project-scoped" << "Acme Co" << QList<QStringList>{}
            << "Rename not applied: webflow-acme-co is already registered." << kOld << false << kOld << ""
            << QStringList{kOld};
        // Only the removal is tried; its standard error, without the trailing newline, shows up
        // both in the issue and in a "rename" log entry.
        QTest::newRow("old removal fails")
            << "old removal fails" << "Acme Co" << QList<QStringList>{removal(kOld)}
            << "Rename not applied: the old registration couldn't be removed. Error: server is busy" << kOld << false
            << kOld << "rename: Error: server is busy"
            << QStringList{kOld};
        // Every add gets the refused reply here, so the restoring add of kOld fails too: no user
        // server is left, the Rename intent stays, and the metadata is dropped.
        QTest::newRow("add fails, restore fails: the intent stays")
            << "add fails" << "Acme Co" << QList{removal(kOld), addition(kNew), addition(kOld)}
            << "Rename not applied, and the old registration could not be restored: " + added << kOld << true << ""
            << "add: " + added
            << QStringList{};
        // answerInTurn gives the first add the refusal and the second the success, so the restore
        // of kOld goes through and the intent is cleared.
        QTest::newRow("add fails, old registration restored: the intent is cleared")
            << "add fails, restored" << "Acme Co" << QList{removal(kOld), addition(kNew), addition(kOld)}
            << "Rename not applied: " + added << kOld << false << kOld << "add: " + added
            << QStringList{kOld};
        // With no user entry for kOld there is nothing to restore, so one add is recorded and the
        // user-scope list ends empty while the metadata stays at kOld.
        QTest::newRow("add fails without an old registration")
            << "add fails, old project-scoped" << "Acme Co" << QList<QStringList>{addition(kNew)}
            << "Rename not applied: " + added << kOld << false << kOld << "add: " + added
            << QStringList{};
        // The reply exits with 1 but also writes a registry listing kNew; the row expects that
        // registry to decide, so the rename counts as done.
        QTest::newRow("add reports failure yet registered: renamed")
            << "add fails yet registers" << "Acme Co" << QList{removal(kOld), addition(kNew)} << "" << kNew << false
            << kNew << ""
            << QStringList{kNew};
        // connections.json writes fail after the registry already changed, so the flow undoes it
        // by removing kNew and adding kOld back.
        QTest::newRow("metadata cannot move: registry put back")
            << "metadata unsavable" << "Acme Co" << QList{removal(kOld), addition(kNew), removal(kNew), addition(kOld)}
            << "Rename reached Claude Code, but connection metadata could not be saved. Quorvane restored the old "
               "registration where possible. Restore persistence and review both names."
            << kOld << false << kOld << ""
            << QStringList{kOld};
        // Removing kNew is refused during the undo, so both names stay registered and the intent
        // is kept for recovery.
        QTest::newRow("metadata cannot move, undo fails: the intent stays")
            << "metadata unsavable, undo fails" << "Acme Co"
            << QList{removal(kOld), addition(kNew), removal(kNew), addition(kOld)}
            << "Rename reached Claude Code, but connection metadata could not be saved. Quorvane restored the old "
               "registration where possible. Restore persistence and review both names."
            << kOld << true << kOld << ""
            << QStringList{kOld, kNew};
        // Only the project write carrying the new name fails; the registry is undone, and no issue
        // text is expected because the kept intent hands over to recovery.
        QTest::newRow("project cannot be renamed: registry and metadata put back")
            << "project unsavable" << "Acme Co" << QList{removal(kOld), addition(kNew), removal(kNew), addition(kOld)}
            << "" << kOld << true << kOld << ""
            << QStringList{kOld};
    }

    void rename()
    {
        QFETCH(QString, setup);
        QFETCH(QString, typed);
        QFETCH(QList<QStringList>, calls);
        QFETCH(QString, said);
        QFETCH(QString, name);
        QFETCH(bool, intentStays);
        QFETCH(QString, metaAt);
        QFETCH(QString, logged);
        QFETCH(QStringList, registered);
        // A fresh rig per row, so registry files, replies and refused writes never leak between
        // rows.
        ModelRig h;
        const QString folder = h.home.path();
        // contains() lets "add fails, old project-scoped" share the folder-only registry with "old
        // project-scoped".
        if (setup.contains(u"old project-scoped"))
            h.writeRegistry(ModelRig::registry({}, {{folder, {kOld}}}));
        else if (setup == u"new project-scoped")
            h.writeRegistry(ModelRig::registry({kOld}, {{folder, {kNew}}}));
        else
            h.writeRegistry(ModelRig::registry({kOld}));
        AppModel &model = h.build();
        const Project project = h.addProject(QStringLiteral("Acme"));
        if (setup == u"reserved")
            (void)h.addProject(QStringLiteral("Acme Co"));
        // The metadata filed under kOld is what rows expect to find under metaAt afterwards.
        h.addMeta(kOld);

        // claude edits ~/.claude.json on each successful add and remove, as the real tool does.
        if (setup == u"old removal fails")
            h.refuseRemoval(kOld, "Error: server is busy\n");
        else
            h.answerRemoval(kOld);
        const FakeClaude::Reply success{"Added HTTP MCP server\n", {}, 0, false, std::nullopt};
        const FakeClaude::Reply refused{{}, "Error: the server refused the name\n", 1, false, std::nullopt};
        // The scripted add reply depends on the setup; every row not named here gets a plain
        // success.
        if (setup == u"add fails, restored")
            h.claude.answerInTurn(QStringLiteral("mcp add"), {refused, success});
        else if (setup == u"add fails yet registers")
            h.claude.answer(QStringLiteral("mcp add"), {{}, refused.standardError, 1, false, ModelRig::registry({kNew})});
        else
            h.claude.answer(QStringLiteral("mcp add"), setup.startsWith(u"add fails") ? refused : success);
        if (setup == u"metadata unsavable, undo fails")
            h.refuseRemoval(kNew, "Error: server is busy\n");
        else
            h.answerRemoval(kNew);
        // A refuseWrite predicate returns true for the writes that should fail.
        if (setup.startsWith(u"metadata unsavable"))
            h.refuseWrite = [](const QString &file, const QByteArray &) { return file == u"connections.json"; };
        if (setup == u"project unsavable") {
            // The byte check fails only the write that stores kNew, so the intent's earlier write
            // and the write putting kOld back both succeed.
            h.refuseWrite = [](const QString &file, const QByteArray &bytes) {
                return file == u"projects.json" && bytes.contains("\"mcpName\": \"webflow-acme-co\"");
            };
        }
        // The flow's own closing refresh may settle or clear what it said: follow every issue.
        QStringList issues;
        // Connected before the call so that issues raised and later cleared during the flow are
        // still caught, each recorded once.
        connect(&model.projectStore(), &ProjectStore::projectsChanged, this, [&] {
            for (const Project &each : model.projectStore().projects()) {
                if (each.id == project.id && each.issue && !issues.contains(*each.issue))
                    issues.append(*each.issue);
            }
        });

        finished(model.renamer().renameMCP(project, typed));

        // The exact sequence of registry commands, including undo steps, must match the row.
        QCOMPARE(h.registryCalls(), calls);
        QStringList servers;
        // Reads the file the fake CLI edits, so scripted registry contents in replies count as
        // well.
        for (const ClaudeCLI::RegisteredServer &server : ClaudeCLI::readRegistry(h.registryPath()).servers)
            servers.append(server.name);
        QCOMPARE(servers, registered);
        if (said.isEmpty())
            QVERIFY2(issues.isEmpty(), qPrintable(issues.join(u'|')));
        else
            QVERIFY2(issues.contains(said), qPrintable(issues.join(u'|')));
        // The project is found again by id; the copy taken before the rename still carries the old
        // state.
        const auto after = std::find_if(model.projectStore().projects().cbegin(), model.projectStore().projects().cend(),
                                        [&](const Project &each) { return each.id == project.id; });
        QVERIFY(after != model.projectStore().projects().cend());
        QCOMPARE(after->mcpName, name);
        // What the flow said stays on the card after its closing refresh; only an intent left
        // behind hands the project over to recovery, which explains in its own words.
        if (!intentStays)
            QCOMPARE(after->issue.value_or(QString()), said);
        // Only a kept intent must name the exact pair, kOld to kNew.
        QCOMPARE(after->registryIntent.has_value(), intentStays);
        if (intentStays)
            QCOMPARE(*after->registryIntent, (Project::RegistryIntent{Project::RegistryIntent::Rename{kOld, kNew}}));
        // With neither name registered at the end, the closing refresh drops the metadata.
        if (metaAt.isEmpty()) {
            QVERIFY(model.connectionStore().connections().isEmpty());
        } else {
            // Metadata is keyed by server name; exactly one key is allowed, so a copy left under
            // the other name fails.
            QCOMPARE(model.connectionStore().connections().keys(), QStringList{metaAt});
            // The first site's name "Acme" shows that the entry under metaAt is the one addMeta
            // filed, moved rather than recreated.
            QCOMPARE(model.connectionStore().connections().value(metaAt).sites->first().name, QStringLiteral("Acme"));
        }
        // No operation may remain marked busy, whether the flow succeeded or undid itself.
        QVERIFY(model.busy().isEmpty());
        QStringList entries;
        // Only the "rename" and "add" areas are compared, so entries from other areas cannot break
        // a row.
        for (const ErrorEvent &event : model.errorLog().events()) {
            if (event.area == u"rename" || event.area == u"add")
                entries.append(event.area + QStringLiteral(": ") + event.message);
        }
        QCOMPARE(entries, logged.isEmpty() ? QStringList{} : QStringList{logged});
    }

    // When the intent record cannot be saved, the rename must stop before any CLI call and report
    // the store's persistence issue in the add field.
    void aRenameThatCannotBeRecordedTellsTheAddField()
    {
        ModelRig h;
        h.writeRegistry(ModelRig::registry({kOld}));
        AppModel &model = h.build();
        const Project project = h.addProject(QStringLiteral("Acme"));
        // The intent's write is the first that fails, and it turns the store read-only.
        h.refuseWrite = [](const QString &file, const QByteArray &) { return file == u"projects.json"; };
        // Counts addErrorRaised emissions and keeps their text for comparison.
        QSignalSpy told(&model.renamer(), &RenameFlow::addErrorRaised);

        finished(model.renamer().renameMCP(project, QStringLiteral("Acme Co")));

        // Exactly one report, carrying the store's own persistence text, which must also reach the
        // add model's error.
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(), model.projectStore().persistenceIssue());
        QCOMPARE(model.adding().addError(), std::optional(model.projectStore().persistenceIssue()));
        QVERIFY(!model.projectStore().persistenceIssue().isEmpty());
        // No registry command was run, so nothing needs undoing.
        QVERIFY(h.registryCalls().isEmpty());
        QVERIFY(model.busy().isEmpty());
    }
};

QTEST_MAIN(tst_RenameFlow)
#include "tst_RenameFlow.moc"
