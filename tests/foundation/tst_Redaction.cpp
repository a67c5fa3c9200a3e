// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"

#include <QTest>

using namespace Qt::StringLiterals;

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

        // Authorization and device flows, up to white space, a quote or an angle bracket.
        QTest::newRow("oauth address")
            << "Open https://claude.ai/oauth/authorize?client=x now" << "Open " + url + " now";
        QTest::newRow("device flow, any case, ends at a quote")
            << "see \"https://example.com/DEVICE/confirm\" please" << "see \"" + url + "\" please";
        QTest::newRow("ends at angle bracket") << "<https://a.example/authorize>" << "<" + url + ">";

        // Addresses that carry a secret in their query.
        QTest::newRow("state parameter keeps the other words")
            << "Callback https://app.example/cb?x=1&state=abc failed twice"
            << "Callback " + url + " failed twice";
        QTest::newRow("upper-case key parameter") << "GET http://h.example/p?KEY=1" << "GET " + url;
        QTest::newRow("plain address unchanged")
            << "Fetch https://api.webflow.com/v2/sites?limit=10 failed"
            << "Fetch https://api.webflow.com/v2/sites?limit=10 failed";
        QTest::newRow("parameter name only ends in key")
            << "https://h.example/p?monkey=1" << "https://h.example/p?monkey=1";

        // A fragment carries tokens as well: an implicit sign-in answers with "#access_token=…".
        QTest::newRow("tokens in the fragment of an address")
            << "Landed on https://app.example/cb#access_token=abc&refresh_token=def" << "Landed on " + url;

        // Token and code parameters quoted without their address.
        QTest::newRow("token in a path's query")
            << "POST /auth/v1/verify?token=123456&type=signup failed"
            << "POST /auth/v1/verify?token=" + secret + "&type=signup failed";
        QTest::newRow("tokens in a fragment")
            << "#access_token=abc.def&expires_in=3600&refresh_token=r-1"
            << "#access_token=" + secret + "&expires_in=3600&refresh_token=" + secret;
        QTest::newRow("code parameter, any case") << "callback?CODE=4/0AbC-x1" << "callback?CODE=" + secret;
        QTest::newRow("other parameters unchanged") << "?type=signup&limit=10" << "?type=signup&limit=10";
        // Bare, as a form body or a sentence writes them: from the start of the name's word.
        QTest::newRow("a bare access_token") << "refused access_token=abc-1 here" << "refused access_token=" + secret + " here";
        QTest::newRow("a form body")
            << "grant_type=refresh_token&refresh_token=r-1" << "grant_type=refresh_token&refresh_token=" + secret;
        QTest::newRow("a bare code at the start") << "code=123456 expired" << "code=" + secret + " expired";
        QTest::newRow("a bare client secret") << "client_secret=s3cr3t retry" << "client_secret=" + secret + " retry";
        QTest::newRow("a word that only ends alike") << "zipcode_hint=5 barcode" << "zipcode_hint=5 barcode";

        // A server's sentence that names the token or code it refuses keeps its words.
        QTest::newRow("a refresh token named in a sentence")
            << "Invalid Refresh Token: v1.Kq3xZ9mT2pLwRs" << "Invalid Refresh Token: " + secret;
        QTest::newRow("a quoted token of letters with a capital inside")
            << "token 'qXkLmZpRtwVb' was revoked" << "token '" + secret + "' was revoked";
        QTest::newRow("a token after its member name") << "refresh_token: abc-def-123 unknown" << "refresh_token: " + secret + " unknown";
        QTest::newRow("a code after token") << "Token 482913 has expired" << "Token " + secret + " has expired";
        QTest::newRow("a quoted code after code")
            << QStringLiteral("code \u201C12345678\u201D was already used") << QStringLiteral("code \u201C") + secret + QStringLiteral("\u201D was already used");
        QTest::newRow("words after token stay")
            << "Token has expired or is invalid. Invalid Refresh Token: Already Used; token expired."
            << "Token has expired or is invalid. Invalid Refresh Token: Already Used; token expired.";
        QTest::newRow("a line after a line that ends on token stays")
            << "Created a token\nv2.1.186 (Claude Code)" << "Created a token\nv2.1.186 (Claude Code)";
        QTest::newRow("other numbers after code stay")
            << "error code 500, code 12345, code 123456789, token v2" << "error code 500, code 12345, code 123456789, token v2";
        QTest::newRow("a word that only ends in token") << "tokenizer-v2 and mytoken1 ok" << "tokenizer-v2 and mytoken1 ok";
        // The same, bracketed, quoted in backticks, or after "is" or "was".
        QTest::newRow("a token in parentheses")
            << "Invalid Refresh Token (v1.Kq3xZ9mT2pLwRs)" << "Invalid Refresh Token (" + secret + ")";
        QTest::newRow("a token in brackets") << "Refresh Token [v1.Kq3xZ9mT2pLwRs] revoked" << "Refresh Token [" + secret + "] revoked";
        QTest::newRow("a token in backticks")
            << "Invalid refresh token `v1.Kq3xZ9mT2pLwRs`" << "Invalid refresh token `" + secret + "`";
        QTest::newRow("a token after is") << "the refresh token is v1.Kq3xZ9mT2pLwRs" << "the refresh token is " + secret;
        QTest::newRow("an access token after was")
            << "access token was ya29.A0ARrdaM-x8, retry" << "access token was " + secret + ", retry";
        QTest::newRow("an access token after a colon") << "access token: ya29.A0ARrdaM-x8" << "access token: " + secret;
        QTest::newRow("a code in parentheses") << "Token (482913) has expired" << "Token (" + secret + ") has expired";
        QTest::newRow("a one-time password") << "OTP 583920 has expired" << "OTP " + secret + " has expired";
        QTest::newRow("a one-time password after is") << "Your otp is 58392011." << "Your otp is " + secret + ".";
        QTest::newRow("a one-time password in backticks") << "OTP: `583920`" << "OTP: `" + secret + "`";
        QTest::newRow("a verification code after is")
            << "verification code is 5839201 (sent)" << "verification code is " + secret + " (sent)";
        QTest::newRow("a one-time code") << "one-time code 583920 rejected" << "one-time code " + secret + " rejected";
        QTest::newRow("a passcode") << "Passcode #583920 was already used" << "Passcode #" + secret + " was already used";
        QTest::newRow("a token after is and a colon")
            << "The refresh token is: v1.Kq3xZ9mT2pLwRs" << "The refresh token is: " + secret;
        QTest::newRow("a token in braces") << "Refresh Token {v1.Kq3xZ9mT2pLwRs}" << "Refresh Token {" + secret + "}";
        QTest::newRow("a token in parentheses with blanks")
            << "Refresh Token ( v1.Kq3xZ9mT2pLwRs ) revoked" << "Refresh Token ( " + secret + " ) revoked";
        QTest::newRow("a one-time password in words") << "one-time password 583920 rejected" << "one-time password " + secret + " rejected";
        QTest::newRow("a PIN") << "PIN 583920 is wrong" << "PIN " + secret + " is wrong";
        QTest::newRow("a PIN, a password and a code that hold no secret")
            << "PIN required; password too short; code 404; spin 583920" << "PIN required; password too short; code 404; spin 583920";
        QTest::newRow("ordinary words and numbers stay")
            << "Token expired; refresh token expired. Refresh Token (expired). The refresh token is invalid. "
               "HTTP code 404, OTP expired, your OTP is on its way, code sent on 2026-12-14 to site "
               "64f1a2b3c4d5e6f7a8b9c0d1. The access token was re-issued; the token is non-existent."
            << "Token expired; refresh token expired. Refresh Token (expired). The refresh token is invalid. "
               "HTTP code 404, OTP expired, your OTP is on its way, code sent on 2026-12-14 to site "
               "64f1a2b3c4d5e6f7a8b9c0d1. The access token was re-issued; the token is non-existent.";

        // Token members of JSON, plain or inside a JSON string.
        QTest::newRow("session answer")
            << "{\"access_token\":\"abc\",\"token_type\":\"bearer\",\"expires_in\":3600,\"refresh_token\":\"r-1\"}"
            << "{\"access_token\":\"" + secret + "\",\"token_type\":\"bearer\",\"expires_in\":3600,\"refresh_token\":\""
                   + secret + "\"}";
        QTest::newRow("token member with spaces") << "{ \"token\" : \"123456\" }" << "{ \"token\" : \"" + secret + "\" }";
        QTest::newRow("token member inside a JSON string")
            << "\"body\":\"{\\\"provider_token\\\":\\\"gho_abc\\\"}\""
            << "\"body\":\"{\\\"provider_token\\\":\\\"" + secret + "\\\"}\"";
        QTest::newRow("a URL-encoded token member")
            << "payload=%7B%22refresh_token%22%3A%22r-1%22%7D sent"
            << "payload=%7B%22refresh_token%22%3A%22" + secret + "%22%7D sent";
        QTest::newRow("a URL-encoded token member with blanks, lower-case escapes")
            << "%22access_token%22+%3a+%22abc%22" << "%22access_token%22+%3a+%22" + secret + "%22";
        // A Python dictionary as a client library prints it, and keyword arguments.
        QTest::newRow("a dictionary in single quotes")
            << "{'refresh_token': 'rt_9fK2mQ7xLp', 'token_type': 'bearer'}"
            << "{'refresh_token': '" + secret + "', 'token_type': 'bearer'}";
        QTest::newRow("a dictionary's short token") << "{'access_token': 'abc'}" << "{'access_token': '" + secret + "'}";
        QTest::newRow("a keyword argument") << "refresh(refresh_token='rt_9fK2mQ7xLp')" << "refresh(refresh_token='" + secret + "')";
        QTest::newRow("a client secret and a password in a dictionary")
            << "{'client_secret': 'cs_9fK2mQ7xLp', 'password': 'hunter2', 'grant_type': 'password'}"
            << "{'client_secret': '" + secret + "', 'password': '" + secret + "', 'grant_type': 'password'}";
        QTest::newRow("a client secret member of JSON")
            << "{\"client_secret\": \"cs_9fK2mQ7xLp\"}" << "{\"client_secret\": \"" + secret + "\"}";
        QTest::newRow("a dictionary of Python 2 strings")
            << "{u'refresh_token': u'rt_9fK2mQ7xLp'}" << "{u'refresh_token': u'" + secret + "'}";
        QTest::newRow("token members that hold no token")
            << "{\"token_type\":\"bearer\",\"tokens\":[\"a\"],\"token\":\"\"}"
            << "{\"token_type\":\"bearer\",\"tokens\":[\"a\"],\"token\":\"\"}";

        // Secret API keys, case-sensitive, at least 8 characters after the prefix.
        QTest::newRow("secret key") << "key sk-ant-api03_AbC-123 rejected" << "key " + secret + " rejected";
        QTest::newRow("secret key too short") << "sk-1234567 is short" << "sk-1234567 is short";
        QTest::newRow("secret key is case-sensitive") << "SK-abcdefghij" << "SK-abcdefghij";

        // The backend's secret keys, but not its publishable ones.
        QTest::newRow("backend secret key")
            << "apikey sb_secret_N7UND0UgjKTVK-Uodkm0Hg_xSvEMPvz refused" << "apikey " + secret + " refused";
        QTest::newRow("publishable key unchanged") << "sb_publishable_abc123" << "sb_publishable_abc123";
        QTest::newRow("secret key prefix alone") << "keys start with sb_secret_" << "keys start with sb_secret_";

        // Webhook signing secrets.
        QTest::newRow("webhook secret") << "whsec_MfKQ9r8GKY1 (set)" << secret + " (set)";
        QTest::newRow("webhook prefix alone") << "whsec_ is empty" << "whsec_ is empty";

        // Bearer credentials, always written back with a capital B.
        QTest::newRow("header line, lower case") << "Authorization: bearer abc.def" << "Authorization: " + bearer;
        QTest::newRow("bearer ends at a quote") << "'Bearer  tok123' sent" << "'" + bearer + "' sent";
        QTest::newRow("bearer across a line break") << "BEARER\ntok" << bearer;
        QTest::newRow("end of a longer word") << "xbearer tok" << "x" + bearer;

        // Compact JSON Web Tokens.
        QTest::newRow("token") << "token " + jwt + " expired" << "token " + secret + " expired";
        QTest::newRow("three dotted parts without the token opening")
            << "abcdefghijklmnop.abcdefgh.abcdefgh" << "abcdefghijklmnop.abcdefgh.abcdefgh";
        QTest::newRow("token segment too short") << "eyJhbGciOiJI.abcd.efghi" << "eyJhbGciOiJI.abcd.efghi";

        // A lone surrogate anywhere must not switch the rules off; it is replaced on the way.
        const QChar high(0xD800);
        const QChar low(0xDC00);
        QTest::newRow("lone high surrogate before a bearer")
            << QString(high) + " Authorization: Bearer " + jwt << QStringLiteral("\uFFFD Authorization: ") + bearer;
        QTest::newRow("lone low surrogate after a key") << "sk-abcdefgh1 " + QString(low) << secret + QStringLiteral(" \uFFFD");
        QTest::newRow("pairs kept") << QStringLiteral("\U0001F510 sk-abcdefgh1") << QStringLiteral("\U0001F510 ") + secret;

        // Credentials of an address that none of the rules above takes whole: only they go.
        QTest::newRow("an address's password and key")
            << "Fetch https://ada:hunter2@h.example/p?apiKey=k1&limit=10 failed"
            << "Fetch https://ada:" + secret + "@h.example/p?apiKey=" + secret + "&limit=10 failed";

        QTest::newRow("an address's settings of a credential stay")
            << "Fetch https://h.example/p?token_type=bearer&key_id=k-17&limit=10 failed"
            << "Fetch https://h.example/p?token_type=bearer&key_id=k-17&limit=10 failed";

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

    void redactAddressCredentials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString secret = QStringLiteral("\u2039redacted\u203A");

        QTest::newRow("api_key") << "https://mcp.example.com/sse?api_key=abc123&format=json"
                                 << "https://mcp.example.com/sse?api_key=" + secret + "&format=json";
        QTest::newRow("apiKey") << "https://mcp.example.com/mcp?region=eu&apiKey=AbC-123"
                                << "https://mcp.example.com/mcp?region=eu&apiKey=" + secret;
        QTest::newRow("access_key") << "https://h.example/p?access_key=AKIA1&x=1" << "https://h.example/p?access_key=" + secret + "&x=1";
        QTest::newRow("token") << "https://h.example/p?token=t1" << "https://h.example/p?token=" + secret;
        QTest::newRow("several, any case")
            << "https://h.example/p?KEY=1&Client-Secret=2&X-Amz-Signature=3&sig=4&password=5"
            << "https://h.example/p?KEY=" + secret + "&Client-Secret=" + secret + "&X-Amz-Signature=" + secret
                   + "&sig=" + secret + "&password=" + secret;
        QTest::newRow("in the fragment") << "https://h.example/cb#access_token=abc&state=1"
                                         << "https://h.example/cb#access_token=" + secret + "&state=1";
        QTest::newRow("an empty value stays") << "https://h.example/p?token=&x=1" << "https://h.example/p?token=&x=1";
        QTest::newRow("a password") << "https://ada:hunter2@mcp.example.com/mcp"
                                    << "https://ada:" + secret + "@mcp.example.com/mcp";
        QTest::newRow("a password holding @ and :") << "wss://ada:p@ss:w0rd@h.example:8443/ws"
                                                    << "wss://ada:" + secret + "@h.example:8443/ws";
        // The user part runs to the first ":" of everything before the last "@", as a browser reads it.
        QTest::newRow("a user named by an e-mail address")
            << "https://ada@corp.example:hunter2@mcp.example.net/mcp?x=1"
            << "https://ada@corp.example:" + secret + "@mcp.example.net/mcp?x=1";
        QTest::newRow("an @ in the user and a port, but no password")
            << "https://ada@corp.example@h.example:8443/p" << "https://ada@corp.example@h.example:8443/p";
        QTest::newRow("in a sentence, up to a blank or a quote")
            << "Fetch 'https://ada:pw@h.example/p?apiKey=k1' failed; see https://h.example/?token=t2 now"
            << "Fetch 'https://ada:" + secret + "@h.example/p?apiKey=" + secret + "' failed; see https://h.example/?token="
                   + secret + " now";
        QTest::newRow("nothing secret")
            << "https://ada@h.example:8080/users/@ada/p:1?limit=10&monkey=1&keyboard=us&tokens=2&no_auth=1#top"
            << "https://ada@h.example:8080/users/@ada/p:1?limit=10&monkey=1&keyboard=us&tokens=2&no_auth=1#top";
        QTest::newRow("parameters outside an address") << "see ?api_key=abc" << "see ?api_key=abc";
        // A state only ties an answer to its request.
        QTest::newRow("the parameters of a sign-in")
            << "https://h.example/cb?session=s1&code=c1&state=x1&user_code=u1&page=2"
            << "https://h.example/cb?session=" + secret + "&code=" + secret + "&state=x1&user_code=" + secret + "&page=2";
        QTest::newRow("more names of a credential")
            << "https://h.example/p?pass=1&appkey=2&privatekey=3&jwt=4&bearer=5&sessionid=6&session_id=7&JSESSIONID=8"
            << "https://h.example/p?pass=" + secret + "&appkey=" + secret + "&privatekey=" + secret + "&jwt=" + secret
                   + "&bearer=" + secret + "&sessionid=" + secret + "&session_id=" + secret + "&JSESSIONID=" + secret;
        QTest::newRow("a percent-encoded name") << "https://h.example/p?api%5Fkey=k1&x=1"
                                                << "https://h.example/p?api%5Fkey=" + secret + "&x=1";
        QTest::newRow("parameters after a semicolon")
            << "https://h.example/p?x=1;token=t1;y=2 https://h.example/p;jsessionid=ABC123"
            << "https://h.example/p?x=1;token=" + secret + ";y=2 https://h.example/p;jsessionid=" + secret;
        QTest::newRow("a token as the user")
            << "https://ghp_16C7e42F292c6912E7710c838347Ae178B4a@github.com/ada/repo.git"
            << "https://" + secret + "@github.com/ada/repo.git";
        QTest::newRow("a plain user stays") << "https://deploy@h.example/p" << "https://deploy@h.example/p";
        QTest::newRow("settings of a credential stay")
            << "https://h.example/cb?token_type=bearer&auth_mode=oauth2&key_id=k-17&tokenLimit=4000&keyPrefix=app_"
            << "https://h.example/cb?token_type=bearer&auth_mode=oauth2&key_id=k-17&tokenLimit=4000&keyPrefix=app_";

    }

    void redactAddressCredentials()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::redactAddressCredentials(text), expected);
    }

    void redactArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        const QString secret = QStringLiteral("\u2039redacted\u203A");

        QTest::newRow("harmless arguments stay")
            << QStringList{u"-y"_s, u"@modelcontextprotocol/server-filesystem"_s, u"/home/ada/projects"_s, u"--port"_s, u"8080"_s,
                           u"--monkey"_s, u"banana"_s, u"https://mcp.example.com/sse"_s}
            << QStringList{u"-y"_s, u"@modelcontextprotocol/server-filesystem"_s, u"/home/ada/projects"_s, u"--port"_s, u"8080"_s,
                           u"--monkey"_s, u"banana"_s, u"https://mcp.example.com/sse"_s};
        QTest::newRow("an option's value in the next argument")
            << QStringList{u"--api-key"_s, u"abc def"_s, u"--TOKEN"_s, u"t1"_s, u"--client_secret"_s, u"s"_s, u"--password"_s, u"p"_s}
            << QStringList{u"--api-key"_s, secret, u"--TOKEN"_s, secret, u"--client_secret"_s, secret, u"--password"_s, secret};
        QTest::newRow("an option's or a variable's value after =")
            << QStringList{u"--api-key=abc"_s, u"GITHUB_PERSONAL_ACCESS_TOKEN=ghp_16C7e42F292c6912E7710c838347Ae178B4a"_s,
                           u"DB_PASSWORD=hunter2"_s, u"MODE=dev"_s}
            << QStringList{"--api-key=" + secret, "GITHUB_PERSONAL_ACCESS_TOKEN=" + secret, "DB_PASSWORD=" + secret, u"MODE=dev"_s};
        QTest::newRow("a header in one argument")
            << QStringList{u"--header"_s, u"Authorization: Bearer abc.def"_s, u"-H"_s, u"X-Api-Key:k1"_s, u"-H"_s, u"Accept: text/plain"_s}
            << QStringList{u"--header"_s, "Authorization: " + secret, u"-H"_s, "X-Api-Key:" + secret, u"-H"_s, u"Accept: text/plain"_s};
        QTest::newRow("a header inside an option")
            << QStringList{u"--header=Authorization: Basic YWRhOnB3"_s} << QStringList{"--header=Authorization: " + secret};
        QTest::newRow("a header split over arguments")
            << QStringList{u"--header"_s, u"Authorization:"_s, u"Bearer"_s, u"tok"_s, u"x-api-key:"_s, u"k"_s, u"next"_s}
            << QStringList{u"--header"_s, u"Authorization:"_s, u"Bearer"_s, secret, u"x-api-key:"_s, secret, u"next"_s};
        QTest::newRow("token-shaped arguments")
            << QStringList{u"0123456789abcdef0123456789abcdef"_s, u"ghp_16C7e42F292c6912E7710c838347Ae178B4a"_s, u"sk-ant-api03-abcdefgh"_s,
                           u"mcp-server-postgres"_s}
            << QStringList{secret, secret, secret, u"mcp-server-postgres"_s};
        QTest::newRow("a key option at the end") << QStringList{u"serve"_s, u"--key"_s} << QStringList{u"serve"_s, u"--key"_s};
        QTest::newRow("flags that take no value")
            << QStringList{u"--no-auth"_s, u"/home/ada/site"_s, u"--use-auth"_s, u"--port"_s, u"8080"_s}
            << QStringList{u"--no-auth"_s, u"/home/ada/site"_s, u"--use-auth"_s, u"--port"_s, u"8080"_s};
        QTest::newRow("camelCase and closed-up options")
            << QStringList{u"--accessToken"_s, u"a1"_s, u"--authToken=a2"_s, u"--clientSecret"_s, u"a3"_s, u"--authtoken"_s, u"a4"_s,
                           u"--apiKey=a5"_s, u"--githubPersonalAccessToken"_s, u"a6"_s}
            << QStringList{u"--accessToken"_s, secret, "--authToken=" + secret, u"--clientSecret"_s, secret, u"--authtoken"_s,
                           secret, "--apiKey=" + secret, u"--githubPersonalAccessToken"_s, secret};
        QTest::newRow("kebab-case options")
            << QStringList{u"--access-token=a1"_s, u"--auth-token"_s, u"a2"_s, u"--client-secret=a3"_s}
            << QStringList{"--access-token=" + secret, u"--auth-token"_s, secret, "--client-secret=" + secret};
        QTest::newRow("a personal access token")
            << QStringList{u"--pat"_s, u"ghp_abc"_s, u"--pat=ghp_def"_s, u"GITHUB_PAT=ghp_ghi"_s}
            << QStringList{u"--pat"_s, secret, "--pat=" + secret, "GITHUB_PAT=" + secret};
        QTest::newRow("a cookie header")
            << QStringList{u"-H"_s, u"Cookie: sid=abc123; theme=dark"_s, u"--header=cookie:sid=1"_s, u"Cookie:"_s, u"sid=2"_s}
            << QStringList{u"-H"_s, "Cookie: " + secret, "--header=cookie:" + secret, u"Cookie:"_s, secret};
        QTest::newRow("addresses with a key or a password")
            << QStringList{u"https://mcp.example.com/sse?apiKey=abc"_s, u"--url=https://h.example/mcp?access_key=k&v=2"_s,
                           u"https://ada:hunter2@h.example/mcp"_s}
            << QStringList{"https://mcp.example.com/sse?apiKey=" + secret, "--url=https://h.example/mcp?access_key=" + secret + "&v=2",
                           "https://ada:" + secret + "@h.example/mcp"};
        // "-k" hands over a key in some tools, but lets curl skip certificate checks, and names a
        // sort field or a test expression in others: only a value shaped like a key goes.
        QTest::newRow("-k with a key")
            << QStringList{u"-k"_s, u"k3yV4lue9"_s, u"-k"_s, u"0123456789abcdef"_s}
            << QStringList{u"-k"_s, secret, u"-k"_s, secret};
        QTest::newRow("-k with no key")
            << QStringList{u"-k"_s, u"https://h.example/sse"_s, u"-k"_s, u"-v"_s, u"-k"_s, u"2,2n"_s, u"-k"_s, u"test_login"_s,
                           u"-k"_s, u"uvicorn.workers.UvicornWorker"_s, u"-k"_s, u"./certs/key1.pem"_s, u"-ksSL"_s, u"-k"_s}
            << QStringList{u"-k"_s, u"https://h.example/sse"_s, u"-k"_s, u"-v"_s, u"-k"_s, u"2,2n"_s, u"-k"_s, u"test_login"_s,
                           u"-k"_s, u"uvicorn.workers.UvicornWorker"_s, u"-k"_s, u"./certs/key1.pem"_s, u"-ksSL"_s, u"-k"_s};
        QTest::newRow("-k with its key attached")
            << QStringList{u"-k=k3yV4lue9"_s, u"-kk3yV4lue9=="_s, u"-k=2,2n"_s, u"-ksSL"_s, u"-kubeconfig=/srv/kube/config2"_s}
            << QStringList{"-k=" + secret, "-k" + secret, u"-k=2,2n"_s, u"-ksSL"_s, u"-kubeconfig=/srv/kube/config2"_s};
        QTest::newRow("a user and password")
            << QStringList{u"-u"_s, u"ada:hunter2"_s, u"--user"_s, u"ada:p:w"_s, u"--user=ada:pw"_s}
            << QStringList{u"-u"_s, "ada:" + secret, u"--user"_s, "ada:" + secret, "--user=ada:" + secret};
        QTest::newRow("-u with no password")
            << QStringList{u"-u"_s, u"server.py"_s, u"-u"_s, u"ada"_s, u"-u"_s, u"1000:1000"_s, u"-u"_s, u"https://h.example/mcp"_s}
            << QStringList{u"-u"_s, u"server.py"_s, u"-u"_s, u"ada"_s, u"-u"_s, u"1000:1000"_s, u"-u"_s, u"https://h.example/mcp"_s};
        QTest::newRow("cookies")
            << QStringList{u"-b"_s, u"sid=abc123"_s, u"--cookie"_s, u"sid=abc123; theme=dark"_s, u"-b"_s, u"0.0.0.0:8000"_s,
                           u"-b"_s, u"cookies.txt"_s}
            << QStringList{u"-b"_s, secret, u"--cookie"_s, secret, u"-b"_s, u"0.0.0.0:8000"_s, u"-b"_s, u"cookies.txt"_s};
        QTest::newRow("a passphrase, a JSON Web Token, a bearer")
            << QStringList{u"--passphrase"_s, u"correct horse"_s, u"--jwt"_s, u"j1"_s, u"--bearer=b1"_s}
            << QStringList{u"--passphrase"_s, secret, u"--jwt"_s, secret, "--bearer=" + secret};
        QTest::newRow("a connection string")
            << QStringList{u"Server=db.example;User Id=ada;Password=hunter2;Database=app"_s,
                           u"--connection-string=Server=db.example;Uid=ada;Pwd=hunter2"_s}
            << QStringList{"Server=db.example;User Id=ada;Password=" + secret + ";Database=app",
                           "--connection-string=Server=db.example;Uid=ada;Pwd=" + secret};
        QTest::newRow("settings of a credential stay")
            << QStringList{u"--tokenLimit"_s, u"4000"_s, u"--authMethod"_s, u"oauth"_s, u"--keyPrefix"_s, u"app_"_s,
                           u"--token-type=bearer"_s, u"--key-file"_s, u"./certs/key.pem"_s, u"--max-token-count"_s, u"8"_s}
            << QStringList{u"--tokenLimit"_s, u"4000"_s, u"--authMethod"_s, u"oauth"_s, u"--keyPrefix"_s, u"app_"_s,
                           u"--token-type=bearer"_s, u"--key-file"_s, u"./certs/key.pem"_s, u"--max-token-count"_s, u"8"_s};
        QTest::newRow("an address keeps its host and path")
            << QStringList{u"https://mcp.example.com/sse?token=t1&region=eu"_s, u"--url=https://h.example/mcp?key=k1"_s,
                           u"https://h.example/mcp?session=s1"_s}
            << QStringList{"https://mcp.example.com/sse?token=" + secret + "&region=eu", "--url=https://h.example/mcp?key=" + secret,
                           "https://h.example/mcp?session=" + secret};
        QTest::newRow("other options stay")
            << QStringList{u"--port"_s, u"8080"_s, u"--verbose"_s, u"-p"_s, u"3000"_s, u"/home/ada/keys"_s, u"--max-tokens"_s,
                           u"100"_s, u"--keyboard"_s, u"us"_s, u"--no-auth"_s, u"--noAuth"_s, u"/srv/site"_s}
            << QStringList{u"--port"_s, u"8080"_s, u"--verbose"_s, u"-p"_s, u"3000"_s, u"/home/ada/keys"_s, u"--max-tokens"_s,
                           u"100"_s, u"--keyboard"_s, u"us"_s, u"--no-auth"_s, u"--noAuth"_s, u"/srv/site"_s};
    }

    void redactArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QCOMPARE(::redactArguments(arguments), expected);
    }

    void withoutSecretValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray marker = QStringLiteral("\u2039redacted\u203A").toUtf8();
        QTest::newRow("nothing to take") << QByteArray("no secrets") << QStringList{u"abc"_s} << QByteArray("no secrets");
        QTest::newRow("in free text, every time") << QByteArray("Token \"123456\" (123456) expired")
                                                  << QStringList{u"123456"_s}
                                                  << "Token \"" + marker + "\" (" + marker + ") expired";
        QTest::newRow("the longer first") << QByteArray("refresh r-1-long and r-1")
                                          << QStringList{u"r-1"_s, u"r-1-long"_s}
                                          << "refresh " + marker + " and " + marker;
        QTest::newRow("an empty secret is passed over") << QByteArray("text") << QStringList{QString()} << QByteArray("text");
        QTest::newRow("a secret outside ASCII") << QByteArray("clé: p\xC3\xA4ss") << QStringList{u"päss"_s}
                                                << "clé: " + marker;
        QTest::newRow("JSON-escaped slash") << QByteArray("{\"msg\":\"token \\\"ab\\/cd+e=\\\" revoked\"}")
                                            << QStringList{u"ab/cd+e="_s}
                                            << "{\"msg\":\"token \\\"" + marker + "\\\" revoked\"}";
        QTest::newRow("unicode-escaped, either case")
            << QByteArray("\"\\u0031\\u0032345\\u0036\" and \"cl\\u00E9\" and \"cl\\u00e9\"") << QStringList{u"123456"_s, u"clé"_s}
            << "\"" + marker + "\" and \"" + marker + "\" and \"" + marker + "\"";
        QTest::newRow("outside the basic plane, as a surrogate pair")
            << QByteArray("k\\ud83d\\uDE00!") << QStringList{QStringLiteral("k\U0001F600")} << marker + "!";
        QTest::newRow("percent-encoded in a query, either case")
            << QByteArray("GET /cb?t=ab%2Fcd%2be%3D&x=1 and ab%2fcd+e%3d") << QStringList{u"ab/cd+e="_s}
            << "GET /cb?t=" + marker + "&x=1 and " + marker;
        QTest::newRow("an encoded JSON member, its escapes encoded too")
            << QByteArray("p=%7B%22s%22%3A%22ab%5C%2Fcd%2Be%3D%22%7D") << QStringList{u"ab/cd+e="_s}
            << "p=%7B%22s%22%3A%22" + marker + "%22%7D";
        QTest::newRow("a secret with a percent sign, quoted as it is")
            << QByteArray("key 50%25off used") << QStringList{u"50%25off"_s} << "key " + marker + " used";
        QTest::newRow("a backslash of the secret, JSON-escaped")
            << QByteArray("{\"msg\":\"code ab\\\\cd rejected\"}") << QStringList{u"ab\\cd"_s}
            << "{\"msg\":\"code " + marker + " rejected\"}";
        QTest::newRow("a secret ending in a backslash leaves no half escape")
            << QByteArray("{\"k\":\"x ab\\\\\"}") << QStringList{u"ab\\"_s} << "{\"k\":\"x " + marker + "\"}";
        // Each backslash of the text may be a whole one of the secret or half of an escaped one;
        // no way through is walked twice, or forty of them would take longer than anyone waits.
        QTest::newRow("many backslashes, none the secret")
            << QByteArray(40, '\\') + "y" << QStringList{QString(40, u'\\') + u'z'} << QByteArray(40, '\\') + "y";
        QTest::newRow("another value after the same escapes stays")
            << QByteArray("ab\\/cX ab%2FcX") << QStringList{u"ab/cd"_s} << QByteArray("ab\\/cX ab%2FcX");
    }

    void withoutSecretValues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, secrets);
        QFETCH(QByteArray, expected);
        QCOMPARE(::withoutSecretValues(bytes, secrets), expected);
    }

    void withoutLoneSurrogates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        const QChar high(0xD83D);
        const QChar low(0xDE00);
        const QString pair = QString(high) + low;
        QTest::newRow("empty") << "" << "";
        QTest::newRow("a pair") << "a" + pair + "b" << "a" + pair + "b";
        QTest::newRow("high alone") << "a" + QString(high) + "b" << QStringLiteral("a\uFFFDb");
        QTest::newRow("low alone") << QString(low) + "b" << QStringLiteral("\uFFFDb");
        QTest::newRow("high at the end") << "a" + QString(high) << QStringLiteral("a\uFFFD");
        QTest::newRow("two highs, then a low") << QString(high) + pair << QStringLiteral("\uFFFD") + pair;
        QTest::newRow("a low before a high") << QString(low) + QString(high) << QStringLiteral("\uFFFD\uFFFD");
    }

    void withoutLoneSurrogates()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::withoutLoneSurrogates(text), expected);
    }

    void withoutNul()
    {
        QCOMPARE(::withoutNul(QStringLiteral("Signing in (%1) was cancelled.").arg(QChar::Null + QStringLiteral("claude-auth"))),
                 QStringLiteral("Signing in (claude-auth) was cancelled."));
    }
};

QTEST_GUILESS_MAIN(tst_Redaction)
#include "tst_Redaction.moc"
