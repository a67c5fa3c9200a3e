// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/StatusQueries.h"

#include "cli/ClaudeDriver.h"
#include "cli/ProcessRunner.h"
#include "foundation/ServerNames.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace ClaudeCLI {

namespace {

// The checks' answers are read on the GUI thread, every answer of a refresh, and compiling a
// pattern costs a hundred to two hundred times matching it: each pattern is made once, as a static
// where it is used, and compiled here rather than at its first match.
QRegularExpression caseless(const QString &pattern)
{
    // Unicode properties make `\W` and caseless matching apply beyond ASCII.
    QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::UseUnicodePropertiesOption);
    expression.optimize();
    return expression;
}

// Only spaces and tabs go, unlike `QString::trimmed`; a trailing '\r' stays. The view is narrowed
// without copying.
QStringView trimmedSpacesAndTabs(QStringView line)
{
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!line.isEmpty() && isBlank(line.front()))
        line = line.sliced(1);
    while (!line.isEmpty() && isBlank(line.back()))
        line.chop(1);
    return line;
}

std::optional<AuthStatus> structuredAuthStatus(const QString &output)
{
    const QJsonDocument document = QJsonDocument::fromJson(output.toUtf8());
    // Text that is not JSON parses to a null document whose object is empty, so "loggedIn" is
    // undefined. The `isObject` test also rejects a JSON array.
    const QJsonValue loggedIn = document.object().value(QLatin1StringView("loggedIn"));
    if (!document.isObject() || !loggedIn.isBool())
        return std::nullopt;
    // A false "loggedIn" means signed out, whatever "email" says.
    if (!loggedIn.toBool())
        return AuthStatus::signedOut();
    const QJsonValue email = document.object().value(QLatin1StringView("email"));
    // An "email" of any other type is dropped rather than failing the parse.
    return AuthStatus::signedIn(email.isString() ? std::optional(email.toString()) : std::nullopt);
}

RunOptions serverStatusOptions()
{
    // These options carry the filter that keeps only the Status line and the not-found message,
    // the lines `serverStatus` reads.
    RunOptions options;
    options.keepingLines = statusLineFilter;
    return options;
}

} // namespace

QCoro::Task<AuthStatus> authStatus(ClaudeDriver &driver, std::chrono::milliseconds timeLimit)
{
    // Taken before the first suspension: if the driver is destroyed while a step is awaited,
    // `expired()` reports it and the driver is not touched again.
    const std::weak_ptr<const void> life = driver.life();
    const std::optional<QString> claude = co_await driver.discovery().findBinary();
    if (!claude || life.expired())
        co_return AuthStatus::unknown();
    const QStringList arguments = {QStringLiteral("auth"), QStringLiteral("status")};
    const QFuture<RunResult> asking = run(driver, *claude, arguments, timeLimit);
    const RunResult result = co_await asking;
    // A timeout gives unknown, whatever partial output arrived.
    if (result.exitCode == kTimedOut)
        co_return AuthStatus::unknown();
    // A structured JSON answer wins over phrase matching.
    if (const std::optional<AuthStatus> structured = structuredAuthStatus(result.stdout))
        co_return *structured;
    static const QRegularExpression signedOut = caseless(QStringLiteral("Not logged in|Please run /login|logged out"));
    static const QRegularExpression signedIn = caseless(QStringLiteral("logged in as|Logged in"));
    // "Not logged in" also contains "logged in": the signed-out phrases are looked for first.
    const QString text = result.stdout + result.stderr;
    if (signedOut.match(text).hasMatch())
        co_return AuthStatus::signedOut();
    if (signedIn.match(text).hasMatch())
        co_return AuthStatus::signedIn();
    co_return AuthStatus::unknown();
}

QCoro::Task<ConnectionStatus> serverStatus(ClaudeDriver &driver, QString name, std::chrono::milliseconds timeLimit)
{
    // Refused names get unknown without any process being run.
    if (name.startsWith(otherLanePrefix) || !isSafeServerName(name))
        co_return ConnectionStatus::unknown;
    const std::weak_ptr<const void> life = driver.life();
    const std::optional<QString> claude = co_await driver.discovery().findBinary();
    if (!claude || life.expired())
        co_return ConnectionStatus::unknown;
    const QStringList arguments = {QStringLiteral("mcp"), QStringLiteral("get"), name};
    const QFuture<RunResult> asking = run(driver, *claude, arguments, timeLimit, serverStatusOptions());
    const RunResult result = co_await asking;
    static const QRegularExpression notFound = caseless(QStringLiteral("No MCP server (found|named)"));
    // Missing needs both exit code 1 and the message on stderr. An exit of 1 with other stderr
    // falls through to the Status line.
    if (result.exitCode == 1 && notFound.match(result.stderr).hasMatch())
        co_return ConnectionStatus::missing;
    if (result.exitCode == kTimedOut)
        co_return ConnectionStatus::timedOut;
    const QStringList lines = result.stdout.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line whose trimmed form starts with "Status:" decides. The untrimmed line is what
    // gets parsed.
    for (const QString &line : lines) {
        if (trimmedSpacesAndTabs(line).startsWith(QLatin1StringView("Status:")))
            co_return parseStatusLine(line);
    }
    // With no Status line, the empty text matches nothing and gives unknown.
    co_return parseStatusLine(QString());
}

ConnectionStatus parseStatusLine(const QString &line)
{
    static const QRegularExpression failed = caseless(QStringLiteral("failed|error|disconnected|not connected"));
    static const QRegularExpression connectedWord = caseless(QStringLiteral("(^|\\W)connected(\\W|$)"));
    auto contains = [&](QLatin1StringView text) { return line.contains(text, Qt::CaseInsensitive); };
    // The order decides overlapping lines: "Status: connected, tools fetch failed" is degraded
    // rather than failed.
    if (contains(QLatin1StringView("needs authentication")))
        return ConnectionStatus::needsAuth;
    // Connected but without a tool list is degraded, checked before "failed" matches it.
    if (contains(QLatin1StringView("connected")) && contains(QLatin1StringView("tools fetch failed")))
        return ConnectionStatus::degraded;
    if (failed.match(line).hasMatch())
        return ConnectionStatus::failed;
    // Either of the two marks counts as connected, even without the word.
    if (line.contains(QChar(0x2714)) || line.contains(QChar(0x2713)))
        return ConnectionStatus::connected;
    // "Connected" must stand as a whole word: "unconnected" fails the `\W` boundary and stays
    // unknown.
    if (connectedWord.match(line).hasMatch())
        return ConnectionStatus::connected;
    return ConnectionStatus::unknown;
}

bool statusLineFilter(const QString &line)
{
    // Uses the same trimmed "Status:" prefix that `serverStatus` looks for, and the not-found
    // phrase in any case.
    const QStringView trimmed = trimmedSpacesAndTabs(line);
    return trimmed.startsWith(QLatin1StringView("Status:"))
        || trimmed.contains(QLatin1StringView("No MCP server"), Qt::CaseInsensitive);
}

} // namespace ClaudeCLI
