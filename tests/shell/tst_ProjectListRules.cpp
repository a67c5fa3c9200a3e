// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ProjectListRules.h"

#include <QTest>

using Reason = UnrecognizedServer::Reason;
using ProjectListRules::OrphanRow;
using ProjectListRules::Sections;
using ProjectListRules::SectionInputs;

namespace {

// Every control character in a shown name or folder is expected to come out as this one middle
// dot.
const QString dot = QStringLiteral("\u00B7");

// Without a folder the entry is removed from the user scope. A folder switches the message to the
// folder-scoped wording.
UnrecognizedServer entry(const QString &name, Reason reason, const std::optional<QString> &folder = std::nullopt)
{
    UnrecognizedServer server;
    server.name = name;
    server.reason = reason;
    server.folder = folder;
    return server;
}

// Each call makes a fresh random id. An empty siteId means the project names no site.
Project project(const QString &title, const QString &mcpName, const std::optional<QString> &siteId = std::nullopt)
{
    Project made;
    made.id = QUuid::createUuid();
    made.title = title;
    made.mcpName = mcpName;
    made.siteId = siteId;
    return made;
}

// The name equals the id. The connections hold the mcp names of projects that the site lists, as
// the assignCandidates rows show.
SiteRecord site(const QString &id, const QStringList &connections = {})
{
    SiteRecord record;
    record.id = id;
    record.name = id;
    record.connections = connections;
    return record;
}

} // namespace

// The list's decisions: which sections show, what its questions say and act on, and which
// projects a site without one may be given to.
class tst_ProjectListRules : public QObject
{
    Q_OBJECT

private slots:
    void sections_data()
    {
        // The Sections fields read as how-to card, no-match line and orphan section, as the row
        // names show.
        QTest::addColumn<SectionInputs>("inputs");
        QTest::addColumn<Sections>("expected");

        // hasProjects, searching, projectsMatch, unrecognizedMatch, publishingAvailable, orphanSites
        QTest::newRow("nothing at all: only the how-to card")
            << SectionInputs{false, false, false, false, false, false} << Sections{true, false, false};
        // Without a project the how-to card wins over everything else: no no-match line even while
        // searching, and no orphan section even with orphan sites and publishing available.
        QTest::newRow("no project while searching: how-to card, no no-match line")
            << SectionInputs{false, true, false, false, true, true} << Sections{true, false, false};
        QTest::newRow("projects, search finds nothing") << SectionInputs{true, true, false, false, false, false}
                                                        << Sections{false, true, false};
        // A match among the unmanaged entries alone is enough to hide the no-match line. That line
        // needs both match flags false.
        QTest::newRow("search finds only an unmanaged entry") << SectionInputs{true, true, false, true, false, false}
                                                              << Sections{false, false, false};
        QTest::newRow("search finds a project") << SectionInputs{true, true, true, false, false, false}
                                                << Sections{false, false, false};
        // The orphan section needs all three conditions: not searching, publishing available and
        // orphan sites. Each of the next three rows drops one condition and the section goes away.
        QTest::newRow("orphan sites while not searching") << SectionInputs{true, false, true, false, true, true}
                                                          << Sections{false, false, true};
        QTest::newRow("orphan sites hidden while searching") << SectionInputs{true, true, true, false, true, true}
                                                             << Sections{false, false, false};
        QTest::newRow("orphan sites hidden while publishing is unavailable")
            << SectionInputs{true, false, true, false, false, true} << Sections{false, false, false};
        QTest::newRow("publishing available without orphan sites")
            << SectionInputs{true, false, true, false, true, false} << Sections{false, false, false};
    }

    void sections()
    {
        QFETCH(SectionInputs, inputs);
        QFETCH(Sections, expected);
        QCOMPARE(ProjectListRules::sections(inputs), expected);
    }

    void unrecognizedRemoval_data()
    {
        QTest::addColumn<UnrecognizedServer>("server");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");

        // This is the single message for every user-scope removal, including a project-scoped
        // entry that has no folder.
        const QString userScope = QStringLiteral(
            "Unregisters it from Claude Code's user scope. Nothing about this entry is contacted or launched.");
        QTest::newRow("unsafe name") << entry(QStringLiteral("acme tools"), Reason::unsafeName)
                                     << QStringLiteral("Remove acme tools?") << userScope;
        // Each control character becomes one dot: evil, a direction control, txt and a bell come
        // out as evil·txt·, followed by the question mark.
        QTest::newRow("control characters in the name are shown as dots, not obeyed")
            << entry(QStringLiteral("evil\u202Etxt\u0007"), Reason::transportNotHTTP)
            << "Remove evil" + dot + "txt" + dot + "?" << userScope;
        // A 130-character name is cut to its first 120 characters, followed by an ellipsis and
        // then the question mark.
        QTest::newRow("a long name is cut") << entry(QString(130, u'a'), Reason::unexpectedEndpoint)
                                            << "Remove " + QString(120, u'a') + QStringLiteral("\u2026?") << userScope;
        // The folder sits on its own line after the colon, with a blank line before the closing
        // sentence.
        QTest::newRow("project-scoped: the folder on its own line")
            << entry(QStringLiteral("webflow-client"), Reason::projectScoped, QStringLiteral("/home/ada/clients/acme"))
            << QStringLiteral("Remove webflow-client?")
            << QStringLiteral("Unregisters it from Claude Code for this folder only:\n/home/ada/clients/acme\n\nNothing "
                              "about this entry is contacted or launched.");
        // Each of the nine direction controls becomes one dot, so a folder name cannot reorder the
        // text of the question.
        QTest::newRow("bidirectional controls in the folder are neutralised")
            << entry(QStringLiteral("webflow-client"), Reason::projectScoped,
                     QStringLiteral("/srv/\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee\u2066f\u2067g\u2068h\u2069"))
            << QStringLiteral("Remove webflow-client?")
            << "Unregisters it from Claude Code for this folder only:\n/srv/" + dot + "a" + dot + "b" + dot + "c" + dot
                   + "d" + dot + "e" + dot + "f" + dot + "g" + dot + "h" + dot
                   + "\n\nNothing about this entry is contacted or launched.";
        // The projectScoped reason by itself does not pick the folder wording. Without a folder
        // the entry falls back to the user-scope message.
        QTest::newRow("project-scoped without a folder is a user-scope removal")
            << entry(QStringLiteral("webflow-client"), Reason::projectScoped) << QStringLiteral("Remove webflow-client?")
            << userScope;
    }

    // The question shows safe text; confirming removes exactly the entry the registry holds.
    void unrecognizedRemoval()
    {
        QFETCH(UnrecognizedServer, server);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // This stays empty until the action runs, which shows that building the question does not
        // remove anything.
        std::optional<UnrecognizedServer> removed;
        const ConfirmRequest request =
            ProjectListRules::unrecognizedRemoval(server, [&removed](const UnrecognizedServer &entry) { removed = entry; });
        QCOMPARE(request.title, title);
        QCOMPARE(request.message, message);
        QCOMPARE(request.confirmLabel, QStringLiteral("Remove"));
        QCOMPARE(request.cancelLabel, QStringLiteral("Cancel"));
        QVERIFY(request.isDestructive);
        QVERIFY(!request.isNotice);
        QCOMPARE(request.icon, std::optional<QString>(QStringLiteral("recycle-bin")));
        QVERIFY(!removed);
        // The whole struct is compared, so the callback must receive the very entry it was asked
        // about, not a rebuilt or renamed one.
        request.action();
        QCOMPARE(removed, std::optional<UnrecognizedServer>(server));
    }

    void orphanRows_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("localSaving");
        QTest::addColumn<QList<OrphanRow>>("expected");

        // This is site-b's name as the backend gives it. The expected rows show both control
        // characters replaced by dots.
        const QString evil = QStringLiteral("Acme\u2067 \u202Eevil");
        // Row fields read as site id, shown name, pending, and whether assigning is offered. Only
        // site-b is in the pending list, and a pending row offers no assignment.
        QTest::newRow("connected and pending")
            << true << true
            << QList<OrphanRow>{{QStringLiteral("site-a"), QStringLiteral("Alpha"), false, true},
                                {QStringLiteral("site-b"), "Acme" + dot + " " + dot + "evil", true, false},
                                {QStringLiteral("site-c"), QStringLiteral("site-c"), false, true}};
        // With local saving off, no row offers assignment, while the pending flag is unchanged.
        QTest::newRow("read-only stores: nothing to assign, revoking still offered")
            << true << false
            << QList<OrphanRow>{{QStringLiteral("site-a"), QStringLiteral("Alpha"), false, false},
                                {QStringLiteral("site-b"), "Acme" + dot + " " + dot + "evil", true, false},
                                {QStringLiteral("site-c"), QStringLiteral("site-c"), false, false}};
        // With publishing unavailable the pending flag is cleared, so site-b is offered for
        // assignment like the other rows.
        QTest::newRow("pending only counts while publishing is available")
            << false << true
            << QList<OrphanRow>{{QStringLiteral("site-a"), QStringLiteral("Alpha"), false, true},
                                {QStringLiteral("site-b"), "Acme" + dot + " " + dot + "evil", false, true},
                                {QStringLiteral("site-c"), QStringLiteral("site-c"), false, true}};
    }

    // Rows keep the given order; names from the backend are shown safely.
    void orphanRows()
    {
        QFETCH(bool, available);
        QFETCH(bool, localSaving);
        QFETCH(QList<OrphanRow>, expected);
        const QHash<QString, QString> names{{QStringLiteral("site-a"), QStringLiteral("Alpha")},
                                            {QStringLiteral("site-b"), QStringLiteral("Acme\u2067 \u202Eevil")}};
        // The lookup falls back to the id, which is why site-c, having no name, shows site-c.
        const auto name = [&names](const QString &id) { return names.value(id, id); };
        // The third argument lists the pending site ids. The rows must come back in the order of
        // the first list.
        QCOMPARE(ProjectListRules::orphanRows({QStringLiteral("site-a"), QStringLiteral("site-b"), QStringLiteral("site-c")},
                                              name, {QStringLiteral("site-b")}, available, localSaving),
                 expected);
    }

    void assignCandidates_data()
    {
        QTest::addColumn<QList<Project>>("projects");
        QTest::addColumn<QStringList>("expected"); // titles

        // Free and Also free name no site and no site lists them, so both are candidates. Bound
        // names an existing site. Listed appears in site-listing's connections. Names another
        // names site-gone, which is not in the site list, and is still excluded. Names this site
        // names the orphan itself and stays.
        const QList<Project> mixed{
            project(QStringLiteral("Free"), QStringLiteral("webflow-free")),
            project(QStringLiteral("Bound"), QStringLiteral("webflow-bound"), QStringLiteral("site-known")),
            project(QStringLiteral("Listed"), QStringLiteral("webflow-listed")),
            project(QStringLiteral("Names this site"), QStringLiteral("webflow-names"), QStringLiteral("site-orphan")),
            project(QStringLiteral("Names another"), QStringLiteral("webflow-other"), QStringLiteral("site-gone")),
            project(QStringLiteral("Also free"), QStringLiteral("webflow-also")),
        };
        QTest::newRow("free projects and one naming this site, in store order")
            << mixed << QStringList{QStringLiteral("Free"), QStringLiteral("Names this site"), QStringLiteral("Also free")};
        // Bound, Listed and Names another are each tied to a site other than site-orphan, so none
        // of them is offered.
        QTest::newRow("every project stands for a site")
            << QList<Project>{mixed.at(1), mixed.at(2), mixed.at(4)} << QStringList{};
        QTest::newRow("no project") << QList<Project>{} << QStringList{};
    }

    void assignCandidates()
    {
        QFETCH(QList<Project>, projects);
        QFETCH(QStringList, expected);
        // Both sites are shared by every row: one bound through a project's siteId, one through
        // its connections.
        const QList<SiteRecord> sites{site(QStringLiteral("site-known")),
                                      site(QStringLiteral("site-listing"), {QStringLiteral("webflow-listed")})};
        QStringList titles;
        for (const Project &each : ProjectListRules::assignCandidates(projects, sites, QStringLiteral("site-orphan")))
            titles.append(each.title);
        QCOMPARE(titles, expected);
    }

    void orphanRevocation_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("confirmLabel");

        // The pending flag chooses between the revoke wording and the retry wording. Acme is
        // placed into the title in both cases.
        QTest::newRow("revoke") << false << QStringLiteral("Revoke publishing access for Acme?")
                                << QStringLiteral("Revokes the authorization at Webflow. Any scheduled publish for this "
                                                  "site will fail.")
                                << QStringLiteral("Revoke");
        QTest::newRow("finish a pending disconnect")
            << true << QStringLiteral("Finish disconnect for Acme?")
            << QStringLiteral("Publishing is already disabled. This retries Webflow revocation and local cleanup.")
            << QStringLiteral("Retry Cleanup");
    }

    void orphanRevocation()
    {
        QFETCH(bool, pending);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, confirmLabel);
        // The counter shows that running the action calls the callback exactly once.
        int revoked = 0;
        const ConfirmRequest request =
            ProjectListRules::orphanRevocation(pending, QStringLiteral("Acme"), [&revoked] { ++revoked; });
        QCOMPARE(request.title, title);
        QCOMPARE(request.message, message);
        QCOMPARE(request.confirmLabel, confirmLabel);
        QCOMPARE(request.cancelLabel, QStringLiteral("Cancel"));
        QVERIFY(request.isDestructive);
        QVERIFY(!request.isNotice);
        QCOMPARE(request.icon, std::optional<QString>(QStringLiteral("power-off")));
        request.action();
        QCOMPARE(revoked, 1);
    }
};

QTEST_MAIN(tst_ProjectListRules)
#include "tst_ProjectListRules.moc"
