// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/RegistryParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QStringList>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include <simdjson.h>

namespace ClaudeCLI {

static_assert(kRegistryTextPadding >= simdjson::SIMDJSON_PADDING);

namespace {

namespace od = simdjson::ondemand;

constexpr QLatin1StringView kServers("mcpServers");
constexpr QLatin1StringView kProjects("projects");
const QStringList kTextMembers = {QStringLiteral("type"), QStringLiteral("transport"), QStringLiteral("url"),
                                  QStringLiteral("command")};
constexpr QLatin1StringView kArgs("args");
constexpr std::string_view kByteOrderMark("\xEF\xBB\xBF");

// QJsonDocument refuses a document nested deeper than 1024 containers, simdjson one deeper than
// its own 1024 levels counted its way: below both, the two agree.
constexpr int kDepthLimit = 1000;

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// A string as the text holds it: its characters between the quotes, and whether any is escaped.
struct RawString
{
    std::string_view text;
    bool escaped = false;
};

/**
 * Finds the end of the string whose characters start at @p begin, checking them as QJsonDocument
 * does: any character may follow a backslash except one beyond ASCII (whose trailing bytes it then
 * reads as broken UTF-8), "\u" takes four hex digits, and a lone surrogate escape is text like any
 * other. simdjson has checked the UTF-8 of the whole text.
 */
std::optional<RawString> rawString(const char *begin, const char *end)
{
    bool escaped = false;
    const char *p = begin;
    for (;;) {
        const auto *quote = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
        if (!quote)
            return std::nullopt;
        const auto *backslash = static_cast<const char *>(std::memchr(p, '\\', size_t(quote - p)));
        if (!backslash)
            return RawString{std::string_view(begin, size_t(quote - begin)), escaped};
        escaped = true;
        if (end - backslash < 2 || static_cast<unsigned char>(backslash[1]) >= 0x80)
            return std::nullopt;
        if (backslash[1] == 'u') {
            if (end - backslash < 6 || !isHexDigit(backslash[2]) || !isHexDigit(backslash[3])
                || !isHexDigit(backslash[4]) || !isHexDigit(backslash[5]))
                return std::nullopt;
            p = backslash + 6;
        } else {
            p = backslash + 2;
        }
    }
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

/**
 * A text that had escapes, unescaped, as QJsonDocument gives it. It decodes such a text itself,
 * keeping a U+FEFF that starts it, where `QString::fromUtf8` (which it uses for a text without
 * escapes) takes one for a byte order mark and drops it.
 */
QString unescapedToQString(std::string_view text)
{
    if (!text.starts_with(kByteOrderMark))
        return toQString(text);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

/**
 * Walks the text with simdjson's On-Demand parser, keeping only the registry's parts and checking
 * everything else as QJsonDocument would (On-Demand itself checks only what it is asked for). Each
 * step answers false when it cannot be sure of QJsonDocument's answer.
 */
class Walk
{
public:
    explicit Walk(const char *end)
        : m_end(end)
    {
    }

    /// The top-level object's parts.
    bool top(od::object &object, QJsonObject &parts)
    {
        for (auto member : object) {
            od::field field;
            std::optional<QString> key;
            if (std::move(member).get(field) || !(key = mapKey(field)))
                return false;
            if (*key == kServers) {
                std::optional<QJsonObject> servers;
                if (!serverTable(field.value(), 2, servers))
                    return false;
                replace(parts, *key, servers);
            } else if (*key == kProjects) {
                std::optional<QJsonObject> folders;
                if (!projects(field.value(), 2, folders))
                    return false;
                replace(parts, *key, folders);
            } else if (!check(field.value(), 2)) {
                return false;
            }
        }
        return true;
    }

private:
    const char *m_end;

    // QJsonDocument keeps the last of members with the same key.
    static void replace(QJsonObject &object, const QString &key, const std::optional<QJsonObject> &value)
    {
        if (value)
            object.insert(key, *value);
        else
            object.remove(key);
    }

    /**
     * The key of a member of an object the reader looks into. QJsonDocument sorts an object's
     * members by key, holding a key with escapes as UTF-16 and one without as UTF-8: such keys
     * compare by UTF-16 unit among themselves and by code point with the others, which disagree
     * beyond the Basic Multilingual Plane. With such a character in an escaped key the order it
     * makes, and so which of two equal keys it keeps, cannot be foreseen.
     *
     * A key without escapes that starts with U+FEFF is, to QJsonDocument, neither the key without
     * it (asked for "url", it does not give a member keyed U+FEFF "url"; it keeps both) nor in
     * that key's place among the others, yet it hands the key out without the mark, as
     * `QString::fromUtf8` reads it: no table of keys built here can answer as it does.
     */
    std::optional<QString> mapKey(od::field &field)
    {
        const std::optional<RawString> raw = rawString(field.key().raw(), m_end);
        if (!raw)
            return std::nullopt;
        if (!raw->escaped)
            return raw->text.starts_with(kByteOrderMark) ? std::nullopt : std::optional(toQString(raw->text));
        std::string_view unescaped;
        if (field.unescaped_key().get(unescaped))
            return std::nullopt;
        for (const char byte : unescaped) {
            if (static_cast<unsigned char>(byte) >= 0xF0)
                return std::nullopt;
        }
        return unescapedToQString(unescaped);
    }

    /// A text the reader keeps: null when the value is no string.
    bool text(od::value &value, int depth, QJsonValue &result)
    {
        od::json_type type;
        if (value.type().get(type))
            return false;
        if (type != od::json_type::string) {
            result = QJsonValue::Null;
            return check(value, depth);
        }
        od::raw_json_string raw;
        if (value.get_raw_json_string().get(raw))
            return false;
        const std::optional<RawString> quoted = rawString(raw.raw(), m_end);
        if (!quoted)
            return false;
        if (!quoted->escaped) {
            result = toQString(quoted->text);
            return true;
        }
        std::string_view unescaped;
        if (value.get_string().get(unescaped))
            return false;
        result = unescapedToQString(unescaped);
        return true;
    }

    /// A server entry's members the reader uses; null when the entry is no object.
    bool entry(od::value &value, int depth, QJsonValue &result)
    {
        od::json_type type;
        if (value.type().get(type))
            return false;
        if (type != od::json_type::object) {
            result = QJsonValue::Null;
            return check(value, depth);
        }
        if (depth > kDepthLimit)
            return false;
        od::object object;
        if (value.get_object().get(object))
            return false;
        QJsonObject members;
        for (auto member : object) {
            od::field field;
            std::optional<QString> key;
            if (std::move(member).get(field) || !(key = mapKey(field)))
                return false;
            QJsonValue kept;
            if (kTextMembers.contains(*key)) {
                if (!text(field.value(), depth + 1, kept))
                    return false;
            } else if (*key == kArgs) {
                if (!arguments(field.value(), depth + 1, kept))
                    return false;
            } else {
                if (!check(field.value(), depth + 1))
                    return false;
                continue;
            }
            members.insert(*key, kept);
        }
        result = members;
        return true;
    }

    /// The texts of an entry's "args"; null when it is no array.
    bool arguments(od::value &value, int depth, QJsonValue &result)
    {
        od::json_type type;
        if (value.type().get(type))
            return false;
        if (type != od::json_type::array) {
            result = QJsonValue::Null;
            return check(value, depth);
        }
        if (depth > kDepthLimit)
            return false;
        od::array array;
        if (value.get_array().get(array))
            return false;
        QJsonArray texts;
        for (auto element : array) {
            od::value item;
            QJsonValue kept;
            if (std::move(element).get(item) || !text(item, depth + 1, kept))
                return false;
            if (kept.isString())
                texts.append(kept);
        }
        result = texts;
        return true;
    }

    /// Walks an object's members by key, each through `member(key, value)`; a value that is no
    /// object is only checked, and leaves `isObject` false.
    template <typename Member>
    bool keyedMembers(od::value &value, int depth, bool &isObject, Member member)
    {
        od::json_type type;
        if (value.type().get(type))
            return false;
        isObject = type == od::json_type::object;
        if (!isObject)
            return check(value, depth);
        if (depth > kDepthLimit)
            return false;
        od::object object;
        if (value.get_object().get(object))
            return false;
        for (auto each : object) {
            od::field field;
            std::optional<QString> key;
            if (std::move(each).get(field) || !(key = mapKey(field)) || !member(*key, field.value()))
                return false;
        }
        return true;
    }

    /// An object's members by key as `member(table, key, value)` keeps them; nothing in @p result
    /// when the value is no object (then only checked) or a member fails.
    template <typename Member>
    bool keyedTable(od::value &value, int depth, std::optional<QJsonObject> &result, Member member)
    {
        result.reset();
        QJsonObject table;
        bool isObject = false;
        const bool valid = keyedMembers(value, depth, isObject, [&](const QString &key, od::value &each) {
            return member(table, key, each);
        });
        if (isObject && valid)
            result = std::move(table);
        return valid;
    }

    /// A table of servers by name; nothing when the value is no object.
    bool serverTable(od::value &value, int depth, std::optional<QJsonObject> &result)
    {
        return keyedTable(value, depth, result, [&](QJsonObject &servers, const QString &name, od::value &server) {
            QJsonValue kept;
            if (!entry(server, depth + 1, kept))
                return false;
            servers.insert(name, kept);
            return true;
        });
    }

    /// The folders whose project registers servers; nothing when the value is no object.
    bool projects(od::value &value, int depth, std::optional<QJsonObject> &result)
    {
        const bool valid = keyedTable(value, depth, result, [&](QJsonObject &folders, const QString &folder, od::value &project) {
            std::optional<QJsonObject> servers;
            if (!projectServers(project, depth + 1, servers))
                return false;
            if (servers && !servers->isEmpty())
                folders.insert(folder, QJsonObject{{kServers, *servers}});
            else
                folders.remove(folder);
            return true;
        });
        if (!valid || !result)
            return valid;
        // The reader takes the first folder met for a name registered in several: met in
        // QJsonDocument's order, which is by code point here (see mapKey), where a QJsonObject
        // built by hand orders by UTF-16 unit.
        QString previous;
        for (auto it = result->constBegin(); it != result->constEnd(); ++it) {
            if (it != result->constBegin() && !(previous.toUcs4() < it.key().toUcs4()))
                return false;
            previous = it.key();
        }
        return true;
    }

    /// A project's own "mcpServers" table; nothing when it has none.
    bool projectServers(od::value &value, int depth, std::optional<QJsonObject> &result)
    {
        result.reset();
        od::json_type type;
        if (value.type().get(type))
            return false;
        if (type != od::json_type::object)
            return check(value, depth);
        if (depth > kDepthLimit)
            return false;
        od::object object;
        if (value.get_object().get(object))
            return false;
        for (auto member : object) {
            od::field field;
            std::optional<QString> key;
            if (std::move(member).get(field) || !(key = mapKey(field)))
                return false;
            if (*key == kServers) {
                if (!serverTable(field.value(), depth + 1, result))
                    return false;
            } else if (!check(field.value(), depth + 1)) {
                return false;
            }
        }
        return true;
    }

    /// Checks a value the reader does not use, keeping nothing of it.
    bool check(od::value &value, int depth)
    {
        od::json_type type;
        if (value.type().get(type))
            return false;
        switch (type) {
        case od::json_type::object: {
            od::object object;
            if (depth > kDepthLimit || value.get_object().get(object))
                return false;
            for (auto member : object) {
                od::field field;
                if (std::move(member).get(field) || !rawString(field.key().raw(), m_end) || !check(field.value(), depth + 1))
                    return false;
            }
            return true;
        }
        case od::json_type::array: {
            od::array array;
            if (depth > kDepthLimit || value.get_array().get(array))
                return false;
            for (auto element : array) {
                od::value item;
                if (std::move(element).get(item) || !check(item, depth + 1))
                    return false;
            }
            return true;
        }
        case od::json_type::string: {
            od::raw_json_string raw;
            return !value.get_raw_json_string().get(raw) && rawString(raw.raw(), m_end);
        }
        case od::json_type::number:
            return number(value);
        case od::json_type::boolean: {
            bool flag;
            return !value.get_bool().get(flag);
        }
        case od::json_type::null: {
            bool null = false;
            return !value.is_null().get(null) && null;
        }
        }
        return false;
    }

    /**
     * QJsonDocument refuses a number that overflows a double, and one with a digit other than 0
     * before its exponent that comes to zero; near either edge the two parsers' rounding decides,
     * so those go to QJsonDocument.
     */
    static bool number(od::value &value)
    {
        const std::string_view token = value.raw_json_token();
        double number = 0;
        if (value.get_double().get(number) || !std::isfinite(number) || std::fabs(number) >= 1e308)
            return false;
        if (std::fabs(number) >= DBL_MIN)
            return true;
        for (const char c : token) {
            if (c == 'e' || c == 'E' || !(c == '-' || c == '.' || (c >= '0' && c <= '9')))
                break;
            if (c >= '1' && c <= '9')
                return false;
        }
        return true;
    }
};

// What the quick parse found: the registry's parts, a text that is certainly no object, or a
// text only QJsonDocument can answer for.
enum class Quick { Parts, NotAnObject, Unsure };

Quick parseQuickly(od::parser &parser, const char *text, size_t size, QJsonObject &parts)
{
    od::document document;
    od::json_type type;
    if (parser.iterate(text, size, size + simdjson::SIMDJSON_PADDING).get(document) || document.type().get(type))
        return Quick::Unsure;
    // QJsonDocument gives an object only for a text that starts with "{" (after a byte order mark,
    // which simdjson refuses).
    if (type != od::json_type::object)
        return Quick::NotAnObject;
    od::object object;
    if (document.get_object().get(object) || !Walk(text + size).top(object, parts))
        return Quick::Unsure;
    // Anything after the object is garbage to QJsonDocument.
    return document.current_location().error() == simdjson::OUT_OF_BOUNDS ? Quick::Parts : Quick::Unsure;
}

QJsonValue entryParts(const QJsonValue &entry)
{
    if (!entry.isObject())
        return QJsonValue::Null;
    const QJsonObject object = entry.toObject();
    QJsonObject parts;
    for (const QString &key : kTextMembers) {
        if (const QJsonValue value = object.value(key); !value.isUndefined())
            parts.insert(key, value.isString() ? value : QJsonValue::Null);
    }
    if (const QJsonValue value = object.value(kArgs); !value.isUndefined()) {
        QJsonArray texts;
        for (const QJsonValue &argument : value.toArray()) {
            if (argument.isString())
                texts.append(argument);
        }
        parts.insert(kArgs, value.isArray() ? QJsonValue(texts) : QJsonValue::Null);
    }
    return parts;
}

// Changed in place, not built anew, here and below: the members keep the order QJsonDocument
// gave them.
QJsonObject serverTableParts(QJsonObject servers)
{
    for (auto it = servers.begin(); it != servers.end(); ++it)
        it.value() = entryParts(it.value());
    return servers;
}

} // namespace

struct RegistryTextParser::Simdjson
{
    od::parser parser;
};

RegistryTextParser::RegistryTextParser()
    : m_simdjson(std::make_unique<Simdjson>())
{
}

RegistryTextParser::~RegistryTextParser() = default;

std::optional<QJsonObject> RegistryTextParser::parse(const char *text, size_t size)
{
    QJsonObject parts;
    switch (parseQuickly(m_simdjson->parser, text, size, parts)) {
    case Quick::Parts:
        return parts;
    case Quick::NotAnObject:
        return std::nullopt;
    case Quick::Unsure:
        break;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(text, qsizetype(size)), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return registryParts(document.object());
}

QJsonObject registryParts(const QJsonObject &registry)
{
    QJsonObject parts;
    if (const QJsonValue user = registry.value(kServers); user.isObject())
        parts.insert(kServers, serverTableParts(user.toObject()));
    if (const QJsonValue projects = registry.value(kProjects); projects.isObject()) {
        QJsonObject folders = projects.toObject();
        for (auto it = folders.begin(); it != folders.end();) {
            const QJsonValue servers = it.value().toObject().value(kServers);
            if (servers.isObject() && !servers.toObject().isEmpty()) {
                it.value() = QJsonObject{{kServers, serverTableParts(servers.toObject())}};
                ++it;
            } else {
                it = folders.erase(it);
            }
        }
        parts.insert(kProjects, folders);
    }
    return parts;
}

} // namespace ClaudeCLI
