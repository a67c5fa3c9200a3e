// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "RealisticRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace RealisticRegistry {

namespace {

/// Writes JSON text as Claude Code does (two spaces a level, keys in the order given), so that the
/// parser sees the whitespace and key order of a real file rather than Qt's own layout.
class Writer
{
public:
    // The JSON written so far; callers read it when done, and registryWith appends the final
    // newline to it.
    QByteArray text;

    // Deepens the indent for the members to come, and marks the container empty so its first
    // member gets no comma.
    void open(char bracket)
    {
        text += bracket;
        ++m_depth;
        m_first = true;
    }
    // An empty container closes on the same line, giving "[]" or "{}"; otherwise the bracket goes
    // on its own line at the outer indent. Afterwards the container counts as a member, so the
    // next sibling gets a comma.
    void close(char bracket)
    {
        --m_depth;
        if (!m_first)
            newline();
        text += bracket;
        m_first = false;
    }
    // Separates from the previous member and marks a value pending, so the value follows ": " on
    // the same line.
    void key(const QString &name)
    {
        separate();
        text += quoted(name);
        text += ": ";
        m_pendingValue = true;
    }
    void string(const QString &value) { valueText(quoted(value)); }
    void raw(const QByteArray &literal) { valueText(literal); }
    // Fifteen significant digits in 'g' form, so whole numbers print with no decimal point: 412
    // gives "412".
    void number(double value) { valueText(QByteArray::number(value, 'g', 15)); }
    // A value after a key follows it directly; an array element first gets its comma and new line.
    void beginObject()
    {
        beginValue();
        open('{');
    }
    void beginArray()
    {
        beginValue();
        open('[');
    }

private:
    // The nesting level; newline indents two spaces for each.
    int m_depth = 0;

    /// A JSON string literal, escaped as JSON requires.
    static QByteArray quoted(const QString &value)
    {
        // Qt escapes the string by writing a one-element array compactly; cutting the brackets off
        // leaves the quoted literal.
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    }

    // True while the current container has no member yet, so none gets a comma before it.
    bool m_first = true;
    // Set by key and cleared by the value that follows it.
    bool m_pendingValue = false;

    // A new line indented to the current depth.
    void newline()
    {
        text += '\n';
        text += QByteArray(2 * m_depth, ' ');
    }
    // A comma after a previous member, then a new line at the current depth.
    void separate()
    {
        if (!m_first)
            text += ',';
        newline();
        m_first = false;
    }
    // At depth 0 (the top-level object) nothing goes before the value.
    void beginValue()
    {
        if (m_pendingValue)
            m_pendingValue = false;
        else if (m_depth > 0)
            separate();
    }
    // As beginValue, but for a literal: after a key it follows directly, in an array it gets a
    // comma and its own line.
    void valueText(const QByteArray &literal)
    {
        if (m_pendingValue) {
            m_pendingValue = false;
            text += literal;
            return;
        }
        if (m_depth > 0)
            separate();
        text += literal;
    }
};

// Accents, non-Latin scripts, an emoji, quotes, backslashes, tabs and new lines, so the parser
// meets escapes and multibyte UTF-8.
const QStringList kPrompts = {
    QStringLiteral("Refactor the hero section of the landing page and keep its spacing on every breakpoint"),
    QStringLiteral("Traduis la page « À propos » en français et vérifie les accents : é, è, ê, ç"),
    QStringLiteral("Überprüfe die CMS-Sammlung „Blog“ und korrigiere die Slugs mit Umlauten (ä, ö, ü, ß)"),
    QStringLiteral("日本語のページを作成して、ナビゲーションに追加してください"),
    QStringLiteral("Add a \"Pricing\" tab with a table:\n| Plan | Price |\n|---|---|\n| Pro | $20 |"),
    QStringLiteral("Fix the path C:\\Users\\ana\\site\\index.html in the build notes\tand the tab after it"),
    QStringLiteral("Make the launch banner say 🚀 New release — with an em dash and the rocket"),
    QStringLiteral("Пожалуйста, обнови футер и добавь ссылку на политику конфиденциальности"),
};

// Cycled by index modulo five; %1 takes the index, which keeps every project key distinct.
const QStringList kFolders = {
    QStringLiteral("/home/ana/Sites/client-%1"),
    QStringLiteral("/home/ana/Projets/société-%1"),
    QStringLiteral("/home/ana/Work/ウェブ-%1"),
    QStringLiteral("/home/ana/code/acme \"beta\" %1"),
    QStringLiteral("/home/ana/src/webflow-export-%1/site"),
};

// Writes name: {"type": "http", "url": url}; it must be called where an object expects a key.
void httpServer(Writer &out, const QString &name, const QString &url)
{
    out.key(name);
    out.beginObject();
    out.key(QStringLiteral("type"));
    out.string(QStringLiteral("http"));
    out.key(QStringLiteral("url"));
    out.string(url);
    out.close('}');
}

void npxServer(Writer &out, const QString &name, const QString &package)
{
    out.key(name);
    out.beginObject();
    out.key(QStringLiteral("command"));
    out.string(QStringLiteral("npx"));
    out.key(QStringLiteral("args"));
    out.beginArray();
    out.string(QStringLiteral("-y"));
    out.string(package);
    out.close(']');
    out.close('}');
}

// One entry under "projects", whose shape varies with the index.
void project(Writer &out, int index)
{
    out.key(kFolders.at(index % kFolders.size()).arg(index));
    out.beginObject();
    out.key(QStringLiteral("allowedTools"));
    out.beginArray();
    // From none to three allowed tools, by index modulo four.
    for (int tool = 0; tool < index % 4; ++tool)
        out.string(QStringLiteral("Bash(npm run build:%1)").arg(tool));
    out.close(']');
    out.key(QStringLiteral("history"));
    out.beginArray();
    // Projects differ: some were used once, some every day.
    const int entries = 5 + (index * 37) % 90;
    // Index 0 gives 5 entries, index 1 gives 42, index 3 gives 5 + 111 % 90 = 26.
    for (int entry = 0; entry < entries; ++entry) {
        out.beginObject();
        out.key(QStringLiteral("display"));
        // Neighbouring entries take different prompts, and the index/entry suffix makes each
        // display text distinct.
        out.string(kPrompts.at((index + entry) % kPrompts.size()) + QStringLiteral(" (%1/%2)").arg(index).arg(entry));
        out.key(QStringLiteral("pastedContents"));
        out.beginObject();
        // Entries 0, 9, 18 and so on carry pasted content; the others an empty object.
        if (entry % 9 == 0) {
            out.key(QStringLiteral("1"));
            out.beginObject();
            out.key(QStringLiteral("id"));
            out.number(1);
            out.key(QStringLiteral("type"));
            out.string(QStringLiteral("text"));
            out.key(QStringLiteral("content"));
            // Escaped quotes, a no-break space and U+2028 test the parser's handling of string
            // content.
            out.string(QStringLiteral("{\"html\": \"<div class=\\\"hero\\\">Café</div>\"}\n\u00a0\u2028end"));
            out.close('}');
        }
        out.close('}');
        out.close('}');
    }
    out.close(']');
    out.key(QStringLiteral("mcpContextUris"));
    out.beginArray();
    out.close(']');
    out.key(QStringLiteral("mcpServers"));
    out.beginObject();
    // A few folders register servers of their own.
    if (index % 97 == 3)
        httpServer(out, QStringLiteral("webflow-local-%1").arg(index), QStringLiteral("https://mcp.webflow.com/mcp"));
    // Indices 5, 46, 87 and so on.
    if (index % 41 == 5)
        npxServer(out, QStringLiteral("playwright"), QStringLiteral("@playwright/mcp@latest"));
    out.close('}');
    out.key(QStringLiteral("enabledMcpjsonServers"));
    out.beginArray();
    out.close(']');
    out.key(QStringLiteral("hasTrustDialogAccepted"));
    // Indices divisible by three (0, 3, 6, …) have not accepted the trust dialog.
    out.raw(index % 3 ? "true" : "false");
    // Even indices carry the last session's fields, odd ones a null exampleFiles instead.
    if (index % 2 == 0) {
        out.key(QStringLiteral("lastCost"));
        out.number(0.0421 * (index % 17));
        out.key(QStringLiteral("lastDuration"));
        out.number(1000 + index * 13);
        out.key(QStringLiteral("lastSessionId"));
        // Padded to twelve digits: index 42 ends the id in 000000000042.
        out.string(QStringLiteral("5f0c2f1e-8d4b-4b7a-9a53-%1").arg(index, 12, 10, QLatin1Char('0')));
        out.key(QStringLiteral("lastModelUsage"));
        out.beginObject();
        out.key(QStringLiteral("claude-sonnet-4"));
        out.beginObject();
        out.key(QStringLiteral("inputTokens"));
        out.number(index * 311);
        out.key(QStringLiteral("outputTokens"));
        out.number(index * 17);
        out.close('}');
        out.close('}');
    } else {
        out.key(QStringLiteral("exampleFiles"));
        out.raw("null");
    }
    out.close('}');
}

// The whole file: the top-level fields, the projects, then the user-level servers in order: the
// extra one if named, the managed webflow-client-N ones, and two fixed servers.
QByteArray registryWith(int projects, const QString &extraServer = {}, int managedServers = kManagedServers)
{
    Writer out;
    out.beginObject();
    out.key(QStringLiteral("numStartups"));
    out.number(412);
    out.key(QStringLiteral("installMethod"));
    out.string(QStringLiteral("npm-global"));
    out.key(QStringLiteral("autoUpdates"));
    out.raw("false");
    out.key(QStringLiteral("userID"));
    out.string(QStringLiteral("3c5e0b7f9a1d4e6f8b2c0d4e6f8a0b2c4d6e8f0a1b3c5d7e9f1a3b5c7d9e1f3a"));
    out.key(QStringLiteral("projects"));
    out.beginObject();
    for (int i = 0; i < projects; ++i)
        project(out, i);
    out.close('}');
    out.key(QStringLiteral("mcpServers"));
    out.beginObject();
    if (!extraServer.isEmpty())
        httpServer(out, extraServer, QStringLiteral("https://mcp.webflow.com/mcp"));
    for (int i = 0; i < managedServers; ++i)
        httpServer(out, QStringLiteral("webflow-client-%1").arg(i), QStringLiteral("https://mcp.webflow.com/mcp"));
    httpServer(out, QStringLiteral("quorvane-beta-webflow-x"), QStringLiteral("https://mcp.webflow.com/mcp"));
    npxServer(out, QStringLiteral("filesystem"), QStringLiteral("@modelcontextprotocol/server-filesystem"));
    out.close('}');
    out.key(QStringLiteral("hasCompletedOnboarding"));
    out.raw("true");
    out.close('}');
    // The file ends with a new line.
    out.text += '\n';
    return out.text;
}

int projectsFor(qsizetype targetSize)
{
    // Measured on a sample once, then scaled to the target size.
    const int sample = 200;
    // Static, so the sample is generated only on the first call.
    static const qsizetype sampleSize = registryWith(sample).size();
    // If 200 projects came to 2 MB, a 10 MB target gives 1000; the product is taken in 64 bits
    // before dividing, and the count never drops below one.
    return int(qMax<qint64>(1, sample * targetSize / sampleSize));
}

} // namespace

// The size is approximate: the project count scales linearly, while projects differ in size by
// index.
QByteArray generate(qsizetype targetSize)
{
    return registryWith(projectsFor(targetSize));
}

// The same projects as generate for that size; only the number of managed servers differs.
QByteArray withManagedServers(qsizetype targetSize, int managedServers)
{
    return registryWith(projectsFor(targetSize), {}, managedServers);
}

QByteArray withUserServer(qsizetype targetSize, const QString &name)
{
    // The projects are counted for the size asked for, as `generate` counts them: counted for the
    // size it came to, their number and so the project-level servers would differ.
    return registryWith(projectsFor(targetSize), name);
}

} // namespace RealisticRegistry
