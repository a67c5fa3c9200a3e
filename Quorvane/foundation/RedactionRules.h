// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <utility>

// What the redactions of Redaction.h share: the names that say they hold a secret, the values
// shaped like a key, and how a rule's matches are replaced. Only the redaction files use them.
namespace RedactionRules {

/// What stands where a secret was.
[[nodiscard]] QString marker();

/// A regular expression whose \s and \b know every Unicode white space and letter.
[[nodiscard]] QRegularExpression pattern(const QString &text, bool ignoreCase);

/// The text with each match of @p pattern replaced by what @p replacement makes of the match.
template<typename Replacement>
QString replacedEach(const QString &text, const QRegularExpression &pattern, Replacement replacement)
{
    QString result;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text)) {
        result += QStringView(text).sliced(copied, match.capturedStart() - copied);
        result += replacement(match);
        copied = match.capturedEnd();
    }
    return result += QStringView(text).sliced(copied);
}

/// What @p redact makes of @p input, redacted again until that changes nothing, so that what a
/// redaction gives back stays as it is when redacted again. A rule may leave text that another
/// rule takes on a second reading: once a key is a marker, the code that ran on into it is a word
/// of its own. Each round only puts markers in, so two or three settle it; the bound keeps a rule
/// that went on changing from holding the thread.
template<typename Text, typename Redaction>
Text settled(Text input, Redaction redact)
{
    for (int round = 0; round < 8; ++round) {
        Text next = redact(input);
        if (next == input)
            break;
        input = std::move(next);
    }
    return input;
}

/// The pattern of a web address's scheme: a letter, then letters, digits, "+", "." or "-", at most
/// 64 characters in all.
[[nodiscard]] QString scheme();

/// A web address of any scheme, up to white space, a quote or an angle bracket.
[[nodiscard]] const QRegularExpression &addressPattern();

/// Whether a name says, as one of its words, that it holds a credential: "api-key",
/// "GITHUB_TOKEN", "clientSecret", "authtoken", "session_id", "X-Api-Key", "auth[token]", "Pwd";
/// not "monkey", "max_tokens", the switch "--no-auth", nor a setting of a credential ("tokenLimit",
/// "authMethod", "token_type", "key_id", "cookie-jar", "signature-version").
[[nodiscard]] bool namesCredential(const QString &name);

/// Whether a name says that it holds a sign-in's one-time code: "code", "device_code", "otp-code",
/// "verificationCode"; not "exit_code", "country-code" nor "zipcode".
[[nodiscard]] bool namesSignInCode(const QString &name);

/// Whether a parameter's name, also percent-encoded ("api%5Fkey"), names a credential, a sign-in's
/// code or its session.
[[nodiscard]] bool namesSecretParameter(const QString &name);

/// The pattern of a key handed over as it is, at least @p minimumLength characters long: of
/// letters and digits both, and no path, file name or address.
[[nodiscard]] QString keyShaped(int minimumLength);

/// Whether the text is a key or a token handed over as it is: long, of letters and digits, with a
/// part that mixes them as only a generated value does. A model's name
/// ("claude-3-5-sonnet-20241022"), a path of words ("projects/acme-site/v2/content") and the
/// 24-digit hexadecimal id of a Webflow site, collection or item are none.
[[nodiscard]] bool isTokenShaped(QStringView text);

/// The text with each run of a key's characters that is shaped like a token replaced by a marker,
/// wherever it stands: glued onto an option's or a header's name, in an address's path.
[[nodiscard]] QString withoutTokenRuns(const QString &text);

/// The text with the secrets of a free text replaced (TextRedaction.cpp): those redactSecrets()
/// finds but the credentials of addresses and JSON members (redactAddressCredentials()) and
/// the sign-in addresses it replaces whole.
[[nodiscard]] QString withoutTextSecrets(QString text);

/// The text with what a command line quoted in it would lose on a card (ArgumentRedaction.cpp):
/// the value of each option that hands over a secret, by its name or its shape ("mysql --password
/// … -p…", "curl -u ada:…"), read with the option as the arguments they are. A word that follows
/// such an option in a sentence is read as its value all the same.
[[nodiscard]] QString withoutCommandLineSecrets(const QString &text);

} // namespace RedactionRules
