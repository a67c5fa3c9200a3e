// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"

#include <QTest>

class tst_Redaction : public QObject
{
    Q_OBJECT

private slots:
    void redactSecrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        const QString url = QStringLiteral("\u2039redacted URL\u203A");
        const QString secret = QStringLiteral("\u2039redacted\u203A");
        const QString bearer = QStringLiteral("Bearer \u2039redacted\u203A");
        const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl");

        QTest::newRow("empty") << "" << "";
        QTest::newRow("nothing to hide") << "Couldn't save projects.json." << "Couldn't save projects.json.";

        // Rule 1: authorization and device flows, up to white space, a quote or an angle bracket.
        QTest::newRow("oauth address")
            << "Open https://claude.ai/oauth/authorize?client=x now" << "Open " + url + " now";
        QTest::newRow("device flow, any case, ends at a quote")
            << "see \"https://example.com/DEVICE/confirm\" please" << "see \"" + url + "\" please";
        QTest::newRow("ends at angle bracket") << "<https://a.example/authorize>" << "<" + url + ">";

        // Rule 2: addresses that carry a secret in their query.
        QTest::newRow("state parameter keeps the other words")
            << "Callback https://app.example/cb?x=1&state=abc failed twice"
            << "Callback " + url + " failed twice";
        QTest::newRow("upper-case key parameter") << "GET http://h.example/p?KEY=1" << "GET " + url;
        QTest::newRow("plain address unchanged")
            << "Fetch https://api.webflow.com/v2/sites?limit=10 failed"
            << "Fetch https://api.webflow.com/v2/sites?limit=10 failed";
        QTest::newRow("parameter name only ends in key")
            << "https://h.example/p?monkey=1" << "https://h.example/p?monkey=1";

        // Rule 3: secret API keys, case-sensitive, at least 8 characters after the prefix.
        QTest::newRow("secret key") << "key sk-ant-api03_AbC-123 rejected" << "key " + secret + " rejected";
        QTest::newRow("secret key too short") << "sk-1234567 is short" << "sk-1234567 is short";
        QTest::newRow("secret key is case-sensitive") << "SK-abcdefghij" << "SK-abcdefghij";

        // Rule 4: webhook signing secrets.
        QTest::newRow("webhook secret") << "whsec_MfKQ9r8GKY1 (set)" << secret + " (set)";
        QTest::newRow("webhook prefix alone") << "whsec_ is empty" << "whsec_ is empty";

        // Rule 5: bearer credentials, always written back with a capital B.
        QTest::newRow("header line, lower case") << "Authorization: bearer abc.def" << "Authorization: " + bearer;
        QTest::newRow("bearer ends at a quote") << "'Bearer  tok123' sent" << "'" + bearer + "' sent";
        QTest::newRow("bearer across a line break") << "BEARER\ntok" << bearer;
        QTest::newRow("end of a longer word") << "xbearer tok" << "x" + bearer;

        // Rule 6: compact JSON Web Tokens.
        QTest::newRow("token") << "token " + jwt + " expired" << "token " + secret + " expired";
        QTest::newRow("three dotted parts without the token opening")
            << "abcdefghijklmnop.abcdefgh.abcdefgh" << "abcdefghijklmnop.abcdefgh.abcdefgh";
        QTest::newRow("token segment too short") << "eyJhbGciOiJI.abcd.efghi" << "eyJhbGciOiJI.abcd.efghi";

        // The order: an address is taken whole before a token inside it could be.
        QTest::newRow("token inside an address")
            << "https://h.example/cb?access_token=" + jwt << url;
        QTest::newRow("bearer before a token") << "Bearer " + jwt << bearer;
        QTest::newRow("several in one sentence")
            << "sk-abcdefgh1 and whsec_x1 and " + jwt << secret + " and " + secret + " and " + secret;
    }

    void redactSecrets()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::redactSecrets(text), expected);
    }

    void withoutNul()
    {
        QCOMPARE(::withoutNul(QStringLiteral("Signing in (%1) was cancelled.").arg(QChar::Null + QStringLiteral("claude-auth"))),
                 QStringLiteral("Signing in (claude-auth) was cancelled."));
    }
};

QTEST_GUILESS_MAIN(tst_Redaction)
#include "tst_Redaction.moc"
