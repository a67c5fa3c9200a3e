// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What a row redacts: a free text (a log line), a web address as a card shows it, or the
// arguments of a command.
enum class Redactor { text, address, arguments };

struct RedactionRow
{
    QByteArray tag;
    Redactor redactor;
    QStringList input;
    QStringList expected;
};

QStringList redacted(Redactor redactor, const QStringList &input)
{
    switch (redactor) {
    case Redactor::text:
        return {redactSecrets(input.constFirst())};
    case Redactor::address:
        return {redactAddressCredentials(input.constFirst())};
    case Redactor::arguments:
        return redactArguments(input);
    }
    Q_UNREACHABLE();
}

QList<RedactionRow> redactionRows()
{
    QList<RedactionRow> rows;
    const auto text = [&rows](const char *tag, const QString &input, const QString &expected) {
        rows.append({QByteArray("text: ") + tag, Redactor::text, {input}, {expected}});
    };
    const auto address = [&rows](const char *tag, const QString &input, const QString &expected) {
        rows.append({QByteArray("address: ") + tag, Redactor::address, {input}, {expected}});
    };
    const auto arguments = [&rows](const char *tag, const QStringList &input, const QStringList &expected) {
        rows.append({QByteArray("arguments: ") + tag, Redactor::arguments, input, expected});
    };
    const QString secret = QStringLiteral("\u2039redacted\u203A");
    const QString url = QStringLiteral("\u2039redacted URL\u203A");
    const QString bearer = QStringLiteral("Bearer \u2039redacted\u203A");
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl");
    text("empty", "", "");
    text("nothing to hide", "Couldn't save projects.json.", "Couldn't save projects.json.");
    // Authorization and device flows, up to white space, a quote or an angle bracket.
    text("oauth address", "Open https://claude.ai/oauth/authorize?client=x now", "Open " + url + " now");
    text("device flow, any case, ends at a quote",
         "see \"https://example.com/DEVICE/confirm\" please",
         "see \"" + url + "\" please");
    text("ends at angle bracket", "<https://a.example/authorize>", "<" + url + ">");
    // Addresses that carry a secret in their query.
    text("state parameter keeps the other words",
         "Callback https://app.example/cb?x=1&state=abc failed twice",
         "Callback " + url + " failed twice");
    text("upper-case key parameter", "GET http://h.example/p?KEY=1", "GET " + url);
    text("plain address unchanged",
         "Fetch https://api.webflow.com/v2/sites?limit=10 failed",
         "Fetch https://api.webflow.com/v2/sites?limit=10 failed");
    text("parameter name only ends in key", "https://h.example/p?monkey=1", "https://h.example/p?monkey=1");
    // A fragment carries tokens as well: an implicit sign-in answers with "#access_token=…".
    text("tokens in the fragment of an address",
         "Landed on https://app.example/cb#access_token=abc&refresh_token=def",
         "Landed on " + url);
    // Token and code parameters quoted without their address.
    text("token in a path's query",
         "POST /auth/v1/verify?token=123456&type=signup failed",
         "POST /auth/v1/verify?token=" + secret + "&type=signup failed");
    text("tokens in a fragment",
         "#access_token=abc.def&expires_in=3600&refresh_token=r-1",
         "#access_token=" + secret + "&expires_in=3600&refresh_token=" + secret);
    text("code parameter, any case", "callback?CODE=4/0AbC-x1", "callback?CODE=" + secret);
    text("other parameters unchanged", "?type=signup&limit=10", "?type=signup&limit=10");
    // Bare, as a form body or a sentence writes them: from the start of the name's word.
    text("a bare access_token", "refused access_token=abc-1 here", "refused access_token=" + secret + " here");
    text("a form body",
         "grant_type=refresh_token&refresh_token=r-1",
         "grant_type=refresh_token&refresh_token=" + secret);
    text("a bare code at the start", "code=123456 expired", "code=" + secret + " expired");
    text("a bare client secret", "client_secret=s3cr3t retry", "client_secret=" + secret + " retry");
    text("a word that only ends alike", "zipcode_hint=5 barcode", "zipcode_hint=5 barcode");
    // A server's sentence that names the token or code it refuses keeps its words.
    text("a refresh token named in a sentence",
         "Invalid Refresh Token: v1.Kq3xZ9mT2pLwRs",
         "Invalid Refresh Token: " + secret);
    text("a quoted token of letters with a capital inside",
         "token 'qXkLmZpRtwVb' was revoked",
         "token '" + secret + "' was revoked");
    text("a token after its member name", "refresh_token: abc-def-123 unknown", "refresh_token: " + secret + " unknown");
    text("a code after token", "Token 482913 has expired", "Token " + secret + " has expired");
    text("a quoted code after code",
         QStringLiteral("code \u201C12345678\u201D was already used"),
         QStringLiteral("code \u201C") + secret + QStringLiteral("\u201D was already used"));
    text("words after token stay",
         "Token has expired or is invalid. Invalid Refresh Token: Already Used; token expired.",
         "Token has expired or is invalid. Invalid Refresh Token: Already Used; token expired.");
    text("a line after a line that ends on token stays",
         "Created a token\nv2.1.186 (Claude Code)",
         "Created a token\nv2.1.186 (Claude Code)");
    text("other numbers after code stay",
         "error code 500, code 12345, code 123456789, token v2",
         "error code 500, code 12345, code 123456789, token v2");
    text("a word that only ends in token", "tokenizer-v2 and mytoken1 ok", "tokenizer-v2 and mytoken1 ok");
    // The same, bracketed, quoted in backticks, or after "is" or "was".
    text("a token in parentheses",
         "Invalid Refresh Token (v1.Kq3xZ9mT2pLwRs)",
         "Invalid Refresh Token (" + secret + ")");
    text("a token in brackets", "Refresh Token [v1.Kq3xZ9mT2pLwRs] revoked", "Refresh Token [" + secret + "] revoked");
    text("a token in backticks", "Invalid refresh token `v1.Kq3xZ9mT2pLwRs`", "Invalid refresh token `" + secret + "`");
    text("a token after is", "the refresh token is v1.Kq3xZ9mT2pLwRs", "the refresh token is " + secret);
    text("an access token after was",
         "access token was ya29.A0ARrdaM-x8, retry",
         "access token was " + secret + ", retry");
    text("an access token after a colon", "access token: ya29.A0ARrdaM-x8", "access token: " + secret);
    text("a code in parentheses", "Token (482913) has expired", "Token (" + secret + ") has expired");
    text("a one-time password", "OTP 583920 has expired", "OTP " + secret + " has expired");
    text("a one-time password after is", "Your otp is 58392011.", "Your otp is " + secret + ".");
    text("a one-time password in backticks", "OTP: `583920`", "OTP: `" + secret + "`");
    text("a verification code after is",
         "verification code is 5839201 (sent)",
         "verification code is " + secret + " (sent)");
    text("a one-time code", "one-time code 583920 rejected", "one-time code " + secret + " rejected");
    text("a passcode", "Passcode #583920 was already used", "Passcode #" + secret + " was already used");
    text("a token after is and a colon", "The refresh token is: v1.Kq3xZ9mT2pLwRs", "The refresh token is: " + secret);
    text("a token in braces", "Refresh Token {v1.Kq3xZ9mT2pLwRs}", "Refresh Token {" + secret + "}");
    text("a token in parentheses with blanks",
         "Refresh Token ( v1.Kq3xZ9mT2pLwRs ) revoked",
         "Refresh Token ( " + secret + " ) revoked");
    text("a one-time password in words",
         "one-time password 583920 rejected",
         "one-time password " + secret + " rejected");
    text("a PIN", "PIN 583920 is wrong", "PIN " + secret + " is wrong");
    text("a PIN, a password and a code that hold no secret",
         "PIN required; password too short; code 404; spin 583920",
         "PIN required; password too short; code 404; spin 583920");
    text("ordinary words and numbers stay",
         "Token expired; refresh token expired. Refresh Token (expired). The refresh token is invalid. "
         "HTTP code 404, OTP expired, your OTP is on its way, code sent on 2026-12-14 to site "
         "64f1a2b3c4d5e6f7a8b9c0d1. The access token was re-issued; the token is non-existent.",
         "Token expired; refresh token expired. Refresh Token (expired). The refresh token is invalid. "
         "HTTP code 404, OTP expired, your OTP is on its way, code sent on 2026-12-14 to site "
         "64f1a2b3c4d5e6f7a8b9c0d1. The access token was re-issued; the token is non-existent.");
    // Token members of JSON, plain or inside a JSON string.
    text("session answer",
         "{\"access_token\":\"abc\",\"token_type\":\"bearer\",\"expires_in\":3600,\"refresh_token\":\"r-1\"}",
         "{\"access_token\":\"" + secret + "\",\"token_type\":\"bearer\",\"expires_in\":3600,\"refresh_token\":\"" + secret
             + "\"}");
    text("token member with spaces", "{ \"token\" : \"123456\" }", "{ \"token\" : \"" + secret + "\" }");
    text("token member inside a JSON string",
         "\"body\":\"{\\\"provider_token\\\":\\\"gho_abc\\\"}\"",
         "\"body\":\"{\\\"provider_token\\\":\\\"" + secret + "\\\"}\"");
    text("a URL-encoded token member",
         "payload=%7B%22refresh_token%22%3A%22r-1%22%7D sent",
         "payload=%7B%22refresh_token%22%3A%22" + secret + "%22%7D sent");
    text("a URL-encoded token member with blanks, lower-case escapes",
         "%22access_token%22+%3a+%22abc%22",
         "%22access_token%22+%3a+%22" + secret + "%22");
    // A Python dictionary as a client library prints it, and keyword arguments.
    text("a dictionary in single quotes",
         "{'refresh_token': 'rt_9fK2mQ7xLp', 'token_type': 'bearer'}",
         "{'refresh_token': '" + secret + "', 'token_type': 'bearer'}");
    text("a dictionary's short token", "{'access_token': 'abc'}", "{'access_token': '" + secret + "'}");
    text("a keyword argument", "refresh(refresh_token='rt_9fK2mQ7xLp')", "refresh(refresh_token='" + secret + "')");
    text("a client secret and a password in a dictionary",
         "{'client_secret': 'cs_9fK2mQ7xLp', 'password': 'hunter2', 'grant_type': 'password'}",
         "{'client_secret': '" + secret + "', 'password': '" + secret + "', 'grant_type': 'password'}");
    text("a client secret member of JSON",
         "{\"client_secret\": \"cs_9fK2mQ7xLp\"}",
         "{\"client_secret\": \"" + secret + "\"}");
    text("a dictionary of Python 2 strings",
         "{u'refresh_token': u'rt_9fK2mQ7xLp'}",
         "{u'refresh_token': u'" + secret + "'}");
    text("token members that hold no token",
         "{\"token_type\":\"bearer\",\"tokens\":[\"a\"],\"token\":\"\"}",
         "{\"token_type\":\"bearer\",\"tokens\":[\"a\"],\"token\":\"\"}");
    // Secret API keys, case-sensitive, at least 8 characters after the prefix.
    text("secret key", "key sk-ant-api03_AbC-123 rejected", "key " + secret + " rejected");
    text("secret key too short", "sk-1234567 is short", "sk-1234567 is short");
    text("secret key is case-sensitive", "SK-abcdefghij", "SK-abcdefghij");
    // The backend's secret keys, but not its publishable ones.
    text("backend secret key",
         "apikey sb_secret_N7UND0UgjKTVK-Uodkm0Hg_xSvEMPvz refused",
         "apikey " + secret + " refused");
    text("publishable key unchanged", "sb_publishable_abc123", "sb_publishable_abc123");
    text("secret key prefix alone", "keys start with sb_secret_", "keys start with sb_secret_");
    // Tokens of a provider's own shape, wherever they stand.
    text("a Slack token", "Slack said invalid_auth for xoxb-2345678901-1234567890123-AbCdEfGhIjKlMnOpQrStUvWx",
         "Slack said invalid_auth for " + secret);
    text("GitHub tokens",
         "GitHub rejected ghp_16C7e42F292c6912E7710c838347Ae178B4a (bad credentials), then "
         "github_pat_11ABCDEFG0123456789_abcdefghijklmnopqrstuvwxyzABCDEF",
         "GitHub rejected " + secret + " (bad credentials), then " + secret);
    text("other providers' keys",
         "glpat-AbCdEfGhIjKlMnOpQrSt; AIzaSyA1b2C3d4E5f6G7h8I9j0KlMnOpQrStUvW; sk_live_4eC39HqLyjWDarjtT1zdp7dc; "
         "npm_AbCdEfGhIjKlMnOpQrStUvWxYz0123456789; hf_AbCdEfGhIjKlMnOpQrStUvWxYzAbCdEfGh; pk_live_4eC39HqLyjWDarjtT1zdp7dc",
         secret + "; " + secret + "; " + secret + "; " + secret + "; " + secret + "; pk_live_4eC39HqLyjWDarjtT1zdp7dc");
    text("an AWS access key id with its secret",
         "using AKIAIOSFODNN7EXAMPLE wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY\n"
         "aws_access_key_id = ASIAIOSFODNN7EXAMPLE\naws_secret_access_key = wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY",
         "using " + secret + " " + secret + "\naws_access_key_id = " + secret + "\naws_secret_access_key = " + secret);
    // A command line quoted in a message loses what its arguments would lose on a card; its
    // settings, and a commit's id in a sentence, stay.
    text("a command line in a message",
         "Command failed: `mysql --password hunter2 -h db.example -uroot -pS3cretPw app`; "
         "curl -u ada:hunter2 -k k3yV4lue9 https://h.example/",
         "Command failed: `mysql --password " + secret + " -h db.example -uroot -p" + secret + " app`; "
         "curl -u ada:" + secret + " -k " + secret + " https://h.example/");
    text("settings of a command line and a commit's id stay beside its secret",
         "npx -y @acme/mcp --api-key 3f9a8b7c --max-tokens=4096 --api-version 2024-01-01 --token-limit 4000; "
         "merged 3f9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c4d3e2f1a into main",
         "npx -y @acme/mcp --api-key " + secret + " --max-tokens=4096 --api-version 2024-01-01 --token-limit 4000; "
         "merged 3f9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c4d3e2f1a into main");
    // Webhook signing secrets.
    text("webhook secret", "whsec_MfKQ9r8GKY1 (set)", secret + " (set)");
    text("webhook prefix alone", "whsec_ is empty", "whsec_ is empty");
    // Bearer credentials, always written back with a capital B.
    text("header line, lower case", "Authorization: bearer abc.def", "Authorization: " + bearer);
    text("bearer ends at a quote", "'Bearer  tok123' sent", "'" + bearer + "' sent");
    text("bearer across a line break", "BEARER\ntok", bearer);
    text("end of a longer word", "xbearer tok", "x" + bearer);
    // Compact JSON Web Tokens.
    text("token", "token " + jwt + " expired", "token " + secret + " expired");
    text("three dotted parts without the token opening",
         "abcdefghijklmnop.abcdefgh.abcdefgh",
         "abcdefghijklmnop.abcdefgh.abcdefgh");
    text("token segment too short", "eyJhbGciOiJI.abcd.efghi", "eyJhbGciOiJI.abcd.efghi");
    // A lone surrogate anywhere must not switch the rules off; it is replaced on the way.
    const QChar high(0xD800);
    const QChar low(0xDC00);
    text("lone high surrogate before a bearer",
         QString(high) + " Authorization: Bearer " + jwt,
         QStringLiteral("\uFFFD Authorization: ") + bearer);
    text("lone low surrogate after a key", "sk-abcdefgh1 " + QString(low), secret + QStringLiteral(" \uFFFD"));
    text("pairs kept", QStringLiteral("\U0001F510 sk-abcdefgh1"), QStringLiteral("\U0001F510 ") + secret);
    // Credentials of an address that none of the rules above takes whole: only they go.
    text("an address's password and key",
         "Fetch https://ada:hunter2@h.example/p?apiKey=k1&limit=10 failed",
         "Fetch https://ada:" + secret + "@h.example/p?apiKey=" + secret + "&limit=10 failed");
    text("an address's settings of a credential stay",
         "Fetch https://h.example/p?token_type=bearer&key_id=k-17&limit=10 failed",
         "Fetch https://h.example/p?token_type=bearer&key_id=k-17&limit=10 failed");
    // The order: an address is taken whole before a token inside it could be.
    text("token inside an address", "https://h.example/cb?access_token=" + jwt, url);
    text("bearer before a token", "Bearer " + jwt, bearer);
    text("several in one sentence",
         "sk-abcdefgh1 and whsec_x1 and " + jwt,
         secret + " and " + secret + " and " + secret);

    // A header line names its credential: the scheme stays, the credential goes, also a list of
    // cookies or a digest's fields.
    text("a key header", "X-Api-Key: 4f9a8b7c6d5e was refused", "X-Api-Key: " + secret + " was refused");
    text("headers in any case, closed up, attached to curl's -H",
         "x-api-key:4f9a8b7c6d5e; curl -HX-Auth-Token:abc123 -H 'PRIVATE-TOKEN: glpat-abc'",
         "x-api-key:" + secret + "; curl -HX-Auth-Token:" + secret + " -H 'PRIVATE-TOKEN: " + secret + "'");
    text("an authorization header of each scheme",
         "Authorization: Basic YWRhOnB3== | Proxy-Authorization: basic YWRh | AUTHORIZATION: Token abc123 | "
         "Authorization: Digest username=\"ada\", response=\"6629fae4\"",
         "Authorization: Basic " + secret + " | Proxy-Authorization: basic " + secret + " | AUTHORIZATION: Token " + secret
             + " | Authorization: Digest " + secret);
    text("a cookie header", "Cookie: sid=abc123; theme=dark sent", "Cookie: " + secret + " sent");
    text("headers that hold no credential stay",
         "Token-Type: bearer; Content-Type: application/json; Key-Id: k-17; Accept: */*",
         "Token-Type: bearer; Content-Type: application/json; Key-Id: k-17; Accept: */*");
    // A JSON or Python member named like any credential, however deep and however quoted.
    text("a key member of JSON", "config {\"apiKey\": \"4f9a8b7c6d5e\"} refused", "config {\"apiKey\": \"" + secret
        + "\"} refused");
    text("a header nested in JSON",
         "{\"headers\":{\"Authorization\":\"Basic YWRhOnB3\",\"X-Api-Key\":\"k1\",\"Accept\":\"*/*\"}}",
         "{\"headers\":{\"Authorization\":\"" + secret + "\",\"X-Api-Key\":\"" + secret + "\",\"Accept\":\"*/*\"}}");
    text("key members in a dictionary and escaped in a string",
         "{'api_key': 'abc'} and \"{\\\"privateKey\\\":\\\"pk1\\\"}\"",
         "{'api_key': '" + secret + "'} and \"{\\\"privateKey\\\":\\\"" + secret + "\\\"}\"");
    text("a quoted value that escapes its quote",
         "{\"password\": \"ab\\\"cd\", 'token': 'it\\'s'}",
         "{\"password\": \"" + secret + "\", 'token': '" + secret + "'}");
    text("a number as a credential's value", "{\"password\": 20241022, \"port\": 8080}", "{\"password\": " + secret
        + ", \"port\": 8080}");
    text("members that name a credential's setting stay",
         "{\"tokenLimit\":4000,\"authMethod\":\"oauth\",\"key_id\":\"k-17\",\"model\":\"claude-3-5-sonnet-20241022\"}",
         "{\"tokenLimit\":4000,\"authMethod\":\"oauth\",\"key_id\":\"k-17\",\"model\":\"claude-3-5-sonnet-20241022\"}");
    // Words between the token's name and the token, and a code before the word that names it.
    text("a token after words and a colon", "Refresh token expired: v1.Kq3xZ9mT2pLwRs", "Refresh token expired: " + secret);
    text("a token after more words",
         "access token has been revoked: ya29.A0ARrdaM-x8 | OTP no longer valid: 583922",
         "access token has been revoked: " + secret + " | OTP no longer valid: " + secret);
    text("a code before its word",
         "583922 is not a valid code. 58392011 was your one-time password; 5839201: not a valid OTP",
         secret + " is not a valid code. " + secret + " was your one-time password; " + secret + ": not a valid OTP");
    text("words and numbers near a token or a code stay",
         "Refresh token expired on 2026-12-14. Token expires at: 2026-12-14T10:00:00Z. Token was rejected: Already Used. "
         "404 is not a valid code. 1234567 is not a valid page. Order 583922 has error code 5.",
         "Refresh token expired on 2026-12-14. Token expires at: 2026-12-14T10:00:00Z. Token was rejected: Already Used. "
         "404 is not a valid code. 1234567 is not a valid page. Order 583922 has error code 5.");
    // Parameters named like any credential, bracketed, or after a second "?", outside an address.
    text("bare credentials of any name",
         "api_key=abc password=hunter2 auth[token]=t1 credentials[password]=pw",
         "api_key=" + secret + " password=" + secret + " auth[token]=" + secret + " credentials[password]=" + secret);
    text("a parameter after a second question mark",
         "GET /login?next=/cb?apiKey=abc failed; GET /login?next=%2Fcb%3Fapi_key%3Dabc%26x%3D1",
         "GET /login?next=/cb?apiKey=" + secret + " failed; GET /login?next=%2Fcb%3Fapi_key%3D" + secret + "%26x%3D1");
    text("codes that are no sign-in's stay",
         "exit_code=0 status_code=401 --country-code=US error-code=E42 zipcode_hint=5",
         "exit_code=0 status_code=401 --country-code=US error-code=E42 zipcode_hint=5");
    text("codes of a sign-in", "device_code=d1 auth_code=a1 verification_code=583922",
         "device_code=" + secret + " auth_code=" + secret + " verification_code=" + secret);
    text("a count or a state named like a credential stays", "posting skipped_drift: auth=2 alert=2 key=0",
         "posting skipped_drift: auth=2 alert=2 key=0");
    text("a password is longer than a count", "password=4821 auth=a1", "password=" + secret + " auth=" + secret);
    // The first pass's markers must not read as new secrets to the second.
    text("an address with a parameter before its path", "t://&Auth=/&:p@", "t://&Auth=/&:p@");
    // A long value is read to its end, and the rule goes on to the secrets after it.
    const QString longNote = u"lorem ipsum "_s.repeated(2500);
    text("members after a long value", "{\"note\": \"" + longNote + "\", \"password\": \"hunter2\"}",
         "{\"note\": \"" + longNote + "\", \"password\": \"" + secret + "\"}");
    const QString longTrace = u"0af7651916cd43dd8448eb211c80319c-"_s.repeated(800);
    text("headers after a long header", "X-Trace: " + longTrace + " X-Api-Key: k1", "X-Trace: " + longTrace + " X-Api-Key: " + secret);

    // The credentials of web addresses, as a card shows them.
    address("api_key",
            "https://mcp.example.com/sse?api_key=abc123&format=json",
            "https://mcp.example.com/sse?api_key=" + secret + "&format=json");
    address("apiKey",
            "https://mcp.example.com/mcp?region=eu&apiKey=AbC-123",
            "https://mcp.example.com/mcp?region=eu&apiKey=" + secret);
    address("access_key",
            "https://h.example/p?access_key=AKIA1&x=1",
            "https://h.example/p?access_key=" + secret + "&x=1");
    address("token", "https://h.example/p?token=t1", "https://h.example/p?token=" + secret);
    address("several, any case",
            "https://h.example/p?KEY=1&Client-Secret=2&X-Amz-Signature=3&sig=4&password=5",
            "https://h.example/p?KEY=" + secret + "&Client-Secret=" + secret + "&X-Amz-Signature=" + secret + "&sig="
                + secret + "&password=" + secret);
    address("in the fragment",
            "https://h.example/cb#access_token=abc&state=1",
            "https://h.example/cb#access_token=" + secret + "&state=1");
    address("an empty value stays", "https://h.example/p?token=&x=1", "https://h.example/p?token=&x=1");
    address("a password", "https://ada:hunter2@mcp.example.com/mcp", "https://ada:" + secret + "@mcp.example.com/mcp");
    address("a password holding @ and :",
            "wss://ada:p@ss:w0rd@h.example:8443/ws",
            "wss://ada:" + secret + "@h.example:8443/ws");
    // The user part runs to the first ":" of everything before the last "@", as a browser reads it.
    address("a user named by an e-mail address",
            "https://ada@corp.example:hunter2@mcp.example.net/mcp?x=1",
            "https://ada@corp.example:" + secret + "@mcp.example.net/mcp?x=1");
    address("an @ in the user and a port, but no password",
            "https://ada@corp.example@h.example:8443/p",
            "https://ada@corp.example@h.example:8443/p");
    address("in a sentence, up to a blank or a quote",
            "Fetch 'https://ada:pw@h.example/p?apiKey=k1' failed; see https://h.example/?token=t2 now",
            "Fetch 'https://ada:" + secret + "@h.example/p?apiKey=" + secret + "' failed; see https://h.example/?token="
                + secret + " now");
    address("nothing secret",
            "https://ada@h.example:8080/users/@ada/p:1?limit=10&monkey=1&keyboard=us&tokens=2&no_auth=1#top",
            "https://ada@h.example:8080/users/@ada/p:1?limit=10&monkey=1&keyboard=us&tokens=2&no_auth=1#top");
    address("parameters outside an address", "see ?api_key=abc", "see ?api_key=abc");
    // A state only ties an answer to its request.
    address("the parameters of a sign-in",
            "https://h.example/cb?session=s1&code=c1&state=x1&user_code=u1&page=2",
            "https://h.example/cb?session=" + secret + "&code=" + secret + "&state=x1&user_code=" + secret + "&page=2");
    address("more names of a credential",
            "https://h.example/p?pass=1&appkey=2&privatekey=3&jwt=4&bearer=5&sessionid=6&session_id=7&JSESSIONID=8",
            "https://h.example/p?pass=" + secret + "&appkey=" + secret + "&privatekey=" + secret + "&jwt=" + secret
                + "&bearer=" + secret + "&sessionid=" + secret + "&session_id=" + secret + "&JSESSIONID=" + secret);
    address("a percent-encoded name",
            "https://h.example/p?api%5Fkey=k1&x=1",
            "https://h.example/p?api%5Fkey=" + secret + "&x=1");
    address("parameters after a semicolon",
            "https://h.example/p?x=1;token=t1;y=2 https://h.example/p;jsessionid=ABC123",
            "https://h.example/p?x=1;token=" + secret + ";y=2 https://h.example/p;jsessionid=" + secret);
    address("a token as the user",
            "https://ghp_16C7e42F292c6912E7710c838347Ae178B4a@github.com/ada/repo.git",
            "https://" + secret + "@github.com/ada/repo.git");
    address("a plain user stays", "https://deploy@h.example/p", "https://deploy@h.example/p");
    address("settings of a credential stay",
            "https://h.example/cb?token_type=bearer&auth_mode=oauth2&key_id=k-17&tokenLimit=4000&keyPrefix=app_",
            "https://h.example/cb?token_type=bearer&auth_mode=oauth2&key_id=k-17&tokenLimit=4000&keyPrefix=app_");

    // A parameter after a second "?", also percent-encoded, and a name in brackets.
    address("a parameter after a second question mark",
            "https://h.example/login?next=/cb?apiKey=abc&x=1 https://h.example/login?next=%2Fcb%3Fapi_key%3Dabc%26x%3D1",
            "https://h.example/login?next=/cb?apiKey=" + secret + "&x=1 https://h.example/login?next=%2Fcb%3Fapi_key%3D" + secret
                + "%26x%3D1");
    address("names in brackets", "https://h.example/p?auth[token]=abc&auth%5Bkey%5D=def&page=2",
            "https://h.example/p?auth[token]=" + secret + "&auth%5Bkey%5D=" + secret + "&page=2");
    // A key handed over as JSON in the query, as written or percent-encoded.
    address("a key member in the query",
            "https://h.example/mcp?config={\"apiKey\":\"abc\",\"region\":\"eu\"}",
            "https://h.example/mcp?config={\"apiKey\":\"" + secret + "\",\"region\":\"eu\"}");
    address("a percent-encoded key member in the query",
            "https://h.example/mcp?config=%7B%22apiKey%22%3A%22abc%22%2C%22region%22%3A%22eu%22%7D",
            "https://h.example/mcp?config=%7B%22apiKey%22%3A%22" + secret + "%22%2C%22region%22%3A%22eu%22%7D");
    // A key in the path, but not an object's id, a model's name or a path of words.
    address("a key in the path", "https://actions.example/mcp/3f9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c/sse",
            "https://actions.example/mcp/" + secret + "/sse");
    address("a host is shown whole", "https://acme-git-main-4f9a8b7c6d-studio.vercel.example/mcp",
            "https://acme-git-main-4f9a8b7c6d-studio.vercel.example/mcp");
    address("ids, names and words in the path stay",
            "https://api.webflow.com/v2/sites/64f1a2b3c4d5e6f7a8b9c0d1/pages https://h.example/models/claude-3-5-sonnet-20241022 "
            "https://h.example/projects/acme-site/v2/content",
            "https://api.webflow.com/v2/sites/64f1a2b3c4d5e6f7a8b9c0d1/pages https://h.example/models/claude-3-5-sonnet-20241022 "
            "https://h.example/projects/acme-site/v2/content");
    // Before its path an address has no parameters: the first pass's marker would read as a
    // password to the second.
    address("an address with a parameter before its path", "t://&Auth=/&:p@", "t://&Auth=/&:p@");
    const QString longState = u"consent"_s.repeated(10000);
    address("parameters after a long parameter", "https://h.example/cb?data=" + longState + "&token=t1",
            "https://h.example/cb?data=" + longState + "&token=" + secret);

    // The arguments of a command.
    arguments("harmless arguments stay",
              QStringList{u"-y"_s, u"@modelcontextprotocol/server-filesystem"_s, u"/home/ada/projects"_s, u"--port"_s,
                          u"8080"_s, u"--monkey"_s, u"banana"_s, u"https://mcp.example.com/sse"_s},
              QStringList{u"-y"_s, u"@modelcontextprotocol/server-filesystem"_s, u"/home/ada/projects"_s, u"--port"_s,
                          u"8080"_s, u"--monkey"_s, u"banana"_s, u"https://mcp.example.com/sse"_s});
    arguments("an option's value in the next argument",
              QStringList{u"--api-key"_s, u"abc def"_s, u"--TOKEN"_s, u"t1"_s, u"--client_secret"_s, u"s"_s,
                          u"--password"_s, u"p"_s},
              QStringList{u"--api-key"_s, secret, u"--TOKEN"_s, secret, u"--client_secret"_s, secret, u"--password"_s, secret});
    arguments("an option's or a variable's value after =",
              QStringList{u"--api-key=abc"_s, u"GITHUB_PERSONAL_ACCESS_TOKEN=ghp_16C7e42F292c6912E7710c838347Ae178B4a"_s,
                          u"DB_PASSWORD=hunter2"_s, u"MODE=dev"_s},
              QStringList{"--api-key=" + secret, "GITHUB_PERSONAL_ACCESS_TOKEN=" + secret, "DB_PASSWORD=" + secret,
                          u"MODE=dev"_s});
    arguments("a header in one argument",
              QStringList{u"--header"_s, u"Authorization: Bearer abc.def"_s, u"-H"_s, u"X-Api-Key:k1"_s, u"-H"_s,
                          u"Accept: text/plain"_s},
              QStringList{u"--header"_s, "Authorization: " + secret, u"-H"_s, "X-Api-Key:" + secret, u"-H"_s,
                          u"Accept: text/plain"_s});
    arguments("a header inside an option",
              QStringList{u"--header=Authorization: Basic YWRhOnB3"_s},
              QStringList{"--header=Authorization: " + secret});
    arguments("a header split over arguments",
              QStringList{u"--header"_s, u"Authorization:"_s, u"Bearer"_s, u"tok"_s, u"x-api-key:"_s, u"k"_s, u"next"_s},
              QStringList{u"--header"_s, u"Authorization:"_s, u"Bearer"_s, secret, u"x-api-key:"_s, secret, u"next"_s});
    arguments("token-shaped arguments",
              QStringList{u"0123456789abcdef0123456789abcdef"_s, u"ghp_16C7e42F292c6912E7710c838347Ae178B4a"_s,
                          u"sk-ant-api03-abcdefgh"_s, u"mcp-server-postgres"_s},
              QStringList{secret, secret, secret, u"mcp-server-postgres"_s});
    arguments("a key option at the end", QStringList{u"serve"_s, u"--key"_s}, QStringList{u"serve"_s, u"--key"_s});
    arguments("flags that take no value",
              QStringList{u"--no-auth"_s, u"/home/ada/site"_s, u"--use-auth"_s, u"--port"_s, u"8080"_s},
              QStringList{u"--no-auth"_s, u"/home/ada/site"_s, u"--use-auth"_s, u"--port"_s, u"8080"_s});
    arguments("camelCase and closed-up options",
              QStringList{u"--accessToken"_s, u"a1"_s, u"--authToken=a2"_s, u"--clientSecret"_s, u"a3"_s, u"--authtoken"_s,
                          u"a4"_s, u"--apiKey=a5"_s, u"--githubPersonalAccessToken"_s, u"a6"_s},
              QStringList{u"--accessToken"_s, secret, "--authToken=" + secret, u"--clientSecret"_s, secret,
                          u"--authtoken"_s, secret, "--apiKey=" + secret, u"--githubPersonalAccessToken"_s, secret});
    arguments("kebab-case options",
              QStringList{u"--access-token=a1"_s, u"--auth-token"_s, u"a2"_s, u"--client-secret=a3"_s},
              QStringList{"--access-token=" + secret, u"--auth-token"_s, secret, "--client-secret=" + secret});
    arguments("a personal access token",
              QStringList{u"--pat"_s, u"ghp_abc"_s, u"--pat=ghp_def"_s, u"GITHUB_PAT=ghp_ghi"_s},
              QStringList{u"--pat"_s, secret, "--pat=" + secret, "GITHUB_PAT=" + secret});
    arguments("a cookie header",
              QStringList{u"-H"_s, u"Cookie: sid=abc123; theme=dark"_s, u"--header=cookie:sid=1"_s, u"Cookie:"_s, u"sid=2"_s},
              QStringList{u"-H"_s, "Cookie: " + secret, "--header=cookie:" + secret, u"Cookie:"_s, secret});
    arguments("addresses with a key or a password",
              QStringList{u"https://mcp.example.com/sse?apiKey=abc"_s, u"--url=https://h.example/mcp?access_key=k&v=2"_s,
                          u"https://ada:hunter2@h.example/mcp"_s},
              QStringList{"https://mcp.example.com/sse?apiKey=" + secret, "--url=https://h.example/mcp?access_key="
                  + secret + "&v=2", "https://ada:" + secret + "@h.example/mcp"});
    // "-k" hands over a key in some tools, but lets curl skip certificate checks, and names a
    // sort field or a test expression in others: only a value shaped like a key goes.
    arguments("-k with a key",
              QStringList{u"-k"_s, u"k3yV4lue9"_s, u"-k"_s, u"0123456789abcdef"_s},
              QStringList{u"-k"_s, secret, u"-k"_s, secret});
    arguments("-k with no key",
              QStringList{u"-k"_s, u"https://h.example/sse"_s, u"-k"_s, u"-v"_s, u"-k"_s, u"2,2n"_s, u"-k"_s,
                          u"test_login"_s, u"-k"_s, u"uvicorn.workers.UvicornWorker"_s, u"-k"_s, u"./certs/key1.pem"_s,
                          u"-ksSL"_s, u"-k"_s},
              QStringList{u"-k"_s, u"https://h.example/sse"_s, u"-k"_s, u"-v"_s, u"-k"_s, u"2,2n"_s, u"-k"_s,
                          u"test_login"_s, u"-k"_s, u"uvicorn.workers.UvicornWorker"_s, u"-k"_s, u"./certs/key1.pem"_s,
                          u"-ksSL"_s, u"-k"_s});
    arguments("-k with its key attached",
              QStringList{u"-k=k3yV4lue9"_s, u"-kk3yV4lue9=="_s, u"-k=2,2n"_s, u"-ksSL"_s, u"-kubeconfig=/srv/kube/config2"_s},
              QStringList{"-k=" + secret, "-k" + secret, u"-k=2,2n"_s, u"-ksSL"_s, u"-kubeconfig=/srv/kube/config2"_s});
    arguments("a user and password",
              QStringList{u"-u"_s, u"ada:hunter2"_s, u"--user"_s, u"ada:p:w"_s, u"--user=ada:pw"_s},
              QStringList{u"-u"_s, "ada:" + secret, u"--user"_s, "ada:" + secret, "--user=ada:" + secret});
    arguments("-u with no password",
              QStringList{u"-u"_s, u"server.py"_s, u"-u"_s, u"ada"_s, u"-u"_s, u"1000:1000"_s, u"-u"_s,
                          u"https://h.example/mcp"_s},
              QStringList{u"-u"_s, u"server.py"_s, u"-u"_s, u"ada"_s, u"-u"_s, u"1000:1000"_s, u"-u"_s,
                          u"https://h.example/mcp"_s});
    arguments("cookies",
              QStringList{u"-b"_s, u"sid=abc123"_s, u"--cookie"_s, u"sid=abc123; theme=dark"_s, u"-b"_s, u"0.0.0.0:8000"_s,
                          u"-b"_s, u"cookies.txt"_s},
              QStringList{u"-b"_s, secret, u"--cookie"_s, secret, u"-b"_s, u"0.0.0.0:8000"_s, u"-b"_s, u"cookies.txt"_s});
    arguments("a passphrase, a JSON Web Token, a bearer",
              QStringList{u"--passphrase"_s, u"correct horse"_s, u"--jwt"_s, u"j1"_s, u"--bearer=b1"_s},
              QStringList{u"--passphrase"_s, secret, u"--jwt"_s, secret, "--bearer=" + secret});
    arguments("a connection string",
              QStringList{u"Server=db.example;User Id=ada;Password=hunter2;Database=app"_s,
                          u"--connection-string=Server=db.example;Uid=ada;Pwd=hunter2"_s},
              QStringList{"Server=db.example;User Id=ada;Password=" + secret + ";Database=app",
                          "--connection-string=Server=db.example;Uid=ada;Pwd=" + secret});
    arguments("settings of a credential stay",
              QStringList{u"--tokenLimit"_s, u"4000"_s, u"--authMethod"_s, u"oauth"_s, u"--keyPrefix"_s, u"app_"_s,
                          u"--token-type=bearer"_s, u"--key-file"_s, u"./certs/key.pem"_s, u"--max-token-count"_s, u"8"_s},
              QStringList{u"--tokenLimit"_s, u"4000"_s, u"--authMethod"_s, u"oauth"_s, u"--keyPrefix"_s, u"app_"_s,
                          u"--token-type=bearer"_s, u"--key-file"_s, u"./certs/key.pem"_s, u"--max-token-count"_s, u"8"_s});
    arguments("an address keeps its host and path",
              QStringList{u"https://mcp.example.com/sse?token=t1&region=eu"_s, u"--url=https://h.example/mcp?key=k1"_s,
                          u"https://h.example/mcp?session=s1"_s},
              QStringList{"https://mcp.example.com/sse?token=" + secret + "&region=eu", "--url=https://h.example/mcp?key="
                  + secret, "https://h.example/mcp?session=" + secret});
    arguments("other options stay",
              QStringList{u"--port"_s, u"8080"_s, u"--verbose"_s, u"-p"_s, u"3000"_s, u"/home/ada/keys"_s,
                          u"--max-tokens"_s, u"100"_s, u"--keyboard"_s, u"us"_s, u"--no-auth"_s, u"--noAuth"_s, u"/srv/site"_s},
              QStringList{u"--port"_s, u"8080"_s, u"--verbose"_s, u"-p"_s, u"3000"_s, u"/home/ada/keys"_s,
                          u"--max-tokens"_s, u"100"_s, u"--keyboard"_s, u"us"_s, u"--no-auth"_s, u"--noAuth"_s, u"/srv/site"_s});

    // A key handed over as JSON in one argument, the way a launcher passes a server its settings.
    arguments("a key given as JSON",
              QStringList{u"--config"_s, u"{\"apiKey\":\"4f9a8b7c6d5e\"}"_s,
                          u"--config={\"api_key\": \"4f9a8b7c6d5e\", \"region\": \"eu\"}"_s},
              QStringList{u"--config"_s, "{\"apiKey\":\"" + secret + "\"}", "--config={\"api_key\": \"" + secret
                  + "\", \"region\": \"eu\"}"});
    arguments("a header nested in JSON",
              QStringList{u"{\"headers\":{\"Authorization\":\"Basic YWRhOnB3\"}}"_s,
                          u"{\"env\":{\"GITHUB_TOKEN\":\"gho_abc\",\"LOG_LEVEL\":\"info\"}}"_s},
              QStringList{"{\"headers\":{\"Authorization\":\"" + secret + "\"}}", "{\"env\":{\"GITHUB_TOKEN\":\"" + secret
                  + "\",\"LOG_LEVEL\":\"info\"}}"});
    arguments("JSON in single quotes, escaped in a string, with a number",
              QStringList{u"{'apiKey': 'abc'}"_s, u"\"{\\\"X-Api-Key\\\":\\\"abc\\\"}\""_s, u"{\"password\": 20241022}"_s},
              QStringList{"{'apiKey': '" + secret + "'}", "\"{\\\"X-Api-Key\\\":\\\"" + secret + "\\\"}\"",
                          "{\"password\": " + secret + "}"});
    arguments("JSON settings stay",
              QStringList{u"{\"tokenLimit\":4000,\"authMethod\":\"oauth\",\"token_type\":\"bearer\","
                          u"\"siteId\":\"64f1a2b3c4d5e6f7a8b9c0d1\"}"_s},
              QStringList{u"{\"tokenLimit\":4000,\"authMethod\":\"oauth\",\"token_type\":\"bearer\","
                          u"\"siteId\":\"64f1a2b3c4d5e6f7a8b9c0d1\"}"_s});
    // curl's -H with its header attached.
    arguments("-H with its header attached",
              QStringList{u"-HX-Api-Key: abc"_s, u"-Hx-api-key:abc"_s, u"-HAuthorization: Bearer abc.def"_s,
                          u"-HProxy-Authorization: Basic YWRhOnB3"_s, u"-HAccept: text/plain"_s},
              QStringList{"-HX-Api-Key: " + secret, "-Hx-api-key:" + secret, "-HAuthorization: " + secret,
                          "-HProxy-Authorization: " + secret, u"-HAccept: text/plain"_s});
    // MySQL takes its password attached to -p; -P is its port, and -p alone asks for the password,
    // so what follows it is the database.
    arguments("a password attached to -p",
              QStringList{u"-uroot"_s, u"-pSECRET"_s, u"-ps3cr3t!x"_s},
              QStringList{u"-uroot"_s, "-p" + secret, "-p" + secret});
    arguments("-p and -P with no password",
              QStringList{u"-P3306"_s, u"-P"_s, u"3306"_s, u"-p"_s, u"mydb"_s, u"-p3000"_s, u"-p8080:80"_s, u"-pv"_s,
                          u"-p@acme/mcp-server"_s, u"-pno:cacheprovider"_s, u"--port=3306"_s},
              QStringList{u"-P3306"_s, u"-P"_s, u"3306"_s, u"-p"_s, u"mydb"_s, u"-p3000"_s, u"-p8080:80"_s, u"-pv"_s,
                          u"-p@acme/mcp-server"_s, u"-pno:cacheprovider"_s, u"--port=3306"_s});
    arguments("a parameter after a second question mark",
              QStringList{u"https://h.example/login?next=/cb?apiKey=abc&x=1"_s,
                          u"--url=https://h.example/login?next=%2Fcb%3Fapi_key%3Dabc"_s},
              QStringList{"https://h.example/login?next=/cb?apiKey=" + secret + "&x=1",
                          "--url=https://h.example/login?next=%2Fcb%3Fapi_key%3D" + secret});
    arguments("names in brackets",
              QStringList{u"auth[token]=abc"_s, u"--data"_s, u"user=ada&credentials[password]=pw&x=1"_s, u"--auth[key]=k1"_s},
              QStringList{"auth[token]=" + secret, u"--data"_s, "user=ada&credentials[password]=" + secret + "&x=1",
                          "--auth[key]=" + secret});
    // A key written onto an option's or a header's name.
    arguments("a key glued into a name",
              QStringList{u"--api-key3f9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c"_s, u"--ghp_16C7e42F292c6912E7710c838347Ae178B4a"_s,
                          u"3f9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c: 1"_s, u"-HX-Key3f9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c: 1"_s},
              QStringList{"--" + secret, "--" + secret, secret + ": 1", "-" + secret + ": 1"});
    // Settings a user needs to read, though a credential's word or "code" is in their names, and
    // values that only look like keys: an object's id, a model's name, a path of words.
    arguments("settings and names that are no secret",
              QStringList{u"--exit-code=0"_s, u"--country-code=US"_s, u"--cookie-jar"_s, u"cookies.txt"_s,
                          u"--signature-version"_s, u"v4"_s, u"--token-env"_s, u"GITHUB_TOKEN"_s, u"--model"_s,
                          u"claude-3-5-sonnet-20241022"_s, u"--site"_s, u"64f1a2b3c4d5e6f7a8b9c0d1"_s,
                          u"SITE_ID=64f1a2b3c4d5e6f7a8b9c0d1"_s, u"projects/acme-site/v2/content"_s},
              QStringList{u"--exit-code=0"_s, u"--country-code=US"_s, u"--cookie-jar"_s, u"cookies.txt"_s,
                          u"--signature-version"_s, u"v4"_s, u"--token-env"_s, u"GITHUB_TOKEN"_s, u"--model"_s,
                          u"claude-3-5-sonnet-20241022"_s, u"--site"_s, u"64f1a2b3c4d5e6f7a8b9c0d1"_s,
                          u"SITE_ID=64f1a2b3c4d5e6f7a8b9c0d1"_s, u"projects/acme-site/v2/content"_s});
    arguments("the codes of a sign-in",
              QStringList{u"--auth-code=abc"_s, u"--device-code"_s, u"d-123"_s, u"--code"_s, u"583922"_s},
              QStringList{"--auth-code=" + secret, u"--device-code"_s, secret, u"--code"_s, secret});
    arguments("a provider's token under another name",
              QStringList{u"--channel"_s, u"C0123ABC"_s, u"SLACK_BOT=xoxb-2345678901-1234567890123-AbCdEfGhIjKlMnOpQrStUvWx"_s},
              QStringList{u"--channel"_s, u"C0123ABC"_s, "SLACK_BOT=" + secret});
    arguments("an address with a parameter before its path", QStringList{u"t://&Auth=/&:p@"_s},
              QStringList{u"t://&Auth=/&:p@"_s});
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(Redactor)

class tst_Redaction : public QObject
{
    Q_OBJECT

private slots:
    // Each row redacted once gives its expected text, and that text redacted again stays as it is.
    void redaction_data()
    {
        QTest::addColumn<Redactor>("redactor");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");
        for (const RedactionRow &row : redactionRows())
            QTest::newRow(row.tag.constData()) << row.redactor << row.input << row.expected;
    }

    void redaction()
    {
        QFETCH(Redactor, redactor);
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);
        const QStringList once = redacted(redactor, input);
        QCOMPARE(once, expected);
        QCOMPARE(redacted(redactor, once), once);
    }

    // Every redaction keeps what it made, whatever the input was written for: each row's input
    // through every redactor, and texts put together from the rows' pieces and the characters
    // that shape an address, a header or a JSON text.
    void redactingTwiceChangesNothing()
    {
        QStringList pieces{u"://"_s, u"@"_s, u":"_s, u"="_s, u"&"_s, u"?"_s, u"/"_s, u"#"_s, u";"_s, u"\""_s, u"'"_s,
                           u"{"_s, u"}"_s, u"["_s, u"]"_s, u" "_s, u"-"_s, u"--"_s, u"%3F"_s, u"%22"_s, u"\\\""_s,
                           QStringLiteral("\u2039redacted\u203A"), QStringLiteral("\u2039redacted URL\u203A"), u"Bearer "_s,
                           u"https://"_s, u"t://"_s, u"token"_s, u"Auth"_s, u"apiKey"_s, u"X-Api-Key"_s, u"code"_s,
                           u"583922"_s, u"v1.Kq3xZ9mT2pLwRs"_s, u"3f9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c"_s, u"-p"_s, u"-H"_s};
        QList<QStringList> inputs;
        for (const RedactionRow &row : redactionRows()) {
            inputs.append(row.input);
            for (const QString &argument : row.input)
                pieces.append(argument.split(u' ', Qt::SkipEmptyParts));
        }
        // A fixed seed: a failure names its text, and the next run meets it again.
        QRandomGenerator random(20260314);
        for (int made = 0; made < 2000; ++made) {
            QString text;
            for (int count = random.bounded(2, 7); count > 0; --count)
                text += pieces.at(random.bounded(pieces.size()));
            inputs.append({text});
            inputs.append(text.split(u' ', Qt::SkipEmptyParts));
        }
        for (const QStringList &input : std::as_const(inputs)) {
            for (const Redactor redactor : {Redactor::text, Redactor::address, Redactor::arguments}) {
                const QStringList given = redactor == Redactor::arguments ? input : QStringList{input.join(u' ')};
                const QStringList once = redacted(redactor, given);
                const QStringList twice = redacted(redactor, once);
                QVERIFY2(twice == once, qPrintable(u"%1 of %2: %3, then %4"_s.arg(int(redactor)).arg(given.join(u" | "_s),
                                                                                   once.join(u" | "_s), twice.join(u" | "_s))));
            }
        }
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
            << QByteArray("\"\\u0031\\u0032345\\u0036\" and \"cl\\u00E9\" and \"cl\\u00e9\"") << QStringList{u"123456"_s,
                                                                                                             u"clé"_s}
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
