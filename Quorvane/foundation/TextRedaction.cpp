// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"
#include "foundation/RedactionRules.h"

#include <array>

using namespace RedactionRules;

namespace {

struct Rule
{
    QRegularExpression pattern;
    QString replacement;
};

// The names of the members of JSON and of Python dictionaries that hold a secret.
QString secretMembers()
{
    return QStringLiteral("[a-z_]*(?:token|secret|password)");
}

// A log replaces sign-in and authorization addresses whole; the other rules, also used on a
// command's arguments, replace only the secrets in a text.
const std::array<Rule, 2> &addressRules()
{
    const QString redactedURL = QStringLiteral("\u2039redacted URL\u203A");
    static const std::array<Rule, 2> rules{{
        {pattern(QStringLiteral(R"(https?:\/\/[^\s"'<>]*(?:oauth|authorize|device)[^\s"'<>]*)"), true),
         redactedURL},
        // A fragment carries tokens as well: an implicit sign-in answers "#access_token=…". A state
        // only ties an answer to its request, but it marks a sign-in's address all the same.
        {pattern(QStringLiteral(R"(https?:\/\/[^\s"'<>]*[?&#](?:state|%1)=[^\s"'<>]*)").arg(signInParameters()), true),
         redactedURL},
    }};
    return rules;
}

const std::array<Rule, 10> &textRules()
{
    const QString redacted = marker();
    // One of the words that name a secret, and what leads from it to the value (the first group):
    // blanks, "is" or "was", a colon, "#" or "=", then an opening quote, bracket, brace or backtick
    // ("Refresh Token (v1.…)", "OTP is 583920", "The refresh token is: v1.…", "Token ( v1.… )").
    // A word joined on by a hyphen makes it another name ("token-type=bearer").
    const auto named = [](const QString &words) {
        return QStringLiteral(R"((\b(?:%1)\b(?!-)[ \t]*(?:(?:is|was)\b[ \t]*)?(?:[:#=][ \t]*)?)"
                              R"(["'`(\[{\x{2018}\x{201C}]?[ \t]*))")
            .arg(words);
    };
    // The order matters: the key and token rules could replace only a part of what the parameter
    // and member rules take.
    static const std::array<Rule, 10> rules{{
        // The same parameters quoted without their address, or bare as a form body writes them
        // ("grant_type=refresh_token&refresh_token=…") or a keyword argument ("refresh_token='…'"):
        // from the start of the name's word.
        {pattern(QStringLiteral(R"((\b[a-z_]*(?:token|code|secret)=["']?)[^&#\s"'<>]+)"), true),
         QStringLiteral("\\1") + redacted},
        // A token, secret or password member of a JSON text, also inside a JSON string
        // ("{\"token\":\"…\"}"), or of a Python dictionary as a client library prints it
        // ("{'client_secret': '…'}", "{u'token': u'…'}"). Secrets seldom hold quotes or backslashes,
        // so the value ends at the first of them.
        {pattern(QStringLiteral(R"((u?\\?["']%1\\?["']\s*:\s*u?\\?["'])[^"'\\]+)").arg(secretMembers()), true),
         QStringLiteral("\\1") + redacted},
        // The same member URL-encoded, as a JSON text inside a query or form value writes it
        // ("%22access_token%22%3A%22…%22"); the value ends at the next escape.
        {pattern(QStringLiteral(R"((%22%1%22(?:%20|\+)*%3A(?:%20|\+)*%22)[^%&#\s"'<>]+)").arg(secretMembers()), true),
         QStringLiteral("\\1") + redacted},
        // A server's sentence names the secret it refuses: "Invalid Refresh Token: v1.…", "Token
        // 482913 has expired", "OTP 583920 has expired", "PIN 583920". A token is a word that no
        // sentence writes: it holds a digit, a sign other than a word's hyphen, or a capital inside;
        // a code is six to eight digits.
        {pattern(named(QStringLiteral("[a-z_]*token"))
                     + QStringLiteral(R"((?-i:(?=[A-Za-z-]*(?:[0-9_~+/=]|\.[A-Za-z0-9]|[a-z][A-Z])))"
                                      R"([A-Za-z0-9._~+/=-]{7,}[A-Za-z0-9_~+/=-]))"),
                 true),
         QStringLiteral("\\1") + redacted},
        {pattern(named(QStringLiteral("[a-z_]*token|code|otp|passcode|password|pin")) + QStringLiteral(R"([0-9]{6,8}\b)"),
                 true),
         QStringLiteral("\\1") + redacted},
        {pattern(QStringLiteral(R"(sk-[A-Za-z0-9_-]{8,})"), false), redacted},
        {pattern(QStringLiteral(R"(sb_secret_[A-Za-z0-9_-]+)"), false), redacted},
        {pattern(QStringLiteral(R"(whsec_[A-Za-z0-9]+)"), false), redacted},
        {pattern(QStringLiteral(R"(bearer\s+[^\s"']+)"), true), QStringLiteral("Bearer \u2039redacted\u203A")},
        // "eyJ" opens the base64url form of every JSON object whose first key starts with a letter.
        {pattern(QStringLiteral(R"(eyJ[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{5,}\.[A-Za-z0-9_-]{5,})"), false),
         redacted},
    }};
    return rules;
}

} // namespace

QString RedactionRules::withoutTextSecrets(QString text)
{
    for (const Rule &rule : textRules())
        text.replace(rule.pattern, rule.replacement);
    return text;
}

QString redactSecrets(const QString &text)
{
    QString result = withoutLoneSurrogates(text);
    for (const Rule &rule : addressRules())
        result.replace(rule.pattern, rule.replacement);
    // What the rules took whole is gone; of any other address only its credentials go.
    return redactAddressCredentials(withoutTextSecrets(result));
}
