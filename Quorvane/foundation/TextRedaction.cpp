// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"
#include "foundation/RedactionRules.h"

#include <array>

using namespace RedactionRules;

namespace {

struct TextRule
{
    QRegularExpression pattern;
    QString replacement;
};

// The parameters in which a sign-in hands over its codes, tokens, sessions and keys.
QString signInParameters()
{
    return QStringLiteral("code|device_code|user_code|client_secret|access_token|refresh_token|id_token|token|"
                          "session|key");
}

/// A web address, up to white space, a quote or an angle bracket, that holds @p part after its
/// scheme. Where it holds none, neither does any address that starts later before its end: the
/// rest of it is passed over at once, and addresses run together cost one reading.
QRegularExpression addressHolding(const QString &part)
{
    return pattern(QStringLiteral(R"(https?:\/\/(?:(?=[^\s"'<>]*?(?:%1))|[^\s"'<>]*+(*SKIP)(*FAIL))[^\s"'<>]*+)").arg(part),
                   true);
}

// A log replaces sign-in and authorization addresses whole; the other rules, also used on a
// command's arguments, replace only the secrets in a text.
const std::array<TextRule, 2> &addressRules()
{
    const QString redactedURL = QStringLiteral("\u2039redacted URL\u203A");
    static const std::array<TextRule, 2> rules{{
        {addressHolding(QStringLiteral("oauth|authorize|device")), redactedURL},
        // A fragment carries tokens as well: an implicit sign-in answers "#access_token=…". A state
        // only ties an answer to its request, but it marks a sign-in's address all the same.
        {addressHolding(QStringLiteral("[?&#](?:state|%1)=").arg(signInParameters())), redactedURL},
    }};
    return rules;
}

/// The text with the value of each parameter named like a secret replaced, as a form body, a
/// path's query or a keyword argument writes it ("grant_type=refresh_token&refresh_token=…",
/// "?next=/cb?apiKey=…", "auth[token]=…", "refresh_token='…'"), also percent-encoded inside another
/// parameter's value ("next=%2Fcb%3Fapi_key%3D…"). A name is taken from the start of its word, so
/// "--country-code=US" is read as "country-code". Addresses are left to
/// redactAddressCredentials(), which keeps their parts apart.
QString withoutSecretAssignments(const QString &text)
{
    static const QRegularExpression assignment =
        pattern(addressPattern().pattern()
                    + QStringLiteral(R"(|(?:(?<=%(?:3F|26|23))|(?<![\w.%\[\]-]))((?:[\w.\[\]-]|%(?!3D|26|3F|23))++)(?:=|%3D)["']?)"
                                     R"(\K(?:[^&#?;\s"'<>%]|%(?!26|3F|23))++)"),
                true);
    // A number of three digits at most counts something or names a state ("auth=2", the
    // notification settings a log line records); no key, password or code is that short.
    static const QRegularExpression count(QStringLiteral("^[0-9]{1,3}$"));
    return replacedEach(text, assignment, [](const QRegularExpressionMatch &found) {
        const bool secret = found.capturedLength(1) > 0 && namesSecretParameter(found.captured(1))
            && !count.match(found.captured()).hasMatch();
        return secret ? marker() : found.captured();
    });
}

/// The text with the credential of each header line named like one replaced: "X-Api-Key: …",
/// "Authorization: Basic …" (the scheme stays), "Cookie: a=…; b=…", "Authorization: Digest
/// username="…", response="…"", also attached to curl's "-H". A header's name has a hyphen, or is
/// "Authorization" or "Cookie": a sentence's "Token: …" or "Password: …" is left to the rules of
/// named tokens and codes, which know what a token looks like.
QString withoutCredentialHeaders(const QString &text)
{
    static const QRegularExpression header = [] {
        // A field, bare or "name=value" with the value quoted or not, and the fields after it.
        const QString value = QStringLiteral(R"re((?:[^\s"'<>,;]|(?<==)"[^"\r\n]*"))re");
        const QString field = value + QStringLiteral("++");
        const QString nextField = QStringLiteral(R"((?:[ \t]*[,;][ \t]*[^\s"'<>,;=]+=%1*+)*+)").arg(value);
        return pattern(QStringLiteral(R"((?<![\w-])(?:-H)?([a-z][a-z0-9]*(?:-[a-z0-9]+)*+)[ \t]*:[ \t]*)"
                                      R"((?:(?:bearer|basic|token|digest|negotiate|ntlm)[ \t]+)?\K)")
                           + field + nextField,
                       true);
    }();
    static const QRegularExpression headerName = pattern(QStringLiteral("-|^(?:authorization|cookie)$"), true);
    return replacedEach(text, header, [](const QRegularExpressionMatch &found) {
        const QString name = found.captured(1);
        return headerName.match(name).hasMatch() && namesCredential(name) ? marker() : found.captured();
    });
}

const std::array<TextRule, 11> &shapeRules()
{
    const QString redacted = marker();
    // One of the words that name a secret, and what leads from it to the value (the first group):
    // blanks, "is" or "was", a colon, "#" or "=", then an opening quote, bracket, brace or backtick
    // ("Refresh Token (v1.…)", "OTP is 583920", "The refresh token is: v1.…", "Token ( v1.… )"),
    // or a few words and a colon ("Refresh token expired: v1.…"). A word joined on by a hyphen
    // makes it another name ("token-type=bearer").
    const auto named = [](const QString &words) {
        return QStringLiteral(R"((\b(?:%1)\b(?!-)(?:(?:[ \t]+[a-z]+(?:-[a-z]+)*+){1,4}[ \t]*:|[ \t]*(?:(?:is|was)\b[ \t]*)?)"
                              R"([:#=]?)[ \t]*["'`(\[{\x{2018}\x{201C}]?[ \t]*))")
            .arg(words);
    };
    static const std::array<TextRule, 11> rules{{
        // A server's sentence names the secret it refuses: "Invalid Refresh Token: v1.…", "Token
        // 482913 has expired", "OTP 583920 has expired", "PIN 583920". A token is a word that no
        // sentence writes: it holds a digit, a sign other than a word's hyphen, or a capital inside;
        // a date is none. A code is six to eight digits.
        {pattern(named(QStringLiteral("[a-z_]*token"))
                     + QStringLiteral(R"((?-i:(?![0-9]{4}-[0-9]{2}-[0-9]{2}|=)(?=[A-Za-z-]*(?:[0-9_~+/=]|\.[A-Za-z0-9]|[a-z][A-Z])))"
                                      R"([A-Za-z0-9._~+/=-]{7,}[A-Za-z0-9_~+/=-]))"),
                 true),
         QStringLiteral("\\1") + redacted},
        {pattern(named(QStringLiteral("[a-z_]*token|code|otp|passcode|password|pin")) + QStringLiteral(R"([0-9]{6,8}\b)"),
                 true),
         QStringLiteral("\\1") + redacted},
        // The code before the word that names it: "583922 is not a valid code", "583922: wrong OTP".
        {pattern(QStringLiteral(R"((?<![\w.:/-])[0-9]{6,8}\b(?=(?:[ \t]+(?:is|was)\b|[ \t]*:)(?:[ \t]+[a-z]+(?:-[a-z]+)*+){0,4})"
                                R"([ \t]+(?:code|otp|passcode|pin|password|token)\b))"),
                 true),
         redacted},
        // An AWS access key id with the secret key that stands beside it ("AKIA… wJalr…", a CSV's
        // "AKIA…,wJalr…") or after its name ("aws_secret_access_key = wJalr…").
        {pattern(QStringLiteral(R"((?<![A-Za-z0-9])(?:AKIA|ASIA)[A-Z0-9]{16}([ \t]*[,:;=|][ \t]*|[ \t]+))"
                                R"([A-Za-z0-9/+]{40}(?![A-Za-z0-9/+=]))"),
                 false),
         redacted + QStringLiteral("\\1") + redacted},
        {pattern(named(QStringLiteral("(?:aws[ _-]?)?secret[ _-]?access[ _-]?key"))
                     + QStringLiteral(R"([A-Za-z0-9/+]{40}(?![A-Za-z0-9/+=]))"),
                 true),
         QStringLiteral("\\1") + redacted},
        // Keys and tokens a provider writes in a shape of its own, named by their prefix: an AWS
        // access key id, Slack's bot, user, app and refresh tokens, GitHub's of every kind,
        // GitLab's, Stripe's secret and restricted keys, Google's API keys, npm's and Hugging Face's.
        {pattern(QStringLiteral(R"((?<![A-Za-z0-9])(?:(?:AKIA|ASIA)[A-Z0-9]{16}(?![A-Za-z0-9])|(?:xox[abeoprs]|xapp)-[A-Za-z0-9-]{10,}|)"
                                R"(gh[pousr]_[A-Za-z0-9]{30,}|github_pat_[A-Za-z0-9_]{20,}|glpat-[A-Za-z0-9_-]{20,}|)"
                                R"([rs]k_(?:live|test)_[A-Za-z0-9]{16,}|AIza[A-Za-z0-9_-]{35,}|npm_[A-Za-z0-9]{36,}|hf_[A-Za-z]{30,}))"),
                 false),
         redacted},
        {pattern(QStringLiteral(R"(sk-[A-Za-z0-9_-]{8,})"), false), redacted},
        {pattern(QStringLiteral(R"(sb_secret_[A-Za-z0-9_-]+)"), false), redacted},
        {pattern(QStringLiteral(R"(whsec_[A-Za-z0-9]+)"), false), redacted},
        {pattern(QStringLiteral(R"(bearer\s+[^\s"']+)"), true), QStringLiteral("Bearer \u2039redacted\u203A")},
        // "eyJ" opens the base64url form of every JSON object whose first key starts with a letter.
        // Every "eyJ" of a run of base64url ends its first part where the run ends: once one has
        // read the run, the others in it are passed over.
        {pattern(QStringLiteral(R"(eyJ[A-Za-z0-9_-]{10,}+(*SKIP)\.[A-Za-z0-9_-]{5,}\.[A-Za-z0-9_-]{5,})"), false), redacted},
    }};
    return rules;
}

} // namespace

QString RedactionRules::withoutTextSecrets(QString text)
{
    // The order matters: the parameter and header rules take whole what the shape rules leave of
    // a value ("auth=Bearer …", "refresh_token=v1.…").
    for (const TextRule &rule : shapeRules())
        text.replace(rule.pattern, rule.replacement);
    return withoutSecretAssignments(withoutCredentialHeaders(text));
}

QString redactSecrets(const QString &text)
{
    return settled(withoutLoneSurrogates(text), [](QString result) {
        result = withoutCommandLineSecrets(result);
        for (const TextRule &rule : addressRules())
            result.replace(rule.pattern, rule.replacement);
        // What the rules took whole is gone; of any other address only its credentials go, and
        // with them the members of JSON texts named like a credential.
        return redactAddressCredentials(withoutTextSecrets(result));
    });
}
