// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>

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

const std::array<Rule, 12> &rules()
{
    const QString redactedURL = QStringLiteral("\u2039redacted URL\u203A");
    const QString redacted = QStringLiteral("\u2039redacted\u203A");
    // One of the words that name a secret, and what leads from it to the value (the first group):
    // blanks, a colon, "#" or "=", "is" or "was", then an opening quote, bracket or backtick
    // ("Refresh Token (v1.…)", "OTP is 583920").
    const auto named = [](const QString &words) {
        return QStringLiteral(R"((\b(?:%1)\b[ \t]*(?:[:#=]|(?:is|was)\b)?[ \t]*["'`(\[\x{2018}\x{201C}]?))").arg(words);
    };
    // The order matters: an address is replaced whole before the parameter, key and token rules
    // could replace only a part of it.
    static const std::array<Rule, 12> rules{{
        {pattern(QStringLiteral(R"(https?:\/\/[^\s"'<>]*(?:oauth|authorize|device)[^\s"'<>]*)"), true),
         redactedURL},
        // A fragment carries tokens as well: an implicit sign-in answers "#access_token=…".
        {pattern(QStringLiteral(R"(https?:\/\/[^\s"'<>]*[?&#](?:code|state|device_code|user_code|)"
                                R"(client_secret|access_token|refresh_token|id_token|token|session|key)=[^\s"'<>]*)"),
                 true),
         redactedURL},
        // The same parameters quoted without their address, or bare as a form body writes them
        // ("grant_type=refresh_token&refresh_token=…") or a keyword argument ("refresh_token='…'"):
        // from the start of the name's word.
        {pattern(QStringLiteral(R"((\b[a-z_]*(?:token|code|secret)=["']?)[^&#\s"'<>]+)"), true),
         QStringLiteral("\\1") + redacted},
        // A token member of a JSON text, also inside a JSON string ("{\"token\":\"…\"}"), or of a
        // Python dictionary as a client library prints it ("{'token': '…'}"). Tokens hold neither
        // quotes nor backslashes, so the value ends at the first of them.
        {pattern(QStringLiteral(R"((\\?["'][a-z_]*token\\?["']\s*:\s*\\?["'])[^"'\\]+)"), true),
         QStringLiteral("\\1") + redacted},
        // The same member URL-encoded, as a JSON text inside a query or form value writes it
        // ("%22access_token%22%3A%22…%22"); the value ends at the next escape.
        {pattern(QStringLiteral(R"((%22[a-z_]*token%22(?:%20|\+)*%3A(?:%20|\+)*%22)[^%&#\s"'<>]+)"), true),
         QStringLiteral("\\1") + redacted},
        // A server's sentence names the secret it refuses: "Invalid Refresh Token: v1.…", "Token
        // 482913 has expired", "OTP 583920 has expired". A token is a word that no sentence writes:
        // it holds a digit, a sign other than a word's hyphen, or a capital inside; a code is six to
        // eight digits.
        {pattern(named(QStringLiteral("[a-z_]*token"))
                     + QStringLiteral(R"((?-i:(?=[A-Za-z-]*(?:[0-9_~+/=]|\.[A-Za-z0-9]|[a-z][A-Z])))"
                                      R"([A-Za-z0-9._~+/=-]{7,}[A-Za-z0-9_~+/=-]))"),
                 true),
         QStringLiteral("\\1") + redacted},
        {pattern(named(QStringLiteral("[a-z_]*token|code|otp|passcode")) + QStringLiteral(R"([0-9]{6,8}\b)"), true),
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
// "client_secret", "Authorization", but not "monkey" or "tokenizer".
const QString credentialName = QStringLiteral(R"((?:[a-z0-9]+[-_])*(?:api[-_]?key|apikey|key|token|secret|)"
                                              R"(password|passwd|pwd|credentials?|auth|authorization)(?:[-_][a-z0-9]+)*)");

struct ArgumentRules
{
    // "--no-auth" turns a thing off and takes no value.
    QRegularExpression option = pattern(QStringLiteral("^--?(?!no[-_])") + credentialName + QStringLiteral("$"), true);
    QRegularExpression header = pattern(QStringLiteral("^") + credentialName + QStringLiteral(R"(\s*:$)"), true);
    QRegularExpression scheme = pattern(QStringLiteral(R"(^(?:bearer|basic|token|digest)$)"), true);
    QRegularExpression assigned = pattern(QStringLiteral("^(-{0,2}") + credentialName + QStringLiteral("=).+"), true);
    QRegularExpression headerValue =
        pattern(QStringLiteral(R"(^((?:-{1,2}[a-z-]*=)?)") + credentialName + QStringLiteral(R"(\s*:\s*)\S.*)"), true);
    // Long, of letters and digits both, and no path or file name: a key handed over as it is.
    QRegularExpression tokenShaped =
        pattern(QStringLiteral(R"(^(?=.*[0-9])(?=.*[a-z])[a-z0-9_][a-z0-9_+/=-]{19,}$)"), true);
};

} // namespace

QStringList redactArguments(QStringList arguments)
{
    static const ArgumentRules rules;
    const QString redacted = QStringLiteral("\u2039redacted\u203A");
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        QString &argument = arguments[at];
        const bool isHeaderName = rules.header.match(argument).hasMatch();
        if (isHeaderName || rules.option.match(argument).hasMatch()) {
            // The value is the next argument; after a header's name a scheme word may come first.
            if (isHeaderName && at + 1 < arguments.size() && rules.scheme.match(arguments.at(at + 1)).hasMatch())
                ++at;
            // A flag that takes no value is followed by the next option, which stays readable.
            if (at + 1 < arguments.size() && !arguments.at(at + 1).startsWith(u'-'))
                arguments[++at] = redacted;
            continue;
        }
        const QString named = QString(argument)
                                  .replace(rules.assigned, QStringLiteral("\\1") + redacted)
                                  .replace(rules.headerValue, QStringLiteral("\\1") + redacted);
        if (named == argument && rules.tokenShaped.match(argument).hasMatch())
            argument = redacted;
        else
            argument = redactSecrets(named);
    }
    return arguments;
}

QString redactSecrets(const QString &text)
{
    QString result = withoutLoneSurrogates(text);
    for (const Rule &rule : rules())
        result.replace(rule.pattern, rule.replacement);
    return result;
}

QByteArray withoutSecretValues(const QByteArray &bytes, QStringList secrets)
{
    // The longest first: a secret that holds a shorter one is replaced whole.
    std::sort(secrets.begin(), secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    const QByteArray marker = QStringLiteral("\u2039redacted\u203A").toUtf8();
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
                scrubbed += marker;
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
