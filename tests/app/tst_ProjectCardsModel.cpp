// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppModel.h"
#include "app/ProjectCardsModel.h"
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
};

QTEST_MAIN(tst_ProjectCardsModel)
#include "tst_ProjectCardsModel.moc"
