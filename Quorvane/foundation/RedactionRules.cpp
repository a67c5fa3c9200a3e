// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/RedactionRules.h"

#include <QUrl>

#include <algorithm>

namespace RedactionRules {

QString marker()
{
    return QStringLiteral("\u2039redacted\u203A");
}

QRegularExpression pattern(const QString &text, bool ignoreCase)
{
    // Unicode properties make \s match every white-space character, not only ASCII ones.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(text, options);
}

// The parameters in which a sign-in hands over its codes, tokens, sessions and keys.
QString signInParameters()
{
    return QStringLiteral("code|device_code|user_code|client_secret|access_token|refresh_token|id_token|token|"
                          "session|key");
}

namespace {

// A parameter of an address's query, fragment or path, or of a connection string
// ("Server=…;Password=…"): its separator, name and "=" (the first group), its name (the second),
// then its value.
const QRegularExpression &parameter()
{
    static const QRegularExpression parameter = pattern(QStringLiteral(R"(([?&#;]([^=&#;]+)=)[^&#;]+)"), false);
    return parameter;
}

} // namespace

// A name that says it holds a credential, as one of its words: "api-key", "GITHUB_TOKEN",
// "clientSecret", "authtoken", "session_id", "X-Api-Key", "Cookie", "Pwd", but not "monkey",
// "max_tokens", the switch "--no-auth", which turns a thing off and takes no value, nor a setting
// of a credential: "tokenLimit", "authMethod", "keyPrefix", "token_type", "key_id", "key-file".
bool namesCredential(const QString &name)
{
    static const QRegularExpression wordBreak(QStringLiteral(R"([-_.\s]+|(?<=[a-z0-9])(?=[A-Z]))"));
    // A credential's word, or a word that ends in one when written closed up ("authtoken", "APIKEY").
    static const QRegularExpression credentialWord =
        pattern(QStringLiteral(R"(^(?:key|pwd|pass|passphrase|pat|jwt|bearer|auth|authorization|credentials?|cookie|sig|)"
                               R"(signature|.*(?:token|secret|password|passwd|apikey|appkey|accesskey|secretkey|)"
                               R"(privatekey|sessionid))$)"),
                true);
    // A word after the credential's that makes the name one of its settings: a number, a kind, or
    // where the credential is kept and how it is known, none of which is the credential itself.
    static const QRegularExpression settingWord =
        pattern(QStringLiteral(R"(^(?:limit|max|min|count|size|length|ttl|timeout|type|kind|mode|method|prefix|id|)"
                               R"(name|file|path|dir|url)$)"),
                true);
    const QStringList words = name.split(wordBreak, Qt::SkipEmptyParts);
    if (words.isEmpty() || words.constFirst().compare(u"no", Qt::CaseInsensitive) == 0)
        return false;
    // Where the last credential's word ends; one may be written apart as two ("session_id").
    qsizetype credentialEnd = -1;
    for (qsizetype at = 0; at < words.size(); ++at) {
        if (credentialWord.match(words.at(at)).hasMatch())
            credentialEnd = at + 1;
        if (at + 1 < words.size() && credentialWord.match(words.at(at) + words.at(at + 1)).hasMatch())
            credentialEnd = at + 2;
    }
    return credentialEnd >= 0 && std::none_of(words.cbegin() + credentialEnd, words.cend(), [](const QString &word) {
               return settingWord.match(word).hasMatch();
           });
}

// Long enough, of letters and digits both, and no path, file name or address: a key handed over as
// it is.
bool isTokenShaped(const QString &text)
{
    static const QRegularExpression tokenShaped =
        pattern(QStringLiteral(R"(^(?=.*[0-9])(?=.*[a-z])[a-z0-9_][a-z0-9_+/=-]{19,}$)"), true);
    return tokenShaped.match(text).hasMatch();
}

static bool namesSecretParameter(const QString &name)
{
    static const QRegularExpression signIn = pattern(QStringLiteral("^(?:%1)$").arg(signInParameters()), true);
    // A name may come percent-encoded ("api%5Fkey").
    const QString decoded = QUrl::fromPercentEncoding(name.toUtf8());
    return signIn.match(decoded).hasMatch() || namesCredential(decoded);
}

/// The text with the value of each parameter named like a secret replaced by a marker.
QString withoutSecretParameters(const QString &text)
{
    return replacedEach(text, parameter(), [](const QRegularExpressionMatch &named) {
        return namesSecretParameter(named.captured(2)) ? named.captured(1) + marker() : named.captured();
    });
}

} // namespace RedactionRules
