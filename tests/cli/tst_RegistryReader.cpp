// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/ClaudeDriver.h"
#include "cli/RegistryFile.h"
#include "cli/RegistryReader.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QtConcurrent>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using ClaudeCLI::RegisteredServer;
using Reason = UnrecognizedServer::Reason;

namespace {

const QString kEndpoint = QStringLiteral("https://mcp.webflow.com/mcp");
const QString kFolder = QStringLiteral("/home/someone/site");

QJsonObject http(const QString &url, const QString &type = QStringLiteral("http"))
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("url"), url}};
}

QByteArray registry(const QJsonObject &user, const QJsonObject &projects = {})
{
    QJsonObject top{{QStringLiteral("numStartups"), 7}, {QStringLiteral("mcpServers"), user}};
    if (!projects.isEmpty())
        top.insert(QStringLiteral("projects"), projects);
    return QJsonDocument(top).toJson();
}

QJsonObject projectWith(const QJsonObject &servers)
{
    return {{QStringLiteral("allowedTools"), QJsonArray()}, {QStringLiteral("mcpServers"), servers}};
}

UnrecognizedServer entry(const QString &name, std::optional<QString> url, std::optional<QString> transport,
                         Reason reason, std::optional<QString> folder = std::nullopt)
{
    return {name, std::move(url), std::move(transport), reason, std::move(folder)};
}

void writeRegistry(const TempHome &home, const QByteArray &content)
{
    QFile file(home.filePath(QStringLiteral(".claude.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

class tst_RegistryReader : public QObject
{
    Q_OBJECT

private slots:
    void classification_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<RegisteredServer>>("servers");
        QTest::addColumn<QList<UnrecognizedServer>>("unrecognized");

        const QString name = QStringLiteral("webflow-acme");
        const QList<RegisteredServer> acme{{name, kEndpoint}};
        QTest::newRow("managed") << registry({{name, http(kEndpoint)}}) << acme << QList<UnrecognizedServer>{};

        const QStringList stillManaged = {
            QStringLiteral("HTTPS://MCP.WEBFLOW.COM/MCP/"), QStringLiteral("https://mcp.webflow.com:443/mcp"),
            QStringLiteral("https://mcp.webflow.com/sse"), QStringLiteral("  https://mcp.webflow.com/mcp\n")};
        for (const QString &url : stillManaged) {
            QTest::addRow("managed at %s", qPrintable(url.trimmed()))
                << registry({{name, http(url, QStringLiteral("HTTP"))}}) << QList<RegisteredServer>{{name, url}}
                << QList<UnrecognizedServer>{};
        }
        const QStringList elsewhere = {
            QStringLiteral("https://mcp.webflow.com/mcp?x=1"), QStringLiteral("https://mcp.webflow.com/mcp?"),
            QStringLiteral("https://mcp.webflow.com/mcp#top"), QStringLiteral("https://me@mcp.webflow.com/mcp"),
            QStringLiteral("https://mcp.webflow.com:8443/mcp"), QStringLiteral("https://mcp.webflow.com/mcp/extra"),
            QStringLiteral("http://mcp.webflow.com/mcp")};
        for (const QString &url : elsewhere) {
            QTest::addRow("unexpected endpoint %s", qPrintable(url))
                << registry({{name, http(url, QStringLiteral("streamable-http"))}}) << QList<RegisteredServer>{}
                << QList<UnrecognizedServer>{entry(name, url, QStringLiteral("streamable-http"), Reason::unexpectedEndpoint)};
        }

        QJsonObject contradictory = http(kEndpoint);
        contradictory.insert(QStringLiteral("command"), QStringLiteral("npx"));
        QTest::newRow("type and command") << registry({{name, contradictory}}) << QList<RegisteredServer>{}
                                          << QList<UnrecognizedServer>{entry(name, kEndpoint,
                                                                             QStringLiteral("contradictory: declares http but carries command: npx"),
                                                                             Reason::transportNotHTTP)};
        QJsonObject unnamed = http(kEndpoint);
        unnamed.insert(QStringLiteral("args"), QJsonArray{QStringLiteral("-y")});
        QTest::newRow("type and args") << registry({{name, unnamed}}) << QList<RegisteredServer>{}
                                       << QList<UnrecognizedServer>{entry(name, kEndpoint,
                                                                          QStringLiteral("contradictory: declares http but carries command: (unnamed)"),
                                                                          Reason::transportNotHTTP)};
        const QJsonObject stdio{{QStringLiteral("command"), QStringLiteral("npx")},
                                {QStringLiteral("args"), QJsonArray{QStringLiteral("-y"), 3, QStringLiteral("pkg")}}};
        QTest::newRow("stdio") << registry({{name, stdio}}) << QList<RegisteredServer>{}
                               << QList<UnrecognizedServer>{entry(name, std::nullopt, QStringLiteral("stdio: npx -y pkg"),
                                                                  Reason::transportNotHTTP)};
        // What `claude mcp add` writes for a command: a plain stdio entry, described as one.
        QJsonObject declaredStdio = stdio;
        declaredStdio.insert(QStringLiteral("type"), QStringLiteral("stdio"));
        QTest::newRow("declared stdio with its command")
            << registry({{name, declaredStdio}}) << QList<RegisteredServer>{}
            << QList<UnrecognizedServer>{
                   entry(name, std::nullopt, QStringLiteral("stdio: npx -y pkg"), Reason::transportNotHTTP)};
        QTest::newRow("declared stdio without a command")
            << registry({{name, QJsonObject{{QStringLiteral("type"), QStringLiteral("stdio")},
                                            {QStringLiteral("args"), QJsonArray{QStringLiteral("-y")}}}}})
            << QList<RegisteredServer>{}
            << QList<UnrecognizedServer>{entry(name, std::nullopt,
                                               QStringLiteral("contradictory: declares stdio but carries command: (unnamed)"),
                                               Reason::transportNotHTTP)};
        // The arguments often carry the server's key: the description shows the command and the
        // harmless arguments only.
        const QString redacted = QStringLiteral("\u2039redacted\u203A");
        const QJsonObject keyed{
            {QStringLiteral("type"), QStringLiteral("stdio")},
            {QStringLiteral("command"), QStringLiteral("npx")},
            {QStringLiteral("args"),
             QJsonArray{QStringLiteral("-y"), QStringLiteral("@acme/mcp-server"), QStringLiteral("--api-key"),
                        QStringLiteral("sk-live-4f9a8b7c6d5e"), QStringLiteral("--header"),
                        QStringLiteral("Authorization: Bearer abc.def"),
                        QStringLiteral("--token=ghp_16C7e42F292c6912E7710c838347Ae178B4a"), QStringLiteral("--port"),
                        QStringLiteral("8080")}}};
        QTest::newRow("declared stdio with secrets in its arguments")
            << registry({{name, keyed}}) << QList<RegisteredServer>{}
            << QList<UnrecognizedServer>{entry(name, std::nullopt,
                                               "stdio: npx -y @acme/mcp-server --api-key " + redacted
                                                   + " --header Authorization: " + redacted + " --token=" + redacted
                                                   + " --port 8080",
                                               Reason::transportNotHTTP)};
        const QJsonObject keyedWithoutType{
            {QStringLiteral("command"), QStringLiteral("/usr/local/bin/acme-mcp")},
            {QStringLiteral("args"),
             QJsonArray{QStringLiteral("https://mcp.acme.dev/sse"), QStringLiteral("--header"),
                        QStringLiteral("Authorization:"), QStringLiteral("Bearer"), QStringLiteral("tok-1"),
                        QStringLiteral("--password"), QStringLiteral("hunter2"),
                        QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("DB_PASSWORD=hunter2"),
                        QStringLiteral("/home/ada/sites/acme")}}};
        QTest::newRow("command and args with secrets, no type")
            << registry({{name, keyedWithoutType}}) << QList<RegisteredServer>{}
            << QList<UnrecognizedServer>{entry(name, std::nullopt,
                                               "stdio: /usr/local/bin/acme-mcp https://mcp.acme.dev/sse --header Authorization: Bearer "
                                                   + redacted + " --password " + redacted + " " + redacted
                                                   + " DB_PASSWORD=" + redacted + " /home/ada/sites/acme",
                                               Reason::transportNotHTTP)};
        // A launcher hands the server its key as JSON in one argument, or a header attached to -H.
        const QJsonObject keyedAsJson{
            {QStringLiteral("command"), QStringLiteral("npx")},
            {QStringLiteral("args"),
             QJsonArray{QStringLiteral("-y"), QStringLiteral("@acme/mcp-server"), QStringLiteral("--config"),
                        QStringLiteral("{\"apiKey\":\"4f9a8b7c6d5e\",\"headers\":{\"Authorization\":\"Basic YWRhOnB3\"}}"),
                        QStringLiteral("-HX-Api-Key: abc"), QStringLiteral("--model"), QStringLiteral("claude-3-5-sonnet-20241022")}}};
        QTest::newRow("command and args with a key as JSON")
            << registry({{name, keyedAsJson}}) << QList<RegisteredServer>{}
            << QList<UnrecognizedServer>{entry(name, std::nullopt,
                                               "stdio: npx -y @acme/mcp-server --config {\"apiKey\":\"" + redacted
                                                   + "\",\"headers\":{\"Authorization\":\"" + redacted + "\"}} -HX-Api-Key: "
                                                   + redacted + " --model claude-3-5-sonnet-20241022",
                                               Reason::transportNotHTTP)};
        const QJsonObject transportKey{{QStringLiteral("type"), 5}, {QStringLiteral("transport"), QStringLiteral("sse")},
                                       {QStringLiteral("url"), kEndpoint}};
        QTest::newRow("transport key when type is no text")
            << registry({{name, transportKey}}) << acme << QList<UnrecognizedServer>{};
        QTest::newRow("entry is a number") << registry({{name, 42}}) << QList<RegisteredServer>{}
                                           << QList<UnrecognizedServer>{entry(name, std::nullopt, std::nullopt, Reason::transportNotHTTP)};

        QTest::newRow("unsafe name") << registry({{QStringLiteral("webflow-bad name"), http(kEndpoint)}})
                                     << QList<RegisteredServer>{}
                                     << QList<UnrecognizedServer>{entry(QStringLiteral("webflow-bad name"), kEndpoint,
                                                                        QStringLiteral("http"), Reason::unsafeName)};
        QTest::newRow("other tool left out")
            << registry({{QStringLiteral("github"), http(QStringLiteral("https://api.githubcopilot.com/mcp"))}})
            << QList<RegisteredServer>{} << QList<UnrecognizedServer>{};
        QTest::newRow("other name at the Webflow endpoint")
            << registry({{QStringLiteral("github"), http(kEndpoint)}})
            << QList<RegisteredServer>{{QStringLiteral("github"), kEndpoint}} << QList<UnrecognizedServer>{};

        const QString beta = QStringLiteral("quorvane-beta-webflow-acme");
        QTest::newRow("other lane in user scope")
            << registry({{beta, http(kEndpoint)}}) << QList<RegisteredServer>{}
            << QList<UnrecognizedServer>{entry(beta, kEndpoint, QStringLiteral("http"), Reason::foreignLane)};
        QTest::newRow("other lane in a project")
            << registry({}, {{kFolder, projectWith({{beta, http(kEndpoint)}})}}) << QList<RegisteredServer>{}
            << QList<UnrecognizedServer>{entry(beta, kEndpoint, QStringLiteral("http"), Reason::foreignLane, kFolder)};

        const QString projectUrl = QStringLiteral("https://mcp.webflow.com/sse");
        QTest::newRow("shadowed by a project entry")
            << registry({{name, http(kEndpoint)}}, {{kFolder, projectWith({{name, http(projectUrl, QStringLiteral("sse"))}})}})
            << QList<RegisteredServer>{}
            << QList<UnrecognizedServer>{entry(name, projectUrl, QStringLiteral("sse"), Reason::localScopeShadow)};
        QTest::newRow("project scoped")
            << registry({}, {{kFolder, projectWith({{QStringLiteral("webflow-other"), http(kEndpoint)}})}})
            << QList<RegisteredServer>{}
            << QList<UnrecognizedServer>{entry(QStringLiteral("webflow-other"), kEndpoint, QStringLiteral("http"),
                                               Reason::projectScoped, kFolder)};
        QTest::newRow("project entry of another tool left out")
            << registry({}, {{kFolder, projectWith({{QStringLiteral("github"), http(QStringLiteral("https://x.example/mcp"))}})}})
            << QList<RegisteredServer>{} << QList<UnrecognizedServer>{};
        QTest::newRow("first folder wins")
            << registry({}, {{QStringLiteral("/a"), projectWith({{QStringLiteral("webflow-x"), http(kEndpoint)}})},
                             {QStringLiteral("/b"), projectWith({{QStringLiteral("webflow-x"), http(projectUrl)}})}})
            << QList<RegisteredServer>{}
            << QList<UnrecognizedServer>{entry(QStringLiteral("webflow-x"), kEndpoint, QStringLiteral("http"),
                                               Reason::projectScoped, QStringLiteral("/a"))};

        QTest::newRow("wrong types are empty")
            << QByteArray(R"({"mcpServers": [1], "projects": {"/p": 3, "/q": {"mcpServers": "x"}}})")
            << QList<RegisteredServer>{} << QList<UnrecognizedServer>{};

        // Both lists sort by code point: "Z" < "a" < "é" < "😀".
        QTest::newRow("sorted by code point")
            << registry({{QStringLiteral("webflow-é"), http(kEndpoint)},
                         {QStringLiteral("webflow-😀"), http(kEndpoint)},
                         {QStringLiteral("webflow-\uFF21"), http(kEndpoint)},
                         {QStringLiteral("webflow-b"), http(kEndpoint)},
                         {QStringLiteral("webflow-a"), http(kEndpoint)},
                         {QStringLiteral("webflow-Z"), http(kEndpoint)}})
            << QList<RegisteredServer>{{QStringLiteral("webflow-Z"), kEndpoint},
                                       {QStringLiteral("webflow-a"), kEndpoint},
                                       {QStringLiteral("webflow-b"), kEndpoint}}
            << QList<UnrecognizedServer>{
                   entry(QStringLiteral("webflow-é"), kEndpoint, QStringLiteral("http"), Reason::unsafeName),
                   entry(QStringLiteral("webflow-\uFF21"), kEndpoint, QStringLiteral("http"), Reason::unsafeName),
                   entry(QStringLiteral("webflow-😀"), kEndpoint, QStringLiteral("http"), Reason::unsafeName)};
    }

    void classification()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<RegisteredServer>, servers);
        QFETCH(QList<UnrecognizedServer>, unrecognized);
        TempHome home;
        writeRegistry(home, content);

        const ClaudeCLI::RegistryRead read = ClaudeCLI::readRegistry();
        QCOMPARE(read.error, std::nullopt);
        QCOMPARE(read.servers, servers);
        QCOMPARE(read.unrecognized, unrecognized);
    }

    void unusableFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");

        const QString unreadable = QStringLiteral("Could not read ~/.claude.json");
        const QString unparseable = QStringLiteral("Could not parse ~/.claude.json");
        QTest::newRow("top level array") << "file" << QByteArray("[]") << unparseable;
        QTest::newRow("not JSON") << "file" << QByteArray("{\"mcpServers\": ") << unparseable;
        QTest::newRow("empty") << "file" << QByteArray() << unparseable;
        // A folder in the file's place cannot be read as a file, even by root.
        QTest::newRow("folder") << "folder" << QByteArray() << unreadable;
        // Neither may hold the read: a FIFO without a writer, a device without an end.
        QTest::newRow("FIFO") << "fifo" << QByteArray() << unreadable;
        QTest::newRow("link to /dev/zero") << "zeros" << QByteArray() << unreadable;
        QTest::newRow("beyond the size limit") << "oversized" << QByteArray() << unreadable;
        QTest::newRow("not a folder on the way") << "under a file" << QByteArray() << unreadable;
    }

    void unusableFile()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        TempHome home;
        const QString path = home.filePath(QStringLiteral(".claude.json"));
        QString readPath = path;
        if (kind == u"file") {
            writeRegistry(home, content);
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"zeros") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == u"oversized") {
            // Sparse: it takes no room on the disk.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(ClaudeCLI::kRegistrySizeLimit + 1));
        } else if (kind == u"under a file") {
            writeRegistry(home, "{}");
            readPath = path + QStringLiteral("/inside");
        }

        const ClaudeCLI::RegistryRead read = ClaudeCLI::readRegistry(readPath);
        QCOMPARE(read.error, error);
        QVERIFY(read.servers.isEmpty());
        QVERIFY(read.unrecognized.isEmpty());
        QCOMPARE(ClaudeCLI::registeredServerNames(readPath).has_value(), false);
    }

    void fileCutWhileReadIsUnparseable_data()
    {
        QTest::addColumn<QByteArray>("cutAfter");
        QTest::addColumn<qsizetype>("into");

        // Where Claude Code's rewrite has come to when the reader takes the bytes: inside a text
        // the reader keeps, or before anything.
        QTest::newRow("inside a url") << QByteArray(R"("url": ")") << qsizetype(12);
        QTest::newRow("inside a name") << QByteArray(R"("webflow-a)") << qsizetype(0);
        QTest::newRow("inside a folder") << QByteArray(R"("/home/someone/si)") << qsizetype(0);
        QTest::newRow("inside an argument") << QByteArray(R"("--por)") << qsizetype(0);
        QTest::newRow("nothing written yet") << QByteArray() << qsizetype(0);
    }

    void fileCutWhileReadIsUnparseable()
    {
        QFETCH(QByteArray, cutAfter);
        QFETCH(qsizetype, into);
        TempHome home;
        const QString path = home.filePath(QStringLiteral(".claude.json"));
        const QJsonObject stdio{{QStringLiteral("command"), QStringLiteral("npx")},
                                {QStringLiteral("args"), QJsonArray{QStringLiteral("--port"), QStringLiteral("8080")}}};
        auto version = [&](const QString &url) {
            return registry({{QStringLiteral("webflow-a"), http(url)}, {QStringLiteral("webflow-b"), stdio}},
                            {{kFolder, projectWith({{QStringLiteral("webflow-c"), http(url)}})}});
        };
        const QByteArray first = version(QStringLiteral("https://mcp.webflow.com/mcp"));
        const QByteArray second = version(QStringLiteral("https://mcp.webflow.com/sse"));
        QCOMPARE(second.size(), first.size());
        QVERIFY(second.contains(cutAfter));
        const qsizetype cut = second.indexOf(cutAfter) + cutAfter.size() + into;

        // The reader takes the bytes once the file has been opened and measured, in the middle of
        // a rewrite that has cut the file and written its start again.
        bool cutting = false;
        ClaudeCLI::RegistryFileReader reader([&](int file, char *bytes, size_t size) {
            if (cutting) {
                QFile rewritten(path);
                if (!rewritten.open(QIODevice::WriteOnly | QIODevice::Truncate) || rewritten.write(second.left(cut)) != cut)
                    qFatal("could not cut the registry");
            }
            return ::read(file, bytes, size);
        });
        // Read whole first, so that what the reader kept of it lies beyond the cut.
        writeRegistry(home, first);
        QCOMPARE(reader.read(path).state, ClaudeCLI::RegistryFile::State::Parsed);

        cutting = true;
        const ClaudeCLI::RegistryFile read = reader.read(path);
        QCOMPARE(read.state, ClaudeCLI::RegistryFile::State::Unparseable);
        QCOMPARE(read.registry, QJsonObject());
    }

    void shortReadsAreReadOn_data()
    {
        QTest::addColumn<size_t>("firstPiece");
        QTest::addColumn<size_t>("laterPieces");
        QTest::addColumn<bool>("interrupted");
        QTest::addColumn<QString>("betweenPieces");
        QTest::addColumn<ClaudeCLI::RegistryFile::State>("state");

        // Where one read gives less than it was asked for though the file has more (FUSE, 9p).
        const size_t rest = ClaudeCLI::kRegistrySizeLimit;
        using State = ClaudeCLI::RegistryFile::State;
        QTest::newRow("first read short") << size_t(100) << rest << false << QString() << State::Parsed;
        QTest::newRow("a byte at a time") << size_t(1) << size_t(1) << false << QString() << State::Parsed;
        QTest::newRow("interrupted between pieces") << size_t(100) << size_t(100) << true << QString() << State::Parsed;
        // What came in pieces from a file written meanwhile may belong to no one version.
        QTest::newRow("cut between pieces") << size_t(100) << rest << false << u"cut"_qs << State::Unparseable;
        QTest::newRow("rewritten between pieces") << size_t(0) << rest << false << u"rewritten"_qs << State::Unparseable;
    }

    void shortReadsAreReadOn()
    {
        QFETCH(size_t, firstPiece);
        QFETCH(size_t, laterPieces);
        QFETCH(bool, interrupted);
        QFETCH(QString, betweenPieces);
        QFETCH(ClaudeCLI::RegistryFile::State, state);
        TempHome home;
        const QString path = home.filePath(QStringLiteral(".claude.json"));
        auto version = [&](const QString &url) {
            return registry({{QStringLiteral("webflow-a"), http(url)}},
                            {{kFolder, projectWith({{QStringLiteral("webflow-c"), http(url)}})}});
        };
        const QByteArray first = version(QStringLiteral("https://mcp.webflow.com/mcp"));
        const QByteArray second = version(QStringLiteral("https://mcp.webflow.com/sse"));
        QCOMPARE(second.size(), first.size());
        // The rewrite comes between the two urls: the pieces would hold one of each version.
        if (firstPiece == 0)
            firstPiece = size_t(first.indexOf(kFolder.toUtf8()));
        writeRegistry(home, first);

        int reads = 0;
        ClaudeCLI::RegistryFileReader reader([&](int file, char *bytes, size_t size) -> ssize_t {
            ++reads;
            if (interrupted && reads % 2 == 0) {
                errno = EINTR;
                return -1;
            }
            if (reads == 2 && betweenPieces == u"cut" && ::truncate(QFile::encodeName(path).constData(), off_t(firstPiece + 10)) != 0)
                qFatal("could not cut the registry");
            if (reads == 2 && betweenPieces == u"rewritten") {
                QFile rewritten(path);
                if (!rewritten.open(QIODevice::WriteOnly | QIODevice::Truncate) || rewritten.write(second) != second.size())
                    qFatal("could not rewrite the registry");
                rewritten.close();
                // Within one tick of the clock a rewrite may leave the file's times as they were.
                const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
                if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
                    qFatal("could not date the rewrite");
            }
            return ::read(file, bytes, std::min(size, reads == 1 ? firstPiece : laterPieces));
        });
        const ClaudeCLI::RegistryFile read = reader.read(path);
        QCOMPARE(read.state, state);
        QVERIFY(reads > 1);
        if (state == ClaudeCLI::RegistryFile::State::Parsed) {
            QCOMPARE(read.registry, ClaudeCLI::readRegistryFile(path).registry);
            QVERIFY(read.registry.value(QStringLiteral("mcpServers")).toObject().contains(QStringLiteral("webflow-a")));
            QCOMPARE(read.stamp, ClaudeCLI::fileStamp(path));
        }
    }

    void overlappingReadsKeepToTheirOwnFile()
    {
        // Refreshes and operations read on several of the driver's threads at once, through the
        // one reader that keeps its buffer: a small and a large registry, read in turn by each.
        TempHome home;
        QJsonObject projects;
        for (int i = 0; i < 2000; ++i)
            projects.insert(QStringLiteral("/home/someone/project-%1").arg(i), projectWith({}));
        const QList<QString> paths = {home.filePath(QStringLiteral("small.json")), home.filePath(QStringLiteral("large.json"))};
        const QList<QByteArray> contents = {registry({{QStringLiteral("webflow-small"), http(kEndpoint)}}),
                                            registry({{QStringLiteral("webflow-large"), http(kEndpoint)}}, projects)};
        for (qsizetype i = 0; i < paths.size(); ++i) {
            QFile file(paths.at(i));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(contents.at(i)), contents.at(i).size());
        }
        ClaudeCLI::RegistryFileReader reader;
        QList<QFuture<QStringList>> readers;
        for (int thread = 0; thread < 4; ++thread) {
            readers.append(QtConcurrent::run([&, thread] {
                QStringList names;
                for (int read = 0; read < 20; ++read) {
                    const ClaudeCLI::RegistryFile file = reader.read(paths.at((thread + read) % 2));
                    names += file.registry.value(QStringLiteral("mcpServers")).toObject().keys();
                }
                return names;
            }));
        }
        // The application gives the kept memory back when it comes to rest, whatever reads are
        // under way.
        while (std::any_of(readers.cbegin(), readers.cend(), [](const auto &read) { return !read.isFinished(); }))
            reader.releaseKept();
        for (int thread = 0; thread < 4; ++thread) {
            QStringList expected;
            for (int read = 0; read < 20; ++read)
                expected += (thread + read) % 2 ? QStringLiteral("webflow-large") : QStringLiteral("webflow-small");
            QCOMPARE(readers[thread].result(), expected);
        }
    }

    void driverReadsItsRegistryOnItsThreads()
    {
        TempHome home;
        writeRegistry(home, registry({{QStringLiteral("webflow-acme"), http(kEndpoint)}}));
        ClaudeCLI::ClaudeDriver driver;
        QCOMPARE(driver.registryPath(), home.filePath(QStringLiteral(".claude.json")));
        const ClaudeCLI::RegistryRead read = ClaudeCLI::readRegistry(driver).result();
        QCOMPARE(read.servers, (QList<RegisteredServer>{{QStringLiteral("webflow-acme"), kEndpoint}}));
    }

    void missingFile()
    {
        TempHome home;
        QCOMPARE(ClaudeCLI::readRegistry(), ClaudeCLI::RegistryRead{});
        QCOMPARE(ClaudeCLI::registeredServerNames().has_value(), false);
    }

    void registeredNames()
    {
        TempHome home;
        writeRegistry(home, registry({{QStringLiteral("my server"), 1}, {QStringLiteral("webflow-a"), http(kEndpoint)}},
                                     {{kFolder, projectWith({{QStringLiteral("webflow-a"), http(kEndpoint)},
                                                             {QStringLiteral("github"), 2}})}}));
        const std::optional<ClaudeCLI::RegisteredNames> names = ClaudeCLI::registeredServerNames();
        QVERIFY(names);
        QCOMPARE(names->user, (QSet<QString>{QStringLiteral("my server"), QStringLiteral("webflow-a")}));
        QCOMPARE(names->local, (QSet<QString>{QStringLiteral("webflow-a"), QStringLiteral("github")}));

        writeRegistry(home, QByteArray(R"({"projects": {}})"));
        QCOMPARE(ClaudeCLI::registeredServerNames().has_value(), false);
    }
};

QTEST_GUILESS_MAIN(tst_RegistryReader)
#include "tst_RegistryReader.moc"
