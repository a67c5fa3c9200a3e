// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/SelectableTextRules.h"
#include "panel/UnrecognizedCardFace.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Reason = UnrecognizedServer::Reason;
using Folder = std::optional<QString>;

Q_DECLARE_METATYPE(Folder)

// The card of an unmanaged registry entry: badge, sentence, footnote and trash button for every
// reason with and without a folder, and the names and folders from outside shown only made safe.
class tst_UnrecognizedCardFace : public QObject
{
    Q_OBJECT

private slots:
    void face_data()
    {
        QTest::addColumn<Reason>("reason");
        QTest::addColumn<Folder>("folder");
        QTest::addColumn<QString>("badgeIcon");
        QTest::addColumn<QString>("badgeText");
        QTest::addColumn<bool>("ownedElsewhere");
        QTest::addColumn<QString>("reasonText");
        QTest::addColumn<QString>("footnote");
        QTest::addColumn<bool>("trash");

        const QString shield = QStringLiteral("exclamationmark.shield.fill");
        const QString folderIcon = QStringLiteral("folder.badge.questionmark");
        const Folder site = QStringLiteral("/home/ada/sites/acme");
        const QString underFolder = QStringLiteral("Registered under /home/ada/sites/acme");
        const QString editByHand = QStringLiteral("Project-scoped. Edit ~/.claude.json to change it.");
        const QString notManaged = QStringLiteral("Not managed by this app.");
        const QString unsafe = "The registered name contains characters this app will not pass to the CLI.";
        const QString notHttp = "This entry does not declare an HTTP transport, so it is not a Webflow connection.";
        const QString endpoint = "This entry points at a different server than Webflow's MCP endpoint.";
        const QString shadow = "A project-scoped entry in ~/.claude.json shares this name. Claude Code resolves that one "
                               "first, so this connection is not the one it would use, and this app will not probe it.";
        const QString project = "This entry is registered for one project folder rather than your user account, so "
                                "this app does not manage it.";
        const QString lane = "This connection belongs to the other Quorvane app lane, so this app will not inspect or "
                             "change it.";

        for (const auto &[tag, folder] : {std::pair{"no folder", Folder()}, std::pair{"folder", site}}) {
            QTest::addRow("transportNotHTTP, %s", tag) << Reason::transportNotHTTP << folder << shield << "Unrecognized"
                                                       << false << notHttp << notManaged << true;
            QTest::addRow("unexpectedEndpoint, %s", tag) << Reason::unexpectedEndpoint << folder << shield
                                                         << "Unrecognized" << false << endpoint << notManaged << true;
        }
        // An entry flagged for its name keeps the badge; its trash button depends on the name itself.
        QTest::newRow("unsafeName") << Reason::unsafeName << Folder() << shield << "Unrecognized" << false << unsafe
                                    << notManaged << true;
        QTest::newRow("localScopeShadow, folder") << Reason::localScopeShadow << site << shield << "Unrecognized" << false
                                                  << shadow << underFolder << false;
        QTest::newRow("localScopeShadow, no folder") << Reason::localScopeShadow << Folder() << shield << "Unrecognized"
                                                     << false << shadow << editByHand << false;
        QTest::newRow("projectScoped, folder") << Reason::projectScoped << site << folderIcon << "Project-scoped" << true
                                               << project << underFolder << true;
        QTest::newRow("projectScoped, no folder") << Reason::projectScoped << Folder() << folderIcon << "Project-scoped"
                                                  << true << project << editByHand << false;
        QTest::newRow("foreignLane, folder") << Reason::foreignLane << site << folderIcon << "Project-scoped" << true
                                             << lane << underFolder << false;
        QTest::newRow("foreignLane, no folder") << Reason::foreignLane << Folder() << folderIcon << "Project-scoped"
                                                << true << lane << editByHand << false;
    }

    void face()
    {
        QFETCH(Reason, reason);
        QFETCH(Folder, folder);
        UnrecognizedServer server{QStringLiteral("webflow-acme"), QStringLiteral("https://example.com/mcp"),
                                  QStringLiteral("http"), reason, folder};
        const UnrecognizedCardFace face = UnrecognizedCardFace::of(server);
        QTEST(face.badgeIcon, "badgeIcon");
        QTEST(face.badgeText, "badgeText");
        QTEST(face.ownedElsewhere, "ownedElsewhere");
        QTEST(face.reasonText, "reasonText");
        QTEST(face.footnote, "footnote");
        QTEST(face.showsTrash, "trash");
        QCOMPARE(face.displayName, QStringLiteral("webflow-acme"));
        QCOMPARE(face.trashAccessibilityLabel, QStringLiteral("Remove webflow-acme"));
        QCOMPARE(face.endpoint, QStringLiteral("https://example.com/mcp"));
    }

    // Removing an entry hands its raw name to the command line, which takes only names that
    // pass the name rules: an entry named otherwise offers no trash button, whatever its reason.
    void unsafeNameGetsNoTrash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Reason>("reason");
        QTest::addColumn<Folder>("folder");
        QTest::addColumn<bool>("trash");
        QTest::newRow("safe, foreign endpoint") << "acme_tools-2" << Reason::unexpectedEndpoint << Folder() << true;
        QTest::newRow("space") << "acme tools" << Reason::unsafeName << Folder() << false;
        QTest::newRow("leading dash") << "-rf" << Reason::unsafeName << Folder() << false;
        QTest::newRow("shell characters") << "acme;rm" << Reason::transportNotHTTP << Folder() << false;
        QTest::newRow("line break") << "acme\nx" << Reason::unexpectedEndpoint << Folder() << false;
        QTest::newRow("non-ASCII letter") << "acmé" << Reason::unsafeName << Folder() << false;
        QTest::newRow("empty") << "" << Reason::unsafeName << Folder() << false;
        QTest::newRow("project-scoped, unsafe") << "acme tools" << Reason::projectScoped << Folder("/srv/acme") << false;
        QTest::newRow("project-scoped, safe") << "acme" << Reason::projectScoped << Folder("/srv/acme") << true;
    }

    void unsafeNameGetsNoTrash()
    {
        QFETCH(QString, name);
        QFETCH(Reason, reason);
        QFETCH(Folder, folder);
        const UnrecognizedServer server{name, std::nullopt, std::nullopt, reason, folder};
        QTEST(UnrecognizedCardFace::of(server).showsTrash, "trash");
    }

    // The name, the endpoint and the folder all come from ~/.claude.json: control characters show
    // as middle dots. The folder and the trash button's label are cut at 120 characters; the name
    // and the endpoint are handed over whole, for the card to cut where it shows them and to copy
    // whole.
    void outsideTextsAreMadeSafe()
    {
        const QString longFolder = QStringLiteral("/srv/") + QString(200, u'f');
        const UnrecognizedServer server{QStringLiteral("evil\u202Ename\nx"), std::nullopt, std::nullopt,
                                        Reason::projectScoped, QStringLiteral("/srv/a\u202Eb\nc")};
        const UnrecognizedCardFace face = UnrecognizedCardFace::of(server);
        QCOMPARE(face.displayName, QStringLiteral("evil·name·x"));
        QCOMPARE(face.trashAccessibilityLabel, QStringLiteral("Remove evil·name·x"));
        QCOMPARE(face.footnote, QStringLiteral("Registered under /srv/a·b·c"));
        QCOMPARE(face.endpoint, QStringLiteral("no URL, transport unspecified"));

        const QString longCommand = QStringLiteral("stdio: npx -y @acme/mcp-server ") + QString(200, u'a');
        const UnrecognizedCardFace longOne = UnrecognizedCardFace::of(
            {QString(130, u'n') + u'\n', std::nullopt, longCommand, Reason::projectScoped, longFolder});
        QCOMPARE(longOne.displayName, QString(130, u'n') + QStringLiteral("·"));
        QCOMPARE(longOne.trashAccessibilityLabel, QStringLiteral("Remove ") + QString(120, u'n') + QStringLiteral("…"));
        QCOMPARE(longOne.footnote, QStringLiteral("Registered under ") + longFolder.left(120) + QStringLiteral("…"));
        QCOMPARE(longOne.endpoint, QStringLiteral("no URL, transport ") + longCommand);
        QCOMPARE(UnrecognizedCardRules::shownLength(), 120);
        const UnrecognizedCardFace safeLongOne = UnrecognizedCardFace::of(
            {QString(130, u'n'), std::nullopt, QStringLiteral("stdio"), Reason::projectScoped, longFolder});
        // A name cut for showing is still judged by what the command line would get.
        QVERIFY(safeLongOne.showsTrash);
    }

    // QML hands the entry over as texts: empty stands for none, and a reason it cannot read is
    // taken as the strictest one.
    void fromTexts()
    {
        const UnrecognizedCardFace face = UnrecognizedCardRules::face("acme", "", "", "projectScoped", "");
        QCOMPARE(face.footnote, QStringLiteral("Project-scoped. Edit ~/.claude.json to change it."));
        QVERIFY(!face.showsTrash);
        QCOMPARE(face.endpoint, QStringLiteral("no URL, transport unspecified"));
        QCOMPARE(UnrecognizedCardRules::face("acme", "", "", "bogus", "").badgeText, QStringLiteral("Unrecognized"));
        QCOMPARE(UnrecognizedCardRules::face("acme", "https://ada:pw@h.example/mcp?api_key=k1", "http", "unexpectedEndpoint", "")
                     .endpoint,
                 QStringLiteral("https://ada:\u2039redacted\u203A@h.example/mcp?api_key=\u2039redacted\u203A"));
        QCOMPARE(UnrecognizedCardRules::face("acme", "https://h.example/mcp?config={\"apiKey\":\"k1\"}", "http",
                                             "unexpectedEndpoint", "")
                     .endpoint,
                 QStringLiteral("https://h.example/mcp?config={\"apiKey\":\"\u2039redacted\u203A\"}"));
        QVERIFY(UnrecognizedCardRules::accent(true, KitPalette::Scheme::Light) == KitPalette::systemOrange(KitPalette::Scheme::Light));
        QVERIFY(UnrecognizedCardRules::accent(false, KitPalette::Scheme::Dark) == KitPalette::systemRed(KitPalette::Scheme::Dark));
    }

    // The card's selectable texts are cut after their first characters and keep each word whole
    // on its line; a copy of all of it gives the whole text back as it is written, the characters
    // the display adds left out and every character of the text's own kept, however like them.
    void selectableText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no hyphen") << u"no URL, transport http"_s << 0 << u"no URL, transport http"_s;
        QTest::newRow("options") << u"npx -y pkg --api-key x"_s << 0 << u"npx -\u200Dy pkg -\u200D-\u200Dapi-\u200Dkey x"_s;
        QTest::newRow("an option first") << u"-k x"_s << 0 << u"-\u200Dk x"_s;
        QTest::newRow("a hyphen before a space or at the end") << u"a - b --"_s << 0 << u"a - b -\u200D-"_s;
        QTest::newRow("a package") << u"@acme/mcp-server --log-level=warn-only"_s << 0
                                   << u"@acme/mcp-server -\u200D-\u200Dlog-\u200Dlevel=warn-\u200Donly"_s;
        QTest::newRow("an address") << u"https://my-site.example/mcp?a=-b"_s << 0 << u"https://my-site.example/mcp?a=-b"_s;
        // Invisible characters of the text's own, in and out of options, and its own "…".
        QTest::newRow("a joiner of its own") << u"--tag=\U0001F469\u200D\U0001F4BB x\u200Dy"_s << 0
                                             << u"-\u200D-\u200Dtag=\U0001F469\u200D\U0001F4BB x\u200Dy"_s;
        QTest::newRow("a word joiner and a soft hyphen") << u"--a\u2060b c\u00ADd"_s << 0
                                                         << u"-\u200D-\u200Da\u2060b c\u00ADd"_s;
        QTest::newRow("an ellipsis of its own") << u"wait… --go"_s << 0 << u"wait… -\u200D-\u200Dgo"_s;
        QTest::newRow("a joiner right after an option's hyphen") << u"--\u200Dx"_s << 0
                                                                 << u"-\u200D-\u200D\u200Dx"_s;
        // Cut after its first characters, counted as a reader counts them.
        QTest::newRow("cut") << u"abcdef"_s << 4 << u"abcd…"_s;
        QTest::newRow("just long enough") << u"abcd"_s << 4 << u"abcd"_s;
        QTest::newRow("no limit") << u"abcdef"_s << 0 << u"abcdef"_s;
        QTest::newRow("cut after an emoji") << u"\U0001F469\u200D\U0001F4BBxyz"_s << 2 << u"\U0001F469\u200D\U0001F4BBx…"_s;
        QTest::newRow("cut in an option") << u"x --api-key y"_s << 6 << u"x -\u200D-\u200Dap…"_s;
    }

    void selectableText()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        const QString shown = SelectableTextRules::shown(text, limit);
        QTEST(shown, "shown");
        QCOMPARE(SelectableTextRules::copied(text, limit, shown, 0, int(shown.size())), text);
    }

    // A copy of part of a text gives the characters that part stands for: where it takes in a "…"
    // of a cut, in its middle or at its end, the characters that cut left out too, and elsewhere
    // only what it selected.
    void copiedAcrossTheCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("laidOut");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("copied");
        QTest::newRow("uncut") << u"npx -y x"_s << 0 << u"npx -\u200Dy x"_s << 4 << 7 << u"-y"_s;
        QTest::newRow("from a joiner") << u"npx -y x"_s << 0 << u"npx -\u200Dy x"_s << 5 << 7 << u"y"_s;
        QTest::newRow("across the cut") << u"abcdefghij"_s << 0 << u"abc…hij"_s << 0 << 7 << u"abcdefghij"_s;
        QTest::newRow("from the mark") << u"abcdefghij"_s << 0 << u"abc…hij"_s << 3 << 5 << u"defgh"_s;
        QTest::newRow("the mark alone") << u"abcdefghij"_s << 0 << u"abc…hij"_s << 3 << 4 << u"defg"_s;
        QTest::newRow("before the cut") << u"abcdefghij"_s << 0 << u"abc…hij"_s << 1 << 3 << u"bc"_s;
        QTest::newRow("after the cut") << u"abcdefghij"_s << 0 << u"abc…hij"_s << 4 << 7 << u"hij"_s;
        QTest::newRow("an option across the cut") << u"x --api-key y"_s << 0 << u"x -\u200D-\u200Dap…key y"_s << 0 << 14
                                                  << u"x --api-key y"_s;
        QTest::newRow("a mark of the text's own") << u"a…b"_s << 0 << u"a…b"_s << 0 << 3 << u"a…b"_s;
        QTest::newRow("a mark of its own beside the cut") << u"ab…cdefg"_s << 0 << u"ab…fg"_s << 2 << 3 << u"…cde"_s;
        // Read either way, the later "…" is the cut, which keeps the larger half before it.
        QTest::newRow("a mark of its own read as the cut") << u"……x…"_s << 0 << u"……"_s << 0 << 1 << u"…"_s;
        QTest::newRow("the cut after a mark of its own") << u"……x…"_s << 0 << u"……"_s << 1 << 2 << u"…x…"_s;
        QTest::newRow("the text's own joiner across the cut")
            << u"--a\u200Db-c-d-e\u200Df"_s << 0 << u"-\u200D-\u200Da\u200Db…e\u200Df"_s << 0 << 11
            << u"--a\u200Db-c-d-e\u200Df"_s;
        QTest::newRow("beyond the text") << u"abc"_s << 0 << u"abc"_s << -2 << 9 << u"abc"_s;
        // Cut after its first characters: the "…" at its end stands for all that follows.
        QTest::newRow("the end's mark") << u"abcdefgh"_s << 4 << u"abcd…"_s << 2 << 5 << u"cdefgh"_s;
        QTest::newRow("before the end's mark") << u"abcdefgh"_s << 4 << u"abcd…"_s << 0 << 4 << u"abcd"_s;
        QTest::newRow("both marks") << u"abcdefghij"_s << 8 << u"ab…gh…"_s << 0 << 6 << u"abcdefghij"_s;
        QTest::newRow("both marks, from the middle one") << u"abcdefghij"_s << 8 << u"ab…gh…"_s << 2 << 4
                                                        << u"cdefg"_s;
        QTest::newRow("an option cut at its end") << u"x --api-key y"_s << 6 << u"x -\u200D-\u200Dap…"_s << 0 << 9
                                                  << u"x --api-key y"_s;
    }

    void copiedAcrossTheCut()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, laidOut);
        QFETCH(int, start);
        QFETCH(int, end);
        QTEST(SelectableTextRules::copied(text, limit, laidOut, start, end), "copied");
    }
};

QTEST_APPLESS_MAIN(tst_UnrecognizedCardFace)
#include "tst_UnrecognizedCardFace.moc"
