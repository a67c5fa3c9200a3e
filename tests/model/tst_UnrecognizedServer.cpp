// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "model/ConnectionStatus.h"
#include "model/UnrecognizedServer.h"

#include <QTest>

using OptionalText = std::optional<QString>;
using Reason = UnrecognizedServer::Reason;

class tst_UnrecognizedServer : public QObject
{
    Q_OBJECT

private slots:
    void endpointSummary_data()
    {
        QTest::addColumn<OptionalText>("url");
        QTest::addColumn<OptionalText>("transport");
        QTest::addColumn<QString>("expected");

        const QString longURL = "https://example.test/" + QString(179, u'x');
        QTest::newRow("URL") << OptionalText("https://example.test/mcp") << OptionalText("http")
                             << "https://example.test/mcp";
        QTest::newRow("nothing") << OptionalText() << OptionalText() << "no URL, transport unspecified";
        QTest::newRow("transport only") << OptionalText() << OptionalText("stdio: npx -y pkg")
                                        << "no URL, transport stdio: npx -y pkg";
        QTest::newRow("empty URL") << OptionalText("") << OptionalText("http") << "";
        // Whole: the card cuts it where it shows it, and a copy gives all of it.
        QTest::newRow("long URL") << OptionalText(longURL) << OptionalText() << longURL;
        const QString longCommand = "stdio: npx -y @acme/mcp-server --root /srv/" + QString(120, u'd') + " --verbose";
        QTest::newRow("long command") << OptionalText() << OptionalText(longCommand) << "no URL, transport " + longCommand;
        // The card shows the address, but never its password or a key in its query.
        const QString marker = QStringLiteral("\u2039redacted\u203A");
        QTest::newRow("URL with a password and a key")
            << OptionalText("https://ada:hunter2@mcp.example.com/sse?apiKey=k-123&region=eu") << OptionalText("sse")
            << "https://ada:" + marker + "@mcp.example.com/sse?apiKey=" + marker + "&region=eu";
        QTest::newRow("URL with the parameters of a sign-in")
            << OptionalText("https://h.example/mcp?session=s-123&code=c-456&region=eu") << OptionalText("http")
            << "https://h.example/mcp?session=" + marker + "&code=" + marker + "&region=eu";
        QTest::newRow("URL with a token as its user")
            << OptionalText("https://ghp_16C7e42F292c6912E7710c838347Ae178B4a@mcp.example.com/mcp") << OptionalText("http")
            << "https://" + marker + "@mcp.example.com/mcp";
        // A key handed over as JSON in the query, written out or percent-encoded, in the path, or
        // after a second question mark.
        QTest::newRow("URL with a key as JSON in its query")
            << OptionalText("https://mcp.example.com/mcp?config={\"apiKey\":\"4f9a8b7c6d5e\",\"region\":\"eu\"}")
            << OptionalText("http") << "https://mcp.example.com/mcp?config={\"apiKey\":\"" + marker + "\",\"region\":\"eu\"}";
        QTest::newRow("URL with a key as percent-encoded JSON in its query")
            << OptionalText("https://mcp.example.com/mcp?config=%7B%22apiKey%22%3A%224f9a8b7c6d5e%22%7D") << OptionalText("http")
            << "https://mcp.example.com/mcp?config=%7B%22apiKey%22%3A%22" + marker + "%22%7D";
        QTest::newRow("URL with a key in its path")
            << OptionalText("https://actions.example.com/mcp/3f9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c/sse") << OptionalText("sse")
            << "https://actions.example.com/mcp/" + marker + "/sse";
        QTest::newRow("URL with a key after a second question mark")
            << OptionalText("https://h.example/mcp?next=/cb?apiKey=abc&region=eu") << OptionalText("http")
            << "https://h.example/mcp?next=/cb?apiKey=" + marker + "&region=eu";
        QTest::newRow("URL with a site's id and a model's name")
            << OptionalText("https://h.example/sites/64f1a2b3c4d5e6f7a8b9c0d1/mcp?model=claude-3-5-sonnet-20241022")
            << OptionalText("http") << "https://h.example/sites/64f1a2b3c4d5e6f7a8b9c0d1/mcp?model=claude-3-5-sonnet-20241022";
        const QString keyedAtTheCut = "https://example.test/" + QString(90, u'x') + "?token=";
        QTest::newRow("key where a cut would fall") << OptionalText(keyedAtTheCut + "abcdefghijkl") << OptionalText()
                                                    << keyedAtTheCut + marker;
        QTest::newRow("line break in transport") << OptionalText() << OptionalText("st\ndio")
                                                 << QStringLiteral("no URL, transport st\u00B7dio");
    }

    void endpointSummary()
    {
        QFETCH(OptionalText, url);
        QFETCH(OptionalText, transport);
        QFETCH(QString, expected);
        const UnrecognizedServer server{QStringLiteral("x"), url, transport, Reason::transportNotHTTP, std::nullopt};
        QCOMPARE(server.endpointSummary(), expected);
    }

    void reasons()
    {
        const QList<std::pair<Reason, bool>> reasons{
            {Reason::unsafeName, false},      {Reason::transportNotHTTP, false},
            {Reason::unexpectedEndpoint, false}, {Reason::localScopeShadow, false},
            {Reason::projectScoped, true},    {Reason::foreignLane, true}};
        const QStringList texts{QStringLiteral("unsafeName"), QStringLiteral("transportNotHTTP"),
                                QStringLiteral("unexpectedEndpoint"), QStringLiteral("localScopeShadow"),
                                QStringLiteral("projectScoped"), QStringLiteral("foreignLane")};
        for (qsizetype index = 0; index < reasons.size(); ++index) {
            const auto [reason, ownedElsewhere] = reasons[index];
            QCOMPARE(rawText(reason), texts[index]);
            QCOMPARE(UnrecognizedServer::reasonFromRawText(texts[index]), reason);
            QCOMPARE(UnrecognizedServer::isOwnedElsewhere(reason), ownedElsewhere);
        }
        QCOMPARE(UnrecognizedServer::reasonFromRawText(u"ForeignLane"), std::nullopt);
    }

    void connectionStatusTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<ConnectionStatus>>("expected");

        QTest::newRow("needsAuth") << "needsAuth" << std::optional(ConnectionStatus::needsAuth);
        QTest::newRow("timedOut") << "timedOut" << std::optional(ConnectionStatus::timedOut);
        QTest::newRow("checking") << "checking" << std::optional(ConnectionStatus::checking);
        QTest::newRow("other case") << "Connected" << std::optional<ConnectionStatus>();
        QTest::newRow("padded") << " connected" << std::optional<ConnectionStatus>();
        QTest::newRow("empty") << "" << std::optional<ConnectionStatus>();
    }

    void connectionStatusTexts()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<ConnectionStatus>, expected);
        QCOMPARE(connectionStatusFromRawText(text), expected);
        if (expected)
            QCOMPARE(rawText(*expected), text);
    }
};

QTEST_GUILESS_MAIN(tst_UnrecognizedServer)
#include "tst_UnrecognizedServer.moc"
