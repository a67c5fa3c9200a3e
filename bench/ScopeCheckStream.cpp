// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "ScopeCheckStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Serialises one event as compact JSON on a single line ending in a newline, so the events can be
// concatenated into a line-per-event stream.
QByteArray line(const QJsonObject &event)
{
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

QByteArray scopeCheckStream(const QString &name)
{
    // For the name "webflow-bench" this gives "mcp__webflow-bench__data_sites_tool".
    const QString tool = QStringLiteral("mcp__") + name + QStringLiteral("__data_sites_tool");
    const QJsonObject use{{QStringLiteral("type"), QStringLiteral("tool_use")}, {QStringLiteral("id"), QStringLiteral("t1")},
                          {QStringLiteral("name"), tool}, {QStringLiteral("input"), QJsonObject()}};
    // The "t1" here matches the tool_use id, which pairs this result with that call; its content
    // is JSON text inside a string, not a nested array.
    const QJsonObject result{{QStringLiteral("type"), QStringLiteral("tool_result")},
                             {QStringLiteral("tool_use_id"), QStringLiteral("t1")},
                             {QStringLiteral("content"), QStringLiteral(R"([{"id": "s1", "displayName": "Acme", "slug": "acme"}])")}};
    const QJsonObject assistant{{QStringLiteral("content"), QJsonArray{use}}};
    const QJsonObject user{{QStringLiteral("content"), QJsonArray{result}}};
    // The assistant's call comes first, then the user's line carrying its result.
    return line({{QStringLiteral("type"), QStringLiteral("assistant")}, {QStringLiteral("message"), assistant}})
        + line({{QStringLiteral("type"), QStringLiteral("user")}, {QStringLiteral("message"), user}});
}
