// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ModelRig.h"

#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The application quits with work under way: the model goes while claude is being searched for,
// while a status check's child runs and while a read of the backend waits for its answer. Nothing
// of that work may touch the model's parts once they are gone, and none of it may be left waiting
// for ever (the sanitizers report both when the test process ends).
class tst_ModelTeardown : public QObject
{
    Q_OBJECT

private:
    // Whether the scripted claude has been asked that; it reads the log itself because the
    // rig leaves the version probes out of what it reports.
    static bool called(const ModelRig &rig, const QByteArray &argument)
    {
        QFile log(rig.home.filePath(QStringLiteral("fake-claude/calls")));
        return log.open(QIODevice::ReadOnly) && log.readAll().split('\0').contains(argument);
    }

    // Lets the event loop deliver what the model's going finished (the reaper reports the children
    // it stopped before its thread ends), so that a coroutine resumed by it runs before the test
    // ends and the sanitizers see what it does.
    static void drainEvents()
    {
        QObject marker;
        QSignalSpy gone(&marker, &QObject::objectNameChanged);
        QMetaObject::invokeMethod(&marker, [&marker] { marker.setObjectName(QStringLiteral("drained")); },
                                  Qt::QueuedConnection);
        QVERIFY(gone.wait(10000));
    }

private slots:
    void modelGoesWhileClaudeWorks_data()
    {
        QTest::addColumn<QJsonObject>("servers");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QByteArray>("running");
        // The environment check searches for claude itself; a status check waits on the shared
        // search; once claude is found, the check runs its own child.
        QTest::newRow("search for the environment") << QJsonObject() << "--version" << QByteArray("--version");
        QTest::newRow("search for a status check")
            << QJsonObject{{QStringLiteral("webflow-acme"), httpEntry()}} << "--version" << QByteArray("--version");
        QTest::newRow("status check's child")
            << QJsonObject{{QStringLiteral("webflow-acme"), httpEntry()}} << "mcp get" << QByteArray("get");
    }

    void modelGoesWhileClaudeWorks()
    {
        QFETCH(QJsonObject, servers);
        QFETCH(QString, held);
        QFETCH(QByteArray, running);
        auto rig = std::make_unique<ModelRig>();
        rig->build();
        rig->writeRegistry(claudeRegistry(servers));
        FakeClaude::Reply hanging{held == u"--version" ? "99.0.0 (Claude Code)\n" : "Status: ✔ Connected\n", {}, 0,
                                  true, std::nullopt};
        rig->claude.answer(held, hanging);

        // Left running, as the panel's refresh is when the application quits.
        { QCoro::Task<bool> refreshing = rig->model->refresh(true); }
        QTRY_VERIFY_WITH_TIMEOUT(called(*rig, running), 10000);
        QVERIFY(rig->model->isRefreshing());

        rig->model.reset();
        drainEvents();
        rig.reset();
        drainEvents();
    }

    // The first start: the model goes while its start is still searching for claude and reading
    // what it shows, with the start's own work queued behind it.
    void modelGoesWhileItStarts_data()
    {
        QTest::addColumn<int>("turns");
        QTest::newRow("before its first event") << 0;
        QTest::newRow("after one event") << 1;
        QTest::newRow("after a few events") << 5;
    }

    void modelGoesWhileItStarts()
    {
        QFETCH(int, turns);
        auto rig = std::make_unique<ModelRig>();
        rig->build();
        rig->writeRegistry(claudeRegistry(QJsonObject{{QStringLiteral("webflow-acme"), httpEntry()}}));

        { QCoro::Task<> starting = rig->model->bootstrap(); }
        for (int turn = 0; turn < turns; ++turn)
            QCoreApplication::processEvents();

        rig->model.reset();
        drainEvents();
        rig.reset();
        drainEvents();
    }

    void modelGoesWhileABackendReadWaits()
    {
        auto rig = std::make_unique<ModelRig>();
        rig->build(ModelRig::Backend::cloud);
        QVERIFY(rig->signIn());
        const auto gate = std::make_shared<ReplyGate>();
        FakeHttpServer::Reply held{200, "[]"};
        held.gate = gate;
        rig->backend.script("GET", QStringLiteral("/rest/v1/scheduled_publishes"), held);

        { QCoro::Task<> reading = rig->model->scheduleStore().loadHistory(); }
        QTRY_COMPARE_WITH_TIMEOUT(gate->held(), 1, 10000);

        rig.reset();
        drainEvents();
    }

    // The application quits while a project's removal waits for the cloud: the cancelled call is
    // no failure to explain on the card, so the projects' file stays exactly as it was.
    void modelGoesWhileARemovalWaitsForTheCloud()
    {
        auto rig = std::make_unique<ModelRig>();
        rig->writeRegistry(ModelRig::registry({QStringLiteral("webflow-acme")}));
        AppModel &model = rig->build(ModelRig::Backend::cloud);
        rig->bindCloud();
        const Project project = rig->addProject(QStringLiteral("Acme"), QStringLiteral("site-1"));
        const auto gate = std::make_shared<ReplyGate>();
        rig->backend.holdNext("POST", QStringLiteral("/rest/v1/rpc/begin_project_removal"), gate);
        const QString file = rig->home.appDataDir() + QStringLiteral("/projects.json");
        const QByteArray before = fileBytes(file);

        { QCoro::Task<RemovalFlows::RemovalOutcome> removing = model.removal().removeProject(project); }
        QTRY_COMPARE_WITH_TIMEOUT(gate->held(), 1, 10000);

        rig->model.reset();
        drainEvents();
        QCOMPARE(fileBytes(file), before);
        rig.reset();
        drainEvents();
    }

    // The application quits while the schedule poll reads the publish events: the poll goes on to
    // its next reads, which must end at once rather than wait for answers that never come.
    void modelGoesWhileThePollReads()
    {
        auto rig = std::make_unique<ModelRig>();
        rig->build(ModelRig::Backend::cloud);
        QVERIFY(rig->signIn());
        const auto gate = std::make_shared<ReplyGate>();
        rig->backend.holdNext("GET", QStringLiteral("/rest/v1/publish_events"), gate);

        rig->time.advance(ScheduleStore::pollInterval);
        QTRY_COMPARE_WITH_TIMEOUT(gate->held(), 1, 10000);

        rig->model.reset();
        drainEvents();
        rig.reset();
        drainEvents();
    }
};

QTEST_GUILESS_MAIN(tst_ModelTeardown)
#include "tst_ModelTeardown.moc"
