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
/// the values of parameters named like a credential, a sign-in's code or its session (in an address
/// or bare, also after a second "?" or in brackets: "auth[token]=…"), credential headers
/// ("X-Api-Key: …", "Authorization: Basic …", the scheme kept), members of JSON (also escaped or
/// URL-encoded) and of Python dictionaries named like a credential, tokens, one-time codes and PINs a
/// sentence names ("Refresh Token (v1.…)", "Refresh token expired: v1.…", "OTP 583920 has expired",
/// "583920 is not a valid code"), API keys, backend secret keys, webhook secrets, bearer
/// credentials, JSON Web Tokens, the keys and tokens of a provider's own shape (Slack's "xoxb-…",
/// GitHub's "ghp_…", an AWS access key id with the secret key beside it or named), what a command
/// line quoted in the text would lose as arguments (see redactArguments(): "--password …", "-p…",
/// "-u ada:…") and the credentials of any other address (see redactAddressCredentials()) replaced
/// by markers. Codes and settings that are no sign-in's stay ("exit_code=0", "country-code=US",
/// "token_type=bearer", "--max-tokens 4096"). What it gives back, redacted again,
/// stays as it is. Lone surrogates are replaced by U+FFFD first (see withoutLoneSurrogates()).
[[nodiscard]] QString redactSecrets(const QString &text);

/// The text with, in each web address it holds, the password of its user part, a user shaped like
/// a token, a key in its path, and the value of each query, fragment or path parameter (after "?",
/// "&", "#" or ";", also a second "?" and one percent-encoded in another's value) named, also
/// percent-encoded, like a key, token, secret, password, session or signature ("api_key", "apiKey",
/// "api%5Fkey", "auth[token]", "access_key", "token", "sig", "sessionid") or like a sign-in's code
/// or session ("code", "session") replaced by a marker; and the value of each JSON member named like
/// a credential, since an address may carry a JSON text in its query ("?config={"apiKey":"…"}",
/// written out or percent-encoded). The scheme, host, path, other parameters, ids and names in the
/// path and a credential's settings ("token_type", "auth_mode", "key_id") stay readable. What it
/// gives back, redacted again, stays as it is. Lone surrogates are replaced by U+FFFD first.
[[nodiscard]] QString redactAddressCredentials(const QString &text);

/// A command's arguments made safe to show: the value of an option or variable named like a key,
/// token, secret, password, passphrase, cookie, bearer, JSON Web Token, personal access token or a
/// sign-in's code, in any case style ("--api-key", "--clientSecret", "GITHUB_PAT", "auth[token]";
/// the next argument, or what follows "="), the value of such a header ("Authorization: …",
/// "Cookie: …", also attached to "-H"), the value of "-k" ("-k KEY", "-k=KEY", "-kKEY") when it is
/// shaped like a key, the password of "-u" or "--user" ("ada:pw") and the one attached to MySQL's
/// "-p" ("-pSECRET"), the cookies of "-b" ("sid=…"), such a setting of a connection string
/// ("…;Password=…"), an argument or a part of one shaped like a token (also glued onto an option's
/// or a header's name), the credentials of an address and the JSON members as
/// redactAddressCredentials() finds them, and whatever else redactSecrets() takes but whole
/// addresses and command lines, each replaced by a marker. The other arguments stay as they are, also the settings of
/// a credential ("--tokenLimit 4000", "--cookie-jar FILE", "--exit-code=0") and values that only
/// look like keys (a model's name, a Webflow site's id, a path of words). What it gives back,
/// redacted again, stays as it is.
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
