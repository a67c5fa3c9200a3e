// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/LocalScopeRemoval.h"
#include "cli/RegistryReader.h"
#include "support/FakeClaude.h"
#include "support/TempHome.h"
#include "support/TestScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QCoroTask>
#include <QTest>

#include <fcntl.h>

using namespace std::chrono_literals;
using ClaudeCLI::LocalRemovalResult;
using ClaudeCLI::RegistrationState;
using ClaudeCLI::RunResult;

Q_DECLARE_METATYPE(ClaudeCLI::RegistrationState)

class tst_LocalScopeRemoval : public QObject
{
    Q_OBJECT

private:
    TempHome m_home;
    ClaudeCLI::ClaudeDriver m_driver;
    // Canonical path of the temporary home, set in initTestCase. Folders built from it are already
    // canonical, which the pinned-folder test needs: it compares the script's `pwd -P` with the
    // folder text.
    QString m_root;
    // Numbers the scripts so each one gets its own file, since one test object writes scripts for
    // every row and every test.
    int m_scripts = 0;

    // Writes the body to `bin/script-N` under the home and returns the path that `writeTestScript`
    // gives back.
    QString script(const QByteArray &body)
    {
        return writeTestScript(m_root + QStringLiteral("/bin/script-%1").arg(++m_scripts), body);
    }

    // Ignores mkpath's result. Calling it again with a name that already exists, as `refusals`
    // does for each row, just returns the same path.
    QString makeFolder(const QString &name)
    {
        const QString folder = m_root + u'/' + name;
        QDir().mkpath(folder);
        return folder;
    }

    // Turns `runInFolder`'s future into a coroutine task. That is the form the runner lambda
    // returns.
    static QCoro::Task<RunResult> awaited(QFuture<RunResult> run) { co_return co_await run; }

    /// A registration check that answers from a list, one answer per call.
    static ClaudeCLI::RegistrationCheck answering(QList<RegistrationState> answers)
    {
        // The list sits behind a shared pointer, so every copy of the check takes from the same
        // list. The first call gets the first answer, the second call the second. A refusal row
        // supplies one answer; a completed run supplies two: before the launch and after it.
        auto remaining = std::make_shared<QList<RegistrationState>>(std::move(answers));
        return [remaining](const QString &, const QString &) { return remaining->takeFirst(); };
    }

    /// A runner that runs the script bound to the pinned folder, after `meanwhile`.
    ClaudeCLI::LocalRemovalRunner runningScript(QString executable, std::function<void()> meanwhile = {})
    {
        // `removeLocalServer` supplies the name, the pinned identity and the open folder
        // descriptor. `meanwhile` runs before the launch, which gives a test its moment to change
        // the folder under the pinned descriptor.
        return [this, executable, meanwhile](QString name, FolderIdentity pinned, int descriptor) {
            if (meanwhile)
                meanwhile();
            // The script gets the server name as its only argument, and the run has a 5 second
            // limit.
            return awaited(ClaudeCLI::runInFolder(m_driver, executable, {name}, descriptor, pinned, 5s));
        };
    }

    LocalRemovalResult removeLocally(const QString &name, const QString &folder, ClaudeCLI::RegistrationCheck check,
                                     ClaudeCLI::LocalRemovalRunner runner)
    {
        // Blocks until the removal coroutine finishes, so each test slot can check its result
        // directly.
        return QCoro::waitFor(ClaudeCLI::removeLocalServer(m_driver, name, folder, std::move(check), std::move(runner)));
    }

private slots:
    void initTestCase()
    {
        // Resolves links in the temporary path once, before any test builds a folder from it.
        m_root = QDir(m_home.path()).canonicalPath();
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<RegistrationState>("state");
        QTest::addColumn<QString>("message");

        const QString project = QStringLiteral("/project");
        // The runner in every row would touch a marker file. Each row expects a refusal with no
        // marker, so the refusal must come before anything is launched.
        QTest::newRow("other lane") << "quorvane-beta-webflow-x" << project << RegistrationState::Registered
                                    << "\"quorvane-beta-webflow-x\" belongs to a different Quorvane lane.";
        QTest::newRow("unsafe name") << "a b" << project << RegistrationState::Registered
                                     << "\"a b\" is not a name this app will pass to the CLI.";
        // The message shows the name with its control character replaced by a middle dot, not the
        // raw character.
        QTest::newRow("control character shown cleaned") << "a\u202Eb" << project << RegistrationState::Registered
                                                         << "\"a·b\" is not a name this app will pass to the CLI.";
        const QString notCanonical = QStringLiteral(
            "The saved project folder is not a canonical absolute path. Remove this entry from ~/.claude.json by hand.");
        // These three rows share one message. A trailing slash, a `..` step and a relative path
        // are each refused on the folder text alone.
        QTest::newRow("trailing slash") << "webflow-x" << "/project/" << RegistrationState::Registered << notCanonical;
        QTest::newRow("dot-dot") << "webflow-x" << "/project/../etc" << RegistrationState::Registered << notCanonical;
        QTest::newRow("relative") << "webflow-x" << "project" << RegistrationState::Registered << notCanonical;
        // The folder here is valid; only the check's single answer makes the removal refuse.
        QTest::newRow("registry unreadable") << "webflow-x" << project << RegistrationState::Unreadable
                                             << "Claude's registry could not be read. Nothing was removed.";
        QTest::newRow("no longer registered")
            << "webflow-x" << project << RegistrationState::NotRegistered
            << "The local registration changed since the last refresh. Refresh and review it before removing anything.";
        // Nothing ever creates `/missing-folder`, so the folder passes the text checks and fails
        // when it is looked for.
        QTest::newRow("folder gone") << "webflow-x" << "/missing-folder" << RegistrationState::Registered
                                     << "The folder no longer exists. Quorvane will not recreate filesystem paths from "
                                        "registry text; remove this entry from ~/.claude.json by hand.";
        // `/linked` is a well-formed absolute path, made in `refusals` as a symbolic link to
        // `project`. It gets past the text checks and is refused with its own message.
        QTest::newRow("folder is a link") << "webflow-x" << "/linked" << RegistrationState::Registered
                                          << "The saved project folder is not a trusted directory. Refresh or remove "
                                             "the entry by hand.";
    }

    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(RegistrationState, state);
        QFETCH(QString, message);
        // Both calls run again for every row. After the first row the folder and the link already
        // exist, and the failed link call is ignored.
        makeFolder(QStringLiteral("project"));
        QFile::link(m_root + QStringLiteral("/project"), m_root + QStringLiteral("/linked"));
        const QString marker = m_root + QStringLiteral("/refusal-ran");
        // For example, `/project/../etc` becomes `<home>/project/../etc`. It stays non-canonical,
        // so the text check still sees the `..` step.
        const QString absolute = folder.startsWith(u'/') ? m_root + folder : folder;

        // The quoted path makes the script create a marker whose presence would prove that the
        // runner launched.
        const LocalRemovalResult result =
            removeLocally(name, absolute, answering({state}), runningScript(script("touch '" + QFile::encodeName(marker) + "'")));
        QCOMPARE(result, (LocalRemovalResult{false, message}));
        QVERIFY(!QFile::exists(marker));
    }

    void removalRunsInThePinnedFolder()
    {
        const QString folder = makeFolder(QStringLiteral("site"));
        const QString log = m_root + QStringLiteral("/site.log");
        // The script writes its physical working directory and then its arguments to the log. The
        // log shows where the run happened and which name it was given.
        const QString removal = script("pwd -P > '" + QFile::encodeName(log) + "'; echo \"$@\" >> '" + QFile::encodeName(log) + "'");
        const LocalRemovalResult result =
            removeLocally(QStringLiteral("webflow-site"), folder,
                          answering({RegistrationState::Registered, RegistrationState::NotRegistered}), runningScript(removal));
        QCOMPARE(result, (LocalRemovalResult{true, QStringLiteral("Removed webflow-site.")}));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // For a folder `<home>/site` the log reads `<home>/site\nwebflow-site\n`: the pinned
        // folder, then the single argument.
        QCOMPARE(file.readAll(), QFile::encodeName(folder) + "\nwebflow-site\n");
    }

    void folderSwappedForALinkMeanwhile()
    {
        const QString folder = makeFolder(QStringLiteral("swapped"));
        const QString elsewhere = makeFolder(QStringLiteral("elsewhere"));
        const QString log = m_root + QStringLiteral("/swapped.log");
        const LocalRemovalResult result =
            removeLocally(QStringLiteral("webflow-site"), folder,
                          answering({RegistrationState::Registered, RegistrationState::NotRegistered}),
                          runningScript(script("pwd -P > '" + QFile::encodeName(log) + "'"), [=] {
                              // These steps run before the launch. The folder moves to `-pinned`
                              // and a link to `elsewhere` takes its old name. The descriptor was
                              // opened earlier, so it still refers to the moved folder.
                              QDir().rename(folder, folder + QStringLiteral("-pinned"));
                              QFile::link(elsewhere, folder);
                          }));
        // The after-check answers NotRegistered, and the CLI ran. Even so, the result is a
        // failure, because the path no longer leads to the folder that was pinned.
        QCOMPARE(result, (LocalRemovalResult{false, QStringLiteral("The project folder changed while the CLI was running. "
                                                                   "Removal is unconfirmed; refresh before trying again.")}));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The script ran in the moved folder, not in the link's target. That proves the run
        // followed the descriptor and not the path.
        QCOMPARE(file.readAll(), QFile::encodeName(folder + QStringLiteral("-pinned")) + "\n");
    }

    void unconfirmedOrFailedRuns_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<RegistrationState>("afterwards");
        QTest::addColumn<QString>("message");

        // The CLI exits 0, but the after-check still answers Registered, so success is not
        // reported.
        QTest::newRow("still registered") << QByteArray("exit 0") << RegistrationState::Registered
                                          << "The CLI reported success but webflow-site is still registered for this exact folder.";
        // An after-check that cannot read the registry leaves the outcome unconfirmed instead of
        // counting as success.
        QTest::newRow("registry gone") << QByteArray("exit 0") << RegistrationState::Unreadable
                                       << "The CLI finished, but Claude's registry could not be reread. Removal is "
                                          "unconfirmed; refresh before trying again.";
        // A failing run with output reports its standard output followed by its standard error:
        // "No MCP server\n" then " found\n".
        QTest::newRow("failure with output") << QByteArray("echo 'No MCP server'; echo ' found' >&2; exit 1")
                                             << RegistrationState::Registered << "No MCP server\n found\n";
        // With no output, the message falls back to the exit code. Killing the shell with signal 9
        // gives 128 + 9 = 137.
        QTest::newRow("silent failure") << QByteArray("exit 3") << RegistrationState::Registered << "The CLI returned 3.";
        QTest::newRow("killed") << QByteArray("kill -9 $$") << RegistrationState::Registered << "The CLI returned 137.";
    }

    void unconfirmedOrFailedRuns()
    {
        QFETCH(QByteArray, body);
        QFETCH(RegistrationState, afterwards);
        QFETCH(QString, message);
        const QString folder = makeFolder(QStringLiteral("outcomes"));
        const LocalRemovalResult result = removeLocally(QStringLiteral("webflow-site"), folder,
                                                        answering({RegistrationState::Registered, afterwards}),
                                                        runningScript(script(body)));
        QCOMPARE(result, (LocalRemovalResult{false, message}));
    }

    void defaultCheckAndRunnerReadTheRegistryAndRunClaude()
    {
        // A separate home holds a registry file and a fake CLI, so the default check and runner
        // have real things to read and run.
        TempHome home;
        const QString folder = QDir(home.path()).canonicalPath() + QStringLiteral("/site");
        QVERIFY(QDir().mkpath(folder));
        // Before the call the folder's `mcpServers` holds `webflow-site`; after it, the same
        // object is empty.
        const QByteArray before = "{\"projects\": {\"" + QFile::encodeName(folder) + "\": {\"mcpServers\": {\"webflow-site\": {}}}}}";
        const QByteArray after = "{\"projects\": {\"" + QFile::encodeName(folder) + "\": {\"mcpServers\": {}}}}";
        QFile registry(home.filePath(QStringLiteral(".claude.json")));
        QVERIFY(registry.open(QIODevice::WriteOnly));
        registry.write(before);
        registry.close();
        FakeClaude claude(home);
        claude.answer(QStringLiteral("mcp remove"), {"Removed\n", {}, 0, false, after});
        ClaudeCLI::ClaudeDriver driver(claude.configuration());

        const LocalRemovalResult result =
            QCoro::waitFor(ClaudeCLI::removeLocalServer(driver, QStringLiteral("webflow-site"), folder));
        QCOMPARE(result, (LocalRemovalResult{true, QStringLiteral("Removed webflow-site.")}));
        // Exactly one call is made, with the name passed as its own argument and the local scope
        // given by `-s local`.
        QCOMPARE(claude.calls(), (QList<QStringList>{{QStringLiteral("mcp"), QStringLiteral("remove"), QStringLiteral("webflow-site"),
                                                      QStringLiteral("-s"), QStringLiteral("local")}}));
    }

    void runInFolderLimits()
    {
        const QString folder = makeFolder(QStringLiteral("limits"));
        // Opens the folder and yields its descriptor and its device and inode identity.
        // `runInFolder` is given both.
        const std::optional<DirectoryChain> chain = openDirectoryChain(folder);
        QVERIFY(chain);
        const FolderIdentity identity = chain->identity();

        // A grandchild holding the pipes is not waited for beyond the drain.
        QElapsedTimer clock;
        clock.start();
        // A background grandchild keeps the output pipes open for four seconds. The result still
        // arrives in under 2.5 seconds with the parent's output.
        RunResult result = ClaudeCLI::runInFolder(m_driver, script("sleep 4 & echo bye"), {}, chain->folder(), identity, 10s)
                               .result();
        QCOMPARE(result, (RunResult{0, QStringLiteral("bye\n"), {}}));
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));

        // A script that ignores SIGTERM, run with a 300ms limit, still ends as -2. That is the
        // code these tests expect for a run stopped by its time limit.
        result = ClaudeCLI::runInFolder(m_driver, script("trap '' TERM; exec sleep 30"), {}, chain->folder(), identity,
                                        300ms, 100ms)
                     .result();
        QCOMPARE(result.exitCode, -2);

        // An identity whose inode is off by one no longer matches the open folder. The run is
        // refused before launch with exit code -1.
        result = ClaudeCLI::runInFolder(m_driver, script("exit 0"), {}, chain->folder(),
                                        FolderIdentity{identity.device, identity.inode + 1}, 5s)
                     .result();
        QCOMPARE(result, (RunResult{-1, {}, QStringLiteral("The project folder changed before the CLI could start. Nothing was removed.")}));

        // A missing executable yields -1 with the system's error text as standard error.
        result = ClaudeCLI::runInFolder(m_driver, m_root + QStringLiteral("/vanished"), {}, chain->folder(), identity, 5s)
                     .result();
        QCOMPARE(result, (RunResult{-1, {}, QStringLiteral("No such file or directory")}));
        // After all these runs the folder descriptor still has close-on-exec set, so an exec in
        // any later child closes it.
        QVERIFY(::fcntl(chain->folder(), F_GETFD) & FD_CLOEXEC);
    }

    void registrationState_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<RegistrationState>("state");

        // A `null` value still counts as Registered: the key's presence under the folder is what
        // matters.
        QTest::newRow("registered") << QByteArray(R"({"projects":{"/p":{"mcpServers":{"webflow-x":null}}}})")
                                    << RegistrationState::Registered;
        // The same name registered under a different folder does not count for `/p`.
        QTest::newRow("other folder only") << QByteArray(R"({"projects":{"/q":{"mcpServers":{"webflow-x":{}}},"/p":{}}})")
                                           << RegistrationState::NotRegistered;
        // `mcpServers` that is not an object gives NotRegistered, not Unreadable.
        QTest::newRow("servers not an object") << QByteArray(R"({"projects":{"/p":{"mcpServers":[]}}})")
                                               << RegistrationState::NotRegistered;
        // A file without `projects`, text that is not JSON, and a missing file all give
        // Unreadable.
        QTest::newRow("no projects") << QByteArray(R"({"mcpServers":{}})") << RegistrationState::Unreadable;
        QTest::newRow("not JSON") << QByteArray("{") << RegistrationState::Unreadable;
        QTest::newRow("no file") << QByteArray() << RegistrationState::Unreadable;
    }

    void registrationState()
    {
        QFETCH(QByteArray, registry);
        QFETCH(RegistrationState, state);
        const QString path = m_home.filePath(QStringLiteral(".claude.json"));
        // Each row starts from no file, so a previous row's registry cannot leak into this one.
        QFile::remove(path);
        if (!registry.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(registry);
        }
        QCOMPARE(ClaudeCLI::localRegistrationState(path, QStringLiteral("webflow-x"), QStringLiteral("/p")), state);
    }

    // A removal asks for the entry by the name and folder the list showed: whatever their keys
    // hold, the entry listed is the entry found.
    void listedEntriesAreFound_data()
    {
        QTest::addColumn<QByteArray>("registry");
        // The keys as the file writes them, between their quotes.
        const auto local = [](const QByteArray &folder, const QByteArray &name) {
            // The bytes are pasted between the quotes unchanged, so a row can put raw or escaped
            // characters into either key.
            return "{\"projects\":{\"" + folder + "\":{\"mcpServers\":{\"" + name
                + "\":{\"url\":\"https://mcp.webflow.com/mcp\"}}}}}";
        };
        // The bytes the row names below call U+FEFF, used as a prefix on a key.
        const QByteArray mark = "\xef\xbb\xbf";

        QTest::newRow("plain keys") << local("/p", "webflow-x");
        QTest::newRow("U+FEFF before the name") << local("/p", mark + "webflow-x");
        QTest::newRow("U+FEFF before the folder") << local(mark + "/p", "webflow-x");
        QTest::newRow("U+FEFF before both") << local(mark + "/p", mark + "webflow-x");
        // Here the mark is written as a JSON escape. The key's text is then the same as in the
        // raw-byte row above.
        QTest::newRow("escaped U+FEFF before the name") << local("/p", "\\ufeffwebflow-x");
    }

    void listedEntriesAreFound()
    {
        QFETCH(QByteArray, registry);
        const QString path = m_home.filePath(QStringLiteral(".claude.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(registry);
        file.close();
        const ClaudeCLI::RegistryRead read = ClaudeCLI::readRegistry(path);
        // Each registry holds exactly one server, and the reader lists it among the unrecognized
        // entries.
        QCOMPARE(read.unrecognized.size(), 1);
        const UnrecognizedServer &listed = read.unrecognized.constFirst();
        // The folder is optional on a listed entry. A local-scope entry read from `projects` must
        // carry one.
        QVERIFY(listed.folder);
        // Passing the listed name and folder back unchanged finds the entry, whatever prefix its
        // keys carried.
        QCOMPARE(ClaudeCLI::localRegistrationState(path, listed.name, *listed.folder), RegistrationState::Registered);
        // Gone from the file, it is gone to the check as well.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Only the entry is removed; `/p` and its empty `mcpServers` remain, so the answer is
        // NotRegistered rather than Unreadable.
        file.write(R"({"projects":{"/p":{"mcpServers":{}}}})");
        file.close();
        QCOMPARE(ClaudeCLI::localRegistrationState(path, listed.name, *listed.folder), RegistrationState::NotRegistered);
    }
};

QTEST_GUILESS_MAIN(tst_LocalScopeRemoval)
#include "tst_LocalScopeRemoval.moc"
