// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/RegistryReader.h"

#include "cli/ClaudeDriver.h"
#include "cli/RegistryFile.h"
#include "foundation/Redaction.h"
#include "foundation/ServerNames.h"

#include <QDir>
#include <QJsonArray>
#include <QtConcurrent>

#include <algorithm>

namespace ClaudeCLI {

namespace {

// The transport text is lowercased before lookup, so each entry here must be lower case; "HTTP" or
// "SSE" in the file match too.
const QStringList kHttpTransports = {QStringLiteral("http"), QStringLiteral("sse"),
                                     QStringLiteral("streamable-http"), QStringLiteral("http-stream")};

// Absent keys and values of any other JSON type both give nothing, so a numeric "url" counts the
// same as a missing one.
std::optional<QString> textMember(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// A non-object entry becomes an empty object, so its url is nothing.
std::optional<QString> entryUrl(const QJsonValue &entry)
{
    return textMember(entry.toObject(), QLatin1StringView("url"));
}

// Names sort by Unicode code point; QString's own order is by UTF-16 unit, which puts characters
// beyond the Basic Multilingual Plane before U+E000…U+FFFF.
bool codePointLess(const QString &a, const QString &b)
{
    // The UCS-4 lists compare element by element, so the order follows code points: U+E000 sorts
    // before U+1F600 here, while in UTF-16 the surrogate 0xD83D of U+1F600 comes first.
    return a.toUcs4() < b.toUcs4();
}

bool isHttpTransport(const std::optional<QString> &transport)
{
    // A missing transport is never HTTP.
    return transport && kHttpTransports.contains(transport->toLower());
}

bool concernsWebflow(const QString &name, const std::optional<QString> &url)
{
    // Either test is enough: an entry under some other name whose url is a Webflow endpoint still
    // concerns Webflow.
    return name.startsWith(ownLanePrefix) || isWebflowEndpoint(url);
}

// A missing file gives an empty read with no error, indistinguishable from a registry without
// servers. Unreadable and unparseable files give empty lists plus a sentence.
RegistryRead classified(const RegistryFile &file)
{
    switch (file.state) {
    case RegistryFile::State::Missing:
        return {};
    case RegistryFile::State::Unreadable:
        return {{}, {}, QStringLiteral("Could not read ~/.claude.json")};
    case RegistryFile::State::Unparseable:
        return {{}, {}, QStringLiteral("Could not parse ~/.claude.json")};
    case RegistryFile::State::Parsed:
        break;
    }
    return classifyRegistry(file.registry);
}

// Only a parsed file has names; every other state, missing included, gives nothing, unlike
// `classified`, which treats a missing file as empty.
std::optional<RegisteredNames> namesIn(const RegistryFile &file)
{
    if (file.state != RegistryFile::State::Parsed)
        return std::nullopt;
    return registeredNames(file.registry);
}

} // namespace

RegistryRead classifyRegistry(const QJsonObject &registry)
{
    RegistryRead read;
    // Built once before the loop so that each user entry can be checked for a project entry of the
    // same name.
    const QMap<QString, LocalScopeServer> local = localScopeServers(registry);
    QSet<QString> unrecognizedNames;
    // The name is recorded as well, so that the second pass skips a project entry whose name was
    // already reported from user scope.
    auto addUnrecognized = [&](UnrecognizedServer server) {
        unrecognizedNames.insert(server.name);
        read.unrecognized.append(std::move(server));
    };

    // A missing or non-object "mcpServers" becomes an empty object, and the loop runs zero times.
    const QJsonObject user = registry.value(QLatin1StringView("mcpServers")).toObject();
    for (auto it = user.begin(); it != user.end(); ++it) {
        const QString name = it.key();
        const std::optional<QString> url = entryUrl(it.value());
        const std::optional<QString> transport = transportDescription(it.value());
        auto unrecognized = [&](UnrecognizedServer::Reason reason) {
            addUnrecognized({name, url, transport, reason, std::nullopt});
        };
        // Each entry gets exactly one outcome, decided by the order of these tests. A name with
        // the other lane's prefix is foreign even with a Webflow url. An entry neither prefixed
        // nor pointing at Webflow is skipped silently. Later tests run only once the earlier ones
        // pass.
        if (name.startsWith(otherLanePrefix)) {
            unrecognized(UnrecognizedServer::Reason::foreignLane);
        } else if (!concernsWebflow(name, url)) {
            continue;
        } else if (!isSafeServerName(name)) {
            unrecognized(UnrecognizedServer::Reason::unsafeName);
        } else if (!isHttpTransport(transport)) {
            unrecognized(UnrecognizedServer::Reason::transportNotHTTP);
        } else if (!isWebflowEndpoint(url)) {
            unrecognized(UnrecognizedServer::Reason::unexpectedEndpoint);
        } else if (const auto shadow = local.constFind(name); shadow != local.cend()) {
            // Claude Code prefers the project's entry inside that folder, so that is the one
            // whose endpoint matters.
            addUnrecognized({name, shadow->url, shadow->transport,
                             UnrecognizedServer::Reason::localScopeShadow, std::nullopt});
        } else {
            // The url is dereferenced only after `isWebflowEndpoint(url)` passed above.
            read.servers.append({name, *url});
        }
    }

    // The second pass covers project scope. A name already reported is not repeated.
    for (auto it = local.cbegin(); it != local.cend(); ++it) {
        const QString &name = it.key();
        if (unrecognizedNames.contains(name))
            continue;
        UnrecognizedServer::Reason reason;
        // A foreign-lane prefix outranks `projectScoped`. Project names unrelated to Webflow are
        // dropped.
        if (name.startsWith(otherLanePrefix))
            reason = UnrecognizedServer::Reason::foreignLane;
        else if (concernsWebflow(name, it->url))
            reason = UnrecognizedServer::Reason::projectScoped;
        else
            continue;
        // Only these project-scope reports carry a folder; user-scope reports pass nothing there.
        addUnrecognized({name, it->url, it->transport, reason, it->folder});
    }

    // The two passes append in their own orders. Sorting merges them by code point, so the
    // reported order does not depend on the order of the passes.
    std::sort(read.servers.begin(), read.servers.end(),
              [](const auto &a, const auto &b) { return codePointLess(a.name, b.name); });
    std::sort(read.unrecognized.begin(), read.unrecognized.end(),
              [](const auto &a, const auto &b) { return codePointLess(a.name, b.name); });
    return read;
}

QString registryPath()
{
    // The path is only built here; whether the file exists is left to the reader.
    return QDir::homePath() + QStringLiteral("/.claude.json");
}

RegistryRead readRegistry(const QString &path)
{
    // Reads and classifies on the calling thread, without the driver's cache.
    return classified(readRegistryFile(path));
}

QFuture<RegistryRead> readRegistry(ClaudeDriver &driver)
{
    // The cache is captured by reference, so the driver must outlive the task. The path is copied
    // when the call is made.
    return QtConcurrent::run(&driver.threads(), [&cache = driver.registryCache(), path = driver.registryPath()] {
        return classified(cache.read(path));
    });
}

std::optional<RegisteredNames> registeredServerNames(const QString &path)
{
    return namesIn(readRegistryFile(path));
}

QFuture<std::optional<RegisteredNames>> registeredServerNames(ClaudeDriver &driver)
{
    return QtConcurrent::run(&driver.threads(), [&cache = driver.registryCache(), path = driver.registryPath()] {
        // This goes through the same cache as `readRegistry`, so both queries share one parse of
        // an unchanged file.
        return namesIn(cache.read(path));
    });
}

std::optional<RegisteredNames> registeredNames(const QJsonObject &registry)
{
    // Without a user-scope object the answer is nothing, even when project folders list servers.
    const QJsonValue user = registry.value(QLatin1StringView("mcpServers"));
    if (!user.isObject())
        return std::nullopt;
    RegisteredNames names;
    for (const QString &name : user.toObject().keys())
        names.user.insert(name);
    // Names from every folder merge; a name in several folders appears once.
    for (const QString &name : localScopeServers(registry).keys())
        names.local.insert(name);
    return names;
}

std::optional<QString> transportDescription(const QJsonValue &entry)
{
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject object = entry.toObject();
    // "type" wins over "transport": {"type":"http","transport":"sse"} gives "http".
    std::optional<QString> declared = textMember(object, QLatin1StringView("type"));
    if (!declared)
        declared = textMember(object, QLatin1StringView("transport"));
    const std::optional<QString> command = textMember(object, QLatin1StringView("command"));

    // `claude mcp add` writes "type": "stdio" beside the command it runs: that is a plain stdio
    // entry, not one that contradicts itself.
    const bool plainStdio = declared && command && declared->compare(QLatin1StringView("stdio"), Qt::CaseInsensitive) == 0;
    // Any declaration other than stdio-with-command becomes contradictory once a "command" or
    // "args" key is present, whatever its type. {"type":"http","command":"npx"} gives
    // "contradictory: declares http but carries command: npx". {"type":"stdio","args":[]} with no
    // command gives "contradictory: declares stdio but carries command: (unnamed)".
    if (declared && !plainStdio) {
        if (object.contains(QLatin1StringView("command")) || object.contains(QLatin1StringView("args"))) {
            return QStringLiteral("contradictory: declares ") + *declared
                + QStringLiteral(" but carries command: ") + command.value_or(QStringLiteral("(unnamed)"));
        }
        return declared;
    }
    // With no declaration and no text command there is nothing to describe, even if "args" exists.
    if (!command)
        return std::nullopt;
    // The description is the command followed by the redacted arguments, joined with single
    // spaces.
    QStringList arguments;
    // A non-array "args" iterates as empty; non-text arguments are dropped.
    for (const QJsonValue &argument : object.value(QLatin1StringView("args")).toArray()) {
        if (argument.isString())
            arguments.append(argument.toString());
    }
    // Arguments often hand the server its key; the description is shown, copied and logged.
    return QStringLiteral("stdio: ") + (QStringList{*command} + redactArguments(arguments)).join(QLatin1Char(' '));
}

QMap<QString, LocalScopeServer> localScopeServers(const QJsonObject &registry)
{
    QMap<QString, LocalScopeServer> table;
    const QJsonObject projects = registry.value(QLatin1StringView("projects")).toObject();
    for (auto project = projects.begin(); project != projects.end(); ++project) {
        // Projects that are not objects, or whose "mcpServers" is not an object, add nothing.
        const QJsonValue servers = project.value().toObject().value(QLatin1StringView("mcpServers"));
        if (!servers.isObject())
            continue;
        const QJsonObject serverTable = servers.toObject();
        for (auto it = serverTable.begin(); it != serverTable.end(); ++it) {
            // The first folder met in the iteration order of "projects" keeps the name.
            if (table.contains(it.key()))
                continue;
            // Url and transport are derived exactly as for user-scope entries, so the two scopes
            // compare directly.
            table.insert(it.key(), {entryUrl(it.value()), transportDescription(it.value()), project.key()});
        }
    }
    return table;
}

} // namespace ClaudeCLI
