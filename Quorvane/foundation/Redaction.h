// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// Text made safe to keep in logs and to send in error reports. The functions are pure and may be
// used on any thread. Each lives in a file named after what it redacts (TextRedaction.cpp,
// AddressRedaction.cpp, ArgumentRedaction.cpp, SecretValues.cpp); RedactionRules holds what they
// share.

/// The text with sign-in and authorization addresses, addresses that carry codes, tokens or keys,
/// token, code and secret parameters (in an address or bare), token, secret and password members
/// of JSON (also URL-encoded) and of Python dictionaries, tokens, one-time codes and PINs a
/// sentence names ("Refresh Token (v1.…)", "The refresh token is: v1.…", "OTP 583920 has
/// expired", "PIN 583920"), API keys, backend secret keys, webhook secrets, bearer credentials,
/// JSON Web Tokens and the credentials of any other address (see redactAddressCredentials())
/// replaced by markers. Lone surrogates are replaced by U+FFFD first
/// (see withoutLoneSurrogates()).
[[nodiscard]] QString redactSecrets(const QString &text);

/// The text with, in each web address it holds, the password of its user part, a user shaped like
/// a token, and the value of each query, fragment or path parameter (after "?", "&", "#" or ";")
/// named, also percent-encoded, like a key, token, secret, password, session or signature
/// ("api_key", "apiKey", "api%5Fkey", "access_key", "token", "sig", "sessionid") or like a
/// sign-in's code or session ("code", "session") replaced by a marker. The scheme, host, path,
/// other parameters and a credential's settings ("token_type", "auth_mode", "key_id") stay
/// readable. Lone surrogates are replaced by U+FFFD first.
[[nodiscard]] QString redactAddressCredentials(const QString &text);

/// A command's arguments made safe to show: the value of an option or variable named like a key,
/// token, secret, password, passphrase, cookie, bearer, JSON Web Token or personal access token, in
/// any case style ("--api-key", "--clientSecret", "GITHUB_PAT"; the next argument, or what follows
/// "="), the value of such a header ("Authorization: …", "Cookie: …"), the value of "-k" ("-k KEY",
/// "-k=KEY", "-kKEY") when it is shaped like a key, the password of "-u" or "--user" ("ada:pw"),
/// the cookies of "-b" ("sid=…"), such a setting of a connection string ("…;Password=…"), an
/// argument shaped like a token, the credentials of an address as redactAddressCredentials() finds
/// them, and whatever else redactSecrets() takes but whole addresses, each replaced by a marker. The
/// other arguments stay as they are, also the settings of a credential ("--tokenLimit 4000").
[[nodiscard]] QStringList redactArguments(QStringList arguments);

/// The bytes with every occurrence of each of @p secrets replaced by a marker; empty ones are
/// passed over. An occurrence is the secret as UTF-8, JSON-escaped ("\/", "\u00E9" or "\u00e9")
/// or percent-encoded (also a JSON escape inside an address), in any mix. For a server's answer to
/// a request that carried those secrets (the code just sent, the tokens in use): a server may quote
/// them back in any shape, and no shape rule of redactSecrets() can know them all.
[[nodiscard]] QByteArray withoutSecretValues(const QByteArray &bytes, QStringList secrets);

/// The text with every lone UTF-16 surrogate (one half of a pair without the other) replaced by
/// U+FFFD. A regular expression matches nothing at all in a text that holds one.
[[nodiscard]] QString withoutLoneSurrogates(QStringView text);

/// The text without NUL characters. The claude sign-in runs under the key "\0claude-auth";
/// a message or log line that names it shows "claude-auth".
[[nodiscard]] QString withoutNul(const QString &text);
