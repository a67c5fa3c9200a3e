// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppModel.h"
#include "support/FakeClaude.h"
#include "support/ManualClock.h"
#include "support/ManualDelay.h"
#include "support/MemorySystemLog.h"
#include "support/StoreTesting.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;
using Outcome = ActivitySheet::Outcome;

namespace {

// Every registry entry written by `registry` points here, and the clean re-registration checked in
// the two-site case must pass this same endpoint as its last argument to `mcp add`.
const QString kEndpoint = QStringLiteral("https://mcp.webflow.com/mcp");
// The server name most tests register; `project` and `projectForMCPName` find its project by this
// name, and its status and login answers are matched by it.
const QString kAcme = QStringLiteral("webflow-acme");

// ~/.claude.json with these user-scope servers at Webflow's endpoint.
QByteArray registry(const QStringList &names)
{
    // Keyed by server name, so a name given twice collapses into one entry, because
    // `QJsonObject::insert` replaces an existing key.
    QJsonObject servers;
    for (const QString &name : names)
        servers.insert(name, QJsonObject{{QStringLiteral("type"), QStringLiteral("http")}, {QStringLiteral("url"), kEndpoint}});
    // Everything sits under "mcpServers"; `registry({})` yields an empty server object, which is
    // the registry state a removal leaves behind in `answerReRegistration`.
    return QJsonDocument(QJsonObject{{QStringLiteral("mcpServers"), servers}}).toJson();
}

// Frames one stream-JSON event: compact output keeps the object on a single line, and the trailing
// newline ends it, so several events can be concatenated into one answer.
QByteArray line(const QJsonObject &event)
{
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
}

// Name first, then id, matching the brace lists used in the data rows, such as {"Acme", "s1"}.
struct Site
{
    QString name;
    QString id;
};

// Claude's stream-JSON answer to a scope check: for each server, its sites tool called and answered
// with those sites. One answer serves several servers: each check reads only its own tool.
QByteArray sitesAnswer(const QList<std::pair<QString, QList<Site>>> &servers)
{
    // Events accumulate in server order, each server adding one assistant line and one user line,
    // and one closing result line follows them all.
    QByteArray output;
    for (const auto &[server, sites] : servers) {
        // The tool-use id is derived from the server name, so when one answer covers several
        // servers each result still links to its own call through `tool_use_id`; for webflow-acme
        // the id is "use-webflow-acme".
        const QString id = QStringLiteral("use-") + server;
        QJsonArray list;
        // Each site becomes an object with `id` and `displayName`; an empty site list gives an
        // empty array, which the "no site" rows rely on to get the "returned no sites" warning.
        for (const Site &site : sites)
            list.append(QJsonObject{{QStringLiteral("id"), site.id}, {QStringLiteral("displayName"), site.name}});
        const QJsonObject use{{QStringLiteral("type"), QStringLiteral("tool_use")},
                              {QStringLiteral("id"), id},
                              {QStringLiteral("name"), QStringLiteral("mcp__") + server + QStringLiteral("__data_sites_tool")},
                              {QStringLiteral("input"), QJsonObject()}};
        const QJsonObject result{{QStringLiteral("type"), QStringLiteral("tool_result")},
                                 {QStringLiteral("tool_use_id"), id},
                                 {QStringLiteral("content"), QString::fromUtf8(QJsonDocument(list).toJson())}};
        // The tool call travels in an assistant message and its answer in the following user
        // message; the pair is emitted in that order for every server.
        output += line({{QStringLiteral("type"), QStringLiteral("assistant")},
                        {QStringLiteral("message"), QJsonObject{{QStringLiteral("content"), QJsonArray{use}}}}});
        output += line({{QStringLiteral("type"), QStringLiteral("user")},
                        {QStringLiteral("message"), QJsonObject{{QStringLiteral("content"), QJsonArray{result}}}}});
    }
    // The final `result` event ends the stream; with an empty server list the answer is this one
    // line.
    return output + line({{QStringLiteral("type"), QStringLiteral("result")}, {QStringLiteral("result"), QStringLiteral("done")}});
}

// Claude's answer when the server's sites tool itself reports an error.
QByteArray failingSitesAnswer(const QString &server, const QString &text)
{
    // A single fixed id serves here because this answer covers only one server.
    const QJsonObject use{{QStringLiteral("type"), QStringLiteral("tool_use")},
                          {QStringLiteral("id"), QStringLiteral("use-1")},
                          {QStringLiteral("name"), QStringLiteral("mcp__") + server + QStringLiteral("__data_sites_tool")},
                          {QStringLiteral("input"), QJsonObject()}};
    // `is_error` marks the result as a failure, and `text` becomes its content; the stand-alone
    // check rows expect it quoted after "The sites tool failed: ".
    const QJsonObject result{{QStringLiteral("type"), QStringLiteral("tool_result")},
                             {QStringLiteral("tool_use_id"), QStringLiteral("use-1")},
                             {QStringLiteral("content"), text},
                             {QStringLiteral("is_error"), true}};
    // Unlike `sitesAnswer`, no closing `result` event is appended, so the stream holds only the
    // failed tool call and its error.
    return line({{QStringLiteral("type"), QStringLiteral("assistant")},
                 {QStringLiteral("message"), QJsonObject{{QStringLiteral("content"), QJsonArray{use}}}}})
        + line({{QStringLiteral("type"), QStringLiteral("user")},
                {QStringLiteral("message"), QJsonObject{{QStringLiteral("content"), QJsonArray{result}}}}});
}

// Reply members in brace order: standard output, error output, exit status, whether the process
// hangs, then a last optional member left empty; here exit status 0 and no hang.
FakeClaude::Reply succeeds(const QByteArray &output = {})
{
    return {output, {}, 0, false, std::nullopt};
}

// The fourth member set to true keeps the command running until something stops it: a cancel, or
// the command's time limit that the cancellation test mentions.
FakeClaude::Reply hangs()
{
    return {{}, {}, 0, true, std::nullopt};
}

// Exit status 1 with the text on the error stream, which the flows quote in their log lines and
// error log entries.
FakeClaude::Reply fails(const QByteArray &error)
{
    return {{}, error, 1, false, std::nullopt};
}

// The third member stays empty, the same shape used when the grant test builds its expected
// recorded sites.
SiteRef siteRef(const QString &name, const QString &id)
{
    return {name, id, std::nullopt};
}

// The children of this process that the fake claude left hanging and nothing stopped yet: for
// each, whether it runs on a terminal, as a login does.
QList<bool> hangingChildren()
{
    // The parent id as decimal text, compared byte for byte against each process's parent field in
    // its stat line.
    const QByteArray parent = QByteArray::number(QCoreApplication::applicationPid());
    QList<bool> children;
    // Reads the Linux process table; entries without a readable stat file, such as non-numeric
    // directories, fail to open and are skipped.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …"; the name may hold spaces, so the fields are read after its ')'.
        const QByteArray line = stat.readAll();
        // The first '(' opens the command name and the last ')' closes it, so a name that itself
        // holds parentheses or spaces is still cut correctly.
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        // Skipping ") " puts the state in field 0 and the parent id in field 1; for "1234 (sleep)
        // S 987 …" the fields start with "S" and "987".
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // Only `sleep` processes that are direct children of this test and not zombies count; a
        // zombie has exited but is not yet reaped, and a stat line too short for a parent field is
        // ignored.
        if (line.mid(open + 1, close - open - 1) != "sleep" || fields.size() < 2 || fields.at(0) == "Z"
            || fields.at(1) != parent)
            continue;
        // File descriptor 0 is standard input; its link pointing under /dev/pts/ means the child
        // runs on a pseudo-terminal, so each list element records true for a login and false for a
        // print-mode check.
        const QString input = QFile::symLinkTarget(QStringLiteral("/proc/") + entry + QStringLiteral("/fd/0"));
        children.append(input.startsWith(QStringLiteral("/dev/pts/")));
    }
    return children;
}

// Runs a flow to its end on the event loop, as the panel's task would.
bool ran(const std::function<QCoro::Task<>()> &start)
{
    // Set by the coroutine once the flow has finished, and polled by `qWaitFor` below.
    bool done = false;
    // `start` is taken by value so the coroutine frame owns its own copy across suspensions;
    // `done` is a reference to the local above, which outlives the wait.
    auto task = [](std::function<QCoro::Task<>()> start, bool &done) -> QCoro::Task<> {
        co_await start();
        done = true;
    }(start, done);
    // Spins the event loop for at most 20000 ms; the result tells only whether the flow finished
    // in time, not how it ended, which the tests check on the sheet.
    return QTest::qWaitFor([&] { return done; }, 20000);
}

} // namespace

// Authorizing a connection runs claude's login under a terminal, then measures and records which
// sites the grant reaches, and takes back a grant that reaches several.
class tst_AuthorizeFlow : public QObject
{
    Q_OBJECT

private:
    // Recreated for each test in `init`, so every test starts with an empty home holding no
    // registry, data folder or settings.
    std::unique_ptr<TempHome> m_home;
    // Built on the home in `init`; records every command the model runs and serves the prepared
    // replies.
    std::unique_ptr<FakeClaude> m_claude;
    MemorySystemLog m_systemLog;
    // Set to a fixed instant in `init`, so timestamps such as `addedAt` can be compared exactly
    // with `m_clock.now()`.
    ManualClock m_clock;
    // Supplies the stoppable delays for the pill, the account pause and the schedule poll, so none
    // of them waits on real time.
    ManualDelay m_time;
    // Built by `makeModel`, either through `start` or directly, as the move-project test does.
    std::unique_ptr<AppModel> m_model;
    /// Makes every later write of connections.json fail, as a full disk would.
    bool m_connectionsUnwritable = false;

    void makeModel()
    {
        // Every dependency is wired to the test's own objects, so the model reads and writes only
        // inside the temporary home.
        AppModel::Environment environment;
        environment.systemLog = &m_systemLog;
        environment.driver = m_claude->configuration();
        // The model reads the registry from the same file `writeRegistry` writes, inside the
        // temporary home.
        environment.driver.registryPath = m_home->filePath(QStringLiteral(".claude.json"));
        environment.pillDelay = m_time.stoppableDelay();
        environment.clock = &m_clock;
        environment.accountPause = m_time.stoppableDelay();
        environment.schedulePollDelay = m_time.stoppableDelay();
        environment.baseFolder = m_home->filePath(QStringLiteral("data"));
        environment.settingsFile = m_home->filePath(QStringLiteral("settings.ini"));
        environment.loginItem = LoginItem(QStringLiteral("quorvane"), QStringLiteral("/usr/bin/quorvane"),
                                          m_home->filePath(QStringLiteral("autostart")));
        environment.version = QStringLiteral("2.0.0");
        // Intercepts every store write: while the flag is set, only paths ending in
        // connections.json fail with the disk-full message; all other paths are written
        // atomically. An empty result means the write succeeded.
        environment.storeWriter = [this](const QByteArray &bytes, const QString &path) -> std::optional<QString> {
            if (m_connectionsUnwritable && path.endsWith(QStringLiteral("connections.json")))
                return QStringLiteral("No space left on device");
            return StoreFile::writeAtomically(bytes, path);
        };
        // The environment moves into the model; calling this again replaces and destroys any model
        // built earlier.
        m_model = std::make_unique<AppModel>(std::move(environment));
    }

    void writeRegistry(const QStringList &names)
    {
        putFile(m_home->filePath(QStringLiteral(".claude.json")), registry(names));
    }

    // A model that knows these connections, each with a project, all answering their status check.
    void start(const QStringList &names, const QString &status = QStringLiteral("✓ Connected"))
    {
        // The registry is written before the model exists, so its first refresh already sees these
        // servers.
        writeRegistry(names);
        // The "mcp get" key answers every status check with the given status; passing "⚠ Needs
        // authentication" makes the connections show up in `connectionsNeedingAuth`.
        m_claude->answer(QStringLiteral("mcp get"), succeeds(("Status: " + status + "\n").toUtf8()));
        makeModel();
        // Waits for a full refresh; the count check below confirms one connection per name, each
        // with its project made by the refresh.
        QVERIFY(ran([this]() -> QCoro::Task<> { co_await m_model->refresh(true); }));
        QCOMPARE(m_model->connections().size(), names.size());
    }

    // The registry edits claude makes when the cleanup removes and registers the server again.
    void answerReRegistration(const QString &name)
    {
        // A successful removal whose registry afterwards holds no servers.
        FakeClaude::Reply removal = succeeds();
        removal.registryAfter = registry({});
        m_claude->answer(QStringLiteral("mcp remove"), removal);
        // The matching addition puts the single server back, completing the remove-then-register
        // sequence the cleanup of an over-broad grant runs.
        FakeClaude::Reply addition = succeeds();
        addition.registryAfter = registry({name});
        m_claude->answer(QStringLiteral("mcp add"), addition);
    }

    bool authorized(const QString &name)
    {
        // True when the authorization finished within the wait; the outcome itself is read from
        // the sheet afterwards.
        return ran([this, name]() -> QCoro::Task<> { co_await m_model->authorizer().authorize(name); });
    }

    [[nodiscard]] QList<QStringList> callsOf(const QStringList &command) const
    {
        // Keeps the calls whose leading arguments equal `command`: {"mcp", "login"} matches
        // {"mcp", "login", "webflow-acme"}, and a call shorter than `command` never matches
        // because `mid` returns fewer elements.
        QList<QStringList> found;
        for (const QStringList &call : m_claude->calls()) {
            if (call.mid(0, command.size()) == command)
                found.append(call);
        }
        return found;
    }

    // Dereferences without a check, so it may only be used while a sheet exists; tests that expect
    // no sheet ask `activity().sheet()` directly.
    [[nodiscard]] const ActivitySheet &sheet() const { return *m_model->activity().sheet(); }

    [[nodiscard]] Project project(const QString &name) const
    {
        // Falls back to a default project for an unknown name, so its fields, such as `issue` and
        // `siteId`, read as empty.
        return m_model->projectStore().projectForMCPName(name).value_or(Project());
    }

    [[nodiscard]] QStringList logged(const QString &area) const
    {
        // Messages of one area in the order they were logged, which the cleanup tests compare as
        // whole lists.
        QStringList messages;
        for (const ErrorEvent &event : m_model->errorLog().events()) {
            if (event.area == area)
                messages.append(event.message);
        }
        return messages;
    }

    // Stored metadata that says the connection was verified for these sites after it was added.
    void storeVerifiedSites(const QString &name, const QList<SiteRef> &sites)
    {
        ConnectionMeta meta;
        // Added 60 seconds before now and verified 30 seconds before now, so the verification
        // comes after the addition.
        meta.addedAt = ReferenceSeconds::Instant(m_clock.now().addSecs(-60));
        meta.verifiedAt = ReferenceSeconds::Instant(m_clock.now().addSecs(-30));
        meta.sites = sites;
        meta.source = QStringLiteral("model");
        // Starts from the stored map and inserts one entry, so other connections' metadata
        // survives the save.
        QMap<QString, ConnectionMeta> entries = m_model->connectionStore().connections();
        entries.insert(name, meta);
        // `save` returning nothing falsy here means no error was reported.
        QVERIFY(!m_model->connectionStore().save(entries));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        m_claude = std::make_unique<FakeClaude>(*m_home);
        m_systemLog.lines.clear();
        m_connectionsUnwritable = false;
        // A fixed instant, shared by every test, so stored times are predictable.
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    }

    void cleanup()
    {
        // Torn down in reverse order of dependency: the model uses the fake's configuration, and
        // the fake uses the home.
        m_model.reset();
        m_claude.reset();
        m_home.reset();
    }

    void authorizationRecordsWhatTheGrantReaches_data()
    {
        QTest::addColumn<QList<Site>>("sites");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("scopeLine");
        QTest::addColumn<std::optional<QString>>("issue");
        QTest::addColumn<std::optional<QString>>("siteId");

        // One site succeeds and pins the project to that site's id, with no issue.
        QTest::newRow("one site") << QList<Site>{{"Acme", "s1"}} << Outcome::success
                                  << QStringLiteral("✓ Correctly scoped to one site: Acme\n") << std::optional<QString>()
                                  << std::optional<QString>(QStringLiteral("s1"));
        // An empty site list is a warning: the project gets an issue, but no site id.
        QTest::newRow("no site") << QList<Site>{} << Outcome::warning
                                 << QStringLiteral("⚠ The tool ran and returned no sites. This grant reaches nothing.\n")
                                 << std::optional<QString>(QStringLiteral(
                                        "The authorization reaches no sites. Re-connect and tick the client's site."))
                                 << std::optional<QString>();
        // Two sites are a warning that triggers the cleanup; the project gets the "Removed" issue
        // and no site id.
        QTest::newRow("two sites") << QList<Site>{{"Acme", "s1"}, {"Beta", "s2"}} << Outcome::warning
                                   << QStringLiteral("⚠ 2 sites in scope: Acme, Beta\nRe-authorize and tick only one site.\n")
                                   << std::optional<QString>(QStringLiteral(
                                          "Removed: the authorization reached 2 sites. Connect again and tick only one."))
                                   << std::optional<QString>();
    }

    void authorizationRecordsWhatTheGrantReaches()
    {
        QFETCH(QList<Site>, sites);
        QFETCH(Outcome, outcome);
        QFETCH(QString, scopeLine);
        QFETCH(std::optional<QString>, issue);
        QFETCH(std::optional<QString>, siteId);
        // After the refresh, the single connection exists with its project, so the authorization
        // has a project to update.
        start({kAcme});
        // The refresh gave the connection its project.
        QVERIFY(m_model->projectStore().projectForMCPName(kAcme));
        // The login output uses "\r\n"; the expected log shows "\n", so carriage returns before
        // newlines are dropped when output reaches the sheet.
        m_claude->answer(QStringLiteral("mcp login"), succeeds("Waiting for the browser…\r\nDone.\n"));
        // One print-mode answer reporting this row's sites for the server.
        m_claude->answer(QStringLiteral("-p"), succeeds(sitesAnswer({{kAcme, sites}})));
        // Used only by the two-site row, whose cleanup removes the server and registers it again.
        answerReRegistration(kAcme);

        QVERIFY(authorized(kAcme));
        QCOMPARE(sheet().title, QStringLiteral("Authorizing webflow-acme"));
        QCOMPARE(sheet().kind, ActivitySheet::Kind::authorizing);
        QCOMPARE(sheet().outcome, outcome);
        // The log concatenates the login output, a blank line, the authenticated line, another
        // blank line, the scope-check heading and this row's scope line.
        QCOMPARE(sheet().log, QStringLiteral("Waiting for the browser…\nDone.\n\n✓ Authenticated webflow-acme\n"
                                             "\nRunning scope check…\n")
                                  + scopeLine);
        // Exactly one login, given the server name as its third argument.
        QCOMPARE(callsOf({"mcp", "login"}), (QList<QStringList>{{"mcp", "login", kAcme}}));
        QCOMPARE(callsOf({"-p"}).size(), 1);
        // The consent flow needs a terminal; the print-mode check does not get one.
        for (const FakeClaude::Call &call : m_claude->callRecords()) {
            if (call.arguments.mid(0, 2) == QStringList{"mcp", "login"} || call.arguments.startsWith(QStringLiteral("-p")))
                QCOMPARE(call.terminal, call.arguments.first() == u"mcp");
        }
        QCOMPARE(project(kAcme).issue, issue);
        QCOMPARE(project(kAcme).siteId, siteId);
        // Whatever the row, no registry intent is left on the project once the flow has ended.
        QVERIFY(!project(kAcme).registryIntent);
        QVERIFY(m_model->busy().isEmpty());
        QVERIFY(!m_model->connectingPill().presented());

        const ConnectionMeta meta = m_model->connectionStore().connections().value(kAcme);
        // Equal to the current instant because the clock never advances here; this holds for both
        // branches below, including after the cleanup.
        QCOMPARE(meta.addedAt, ReferenceSeconds::Instant(m_clock.now()));
        // With fewer than two sites the result is recorded as measured; for zero sites the stored
        // sites hold an empty list, which differs from having no recorded sites at all.
        if (sites.size() < 2) {
            QList<SiteRef> recorded;
            for (const Site &site : sites)
                recorded.append({site.name, site.id, std::nullopt});
            QCOMPARE(meta.sites, recorded);
            QCOMPARE(meta.source, QStringLiteral("model"));
            QVERIFY(callsOf({"mcp", "remove"}).isEmpty());
            QVERIFY(callsOf({"mcp", "add"}).isEmpty());
            QVERIFY(logged(QStringLiteral("single-site")).isEmpty());
        } else {
            // The grant is taken back: removed, registered again, and the metadata starts afresh.
            const QList<QStringList> calls = m_claude->calls();
            // The removal must name the server and the addition is searched from the removal
            // onward, so registering again must come after removing.
            const auto removal = std::find_if(calls.cbegin(), calls.cend(), [](const QStringList &call) {
                return call.mid(0, 2) == QStringList{"mcp", "remove"};
            });
            QVERIFY(removal != calls.cend());
            QVERIFY(removal->contains(kAcme));
            const auto addition = std::find_if(removal, calls.cend(), [](const QStringList &call) {
                return call.mid(0, 2) == QStringList{"mcp", "add"};
            });
            QVERIFY(addition != calls.cend());
            // A user-scope HTTP registration of the same name at the same endpoint.
            QCOMPARE(addition->mid(2), (QStringList{"--transport", "http", "--scope", "user", kAcme, kEndpoint}));
            // The metadata starts afresh: no sites and no verification time, while `addedAt` still
            // matches the check above.
            QVERIFY(!meta.sites);
            QVERIFY(!meta.verifiedAt);
            QCOMPARE(logged(QStringLiteral("single-site")),
                     QStringList{QStringLiteral("webflow-acme authorization removed: grant reached 2 sites.")});
            QCOMPARE(project(kAcme).issueRecovery, Project::IssueRecovery::connectMCP);
        }
    }

    void failedLoginStillRefreshesAndChecksNothing()
    {
        start({kAcme});
        // The login exits with status 1 and its message on the error stream.
        m_claude->answer(QStringLiteral("mcp login"), {{}, "The browser flow was declined.\n", 1, false, std::nullopt});
        // Counted before the login so the extra status check afterwards can be told apart from the
        // ones `start` caused.
        const qsizetype statusChecks = callsOf({"mcp", "get"}).size();

        QVERIFY(authorized(kAcme));
        QCOMPARE(sheet().outcome, Outcome::failure);
        // The CLI's output shows once, as it came, and the failure line says how the login ended.
        QCOMPARE(sheet().log,
                 QStringLiteral("The browser flow was declined.\n\n✕ Provider authorization did not complete successfully.\n"));
        // A failed login skips the scope check entirely.
        QVERIFY(callsOf({"-p"}).isEmpty());
        // The run waits for the registry, not for the status checks, which still run.
        QTRY_COMPARE(callsOf({"mcp", "get"}).size(), statusChecks + 1);
        QCOMPARE(logged(QStringLiteral("authorize")),
                 QStringList{QStringLiteral("Provider authorization did not complete successfully.")});
        // The intent stays: the connection has no verified sites until a later check records some.
        QVERIFY(m_model->connectionStore().connections().value(kAcme).addedAt);
        QVERIFY(!m_model->connectionStore().connections().value(kAcme).sites);
        QVERIFY(m_model->busy().isEmpty());
    }

    void readOnlyStoreShowsTheNoticeAndOpensNoSheet()
    {
        // An unreadable projects file is put in place before the model is built, so the project
        // store starts read-only.
        putFile(m_home->filePath(QStringLiteral("data/projects.json")), "not json");
        start({kAcme});
        QVERIFY(!m_model->projectStore().persistenceWritable());

        QVERIFY(authorized(kAcme));
        // A read-only store opens no sheet; the confirm queue shows a notice instead, carrying the
        // store's own explanation.
        QVERIFY(!m_model->activity().sheet());
        const std::optional<ConfirmRequest> notice = m_model->confirms().current();
        QVERIFY(notice);
        QCOMPARE(notice->title, QStringLiteral("Local data is read-only"));
        QCOMPARE(notice->message, m_model->projectStore().persistenceIssue());
        QVERIFY(notice->isNotice);
        QCOMPARE(notice->icon, QStringLiteral("cloud-off"));
        // The refusal comes before any command runs.
        QVERIFY(callsOf({"mcp", "login"}).isEmpty());
    }

    void checkRecordsNothingWhenTheGrantChangedMeanwhile()
    {
        start({kAcme});
        // Claude's answer is held until the test has changed the grant.
        FakeClaude::Reply held = succeeds(sitesAnswer({{kAcme, {{"Acme", "s1"}}}}));
        held.awaitsGrant = true;
        m_claude->answer(QStringLiteral("-p"), held);

        bool done = false;
        // The coroutine starts at once and sets `done` only when the check has ended; the task
        // object must stay alive until then.
        auto task = [](AppModel &model, bool &done) -> QCoro::Task<> {
            co_await model.authorizer().scope().verifyScope(kAcme);
            done = true;
        }(*m_model, done);
        // Waits until the print-mode check has started, so the grant below changes while the check
        // is running.
        QTRY_COMPARE_WITH_TIMEOUT(callsOf({"-p"}).size(), 1, 10000);
        // A new authorization stamps the connection while claude is still answering.
        m_clock.advance(5000);
        ConnectionMeta replaced;
        replaced.addedAt = ReferenceSeconds::Instant(m_clock.now());
        // Replaces the whole map with a fresh entry that has no sites.
        QVERIFY(!m_model->connectionStore().save({{kAcme, replaced}}));
        m_claude->completeGrant();
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);

        QCOMPARE(sheet().title, QStringLiteral("Checking webflow-acme"));
        QCOMPARE(sheet().outcome, Outcome::warning);
        QCOMPARE(sheet().log, QStringLiteral("⚠ The grant changed while this check was running, so nothing was "
                                             "recorded.\n\nRe-run the scope check to measure the connection as it "
                                             "stands now.\n"));
        // The check records nothing: the stored entry is still exactly the one saved during the
        // run, and no site id is pinned.
        QCOMPARE(m_model->connectionStore().connections().value(kAcme), replaced);
        QVERIFY(!project(kAcme).siteId);
    }

    void cancelSkipsTheCleanupAndSparesTheNextAuthorization_data()
    {
        QTest::addColumn<QString>("stage");
        // Each row cancels while a different command is running: the login, the authorization's
        // scope check, or a check started alone.
        QTest::newRow("during the login") << QStringLiteral("login");
        QTest::newRow("during the authorization's scope check") << QStringLiteral("check");
        QTest::newRow("during a stand-alone scope check") << QStringLiteral("verify");
    }

    void cancelSkipsTheCleanupAndSparesTheNextAuthorization()
    {
        QFETCH(QString, stage);
        start({kAcme});
        answerReRegistration(kAcme);
        // The command that must have started before the cancel: the login in the login row, and
        // the print-mode check otherwise.
        const QStringList waitFor = stage == u"login" ? QStringList{"mcp", "login"} : QStringList{"-p"};
        // The login hangs only in the login row; in the others it succeeds so the flow moves on to
        // its scope check.
        m_claude->answer(QStringLiteral("mcp login"), stage == u"login" ? hangs() : succeeds());
        // The check always hangs; in the login row it is never reached.
        m_claude->answer(QStringLiteral("-p"), hangs());
        // Two stored sites would start the cleanup of a check that was not cancelled.
        storeVerifiedSites(kAcme, {{QStringLiteral("Acme"), QStringLiteral("s1"), std::nullopt},
                                   {QStringLiteral("Beta"), QStringLiteral("s2"), std::nullopt}});

        bool done = false;
        auto task = [](AppModel &model, QString stage, bool &done) -> QCoro::Task<> {
            if (stage == u"verify")
                co_await model.authorizer().scope().verifyScope(kAcme);
            else
                co_await model.authorizer().authorize(kAcme);
            done = true;
        }(*m_model, stage, done);
        // Cancelling before the command starts would test a different path, so the test waits for
        // the call to be recorded.
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(waitFor).size(), 1, 10000);
        // The sheet id names the run to cancel and is checked again afterwards to show that no
        // other sheet replaced it.
        const QUuid cancelled = sheet().id;
        m_model->activity().cancelActivity(cancelled);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);

        QCOMPARE(sheet().id, cancelled);
        QCOMPARE(sheet().outcome, Outcome::failure);
        // The cancel line and the cancelled line close the log, and `QVERIFY2` prints the whole
        // log if they do not.
        QVERIFY2(sheet().log.endsWith(QStringLiteral("✕ Cancelling…\n✕ Cancelled.\n")), qPrintable(sheet().log));
        QVERIFY(callsOf({"mcp", "remove"}).isEmpty());
        QVERIFY(m_model->busy().isEmpty());
        // A cancelled stand-alone check leaves the stored two sites untouched.
        if (stage == u"verify")
            QCOMPARE(m_model->connectionStore().meta(kAcme)->sites->size(), 2);

        // The cancel that found no run under one of the keys does not stop the next authorization.
        m_claude->answer(QStringLiteral("mcp login"), succeeds());
        m_claude->answer(QStringLiteral("-p"), succeeds(sitesAnswer({{kAcme, {{"Acme", "s1"}}}})));
        QVERIFY(authorized(kAcme));
        QVERIFY(sheet().id != cancelled);
        QCOMPARE(sheet().outcome, Outcome::success);
        QVERIFY2(sheet().log.contains(QStringLiteral("✓ Authenticated webflow-acme\n")), qPrintable(sheet().log));
        QVERIFY2(sheet().log.contains(QStringLiteral("✓ Correctly scoped to one site: Acme\n")), qPrintable(sheet().log));
    }

    void cancelledRunStopsItsCommandAndSaysItEnded_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<Outcome>("outcome");
        // A single check ends as a failure after the two cancel lines.
        QTest::newRow("Verify Site, its site check hanging")
            << false << QStringLiteral("✕ Cancelling…\n✕ Cancelled.\n") << Outcome::failure;
        // The connection the cancel stopped counts as cancelled, not as failed.
        QTest::newRow("Connect All, a status check hanging")
            << true << QStringLiteral("\n✕ Cancelling…\n\n1 authorized, 1 cancelled, stopped early\n")
            << Outcome::warning;
    }

    // A cancelled run stops the command it waits on at once and ends on a line that says so; a
    // status check that never answers holds up neither the run's steps nor its end.
    void cancelledRunStopsItsCommandAndSaysItEnded()
    {
        QFETCH(bool, batch);
        QFETCH(QString, ending);
        QFETCH(Outcome, outcome);
        const QString alpha = QStringLiteral("webflow-alpha");
        const QString beta = QStringLiteral("webflow-beta");
        const QString stuck = QStringLiteral("webflow-stuck");
        // Three connections that need authentication, so a batch has all three to go through.
        start({alpha, beta, stuck}, QStringLiteral("⚠ Needs authentication"));
        // From now on one server's status check hangs until its 30-second limit.
        m_claude->answer(QStringLiteral("mcp get ") + stuck, hangs());
        m_claude->answer(QStringLiteral("mcp login"), succeeds());
        // Beta's login hangs while every other login succeeds.
        m_claude->answer(QStringLiteral("mcp login ") + beta, hangs());
        // In the batch, alpha's check finds one site so alpha counts as authorized before beta
        // starts; in the single check it hangs.
        m_claude->answer(QStringLiteral("-p"), batch ? succeeds(sitesAnswer({{alpha, {{"Alpha", "s1"}}}})) : hangs());

        // Both calls start the run without awaiting it, and the sheet is read right after, so each
        // must open it at once.
        if (batch)
            m_model->authorizer().connectAll();
        else
            m_model->authorizer().scope().verify(alpha);
        const QUuid run = sheet().id;
        // What the run waits on when the user cancels: beta's consent in the browser, or alpha's
        // site check; the batch comes to beta only once alpha's step is over.
        const QStringList waitedOn = batch ? QStringList{"mcp", "login", beta} : QStringList{"-p"};
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(waitedOn).size(), 1, 10000);
        // The login waits on a terminal; the site check, like the status checks, does not.
        const bool onTerminal = batch;
        // Waits until the hanging child of the matching kind is in the process table.
        QTRY_VERIFY(hangingChildren().contains(onTerminal));
        // The overlay offers "Cancel run" from 4 seconds on.
        m_clock.advance(4000);
        m_model->activity().cancelActivity(run);

        // Well before any time limit of the commands: the cancelled one was stopped, the stuck
        // status check was not waited for.
        QTRY_VERIFY_WITH_TIMEOUT(sheet().outcome != Outcome::running, 10000);
        QCOMPARE(sheet().id, run);
        QCOMPARE(sheet().outcome, outcome);
        QVERIFY2(sheet().log.endsWith(ending), qPrintable(sheet().log));
        // The child that was hanging has gone, so the cancel stopped the command rather than
        // leaving it running.
        QTRY_VERIFY(!hangingChildren().contains(onTerminal));
        // The batch stopped after beta and never logged in to the stuck server.
        QVERIFY(callsOf({"mcp", "login", stuck}).isEmpty());
        QTRY_VERIFY(m_model->busy().isEmpty());
        QTRY_VERIFY(!m_model->authorizer().isBatchRunning());
    }

    void connectionWithoutProjectOrEndpointStillAuthorizes()
    {
        start({kAcme});
        // A name that is neither in the registry nor in any project.
        const QString ghost = QStringLiteral("webflow-ghost");
        m_claude->answer(QStringLiteral("mcp login"), succeeds());
        QStringList pillTitles;
        // Records each pill title as it changes, so the test sees every title shown during the
        // run.
        connect(&m_model->connectingPill(), &ConnectingPill::titleChanged, this,
                [&] { pillTitles.append(m_model->connectingPill().title()); });

        QVERIFY(authorized(ghost));
        // The pill names the connection itself when no project does.
        QCOMPARE(pillTitles, QStringList{ghost});
        QVERIFY(!m_model->connectingPill().presented());
        QCOMPARE(sheet().outcome, Outcome::failure);
        // The login still succeeds, and the scope check then ends without running because no
        // registered endpoint exists for the name.
        QVERIFY2(sheet().log.endsWith(QStringLiteral("✓ Authenticated webflow-ghost\n\nRunning scope check…\nCould not "
                                                     "verify: no registered endpoint for webflow-ghost.\n")),
                 qPrintable(sheet().log));
        QVERIFY(callsOf({"-p"}).isEmpty());
        // Authorizing an unknown connection creates no project for it.
        QVERIFY(!m_model->projectStore().projectForMCPName(ghost));
    }

    void retryWhileRunningWaitsForTheRunToEnd()
    {
        start({kAcme});
        // The first login writes a line and then hangs; `answerInTurn` gives it this reply and
        // gives the second login the successful one.
        FakeClaude::Reply waiting = hangs();
        waiting.standardOutput = "Waiting for the browser…\n";
        m_claude->answerInTurn(QStringLiteral("mcp login"), {waiting, succeeds()});
        m_claude->answer(QStringLiteral("-p"), succeeds(sitesAnswer({{kAcme, {{"Acme", "s1"}}}})));
        bool done = false;
        auto task = [](AppModel &model, bool &done) -> QCoro::Task<> {
            co_await model.authorizer().authorize(kAcme);
            done = true;
        }(*m_model, done);
        // The first call has taken its turn once its output shows.
        QTRY_VERIFY_WITH_TIMEOUT(sheet().log.contains(QStringLiteral("Waiting for the browser…\n")), 10000);
        const QUuid first = sheet().id;
        QString firstLog;
        // Captured on every sheet change while the first sheet is current, so the last capture is
        // its final log.
        connect(&m_model->activity(), &ActivityCenter::sheetChanged, this, [&] {
            if (m_model->activity().sheet() && sheet().id == first)
                firstLog = sheet().log;
        });

        // The retry is asked for by connection name, not by sheet id.
        m_model->activity().retryActivity(kAcme);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        // The retried run ends in a new sheet that succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(sheet().id != first && sheet().outcome == Outcome::success, 20000);
        // The old run ended the ordinary way, under the retry's line, then the new one ran in full.
        QVERIFY2(firstLog.startsWith(QStringLiteral("Waiting for the browser…\n\n↻ Retry queued: waiting for the cancelled "
                                                    "run to wind down…\n\n✕ ")),
                 qPrintable(firstLog));
        // One login for each run, two in all.
        QCOMPARE(callsOf({"mcp", "login"}).size(), 2);
        QVERIFY2(sheet().log.contains(QStringLiteral("✓ Correctly scoped to one site: Acme\n")), qPrintable(sheet().log));
        QVERIFY(!m_model->activity().pendingRetry());
    }

    void retryOnAFinishedSheetStartsAtOnce()
    {
        start({kAcme});
        // The first authorization fails, leaving a finished failure sheet.
        m_claude->answer(QStringLiteral("mcp login"), {{}, "declined\n", 1, false, std::nullopt});
        QVERIFY(authorized(kAcme));
        const QUuid failed = sheet().id;
        QCOMPARE(sheet().outcome, Outcome::failure);

        m_claude->answer(QStringLiteral("mcp login"), succeeds());
        m_claude->answer(QStringLiteral("-p"), succeeds(sitesAnswer({{kAcme, {{"Acme", "s1"}}}})));
        // On a finished sheet the retry starts a new run right away instead of queueing.
        m_model->activity().retryActivity(kAcme);
        QTRY_VERIFY_WITH_TIMEOUT(sheet().id != failed && sheet().outcome == Outcome::success, 20000);
        QCOMPARE(callsOf({"mcp", "login"}).size(), 2);
        QVERIFY(!m_model->activity().pendingRetry());
        QVERIFY2(sheet().log.contains(QStringLiteral("✓ Authenticated webflow-acme\n")), qPrintable(sheet().log));
    }

    void retryWhileTheCleanupRunsStartsOnceItEnds()
    {
        start({kAcme});
        m_claude->answer(QStringLiteral("mcp login"), succeeds());
        // The first check finds two sites and starts the cleanup; the second, run by the retry,
        // finds one.
        m_claude->answerInTurn(QStringLiteral("-p"), {succeeds(sitesAnswer({{kAcme, {{"Acme", "s1"}, {"Beta", "s2"}}}})),
                                                      succeeds(sitesAnswer({{kAcme, {{"Acme", "s1"}}}}))});
        // Sets up the addition; the removal answer it also sets is replaced by the held one below.
        answerReRegistration(kAcme);
        // The over-broad grant's removal waits until the test lets it finish.
        FakeClaude::Reply removal = succeeds();
        removal.registryAfter = registry({});
        removal.awaitsGrant = true;
        // The cleanup's removal is held until `completeGrant` releases it.
        m_claude->answer(QStringLiteral("mcp remove"), removal);
        bool done = false;
        auto task = [](AppModel &model, bool &done) -> QCoro::Task<> {
            co_await model.authorizer().authorize(kAcme);
            done = true;
        }(*m_model, done);
        // Waits until the cleanup has started its removal.
        QTRY_COMPARE_WITH_TIMEOUT(callsOf({"mcp", "remove"}).size(), 1, 20000);
        const QUuid first = sheet().id;
        // The sheet already shows the warning while the cleanup is still running behind it.
        QCOMPARE(sheet().outcome, Outcome::warning);

        // The sheet is finished, its login long over: the retry waits for the cleanup.
        m_model->activity().retryActivity(kAcme);
        QCOMPARE(m_model->activity().pendingRetry(), std::optional<QString>(kAcme));
        QCOMPARE(sheet().id, first);
        // Releasing the removal lets the cleanup and the first run end, after which the queued
        // retry starts.
        m_claude->completeGrant();
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(sheet().id != first && sheet().outcome != Outcome::running, 20000);
        // The new run was not cancelled before it could start, and it reaches a successful
        // authentication.
        QVERIFY2(!sheet().log.contains(QStringLiteral("cancelled before it started")), qPrintable(sheet().log));
        QVERIFY2(sheet().log.contains(QStringLiteral("✓ Authenticated webflow-acme\n")), qPrintable(sheet().log));
        QCOMPARE(sheet().outcome, Outcome::success);
        QCOMPARE(callsOf({"mcp", "login"}).size(), 2);
        QVERIFY(!m_model->activity().pendingRetry());
    }

    void aFailedRemovalDuringABatchIsOneLineOfItsSheet()
    {
        const QString alpha = QStringLiteral("webflow-alpha");
        const QString beta = QStringLiteral("webflow-beta");
        start({alpha, beta}, QStringLiteral("⚠ Needs authentication"));
        FakeClaude::Reply consent = succeeds();
        // Each login is held until the test releases it, so the batch stays in alpha's login while
        // the removal below runs.
        consent.awaitsGrant = true;
        m_claude->answer(QStringLiteral("mcp login"), consent);
        // One answer covers both servers, one site each, so both checks succeed.
        m_claude->answer(QStringLiteral("-p"), succeeds(sitesAnswer({{alpha, {{"Alpha", "s1"}}}, {beta, {{"Beta", "s2"}}}})));
        // Every removal fails with this error text.
        m_claude->answer(QStringLiteral("mcp remove"), fails("Error: server is busy\n"));

        m_model->authorizer().connectAll();
        const QUuid batch = sheet().id;
        QTRY_COMPARE_WITH_TIMEOUT(callsOf({"mcp", "login", alpha}).size(), 1, 20000);
        std::optional<bool> removed;
        // Removes an unrelated connection while the batch is running; `removed` receives the
        // result when it ends.
        auto removing = [](AppModel &model, std::optional<bool> &removed) -> QCoro::Task<> {
            removed = co_await model.removal().removeConnection(QStringLiteral("webflow-old"));
        }(*m_model, removed);
        QTRY_VERIFY_WITH_TIMEOUT(removed, 20000);
        // The removal reports failure.
        QVERIFY(!*removed);
        // The batch's sheet stays and takes the failure as one line.
        QCOMPARE(sheet().id, batch);
        QCOMPARE(sheet().outcome, Outcome::running);
        QVERIFY2(sheet().log.contains(QStringLiteral("✕ Could not remove webflow-old: Error: server is busy\n")),
                 qPrintable(sheet().log));

        // Releases alpha's login, waits for beta's, then releases that one too.
        m_claude->completeGrant();
        QTRY_COMPARE_WITH_TIMEOUT(callsOf({"mcp", "login", beta}).size(), 1, 20000);
        m_claude->completeGrant();
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->authorizer().isBatchRunning(), 30000);
        QCOMPARE(sheet().id, batch);
        // Both connections end authorized, so the title is the plain summary and the outcome is
        // success.
        QCOMPARE(sheet().title, QStringLiteral("2 authorized"));
        QCOMPARE(sheet().outcome, Outcome::success);
    }

    void standAloneCheckOutcomes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("storedSites");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("log");
        QTest::addColumn<std::optional<QString>>("issue");
        QTest::addColumn<bool>("signedOut");

        // The issue a failed check leaves when an earlier result exists.
        const QString kept = QStringLiteral("Couldn't verify the site scope this time; the previous result was kept. "
                                            "Verify Site (gear) retries.");
        // An unregistered name fails before any command runs and leaves no issue.
        QTest::newRow("not registered") << QStringLiteral("webflow-ghost") << 0 << QByteArray() << Outcome::failure
                                        << QStringLiteral("Could not verify: no registered endpoint for webflow-ghost.\n")
                                        << std::optional<QString>() << false;
        // One stored site and a failing tool: a warning that keeps the earlier result and sets the
        // issue that points to Verify Site.
        QTest::newRow("failed, an earlier result kept")
            << kAcme << 1 << failingSitesAnswer(kAcme, QStringLiteral("rate limited")) << Outcome::warning
            << QStringLiteral("⚠ Could not verify. Previous result kept.\n\nThe sites tool failed: rate limited\n")
            << std::optional<QString>(kept) << false;
        // With -1 no metadata is stored; the same tool error is then a failure and sets no issue.
        QTest::newRow("failed, nothing earlier")
            << kAcme << -1 << failingSitesAnswer(kAcme, QStringLiteral("rate limited")) << Outcome::failure
            << QStringLiteral("✕ Could not verify. Previous result kept.\n\nThe sites tool failed: rate limited\n")
            << std::optional<QString>() << false;
        // Plain text instead of stream JSON, matching the signed-out message; the model's Claude
        // authentication state becomes signed out.
        QTest::newRow("claude signed out")
            << kAcme << -1 << QByteArray("Not logged in · Please run /login\n") << Outcome::failure
            << QStringLiteral("✕ Could not verify. Previous result kept.\n\nThe claude CLI itself is signed out. Run "
                              "`claude` then `/login`, then try again.\n\nRun `claude` in a terminal and sign in with "
                              "/login, then try again.\n")
            << std::optional<QString>() << true;
    }

    void standAloneCheckOutcomes()
    {
        QFETCH(QString, name);
        QFETCH(int, storedSites);
        QFETCH(QByteArray, answer);
        QFETCH(Outcome, outcome);
        QFETCH(QString, log);
        QFETCH(std::optional<QString>, issue);
        QFETCH(bool, signedOut);
        start({kAcme});
        // The ghost row gets a project with no registered connection, so the check has something
        // to verify but no endpoint.
        if (name != kAcme)
            QVERIFY(std::holds_alternative<Project>(m_model->projectStore().createProject(QStringLiteral("Ghost"))));
        // A non-negative count stores that many copies of one site, so 0 stores metadata with an
        // empty site list; -1 stores none.
        if (storedSites >= 0)
            storeVerifiedSites(kAcme, QList<SiteRef>(storedSites, siteRef(QStringLiteral("Acme"), QStringLiteral("s1"))));
        // Snapshot taken before the check, compared afterwards to show that nothing stored
        // changed.
        const std::optional<ConnectionMeta> before = m_model->connectionStore().meta(kAcme);
        m_claude->answer(QStringLiteral("-p"), succeeds(answer));

        QVERIFY(ran([this, name]() -> QCoro::Task<> { co_await m_model->authorizer().scope().verifyScope(name); }));
        QCOMPARE(sheet().kind, ActivitySheet::Kind::verifying);
        QCOMPARE(sheet().note, QStringLiteral("Asking Claude which sites this connection can reach."));
        QCOMPARE(sheet().outcome, outcome);
        QCOMPARE(sheet().log, log);
        QCOMPARE(project(name).issue, issue);
        // Only a row that sets an issue also expects the Verify Site recovery.
        if (issue)
            QCOMPARE(project(name).issueRecovery, Project::IssueRecovery::verifySite);
        QCOMPARE(m_model->claudeAuth().state == ClaudeCLI::AuthStatus::State::signedOut, signedOut);
        // A failed check never overwrites what was stored.
        QCOMPARE(m_model->connectionStore().meta(kAcme), before);
        // Only the registered server reaches the print-mode check; the unknown one stops before
        // it.
        QCOMPARE(callsOf({"-p"}).size(), name == kAcme ? 1 : 0);
        QVERIFY(m_model->busy().isEmpty());
    }

    void checkAfterSignedOutRecordsAndClearsTheKeptResultIssue()
    {
        start({kAcme});
        // The authentication state starts as signed out, and the project carries the kept-result
        // issue.
        m_model->setClaudeAuth(ClaudeCLI::AuthStatus::signedOut());
        (void)m_model->projectStore().setIssue(QStringLiteral("Couldn't verify the site scope this time; the previous "
                                                              "result was kept. Verify Site (gear) retries."),
                                               kAcme);
        m_claude->answer(QStringLiteral("-p"), succeeds(sitesAnswer({{kAcme, {{"Acme", "s1"}}}})));

        QVERIFY(ran([this]() -> QCoro::Task<> { co_await m_model->authorizer().scope().verifyScope(kAcme); }));
        QCOMPARE(sheet().outcome, Outcome::success);
        QCOMPARE(sheet().log, QStringLiteral("✓ Correctly scoped to one site: Acme\n"));
        // A successful check brings the authentication state back to signed in.
        QCOMPARE(m_model->claudeAuth(), ClaudeCLI::AuthStatus::signedIn());
        // The kept-result issue is cleared and the project is pinned to the measured site.
        QVERIFY(!project(kAcme).issue);
        QCOMPARE(project(kAcme).siteId, QStringLiteral("s1"));
        QCOMPARE(m_model->connectionStore().meta(kAcme)->sites, QList<SiteRef>{siteRef(QStringLiteral("Acme"), QStringLiteral("s1"))});
        // The site record for the project lists this connection.
        QCOMPARE(m_model->authorizer().scope().siteRecord(project(kAcme))->connections, QStringList{kAcme});
    }

    void unsavableIntentStopsBeforeTheLogin()
    {
        start({kAcme});
        // Set after `start`, so the refresh's own writes succeeded and only the authorization's
        // writes of connections.json fail.
        m_connectionsUnwritable = true;
        QVERIFY(authorized(kAcme));
        QCOMPARE(sheet().outcome, Outcome::failure);
        // The intent could not be saved, so the run stops before the login and says nothing was
        // changed.
        QCOMPARE(sheet().log, QStringLiteral("Could not save the authorization intent. Nothing was changed.\n"));
        QVERIFY(callsOf({"mcp", "login"}).isEmpty());
        // The failed write leaves the connection store marked read-only.
        QVERIFY(!m_model->connectionStore().persistenceWritable());
        QVERIFY(m_model->busy().isEmpty());
        QVERIFY(!m_model->connectingPill().presented());
    }

    void overbroadCleanupPaths_data()
    {
        // The columns pick which step fails and what each row expects when the cleanup ends.
        QTest::addColumn<bool>("removalWorks");
        QTest::addColumn<bool>("registrationWorks");
        QTest::addColumn<bool>("metadataWritable");
        QTest::addColumn<QString>("issue");
        QTest::addColumn<Project::IssueRecovery>("recovery");
        QTest::addColumn<QString>("settledIssue");
        QTest::addColumn<bool>("intentKept");
        QTest::addColumn<int>("removals");
        // Whether the connection's fresh metadata was on disk, and how many removals had run, when
        // the cleanup let the connection go.
        QTest::addColumn<bool>("savedWhenFreed");
        QTest::addColumn<int>("removalsWhenFreed");

        // The closing refresh lets the recovery of interrupted operations settle a kept intent; where
        // it explains the outcome itself, its sentence is its own (an empty one here).
        const QString removal = QStringLiteral("The authorization reaches 2 sites and could not be removed "
                                               "automatically. Disconnect it and connect again, ticking only one site.");
        // A refused removal leaves the connect recovery, no intent afterwards, one removal call,
        // and unsaved metadata when the connection was let go.
        QTest::newRow("removal fails") << false << true << true << removal << Project::IssueRecovery::connectMCP
                                       << removal << false << 1 << false << 1;
        const QString registration =
            QStringLiteral("The authorization reached 2 sites and was removed, but re-registering failed: add refused");
        // Removal works but the addition is refused; the fresh metadata was saved by the time the
        // connection was let go.
        QTest::newRow("registering again fails") << true << false << true << registration
                                                 << Project::IssueRecovery::connectMCP << registration << false << 1
                                                 << true << 1;
        // The metadata cannot be saved, so the fresh registration is removed again, which makes
        // two removals; the intent stays, and the settled issue is left unchecked.
        QTest::newRow("metadata unsaved, registration rolled back")
            << true << true << false
            << QStringLiteral("The overbroad authorization was removed, but the clean registration was rolled back "
                              "because local metadata is read-only. Restore persistence, then connect again.")
            << Project::IssueRecovery::reconcileRegistry << QString() << true << 2 << false << 2;
        const QString rollback = QStringLiteral("The overbroad authorization was removed and re-registration succeeded, "
                                                "but local metadata and rollback both failed. Restore persistence and "
                                                "review Claude's registry.");
        // Same as the row above, but the rolling-back removal fails too, and no intent remains.
        QTest::newRow("metadata unsaved, rollback fails") << true << true << false << rollback
                                                          << Project::IssueRecovery::reconcileRegistry << QString()
                                                          << false << 2 << false << 2;
    }

    void overbroadCleanupPaths()
    {
        QFETCH(bool, removalWorks);
        QFETCH(bool, registrationWorks);
        QFETCH(bool, metadataWritable);
        QFETCH(QString, issue);
        QFETCH(Project::IssueRecovery, recovery);
        QFETCH(QString, settledIssue);
        QFETCH(bool, intentKept);
        QFETCH(int, removals);
        QFETCH(bool, savedWhenFreed);
        QFETCH(int, removalsWhenFreed);
        start({kAcme});
        storeVerifiedSites(kAcme, {siteRef(QStringLiteral("Acme"), QStringLiteral("s1")),
                                   siteRef(QStringLiteral("Beta"), QStringLiteral("s2"))});
        answerReRegistration(kAcme);
        if (!removalWorks)
            m_claude->answer(QStringLiteral("mcp remove"), fails("permission denied\n"));
        else if (QByteArray(QTest::currentDataTag()).contains("rollback fails"))
            m_claude->answerInTurn(QStringLiteral("mcp remove"), {succeeds(), fails("permission denied\n")});
        if (!registrationWorks)
            m_claude->answer(QStringLiteral("mcp add"), fails("add refused\n"));
        // Makes every write of connections.json fail in the rows where metadata is unwritable.
        m_connectionsUnwritable = !metadataWritable;
        // The cleanup's own sentence, as the card showed it before the refresh.
        std::optional<Project> issued;
        // Captures the project the first time its issue equals this row's sentence, before the
        // closing refresh can change it.
        connect(&m_model->projectStore(), &ProjectStore::projectsChanged, this, [&] {
            if (!issued && project(kAcme).issue == issue)
                issued = project(kAcme);
        });

        std::optional<std::pair<bool, qsizetype>> freed;
        // At the first busy change after a removal has started in which the connection is no
        // longer busy, records whether fresh metadata (present but without sites) was on disk and
        // how many removals had run.
        connect(m_model.get(), &AppModel::busyChanged, this, [&] {
            if (freed || m_model->busy().contains(kAcme) || callsOf({"mcp", "remove"}).isEmpty())
                return;
            const std::optional<ConnectionMeta> meta = m_model->connectionStore().meta(kAcme);
            freed = {meta && !meta->sites, callsOf({"mcp", "remove"}).size()};
        });

        QVERIFY(ran([this]() -> QCoro::Task<> {
            co_await m_model->authorizer().scope().removeOverbroadAuthorization(kAcme);
        }));
        QVERIFY(freed);
        QCOMPARE(freed->first, savedWhenFreed);
        QCOMPARE(freed->second, removalsWhenFreed);
        QVERIFY(issued);
        QCOMPARE(issued->issueRecovery, recovery);
        // The project carried a registry intent when its issue was set exactly when the removal
        // had worked.
        QCOMPARE(issued->registryIntent.has_value(), removalWorks);
        // An empty settled issue means the test does not check the final issue.
        if (!settledIssue.isEmpty())
            QCOMPARE(project(kAcme).issue, settledIssue);
        QCOMPARE(project(kAcme).registryIntent.has_value(), intentKept);
        QCOMPARE(callsOf({"mcp", "remove"}).size(), removals);
        // An addition follows only a successful removal.
        QCOMPARE(callsOf({"mcp", "add"}).size(), removalWorks ? 1 : 0);
        QVERIFY(m_model->busy().isEmpty());
        const QStringList singleSite = logged(QStringLiteral("single-site"));
        // A refused removal logs one line starting "remove failed: "; a refused addition logs the
        // error and then the removal line.
        if (!removalWorks)
            QVERIFY2(singleSite.size() == 1 && singleSite.first().startsWith(QStringLiteral("remove failed: ")),
                     qPrintable(singleSite.join(u'|')));
        else if (!registrationWorks)
            QCOMPARE(singleSite, (QStringList{QStringLiteral("add refused"),
                                              QStringLiteral("webflow-acme authorization removed: grant reached 2 sites.")}));
        else
            QVERIFY(singleSite.isEmpty());
    }

    void cleanupLeavesClaudeAloneWithoutAProjectIntent()
    {
        start({kAcme});
        storeVerifiedSites(kAcme, {siteRef(QStringLiteral("Acme"), QStringLiteral("s1")),
                                   siteRef(QStringLiteral("Beta"), QStringLiteral("s2"))});
        // An interrupted operation's intent refuses the cleanup's own.
        QVERIFY(!m_model->projectStore().setRegistryIntent(project(kAcme).id,
                                                          {Project::RegistryIntent::Remove{kAcme}}));
        QVERIFY(ran([this]() -> QCoro::Task<> {
            co_await m_model->authorizer().scope().removeOverbroadAuthorization(kAcme);
        }));
        QCOMPARE(project(kAcme).issue, QStringLiteral("The authorization reaches multiple sites, but safe cleanup "
                                                      "could not be recorded locally. Restore project persistence and "
                                                      "try again."));
        // With its own intent refused, the cleanup calls nothing and keeps both stored sites.
        QVERIFY(callsOf({"mcp", "remove"}).isEmpty());
        QCOMPARE(m_model->connectionStore().meta(kAcme)->sites->size(), 2);
    }

    void moveProjectAsksBeforeRetargeting_data()
    {
        QTest::addColumn<std::optional<QString>>("siteId");
        QTest::addColumn<std::optional<QString>>("pendingId");
        QTest::addColumn<std::optional<QString>>("pendingName");
        QTest::addColumn<QString>("shownPending");
        QTest::addColumn<QString>("shownCurrent");

        const std::optional<QString> none;
        // A stored pending name is shown as it is; with no current site, the current one reads
        // "the current site".
        QTest::newRow("stored name, no site yet") << none << std::optional<QString>("s2") << std::optional<QString>("Beta Co")
                                                  << QStringLiteral("Beta Co") << QStringLiteral("the current site");
        // Directory names are used, and a custom name is shown before the plain name, so s1 shows
        // as "Acme Live".
        QTest::newRow("directory names, custom first") << std::optional<QString>("s1") << std::optional<QString>("s2")
                                                       << none << QStringLiteral("Beta") << QStringLiteral("Acme Live");
        // Ids unknown to the directory are shown as the ids themselves.
        QTest::newRow("sites the directory lacks") << std::optional<QString>("s9") << std::optional<QString>("s8") << none
                                                   << QStringLiteral("s8") << QStringLiteral("s9");
        // With nothing pending no request appears, and the shown columns are unused.
        QTest::newRow("nothing pending") << std::optional<QString>("s1") << none << none << QString() << QString();
    }

    void moveProjectAsksBeforeRetargeting()
    {
        QFETCH(std::optional<QString>, siteId);
        QFETCH(std::optional<QString>, pendingId);
        QFETCH(std::optional<QString>, pendingName);
        QFETCH(QString, shownPending);
        QFETCH(QString, shownCurrent);
        // A site directory with two sites, the first having a custom name, written before the
        // model is built so the model loads it.
        putFile(m_home->filePath(QStringLiteral("data/sites.json")), R"({"version": 1, "sites": [
            {"id": "s1", "name": "Acme Old", "customName": "Acme Live", "connections": []},
            {"id": "s2", "name": "Beta", "connections": []}]})");
        // No `start` here: the model has no registry refresh, and the project is saved by hand.
        makeModel();
        Project moved;
        moved.id = QUuid::createUuid();
        moved.title = QStringLiteral("Acme");
        moved.mcpName = kAcme;
        moved.createdAt = m_clock.now();
        moved.siteId = siteId;
        moved.pendingSiteId = pendingId;
        moved.pendingSiteName = pendingName;
        // The issue and its recovery are set only when a move is pending.
        if (pendingId) {
            moved.issue = QStringLiteral("The MCP now verifies a different Webflow site.");
            moved.issueRecovery = Project::IssueRecovery::reviewSiteIdentity;
        }
        QVERIFY(!m_model->projectStore().saveProjects({moved}));

        m_model->authorizer().moveProjectWithId(moved.id);
        const std::optional<ConfirmRequest> request = m_model->confirms().current();
        // Without a pending site the move asks nothing.
        if (!pendingId) {
            QVERIFY(!request);
            return;
        }
        QVERIFY(request);
        QCOMPARE(request->title, QStringLiteral("Move Acme to ") + shownPending + u'?');
        // The message names the pending site, then the current one twice: once as the pinned site
        // and once as the site keeping its schedules and grants.
        QCOMPARE(request->message, QStringLiteral("The MCP now verifies ") + shownPending
                                       + QStringLiteral(", but this project is still pinned to ") + shownCurrent
                                       + QStringLiteral(". Moving it retargets future project actions; any existing "
                                                        "schedule or publishing grant for ")
                                       + shownCurrent
                                       + QStringLiteral(" stays with that site and remains manageable separately."));
        QCOMPARE(request->confirmLabel, QStringLiteral("Move Project"));
        QCOMPARE(request->icon, QStringLiteral("arrow.left.arrow.right"));
        QVERIFY(!request->isDestructive && !request->isNotice);
        // Nothing moves until the user confirms.
        QCOMPARE(project(kAcme).siteId, siteId);

        // Confirming moves the project to the pending id and clears the pending fields, the issue
        // and its recovery.
        m_model->confirms().confirmCurrent();
        const Project after = project(kAcme);
        QCOMPARE(after.siteId, pendingId);
        QVERIFY(!after.pendingSiteId && !after.pendingSiteName && !after.issue && !after.issueRecovery);
        QVERIFY(!m_model->confirms().current());
    }

    void stoppingABatchEndsItAfterTheCurrentConnection_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("cancel") << false;
        QTest::newRow("close") << true;
    }

    void stoppingABatchEndsItAfterTheCurrentConnection()
    {
        QFETCH(bool, close);
        const QString alpha = QStringLiteral("webflow-alpha");
        const QString beta = QStringLiteral("webflow-beta");
        const QString gamma = QStringLiteral("webflow-gamma");
        start({alpha, beta, gamma}, QStringLiteral("⚠ Needs authentication"));
        m_claude->answer(QStringLiteral("mcp login"), succeeds());
        // Beta's login hangs while every other login succeeds, so the batch is stopped with beta
        // as its current connection.
        m_claude->answer(QStringLiteral("mcp login ") + beta, hangs());
        m_claude->answer(QStringLiteral("-p"), succeeds(sitesAnswer({{alpha, {{"Alpha", "s1"}}}})));

        m_model->authorizer().connectAll();
        const QUuid batch = sheet().id;
        // Waits until beta's login has started.
        QTRY_COMPARE_WITH_TIMEOUT(callsOf({"mcp", "login", beta}).size(), 1, 20000);
        // Closing the activity and cancelling the batch must both end the run.
        if (close)
            m_model->activity().closeActivity();
        else
            m_model->activity().cancelActivity(batch);
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->authorizer().isBatchRunning(), 20000);

        // Gamma's login never runs, so the batch ends after beta.
        QVERIFY(callsOf({"mcp", "login", gamma}).isEmpty());
        if (close) {
            // Closing also removes the sheet, so there is no summary to check.
            QVERIFY(!m_model->activity().sheet());
            return;
        }
        // Alpha counts as authorized and beta as cancelled.
        const QString summary = QStringLiteral("1 authorized, 1 cancelled, stopped early");
        QCOMPARE(sheet().id, batch);
        QCOMPARE(sheet().title, summary);
        QCOMPARE(sheet().outcome, Outcome::warning);
        QVERIFY2(sheet().log.endsWith(QStringLiteral("\n✕ Cancelling…\n\n") + summary + u'\n'), qPrintable(sheet().log));
        // The cancel reached the run, not the next authorization of that connection.
        m_claude->answer(QStringLiteral("mcp login ") + beta, succeeds());
        QVERIFY(authorized(beta));
        QVERIFY2(sheet().log.contains(QStringLiteral("✓ Authenticated webflow-beta\n")), qPrintable(sheet().log));
    }

    void batchSummary_data()
    {
        QTest::addColumn<AuthorizeFlow::BatchCounts>("counts");
        QTest::addColumn<QString>("summary");
        // Counts in order: authorized, needing attention, failed, cancelled, then whether the run
        // stopped early; zero counts are left out.
        QTest::newRow("all done") << AuthorizeFlow::BatchCounts{3, 0, 0, 0, false} << "3 authorized";
        // One needing attention reads "needs", two read "need", as the next row shows.
        QTest::newRow("one of each") << AuthorizeFlow::BatchCounts{1, 1, 1, 0, false}
                                     << "1 authorized, 1 needs attention, 1 failed";
        QTest::newRow("two need attention") << AuthorizeFlow::BatchCounts{0, 2, 0, 0, false} << "2 need attention";
        // A cancelled connection is listed as cancelled, not failed, and a stop appends "stopped
        // early".
        QTest::newRow("cancelled, not failed") << AuthorizeFlow::BatchCounts{1, 0, 0, 1, true}
                                               << "1 authorized, 1 cancelled, stopped early";
        QTest::newRow("every kind") << AuthorizeFlow::BatchCounts{12, 1, 2, 1, true}
                                    << "12 authorized, 1 needs attention, 2 failed, 1 cancelled, stopped early";
        // With every count zero, a stopped run reads only "stopped early".
        QTest::newRow("stopped before the first") << AuthorizeFlow::BatchCounts{0, 0, 0, 0, true} << "stopped early";
    }

    void batchSummary()
    {
        QFETCH(AuthorizeFlow::BatchCounts, counts);
        QFETCH(QString, summary);
        // The first argument names the verb of the first count.
        QCOMPARE(AuthorizeFlow::batchSummary(QStringLiteral("authorized"), counts), summary);
    }

    void batchSummarisesEachConnection()
    {
        const QString alpha = QStringLiteral("webflow-alpha");
        const QString beta = QStringLiteral("webflow-beta");
        const QString gamma = QStringLiteral("webflow-gamma");
        start({alpha, beta, gamma}, QStringLiteral("⚠ Needs authentication"));
        // All three need authentication, listed in registry order.
        QCOMPARE(m_model->authorizer().connectionsNeedingAuth(), (QStringList{alpha, beta, gamma}));
        m_claude->answer(QStringLiteral("mcp login"), succeeds());
        // Gamma's login fails, so gamma counts as failed and its scope check is skipped.
        m_claude->answer(QStringLiteral("mcp login ") + gamma, {{}, "declined\n", 1, false, std::nullopt});
        // One answer for both checks: alpha gets one site, beta none, so beta needs attention.
        m_claude->answer(QStringLiteral("-p"), succeeds(sitesAnswer({{alpha, {{"Alpha", "s1"}}}, {beta, {}}})));

        QStringList titles;
        // Records each sheet title once, skipping repeats of the last one.
        connect(&m_model->activity(), &ActivityCenter::sheetChanged, this, [&] {
            if (m_model->activity().sheet() && (titles.isEmpty() || titles.last() != sheet().title))
                titles.append(sheet().title);
        });
        // Counts the changes of the batch-running flag: one at the start and one at the end.
        QSignalSpy running(&m_model->authorizer(), &AuthorizeFlow::isBatchRunningChanged);
        m_model->authorizer().connectAll();
        QVERIFY(m_model->authorizer().isBatchRunning());
        // A second run is refused while one is under way.
        const QUuid batch = sheet().id;
        // A second `connectAll` while one is running is refused and keeps the same sheet.
        m_model->authorizer().connectAll();
        QCOMPARE(sheet().id, batch);
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->authorizer().isBatchRunning(), 30000);
        QCOMPARE(running.size(), 2);

        const QString summary = QStringLiteral("1 authorized, 1 needs attention, 1 failed");
        // The title counts the connections, then each step, then the summary.
        QCOMPARE(titles, (QStringList{"Authorizing 3 connections", "Authorizing 1 of 3", "Authorizing 2 of 3",
                                      "Authorizing 3 of 3", summary}));
        QCOMPARE(sheet().id, batch);
        // A batch sheet has no single subject.
        QVERIFY(!sheet().subject);
        // One failed connection makes the whole batch a failure.
        QCOMPARE(sheet().outcome, Outcome::failure);
        QVERIFY2(sheet().log.startsWith(QStringLiteral("[webflow-alpha]\n")), qPrintable(sheet().log));
        QVERIFY2(sheet().log.contains(QStringLiteral("\n[webflow-beta]\n")), qPrintable(sheet().log));
        QVERIFY2(sheet().log.contains(QStringLiteral("\n[webflow-gamma]\n")), qPrintable(sheet().log));
        // After the summary, only the connections that did not succeed are listed, each with its
        // mark: ⚠ for attention and ✕ for failure.
        QVERIFY2(sheet().log.endsWith(u'\n' + summary + QStringLiteral("\n⚠ webflow-beta\n✕ webflow-gamma\n")),
                 qPrintable(sheet().log));
        QCOMPARE(project(alpha).siteId, QStringLiteral("s1"));
        QCOMPARE(project(beta).issue,
                 QStringLiteral("The authorization reaches no sites. Re-connect and tick the client's site."));
        // Three logins but only two checks, because gamma's failed login skipped its check.
        QCOMPARE(callsOf({"mcp", "login"}).size(), 3);
        QCOMPARE(callsOf({"-p"}).size(), 2);

        // Nothing needs authorization: no run, no sheet.
        m_model->activity().closeActivity();
        // Every status now reads connected, so after the refresh nothing needs authorization.
        m_claude->answer(QStringLiteral("mcp get"), succeeds("Status: ✓ Connected\n"));
        QVERIFY(ran([this]() -> QCoro::Task<> { co_await m_model->refresh(true); }));
        QVERIFY(m_model->authorizer().connectionsNeedingAuth().isEmpty());
        // With nothing to authorize, `connectAll` starts no run and opens no sheet.
        m_model->authorizer().connectAll();
        QVERIFY(!m_model->authorizer().isBatchRunning());
        QVERIFY(!m_model->activity().sheet());
    }
};

// QtTest runs every private slot in order, calling `init` before and `cleanup` after each, and
// each data function's rows feed the slot of the same name.
QTEST_MAIN(tst_AuthorizeFlow)
#include "tst_AuthorizeFlow.moc"
