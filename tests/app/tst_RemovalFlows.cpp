// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ModelRig.h"

#include "foundation/Redaction.h"
#include "foundation/ServerNames.h"
#include "foundation/UuidText.h"
#include "scheduling/PersistedSchedules.h"

#include <QDir>
#include <QSignalSpy>

using Outcome = RemovalFlows::RemovalOutcome;
using Recovery = Project::IssueRecovery;

namespace {

// The connection name most tests register, give metadata to and remove. Helpers and expected call
// lists use the same constant, so their comparisons with what claude received line up exactly.
const QString kAcme = QStringLiteral("webflow-acme");

// Builds the arguments the tests expect claude to receive for one removal. For example,
// removal("webflow-acme") gives mcp remove webflow-acme -s user, and localRegistration passes
// "local" for a folder-scoped entry. The result is compared element by element with
// h.registryCalls(), so spelling and order must match the flow's own command.
QStringList removal(const QString &name, const QString &scope = QStringLiteral("user"))
{
    return {QStringLiteral("mcp"), QStringLiteral("remove"), name, QStringLiteral("-s"), scope};
}

// Arguments of the re-registration expected after the project record could not be dropped: an HTTP
// transport at user scope pointing at ModelRig::endpoint. Rows append it after removal(kAcme) to
// show the flow put the registration back instead of leaving a project without one.
QStringList addition(const QString &name)
{
    return {QStringLiteral("mcp"), QStringLiteral("add"), QStringLiteral("--transport"), QStringLiteral("http"),
            QStringLiteral("--scope"), QStringLiteral("user"), name, ModelRig::endpoint};
}

// A scheduled publish row of the signed-in user for a site.
QJsonObject scheduleRow(const ModelRig &h, const QString &site, const QString &connection,
                        const QString &status = QStringLiteral("scheduled"))
{
    // Each call draws a fresh random id, so two rows for one site stay distinct. user_id is the
    // rig backend's own user, which ties the row to the account the tests bind. The status
    // defaults to scheduled; passing "publishing" marks a publish as running, which the removal
    // flows answer by keeping the project.
    return {{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {QStringLiteral("user_id"), h.backend.userId.toString(QUuid::WithoutBraces)},
            {QStringLiteral("connection_name"), connection},
            {QStringLiteral("site_id"), site},
            {QStringLiteral("site_name"), QStringLiteral("Acme")},
            {QStringLiteral("publish_at"), QStringLiteral("2026-01-16T09:00:00+00:00")},
            {QStringLiteral("time_zone"), QStringLiteral("Europe/Berlin")},
            {QStringLiteral("domains"), QJsonArray()},
            {QStringLiteral("skip_if_changed"), false},
            {QStringLiteral("baseline_last_updated"), QJsonValue::Null},
            {QStringLiteral("status"), status},
            {QStringLiteral("created_at"), QStringLiteral("2026-01-15T09:00:00+00:00")},
            {QStringLiteral("completed_at"), QJsonValue::Null},
            {QStringLiteral("failure"), QJsonValue::Null}};
}

// claude's answer to removing one server that ends only once the test calls completeGrant().
FakeClaude::Reply heldRemoval(const QString &name)
{
    FakeClaude::Reply reply;
    // The output reads like a successful removal, so once the test releases it the flow treats the
    // command as having succeeded.
    reply.standardOutput = "Removed MCP server " + name.toUtf8() + "\n";
    // awaitsGrant keeps the fake command pending. Tests use that window to change the account, run
    // recovery or copy the data directory, then release it with h.claude.completeGrant().
    reply.awaitsGrant = true;
    return reply;
}

// The two RPCs that bracket a cloud cancellation. Tests count begin requests as cancellations,
// read p_committed from finish requests, and hold or script replies on either path to stop a flow
// at that point.
const QString kBeginRemoval = QStringLiteral("/rest/v1/rpc/begin_project_removal");
const QString kFinishRemoval = QStringLiteral("/rest/v1/rpc/finish_project_removal");

// Collects, in request order, the p_committed flag of each finish_project_removal body the fake
// backend saw. true means the removal was committed after the cancellation, and false means the
// lease was finished without committing. An empty list means no finish request was sent at all, as
// when begin failed or the account changed.
QList<bool> committedFlags(const ModelRig &h)
{
    QList<bool> flags;
    for (const QJsonObject &body : h.rpcCalls(QStringLiteral("finish_project_removal")))
        flags.append(body.value(QLatin1StringView("p_committed")).toBool());
    return flags;
}

} // namespace

// Taking registrations and projects away: each flow either finishes or keeps what it could not
// remove safely, explains why where the user looks, and never cancels in the cloud what it then
// cannot record here.
class tst_RemovalFlows : public QObject
{
    Q_OBJECT

private slots:
    void unregisterKeepsTheProject_data()
    {
        // Per row: the setup keyword the test body branches on, whether claude is asked once, the
        // issue left on the kept project, whether that issue asks for registry reconciliation,
        // whether an Unregister intent survives, and whether verified sites survive in the
        // connection metadata.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("claudeRuns");
        QTest::addColumn<QString>("issue");
        QTest::addColumn<bool>("reconcile");
        QTest::addColumn<bool>("intentStays");
        QTest::addColumn<bool>("metaAfter"); // verified sites stored

        // Plain case: claude removes the name and reports an empty registry. The project stays
        // with no issue and no intent, and its metadata goes with the registration.
        QTest::newRow("unregistered") << "ok" << true << "" << false << false << false;
        // The refused removal leaves its stderr after a fixed prefix, with the trailing newline
        // dropped. The metadata with its verified site is kept because the registration is still
        // there.
        QTest::newRow("claude fails: the metadata stays")
            << "claude fails" << true << "Couldn't unregister the MCP connection. Error: server is busy" << false
            << false << true;
        // Same failure, but no metadata existed beforehand. The check proves the failure path does
        // not create site data that was never verified.
        QTest::newRow("claude fails without metadata: none made up")
            << "claude fails, no metadata" << true << "Couldn't unregister the MCP connection. Error: server is busy"
            << false << false << false;
        // The metadata goes only once claude has removed the registration; recovery finishes.
        QTest::newRow("metadata cannot be saved: the intent stays for recovery")
            << "metadata unsavable" << true
            << "Claude no longer has this registration, but local connection metadata is read-only. Restore "
               "persistence, then refresh to finish recovery."
            << true << true << true;
    }

    // Runs unregisterMCP once per row and checks claude's calls, the project's issue, recovery
    // kind and intent, and the connection metadata that remains.
    void unregisterKeepsTheProject()
    {
        QFETCH(QString, setup);
        QFETCH(bool, claudeRuns);
        QFETCH(QString, issue);
        QFETCH(bool, reconcile);
        QFETCH(bool, intentStays);
        QFETCH(bool, metaAfter);
        ModelRig h;
        // The registry is written before build() so the model starts out seeing kAcme as
        // registered.
        h.writeRegistry(ModelRig::registry({kAcme}));
        AppModel &model = h.build();
        const Project project = h.addProject(QStringLiteral("Acme"));
        // Metadata is attached in every row except the one that tests its absence.
        if (setup != u"claude fails, no metadata")
            h.addMeta(kAcme);
        // Both "claude fails" rows share the busy error. Every other row lets claude succeed and
        // report an empty registry afterwards.
        if (setup.startsWith(u"claude fails"))
            h.refuseRemoval(kAcme, "Error: server is busy\n");
        else
            h.answerRemoval(kAcme, ModelRig::registry({}));
        if (setup == u"metadata unsavable")
            h.refuseWrite = [](const QString &file, const QByteArray &) { return file == u"connections.json"; };

        finished(model.removal().unregisterMCP(project));

        // claudeRuns is true in every row, so this also proves that no row retries the removal or
        // re-adds the name.
        QCOMPARE(h.registryCalls(), claudeRuns ? QList<QStringList>{removal(kAcme)} : QList<QStringList>{});
        const std::optional<Project> after = h.project(kAcme);
        QVERIFY(after);
        // An empty expected issue stands for no issue at all, through value_or.
        QCOMPARE(after->issue.value_or(QString()), issue);
        // Only the row with unsavable metadata expects reconcileRegistry as the recovery kind.
        QCOMPARE(after->issueRecovery == Recovery::reconcileRegistry, reconcile);
        QCOMPARE(after->registryIntent.has_value(), intentStays);
        if (intentStays)
            QCOMPARE(*after->registryIntent, (Project::RegistryIntent{Project::RegistryIntent::Unregister{kAcme}}));
        const std::optional<ConnectionMeta> meta = model.connectionStore().meta(kAcme);
        // A refresh gives a registered name without metadata a fresh entry; verified sites are
        // only the ones kept.
        QCOMPARE(meta && meta->sites, metaAfter);
        if (metaAfter)
            QCOMPARE(meta->sites->first().name, QStringLiteral("Acme"));
    }

    void removalByNameReportsInAnErrorSheet_data()
    {
        // Per row: the name passed to removeConnection, a setup keyword, the sheet's note, its
        // expected log, and whether claude is asked.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("log"); // "store" stands for the model's persistence problem
        QTest::addColumn<bool>("claudeRuns");

        // A name holding a control character (U+0007) and a shell fragment. The expected log
        // quotes ClaudeCLI::displayName of it, the same form the sheet title uses.
        const QString bell = QStringLiteral("webflow-acme\u0007;rm -rf ~");
        // A corrupt projects.json leaves the model with a persistence issue. The flow stops before
        // claude, and the sheet log carries that issue in redacted form.
        QTest::newRow("read-only project store: claude not asked")
            << kAcme << "unreadable projects" << "Local persistence is read-only." << "store" << false;
        // The bearer token in claude's stderr must show up redacted, both in the sheet log and in
        // the "remove" log channel.
        QTest::newRow("claude fails: output redacted, metadata kept")
            << kAcme << "claude fails" << "The CLI reported an error."
            << "Error: Bearer ‹redacted› was refused" << true;
        // The name breaks the rules, so it is refused before any command line is built, and the
        // log tells the user to remove it from ~/.claude.json by hand.
        QTest::newRow("a name outside the rules never reaches the command line")
            << bell << "" << "The CLI reported an error."
            << "Refusing to pass \"" + ClaudeCLI::displayName(bell) + "\" to the CLI. Remove it from ~/.claude.json by hand."
            << false;
    }

    // Each row must fail, open an error sheet with the redacted reason, release the busy name and
    // leave kAcme's verified metadata untouched.
    void removalByNameReportsInAnErrorSheet()
    {
        QFETCH(QString, name);
        QFETCH(QString, setup);
        QFETCH(QString, note);
        QFETCH(QString, log);
        QFETCH(bool, claudeRuns);
        ModelRig h;
        if (setup == u"unreadable projects")
            putFile(h.home.appDataDir() + QStringLiteral("/projects.json"), "{ not json");
        h.writeRegistry(ModelRig::registry({kAcme}));
        AppModel &model = h.build();
        h.addMeta(kAcme);
        // Every row arms the same refusal, but only the "claude fails" row gets far enough to run
        // it; the other rows stop earlier.
        h.refuseRemoval(name, "Error: Bearer abcdefghijklmnopqrstuvwxyz0123 was refused\n");

        // removeConnection returns false in every row here, so the negation passes only when the
        // removal is reported as failed.
        QVERIFY(!finished(model.removal().removeConnection(name)));

        QCOMPARE(h.registryCalls(), claudeRuns ? QList<QStringList>{removal(name)} : QList<QStringList>{});
        const std::optional<ActivitySheet> &sheet = model.activity().sheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->kind, ActivitySheet::Kind::error);
        QCOMPARE(sheet->title, QStringLiteral("Could not remove ") + ClaudeCLI::displayName(name));
        // The title goes through displayName, so the control character (code 7) must never reach
        // the visible title.
        QVERIFY(!sheet->title.contains(QChar(7)));
        // A removal by name has no project behind it, so the sheet carries no subject.
        QVERIFY(!sheet->subject);
        QCOMPARE(sheet->note, note);
        // For "store" the expected log is redactSecrets applied to the model's own persistence
        // issue, so any secret in that text is hidden the same way.
        QCOMPARE(sheet->log, log == u"store" ? redactSecrets(*model.persistenceIssue()) : log);
        QCOMPARE(sheet->outcome, ActivitySheet::Outcome::failure);
        // The name must leave the busy set even on failure; otherwise the UI would keep treating
        // it as in progress.
        QVERIFY(model.busy().isEmpty());
        // Whatever happened, the verified metadata is where it was.
        QCOMPARE(model.connectionStore().meta(kAcme)->sites->first().name, QStringLiteral("Acme"));
        if (setup == u"claude fails")
            QCOMPARE(h.logged(QStringLiteral("remove")), QStringList{"Error: Bearer ‹redacted› was refused"});
    }

    // During an open batch, a failed removal adds one line to the batch sheet instead of replacing
    // it with an error sheet.
    void failedRemovalDuringABatchAddsOneLine()
    {
        ModelRig h;
        h.writeRegistry(ModelRig::registry({kAcme}));
        AppModel &model = h.build();
        h.refuseRemoval(kAcme, "Error: server is busy\n");
        // With the probe always answering true, the flow treats the removal as part of a batch.
        model.removal().setBatchProbe([] { return true; });
        // open() returns the sheet's id. It is compared afterwards to prove the failure did not
        // open a sheet of its own.
        const QUuid batch = model.activity().open(ActivitySheet::Kind::authorizing,
                                                  QStringLiteral("Authorizing 3 connections"), std::nullopt,
                                                  QStringLiteral("One after another."));

        QVERIFY(!finished(model.removal().removeConnection(kAcme)));

        QCOMPARE(model.activity().sheet()->id, batch);
        // One line per failure: a cross mark, the name and claude's error, ending in a single
        // newline.
        QCOMPARE(model.activity().sheet()->log, QStringLiteral("✕ Could not remove webflow-acme: Error: server is busy\n"));
        // The batch sheet keeps running, because other connections may still follow.
        QCOMPARE(model.activity().sheet()->outcome, ActivitySheet::Outcome::running);
    }

    void namesOutsideTheRulesNeverReachClaude_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::newRow("unregister") << false;
        QTest::newRow("rename") << true;
    }

    // Both rename and unregister must refuse a name containing a space without calling claude, and
    // must leave a readable issue on the project.
    void namesOutsideTheRulesNeverReachClaude()
    {
        QFETCH(bool, rename);
        // The space puts the name outside the rules, even though it appears in both the project
        // file and Claude's registry.
        const QString odd = QStringLiteral("webflow-a b");
        ModelRig h;
        // A project file edited by hand, and Claude's registry holding the same odd name.
        putFile(h.home.appDataDir() + QStringLiteral("/projects.json"),
                R"({"version": 1, "projects": [{"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "title": "A b",
                    "mcpName": "webflow-a b", "createdAt": "2025-03-01T09:30:00Z"}]})");
        h.writeRegistry(ModelRig::registry({odd}));
        AppModel &model = h.build();
        // claude is armed to succeed. The empty call list checked later therefore proves the flow
        // refused the name by itself, not because claude failed.
        h.answerRemoval(odd);
        // Dereferenced directly, because the hand-written project file above must have loaded.
        const Project project = *h.project(odd);

        if (rename)
            finished(model.renamer().renameMCP(project, QStringLiteral("Acme")));
        else
            finished(model.removal().unregisterMCP(project));

        QCOMPARE(h.registryCalls(), QList<QStringList>{});
        const std::optional<Project> after = h.project(odd);
        QVERIFY(after);
        const QString refusal = QStringLiteral("Refusing to pass \"") + ClaudeCLI::displayName(odd)
            + QStringLiteral("\" to the CLI. Remove it from ~/.claude.json by hand.");
        // Both flows share the refusal text and differ only in their prefix.
        QCOMPARE(after->issue.value_or(QString()),
                 (rename ? QStringLiteral("Rename not applied: ") : QStringLiteral("Couldn't unregister the MCP "
                                                                                    "connection. "))
                     + refusal);
        // Nothing reached claude, so no intent is left for recovery to act on.
        QVERIFY(!after->registryIntent);
        QVERIFY(model.busy().isEmpty());
    }

    // A project's own site decides whether its removal asks the cloud, even when another site's
    // record lists the same connection.
    void aProjectsOwnSiteDecidesItsRemoval()
    {
        ModelRig h;
        // The directory lost the record of the project's site; another record lists its connection.
        putFile(h.home.appDataDir() + QStringLiteral("/sites.json"),
                R"({"version": 1, "sites": [{"id": "site-other", "name": "Other",
                    "connections": ["webflow-acme", "webflow-beta"]}]})");
        // An empty registry: this test only asks for a description and groups, and never removes
        // anything.
        h.writeRegistry(ModelRig::registry({}));
        // Only a build with a backend has a cloud to ask.
        AppModel &model = h.build(ModelRig::Backend::cloud);
        // Acme's site id is missing from sites.json. Beta sits on site-other, whose record also
        // lists webflow-acme.
        const Project acme = h.addProject(QStringLiteral("Acme"), QStringLiteral("site-gone"));
        (void)h.addProject(QStringLiteral("Beta"), QStringLiteral("site-other"));

        // Its own site is not shared, so the cloud is asked about that site, not the other one.
        QCOMPARE(model.removal().removalDescription(acme),
                 QStringLiteral("Checks the cloud and cancels any upcoming publish for this site before removing the "
                                "card and unregistering its connection. A running publish cannot be removed."));
        // Projects are grouped by their own site id into keys of the form "site:" plus the id. A
        // QMap returns the keys sorted, so site-gone comes before site-other.
        const QMap<QString, QList<Project>> groups = model.removal().removalGroups(model.projectStore().projects());
        QCOMPARE(groups.keys(), (QStringList{"site:site-gone", "site:site-other"}));
    }

    // Remove All first queues a destructive confirmation and only starts clearing once that
    // confirmation's action runs.
    void removeAllAsksFirst()
    {
        ModelRig h;
        h.writeRegistry(ModelRig::registry({}));
        AppModel &model = h.build();
        (void)h.addProject(QStringLiteral("Acme"));
        (void)h.addProject(QStringLiteral("Beta"));

        // Only queues a ConfirmRequest. The count "2" in the title comes from the two projects in
        // the store.
        model.removal().confirmRemoveAll();
        const std::optional<ConfirmRequest> asked = model.confirms().current();
        QVERIFY(asked);
        QCOMPARE(asked->title, QStringLiteral("Remove all 2 projects?"));
        QCOMPARE(asked->message, QStringLiteral("Unregisters every connection from Claude Code and cancels their "
                                                "scheduled publishes. Nothing on the Webflow sites themselves is "
                                                "touched."));
        QCOMPARE(asked->confirmLabel, QStringLiteral("Remove All"));
        QCOMPARE(asked->cancelLabel, QStringLiteral("Cancel"));
        QVERIFY(asked->isDestructive);
        QVERIFY(!asked->isNotice);
        QVERIFY(asked->icon == QStringLiteral("recycle-bin"));
        // Asking changes nothing; confirming runs Remove All.
        QCOMPARE(model.projectStore().projects().size(), 2);
        QVERIFY(!model.removal().isClearingAllProjects());
        // The spy is created before the action runs so it catches the flag turning on.
        QSignalSpy clearing(&model.removal(), &RemovalFlows::isClearingAllProjectsChanged);
        asked->action();
        // At least one change: the flag goes on, and may already have gone off again by the time
        // this runs.
        QVERIFY(clearing.size() >= 1);
        // Clearing runs asynchronously after the action, so the test waits up to 20000 ms for the
        // flag to clear.
        QTRY_VERIFY_WITH_TIMEOUT(!model.removal().isClearingAllProjects(), 20000);
    }

    void removeProject_data()
    {
        // Per row: setup keyword, expected outcome, the issue on the kept project (empty means not
        // checked), whether the project is gone, claude's calls, the number of
        // begin_project_removal requests, and the p_committed flags of the finish requests.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("issue");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QList<QStringList>>("calls");
        QTest::addColumn<int>("cancellations");
        QTest::addColumn<QList<bool>>("finishes");

        // A scheduled row for site-1 makes the flow begin one cloud cancellation. claude then
        // removes the name, and the finish request commits.
        QTest::newRow("publish cancelled under a lease: one removal, committed")
            << "scheduled" << Outcome::removed << "" << true << QList<QStringList>{removal(kAcme)} << 1 << QList{true};
        // The name is registered only under the home folder, not at user scope. claude is never
        // asked, yet the cloud lease is still begun and committed.
        QTest::newRow("only a folder's entry: no claude, metadata dropped")
            << "project-scoped" << Outcome::removed << "" << true << QList<QStringList>{} << 1 << QList{true};
        // A running publish is reported when the cancellation begins. The project is kept, and no
        // finish request is sent.
        QTest::newRow("publish running")
            << "publishing" << Outcome::keptPublishing
            << "A publish is running right now, so the project and its connection were kept. Try again after it "
               "finishes."
            << false << QList<QStringList>{} << 1 << QList<bool>{};
        // The cancellation went through, but claude refused. The finish request is sent
        // uncommitted, and the issue says the schedule is already cancelled.
        QTest::newRow("claude fails after the cancellation")
            << "claude fails" << Outcome::keptUnregisterFailed
            << "The scheduled publish is cancelled, but the MCP connection couldn't be unregistered, so the project "
               "was kept. Try again."
            << false << QList<QStringList>{removal(kAcme)} << 1 << QList{false};
        // Dropping the project record is refused, so the name is added back after its removal and
        // the lease is finished uncommitted.
        QTest::newRow("commit refused: registered again")
            << "commit refused" << Outcome::keptPersistenceFailed << "" << false
            << QList<QStringList>{removal(kAcme), addition(kAcme)} << 1 << QList{false};
        // Another project shares site-1, so no cancellation is begun for the site; claude still
        // removes this project's own name.
        QTest::newRow("shared site: the cloud is left alone")
            << "shared" << Outcome::removed << "" << true << QList<QStringList>{removal(kAcme)} << 0 << QList<bool>{};
        QTest::newRow("signed out, no publish known here: removed without the cloud")
            << "no account" << Outcome::removed << "" << true << QList<QStringList>{removal(kAcme)} << 0
            << QList<bool>{};
        // A cached queue left by the last signed-in account still lists a publish, so nothing
        // runs, neither the cloud nor claude.
        QTest::newRow("signed out, a publish known here: kept until signed in, no child started")
            << "no account, cached publish" << Outcome::keptCancelFailed
            << "A scheduled publish may still be waiting in the cloud for this project, so the project and its "
               "connection were kept. Sign in first, then try again."
            << false << QList<QStringList>{} << 0 << QList<bool>{};
        QTest::newRow("signed out after the queue showed a publish: kept")
            << "signed out after a publish showed" << Outcome::keptCancelFailed
            << "A scheduled publish may still be waiting in the cloud for this project, so the project and its "
               "connection were kept. Sign in first, then try again."
            << false << QList<QStringList>{} << 0 << QList<bool>{};
        // With the session only temporarily unavailable the store stays unbound, and the flow
        // keeps the project without asking the cloud.
        QTest::newRow("signed in, token expired, renewal 503: kept, no claude child started")
            << "renewal fails" << Outcome::keptCancelFailed
            << "Couldn't confirm that every scheduled publish was cancelled, so the project and its connection were "
               "kept. Try again."
            << false << QList<QStringList>{} << 0 << QList<bool>{};
        QTest::newRow("no backend in this build: removed without the cloud")
            << "no backend" << Outcome::removed << "" << true << QList<QStringList>{removal(kAcme)} << 0
            << QList<bool>{};
        // A corrupt sites.json makes local data read-only. The flow shows a notice and begins no
        // cancellation.
        QTest::newRow("read-only store: the notice, nothing cancelled")
            << "read-only" << Outcome::keptPersistenceFailed << "" << false << QList<QStringList>{} << 0
            << QList<bool>{};
        // begin_project_removal answers with a 500 error, so no finish is sent and claude is not
        // asked.
        QTest::newRow("the cloud cannot confirm the cancellation")
            << "cloud refuses" << Outcome::keptCancelFailed
            << "Couldn't confirm that every scheduled publish was cancelled, so the project and its connection were "
               "kept. Try again."
            << false << QList<QStringList>{} << 1 << QList<bool>{};
        // The begin reply is held while the account is unbound. The flow then refuses to go on and
        // sends no finish request.
        QTest::newRow("account changed during the cancellation")
            << "account changes in the cloud" << Outcome::keptCancelFailed
            << "The signed-in account changed during removal, so the project was kept. Review its schedule under the "
               "current account before trying again."
            << false << QList<QStringList>{} << 1 << QList<bool>{};
        // Claude's registry is corrupt, so the flow cannot tell whether the name is registered. It
        // finishes the lease uncommitted and never calls claude.
        QTest::newRow("registry unreadable, nothing was scheduled")
            << "unreadable" << Outcome::keptUnregisterFailed
            << "Couldn't safely read Claude's registry, so the project was kept. Try again." << false
            << QList<QStringList>{} << 1 << QList{false};
        QTest::newRow("registry unreadable after the cancellation")
            << "scheduled, unreadable" << Outcome::keptUnregisterFailed
            << "The scheduled publish is cancelled, but Claude's registry couldn't be read safely, so the project was "
               "kept."
            << false << QList<QStringList>{} << 1 << QList{false};
        // An Unregister intent already stands on the project, so the removal cannot record its own
        // intent and does not touch the registry.
        QTest::newRow("another change pending: the removal is not recorded")
            << "intent pending" << Outcome::keptPersistenceFailed
            << "Removal could not be recorded safely, so Claude's registry was not changed." << false
            << QList<QStringList>{} << 1 << QList{false};
        // claude removed the name while the account changed. No finish is sent, and the Remove
        // intent is left for recovery.
        QTest::newRow("account changed while unregistering: the intent stays")
            << "account changes in claude" << Outcome::keptUnregisterFailed
            << "The signed-in account changed during removal, so the project record was kept. Refresh Claude's "
               "connections before trying again."
            << false << QList<QStringList>{removal(kAcme)} << 1 << QList<bool>{};
        QTest::newRow("claude fails, nothing was scheduled")
            << "claude fails, nothing scheduled" << Outcome::keptUnregisterFailed
            << "Couldn't unregister the MCP connection, so the project was kept. Try again." << false
            << QList<QStringList>{removal(kAcme)} << 1 << QList{false};
        // The name is already absent from the registry, but its metadata cannot be saved. The
        // project is kept with a Remove intent and asks for reconciliation.
        QTest::newRow("not registered, metadata cannot be saved: the intent stays")
            << "metadata refused" << Outcome::keptPersistenceFailed
            << "The registration is already absent, but local connection metadata could not be saved. Restore "
               "persistence, then refresh to finish removal."
            << false << QList<QStringList>{} << 1 << QList{false};
    }

    // Builds the row's environment and runs removeProject, stepping in mid-flow where a row needs
    // it. It then checks the outcome, every call made, the store and any notice.
    void removeProject()
    {
        QFETCH(QString, setup);
        QFETCH(Outcome, outcome);
        QFETCH(QString, issue);
        QFETCH(bool, removed);
        QFETCH(QList<QStringList>, calls);
        QFETCH(int, cancellations);
        QFETCH(QList<bool>, finishes);
        ModelRig h;
        if (setup == u"read-only")
            putFile(h.home.appDataDir() + QStringLiteral("/sites.json"), "{ not json");
        // The project-scoped row registers kAcme only under the home folder. The metadata row
        // leaves kAcme out entirely; every other row registers both names at user scope.
        if (setup == u"project-scoped")
            h.writeRegistry(ModelRig::registry({}, {{h.home.path(), {kAcme}}}));
        else if (setup == u"metadata refused")
            h.writeRegistry(ModelRig::registry({QStringLiteral("webflow-acme-blog")}));
        else
            h.writeRegistry(ModelRig::registry({kAcme, QStringLiteral("webflow-acme-blog")}));
        // These setups need a publish scheduled for site-1 so that the flow has something to
        // cancel.
        if (setup == u"scheduled" || setup == u"claude fails" || setup == u"scheduled, unreadable"
            || setup.startsWith(u"account changes") || setup == u"signed out after a publish showed")
            h.backend.scheduledPublishes = {scheduleRow(h, QStringLiteral("site-1"), kAcme)};
        if (setup == u"cloud refuses") {
            h.backend.script("POST", kBeginRemoval,
                             FakeBackend::postgrestError(500, QStringLiteral("XX000"), QStringLiteral("internal")));
        }
        // Created for every row but armed only when the begin request must be held.
        const auto gate = std::make_shared<ReplyGate>();
        if (setup == u"account changes in the cloud")
            h.backend.holdNext("POST", kBeginRemoval, gate);
        if (setup == u"publishing")
            h.backend.scheduledPublishes = {scheduleRow(h, QStringLiteral("site-1"), kAcme, QStringLiteral("publishing"))};
        if (setup == u"no account, cached publish") {
            // The queue the last signed-in account left in the cache.
            ScheduledPublish cached;
            cached.id = QUuid::createUuid();
            cached.connectionName = kAcme;
            cached.siteId = QStringLiteral("site-1");
            cached.siteName = QStringLiteral("Acme");
            cached.publishAt = QDateTime(QDate(2026, 1, 16), QTime(9, 0), Qt::UTC);
            cached.timeZoneID = QStringLiteral("Europe/Berlin");
            cached.createdAt = QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);
            putFile(h.home.appDataDir() + QStringLiteral("/scheduled-publishes.json"),
                    PersistedSchedules{h.backend.userId, {cached}, {}, {}, {}, {}}.encode());
        }
        if (setup == u"renewal fails") {
            // Twice: the client's renewal timer may ask again once the first attempt failed.
            for (int attempt = 0; attempt < 2; ++attempt)
                h.backend.script("POST", QStringLiteral("/auth/v1/token"),
                                 FakeHttpServer::Reply::json(503, QJsonObject{{"msg", "upstream unavailable"}}));
        }
        // signedOut covers both "no account" rows. unbound adds the renewal row; these rows, and
        // the build without a backend, skip bindCloud.
        const bool signedOut = setup.startsWith(u"no account");
        const bool unbound = signedOut || setup == u"renewal fails";
        AppModel &model = h.build(setup == u"no backend" ? ModelRig::Backend::none : ModelRig::Backend::cloud);
        if (signedOut)
            model.account().applySessionState({AccountModel::SessionKind::SignedOut, {}});
        if (!unbound && setup != u"no backend")
            h.bindCloud();
        if (setup == u"signed out after a publish showed") {
            // The bound store shows the scheduled row first. Signing out must then unbind the
            // store and clear its schedules.
            QCOMPARE(model.scheduleStore().schedules().size(), 1);
            (void)finished(model.account().signOut());
            QVERIFY(!model.scheduleStore().boundUserID());
            QVERIFY(model.scheduleStore().schedules().isEmpty());
        }
        if (setup == u"renewal fails") {
            // Its access token expired and cannot be renewed: nothing binds the schedule store.
            h.clock.advance(2 * 3600 * 1000);
            QCOMPARE(finished(model.account().refreshSession()).kind,
                     AccountModel::SessionKind::TemporarilyUnavailable);
            QVERIFY(!model.scheduleStore().boundUserID());
        }
        const Project project = h.addProject(QStringLiteral("Acme"), QStringLiteral("site-1"));
        (void)h.addProject(QStringLiteral("Acme Blog"),
                           setup == u"shared" ? std::optional<QString>(QStringLiteral("site-1")) : std::nullopt);
        h.addMeta(kAcme);
        // "claude fails, nothing scheduled" also matches the prefix, so both failure rows use the
        // same refusal.
        if (setup.startsWith(u"claude fails"))
            h.refuseRemoval(kAcme, "Error: server is busy\n");
        else if (setup == u"account changes in claude")
            h.claude.answer(QStringLiteral("mcp remove ") + kAcme, heldRemoval(kAcme));
        else
            h.answerRemoval(kAcme, ModelRig::registry({QStringLiteral("webflow-acme-blog")}));
        // Matches "unreadable" and "scheduled, unreadable". The registry is corrupted after
        // build(), so the model starts normally and the flow's own read is what fails.
        if (setup.endsWith(u"unreadable"))
            h.writeRegistry("{ not json");
        if (setup == u"intent pending")
            QVERIFY(!model.projectStore().setRegistryIntent(project.id, {Project::RegistryIntent::Unregister{kAcme}}));
        if (setup == u"metadata refused")
            h.refuseWrite = [](const QString &file, const QByteArray &) { return file == u"connections.json"; };
        // Adding the name back succeeds and restores both names. Only the row whose commit is
        // refused reaches this command.
        h.claude.answer(QStringLiteral("mcp add"),
                        {"Added HTTP MCP server\n", {}, 0, false,
                         ModelRig::registry({kAcme, QStringLiteral("webflow-acme-blog")})});
        if (setup == u"commit refused") {
            // Every write that would drop the project is refused; the store then turns read-only.
            const QByteArray id = project.id.toString(QUuid::WithoutBraces).toLower().toUtf8();
            // Refuses any projects.json write whose lowercased bytes lack the project's id, which
            // is any write dropping the project. Writes that keep it still pass.
            h.refuseWrite = [id](const QString &file, const QByteArray &bytes) {
                return file == u"projects.json" && !bytes.toLower().contains(id);
            };
        }

        // The confirmation says what the removal will do.
        const bool withoutCloud = signedOut || setup == u"signed out after a publish showed";
        // Only the rows that are signed out when the flow starts get the signed-out wording. The
        // renewal row is unbound but not signed out, so its description does not start that way.
        QCOMPARE(model.removal().removalDescription(project).startsWith(u"You're signed out"), withoutCloud);
        if (setup == u"no backend")
            QVERIFY(!model.removal().removalDescription(project).contains(u"cloud"));

        // The task is started here, and the test may step in before it is awaited.
        QCoro::Task<Outcome> removing = model.removal().removeProject(project);
        if (setup == u"account changes in the cloud") {
            // Waits until the begin request is held, unbinds the account, then releases the reply,
            // so the flow meets the change when the reply arrives.
            QTRY_COMPARE(gate->held(), 1);
            model.scheduleStore().bindAccount(std::nullopt);
            gate->open();
        } else if (setup == u"account changes in claude") {
            // Waits until claude has been called, unbinds the account, then lets the held removal
            // succeed.
            QTRY_COMPARE(h.registryCalls().size(), 1);
            model.scheduleStore().bindAccount(std::nullopt);
            h.claude.completeGrant();
        }
        QCOMPARE(finished(std::move(removing)), outcome);

        QCOMPARE(h.registryCalls(), calls);
        QCOMPARE(h.rpcCalls(QStringLiteral("begin_project_removal")).size(), cancellations);
        QCOMPARE(committedFlags(h), finishes);
        QCOMPARE(!h.project(kAcme), removed);
        // No row may leave the project marked as being removed, whatever the outcome.
        QVERIFY(!model.removal().isRemoving(project.id));
        // Issues are only compared when the row names one and the project was kept.
        if (!removed && !issue.isEmpty())
            QCOMPARE(h.project(kAcme)->issue, std::optional(issue));
        if (removed)
            QVERIFY(!model.connectionStore().meta(kAcme));
        if (setup.startsWith(u"claude fails"))
            QVERIFY(!h.project(kAcme)->registryIntent);
        // Recovery settles these once this removal has ended.
        if (setup == u"account changes in claude" || setup == u"metadata refused") {
            QCOMPARE(h.project(kAcme)->registryIntent,
                     std::optional(Project::RegistryIntent{Project::RegistryIntent::Remove{kAcme}}));
        }
        if (setup == u"metadata refused")
            QCOMPARE(h.project(kAcme)->issueRecovery, std::optional(Recovery::reconcileRegistry));
        if (setup == u"intent pending") {
            // The Unregister intent that stood before the removal is left exactly as it was.
            QCOMPARE(h.project(kAcme)->registryIntent,
                     std::optional(Project::RegistryIntent{Project::RegistryIntent::Unregister{kAcme}}));
        }
        if (setup == u"commit refused") {
            // Registered again with fresh metadata, so no registration is left without a project.
            const std::optional<ConnectionMeta> meta = model.connectionStore().meta(kAcme);
            // Fresh metadata from adding the name back has an addedAt but no verified sites.
            QVERIFY(meta && !meta->sites && meta->addedAt);
        }
        if (setup == u"no account, cached publish" || setup == u"signed out after a publish showed"
            || setup == u"renewal fails")
            QVERIFY(h.claude.calls().isEmpty());
        if (setup == u"renewal fails") {
            // The schedule store explains why it could not act for the account whose session
            // failed to renew.
            QCOMPARE(model.scheduleStore().syncError(),
                     std::optional(QStringLiteral("Couldn't identify the signed-in account, so the project and its "
                                                  "publish were kept.")));
        }
        if (setup == u"read-only") {
            // The read-only row is the only one that leaves a confirm request, and it is a notice
            // showing the model's persistence issue.
            const std::optional<ConfirmRequest> notice = model.confirms().current();
            QVERIFY(notice);
            QCOMPARE(notice->title, QStringLiteral("Local data is read-only"));
            QCOMPARE(notice->message, *model.persistenceIssue());
            QVERIFY(notice->isNotice);
            QCOMPARE(notice->icon, std::optional<QString>(QStringLiteral("cloud-off")));
            QVERIFY(h.claude.calls().isEmpty());
        } else {
            QVERIFY(!model.confirms().current());
        }
    }

    void aRunningRemovalIsNotAnInterruptedOne_data()
    {
        // Crosses the two flows with either a recovery run or a direct deletion of the project
        // while claude is held.
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("goneMeanwhile");
        QTest::newRow("remove project: recovery meanwhile") << false << false;
        QTest::newRow("remove all: recovery meanwhile") << true << false;
        QTest::newRow("remove project: the project went meanwhile") << false << true;
        QTest::newRow("remove all: the project went meanwhile") << true << true;
    }

    // A refresh while the unregistration runs sees the removal's intent with the registration
    // about to go; it must not settle that intent as an interrupted one. And a project that went
    // anyway counts as removed: registering it again would leave a registration without a project.
    void aRunningRemovalIsNotAnInterruptedOne()
    {
        // Each variant ends with the project gone after one claude call, one begin and one
        // committed finish.
        QFETCH(bool, all);
        QFETCH(bool, goneMeanwhile);
        ModelRig h;
        h.writeRegistry(ModelRig::registry({kAcme}));
        // The scheduled row makes the flow begin and later finish a cloud lease around the held
        // claude call.
        h.backend.scheduledPublishes = {scheduleRow(h, QStringLiteral("site-1"), kAcme)};
        AppModel &model = h.build(ModelRig::Backend::cloud);
        h.bindCloud();
        const Project project = h.addProject(QStringLiteral("Acme"), QStringLiteral("site-1"));
        // The removal stays under way until the test lets it end.
        h.claude.answer(QStringLiteral("mcp remove ") + kAcme, heldRemoval(kAcme));

        // Filled only by the single-project flow; Remove All reports through its notice instead.
        std::optional<Outcome> outcome;
        // Takes the model and the outcome by reference and the project by value, and is invoked at
        // once. The body runs until its first suspension, so the removal starts here.
        QCoro::Task<> running = [](AppModel &model, Project project, bool all,
                                   std::optional<Outcome> &outcome) -> QCoro::Task<> {
            if (all)
                co_await model.removal().removeAllProjects();
            else
                outcome = co_await model.removal().removeProject(project);
        }(model, project, all, outcome);
        // The project gets its intent while claude is held, so recovery and deletion below run
        // against the removal in progress.
        QTRY_VERIFY(h.project(kAcme) && h.project(kAcme)->registryIntent);
        QVERIFY(model.removal().isRemoving(project.id));
        if (!all) {
            // A second removal of the same project meanwhile touches nothing.
            QCOMPARE(finished(model.removal().removeProject(project)), Outcome::keptCancelFailed);
        }
        if (goneMeanwhile) {
            // A falsy result means the store dropped the project while the removal was still
            // running.
            QVERIFY(!model.projectStore().remove(project.id));
        } else {
            // Recovery must leave the running removal's Remove intent as it is and add no issue.
            model.refresher().recoverInterruptedOperations({});
            QVERIFY(h.project(kAcme));
            QCOMPARE(h.project(kAcme)->registryIntent,
                     std::optional(Project::RegistryIntent{Project::RegistryIntent::Remove{kAcme}}));
            QVERIFY(!h.project(kAcme)->issue);
        }

        // Neither recovery nor deletion ends the removal's in-progress mark.
        QVERIFY(model.removal().isRemoving(project.id));
        h.claude.completeGrant();
        // Waits until the removal, or Remove All, has finished after claude's success.
        QCoro::waitFor(std::move(running));
        if (!all)
            QCOMPARE(outcome, std::optional(Outcome::removed));
        QVERIFY(!h.project(kAcme));
        QCOMPARE(h.registryCalls(), QList<QStringList>{removal(kAcme)});
        QCOMPARE(h.rpcCalls(QStringLiteral("begin_project_removal")).size(), 1);
        QCOMPARE(committedFlags(h), QList{true});
        QVERIFY(!model.removal().isRemoving(project.id));
        // Every project went, so Remove All leaves no notice.
        QVERIFY(!model.removal().clearAllNotice());
    }

    void aRemovalStoppedBeforeClaudeKeepsTheVerifiedScope_data()
    {
        // Per flow, the issue the next start must put on the kept project. Both removal flows use
        // the same wording.
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("issue");
        QTest::newRow("unregister")
            << "unregister"
            << "The interrupted unregister did not change Claude's registry. The connection was kept; retry the "
               "action if you still want to disconnect it.";
        QTest::newRow("remove project")
            << "remove project"
            << "The interrupted removal did not change Claude's registry. The project was kept; use Remove Project "
               "again if you still want to remove it.";
        QTest::newRow("remove all")
            << "remove all"
            << "The interrupted removal did not change Claude's registry. The project was kept; use Remove Project "
               "again if you still want to remove it.";
    }

    // The application stops while claude is still removing the registration: what is on disk then
    // is all the next start has, and it keeps the connection with the sites it was verified for.
    void aRemovalStoppedBeforeClaudeKeepsTheVerifiedScope()
    {
        QFETCH(QString, flow);
        QFETCH(QString, issue);
        // A snapshot of the data directory's files, taken while claude is still held.
        QHash<QString, QByteArray> leftOnDisk;
        {
            // The first rig and model live only inside this block, which plays the run that stops.
            ModelRig h;
            h.writeRegistry(ModelRig::registry({kAcme}));
            AppModel &model = h.build();
            const Project project = h.addProject(QStringLiteral("Acme"));
            h.addMeta(kAcme);
            h.claude.answer(QStringLiteral("mcp remove ") + kAcme, heldRemoval(kAcme));
            QCoro::Task<> running = [](AppModel &model, Project project, QString flow) -> QCoro::Task<> {
                if (flow == u"unregister")
                    co_await model.removal().unregisterMCP(project);
                else if (flow == u"remove project")
                    (void)co_await model.removal().removeProject(project);
                else
                    co_await model.removal().removeAllProjects();
            }(model, project, flow);
            // Waits until claude has been asked, the moment the snapshot stands for.
            QTRY_COMPARE(h.registryCalls(), QList<QStringList>{removal(kAcme)});
            const QDir data(h.home.appDataDir());
            // Copies every file, so the second start sees exactly what the stopped run left on
            // disk.
            for (const QString &file : data.entryList(QDir::Files))
                leftOnDisk.insert(file, fileBytes(data.filePath(file)));
            // The held removal is released only so that the first task can end before its rig is
            // destroyed; the snapshot is already taken.
            h.claude.completeGrant();
            QCoro::waitFor(std::move(running));
        }

        ModelRig h;
        // The second start still finds kAcme registered, because in the run that stopped claude
        // never finished.
        h.writeRegistry(ModelRig::registry({kAcme}));
        // The new home may not yet have the data directory, and the copied files need it.
        QDir().mkpath(h.home.appDataDir());
        for (auto file = leftOnDisk.cbegin(); file != leftOnDisk.cend(); ++file)
            putFile(h.home.appDataDir() + u'/' + file.key(), file.value());
        AppModel &model = h.build();
        // The start must have run a refresh, which is where the interrupted intent is settled.
        QVERIFY(h.refreshed());

        const std::optional<Project> kept = h.project(kAcme);
        QVERIFY(kept);
        // The intent is cleared and replaced by the flow's issue text.
        QVERIFY(!kept->registryIntent);
        QCOMPARE(kept->issue, std::optional(issue));
        const std::optional<ConnectionMeta> meta = model.connectionStore().meta(kAcme);
        // The metadata keeps its sites and its verification time.
        QVERIFY(meta && meta->sites && meta->verifiedAt);
        QCOMPARE(meta->sites->first().name, QStringLiteral("Acme"));
        // Expected to equal the new clock's now minus 30 seconds, so the refresh kept the stored
        // verification time instead of stamping a new one.
        QCOMPARE(meta->verifiedAt->date(), h.clock.now().addSecs(-30));
    }

    void removeAll_data()
    {
        // Per row: the Remove All notice, the names and issues of kept projects in store order,
        // claude's calls, the exact begin bodies, and the finish flags.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("issues");
        QTest::addColumn<QList<QStringList>>("calls");
        QTest::addColumn<QList<QJsonObject>>("cancellations");
        QTest::addColumn<QList<bool>>("finishes");

        // Expected as p_user in every begin body, so the comparison holds only if the rig's user
        // carries this id in this form.
        const QString user = QStringLiteral("3F2B8C1E-5D4A-4E8F-9A7B-1C2D3E4F5A6B");
        // Builds an expected begin body. For example, begin(kAcme, "site-1") has three keys, while
        // begin("webflow-solo") omits p_site_id.
        const auto begin = [&](const QString &connection, const QString &site = {}) {
            QJsonObject body{{QStringLiteral("p_user"), user}, {QStringLiteral("p_connection_name"), connection}};
            if (!site.isEmpty())
                body.insert(QStringLiteral("p_site_id"), site);
            return body;
        };
        // Acme and Acme Blog share site-1, and Solo has no site. The lone project's cancellation
        // goes by connection only, site-1's goes once, and all three names are removed.
        QTest::newRow("one cancellation per shared site")
            << "shared" << "" << QStringList{} << QStringList{}
            << QList<QStringList>{removal(QStringLiteral("webflow-solo")), removal(kAcme), removal(QStringLiteral("webflow-acme-blog"))}
            << QList{begin(QStringLiteral("webflow-solo")), begin(kAcme, QStringLiteral("site-1"))}
            << QList{true, true};
        // Pub's publish is running, Fine succeeds and Stuck's removal is refused by claude. All
        // three begins go out, but finishes come only from Fine (committed) and Stuck (not).
        QTest::newRow("the counts and each kept project's issue")
            << "mixed"
            << "1 kept because a publish is running right now (try again after it finishes). 1 kept because Claude "
               "Code couldn't unregister them (their schedules are cancelled; try again)."
            << QStringList{"webflow-pub", "webflow-stuck"}
            << QStringList{"A publish is running right now, so this project was kept.",
                           "The scheduled publish is cancelled, but the MCP connection couldn't be unregistered, so "
                           "the project was kept. Try again."}
            << QList<QStringList>{removal(QStringLiteral("webflow-fine")), removal(QStringLiteral("webflow-stuck"))}
            << QList{begin(QStringLiteral("webflow-pub"), QStringLiteral("site-2")),
                     begin(QStringLiteral("webflow-fine"), QStringLiteral("site-3")),
                     begin(QStringLiteral("webflow-stuck"), QStringLiteral("site-4"))}
            << QList{true, false};
        // Without a bound account nothing is cancelled, so both projects are kept with the same
        // issue, and claude is not called.
        QTest::newRow("no account: every project kept for the cloud")
            << "no account"
            << "2 kept because their scheduled publishes couldn't be cancelled with the cloud (try again when it's "
               "reachable)."
            << QStringList{"webflow-pub", "webflow-stuck"}
            << QStringList{"Couldn't confirm cancellation, so this project was kept.",
                           "Couldn't confirm cancellation, so this project was kept."}
            << QList<QStringList>{} << QList<QJsonObject>{} << QList<bool>{};
        // A build without a backend has no schedules: nothing keeps its projects for the cloud.
        QTest::newRow("no backend in this build: removed without the cloud")
            << "no backend" << "" << QStringList{} << QStringList{}
            << QList<QStringList>{removal(QStringLiteral("webflow-pub")), removal(QStringLiteral("webflow-stuck"))}
            << QList<QJsonObject>{} << QList<bool>{};
        // A corrupt connections.json makes local data read-only. Both projects are kept without
        // issues, and a notice is shown instead.
        QTest::newRow("read-only store: the notice, nothing cancelled")
            << "read-only" << "" << QStringList{"webflow-pub", "webflow-stuck"} << QStringList{"", ""}
            << QList<QStringList>{} << QList<QJsonObject>{} << QList<bool>{};
    }

    // Runs Remove All for each row and checks the notice, the kept projects and their issues,
    // claude's calls, the begin bodies, the finishes and any notice.
    void removeAll()
    {
        QFETCH(QString, setup);
        QFETCH(QString, notice);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, issues);
        QFETCH(QList<QStringList>, calls);
        QFETCH(QList<QJsonObject>, cancellations);
        QFETCH(QList<bool>, finishes);
        ModelRig h;
        if (setup == u"read-only")
            putFile(h.home.appDataDir() + QStringLiteral("/connections.json"), "{ not json");
        QStringList names;
        if (setup == u"shared") {
            names = {kAcme, QStringLiteral("webflow-acme-blog"), QStringLiteral("webflow-solo")};
            h.backend.scheduledPublishes = {scheduleRow(h, QStringLiteral("site-1"), kAcme)};
            // Groups go in key order: the lone project's connection, then the site's projects.
            h.answerRemoval(QStringLiteral("webflow-solo"), ModelRig::registry({kAcme, "webflow-acme-blog"}));
            h.answerRemoval(kAcme, ModelRig::registry({"webflow-acme-blog"}));
            h.answerRemoval(QStringLiteral("webflow-acme-blog"), ModelRig::registry({}));
        } else if (setup == u"no backend") {
            names = {QStringLiteral("webflow-pub"), QStringLiteral("webflow-stuck")};
            h.answerRemoval(QStringLiteral("webflow-pub"), ModelRig::registry({"webflow-stuck"}));
            h.answerRemoval(QStringLiteral("webflow-stuck"), ModelRig::registry({}));
        } else {
            names = {QStringLiteral("webflow-pub"), QStringLiteral("webflow-fine"), QStringLiteral("webflow-stuck")};
            // Only Pub's site has a publish, and it is running, so Pub is kept. Fine is removed,
            // and Stuck's removal is refused by claude.
            h.backend.scheduledPublishes = {
                scheduleRow(h, QStringLiteral("site-2"), "webflow-pub", QStringLiteral("publishing"))};
            h.answerRemoval(QStringLiteral("webflow-fine"), ModelRig::registry({"webflow-pub", "webflow-stuck"}));
            h.refuseRemoval(QStringLiteral("webflow-stuck"), "Error: server is busy\n");
        }
        h.writeRegistry(ModelRig::registry(names));
        AppModel &model = h.build(setup == u"no backend" ? ModelRig::Backend::none : ModelRig::Backend::cloud);
        // The signed-out, no-backend and read-only rows stay unbound.
        if (setup != u"no account" && setup != u"no backend" && setup != u"read-only")
            h.bindCloud();
        if (setup == u"shared") {
            (void)h.addProject(QStringLiteral("Acme"), QStringLiteral("site-1"));
            (void)h.addProject(QStringLiteral("Acme Blog"), QStringLiteral("site-1"));
            (void)h.addProject(QStringLiteral("Solo"));
        } else if (setup == u"mixed") {
            (void)h.addProject(QStringLiteral("Pub"), QStringLiteral("site-2"));
            (void)h.addProject(QStringLiteral("Fine"), QStringLiteral("site-3"));
            (void)h.addProject(QStringLiteral("Stuck"), QStringLiteral("site-4"));
        } else {
            (void)h.addProject(QStringLiteral("Pub"));
            (void)h.addProject(QStringLiteral("Stuck"));
        }
        // Counts the changes of the clearing flag across the whole run.
        QSignalSpy clearing(&model.removal(), &RemovalFlows::isClearingAllProjectsChanged);

        finished(model.removal().removeAllProjects());

        // Exactly two changes, on and then off, so the flag never flickers during the run.
        QCOMPARE(clearing.size(), 2);
        QVERIFY(!model.removal().isClearingAllProjects());
        QCOMPARE(model.removal().clearAllNotice().value_or(QString()), notice);
        QStringList left;
        QStringList leftIssues;
        // Kept projects are read in store order, which the expected lists follow.
        for (const Project &project : model.projectStore().projects()) {
            left.append(project.mcpName);
            leftIssues.append(project.issue.value_or(QString()));
        }
        QCOMPARE(left, kept);
        QCOMPARE(leftIssues, issues);
        QCOMPARE(h.registryCalls(), calls);
        QCOMPARE(h.rpcCalls(QStringLiteral("begin_project_removal")), cancellations);
        QCOMPARE(committedFlags(h), finishes);
        // Only the read-only row leaves a notice in the confirm queue.
        QCOMPARE(model.confirms().current().has_value(), setup == u"read-only");
    }

    // Two sites, one project each, visited in key order: Acme's site, then Blog's.
    void removeAllStopsOrKeeps_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("issues");
        QTest::addColumn<QStringList>("intents"); // the kept projects still holding a removal's intent
        QTest::addColumn<QList<QStringList>>("calls");
        QTest::addColumn<int>("cancellations");
        // A lease is finished under the account it was granted to, never under another one.
        QTest::addColumn<QList<bool>>("finishes");

        // Blog's connection name. Blog is on site-2, which follows Acme's site-1 in key order.
        const QString blog = QStringLiteral("webflow-blog");
        // The count is prefixed to this suffix, for example "2" plus it for two kept projects.
        const QString unregisterKept =
            QStringLiteral(" kept because Claude Code couldn't unregister them (their schedules are cancelled; try "
                           "again).");
        // Acme's finish reply is held while the account is unbound. Acme is still committed under
        // its own lease, and Blog is not touched.
        QTest::newRow("account changed before the next site")
            << "account changes between sites"
            << "The signed-in account changed, so Remove All stopped before changing any more projects. Refresh and "
               "review the remaining projects."
            << QStringList{blog} << QStringList{""} << QStringList{} << QList<QStringList>{removal(kAcme)} << 1
            << QList{true};
        // Acme's begin reply is held through the change, so no finish is sent, claude is not
        // called and both projects stay.
        QTest::newRow("account changed during a cancellation")
            << "account changes in the cloud"
            << "The signed-in account changed, so Remove All stopped. Refresh and review the remaining projects."
            << QStringList{kAcme, blog} << QStringList{"", ""} << QStringList{} << QList<QStringList>{} << 1
            << QList<bool>{};
        // claude removed Acme's name during the change, so Acme's Remove intent stays for recovery
        // and Blog is not touched.
        QTest::newRow("account changed during an unregistration: its intent stays")
            << "account changes in claude"
            << "The signed-in account changed, so Remove All stopped. Refresh Claude's connections and review the "
               "remaining projects."
            << QStringList{kAcme, blog} << QStringList{"", ""} << QStringList{kAcme}
            << QList<QStringList>{removal(kAcme)} << 1 << QList<bool>{};
        const QString unreadable = QStringLiteral(
            "The scheduled publish is cancelled, but Claude's registry couldn't be read safely, so the project was "
            "kept.");
        // Both sites are cancelled, but the registry cannot be read, so both leases finish
        // uncommitted and both projects are kept.
        QTest::newRow("registry unreadable") << "unreadable" << "2" + unregisterKept << QStringList{kAcme, blog}
                                             << QStringList{unreadable, unreadable} << QStringList{}
                                             << QList<QStringList>{} << 2 << QList{false, false};
        // Kept without a word of its own; the refresh after Blog's removal then settles the
        // pending change as recovery does.
        QTest::newRow("another change pending: that project kept")
            << "intent pending" << "1" + unregisterKept << QStringList{kAcme}
            << QStringList{"The interrupted unregister did not change Claude's registry. The connection was kept; "
                           "retry the action if you still want to disconnect it."}
            << QStringList{} << QList<QStringList>{removal(blog)} << 2 << QList{false, true};
        const QString metadata = QStringLiteral(
            "The registration is already absent, but local connection metadata could not be saved. Restore "
            "persistence, then refresh.");
        // Neither name is registered and metadata cannot be saved, so both keep their Remove
        // intents and issues, and no claude call runs.
        QTest::newRow("not registered, metadata cannot be saved: the intents stay")
            << "metadata refused" << "2" + unregisterKept << QStringList{kAcme, blog}
            << QStringList{metadata, metadata} << QStringList{kAcme, blog} << QList<QStringList>{} << 2
            << QList{false, false};
        // Dropping Acme's record is refused, so its name is added back. The store then turns
        // read-only, and Blog is kept before claude is called.
        QTest::newRow("commit refused: registered again")
            << "commit refused" << "2" + unregisterKept << QStringList{kAcme, blog} << QStringList{"", ""}
            << QStringList{kAcme} << QList<QStringList>{removal(kAcme), addition(kAcme)} << 2
            << QList{false, false};
    }

    // Builds two sites with one project each, optionally stops the flow mid-way, then checks the
    // notice, kept projects, issues, intents, calls, cancellations and finishes.
    void removeAllStopsOrKeeps()
    {
        QFETCH(QString, setup);
        QFETCH(QString, notice);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, issues);
        QFETCH(QStringList, intents);
        QFETCH(QList<QStringList>, calls);
        QFETCH(int, cancellations);
        QFETCH(QList<bool>, finishes);
        ModelRig h;
        const QString blog = QStringLiteral("webflow-blog");
        // The metadata row starts with nothing registered; every other row registers both names.
        h.writeRegistry(ModelRig::registry(setup == u"metadata refused" ? QStringList{} : QStringList{kAcme, blog}));
        h.backend.scheduledPublishes = {scheduleRow(h, QStringLiteral("site-1"), kAcme),
                                        scheduleRow(h, QStringLiteral("site-2"), blog)};
        if (setup == u"account changes in claude")
            h.claude.answer(QStringLiteral("mcp remove ") + kAcme, heldRemoval(kAcme));
        else
            h.answerRemoval(kAcme);
        h.answerRemoval(blog);
        // A successful add that returns no registry, used only after a refused commit.
        h.claude.answer(QStringLiteral("mcp add"), {"Added HTTP MCP server\n", {}, 0, false, std::nullopt});
        const auto gate = std::make_shared<ReplyGate>();
        if (setup == u"account changes between sites")
            h.backend.holdNext("POST", kFinishRemoval, gate);
        if (setup == u"account changes in the cloud")
            h.backend.holdNext("POST", kBeginRemoval, gate);
        AppModel &model = h.build(ModelRig::Backend::cloud);
        h.bindCloud();
        const Project acme = h.addProject(QStringLiteral("Acme"), QStringLiteral("site-1"));
        (void)h.addProject(QStringLiteral("Blog"), QStringLiteral("site-2"));
        h.addMeta(kAcme);
        // Blog's metadata is a copy of Acme's with its site changed to Blog's own, so both
        // projects have verified metadata.
        ConnectionMeta blogMeta = *model.connectionStore().meta(kAcme);
        blogMeta.sites = QList<SiteRef>{SiteRef{QStringLiteral("Blog"), QStringLiteral("site-2"), std::nullopt}};
        QMap<QString, ConnectionMeta> connections = model.connectionStore().connections();
        connections.insert(blog, blogMeta);
        // A falsy result means the store saved the combined map.
        QVERIFY(!model.connectionStore().save(connections));
        if (setup == u"unreadable")
            h.writeRegistry("{ not json");
        if (setup == u"intent pending")
            QVERIFY(!model.projectStore().setRegistryIntent(acme.id, {Project::RegistryIntent::Unregister{kAcme}}));
        if (setup == u"metadata refused")
            h.refuseWrite = [](const QString &file, const QByteArray &) { return file == u"connections.json"; };
        if (setup == u"commit refused") {
            // Acme's record cannot be dropped; the project store then turns read-only for Blog too.
            const QByteArray id = acme.id.toString(QUuid::WithoutBraces).toLower().toUtf8();
            h.refuseWrite = [id](const QString &file, const QByteArray &bytes) {
                return file == u"projects.json" && !bytes.toLower().contains(id);
            };
        }

        QCoro::Task<> removing = model.removal().removeAllProjects();
        // The gate rows hold a cloud reply, unbind the account, then release the reply. The claude
        // row instead unbinds while the held removal is pending.
        if (setup.startsWith(u"account changes") && setup != u"account changes in claude") {
            QTRY_COMPARE(gate->held(), 1);
            model.scheduleStore().bindAccount(std::nullopt);
            gate->open();
        } else if (setup == u"account changes in claude") {
            QTRY_COMPARE(h.registryCalls().size(), 1);
            model.scheduleStore().bindAccount(std::nullopt);
            h.claude.completeGrant();
        }
        QCoro::waitFor(std::move(removing));

        QVERIFY(!model.removal().isClearingAllProjects());
        QCOMPARE(model.removal().clearAllNotice().value_or(QString()), notice);
        QStringList left;
        QStringList leftIssues;
        QStringList leftIntents;
        for (const Project &project : model.projectStore().projects()) {
            left.append(project.mcpName);
            leftIssues.append(project.issue.value_or(QString()));
            // Only a Remove intent naming the project's own connection counts. The Unregister
            // intent of the pending row does not.
            if (project.registryIntent
                == std::optional(Project::RegistryIntent{Project::RegistryIntent::Remove{project.mcpName}}))
                leftIntents.append(project.mcpName);
        }
        QCOMPARE(left, kept);
        QCOMPARE(leftIssues, issues);
        QCOMPARE(leftIntents, intents);
        QCOMPARE(h.registryCalls(), calls);
        QCOMPARE(h.rpcCalls(QStringLiteral("begin_project_removal")).size(), cancellations);
        QCOMPARE(committedFlags(h), finishes);
        if (setup == u"metadata refused") {
            // Every project kept in this row asks for reconciliation.
            for (const Project &project : model.projectStore().projects())
                QCOMPARE(project.issueRecovery, std::optional(Recovery::reconcileRegistry));
        }
        if (setup == u"commit refused") {
            // Registered again with fresh metadata, so no registration is left without a project.
            const std::optional<ConnectionMeta> meta = model.connectionStore().meta(kAcme);
            QVERIFY(meta && !meta->sites && meta->addedAt);
        }
    }

    void aSecondRemoveAllMeanwhileChangesNothing()
    {
        ModelRig h;
        h.writeRegistry(ModelRig::registry({kAcme}));
        AppModel &model = h.build(ModelRig::Backend::cloud);
        h.bindCloud();
        (void)h.addProject(QStringLiteral("Acme"));
        // The flag turns on as soon as Remove All starts, before the task is awaited.
        QCoro::Task<> first = model.removal().removeAllProjects();
        QVERIFY(model.removal().isClearingAllProjects());
        QSignalSpy notice(&model.removal(), &RemovalFlows::clearAllNoticeChanged);
        // The second call ends at once, with the flag still on and no notice signal.
        finished(model.removal().removeAllProjects());
        QVERIFY(model.removal().isClearingAllProjects());
        QVERIFY(notice.isEmpty());
        // Only the first run clears the flag once it ends.
        QCoro::waitFor(std::move(first));
        QVERIFY(!model.removal().isClearingAllProjects());
    }

    void localRegistration_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("log"); // empty: no sheet
        // Whether claude is called with scope local for the folder's entry.
        QTest::addColumn<bool>("claudeRuns");

        QTest::newRow("removed in its folder") << "ok" << "" << true;
        // The folder is never created, so the flow refuses before claude rather than run a command
        // against a path that is gone.
        QTest::newRow("folder gone: refused before claude")
            << "folder gone"
            << "The folder no longer exists. Quorvane will not recreate filesystem paths from registry text; remove "
               "this entry from ~/.claude.json by hand."
            << false;
        QTest::newRow("claude fails: secret redacted") << "claude fails" << "Bearer ‹redacted› was refused\n" << true;
    }

    // Removes a folder-scoped registration shown as unrecognized, then checks the call, the sheet
    // and whether a refresh dropped the entry.
    void localRegistration()
    {
        QFETCH(QString, setup);
        QFETCH(QString, log);
        QFETCH(bool, claudeRuns);
        ModelRig h;
        const QString name = QStringLiteral("webflow-local");
        QString folder = h.home.filePath(QStringLiteral("sites/acme"));
        // The folder is created only when it should exist. The "folder gone" row keeps the path as
        // written and never creates it.
        if (setup != u"folder gone") {
            QVERIFY(QDir().mkpath(folder));
            // canonicalFilePath resolves links in the temporary path, so the registry entry and
            // the removal call name the folder in the same form.
            folder = QFileInfo(folder).canonicalFilePath();
        }
        h.writeRegistry(ModelRig::registry({}, {{folder, {name}}}));
        if (setup == u"claude fails")
            h.refuseRemoval(name, "Bearer abcdefghijklmnopqrstuvwxyz0123 was refused\n");
        else
            h.answerRemoval(name, ModelRig::registry({}, {{folder, {}}}));
        AppModel &model = h.build();
        // A forced refresh lists the folder's entry as the one unrecognized registration.
        QVERIFY(finished(model.refresh(true)));
        QCOMPARE(model.unrecognized().size(), 1);
        // Records whether the name was still busy at the moment a sheet appeared.
        bool busyAtSheet = false;
        connect(&model.activity(), &ActivityCenter::sheetChanged, this,
                [&] { busyAtSheet = model.busy().contains(name); });

        finished(model.removal().removeLocalRegistration(name, folder));

        QCOMPARE(h.registryCalls(), claudeRuns ? QList<QStringList>{removal(name, QStringLiteral("local"))} : QList<QStringList>{});
        QVERIFY(model.busy().isEmpty());
        const std::optional<ActivitySheet> &sheet = model.activity().sheet();
        if (log.isEmpty()) {
            // On failure, QVERIFY2 prints the log of any unexpected sheet.
            QVERIFY2(!sheet, qPrintable(sheet ? sheet->log : QString()));
            QVERIFY(model.unrecognized().isEmpty()); // the refresh dropped the entry
            return;
        }
        QVERIFY(sheet);
        // The name is released before the error sheet opens, so the sheet never shows the entry as
        // busy.
        QVERIFY(!busyAtSheet);
        QCOMPARE(sheet->kind, ActivitySheet::Kind::error);
        QCOMPARE(sheet->title, QStringLiteral("Could not remove webflow-local"));
        QCOMPARE(sheet->note, QStringLiteral("The CLI reported an error."));
        QCOMPARE(sheet->log, log);
        QCOMPARE(sheet->outcome, ActivitySheet::Outcome::failure);
        // The "remove-local" log channel records the same text as the sheet log.
        QCOMPARE(h.logged(QStringLiteral("remove-local")), QStringList{log});
        // A failure triggers no refresh, so the entry stays listed.
        QCOMPARE(model.unrecognized().size(), 1); // no refresh after a failure
    }
};

// Creates the application object and runs every private slot as a test. The moc include follows
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_RemovalFlows)
#include "tst_RemovalFlows.moc"
