// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"
#include "foundation/RedactionRules.h"

#include <QUrl>

using namespace RedactionRules;

namespace {

/// The text with the value of each member of JSON or of a Python dictionary named like a
/// credential replaced, however deep it sits: "{"apiKey":"…"}", "{"headers":{"Authorization":"…"}}",
/// "{'api_key': '…'}", "{u'token': u'…'}", a JSON text inside a JSON string ("{\"apiKey\":\"…\"}")
/// or percent-encoded in an address ("%22apiKey%22%3A%22…%22"), and a number given as one
/// ("{"password": 12345678}"). A quoted value runs to its closing quote past the quotes it escapes
/// ("{"password": "a\"b"}"); one inside a JSON string ends at the first quote or backslash.
QString withoutSecretMembers(const QString &text)
{
    // The name (the first group), what leads to the value, then the value: in double or single
    // quotes, in escaped quotes, or a number. The backslashes that escape the opening quote are
    // read from the first of their run: a start at any other would read the same name after them.
    static const QRegularExpression member =
        pattern(QStringLiteral(R"(u?(?<!\\)\\*["']([^"'\\\r\n]{1,100})\\*["']\s*:\s*)"
                               R"((?:u?"\K(?:[^"\\\r\n]|\\.)++|u?'\K(?:[^'\\\r\n]|\\.)++|\\+["']\K[^"'\\]+|\K-?[0-9][0-9.]*))"),
                false);
    static const QRegularExpression encodedMember =
        pattern(QStringLiteral(R"(%22((?:[^%&#\s"'<>]|%(?!22)[0-9a-f]{2}){1,100})%22(?:%20|\+)*+%3A(?:%20|\+)*+)"
                               R"((?:%22\K[^%&#\s"'<>]+|\K-?[0-9][0-9.]*))"),
                true);
    // A string that is no secret may hold a JSON text of its own ("{"body": "{\"token\": …}"}").
    const QString plain = replacedEach(text, member, [](const QRegularExpressionMatch &found) {
        return namesCredential(found.captured(1)) ? marker() : withoutSecretMembers(found.captured());
    });
    return replacedEach(plain, encodedMember, [](const QRegularExpressionMatch &found) {
        return namesCredential(QUrl::fromPercentEncoding(found.captured(1).toUtf8())) ? marker() : found.captured();
    });
}

/// The text with the value of each parameter named like a secret replaced (see
/// namesSecretParameter()): of a query, a fragment or a path (";jsessionid=…"), also one
/// percent-encoded in another's value ("?next=%2Fcb%3Fapi_key%3D…"). A second "?" starts a
/// parameter of its own ("?next=/cb?apiKey=…").
QString withoutSecretParameters(const QString &text)
{
    // Its separator, name and "=" (the first group), its name (the second), then its value.
    static const QRegularExpression parameter =
        pattern(QStringLiteral(R"(((?:[?&#;]|%3F|%26|%23)((?:(?!%3D|%26|%3F|%23)[^=&#;?])++)(?:=|%3D))(?:(?!%26|%3F|%23)[^&#;?])++)"),
                true);
    return replacedEach(text, parameter, [](const QRegularExpressionMatch &named) {
        return namesSecretParameter(named.captured(2)) ? named.captured(1) + marker() : named.captured();
    });
}

} // namespace

QString redactAddressCredentials(const QString &text)
{
    // Where the path starts: a parameter or a "@" before it belongs to the host and its user. A
    // marker put in the path must never make its "@" read as the end of a user.
    static const QRegularExpression authority = pattern(QStringLiteral(R"(^%1:\/\/[^\/?#]*)").arg(scheme()), true);
    // As a browser reads it, the user part runs to the last "@" before the path, and its password
    // from its first ":" (a user named by an e-mail address holds an "@" of its own).
    static const QRegularExpression userPart = pattern(QStringLiteral(R"(^%1:\/\/\K[^\/?#]*(?=@))").arg(scheme()), true);
    // An address may carry a JSON text in its query, written out (where a quote ends the address)
    // or percent-encoded.
    const auto redactedOnce = [](const QString &current) {
        return replacedEach(withoutSecretMembers(current), addressPattern(), [](const QRegularExpressionMatch &found) {
            const QString address = found.captured();
            const qsizetype pathStart = authority.match(address).capturedEnd();
            const QString host = replacedEach(address.left(pathStart), userPart, [](const QRegularExpressionMatch &user) {
                const QString userInfo = user.captured();
                const qsizetype colon = userInfo.indexOf(u':');
                const QString name = userInfo.left(colon);
                // A token may stand as the user, with no password ("https://ghp_…@github.com/").
                QString kept = isTokenShaped(name) ? marker() : name;
                if (colon >= 0)
                    kept += u':' + (colon + 1 < userInfo.size() ? marker() : QString());
                return kept;
            });
            // A key may stand in the path too ("/mcp/<key>/sse"); the host stays.
            return withoutTokenRuns(host + withoutSecretParameters(address.sliced(pathStart)));
        });
    };
    return settled(withoutLoneSurrogates(text), redactedOnce);
}
