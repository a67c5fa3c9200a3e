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

QString scheme()
{
    // Each letter that starts a word in a run of a scheme's characters may start the scheme, and
    // each would read on to the run's end to find no "://" there: a run of dotted words would cost
    // the square of its length. The longest schemes in use have some 36 characters.
    return QStringLiteral("[a-z][a-z0-9+.-]{0,63}");
}

const QRegularExpression &addressPattern()
{
    static const QRegularExpression address = pattern(QStringLiteral(R"(\b%1:\/\/[^\s"'<>]+)").arg(scheme()), true);
    return address;
}

namespace {

// The words of a name in any case style: "api-key", "clientSecret", "GITHUB_TOKEN", "auth[token]".
QStringList wordsOf(const QString &name)
{
    static const QRegularExpression wordBreak(QStringLiteral(R"([-_.\s\[\]]+|(?<=[a-z0-9])(?=[A-Z]))"));
    return name.split(wordBreak, Qt::SkipEmptyParts);
}

} // namespace

bool namesCredential(const QString &name)
{
    // A credential's word, or a word that ends in one when written closed up ("authtoken", "APIKEY").
    static const QRegularExpression credentialWord =
        pattern(QStringLiteral(R"(^(?:key|pwd|pass|passphrase|pat|jwt|bearer|auth|authorization|credentials?|cookie|sig|)"
                               R"(signature|.*(?:token|secret|password|passwd|apikey|appkey|accesskey|secretkey|)"
                               R"(privatekey|sessionid))$)"),
                true);
    // A word after the credential's that makes the name one of its settings: a number, a kind, a
    // version, or where the credential is kept, where it comes from and how it is known, none of
    // which is the credential itself.
    static const QRegularExpression settingWord =
        pattern(QStringLiteral(R"(^(?:limit|max|min|count|size|length|ttl|timeout|expiry|lifetime|type|kind|mode|method|)"
                               R"(algorithm|format|encoding|version|prefix|id|name|hint|file|path|dir|url|endpoint|jar|store|)"
                               R"(env|var|helper|provider|scope|scopes|audience|issuer)$)"),
                true);
    const QStringList words = wordsOf(name);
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

bool namesSignInCode(const QString &name)
{
    // The words that make a code one a sign-in sends or asks for, written apart or closed up
    // ("device_code", "authcode"); a code of anything else ("exit", "country", "error") is a setting.
    const QString signIn = QStringLiteral("auth|authorization|oauth|device|user|otp|totp|mfa|2fa|sms|email|verification|"
                                          "verify|confirmation|security|access|recovery|backup|login|pairing|"
                                          "activation|reset|one|time|onetime|pin|pass");
    static const QRegularExpression signInWord = pattern(QStringLiteral("^(?:%1)$").arg(signIn), true);
    static const QRegularExpression codeWord = pattern(QStringLiteral("^(?:%1)?code$").arg(signIn), true);
    const QStringList words = wordsOf(name);
    return !words.isEmpty() && codeWord.match(words.constLast()).hasMatch()
        && std::all_of(words.cbegin(), words.cend() - 1, [](const QString &word) { return signInWord.match(word).hasMatch(); });
}

bool namesSecretParameter(const QString &name)
{
    const QString decoded = QUrl::fromPercentEncoding(name.toUtf8());
    return decoded.compare(u"session", Qt::CaseInsensitive) == 0 || namesCredential(decoded) || namesSignInCode(decoded);
}

QString keyShaped(int minimumLength)
{
    return QStringLiteral(R"((?=.*[0-9])(?=.*[a-z])[a-z0-9_][a-z0-9_+/=-]{%1,})").arg(minimumLength - 1);
}

bool isTokenShaped(QStringView text)
{
    static const QRegularExpression longKey = pattern(QStringLiteral("^%1$").arg(keyShaped(20)), true);
    // A name is written in words and numbers, each of its own; a generated value mixes letters
    // and digits within a part. Webflow names its sites, collections and items by 24 hexadecimal
    // digits, which a user reads to tell them apart.
    static const QRegularExpression partBreak(QStringLiteral("[-_./=]+"));
    static const QRegularExpression wordOrNumber = pattern(QStringLiteral("^(?:.{0,7}|[a-z]+|[0-9]+|[0-9a-f]{24})$"), true);
    if (!longKey.match(text).hasMatch())
        return false;
    if (text.contains(u'+'))
        return true;
    const QList<QStringView> parts = text.split(partBreak, Qt::SkipEmptyParts);
    return std::any_of(parts.cbegin(), parts.cend(), [](QStringView part) { return !wordOrNumber.match(part).hasMatch(); });
}

QString withoutTokenRuns(const QString &text)
{
    // A run of a key's characters (the first group), without the dashes of an option before it; a
    // percent escape ends one as a sign would. An address's scheme and host are none: they say
    // where it points, and without its scheme what follows would read as a text of its own to the
    // next redaction.
    static const QRegularExpression run =
        pattern(QStringLiteral(R"(\b%1:\/\/[^\/?#\s"'<>]*|(?:(?<=%[0-9a-f]{2})|(?<![a-z0-9_+%-]))-*\K)"
                               R"(([a-z0-9_][a-z0-9_+-]*+={0,2}+)(?!:\/\/))")
                    .arg(scheme()),
                true);
    return replacedEach(text, run, [](const QRegularExpressionMatch &found) {
        return found.capturedLength(1) > 0 && isTokenShaped(found.capturedView(1)) ? marker() : found.captured();
    });
}

} // namespace RedactionRules
