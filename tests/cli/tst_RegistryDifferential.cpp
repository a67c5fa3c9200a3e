// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// The reader parses only the parts of ~/.claude.json it uses, with its own parser; every answer it
// gives must be the one QJsonDocument's parse of the whole file gives. Each text here goes through
// both and the results are compared whole: tricky texts written by hand, the realistic generator's
// registries, and those registries mutated at random (with fixed seeds). The reader reads them one
// after the other through one driver, as refreshes do, into the buffer that held the text before.
#include "RealisticRegistry.h"

#include "cli/ClaudeDriver.h"
#include "cli/RegistryReader.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// The slots are defined below, after the texts they read: moc stops at the braces in those.
class tst_RegistryDifferential : public QObject
{
    Q_OBJECT

private slots:
    void sameAnswers_data();
    void sameAnswers();
    void sameAnswersOnMutations_data();
    void sameAnswersOnMutations();

private:
    // Points the driver at a file inside the temporary directory, so each row writes and reads
    // there and not at the user's own registry.
    static ClaudeCLI::DriverConfiguration readingIn(const QTemporaryDir &home)
    {
        ClaudeCLI::DriverConfiguration configuration;
        configuration.registryPath = home.filePath(QStringLiteral(".claude.json"));
        return configuration;
    }

    // Declared before m_driver because members are built in declaration order, and the driver's
    // configuration takes its path from this directory.
    QTemporaryDir m_home;
    // One driver serves every row of both slots, so each row reads into the state the previous row
    // left.
    ClaudeCLI::ClaudeDriver m_driver{readingIn(m_home)};
};

namespace {

/// Everything the reader answers about one text.
struct Answers
{
    // Holds the error message, the servers and the unrecognized part, all compared separately.
    ClaudeCLI::RegistryRead read;
    // Empty when the text doesn't parse to an object, in both the reference and, as required, the
    // reader.
    std::optional<ClaudeCLI::RegisteredNames> names;
};

/// The answers of the parse the reader had before it read only parts: QJsonDocument, whole.
Answers reference(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // Any parse error, and any valid JSON whose top level isn't an object, gives this message with
    // empty servers and unrecognized lists. The reader has to produce the same message text.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {{{}, {}, QStringLiteral("Could not parse ~/.claude.json")}, std::nullopt};
    return {ClaudeCLI::classifyRegistry(document.object()), ClaudeCLI::registeredNames(document.object())};
}

Answers reader(ClaudeCLI::ClaudeDriver &driver, const QByteArray &text)
{
    QFile file(driver.registryPath());
    // WriteOnly truncates, so a shorter text leaves none of the previous row's bytes behind. A
    // failed write stops the whole run, not just the row.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("could not write the registry");
    file.close();
    // Both queries go through the same driver and read the file just written.
    return {ClaudeCLI::readRegistry(driver).result(), ClaudeCLI::registeredServerNames(driver).result()};
}

void compareAnswers(ClaudeCLI::ClaudeDriver &driver, const QByteArray &text)
{
    // The reference parses the bytes held in memory, so it never depends on the file or on the
    // driver's earlier state.
    const Answers expected = reference(text);
    const Answers actual = reader(driver, text);
    // Fields are compared one by one so a failure names the field that differs.
    QCOMPARE(actual.read.error, expected.read.error);
    QCOMPARE(actual.read.servers, expected.read.servers);
    QCOMPARE(actual.read.unrecognized, expected.read.unrecognized);
    // QCOMPARE returns on a mismatch here, so actual.names is dereferenced below only when both
    // sides hold a value.
    QCOMPARE(actual.names.has_value(), expected.names.has_value());
    if (expected.names) {
        QCOMPARE(actual.names->user, expected.names->user);
        QCOMPARE(actual.names->local, expected.names->local);
    }
}

// The two entries differ in type and url, so a row holding one of each under the same name shows
// which one the parser kept.
const QByteArray kEntry = R"({"type": "http", "url": "https://mcp.webflow.com/mcp"})";
const QByteArray kOtherEntry = R"({"type": "sse", "url": "https://mcp.webflow.com/sse"})";

/// A registry whose user scope holds @p servers (the text of the object's members).
QByteArray user(const QByteArray &servers)
{
    // The leading numeric member makes the reader step past a member it doesn't use before it
    // reaches the servers.
    return R"({"numStartups": 3, "mcpServers": {)" + servers + "}}";
}

/// A registry with the user-scope server webflow-a and, before it, @p value under "history".
QByteArray besides(const QByteArray &value)
{
    // The value under test comes before the only server. The reader has to get past it correctly
    // to find that server, and a malformed value must fail both parses alike.
    return R"({"history": )" + value + R"(, "mcpServers": {"webflow-a": )" + kEntry + "}}";
}

/// A registry whose "projects" holds @p folders (the text of the object's members).
QByteArray projects(const QByteArray &folders)
{
    // One user-scope server comes first, then the projects object holding the given members.
    return R"({"mcpServers": {"webflow-a": )" + kEntry + R"(}, "projects": {)" + folders + "}}";
}

/// A project folder registering @p name with @p entry.
QByteArray folder(const QByteArray &path, const QByteArray &name, const QByteArray &entry = kEntry)
{
    // The path and name are pasted in unescaped, so callers pass them already in JSON form. For
    // example, folder("/a", "x") gives "/a": {"allowedTools": [], "mcpServers": {"x": <entry>}}.
    return "\"" + path + R"(": {"allowedTools": [], "mcpServers": {")" + name + "\": " + entry + "}}";
}

// Wraps inner in depth containers. Any open other than '[' gives objects keyed "a", so nested(2,
// '{') is {"a": {"a": 1}}.
QByteArray nested(int depth, char open, const QByteArray &inner = "1")
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += open == '[' ? QByteArray("[") : QByteArray(R"({"a": )");
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += open == '[' ? ']' : '}';
    return text;
}

/// The registry padded with spaces inside its object to @p size bytes.
QByteArray ofSize(qsizetype size)
{
    const QByteArray text = user(R"("webflow-a": )" + kEntry);
    // Swaps the closing brace for spaces plus that brace. If the unpadded text is 80 bytes,
    // ofSize(4096) gives 79 + 4016 spaces + 1 = 4096 bytes. A size below the unpadded length makes
    // the space count negative.
    return text.chopped(1) + QByteArray(size - text.size(), ' ') + '}';
}

/// Bytes that make and break JSON.
const QByteArray kTokens = QByteArray("\"\\{}[],: \n0129eE-+.untfx\x01\x7f\xc3\xa9\xed\xf0\xff\xef") + QByteArray(1, '\0');

/// A realistic registry changed at a few places drawn from @p seed, most near a server table.
QByteArray mutated(const QByteArray &original, quint32 seed)
{
    // A fixed seed gives the same edits on every run, so a failing seed row can be rerun and the
    // same text rebuilt.
    QRandomGenerator random(seed);
    QByteArray text = original;
    QList<qsizetype> tables;
    // Offsets of every "mcpServers" are collected before any edit. Later edits shift the text, so
    // afterwards these offsets only roughly point at the tables.
    for (qsizetype at = text.indexOf("mcpServers"); at >= 0; at = text.indexOf("mcpServers", at + 1))
        tables.append(at);
    // One to four edits.
    const int edits = 1 + int(random.bounded(4));
    // Stops once the text is empty, since no offset can be drawn from an empty range.
    for (int edit = 0; edit < edits && !text.isEmpty(); ++edit) {
        // The offset lies in [0, size).
        qsizetype at = qsizetype(random.bounded(quint32(text.size())));
        // On a coin toss the offset moves to between 100 bytes before and 299 bytes after a
        // table's recorded start. The result is clamped into the text, which puts half the edits
        // near server tables.
        if (random.bounded(2) && !tables.isEmpty()) {
            const qsizetype table = tables.at(qsizetype(random.bounded(quint32(tables.size()))));
            at = std::clamp<qsizetype>(table + qsizetype(random.bounded(400)) - 100, 0, text.size() - 1);
        }
        // The token is drawn from kTokens whether or not the chosen edit uses it.
        const char token = kTokens.at(qsizetype(random.bounded(quint32(kTokens.size()))));
        // Six kinds of edit: delete, insert, overwrite, duplicate, move, and a last kind that
        // either cuts the text or inserts an escape.
        switch (random.bounded(6)) {
        case 0:
            // Removes one to three bytes; QByteArray::remove stops at the end of the text.
            text.remove(at, 1 + qsizetype(random.bounded(3)));
            break;
        case 1:
            text.insert(at, token);
            break;
        case 2:
            // at is below size here, so this overwrites a byte that already exists.
            text[at] = token;
            break;
        case 3: {
            // Copies a stretch, which repeats keys, members and whole entries.
            const qsizetype length = std::min<qsizetype>(1 + qsizetype(random.bounded(300)), text.size() - at);
            // The copy goes in just before the original, so the stretch appears twice in a row.
            text.insert(at, text.mid(at, length));
            break;
        }
        case 4: {
            // Moves a stretch elsewhere.
            const qsizetype length = std::min<qsizetype>(1 + qsizetype(random.bounded(60)), text.size() - at);
            // The stretch is removed first, so the new position is drawn over the shortened text.
            // The + 1 lets it land at the very end.
            const QByteArray stretch = text.mid(at, length);
            text.remove(at, length);
            text.insert(qsizetype(random.bounded(quint32(text.size() + 1))), stretch);
            break;
        }
        default:
            if (random.bounded(8) == 0)
                text.truncate(at);
            else
                text.insert(at, "\\u" + QByteArray::number(random.bounded(0x10000), 16));
            break;
        }
    }
    return text;
}

// Generated on the first call and shared by all mutation rows. mutated works on its own copy.
const QByteArray &smallRealistic()
{
    // Four projects, one of them with a server of its own.
    static const QByteArray text = RealisticRegistry::generate(48 * 1024);
    return text;
}

} // namespace

void tst_RegistryDifferential::sameAnswers_data()
{
    QTest::addColumn<QByteArray>("text");

    // A minimal valid registry; many rows below wrap it, cut it or append to it.
    const QByteArray valid = user(R"("webflow-a": )" + kEntry);

    // What the file as a whole is.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("white space only") << QByteArray(" \n\t\r ");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("only projects") << QByteArray(R"({"projects": {}})");
    // Valid JSON that isn't an object, so the reference answers with its parse error.
    QTest::newRow("top-level array") << "[" + valid + "]";
    QTest::newRow("top-level text") << QByteArray(R"("{}")");
    QTest::newRow("top-level number") << QByteArray("12");
    QTest::newRow("top-level true") << QByteArray("true");
    QTest::newRow("top-level null") << QByteArray("null");
    // Whether a leading byte order mark is accepted, once or twice and with white space after it,
    // is decided by the reference. The reader must accept or refuse exactly the same texts.
    QTest::newRow("byte order mark") << "\xef\xbb\xbf" + valid;
    QTest::newRow("byte order mark and space") << "\xef\xbb\xbf \n" + valid;
    QTest::newRow("byte order mark twice") << "\xef\xbb\xbf\xef\xbb\xbf" + valid;
    QTest::newRow("white space around") << "\r\n\t " + valid + " \n\r\t";
    // A form feed is not one of JSON's four white-space characters.
    QTest::newRow("form feed around") << valid + "\f";
    QTest::newRow("garbage after") << valid + "x";
    QTest::newRow("closing brace after") << valid + "}";
    QTest::newRow("second object after") << valid + "{}";
    QTest::newRow("NUL after") << valid + QByteArray(1, '\0');
    QTest::newRow("NUL before") << QByteArray(1, '\0') + valid;
    QTest::newRow("cut short") << valid.chopped(1);
    // Ends inside the url text, so the file stops in the middle of a string.
    QTest::newRow("cut inside a text") << valid.left(valid.indexOf("mcp.webflow"));

    // The size of the file against the page that holds its end.
    for (const qsizetype size : {4096 - 65, 4096 - 64, 4096 - 63, 4096 - 1, 4096, 4096 + 1, 8192})
        QTest::addRow("%lld bytes", qlonglong(size)) << ofSize(size);

    // The same key twice: QJsonDocument keeps one of them.
    QTest::newRow("servers twice at the top") << QByteArray(R"({"mcpServers": {"webflow-a": )" + kEntry
                                                           + R"(}, "mcpServers": {"webflow-b": )" + kEntry + "}}");
    // The duplicate key's other value isn't an object. The reader has to keep the same one of the
    // two that the reference keeps, whatever its type.
    QTest::newRow("servers then a number") << QByteArray(R"({"mcpServers": {"webflow-a": )" + kEntry
                                                        + R"(}, "mcpServers": 3})");
    QTest::newRow("a number then servers") << QByteArray(R"({"mcpServers": 3, "mcpServers": {"webflow-a": )"
                                                        + kEntry + "}}");
    // The servers key is written with an escape, so the reader has to match keys after decoding
    // them, not by their raw bytes.
    QTest::newRow("escaped servers key") << QByteArray(R"({"mcp\u0053ervers": {"webflow-a": )" + kEntry + "}}");
    QTest::newRow("escaped and plain servers keys")
        << QByteArray(R"({"mcpServers": {"webflow-a": )" + kEntry + R"(}, "mcp\u0053ervers": {"webflow-b": )"
                      + kEntry + "}}");
    // chopped(1) drops the closing brace so a second projects member can follow inside the top
    // object.
    QTest::newRow("projects twice") << projects(folder("/a", "webflow-x")).chopped(1)
                                           + R"(, "projects": {)" + folder("/b", "webflow-y") + "}}";
    QTest::newRow("projects then an array") << projects(folder("/a", "webflow-x")).chopped(1) + R"(, "projects": []})";
    QTest::newRow("name twice") << user(R"("webflow-a": )" + kEntry + R"(, "webflow-a": 5)");
    QTest::newRow("name twice, other way") << user(R"("webflow-a": 5, "webflow-a": )" + kEntry);
    // The second key is the same name written with an escape; the two collide only once both are
    // decoded.
    QTest::newRow("name twice, one escaped") << user(R"("webflow-a": 5, "webflow-\u0061": )" + kEntry);
    QTest::newRow("url twice") << user(R"("webflow-a": {"type": "http", "url": "https://mcp.webflow.com/mcp", "url": "https://x.example/mcp"})");
    QTest::newRow("url twice, one escaped") << user(R"("webflow-a": {"type": "http", "u\u0072l": "https://x.example/mcp", "url": "https://mcp.webflow.com/mcp"})");
    QTest::newRow("url then a number") << user(R"("webflow-a": {"type": "http", "url": "https://mcp.webflow.com/mcp", "url": 1})");
    QTest::newRow("type twice") << user(R"("webflow-a": {"type": "stdio", "url": "https://mcp.webflow.com/mcp", "type": "http"})");
    // The second args array mixes a number in with the strings.
    QTest::newRow("command then args twice") << user(R"("webflow-a": {"command": "npx", "args": ["-y"], "args": ["pkg", 3, "x"]})");
    QTest::newRow("folder twice") << projects(folder("/a", "webflow-x") + ", " + R"("/a": {"mcpServers": {}})");
    QTest::newRow("folder twice, other way") << projects(R"("/a": {"mcpServers": {}}, )" + folder("/a", "webflow-x"));
    // The same folder appears twice, each registering a different name.
    QTest::newRow("folder twice, both register") << projects(folder("/a", "webflow-x") + ", " + folder("/a", "webflow-y"));
    QTest::newRow("project servers twice")
        << projects(R"("/a": {"mcpServers": {"webflow-x": )" + kEntry + R"(}, "mcpServers": {"webflow-y": )" + kEntry + "}}");
    QTest::newRow("project servers then null")
        << projects(R"("/a": {"mcpServers": {"webflow-x": )" + kEntry + R"(}, "mcpServers": null})");

    // UTF-8, which QJsonDocument checks inside texts.
    QTest::newRow("broken UTF-8 in a skipped text") << besides("\"a\xc3(\"");
    QTest::newRow("broken UTF-8 in a name") << user("\"webflow-\xc3\": " + kEntry);
    QTest::newRow("broken UTF-8 in a url") << user(R"("webflow-a": {"type": "http", "url": "https://mcp.webflow.com/mcp)" + QByteArray("\xff\"}"));
    QTest::newRow("overlong UTF-8") << besides("\"\xc0\xaf\"");
    QTest::newRow("surrogate in UTF-8") << besides("\"\xed\xa0\x80\"");
    QTest::newRow("beyond U+10FFFF in UTF-8") << besides("\"\xf4\x90\x80\x80\"");
    QTest::newRow("noncharacter in UTF-8") << user("\"webflow-\xef\xbf\xbe\": " + kEntry);
    // The multi-byte sequence stands outside any string, so the value is a number followed by
    // stray bytes.
    QTest::newRow("UTF-8 between tokens") << besides("1 \xc3\xa9");
    QTest::newRow("non-ASCII name") << user("\"webflow-caf\xc3\xa9\": " + kEntry);
    QTest::newRow("NUL in a skipped text") << besides(QByteArray("\"a\0b\"", 5));
    QTest::newRow("NUL in a url") << user(QByteArray(R"("webflow-a": {"type": "http", "url": "https://mcp.webflow.com/mcp)") + QByteArray(1, '\0') + "\"}");
    // The 10 passed as length keeps the NUL and the bytes after it, which a C string would cut
    // off.
    QTest::newRow("NUL between members") << besides(QByteArray("1,\0 \"b\": 2", 10));
    // Unescaped control characters inside strings, in a name, a type and a url.
    QTest::newRow("control characters in texts") << user("\"webflow-\x01\": {\"type\": \"ht\ttp\", \"url\": \"\x1f\"}");
    QTest::newRow("control characters in a skipped text") << besides("\"\x01\x02\x1f\x7f\"");

    // Escapes.
    QTest::newRow("lone high surrogate in a skipped text") << besides(R"("\ud800")");
    QTest::newRow("lone low surrogate in a skipped key") << besides(R"({"\udc00": 1})");
    QTest::newRow("lone surrogate in a name") << user(R"("webflow-\ud800": )" + kEntry);
    QTest::newRow("lone surrogate in a url") << user(R"("webflow-a": {"type": "http", "url": "https://mcp.webflow.com/mcp\udfff"})");
    QTest::newRow("lone surrogate in a folder") << projects(folder(R"(/a\ud800)", "webflow-x"));
    // Low before high, so neither forms a pair.
    QTest::newRow("reversed surrogates") << user(R"("webflow-\ude00\ud83d": )" + kEntry);
    QTest::newRow("surrogate pair in a name") << user(R"("webflow-\ud83d\ude00": )" + kEntry);
    QTest::newRow("unknown escape in a skipped text") << besides(R"("\x\a\q")");
    QTest::newRow("unknown escape in a type") << user(R"("webflow-a": {"type": "\http", "url": "https://mcp.webflow.com/mcp"})");
    QTest::newRow("unknown escape in a name") << user(R"("webflow-\a": )" + kEntry);
    // Fewer than four hex digits before the closing quote.
    QTest::newRow("short unicode escape") << besides("\"\\u12\"");
    QTest::newRow("unicode escape not hex") << besides("\"\\u12G4\"");
    // A backslash followed by a multi-byte character, which is not a JSON escape.
    QTest::newRow("escaped non-ASCII") << besides("\"\\\xc3\xa9\"");
    // The explicit length keeps the NUL that comes after the backslash.
    QTest::newRow("escaped NUL") << besides(QByteArray("\"\\\0\"", 4));
    QTest::newRow("escaped quote and solidus") << user("\"webflow-\\\"a\\/\": " + kEntry);
    // The escape decodes to a NUL character inside the server name.
    QTest::newRow("unicode NUL in a name") << user(R"("webflow-\u0000": )" + kEntry);
    QTest::newRow("escaped url") << user(R"("webflow-a": {"type": "h\u0074tp", "url": "https:\/\/mcp.webflow.com\/mcp"})");
    QTest::newRow("escaped folder, escaped texts in its project")
        << projects(folder(R"(/a \"b\")", "webflow-x", R"({"type": "h\u0074tp", "url": "https:\/\/mcp.webflow.com\/mcp"})"));
    QTest::newRow("escaped name, escaped texts in its entry")
        << user(R"("webflow-\u0061": {"type": "h\u0074tp", "url": "https:\/\/mcp.webflow.com\/mcp"})");
    QTest::newRow("escaped key, escaped text") << user(R"("webflow-a": {"u\u0072l": "https:\/\/mcp.webflow.com\/mcp", "type": "http"})");
    // QJsonDocument keeps a U+FEFF that starts a text with escapes, and drops one that starts a
    // text without.
    QTest::newRow("escaped U+FEFF before a name") << user(R"("\ufeffwebflow-a": )" + kEntry);
    QTest::newRow("escaped U+FEFF before a name, upper case") << user(R"("\uFEFFwebflow-a": )" + kEntry);
    QTest::newRow("escaped U+FEFF twice before a name") << user(R"("\ufeff\ufeffwebflow-a": )" + kEntry);
    QTest::newRow("escaped U+FEFF before a name beside it")
        << user(R"("webflow-a": )" + kOtherEntry + R"(, "\ufeffwebflow-a": )" + kEntry);
    QTest::newRow("escaped U+FEFF before a folder") << projects(folder(R"(\ufeff/a)", "webflow-x"));
    QTest::newRow("escaped U+FEFF before a url")
        << user(R"("webflow-a": {"type": "http", "url": "\ufeffhttps://mcp.webflow.com/mcp"})");
    QTest::newRow("escaped U+FEFF before a type")
        << user(R"("webflow-a": {"type": "\ufeffhttp", "url": "https://mcp.webflow.com/mcp"})");
    QTest::newRow("escaped U+FEFF before an argument")
        << user(R"("webflow-a": {"command": "npx", "args": ["\ufeff-y", "pkg"]})");
    QTest::newRow("escaped U+FEFF before an entry key")
        << user(R"("webflow-a": {"type": "http", "url": "https://mcp.webflow.com/mcp", "\ufeffurl": "https://x.example/mcp"})");
    QTest::newRow("escaped U+FEFF before the servers key")
        << QByteArray(R"({"\ufeffmcpServers": {"webflow-a": )" + kEntry + "}}");
    // The mark is raw but the same text holds an escape further on, which the rule above treats as
    // the escaped case.
    QTest::newRow("U+FEFF before a name with an escape after it") << user("\"\xef\xbb\xbfwebflow-\\u0061\": " + kEntry);
    QTest::newRow("U+FEFF before a url with an escape after it")
        << user("\"webflow-a\": {\"type\": \"http\", \"url\": \"\xef\xbb\xbfhttps:\\/\\/mcp.webflow.com/mcp\"}");
    QTest::newRow("U+FEFF before a name") << user("\"\xef\xbb\xbfwebflow-a\": " + kEntry);
    QTest::newRow("U+FEFF before a url")
        << user("\"webflow-a\": {\"type\": \"http\", \"url\": \"\xef\xbb\xbfhttps://mcp.webflow.com/mcp\"}");
    // A mark in the middle of a name, not at its start.
    QTest::newRow("escaped U+FEFF inside a name") << user(R"("webflow-\ufeffa": )" + kEntry);
    // A key without escapes QJsonDocument keeps as its UTF-8: one that starts with U+FEFF is not the
    // key without it, though it hands the key out without the mark.
    const QByteArray bom = "\xef\xbb\xbf";
    // The reader must find no servers under a key that starts with the mark, yet report the names
    // as the reference hands them out.
    QTest::newRow("U+FEFF before the servers key") << "{\"" + bom + "mcpServers\": {\"webflow-a\": " + kEntry + "}}";
    // A plain servers key and a marked one in the same object, each with its own server.
    QTest::newRow("U+FEFF before the servers key beside it")
        << "{\"mcpServers\": {\"webflow-a\": " + kEntry + "}, \"" + bom + "mcpServers\": {\"webflow-b\": " + kEntry + "}}";
    QTest::newRow("U+FEFF before the projects key")
        << R"({"mcpServers": {}, ")" + bom + R"(projects": {)" + folder("/a", "webflow-x") + "}}";
    QTest::newRow("U+FEFF before a project's servers key")
        << projects(R"("/a": {")" + bom + R"(mcpServers": {"webflow-x": )" + kEntry + "}}");
    // Both folders register the same name with different entries, one folder behind a raw mark.
    QTest::newRow("U+FEFF before a folder, another after it")
        << projects(folder(bom + "/a", "webflow-x", kOtherEntry) + ", " + folder("/b", "webflow-x"));
    QTest::newRow("U+FEFF before a folder beside it")
        << projects(folder(bom + "/a", "webflow-x") + ", " + folder("/a", "webflow-y"));
    QTest::newRow("U+FEFF before a name beside it")
        << user(R"("webflow-a": )" + kOtherEntry + ", \"" + bom + "webflow-a\": " + kEntry);
    QTest::newRow("U+FEFF before a name beside it escaped")
        << user(R"("\ufeffwebflow-a": )" + kEntry + ", \"" + bom + "webflow-a\": " + kOtherEntry);
    QTest::newRow("U+FEFF twice before a name beside it escaped")
        << user("\"" + bom + bom + "webflow-a\": " + kEntry + R"(, "\ufeffwebflow-a": )" + kOtherEntry);
    // The mark alone as a key, next to the empty key.
    QTest::newRow("U+FEFF as a name beside the empty name") << user("\"" + bom + "\": " + kEntry + R"(, "": )" + kOtherEntry);
    for (const QByteArray key : {"type", "url", "command", "args"}) {
        // Each row puts a marked copy of one entry key after the real type and url, with a url
        // string as its value.
        QTest::addRow("U+FEFF before an entry's %s key", key.constData())
            << user(R"("webflow-a": {"type": "http", "url": "https://mcp.webflow.com/mcp", ")" + bom + key
                    + R"(": "https://x.example/mcp"})");
    }
    QTest::newRow("U+FEFF before an entry's url key, alone")
        << user(R"("webflow-a": {"type": "http", ")" + bom + R"(url": "https://mcp.webflow.com/mcp"})");
    QTest::newRow("U+FEFF before an entry's type key, alone")
        << user(R"("webflow-a": {")" + bom + R"(type": "http", "url": "https://mcp.webflow.com/mcp"})");
    // Here a marked key stands in place of the only type-like key in the entry.
    QTest::newRow("U+FEFF before an entry's transport key, alone")
        << user(R"("webflow-a": {")" + bom + R"(transport": "http", "url": "https://mcp.webflow.com/mcp"})");
    // Two backslashes are one escaped backslash, so the quote after them closes the text.
    QTest::newRow("backslash before the end") << besides("\"a\\\\\"");
    // Here the backslash escapes the quote, so the next quote is the one that closes the text.
    QTest::newRow("escaped quote ends nothing") << besides("\"a\\\"\"");

    // Nesting: QJsonDocument refuses more than 1024 containers.
    for (const int depth : {999, 1000, 1022, 1023, 1024, 1100}) {
        // The top-level object adds a level, so 1023 arrays inside make 1024 containers in all,
        // right at the limit stated above.
        QTest::addRow("%d arrays inside", depth) << besides(nested(depth, '['));
        QTest::addRow("%d objects inside", depth) << besides(nested(depth, '{'));
    }
    // The over-deep value sits under env in an entry. The reader skips env, but the reference
    // refuses the whole file.
    QTest::newRow("deep entry") << user(R"("webflow-a": {"type": "http", "url": "https://mcp.webflow.com/mcp", "env": )"
                                        + nested(1030, '[') + "}");

    // Numbers.
    const QList<QByteArray> numbers = {
        "0", "-0", "0.0", "-0.0e-5", "1", "-1", "1.5", "1E5", "1e+5", "1.5e-3", "123456789012345678901234567890",
        "9223372036854775807", "9223372036854775808", "-9223372036854775809", "1.7976931348623157e308",
        "1.7976931348623159e308", "1e308", "1e309", "-1e400", "1e-400", "0e-400", "0.000e-999", "4.9e-324",
        "2.5e-324", "2e-324", "1e-320", "2.2250738585072014e-308", QByteArray(400, '9'),
        "0." + QByteArray(400, '0') + "1", "1.", "-", "+1", ".5", "01", "-01", "1e", "1e+", "1.e5", "0x10",
        "NaN", "Infinity", "-Infinity", "1.5.3", "1ee5", "--1"};
    for (const QByteArray &number : numbers) {
        // Row names keep at most 24 bytes of the number, so the 400-digit texts don't produce huge
        // row names.
        QTest::addRow("number %s", number.left(24).constData()) << besides(number);
        // A valid number where the url text belongs is a wrong type; an invalid one breaks the
        // whole file.
        QTest::addRow("number %s as a url", number.left(24).constData())
            << user(R"("webflow-a": {"type": "http", "url": )" + number + "}");
    }

    // Atoms.
    for (const QByteArray atom : {"true", "false", "null", "tru", "nul", "truex", "nullnull", "True", "NULL", "t"})
        QTest::addRow("atom %s", atom.constData()) << besides(atom);
    // Arguments that aren't strings mixed in with one that is.
    QTest::newRow("atoms in args") << user(R"("webflow-a": {"command": "npx", "args": [true, null, false, "x"]})");

    // Separators.
    QTest::newRow("trailing comma at the top") << valid.chopped(1) + ",}";
    QTest::newRow("trailing comma among servers") << user(R"("webflow-a": )" + kEntry + ",");
    QTest::newRow("trailing comma in an entry") << user(R"("webflow-a": {"type": "http",})");
    QTest::newRow("trailing comma in args") << user(R"("webflow-a": {"command": "npx", "args": ["-y",]})");
    QTest::newRow("trailing comma in a skipped array") << besides("[1, 2,]");
    QTest::newRow("trailing comma in a skipped object") << besides(R"({"a": 1,})");
    QTest::newRow("leading comma in an array") << besides("[,1]");
    QTest::newRow("missing comma in an array") << besides("[1 2]");
    QTest::newRow("missing comma in an object") << besides(R"({"a": 1 "b": 2})");
    QTest::newRow("missing colon") << besides(R"({"a" 1})");
    QTest::newRow("colon in an array") << besides("[1: 2]");
    QTest::newRow("key without quotes") << besides("{a: 1}");
    QTest::newRow("number as a key") << besides("{1: 1}");
    QTest::newRow("empty value") << besides(R"({"a": })");
    QTest::newRow("brackets crossed") << besides(R"([{"a": 1]})");
    QTest::newRow("unclosed array") << besides("[1, 2");
    QTest::newRow("text after a text") << besides(R"(["a""b"])");
    // The empty string as a server name.
    QTest::newRow("empty key") << user(R"("": )" + kEntry);

    // Tokens with no white space between them, and what looks like one inside a text.
    QTest::newRow("compact registry") << QByteArray(R"({"history":[1,-2.5e3,true,false,null,"a",{"b":[]}],"mcpServers":{"webflow-a":{"type":"http","url":"https://mcp.webflow.com/mcp"}}})");
    QTest::newRow("structural characters in texts") << besides(R"(["{[,:]}", "\"}", "\\\\"])");
    QTest::newRow("structural characters in a key") << besides(R"({"{a}:[b],": 1, "\\\\": 2})");
    QTest::newRow("escapes in a skipped key") << besides(R"({"\u0041\n\"": 1})");
    QTest::newRow("broken escape in a skipped key") << besides(R"({"\u00G1": 1})");
    QTest::newRow("text then garbage") << besides(R"(["a"x])");
    QTest::newRow("text then a text in a key") << besides(R"({"a""b": 1})");
    QTest::newRow("atom then a text") << besides(R"([true"x"])");
    QTest::newRow("number then a text") << besides(R"([1"x"])");
    QTest::newRow("number then a letter") << besides("[1x]");
    QTest::newRow("atom at the end") << valid.chopped(1) + R"(, "a": true)";
    QTest::newRow("number at the end") << valid.chopped(1) + R"(, "a": 12)";
    QTest::newRow("text at the end") << valid.chopped(1) + R"(, "a": "b")";
    QTest::newRow("colon after a value") << besides(R"({"a": 1: 2})");
    QTest::newRow("comma for a colon") << besides(R"({"a", 1})");
    QTest::newRow("object where a key goes") << besides(R"({{}: 1})");
    QTest::newRow("value after the closing brace") << besides(R"({"a": 1} 2)");
    // The servers key appears as a string value, which must not be taken for the key itself.
    QTest::newRow("servers key as a value") << user(R"("webflow-a": "mcpServers")");
    for (const int length : {299, 300, 301}) {
        QTest::addRow("%d-character integer", length) << besides(QByteArray(length, '1'));
        // Both texts have the given length: "0." plus length - 3 zeros plus "1", so 300 gives 2 +
        // 297 + 1 bytes.
        QTest::addRow("%d-character fraction", length) << besides("0." + QByteArray(length - 3, '0') + "1");
    }

    // What is not of the kind the reader reads.
    for (const QByteArray value : {"[]", "[1]", R"("servers")", "null", "3", "true"}) {
        // Each value puts an unexpected type at one of the places the reader descends into:
        // servers, projects, a project, its servers, an entry, args and type.
        QTest::addRow("servers as %s", value.constData()) << QByteArray(R"({"mcpServers": )" + value + "}");
        QTest::addRow("projects as %s", value.constData())
            << QByteArray(R"({"mcpServers": {"webflow-a": )" + kEntry + R"(}, "projects": )" + value + "}");
        QTest::addRow("project as %s", value.constData()) << projects(R"("/a": )" + value);
        QTest::addRow("project servers as %s", value.constData())
            << projects(R"("/a": {"mcpServers": )" + value + "}");
        QTest::addRow("entry as %s", value.constData()) << user(R"("webflow-a": )" + value);
        QTest::addRow("args as %s", value.constData())
            << user(R"("webflow-a": {"command": "npx", "args": )" + value + "}");
        QTest::addRow("type as %s", value.constData())
            << user(R"("webflow-a": {"type": )" + value + R"(, "transport": "http", "url": "https://mcp.webflow.com/mcp"})");
    }
    // Arguments of every JSON type; only the strings are plain arguments.
    QTest::newRow("mixed args") << user(R"("webflow-a": {"command": "npx", "args": ["-y", 1, {"a": "b"}, ["c"], null, "pkg", "--api-key", "sk-live-4f9a8b7c6d5e"]})");
    // A type together with a numeric command, to see which one decides the entry's kind.
    QTest::newRow("type and command") << user(R"("webflow-a": {"type": "http", "command": 5, "url": "https://mcp.webflow.com/mcp"})");
    QTest::newRow("everything an entry holds")
        << user(R"("webflow-a": {"type": "http", "url": "https://mcp.webflow.com/mcp", "headers": {"Authorization": "Bearer x"}, "env": {"A": [1, {"b": null}]}, "timeout": 1.5e3})");

    // Which folder is met first for a name registered in several.
    QTest::newRow("folders by ASCII") << projects(folder("/b", "webflow-x", kOtherEntry) + ", " + folder("/a", "webflow-x") + ", "
                                                  + folder("/B", "webflow-x"));
    // Folder names beyond ASCII, where byte order and character order can differ.
    QTest::newRow("folders beyond ASCII") << projects(folder("/z", "webflow-x") + ", " + folder("/\xc3\xa9", "webflow-x", kOtherEntry));
    QTest::newRow("folders beyond the BMP") << projects(folder("/\xef\xbc\xa1", "webflow-x") + ", "
                                                        + folder("/\xf0\x9f\x98\x80", "webflow-x", kOtherEntry));
    QTest::newRow("folders beyond the BMP, escaped") << projects(folder(R"(/\uff21)", "webflow-x") + ", "
                                                                 + folder(R"(/\ud83d\ude00)", "webflow-x", kOtherEntry));
    QTest::newRow("folders beyond the BMP, one escaped") << projects(folder(R"(/\uff21)", "webflow-x") + ", "
                                                                     + folder("/\xf0\x9f\x98\x80", "webflow-x", kOtherEntry));
    QTest::newRow("folders beyond the BMP, other escaped") << projects(folder("/\xef\xbc\xa1", "webflow-x") + ", "
                                                                       + folder(R"(/\ud83d\ude00)", "webflow-x", kOtherEntry));
    // The same folder written raw and escaped, each registering a different name.
    QTest::newRow("same folder escaped and not") << projects(folder("/\xf0\x9f\x98\x80", "webflow-x") + ", "
                                                             + folder(R"(/\ud83d\ude00)", "webflow-y"));
    // The escaped quote sits in the middle of the first folder, whose start matches the second
    // folder's whole name.
    QTest::newRow("escaped quote in a folder") << projects(folder("/home/a \\\"b\\\"", "webflow-x") + ", "
                                                           + folder("/home/a ", "webflow-x", kOtherEntry));
    QTest::newRow("names beyond the BMP")
        << user("\"webflow-\xf0\x9f\x98\x80\": " + kEntry + R"(, "webflow-\uff21": )" + kEntry
                + R"(, "webflow-\ud83d\ude01": )" + kEntry);
    // Sorted by both orders at once, QJsonDocument can keep a name twice.
    QTest::newRow("one name beyond the BMP, escaped and not")
        << user(R"("webflow-\ud83d\ude00": )" + kEntry + R"(, "webflow-\uff21": )" + kEntry + ", \"webflow-\xf0\x9f\x98\x80\": "
                + kOtherEntry);
    // Both folders register the same name as the user scope, each with its own entry.
    QTest::newRow("shadowed by the first folder") << projects(folder("/\xef\xbc\xa1", "webflow-a", kOtherEntry) + ", "
                                                              + folder("/\xf0\x9f\x98\x80", "webflow-a"));

    // The realistic generator's registries, whole.
    for (const qsizetype size : {4 * 1024, 64 * 1024, 256 * 1024})
        QTest::addRow("realistic, %lld KB", qlonglong(size / 1024)) << RealisticRegistry::generate(size);
    // Forty servers in one registry of about 64 KB.
    QTest::newRow("realistic with 40 servers") << RealisticRegistry::withManagedServers(64 * 1024, 40);
    // Adds one user-scope server under the given name.
    QTest::newRow("realistic with one more server")
        << RealisticRegistry::withUserServer(64 * 1024, QStringLiteral("webflow-new"));
}

void tst_RegistryDifferential::sameAnswers()
{
    QFETCH(QByteArray, text);
    // Each row reuses the shared driver, reading the new text into the same file.
    compareAnswers(m_driver, text);
}

void tst_RegistryDifferential::sameAnswersOnMutations_data()
{
    QTest::addColumn<quint32>("seed");
    // Seeds 1 to 200, one row each, all mutating the same realistic registry.
    for (quint32 seed = 1; seed <= 200; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void tst_RegistryDifferential::sameAnswersOnMutations()
{
    QFETCH(quint32, seed);
    // Each seed's text goes through both parsers, as the hand-written rows do.
    compareAnswers(m_driver, mutated(smallRealistic(), seed));
}

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(tst_RegistryDifferential)
#include "tst_RegistryDifferential.moc"
