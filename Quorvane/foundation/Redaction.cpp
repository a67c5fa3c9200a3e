// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <array>
#include <optional>

namespace {

struct Rule
{
    QRegularExpression pattern;
    QString replacement;
};

QRegularExpression pattern(const QString &text, bool ignoreCase)
{
    // Unicode properties make \s match every white-space character, not only ASCII ones.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(text, options);
}

QString marker()
{
    return QStringLiteral("\u2039redacted\u203A");
}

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

// The parameters in which a sign-in hands over its codes, tokens, sessions and keys.
QString signInParameters()
{
    return QStringLiteral("code|device_code|user_code|client_secret|access_token|refresh_token|id_token|token|"
                          "session|key");
}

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

// A server may quote a secret it was sent as it is, JSON-escaped ("\/", "\u00e9") or
// percent-encoded (in an address, or a JSON text inside one), so each of its characters is looked
// for in every such spelling.
struct Form
{
    QByteArray bytes;
    bool caseless = false; ///< The hexadecimal digits of a "\u" escape may be in either case.
};

int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

QByteArray unicodeEscape(char16_t unit)
{
    return "\\u" + QByteArray::number(unit, 16).rightJustified(4, '0');
}

/// The spellings of each character of @p secret: its UTF-8 bytes and its JSON escapes.
QList<QList<Form>> quotedForms(const QString &secret)
{
    QList<QList<Form>> forms;
    for (const char32_t character : secret.toUcs4()) {
        const QString text = QString::fromUcs4(&character, 1);
        QList<Form> spellings{{text.toUtf8()}};
        QByteArray escaped;
        for (const QChar unit : text)
            escaped += unicodeEscape(unit.unicode());
        spellings.append({escaped, true});
        static const QHash<char32_t, QByteArray> shortEscapes{{u'/', "\\/"},  {u'"', "\\\""}, {u'\\', "\\\\"},
                                                              {u'\b', "\\b"}, {u'\f', "\\f"},  {u'\n', "\\n"},
                                                              {u'\r', "\\r"}, {u'\t', "\\t"}};
        if (const auto found = shortEscapes.constFind(character); found != shortEscapes.cend())
            spellings.append({*found});
        forms.append(spellings);
    }
    return forms;
}

bool sameByte(char wanted, char found, bool caseless)
{
    return wanted == found || (caseless && QChar::toLower(uchar(wanted)) == QChar::toLower(uchar(found)));
}

/// Where @p form ends when it starts at @p at in @p text, each of its bytes there as itself or
/// percent-encoded; -1 when it is not there.
qsizetype spellingEnd(const QByteArray &text, qsizetype at, const Form &form)
{
    for (const char wanted : form.bytes) {
        if (at + 2 < text.size() && text.at(at) == '%') {
            const int high = hexValue(text.at(at + 1));
            const int low = hexValue(text.at(at + 2));
            if (high >= 0 && low >= 0 && sameByte(wanted, char(high * 16 + low), form.caseless)) {
                at += 3;
                continue;
            }
        }
        if (at < text.size() && (sameByte(wanted, text.at(at), form.caseless) || (wanted == ' ' && text.at(at) == '+')))
            ++at;
        else
            return -1;
    }
    return at;
}

/// Where the secret spelled by @p forms, from its character @p index on, ends when it starts at
/// @p at in @p text; -1 when it is not there. A "\" of the secret also opens its own escapes, so a
/// character whose spelling leads nowhere tries the next one; escapes go first, so a quoted "\\"
/// is taken whole. @p deadEnds holds the places known to lead nowhere, so no place is tried twice
/// however many backslashes the secret holds.
qsizetype quotedEnd(const QByteArray &text, qsizetype at, const QList<QList<Form>> &forms, qsizetype index,
                    QSet<quint64> &deadEnds)
{
    if (index == forms.size())
        return at;
    // Only a place past the first character can be reached twice; the first is left unrecorded,
    // as it is tried at every byte of the text.
    const quint64 place = quint64(index) * quint64(text.size() + 1) + quint64(at);
    if (index > 0 && deadEnds.contains(place))
        return -1;
    const QList<Form> &spellings = forms.at(index);
    for (auto form = spellings.crbegin(); form != spellings.crend(); ++form) {
        const qsizetype end = spellingEnd(text, at, *form);
        if (end < 0)
            continue;
        if (const qsizetype rest = quotedEnd(text, end, forms, index + 1, deadEnds); rest >= 0)
            return rest;
    }
    if (index > 0)
        deadEnds.insert(place);
    return -1;
}

qsizetype quotedEnd(const QByteArray &text, qsizetype at, const QList<QList<Form>> &forms)
{
    QSet<quint64> deadEnds;
    return quotedEnd(text, at, forms, 0, deadEnds);
}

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

/// Whether @p pattern matches @p text and its first group is a credential's name.
bool namesCredential(const QRegularExpression &pattern, const QString &text)
{
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() && namesCredential(match.captured(1));
}

// Long enough, of letters and digits both, and no path, file name or address: a key handed over as
// it is.
QString keyShaped(int minimumLength)
{
    return QStringLiteral(R"((?=.*[0-9])(?=.*[a-z])[a-z0-9_][a-z0-9_+/=-]{%1,})").arg(minimumLength - 1);
}

// A token handed over as it is, as an argument or as the user of an address.
bool isTokenShaped(const QString &text)
{
    static const QRegularExpression tokenShaped = pattern(QStringLiteral("^%1$").arg(keyShaped(20)), true);
    return tokenShaped.match(text).hasMatch();
}

// A parameter of an address's query, fragment or path, or of a connection string
// ("Server=…;Password=…"): its separator, name and "=" (the first group), its name (the second),
// then its value.
const QRegularExpression &parameter()
{
    static const QRegularExpression parameter = pattern(QStringLiteral(R"(([?&#;]([^=&#;]+)=)[^&#;]+)"), false);
    return parameter;
}

bool namesSecretParameter(const QString &name)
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

/// The text with the secrets that the text rules find replaced, each rule applied to the result of
/// the one before.
QString withoutTextSecrets(QString text)
{
    for (const Rule &rule : textRules())
        text.replace(rule.pattern, rule.replacement);
    return text;
}

// An option whose value is a secret only in some tools or in some shapes.
struct ShapedOption
{
    QRegularExpression spelling; ///< The option, and where its value starts when it is attached.
    QRegularExpression kept;     ///< What of a secret value stays; the rest of it goes.
};

struct ArgumentRules
{
    QRegularExpression option = pattern(QStringLiteral(R"(^--?([a-z][a-z0-9_.-]*)$)"), true);
    QRegularExpression header = pattern(QStringLiteral(R"(^([a-z][a-z0-9_-]*)\s*:$)"), true);
    QRegularExpression scheme = pattern(QStringLiteral(R"(^(?:bearer|basic|token|digest)$)"), true);
    QRegularExpression assigned = pattern(QStringLiteral(R"(^-{0,2}([a-z0-9_][a-z0-9_.-]*)=)"), true);
    QRegularExpression headerValue = pattern(QStringLiteral(R"(^(?:-{1,2}[a-z-]*=)?([a-z0-9][a-z0-9_-]*)\s*:\s*)"), true);
    std::array<ShapedOption, 3> shapedOptions{{
        // "-k" hands over a key in some tools, but lets curl skip certificate checks and names a sort
        // field, a test expression or a worker class in others: only a value shaped like a key is one.
        // A longer flag of one dash with its value ("-kubeconfig=…") is none.
        {pattern(QStringLiteral("^-k(?:=|(?![^=]*=+[^=]))"), false), pattern(QStringLiteral("^(?=%1$)").arg(keyShaped(8)), true)},
        // curl's user and its password; docker's user and group ("1000:1000") and an address are none.
        {pattern(QStringLiteral(R"(^(?:-u$|--user(?:=|$)))"), false),
         pattern(QStringLiteral(R"(^(?![0-9]+:[0-9]+$)[^:]*:(?!\/\/)(?=.))"), false)},
        // curl's cookies, but not a file of them, nor gunicorn's address to bind to: they hold no "=".
        {pattern(QStringLiteral("^-b$"), false), pattern(QStringLiteral("^(?=[^=]+=)"), false)},
    }};
};

/// The argument with what follows the name and sign that @p prefix finds replaced by a marker, when
/// that name is a credential's and a value follows; nothing otherwise.
std::optional<QString> valueRedacted(const QString &argument, const QRegularExpression &prefix)
{
    const QRegularExpressionMatch match = prefix.match(argument);
    if (!match.hasMatch() || match.capturedEnd() == argument.size() || !namesCredential(match.captured(1)))
        return std::nullopt;
    return argument.left(match.capturedEnd()) + marker();
}

/// The value with what @p kept leaves of it followed by a marker, when it is shaped like a secret;
/// nothing otherwise.
std::optional<QString> shapedValueRedacted(const QString &value, const QRegularExpression &kept)
{
    const QRegularExpressionMatch match = kept.match(value);
    if (!match.hasMatch())
        return std::nullopt;
    return value.left(match.capturedEnd()) + marker();
}

} // namespace

QStringList redactArguments(QStringList arguments)
{
    static const ArgumentRules rules;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString argument = arguments.at(at);
        const bool isHeaderName = namesCredential(rules.header, argument);
        if (isHeaderName || namesCredential(rules.option, argument)) {
            // The value is the next argument; after a header's name a scheme word may come first.
            if (isHeaderName && at + 1 < arguments.size() && rules.scheme.match(arguments.at(at + 1)).hasMatch())
                ++at;
            // A flag that takes no value is followed by the next option, which stays readable.
            if (at + 1 < arguments.size() && !arguments.at(at + 1).startsWith(u'-'))
                arguments[++at] = marker();
            continue;
        }
        const auto shaped = std::find_if(rules.shapedOptions.cbegin(), rules.shapedOptions.cend(),
                                         [&](const ShapedOption &option) { return argument.contains(option.spelling); });
        if (shaped != rules.shapedOptions.cend()) {
            const qsizetype valueStart = shaped->spelling.match(argument).capturedEnd();
            // The value is the next argument, or attached ("-kKEY", "--user=ada:pw").
            if (valueStart == argument.size()) {
                if (at + 1 < arguments.size()) {
                    if (const auto value = shapedValueRedacted(arguments.at(at + 1), shaped->kept))
                        arguments[++at] = *value;
                }
                continue;
            }
            if (const auto value = shapedValueRedacted(argument.sliced(valueStart), shaped->kept)) {
                arguments[at] = argument.left(valueStart) + *value;
                continue;
            }
        }
        if (const auto named = valueRedacted(argument, rules.assigned))
            arguments[at] = *named;
        else if (const auto header = valueRedacted(argument, rules.headerValue))
            arguments[at] = *header;
        else if (isTokenShaped(argument))
            arguments[at] = marker();
        else
            // An address keeps its host and path as on a card, and a connection string its settings.
            arguments[at] =
                withoutSecretParameters(redactAddressCredentials(withoutTextSecrets(withoutLoneSurrogates(argument))));
    }
    return arguments;
}

QString redactAddressCredentials(const QString &text)
{
    // An address runs up to white space, a quote or an angle bracket, as in the rules above.
    static const QRegularExpression address = pattern(QStringLiteral(R"(\b[a-z][a-z0-9+.-]*:\/\/[^\s"'<>]+)"), true);
    // As a browser reads it, the user part runs to the last "@" before the path, and its password
    // from its first ":" (a user named by an e-mail address holds an "@" of its own).
    static const QRegularExpression userPart = pattern(QStringLiteral(R"(^[a-z][a-z0-9+.-]*:\/\/\K[^\/?#]*(?=@))"), true);
    return replacedEach(withoutLoneSurrogates(text), address, [](const QRegularExpressionMatch &found) {
        const QString withoutUserSecrets =
            replacedEach(found.captured(), userPart, [](const QRegularExpressionMatch &user) {
                const QString userInfo = user.captured();
                const qsizetype colon = userInfo.indexOf(u':');
                const QString name = userInfo.left(colon);
                // A token may stand as the user, with no password ("https://ghp_…@github.com/").
                QString kept = isTokenShaped(name) ? marker() : name;
                if (colon >= 0)
                    kept += u':' + (colon + 1 < userInfo.size() ? marker() : QString());
                return kept;
            });
        return withoutSecretParameters(withoutUserSecrets);
    });
}

QString redactSecrets(const QString &text)
{
    QString result = withoutLoneSurrogates(text);
    for (const Rule &rule : addressRules())
        result.replace(rule.pattern, rule.replacement);
    // What the rules took whole is gone; of any other address only its credentials go.
    return redactAddressCredentials(withoutTextSecrets(result));
}

QByteArray withoutSecretValues(const QByteArray &bytes, QStringList secrets)
{
    // The longest first: a secret that holds a shorter one is replaced whole.
    std::sort(secrets.begin(), secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    const QByteArray redacted = marker().toUtf8();
    QByteArray result = bytes;
    for (const QString &secret : std::as_const(secrets)) {
        if (secret.isEmpty())
            continue;
        const QByteArray plain = secret.toUtf8();
        const QList<QList<Form>> forms = quotedForms(secret);
        QByteArray scrubbed;
        scrubbed.reserve(result.size());
        for (qsizetype at = 0; at < result.size();) {
            // The quoted spellings first: they take a quoted backslash whole. The secret as it
            // stands is looked for apart, for a "%" of its own that reads as an escape there.
            qsizetype end = quotedEnd(result, at, forms);
            if (end < 0 && QByteArrayView(result).sliced(at).startsWith(plain))
                end = at + plain.size();
            if (end > at) {
                scrubbed += redacted;
                at = end;
            } else {
                scrubbed += result.at(at++);
            }
        }
        result = std::move(scrubbed);
    }
    return result;
}

QString withoutLoneSurrogates(QStringView text)
{
    QString result = text.toString();
    for (qsizetype at = 0; at < result.size(); ++at) {
        const QChar unit = result.at(at);
        if (unit.isHighSurrogate() && at + 1 < result.size() && result.at(at + 1).isLowSurrogate())
            ++at; // a whole pair
        else if (unit.isSurrogate())
            result[at] = QChar::ReplacementCharacter;
    }
    return result;
}

QString withoutNul(const QString &text)
{
    return QString(text).remove(QChar::Null);
}
