// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"
#include "foundation/RedactionRules.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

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

} // namespace

QByteArray withoutSecretValues(const QByteArray &bytes, QStringList secrets)
{
    // The longest first: a secret that holds a shorter one is replaced whole.
    std::sort(secrets.begin(), secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    const QByteArray redacted = RedactionRules::marker().toUtf8();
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
