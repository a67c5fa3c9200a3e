// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppModel.h"
#include "app/ProjectCardsModel.h"
#include "panel/ProjectCardController.h"
#include "support/ModelRig.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Role = ProjectCardsModel::Role;

namespace {

Connection connectionNamed(const QString &name, ConnectionStatus status)
{
    return {name, ModelRig::endpoint, status, std::nullopt};
}

ProjectCardData cardAt(const ProjectCardsModel &model, int row)
{
    return model.data(model.index(row, 0), Role::CardRole).value<ProjectCardData>();
}

/// The row's card as the card's controller shows it.
struct ShownCard
{
    bool busy = false;
    McpPill pill;
};

ShownCard shownCard(const ProjectCardsModel &model, const QUuid &projectId)
{
    ProjectCardController controller;
    for (const ProjectCardsModel::Row &row : model.rows()) {
        if (row.card.project.id == projectId)
            controller.setCard(row.card);
    }
    return {controller.busy(), controller.mcpPill()};
}

/// The cards of the model's projects, following the project store as the panel's list does.
struct FollowingCards
{
    explicit FollowingCards(AppModel &model)
    {
        cards.setSource(&model);
        cards.update(model.projectStore().projects());
        QObject::connect(&model.projectStore(), &ProjectStore::projectsChanged, &cards,
                         [&cards = cards, &model] { cards.update(model.projectStore().projects()); });
    }

    ProjectCardsModel cards;
    QAbstractItemModelTester tester{&cards, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

// The projects as their cards show them: typed data per row, read from the model's stores and
// lists, and told to views one row and the changed roles at a time.
class tst_ProjectCardsModel : public QObject
{
    Q_OBJECT

private slots:
    void rowsCarryTheirProjectsAndCards()
    {
        ModelRig rig;
        AppModel &model = rig.build();
        const Project acme = rig.addProject(QStringLiteral("Acme"), QStringLiteral("site-1"));
        const Project beta = rig.addProject(QStringLiteral("Beta"));
        model.setConnections({connectionNamed(acme.mcpName, ConnectionStatus::connected)});
        ProjectCardsModel cards;
        QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        cards.setSource(&model);
        cards.update({beta, acme});

        QCOMPARE(cards.rowCount(), 2);
        const QModelIndex first = cards.index(0, 0);
        QCOMPARE(first.data(Role::ProjectIdRole).toString(), beta.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(first.data(Role::TitleRole).toString(), QStringLiteral("Beta"));
        QCOMPARE(first.data(Role::McpNameRole).toString(), beta.mcpName);
        QCOMPARE(first.data(Role::SiteIdRole).toString(), QString());
        QCOMPARE(cards.index(1, 0).data(Role::SiteIdRole).toString(), QStringLiteral("site-1"));
        QCOMPARE(cardAt(cards, 0).status, std::nullopt);
        QCOMPARE(cardAt(cards, 1).status, ConnectionStatus::connected);
        QCOMPARE(cardAt(cards, 1).project, acme);
        QCOMPARE(cards.roleNames().value(Role::CardRole), QByteArray("card"));
    }

    // A change reaches the one row it concerns, naming the roles it changed; a change of another
    // project's connection or flags reaches no row of these.
    void changesTellTheirRowAndRoles_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("roles");
        const QList<int> card{Role::CardRole};
        QTest::newRow("its status") << "status" << 1 << card;
        QTest::newRow("its check's answer") << "answer" << 1 << card;
        QTest::newRow("its busy mark") << "busy" << 1 << card;
        QTest::newRow("its title") << "title" << 1 << QList<int>{Role::CardRole, Qt::DisplayRole, Role::TitleRole};
        QTest::newRow("its site") << "site" << 1 << QList<int>{Role::CardRole, Role::SiteIdRole};
        QTest::newRow("another's status") << "other status" << -1 << QList<int>();
        QTest::newRow("another's check's answer") << "other answer" << -1 << QList<int>();
        QTest::newRow("another connection comes") << "other comes" << -1 << QList<int>();
        QTest::newRow("another's busy mark") << "other busy" << -1 << QList<int>();
    }

    void changesTellTheirRowAndRoles()
    {
        QFETCH(QString, change);
        ModelRig rig;
        AppModel &model = rig.build();
        const Project beta = rig.addProject(QStringLiteral("Beta"));
        const Project acme = rig.addProject(QStringLiteral("Acme"));
        const QString other = QStringLiteral("webflow-other");
        model.setConnections({connectionNamed(acme.mcpName, ConnectionStatus::connected),
                              connectionNamed(other, ConnectionStatus::connected)});
        ProjectCardsModel cards;
        QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        cards.setSource(&model);
        cards.update({beta, acme});
        QSignalSpy changed(&cards, &QAbstractItemModel::dataChanged);

        if (change == u"answer") {
            model.setConnectionStatus(acme.mcpName, ConnectionStatus::needsAuth);
        } else if (change == u"other answer") {
            model.setConnectionStatus(other, ConnectionStatus::needsAuth);
        } else if (change == u"status") {
            model.setConnections({connectionNamed(acme.mcpName, ConnectionStatus::needsAuth),
                                  connectionNamed(other, ConnectionStatus::connected)});
        } else if (change == u"busy") {
            model.setBusy(acme.mcpName, true);
        } else if (change == u"other status") {
            model.setConnections({connectionNamed(acme.mcpName, ConnectionStatus::connected),
                                  connectionNamed(other, ConnectionStatus::needsAuth)});
        } else if (change == u"other comes") {
            model.setConnections({connectionNamed(acme.mcpName, ConnectionStatus::connected),
                                  connectionNamed(other, ConnectionStatus::connected),
                                  connectionNamed(QStringLiteral("webflow-gamma"), ConnectionStatus::needsAuth)});
        } else if (change == u"other busy") {
            model.setBusy(other, true);
        } else {
            Project renamed = acme;
            if (change == u"title")
                renamed.title = QStringLiteral("Acme Studio");
            else
                renamed.siteId = QStringLiteral("site-9");
            cards.update({beta, renamed});
        }

        QFETCH(int, row);
        if (row < 0) {
            QVERIFY(changed.isEmpty());
            return;
        }
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.constFirst().at(0).value<QModelIndex>().row(), row);
        QCOMPARE(changed.constFirst().at(1).value<QModelIndex>().row(), row);
        QTEST(changed.constFirst().at(2).value<QList<int>>(), "roles");
    }

    // A card follows its own connection while other connections come, go and move.
    void followsItsConnectionWhereverItMoves()
    {
        ModelRig rig;
        AppModel &model = rig.build();
        const Project acme = rig.addProject(QStringLiteral("Acme"));
        const QString other = QStringLiteral("webflow-other");
        ProjectCardsModel cards;
        cards.setSource(&model);
        cards.update({acme});

        model.setConnections({connectionNamed(other, ConnectionStatus::connected),
                              connectionNamed(acme.mcpName, ConnectionStatus::connected)});
        QCOMPARE(cardAt(cards, 0).status, ConnectionStatus::connected);
        model.setConnections({connectionNamed(QStringLiteral("webflow-gamma"), ConnectionStatus::connected),
                              connectionNamed(other, ConnectionStatus::connected),
                              connectionNamed(acme.mcpName, ConnectionStatus::needsAuth)});
        QCOMPARE(cardAt(cards, 0).status, ConnectionStatus::needsAuth);
        model.setConnections({connectionNamed(acme.mcpName, ConnectionStatus::connected),
                              connectionNamed(other, ConnectionStatus::needsAuth)});
        QCOMPARE(cardAt(cards, 0).status, ConnectionStatus::connected);
        model.setConnections({});
        QCOMPARE(cardAt(cards, 0).status, std::nullopt);
    }

    // A project the store no longer has keeps its last data, while the model's own changes still
    // reach it, until its owner hands a list without it.
    void aRemovedProjectKeepsItsLastDataUntilItsRowGoes()
    {
        ModelRig rig;
        AppModel &model = rig.build();
        const Project acme = rig.addProject(QStringLiteral("Acme"));
        ProjectCardsModel cards;
        QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        cards.setSource(&model);
        cards.update({acme});
        QVERIFY(!model.projectStore().saveProjects({}));
        model.setBusy(acme.mcpName, true);
        QCOMPARE(cardAt(cards, 0).project, acme);
        QVERIFY(cardAt(cards, 0).busy);
        cards.update({});
        QCOMPARE(cards.rowCount(), 0);
    }

    void aCardShowsItsRemovalUntilItGoes_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("remove project") << false;
        QTest::newRow("remove all") << true;
    }

    // From the confirmation until the project is gone the card works on it: its server is
    // unregistered before the project goes, and the card must not offer to connect it meanwhile.
    void aCardShowsItsRemovalUntilItGoes()
    {
        QFETCH(bool, all);
        ModelRig rig;
        const QString acme = QStringLiteral("webflow-acme");
        const QString blog = QStringLiteral("webflow-acme-blog");
        rig.writeRegistry(ModelRig::registry({acme, blog}));
        AppModel &model = rig.build();
        const Project project = rig.addProject(QStringLiteral("Acme"));
        (void)rig.addProject(QStringLiteral("Acme Blog"));
        QVERIFY(rig.refreshed());
        FollowingCards following(model);
        const ProjectCardsModel &cards = following.cards;
        QCOMPARE(shownCard(cards, project.id).pill.label, QStringLiteral("MCP Live"));
        // The refresh after the unregistering waits on the other server's live check.
        FakeClaude::Reply held{"Status: ✔ Connected\n", {}, 0, false, std::nullopt};
        held.awaitsGrant = true;
        rig.claude.answer(QStringLiteral("mcp get ") + blog, held);
        rig.answerRemoval(acme);
        rig.answerRemoval(blog);

        QCoro::Task<> removing = [](AppModel &model, Project project, bool all) -> QCoro::Task<> {
            if (all)
                co_await model.removal().removeAllProjects();
            else
                (void)co_await model.removal().removeProject(project);
        }(model, project, all);
        // One project's removal shows from its confirmation on, while the cloud is asked first.
        if (!all)
            QVERIFY(shownCard(cards, project.id).busy);
        QTRY_VERIFY(model.statusChecksInFlight().contains(blog));
        QVERIFY(!model.connection(acme));
        QCOMPARE(cards.rowCount(), 2);
        const ShownCard shown = shownCard(cards, project.id);
        QVERIFY(shown.busy);
        QVERIFY(!shown.pill.enabled);
        QCOMPARE(shown.pill.state, McpPill::State::pending);
        QVERIFY(shown.pill.label.isEmpty());

        rig.claude.completeGrant();
        QCoro::waitFor(std::move(removing));
        QVERIFY(!rig.project(acme));
        QCOMPARE(cards.rowCount(), all ? 0 : 1);
    }

    void aCardWaitsThroughItsRename_data()
    {
        QTest::addColumn<bool>("refreshMeanwhile");
        QTest::newRow("a refresh between its commands") << true;
        QTest::newRow("only its closing refresh") << false;
    }

    // A rename takes the old registration away before the new one lands and the project takes
    // its name, and the registry as the model read it holds neither name of the project for a
    // while: the card, still working, waits rather than offering to connect the server.
    void aCardWaitsThroughItsRename()
    {
        QFETCH(bool, refreshMeanwhile);
        ModelRig rig;
        const QString acme = QStringLiteral("webflow-acme");
        const QString studio = QStringLiteral("webflow-acme-studio");
        rig.writeRegistry(ModelRig::registry({acme}));
        AppModel &model = rig.build();
        const Project project = rig.addProject(QStringLiteral("Acme"));
        QVERIFY(rig.refreshed());
        FollowingCards following(model);
        const ProjectCardsModel &cards = following.cards;
        rig.answerRemoval(acme);
        // The new registration is written, and the command waits before it ends.
        FakeClaude::Reply held{"Added HTTP MCP server\n", {}, 0, false, std::nullopt};
        held.awaitsGrant = true;
        rig.claude.answer(QStringLiteral("mcp add"), held);
        // Every look of the card's pill while the rename runs.
        QList<McpPill> shown;
        QObject::connect(&cards, &QAbstractItemModel::dataChanged, &cards,
                         [&] { shown.append(shownCard(cards, project.id).pill); });

        QCoro::Task<> renaming = model.renamer().renameMCP(project, QStringLiteral("acme studio"));
        QTRY_VERIFY(rig.registeredNames() == QStringList{studio});
        if (refreshMeanwhile) {
            QVERIFY(rig.refreshed());
            QVERIFY(!model.connection(acme));
            const ShownCard card = shownCard(cards, project.id);
            QVERIFY(card.busy);
            QVERIFY(!card.pill.enabled);
            QCOMPARE(card.pill.state, McpPill::State::pending);
        }
        rig.claude.completeGrant();
        QCoro::waitFor(std::move(renaming));
        QCOMPARE(rig.project(studio)->id, project.id);
        QVERIFY(!shown.isEmpty());
        for (const McpPill &pill : std::as_const(shown))
            QVERIFY2(pill.state != McpPill::State::unregistered, qPrintable(pill.label));
        QCOMPARE(shownCard(cards, project.id).pill.state, McpPill::State::live);
    }
};

QTEST_MAIN(tst_ProjectCardsModel)
#include "tst_ProjectCardsModel.moc"
