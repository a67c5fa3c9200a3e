// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppModel.h"
#include "app/ProjectCardsModel.h"
#include "app/RegistryRefresh.h"
#include "onboarding/ReleaseNotes.h"
#include "panel/ProjectCardController.h"
#include "platform/AppInfo.h"
#include "support/FakeClaude.h"
#include "support/ManualClock.h"
#include "support/RegistryJson.h"
#include "support/ManualDelay.h"
#include "support/MemorySystemLog.h"
#include "support/StoreTesting.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Builds the user-scope server map from the given names, each set to the default httpEntry() that
// the tests expect the model to manage. An empty list gives an empty object, which claudeRegistry
// writes as a registry with no servers. A repeated name is inserted into the same key again, so it
// yields one server, not two.
QJsonObject managedServers(const QStringList &names)
{
    QJsonObject servers;
    for (const QString &name : names)
        servers.insert(name, httpEntry());
    return servers;
}

// Runs a refresh to its end on the event loop, as the panel's task would.
bool refreshed(AppModel &model, bool force = true)
{
    // The result stays empty until the coroutine has resumed past the refresh, so has_value() is
    // the finish signal. Keeping it optional separates "not finished yet" from "the refresh
    // answered false".
    std::optional<bool> result;
    // The lambda is invoked at once, and it takes model, force and result as parameters, not
    // captures. Parameters are stored in the coroutine frame, while captures would die with the
    // temporary closure at the end of this statement. `task` keeps the coroutine's handle alive in
    // this scope while the event loop waits.
    auto task = [](AppModel &model, bool force, std::optional<bool> &result) -> QCoro::Task<> {
        result = co_await model.refresh(force);
    }(model, force, result);
    // qWaitFor spins the event loop for up to 10000 ms. On timeout the helper returns false, so a
    // refresh that never ends fails the caller's QVERIFY instead of blocking the run.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
        return false;
    // Passes on the refresh's own answer.
    // anUnforcedRefreshWaitsForTheOneUnderWayAndAForcedOneSupersedesIt relies on this to see false
    // when an unforced refresh meets one already under way.
    return *result;
}

// Follows the same pattern as refreshed(), but bootstrap() yields no value, so a plain flag marks
// completion. The function is false only when the 10000 ms wait runs out.
bool bootstrapped(AppModel &model)
{
    bool done = false;
    auto task = [](AppModel &model, bool &done) -> QCoro::Task<> {
        co_await model.bootstrap();
        done = true;
    }(model, done);
    return QTest::qWaitFor([&] { return done; }, 10000);
}

// Keeps the model's own order. Comparing the result with a QStringList therefore checks the order
// of the connections as well as which ones are present.
QStringList namesOf(const QList<Connection> &connections)
{
    QStringList names;
    for (const Connection &connection : connections)
        names.append(connection.name);
    return names;
}

// Writes files as the application does, except the one named `file`, which finds the disk full.
AtomicWriter failingWrites(const QString &file)
{
    // Writes to the path whose last component is exactly `file` get the failure text that the
    // stores see. Every other path is passed to StoreFile::writeAtomically. The leading '/' keeps
    // the match to whole file names, so "projects.json" does not match ".../old-projects.json". An
    // empty `file` makes nothing fail, which is how data rows with no unwritable file get the
    // ordinary writer.
    return [file](const QByteArray &bytes, const QString &path) -> std::optional<QString> {
        if (!file.isEmpty() && path.endsWith(u'/' + file))
            return QStringLiteral("The disk is full.");
        return StoreFile::writeAtomically(bytes, path);
    };
}

// Returns the status of the first connection with that name. A name the model does not list reads
// as unknown instead of failing inside the helper, so each caller's QCOMPARE reports the mismatch.
ConnectionStatus statusOf(const AppModel &model, const QString &name)
{
    for (const Connection &connection : model.connections()) {
        if (connection.name == name)
            return connection.status;
    }
    return ConnectionStatus::unknown;
}

} // namespace

// A refresh makes the model match ~/.claude.json, keeps what it knew when the file cannot be
// used, and asks claude for each server's live status a few at a time.
class tst_AppModelRefresh : public QObject
{
    Q_OBJECT

private:
    // Recreated in init() for every test, so each test starts with its own home, registry and
    // store files.
    std::unique_ptr<TempHome> m_home;
    // Built over *m_home, which is why cleanup() resets it before the home it refers to.
    std::unique_ptr<FakeClaude> m_claude;
    // Outlives single tests as a member, so init() clears its lines. Otherwise a later test could
    // find an earlier test's log message.
    MemorySystemLog m_systemLog;
    // Moves only when a test calls advance(). The test of the 30 second detection limit uses this
    // to control the age of the last detection exactly.
    ManualClock m_clock;
    // Every delay the model gets comes from this one object. pending() therefore counts all the
    // model's waits together, not only the search for claude.
    ManualDelay m_time;

    // Lives in the temporary home, so a test can check whether the model wrote the file at all.
    QString settingsFile() const { return m_home->filePath(QStringLiteral("settings.ini")); }
    QString autostartFile() const { return m_home->filePath(QStringLiteral("autostart/quorvane.desktop")); }

    // Builds a model whose waits, clock and files all belong to this test. The store writer,
    // smoke-test flag and app version can be varied per test. The default version "2.0.0" matches
    // the release-notes stub below.
    std::unique_ptr<AppModel> makeModel(AtomicWriter writer = {}, bool smokeTest = false,
                                        const std::optional<QString> &version = QStringLiteral("2.0.0"))
    {
        AppModel::Environment environment;
        environment.systemLog = &m_systemLog;
        environment.driver = m_claude->configuration();
        // Set after copying the fake's configuration, so the model reads the .claude.json that
        // writeRegistry() writes.
        environment.driver.registryPath = m_home->filePath(QStringLiteral(".claude.json"));
        // The four delays below all come from m_time. Tests about the search for claude therefore
        // compare pending() with a baseline they take first, not with zero.
        environment.pillDelay = m_time.stoppableDelay();
        environment.clock = &m_clock;
        environment.accountPause = m_time.stoppableDelay();
        environment.schedulePollDelay = m_time.stoppableDelay();
        environment.claudeSearchDelay = m_time.stoppableDelay();
        environment.storeWriter = std::move(writer);
        // A fixed system string, so theDiagnosticsSayWhatTheModelKnows can compare the whole
        // report text exactly.
        environment.operatingSystem = QStringLiteral("Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64");
        environment.settingsFile = settingsFile();
        environment.loginItem = LoginItem(QStringLiteral("quorvane"), QStringLiteral("/usr/bin/quorvane"),
                                          m_home->filePath(QStringLiteral("autostart")));
        environment.version = version;
        // Version "2.0.0" gets a fixed two-line list, which the "new version" row expects as
        // whatsNew. Any other version falls through to ReleaseNotes::linesFor.
        environment.releaseNotes = [](const QString &version) -> std::optional<QStringList> {
            if (version == u"2.0.0")
                return QStringList{"Scheduled publishing", "Faster refresh"};
            return ReleaseNotes::linesFor(version);
        };
        // aSmokeTestWritesNothing turns this on to check that bootstrap leaves no settings or
        // autostart files behind.
        environment.smokeTest = smokeTest;
        return std::make_unique<AppModel>(std::move(environment));
    }

    // Writes to the same path the model was given as driver.registryPath in makeModel().
    void writeRegistry(const QByteArray &content) { putFile(m_home->filePath(QStringLiteral(".claude.json")), content); }

    // A model started with its panel open while claude is not installed (moved to `aside`); null
    // when it did not start that way.
    std::unique_ptr<AppModel> openWithoutClaude(const QString &aside)
    {
        // Moving the executable aside makes detection fail. Renaming it back later is how a test
        // simulates installing claude while the model runs.
        if (!QFile::rename(m_claude->executable(), aside))
            return nullptr;
        auto model = makeModel();
        // Set before bootstrap. The claude search tests expect a search wait to be pending as soon
        // as this returns.
        model->setPanelIsOpen(true);
        // Returns null when the bootstrap times out or claude was found anyway, so each caller's
        // QVERIFY(model) catches a setup that did not take.
        if (!bootstrapped(*model) || model->environment().binary)
            return nullptr;
        return model;
    }

    void answerStatus(const QString &line, std::chrono::milliseconds delay = 0ms, const QString &name = {})
    {
        // An empty name answers every "mcp get". A named one answers only that server's command,
        // which lets a test give one server a different answer from the rest.
        const QString command = name.isEmpty() ? QStringLiteral("mcp get") : QStringLiteral("mcp get ") + name;
        // Output is "Status: <line>" plus a newline, which the model parses into a
        // ConnectionStatus. `delay` is the last field and the others stay at the plain reply the
        // tests use throughout.
        FakeClaude::Reply reply{("Status: " + line + "\n").toUtf8(), {}, 0, false, std::nullopt, delay};
        m_claude->answer(command, reply);
    }

private slots:
    // A fresh temporary home and fake claude for each test, so no registry, store file or canned
    // answer carries over between tests.
    void init()
    {
        m_home = std::make_unique<TempHome>();
        m_claude = std::make_unique<FakeClaude>(*m_home);
        m_systemLog.lines.clear();
    }

    // The fake is destroyed first because it holds a reference to the home. Reversing the order
    // would leave it pointing at a destroyed object while it is torn down.
    void cleanup()
    {
        m_claude.reset();
        m_home.reset();
    }

    void theListsFollowTheRegistryWithEveryReason()
    {
        // Two names the model should manage. Each entry added after them is built to fail exactly
        // one check, and `expected` below pairs it with that check's reason.
        QJsonObject user = managedServers({"webflow-acme", "webflow-beta"});
        user.insert(QStringLiteral("-webflow-dash"), httpEntry());
        user.insert(QStringLiteral("webflow-stdio"), QJsonObject{{QStringLiteral("command"), QStringLiteral("npx")}});
        user.insert(QStringLiteral("webflow-elsewhere"), httpEntry(QStringLiteral("https://example.com/mcp")));
        user.insert(QStringLiteral("webflow-shadowed"), httpEntry());
        user.insert(QStringLiteral("quorvane-beta-webflow-acme"), httpEntry());
        // "webflow-shadowed" now also exists in a project folder, which makes the user entry
        // localScopeShadow. "webflow-local" exists only there, which makes it projectScoped.
        const QJsonObject folders{{QStringLiteral("/home/ada/site"),
                                   QJsonObject{{QStringLiteral("webflow-shadowed"), httpEntry()},
                                               {QStringLiteral("webflow-local"), httpEntry()}}}};
        writeRegistry(claudeRegistry(user, folders));
        answerStatus(QStringLiteral("✓ Connected"));
        const auto model = makeModel();
        // A model that has not refreshed yet reports loading. This is checked before the first
        // refresh so the later !isLoading shows the refresh ended it.
        QVERIFY(model->isLoading());

        QVERIFY(refreshed(*model));
        QVERIFY(!model->isLoading());
        QVERIFY(!model->isRefreshing());
        QVERIFY(!model->loadError());
        QCOMPARE(namesOf(model->connections()), (QStringList{"webflow-acme", "webflow-beta"}));
        QMap<QString, UnrecognizedServer::Reason> reasons;
        for (const UnrecognizedServer &server : model->unrecognized())
            reasons.insert(server.name, server.reason);
        using Reason = UnrecognizedServer::Reason;
        const QMap<QString, Reason> expected{
            {"-webflow-dash", Reason::unsafeName},
            {"webflow-stdio", Reason::transportNotHTTP},
            {"webflow-elsewhere", Reason::unexpectedEndpoint},
            {"webflow-shadowed", Reason::localScopeShadow},
            {"quorvane-beta-webflow-acme", Reason::foreignLane},
            {"webflow-local", Reason::projectScoped},
        };
        // Comparing whole maps checks that each of the six names got exactly its own reason and
        // that no managed name slipped into the unrecognized list.
        QCOMPARE(reasons, expected);
        QCOMPARE(model->unrecognizedRows().rowCount(), 6);
        QCOMPARE(model->connectionRows().rowCount(), 2);
        // Every managed server got its live answer, and each got a project of its own.
        QCOMPARE(statusOf(*model, "webflow-acme"), ConnectionStatus::connected);
        QCOMPARE(statusOf(*model, "webflow-beta"), ConnectionStatus::connected);
        QVERIFY(model->statusChecksInFlight().isEmpty());
        QCOMPARE(model->projectStore().projects().size(), 2);
        // Row 0 is webflow-acme, the first name in registry order, and the role shows that the
        // project just created is visible to the views.
        QVERIFY(model->connectionRows().data(model->connectionRows().index(0), ConnectionListModel::HasProjectRole).toBool());
    }

    void tenServersAreAskedAtMostFourAtOnce()
    {
        QStringList names;
        for (int i = 0; i < 10; ++i)
            names.append(QStringLiteral("webflow-site-%1").arg(i));
        writeRegistry(claudeRegistry(managedServers(names)));
        // Each check stays under way until the test lets it end, one at a time.
        FakeClaude::Reply held{"Status: ✓ Connected\n", {}, 0, false, std::nullopt};
        held.awaitsGrant = true;
        m_claude->answer(QStringLiteral("mcp get"), held);
        const auto model = makeModel();
        std::optional<bool> result;
        auto refreshing = [](AppModel &model, std::optional<bool> &result) -> QCoro::Task<> {
            result = co_await model.refresh(true);
        }(*model, result);
        // Ten servers are more than the cap, so the number running settles at the cap exactly
        // while the rest queue.
        QTRY_COMPARE(m_claude->running(), RegistryRefresh::maxConcurrentStatusChecks);
        // Ten releases for ten checks. Waiting on grantTaken after each release keeps them one at
        // a time, so a queued check can take the freed slot before the next release.
        for (int released = 0; released < names.size(); ++released) {
            m_claude->completeGrant();
            QTRY_VERIFY(m_claude->grantTaken());
        }
        QTRY_VERIFY(result.has_value());
        QVERIFY(*result);
        // Equal to the cap means the pool was filled and, with the check below, never went over
        // it.
        QCOMPARE(m_claude->mostAtOnce(), RegistryRefresh::maxConcurrentStatusChecks);
        int asked = 0;
        for (const QStringList &call : m_claude->calls())
            asked += call.mid(0, 2) == QStringList{"mcp", "get"} ? 1 : 0;
        QCOMPARE(asked, 10);
        QVERIFY(m_claude->mostAtOnce() >= 2);
        QVERIFY2(m_claude->mostAtOnce() <= RegistryRefresh::maxConcurrentStatusChecks,
                 qPrintable(QString::number(m_claude->mostAtOnce())));
        for (const QString &name : std::as_const(names))
            QCOMPARE(statusOf(*model, name), ConnectionStatus::connected);
        QVERIFY(model->statusChecksInFlight().isEmpty());
    }

    // A check's answer is told to the views as its one row's status: not as a new list, and not
    // to the rows whose answer is the one they showed.
    void anAnswerChangesItsOneRowsStatus()
    {
        const QStringList names{"webflow-acme", "webflow-beta", "webflow-gamma"};
        writeRegistry(claudeRegistry(managedServers(names)));
        answerStatus(QStringLiteral("✓ Connected"));
        const auto model = makeModel();
        QVERIFY(refreshed(*model));
        QCOMPARE(statusOf(*model, "webflow-beta"), ConnectionStatus::connected);

        // Only webflow-beta gets the new answer. The other two keep the generic "✓ Connected"
        // reply, so their status does not change.
        answerStatus(QStringLiteral("✗ Needs authentication"), 0ms, QStringLiteral("webflow-beta"));
        const ConnectionListModel &rows = model->connectionRows();
        // The spies are attached after the first refresh, so they record only what the second
        // refresh announces.
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&rows, &QAbstractItemModel::rowsMoved);
        QVERIFY(refreshed(*model));
        QCOMPARE(statusOf(*model, "webflow-beta"), ConnectionStatus::needsAuth);
        QCOMPARE(changed.size(), 1);
        // Row 1 is webflow-beta, second in registry order. Both corners of the changed range are
        // that row, so no other row is reported.
        QCOMPARE(changed.constFirst().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.constFirst().at(1).toModelIndex().row(), 1);
        // Only StatusRole is named, so views repaint the pill without reloading the row's other
        // data.
        QCOMPARE(changed.constFirst().at(2).value<QList<int>>(), QList<int>{ConnectionListModel::StatusRole});
        QCOMPARE(inserted.size() + removed.size() + moved.size(), 0);
    }

    void anUnparseableRegistryKeepsWhatWasKnownAndAMissingOneDropsIt()
    {
        writeRegistry(claudeRegistry(managedServers({"webflow-acme"})));
        answerStatus(QStringLiteral("✓ Connected"));
        const auto model = makeModel();
        QVERIFY(refreshed(*model));
        QVERIFY(model->connectionStore().connections().contains(QStringLiteral("webflow-acme")));
        // A copy, not a reference, so the comparison after the failed parse is against the list as
        // it was, statuses included.
        const QList<Connection> before = model->connections();
        QCOMPARE(before.constFirst().status, ConnectionStatus::connected);

        // Unparseable content, as opposed to a missing file, which is tested further down and is
        // not an error.
        writeRegistry("{ not json");
        QSignalSpy errors(model.get(), &AppModel::loadErrorChanged);
        // The refresh still reports true: a file it cannot use is shown as loadError, not as a
        // failed refresh.
        QVERIFY(refreshed(*model));
        QCOMPARE(model->loadError(), std::optional<QString>(QStringLiteral("Could not parse ~/.claude.json")));
        // The same text is read through the Qt property, which is the path QML bindings use.
        QCOMPARE(model->property("loadError").toString(), QStringLiteral("Could not parse ~/.claude.json"));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(model->connections(), before);
        QVERIFY(model->unrecognized().isEmpty());
        QVERIFY(model->connectionStore().connections().contains(QStringLiteral("webflow-acme")));
        QVERIFY(m_systemLog.lines.join(u'\n').contains(QStringLiteral("Could not parse ~/.claude.json")));

        // A missing registry counts as no servers, not as an error. The error clears, and the
        // connections, rows and stored metadata empty.
        QFile::remove(m_home->filePath(QStringLiteral(".claude.json")));
        QVERIFY(refreshed(*model));
        QVERIFY(!model->loadError());
        QVERIFY(model->connections().isEmpty());
        QCOMPARE(model->connectionRows().rowCount(), 0);
        QVERIFY(model->connectionStore().connections().isEmpty());
        // Refresh never removes projects; recovering interrupted work is what deals with them.
        QCOMPARE(model->projectStore().projects().size(), 1);
    }

    void aConnectedServerIsAskedAgainBeforeItShowsAsBroken_data()
    {
        // "before" is the first refresh's answer and "now" is the second's. "asked" is how many
        // claude calls the second refresh makes, and "shown" is the status it ends with.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("asked");
        QTest::addColumn<ConnectionStatus>("shown");
        // Only a fall from connected to a broken answer is asked twice. The fake gives the same
        // answer both times, so the second ask confirms failed. A needs-auth answer, or a server
        // that was already failing, is taken from one ask.
        QTest::newRow("connected, then failing") << "✓ Connected" << "✗ Failed to connect" << 2 << ConnectionStatus::failed;
        QTest::newRow("connected, then needs auth") << "✓ Connected" << "⚠ Needs authentication" << 1 << ConnectionStatus::needsAuth;
        QTest::newRow("failing, then failing") << "✗ Failed to connect" << "✗ Failed to connect" << 1 << ConnectionStatus::failed;
    }

    void aConnectedServerIsAskedAgainBeforeItShowsAsBroken()
    {
        QFETCH(QString, before);
        QFETCH(QString, now);
        QFETCH(int, asked);
        QFETCH(ConnectionStatus, shown);
        writeRegistry(claudeRegistry(managedServers({"webflow-acme"})));
        answerStatus(before);
        const auto model = makeModel();
        QVERIFY(refreshed(*model));
        // Taken after the first refresh, so the difference counts only the second refresh's calls.
        const qsizetype callsBefore = m_claude->calls().size();
        answerStatus(now);
        QVERIFY(refreshed(*model));
        QCOMPARE(m_claude->calls().size() - callsBefore, asked);
        QCOMPARE(statusOf(*model, "webflow-acme"), shown);
    }

    void anInterruptedOperationIsFinishedOrExplained_data()
    {
        // The columns are as follows. intent is the project's saved registryIntent and registered
        // is the names in the registry. unwritable is the store file whose writes fail. The rest
        // are the expected outcome: whether the project remains, its mcpName, whether the intent
        // remains, the explanation text, and the keys left in the connection metadata.
        QTest::addColumn<QByteArray>("intent");
        QTest::addColumn<QStringList>("registered");
        QTest::addColumn<QString>("unwritable");
        QTest::addColumn<bool>("projectStays");
        QTest::addColumn<QString>("mcpName");
        QTest::addColumn<bool>("intentStays");
        QTest::addColumn<QString>("issue");
        QTest::addColumn<QStringList>("metaNames");

        const QByteArray unregister = R"({"unregister": {"name": "webflow-a"}})";
        const QByteArray remove = R"({"remove": {"name": "webflow-a"}})";
        const QByteArray rename = R"({"rename": {"from": "webflow-a", "to": "webflow-b"}})";
        // Unregister whose name is still registered: the intent is dropped and the metadata kept,
        // with an explanation that the unregister did not happen.
        QTest::newRow("unregister, still registered")
            << unregister << QStringList{"webflow-a"} << QString() << true << "webflow-a" << false
            << "The interrupted unregister did not change Claude's registry. The connection was kept; retry the "
               "action if you still want to disconnect it."
            << QStringList{"webflow-a"};
        // Unregister whose name is gone: it finishes. The metadata entry goes, the project stays,
        // and nothing needs explaining.
        QTest::newRow("unregister, gone") << unregister << QStringList{} << QString() << true << "webflow-a" << false
                                          << QString() << QStringList{};
        // The same unregister, but the metadata cannot be written, so the intent is kept for a
        // later refresh to finish.
        QTest::newRow("unregister, gone, metadata read-only")
            << unregister << QStringList{} << "connections.json" << true << "webflow-a" << true
            << "Claude no longer has this registration, but local connection metadata is read-only. Restore "
               "persistence, then refresh to finish recovery."
            << QStringList{"webflow-a"};
        QTest::newRow("removal, still registered")
            << remove << QStringList{"webflow-a"} << QString() << true << "webflow-a" << false
            << "The interrupted removal did not change Claude's registry. The project was kept; use Remove Project "
               "again if you still want to remove it."
            << QStringList{"webflow-a"};
        // A removal whose name is gone finishes by removing the project itself. The remaining
        // columns are unused because the test returns before checking them.
        QTest::newRow("removal, gone") << remove << QStringList{} << QString() << false << QString() << false
                                       << QString() << QStringList{};
        QTest::newRow("removal, gone, metadata read-only")
            << remove << QStringList{} << "connections.json" << true << "webflow-a" << true
            << "Claude removed this registration, but local connection metadata is read-only. Restore persistence, "
               "then refresh to finish removing the project."
            << QStringList{"webflow-a"};
        // Only the new name registered: the rename finishes, and the project and its metadata move
        // to webflow-b.
        QTest::newRow("rename, only the new name") << rename << QStringList{"webflow-b"} << QString() << true
                                                   << "webflow-b" << false << QString() << QStringList{"webflow-b"};
        QTest::newRow("rename, only the new name, metadata read-only")
            << rename << QStringList{"webflow-b"} << "connections.json" << true << "webflow-a" << true
            << "Claude completed the rename, but local connection metadata is read-only. Restore persistence, then "
               "refresh to finish recovery."
            << QStringList{"webflow-a"};
        // Here projects.json is the failing file, so the project, still webflow-a with its intent,
        // cannot store an explanation. Meanwhile the metadata has already moved to webflow-b.
        QTest::newRow("rename, only the new name, projects read-only")
            // The explanation cannot be saved either: the project store's own problem shows instead.
            << rename << QStringList{"webflow-b"} << "projects.json" << true << "webflow-a" << true << QString()
            << QStringList{"webflow-b"};
        // The registry holds "acme-b". The project keeps webflow-a and its intent, and the
        // metadata keeps "acme-b".
        QTest::newRow("rename, only the new name, which the project refuses")
            << QByteArray(R"({"rename": {"from": "webflow-a", "to": "acme-b"}})") << QStringList{"acme-b"} << QString()
            << true << "webflow-a" << true
            << "Claude completed the rename, but the project could not be updated locally. Restore project "
               "persistence, then refresh."
            << QStringList{"acme-b"};
        // The rename rows left below keep the intent whenever recovery cannot tell which way it
        // went. Only the "old name only" case drops it, with an explanation.
        QTest::newRow("rename, both names")
            << rename << QStringList{"webflow-a", "webflow-b"} << QString() << true << "webflow-a" << true
            << "Both the old and new MCP names exist after an interrupted rename. Remove the unintended "
               "registration, then refresh to finish recovery."
            << QStringList{"webflow-a", "webflow-b"};
        QTest::newRow("rename, neither name")
            << rename << QStringList{} << QString() << true << "webflow-a" << true
            << "Neither MCP name exists after an interrupted rename. Restore either the old or new registration, "
               "then refresh to finish recovery."
            << QStringList{};
        QTest::newRow("rename, only the old name")
            << rename << QStringList{"webflow-a"} << QString() << true << "webflow-a" << false
            << "The interrupted rename left the original registration intact. Retry Rename MCP if you still want "
               "the new name."
            << QStringList{"webflow-a"};
    }

    void anInterruptedOperationIsFinishedOrExplained()
    {
        QFETCH(QByteArray, intent);
        QFETCH(QStringList, registered);
        QFETCH(QString, unwritable);
        QFETCH(bool, projectStays);
        QFETCH(QString, mcpName);
        QFETCH(bool, intentStays);
        QFETCH(QString, issue);
        QFETCH(QStringList, metaNames);

        // The stores read projects.json and connections.json from this folder when the model is
        // built.
        const QString folder = m_home->appDataDir();
        // The row's intent JSON is spliced into the one saved project as its registryIntent.
        putFile(folder + QStringLiteral("/projects.json"),
                R"({"version": 1, "projects": [{"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "title": "Acme",
                    "mcpName": "webflow-a", "createdAt": "2025-03-01T09:30:00Z", "registryIntent": )"
                    + intent + "}]}");
        putFile(folder + QStringLiteral("/connections.json"),
                R"({"version": 1, "connections": {"webflow-a": {"addedAt": 700000000}}})");
        writeRegistry(claudeRegistry(managedServers(registered)));
        answerStatus(QStringLiteral("✓ Connected"));
        // The writer fails only the row's `unwritable` file. Rows with an empty name write
        // normally.
        const auto model = makeModel(failingWrites(unwritable));
        // The intent is loaded when the model is constructed, before any refresh, so recovery has
        // something to act on.
        QVERIFY(model->projectStore().projects().constFirst().registryIntent);

        QVERIFY(refreshed(*model));
        const QList<Project> &projects = model->projectStore().projects();
        // The project is found by title because the removal rows expect it to be gone. Indexing
        // the first entry would not be valid then.
        const auto project = std::find_if(projects.cbegin(), projects.cend(), [](const Project &project) {
            return project.title == u"Acme";
        });
        QCOMPARE(project != projects.cend(), projectStays);
        QCOMPARE(model->connectionStore().connections().keys(), metaNames);
        // A persistence problem shows exactly in the rows that make a store file unwritable.
        QCOMPARE(model->persistenceIssue().has_value(), !unwritable.isEmpty());
        if (!projectStays)
            return;
        QCOMPARE(project->mcpName, mcpName);
        QCOMPARE(project->registryIntent.has_value(), intentStays);
        QCOMPARE(project->issue.value_or(QString()), issue);
        if (!issue.isEmpty())
            QCOMPARE(project->issueRecovery, std::optional(Project::IssueRecovery::reconcileRegistry));

        // An explanation given as the intent was settled lasts one refresh; one of an unfinished
        // operation is given again.
        QVERIFY(refreshed(*model));
        const Project &again = model->projectStore().projects().constFirst();
        QCOMPARE(again.issue.value_or(QString()), intentStays ? issue : QString());
    }

    // Recovery clears the explanations it gave itself once nothing is left to recover; what a flow
    // explained (marked for registry review too) stays until a later operation replaces it.
    void onlyRecoverysOwnExplanationsEndWithTheIntent_data()
    {
        QTest::addColumn<QString>("issue");
        QTest::addColumn<bool>("stays");
        QTest::newRow("recovery: interrupted unregister kept")
            << "The interrupted unregister did not change Claude's registry. The connection was kept; retry the "
               "action if you still want to disconnect it."
            << false;
        QTest::newRow("recovery: both names after a rename")
            << "Both the old and new MCP names exist after an interrupted rename. Remove the unintended "
               "registration, then refresh to finish recovery."
            << false;
        QTest::newRow("recovery: rename's metadata read-only")
            << "Claude completed the rename, but local connection metadata is read-only. Restore persistence, then "
               "refresh to finish recovery."
            << false;
        QTest::newRow("add: registration rolled back")
            << "Registration was rolled back because local connection metadata could not be saved. Restore "
               "persistence, then connect again."
            << true;
        QTest::newRow("add: rollback failed")
            << "Claude registered this MCP, but local metadata could not be saved and rollback failed. Restore "
               "persistence and review Claude's registry."
            << true;
        QTest::newRow("connect: local data read-only")
            << "Local persistence is read-only, so the connection was not changed." << true;
        QTest::newRow("rename: metadata not saved")
            << "Rename reached Claude Code, but connection metadata could not be saved. Quorvane restored the old "
               "registration where possible. Restore persistence and review both names."
            << true;
    }

    void onlyRecoverysOwnExplanationsEndWithTheIntent()
    {
        QFETCH(QString, issue);
        QFETCH(bool, stays);
        // The project carries an explanation and the reconcileRegistry mark but no registryIntent.
        // The registry holds its name, so nothing is left to recover.
        QJsonObject project{{"id", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                            {"title", "Acme"},
                            {"mcpName", "webflow-acme"},
                            {"createdAt", "2025-03-01T09:30:00Z"},
                            {"issue", issue},
                            {"issueRecovery", "reconcileRegistry"}};
        putFile(m_home->appDataDir() + QStringLiteral("/projects.json"),
                QJsonDocument(QJsonObject{{"version", 1}, {"projects", QJsonArray{project}}}).toJson());
        writeRegistry(claudeRegistry(managedServers({"webflow-acme"})));
        answerStatus(QStringLiteral("✓ Connected"));
        const auto model = makeModel();
        // The text is loaded from projects.json at construction, before any refresh.
        QCOMPARE(model->projectStore().projects().constFirst().issue, std::optional(issue));

        // Two refreshes. The assertions below hold after both, whether or not the text was cleared
        // by the first.
        QVERIFY(refreshed(*model));
        QVERIFY(refreshed(*model));
        const Project &after = model->projectStore().projects().constFirst();
        QCOMPARE(after.issue, stays ? std::optional(issue) : std::nullopt);
        QCOMPARE(after.issueRecovery,
                 stays ? std::optional(Project::IssueRecovery::reconcileRegistry) : std::nullopt);

        // The card offers the review on the explanation it shows; once the registry was read and
        // nothing is left to review, the explanation has done its work.
        if (!stays)
            return;
        bool reviewed = false;
        // The lambda is invoked at once with parameters in place of captures, so they live in the
        // coroutine frame. The text passed is the one the card shows.
        [](AppModel &model, QUuid id, QString text, bool &done) -> QCoro::Task<> {
            co_await model.refresher().reviewRegistry(id, text);
            done = true;
        }(*model, after.id, issue, reviewed);
        QTRY_VERIFY(reviewed);
        // After the review, even a flow's own explanation is gone, because the registry shows
        // nothing left to review.
        QCOMPARE(model->projectStore().projects().constFirst().issue, std::nullopt);
    }

    // A review leaves what is still true: recovery's explanation of a change it could not settle,
    // a text that replaced the pressed one, and any text the store cannot clear.
    void aReviewKeepsWhatIsStillTrue_data()
    {
        // The columns are as follows. pressed is the text the review is given, where an empty
        // value means the stored issue. intent adds a rename intent to the project. readOnly makes
        // one store unwritable, and issue is the text expected both before and after the review.
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("intent");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("issue");
        const QString rolledBack = QStringLiteral("Registration was rolled back because local connection metadata "
                                                  "could not be saved. Restore persistence, then connect again.");
        QTest::newRow("unsettled rename")
            << QString() << true << false
            << "Both the old and new MCP names exist after an interrupted rename. Remove the unintended "
               "registration, then refresh to finish recovery.";
        // The review is given a different text from the stored one, so the stored text is kept.
        QTest::newRow("text replaced meanwhile") << QStringLiteral("Local persistence is read-only, so the connection "
                                                                   "was not changed.")
                                                 << false << false << rolledBack;
        // The two read-only rows have identical data. The data tag chooses which store fails, as
        // computed in aReviewKeepsWhatIsStillTrue.
        QTest::newRow("project store still read-only") << QString() << false << true << rolledBack;
        QTest::newRow("metadata store still read-only") << QString() << false << true << rolledBack;
    }

    void aReviewKeepsWhatIsStillTrue()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, intent);
        QFETCH(bool, readOnly);
        QFETCH(QString, issue);
        QJsonObject project{{"id", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                            {"title", "Acme"},
                            {"mcpName", "webflow-a"},
                            {"createdAt", "2025-03-01T09:30:00Z"},
                            {"issue", issue},
                            {"issueRecovery", "reconcileRegistry"}};
        if (intent)
            project.insert("registryIntent", QJsonObject{{"rename", QJsonObject{{"from", "webflow-a"}, {"to", "webflow-b"}}}});
        putFile(m_home->appDataDir() + QStringLiteral("/projects.json"),
                QJsonDocument(QJsonObject{{"version", 1}, {"projects", QJsonArray{project}}}).toJson());
        writeRegistry(claudeRegistry(managedServers({"webflow-a", "webflow-b"})));
        answerStatus(QStringLiteral("✓ Connected"));
        // If the tag starts with "project", projects.json fails, for example in "project store
        // still read-only". Any other read-only tag makes connections.json fail instead. Rows that
        // are not read-only fail nothing.
        const QString unwritable = !readOnly ? QString()
            : QString::fromUtf8(QTest::currentDataTag()).startsWith(u"project") ? QStringLiteral("projects.json")
                                                                                : QStringLiteral("connections.json");
        const auto model = makeModel(failingWrites(unwritable));
        QVERIFY(refreshed(*model));
        const Project before = model->projectStore().projects().constFirst();
        // The refresh leaves the stored text as the row expects. In the unsettled-rename row, that
        // text is the explanation of the rename that recovery cannot settle.
        QCOMPARE(before.issue, std::optional(issue));
        QCOMPARE(model->persistenceIssue().has_value(), readOnly);

        bool reviewed = false;
        [](AppModel &model, QUuid id, QString text, bool &done) -> QCoro::Task<> {
            co_await model.refresher().reviewRegistry(id, text);
            done = true;
        }(*model, before.id, pressed.isEmpty() ? issue : pressed, reviewed);
        QTRY_VERIFY(reviewed);
        // Every row ends with the text unchanged, for the reason its row name gives.
        QCOMPARE(model->projectStore().projects().constFirst().issue, std::optional(issue));
    }

    // A name an interrupted rename mentions belongs to that project while recovery cannot settle
    // it: it never becomes a project of its own.
    void namesOfInterruptedOperationsAreNeverAdopted_data()
    {
        QTest::addColumn<QStringList>("registered");
        QTest::addColumn<QString>("unwritable");
        QTest::addColumn<QString>("issue");
        QTest::newRow("both names registered")
            << QStringList{"webflow-a", "webflow-b"} << QString()
            << "Both the old and new MCP names exist after an interrupted rename. Remove the unintended "
               "registration, then refresh to finish recovery.";
        QTest::newRow("only the new name, metadata read-only")
            << QStringList{"webflow-b"} << "connections.json"
            << "Claude completed the rename, but local connection metadata is read-only. Restore persistence, then "
               "refresh to finish recovery.";
    }

    void namesOfInterruptedOperationsAreNeverAdopted()
    {
        QFETCH(QStringList, registered);
        QFETCH(QString, unwritable);
        QFETCH(QString, issue);
        putFile(m_home->appDataDir() + QStringLiteral("/projects.json"),
                R"({"version": 1, "projects": [{"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "title": "Acme",
                    "mcpName": "webflow-a", "createdAt": "2025-03-01T09:30:00Z",
                    "registryIntent": {"rename": {"from": "webflow-a", "to": "webflow-b"}}}]})");
        writeRegistry(claudeRegistry(managedServers(registered)));
        answerStatus(QStringLiteral("✓ Connected"));
        const auto model = makeModel(failingWrites(unwritable));

        // Two refreshes give adoption a second chance. A name that slipped through on the second
        // pass would show here as a new project.
        QVERIFY(refreshed(*model));
        QVERIFY(refreshed(*model));
        // Each registered name still appears as a connection. The check below shows that none of
        // them became a project of its own, unlike the managed servers in
        // theListsFollowTheRegistryWithEveryReason.
        QCOMPARE(namesOf(model->connections()), registered);
        const QList<Project> &projects = model->projectStore().projects();
        QCOMPARE(projects.size(), 1);
        QCOMPARE(projects.constFirst().mcpName, QStringLiteral("webflow-a"));
        QVERIFY(projects.constFirst().registryIntent);
        QCOMPARE(projects.constFirst().issue, std::optional(issue));
    }

    // Without ~/.claude.json every name counts as gone: a rename is explained, and removals and
    // unregisters finish.
    void withoutTheRegistryFileInterruptedOperationsSettle()
    {
        // There are three projects, one each with a rename, a removal and an unregister intent.
        // Metadata exists only for the removal's and the unregister's names.
        putFile(m_home->appDataDir() + QStringLiteral("/projects.json"),
                R"({"version": 1, "projects": [
                    {"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "title": "Renamed", "mcpName": "webflow-a",
                     "createdAt": "2025-03-01T09:30:00Z",
                     "registryIntent": {"rename": {"from": "webflow-a", "to": "webflow-b"}}},
                    {"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "title": "Removed", "mcpName": "webflow-c",
                     "createdAt": "2025-03-01T09:30:00Z", "registryIntent": {"remove": {"name": "webflow-c"}}},
                    {"id": "2f8fad5b-d9cb-469f-a165-70867728950e", "title": "Unregistered", "mcpName": "webflow-d",
                     "createdAt": "2025-03-01T09:30:00Z", "registryIntent": {"unregister": {"name": "webflow-d"}}}]})");
        putFile(m_home->appDataDir() + QStringLiteral("/connections.json"),
                R"({"version": 1, "connections": {"webflow-c": {"addedAt": 700000000},
                                                  "webflow-d": {"addedAt": 700000000}}})");
        // This guards the premise, since nothing in this test writes a registry.
        QVERIFY(!QFileInfo::exists(m_home->filePath(QStringLiteral(".claude.json"))));
        const auto model = makeModel();

        QVERIFY(refreshed(*model));
        // A missing registry is not a load error. All three intents are settled against an empty
        // registry.
        QVERIFY(!model->loadError());
        QVERIFY(model->connectionStore().connections().isEmpty());
        const QList<Project> &projects = model->projectStore().projects();
        // The "Removed" project is gone, so the unregistered one is now at index 1.
        QCOMPARE(projects.size(), 2);
        QCOMPARE(projects.at(0).title, QStringLiteral("Renamed"));
        QVERIFY(projects.at(0).registryIntent);
        QCOMPARE(projects.at(0).issue,
                 std::optional(QStringLiteral("Neither MCP name exists after an interrupted rename. Restore either the "
                                              "old or new registration, then refresh to finish recovery.")));
        QCOMPARE(projects.at(1).title, QStringLiteral("Unregistered"));
        QCOMPARE(projects.at(1).mcpName, QStringLiteral("webflow-d"));
        QVERIFY(!projects.at(1).registryIntent);
        // The unregister finished, leaving no issue, while the project keeps its mcpName.
        QCOMPARE(projects.at(1).issue, std::nullopt);
    }

    // A refresh while a rename runs finds its intent with the old name removed and the new one not
    // yet added: the rename at work, which must not be explained as an interrupted one.
    void aRunningRenameIsNotAnInterruptedOne()
    {
        // No intent is saved beforehand. Any intent found mid-rename comes from the rename itself.
        putFile(m_home->appDataDir() + QStringLiteral("/projects.json"),
                R"({"version": 1, "projects": [{"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "title": "Acme",
                    "mcpName": "webflow-a", "createdAt": "2025-03-01T09:30:00Z"}]})");
        writeRegistry(claudeRegistry(managedServers({"webflow-a"})));
        answerStatus(QStringLiteral("✓ Connected"));
        // The old registration goes, and the rename waits there until the test lets it go on.
        FakeClaude::Reply removal{"Removed MCP server webflow-a\n", {}, 0, false, claudeRegistry(managedServers({}))};
        removal.awaitsGrant = true;
        m_claude->answer(QStringLiteral("mcp remove webflow-a"), removal);
        m_claude->answer(QStringLiteral("mcp add"), {"Added HTTP MCP server\n", {}, 0, false, std::nullopt});
        const auto model = makeModel();
        QVERIFY(refreshed(*model));
        const Project project = model->projectStore().projects().constFirst();

        // The new name given is "b". The test expects the rename's intent and result to use
        // "webflow-b".
        QCoro::Task<> renaming = model->renamer().renameMCP(project, QStringLiteral("b"));
        // The rename is paused only once its user-scope removal has been issued. The refresh below
        // must come after that.
        QTRY_VERIFY_WITH_TIMEOUT(m_claude->calls().contains(QStringList{"mcp", "remove", "webflow-a", "-s", "user"}),
                                 10000);
        // The registry now holds neither name. For a saved intent that would give the "Neither MCP
        // name" explanation. Here the intent belongs to a running rename, so there is no
        // explanation and the intent is unchanged.
        QVERIFY(refreshed(*model));
        const Project during = model->projectStore().projects().constFirst();
        QCOMPARE(during.issue, std::nullopt);
        QCOMPARE(during.registryIntent, std::optional(Project::RegistryIntent{
                                            Project::RegistryIntent::Rename{"webflow-a", "webflow-b"}}));

        m_claude->completeGrant();
        // Runs the rename to its end once the removal may answer.
        QCoro::waitFor(std::move(renaming));
        const Project after = model->projectStore().projects().constFirst();
        QCOMPARE(after.mcpName, QStringLiteral("webflow-b"));
        QCOMPARE(after.issue, std::nullopt);
        QVERIFY(!after.registryIntent);
    }

    // The views read typed data: the model hands them no raw store, and its flags announce
    // their changes.
    void theModelHandsViewsNoRawStore()
    {
        const auto model = makeModel();
        const QMetaObject *meta = model->metaObject();
        // None of these names may be a Qt property, so QML can reach the stores only through the
        // model's typed accessors.
        for (const char *name : {"projectStore", "connectionStore", "siteDirectory", "scheduleStore", "publishAccess",
                                 "pageStatus", "defaults"}) {
            QVERIFY2(meta->indexOfProperty(name) < 0, name);
        }
        // Each flag must exist and have a notify signal, or bindings on it would never update.
        for (const char *name : {"isLoading", "busy", "statusChecksInFlight"}) {
            const int index = meta->indexOfProperty(name);
            QVERIFY2(index >= 0, name);
            QVERIFY2(meta->property(index).hasNotifySignal(), name);
        }
    }

    // A card over the real model shows its connection's live check while it runs and takes the
    // answer when it reports.
    void aCardShowsTheCheckInProgress()
    {
        writeRegistry(claudeRegistry(managedServers({"webflow-acme"})));
        answerStatus(QStringLiteral("✓ Connected"));
        const auto model = makeModel();
        QVERIFY(refreshed(*model));
        const std::optional<Project> project = model->projectStore().projectForMCPName(QStringLiteral("webflow-acme"));
        QVERIFY(project);
        ProjectCardsModel rows;
        rows.setSource(model.get());
        // The cards model is given just this one project, so row 0 is its card.
        rows.update({*project});
        ProjectCardController card;
        card.setActions(&model->projectActions());
        // Copies row 0's card data into the controller. Connected to dataChanged below, it keeps
        // the card current as checks start and end.
        const auto follow = [&rows, &card] {
            card.setCard(rows.data(rows.index(0), ProjectCardsModel::CardRole).value<ProjectCardData>());
        };
        follow();
        connect(&rows, &QAbstractItemModel::dataChanged, &card, follow);
        QCOMPARE(card.mcpPill().label, QStringLiteral("MCP Live"));
        QVERIFY(!card.mcpPill().dots);

        // The next check waits until the test lets it answer; the second ask of a connection that
        // was live answers at once.
        const FakeClaude::Reply failing{"Status: ✗ Failed to connect\n", {}, 0, false, std::nullopt};
        FakeClaude::Reply held = failing;
        held.awaitsGrant = true;
        // The first ask is held and gives failed. Because the connection was live, a failed answer
        // is asked again, and that second ask answers failed at once.
        m_claude->answerInTurn(QStringLiteral("mcp get"), {held, failing});
        QSignalSpy inFlight(model.get(), &AppModel::statusChecksInFlightChanged);
        bool done = false;
        auto running = [](AppModel &model, bool &done) -> QCoro::Task<> {
            co_await model.refresh(true);
            done = true;
        }(*model, done);
        // While the held check runs, the name is in flight, and the card shows dots and a disabled
        // pill.
        QTRY_COMPARE(model->property("statusChecksInFlight").toStringList(), QStringList{"webflow-acme"});
        QVERIFY(inFlight.count() > 0);
        QVERIFY(card.mcpPill().dots);
        QVERIFY(!card.mcpPill().enabled);

        // After the release, the recheck answers at once. The refresh ends with failed and nothing
        // in flight.
        m_claude->completeGrant();
        QTRY_VERIFY(done);
        QVERIFY(model->property("statusChecksInFlight").toStringList().isEmpty());
        QVERIFY(!card.mcpPill().dots);
        QCOMPARE(statusOf(*model, "webflow-acme"), ConnectionStatus::failed);
    }

    // A refresh overtaken while it read the file gives way to the newer one, and its caller goes
    // on only once the newer read is applied: it finds the registry as its own change left it.
    void anOvertakenRefreshReturnsOnceTheNewerReadIsApplied()
    {
        writeRegistry(claudeRegistry(managedServers({"webflow-acme"})));
        answerStatus(QStringLiteral("✓ Connected"));
        const auto model = makeModel();
        // One reader: the older refresh's read ends first, and its caller would resume before the
        // newer read had even started.
        model->driver().threads().setMaxThreadCount(1);
        std::optional<QStringList> seenByOlder;
        auto older = [](AppModel &model, std::optional<QStringList> &seen) -> QCoro::Task<> {
            const bool ran = co_await model.refresh(true);
            // Records what the older caller saw on resuming, or "not applied" if its refresh
            // returned false or the model was still loading.
            seen = ran && !model.isLoading() ? namesOf(model.connections()) : QStringList{QStringLiteral("not applied")};
        }(*model, seenByOlder);
        bool newerDone = false;
        auto newer = [](AppModel &model, bool &done) -> QCoro::Task<> {
            co_await model.refresh(true);
            done = true;
        }(*model, newerDone);

        QTRY_VERIFY(seenByOlder && newerDone);
        QCOMPARE(*seenByOlder, QStringList{"webflow-acme"});
        // Two refreshes ran, and the older caller resumed only after the newer read had been
        // applied.
        QCOMPARE(model->refresher().refreshGeneration(), 2U);
        QVERIFY(!model->isRefreshing());
    }

    // The answers of an older refresh's checks, and one a flow has outdated with fresher evidence,
    // never reach a connection; the name still leaves the checks in flight.
    void staleCheckAnswersAreDropped_data()
    {
        QTest::addColumn<bool>("overtaken");
        QTest::newRow("a newer refresh started meanwhile") << true;
        QTest::newRow("a flow recorded fresher evidence") << false;
    }

    void staleCheckAnswersAreDropped()
    {
        QFETCH(bool, overtaken);
        writeRegistry(claudeRegistry(managedServers({"webflow-acme"})));
        // The first check is held with a failed answer, and any later check answers needsAuth at
        // once.
        FakeClaude::Reply held{"Status: ✗ Failed to connect\n", {}, 0, false, std::nullopt};
        held.awaitsGrant = true;
        // The first check waits until the test lets it answer; any later one answers at once.
        m_claude->answerInTurn(QStringLiteral("mcp get"),
                               {held, {"Status: △ Needs authentication\n", {}, 0, false, std::nullopt}});
        const auto model = makeModel();
        bool olderDone = false;
        auto older = [](AppModel &model, bool &done) -> QCoro::Task<> {
            co_await model.refresh(true);
            done = true;
        }(*model, olderDone);
        // Waits until the first check has been issued, so the connection shows checking before the
        // test branches.
        QTRY_COMPARE(m_claude->calls().size(), 1);
        QCOMPARE(statusOf(*model, "webflow-acme"), ConnectionStatus::checking);
        if (overtaken) {
            QVERIFY(refreshed(*model));
            QCOMPARE(statusOf(*model, "webflow-acme"), ConnectionStatus::needsAuth);
        } else {
            // In this branch no newer refresh runs. The evidence alone must make the held answer
            // stale.
            model->noteEvidence(QStringLiteral("webflow-acme"));
        }

        m_claude->completeGrant();
        QTRY_VERIFY(olderDone);
        // The held failed answer is dropped in both cases. Without a newer refresh, the status
        // stays checking.
        QCOMPARE(statusOf(*model, "webflow-acme"),
                 overtaken ? ConnectionStatus::needsAuth : ConnectionStatus::checking);
        QVERIFY(model->statusChecksInFlight().isEmpty());
        QVERIFY(!model->isRefreshing());
    }

    // A refresh detects claude again only when the last detection is more than 30 seconds old.
    void theEnvironmentIsDetectedAgainOnceItIsStale_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("detected");
        // 20 and 30 seconds both keep the old version, while 31 detects again. The limit is
        // strictly more than 30 s: 31 × 1000 = 31000 ms goes past it, and 30000 does not.
        QTest::newRow("20 s later") << 20 << false;
        QTest::newRow("30 s later") << 30 << false;
        QTest::newRow("31 s later") << 31 << true;
    }

    void theEnvironmentIsDetectedAgainOnceItIsStale()
    {
        QFETCH(int, seconds);
        QFETCH(bool, detected);
        writeRegistry(claudeRegistry({}));
        const auto model = makeModel();
        QVERIFY(refreshed(*model));
        // The fake reports 99.0.0 by default, and the answer set just below changes it to 99.1.0.
        QCOMPARE(model->environment().version, std::optional(CLIVersion{99, 0, 0}));
        m_claude->answer(QStringLiteral("--version"), {"99.1.0 (Claude Code)\n", {}, 0, false, std::nullopt});

        // The clock counts milliseconds, so seconds are multiplied by 1000.
        m_clock.advance(qint64(seconds) * 1000);
        QVERIFY(refreshed(*model));
        QCOMPARE(model->environment().version, std::optional(detected ? CLIVersion{99, 1, 0} : CLIVersion{99, 0, 0}));
        // A forced detection never waits for the time to pass.
        bool done = false;
        auto forced = [](AppModel &model, bool &done) -> QCoro::Task<> {
            // Passing true detects regardless of age, so every row ends on 99.1.0.
            co_await model.refresher().refreshEnvironment(true);
            done = true;
        }(*model, done);
        QTRY_VERIFY(done);
        QCOMPARE(model->environment().version, std::optional(CLIVersion{99, 1, 0}));
    }

    // The notice that claude is missing promises to notice an installation within a few seconds:
    // while the open panel says so, claude is searched for again and again, and once it is there
    // its sign-in state is read, so the panel can ask the user to sign in.
    void claudeInstalledWhileThePanelIsOpenShowsUpWithinSeconds()
    {
        writeRegistry(claudeRegistry({}));
        // claude answers signed out once it is found, which is the state checked at the end.
        m_claude->answer(QStringLiteral("auth status"), {R"({"loggedIn": false})", {}, 0, false, std::nullopt});
        const QString aside = m_home->filePath(QStringLiteral("claude-not-yet-installed"));
        const auto model = openWithoutClaude(aside);
        QVERIFY(model);
        // With no claude to ask, the sign-in state stays unknown.
        QCOMPARE(model->claudeAuth().state, ClaudeCLI::AuthStatus::State::unknown);
        // A baseline of all pending waits, since the model's other delays share m_time with the
        // search.
        const int waiting = m_time.pending();
        QVERIFY(waiting >= 1);

        // Still missing a few seconds later: it is searched for again, and waits for the next turn.
        m_time.advance(RegistryRefresh::claudeSearchInterval);
        // Advancing ends the search's wait, so pending drops by one. The search then runs, fails
        // and waits again, which brings the count back to the baseline.
        QCOMPARE(m_time.pending(), waiting - 1);
        QTRY_COMPARE(m_time.pending(), waiting);
        QVERIFY(!model->environment().binary);

        // Renaming the executable back is the installation.
        QVERIFY(QFile::rename(aside, m_claude->executable()));
        QSignalSpy found(model.get(), &AppModel::environmentChanged);
        m_time.advance(RegistryRefresh::claudeSearchInterval);
        QTRY_VERIFY(model->environment().binary);
        // Exactly one environmentChanged signal for finding claude.
        QCOMPARE(found.count(), 1);
        QTRY_COMPARE(model->claudeAuth().state, ClaudeCLI::AuthStatus::State::signedOut);
        // Found: the search ends.
        QCOMPARE(m_time.pending(), waiting - 1);
    }

    // Without claude no connection could be checked; once it is installed, the open panel checks
    // them, rather than showing them waiting for a check that never comes.
    void claudeInstalledWhileThePanelIsOpenChecksTheConnections()
    {
        writeRegistry(claudeRegistry(managedServers({"webflow-acme"})));
        answerStatus(QStringLiteral("✓ Connected"));
        m_claude->answer(QStringLiteral("auth status"), {R"({"loggedIn": true})", {}, 0, false, std::nullopt});
        const QString aside = m_home->filePath(QStringLiteral("claude-not-yet-installed"));
        const auto model = openWithoutClaude(aside);
        QVERIFY(model);
        // The connection comes from the registry even without claude, but it has no confirmed live
        // status.
        QCOMPARE(model->connections().size(), 1);
        QVERIFY(model->connections().first().status != ConnectionStatus::connected);

        QVERIFY(QFile::rename(aside, m_claude->executable()));
        m_time.advance(RegistryRefresh::claudeSearchInterval);
        QTRY_VERIFY(model->environment().binary);
        // Finding claude leads to a check of the connection, which gets the canned connected
        // answer.
        QTRY_COMPARE(model->connections().first().status, ConnectionStatus::connected);
        QTRY_VERIFY(!model->isRefreshing());
    }

    // The search runs only while the panel shows the notice.
    void theSearchForClaudeFollowsThePanel()
    {
        writeRegistry(claudeRegistry({}));
        // Removed outright and never restored, so every search fails.
        QVERIFY(QFile::remove(m_claude->executable()));
        const auto model = makeModel();
        QVERIFY(bootstrapped(*model));
        QVERIFY(!model->environment().binary);
        // Taken with the panel closed, counting only the model's other waits.
        const int closed = m_time.pending();

        model->setPanelIsOpen(true);
        // Opening the panel while claude is missing adds one search wait.
        QCOMPARE(m_time.pending(), closed + 1);
        model->setPanelIsOpen(false);
        m_time.advance(RegistryRefresh::claudeSearchInterval);
        // After closing, once the interval passes, nothing is left waiting for the search.
        QCOMPARE(m_time.pending(), closed);
        // Opened again, the search starts again.
        model->setPanelIsOpen(true);
        QCOMPARE(m_time.pending(), closed + 1);
        model->setPanelIsOpen(false);
    }

    // The application may quit while the panel says claude is missing: the model's going ends
    // the search's wait there and then, rather than leaving it to a clock never read again.
    void theModelsGoingEndsTheWaitOfTheSearch()
    {
        writeRegistry(claudeRegistry({}));
        const QString aside = m_home->filePath(QStringLiteral("claude-not-yet-installed"));
        auto model = openWithoutClaude(aside);
        QVERIFY(model);
        // The search's wait is the only one pending in this setup.
        QCOMPARE(m_time.pending(), 1);
        model.reset();
        // Destroying the model removes that wait at once.
        QCOMPARE(m_time.pending(), 0);
    }

    void theDiagnosticsSayWhatTheModelKnows_data()
    {
        QTest::addColumn<QByteArray>("registryContent");
        QTest::addColumn<QByteArray>("authAnswer");
        QTest::addColumn<QStringList>("facts");
        QJsonObject user = managedServers({"webflow-acme"});
        user.insert(QStringLiteral("quorvane-beta-webflow-acme"), httpEntry());
        // One managed server and one entry of the other lane give one connection and one
        // unrecognized entry.
        QTest::newRow("claude signed out, one entry of the other lane")
            << claudeRegistry(user) << QByteArray(R"({"loggedIn": false})")
            << QStringList{"Claude CLI: 99.0.0", "Connections: 1", "Unrecognized entries: 1",
                           "Account profile cache: missing", "Cloud session: temporarily unavailable",
                           "Claude Code: signed out"};
        // With an unparseable registry, no connections are counted, there is no unrecognized line,
        // and a load error line is added.
        QTest::newRow("registry unreadable, claude signed in")
            << QByteArray("{ not json") << QByteArray(R"({"loggedIn": true, "email": "ada@example.com"})")
            << QStringList{"Claude CLI: 99.0.0", "Connections: 0", "Account profile cache: missing",
                           "Cloud session: temporarily unavailable", "Load error: Could not parse ~/.claude.json"};
    }

    void theDiagnosticsSayWhatTheModelKnows()
    {
        QFETCH(QByteArray, registryContent);
        QFETCH(QByteArray, authAnswer);
        QFETCH(QStringList, facts);
        writeRegistry(registryContent);
        answerStatus(QStringLiteral("✓ Connected"));
        m_claude->answer(QStringLiteral("auth status"), {authAnswer, {}, 0, false, std::nullopt});
        const auto model = makeModel();
        QVERIFY(refreshed(*model));
        bool asked = false;
        auto task = [](AppModel &model, bool &asked) -> QCoro::Task<> {
            // Reads the sign-in state before the report is built, so the "Claude Code" line
            // reflects the row's answer.
            co_await model.refreshClaudeAuth();
            asked = true;
        }(*model, asked);
        QTRY_VERIFY(asked);

        // The report is a fixed header, the app version, the system string from makeModel(), the
        // row's facts joined by newlines, and a closing prompt.
        const QString expected = QStringLiteral("Send to: support@velliscor.studio\n\nQuorvane ") + appVersion()
            + QStringLiteral("\nDebian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64\n") + facts.join(u'\n')
            + QStringLiteral("\n\nPlease describe what happened, and what you expected instead:\n");
        QCOMPARE(model->diagnosticsReport(), expected);
        // Names of servers and the account's e-mail stay out of it.
        QVERIFY(!model->diagnosticsReport().contains(QStringLiteral("webflow-acme")));
        QVERIFY(!model->diagnosticsReport().contains(QStringLiteral("ada@")));
    }

    // "Recheck" may be pressed again before the first answer: the answer to the last press decides,
    // however the two arrive.
    void onlyTheNewestClaudeCheckIsKept()
    {
        writeRegistry(claudeRegistry(managedServers({"webflow-acme"})));
        answerStatus(QStringLiteral("✓ Connected"));
        const auto model = makeModel();
        QVERIFY(refreshed(*model));
        // The first check's answer is held until the test lets it go, after the second's.
        FakeClaude::Reply held{R"({"loggedIn": false})", {}, 0, false, std::nullopt};
        held.awaitsGrant = true;
        m_claude->answerInTurn(QStringLiteral("auth status"),
                               {held, {R"({"loggedIn": true, "email": "ada@example.com"})", {}, 0, false, std::nullopt}});
        QSignalSpy changes(model.get(), &AppModel::claudeAuthChanged);
        // Counts calls containing "auth status". This includes ones made by the refresh above,
        // which made none.
        const auto asked = [this] {
            qsizetype count = 0;
            for (const QStringList &call : m_claude->calls())
                count += call.join(u' ').contains(QStringLiteral("auth status"));
            return count;
        };
        bool olderDone = false;
        auto older = [](AppModel &model, bool &done) -> QCoro::Task<> {
            co_await model.refreshClaudeAuth();
            done = true;
        }(*model, olderDone);
        // The slow check has taken the first answer before the second is asked.
        QTRY_COMPARE(asked(), 1);
        bool newerDone = false;
        auto newer = [](AppModel &model, bool &done) -> QCoro::Task<> {
            co_await model.refreshClaudeAuth();
            done = true;
        }(*model, newerDone);
        // The newer check completes while the older one is still held.
        QTRY_VERIFY(newerDone);
        QVERIFY(!olderDone);
        m_claude->completeGrant();
        QTRY_VERIFY(olderDone);
        // After the release, the older check's signed-out answer is dropped. The state stays
        // signed in and only one change was announced.
        QCOMPARE(model->claudeAuthState(), QStringLiteral("signedIn"));
        QCOMPARE(model->claudeAuthEmail(), QStringLiteral("ada@example.com"));
        QCOMPARE(changes.count(), 1);

        // What a flow learns outdates a check still on its way.
        FakeClaude::Reply late{R"({"loggedIn": true})", {}, 0, false, std::nullopt};
        late.awaitsGrant = true;
        m_claude->answer(QStringLiteral("auth status"), late);
        bool done = false;
        auto overtaken = [](AppModel &model, bool &done) -> QCoro::Task<> {
            QCoro::Task<> check = model.refreshClaudeAuth();
            // The flow's signed-out evidence is recorded after the check has started but before it
            // answers.
            model.setClaudeAuth(ClaudeCLI::AuthStatus::signedOut());
            co_await check;
            done = true;
        }(*model, done);
        // The third auth call overall, following the two above.
        QTRY_COMPARE(asked(), 3);
        m_claude->completeGrant();
        QTRY_VERIFY(done);
        // The held signed-in answer is older than the flow's evidence, so it is dropped.
        QCOMPARE(model->claudeAuthState(), QStringLiteral("signedOut"));
    }

    void nothingRunsBeforeTheFirstShowing()
    {
        writeRegistry(claudeRegistry(managedServers({"webflow-acme"})));
        answerStatus(QStringLiteral("✓ Connected"));
        m_claude->answer(QStringLiteral("auth status"), {R"({"loggedIn": false})", {}, 0, false, std::nullopt});
        const auto model = makeModel();
        // Lets any work queued during construction run. None may call claude or write settings.
        QCoreApplication::processEvents();
        QVERIFY(m_claude->calls().isEmpty());
        QVERIFY(model->isLoading());
        QVERIFY(!QFileInfo::exists(settingsFile()));

        QVERIFY(bootstrapped(*model));
        QVERIFY(model->didBootstrap());
        // Exactly the bootstrap's own calls: anything the construction had started would show here.
        QCOMPARE(m_claude->calls(), (QList<QStringList>{{"auth", "status"}, {"mcp", "get", "webflow-acme"}}));
        QCOMPARE(model->claudeAuth(), ClaudeCLI::AuthStatus::signedOut());
        QCOMPARE(statusOf(*model, "webflow-acme"), ConnectionStatus::connected);
        QVERIFY(model->environment().binary);
        QCOMPARE(model->refresher().refreshGeneration(), 1U);
        const qsizetype calls = m_claude->calls().size();

        // Later showings only refresh.
        QVERIFY(bootstrapped(*model));
        QCOMPARE(model->refresher().refreshGeneration(), 2U);
        QCOMPARE(m_claude->calls().size(), calls + 1);
    }

    void aSmokeTestWritesNothing()
    {
        writeRegistry(claudeRegistry(managedServers({"webflow-acme"})));
        answerStatus(QStringLiteral("✓ Connected"));
        // An empty writer and the smoke-test flag.
        const auto model = makeModel({}, true);
        QVERIFY(bootstrapped(*model));
        QVERIFY(!QFileInfo::exists(settingsFile()));
        QVERIFY(!QFileInfo::exists(m_home->filePath(QStringLiteral("autostart"))));
        QVERIFY(!model->showingIntro());
        QVERIFY(!model->launchAtLogin());
        // The sign-in question and the refresh still run.
        QCOMPARE(m_claude->calls().constFirst(), (QStringList{"auth", "status"}));
        QCOMPARE(statusOf(*model, "webflow-acme"), ConnectionStatus::connected);
    }

    // The first showing applies what a launch owes the user once; the panel reads it off the model.
    void theFirstShowingAppliesTheFirstRunDefaults_data()
    {
        QTest::addColumn<QByteArray>("settingsBefore");
        QTest::addColumn<bool>("intro");
        QTest::addColumn<QStringList>("whatsNew");
        QTest::addColumn<bool>("launchAtLogin");
        // With no settings file, a first launch shows the intro and turns launch at login on, with
        // no notes.
        QTest::newRow("first launch") << QByteArray() << true << QStringList{} << true;
        // This settings file has the intro seen, the login default already applied, and version
        // 1.0.0 last seen. The stub's 2.0.0 notes appear, and launch at login stays off.
        QTest::newRow("new version")
            << QByteArray("[General]\ndidDefaultLaunchAtLogin=true\nhasSeenIntro=true\nlastSeenVersion=1.0.0\n") << false
            << QStringList{"Scheduled publishing", "Faster refresh"} << false;
    }

    void theFirstShowingAppliesTheFirstRunDefaults()
    {
        QFETCH(QByteArray, settingsBefore);
        QFETCH(bool, intro);
        QFETCH(QStringList, whatsNew);
        QFETCH(bool, launchAtLogin);
        // Rows with no settings leave the file absent, as on a first launch.
        if (!settingsBefore.isEmpty())
            putFile(settingsFile(), settingsBefore);
        writeRegistry(claudeRegistry({}));
        const auto model = makeModel();
        QSignalSpy introChanged(model.get(), &AppModel::showingIntroChanged);
        QSignalSpy whatsNewChanged(model.get(), &AppModel::whatsNewChanged);
        QSignalSpy loginChanged(model.get(), &AppModel::launchAtLoginChanged);
        QVERIFY(bootstrapped(*model));
        QCOMPARE(model->showingIntro(), intro);
        // Each state that changed is announced exactly once.
        QCOMPARE(introChanged.count(), intro ? 1 : 0);
        QCOMPARE(model->property("whatsNew").toStringList(), whatsNew);
        QCOMPARE(whatsNewChanged.count(), whatsNew.isEmpty() ? 0 : 1);
        QCOMPARE(model->launchAtLogin(), launchAtLogin);
        QCOMPARE(loginChanged.count(), launchAtLogin ? 1 : 0);
        if (!whatsNew.isEmpty()) {
            // Dismissing empties whatsNew.
            model->dismissWhatsNew();
            QVERIFY(!model->whatsNew());
        }
    }

    void anUnforcedRefreshWaitsForTheOneUnderWayAndAForcedOneSupersedesIt()
    {
        writeRegistry(claudeRegistry(managedServers({"webflow-acme"})));
        // The first refresh's status check stays under way until the test lets it end.
        FakeClaude::Reply held{"Status: ✗ Failed to connect\n", {}, 0, false, std::nullopt};
        held.awaitsGrant = true;
        m_claude->answer(QStringLiteral("mcp get"), held);
        const auto model = makeModel();
        std::optional<bool> first;
        auto running = [](AppModel &model, std::optional<bool> &result) -> QCoro::Task<> {
            result = co_await model.refresh(true);
        }(*model, first);
        // The refresh is already marked as running right after it starts.
        QVERIFY(model->isRefreshing());
        QTRY_VERIFY(!model->statusChecksInFlight().isEmpty());
        // An unforced refresh during one under way returns false, and the generation stays at 1.
        QVERIFY(!refreshed(*model, false));
        QCOMPARE(model->refresher().refreshGeneration(), 1U);

        // The newer refresh's answer is the one that shows; the older one's is dropped.
        answerStatus(QStringLiteral("✓ Connected"), 0ms, QStringLiteral("webflow-acme"));
        QVERIFY(refreshed(*model, true));
        QCOMPARE(model->refresher().refreshGeneration(), 2U);
        QCOMPARE(statusOf(*model, "webflow-acme"), ConnectionStatus::connected);
        // The held failed answer belongs to generation 1 and is dropped, so the connection stays
        // connected.
        m_claude->completeGrant();
        QTRY_VERIFY(first.has_value());
        QCOMPARE(statusOf(*model, "webflow-acme"), ConnectionStatus::connected);
        QVERIFY(!model->isRefreshing());
    }
};

QTEST_MAIN(tst_AppModelRefresh)
#include "tst_AppModelRefresh.moc"
