// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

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

/// The parameters in which a sign-in hands over its codes, tokens, sessions and keys, as
/// alternatives of a regular expression.
[[nodiscard]] QString signInParameters();

/// Whether a name says, as one of its words, that it holds a credential: "api-key",
/// "GITHUB_TOKEN", "clientSecret", "authtoken", "session_id", "X-Api-Key", "Cookie", "Pwd"; not
/// "monkey", "max_tokens", the switch "--no-auth", nor a setting of a credential ("tokenLimit",
/// "authMethod", "keyPrefix", "token_type", "key_id", "key-file").
[[nodiscard]] bool namesCredential(const QString &name);

/// Whether the text is a key or a token handed over as it is, as an argument or as the user of
/// an address.
[[nodiscard]] bool isTokenShaped(const QString &text);

/// The text with the value of each parameter named like a secret replaced by a marker: of an
/// address's query, fragment or path, or of a connection string ("Server=…;Password=…").
[[nodiscard]] QString withoutSecretParameters(const QString &text);

/// The text with the secrets of a free text replaced (TextRedaction.cpp): those redactSecrets()
/// finds but the credentials of addresses and the sign-in addresses it replaces whole.
[[nodiscard]] QString withoutTextSecrets(QString text);

} // namespace RedactionRules
