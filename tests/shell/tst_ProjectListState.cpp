// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ModelRig.h"
#include "shell/ProjectListState.h"
#include "publishing/PublishingTesting.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>

namespace {

// The character the list shows in place of each control character it strips from folder and site
// names; the removal and orphan tests build their expected text by putting it where those
// characters were.
const QString dot = QStringLiteral("\u00B7");

// Reads one role of every row as strings by looking the role name up in roleNames() and reading
// column 0 of each row. An unknown name makes key() return 0, so Qt::DisplayRole would be read
// instead. Booleans come back as "true" or "false", which the busy, pending and assignable checks
// compare against.
QStringList column(const QAbstractItemModel &rows, const QByteArray &role)
{
    const int key = rows.roleNames().key(role);
    QStringList values;
    for (int row = 0; row < rows.rowCount(); ++row)
        values.append(rows.data(rows.index(row, 0), key).toString());
    return values;
}

// Maps ids from the list's projectId column back to titles, keeping the order of the ids, so
// expected rows can be written as readable titles. An id that matches no stored project adds
// nothing, which would show up as a shorter list.
QStringList titles(AppModel &model, const QStringList &ids)
{
    QStringList found;
    for (const QString &id : ids) {
        for (const Project &project : model.projectStore().projects()) {
            if (project.id == QUuid(id))
                found.append(project.title);
        }
    }
    return found;
}

// One row of the site_publish_grants table that the fake backend serves. The status defaults to
// active; the orphan test passes revocation_pending for the one site it expects to offer only a
// retry.
QJsonObject grant(const QString &site, const QString &name, const QString &status = QStringLiteral("active"))
{
    return {{QStringLiteral("site_id"), site},
            {QStringLiteral("site_name"), name},
            {QStringLiteral("created_at"), QStringLiteral("2026-03-08T09:30:00Z")},
            {QStringLiteral("connection_status"), status}};
}

// createProject returns a variant, and anything but a Project stops the whole run through qFatal
// rather than failing a single case.
Project made(AppModel &model, const QString &title)
{
    const auto created = model.projectStore().createProject(title);
    if (!std::holds_alternative<Project>(created))
        qFatal("the project could not be made");
    return std::get<Project>(created);
}

} // namespace

// The Connections tab's list over a real model: what it lists in which order, and what its
// questions and its Assign menu do to the registry and the stores.
class tst_ProjectListState : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a search term, the project titles expected in list order, the unrecognized
    // entry names expected in order, and the no-matches text.
    void followsTheSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QStringList>("unrecognized");
        QTest::addColumn<QString>("noMatches"); // empty: no line

        // The entry the user can remove comes first, whatever the names say.
        const QStringList entries{QStringLiteral("webflow-stdio"), QStringLiteral("b-local")};
        // With no search, all three projects are sorted by title whatever their case, so lowercase
        // acme comes before Beta and Zed.
        QTest::newRow("no search: all, by title") << "" << QStringList{"acme", "Beta", "Zed"} << entries << "";
        // A term made only of whitespace filters nothing and shows no no-matches line.
        QTest::newRow("blanks are no search") << "  \t" << QStringList{"acme", "Beta", "Zed"} << entries << "";
        // The term is trimmed and matched without regard to case, and the unrecognized entries are
        // filtered by it too: neither entry name contains beta.
        QTest::newRow("title, any case") << " BETA " << QStringList{"Beta"} << QStringList{} << "";
        // The no-matches line needs both sections to be empty, not only the projects.
        QTest::newRow("only an entry matches: no line") << "STDIO" << QStringList{} << QStringList{"webflow-stdio"} << "";
        QTest::newRow("nothing matches: the trimmed term is quoted")
            << "  Nope " << QStringList{} << QStringList{} << QStringLiteral("No matches for \u201CNope\u201D");
    }

    void followsTheSearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, projects);
        QFETCH(QStringList, unrecognized);
        QFETCH(QString, noMatches);
        ModelRig rig;
        rig.build();
        // A stdio server (no HTTP) and a server under a folder without one: the first group
        // holds the one the user can remove.
        QJsonObject user{{QStringLiteral("webflow-stdio"), QJsonObject{{QStringLiteral("type"), QStringLiteral("stdio")},
                                                                    {QStringLiteral("command"), QStringLiteral("fs")}}}};
        rig.writeRegistry(claudeRegistry(user));
        AppModel &model = *rig.model;
        QVERIFY(rig.refreshed());
        // Projects are made out of title order, so the list's sorting and not the creation order
        // decides what is checked.
        made(model, QStringLiteral("Zed"));
        made(model, QStringLiteral("acme"));
        made(model, QStringLiteral("Beta"));
        // A second entry that sorts before the first by name but after it by group.
        QList<UnrecognizedServer> entries = model.unrecognized();
        QCOMPARE(entries.size(), 1);
        UnrecognizedServer shadow;
        shadow.name = QStringLiteral("b-local");
        shadow.reason = UnrecognizedServer::Reason::localScopeShadow;
        entries.append(shadow);
        // setUnrecognized replaces the model's whole list, so the stdio entry read from the
        // registry is kept and the shadow entry is appended after it.
        model.setUnrecognized(entries);

        ProjectListState list;
        list.setModel(&model);
        // Before any search all three projects are listed, which gives the baseline that the
        // filter then narrows.
        QCOMPARE(column(list.projects(), "projectId").size(), 3);
        list.setSearchText(search);

        QCOMPARE(titles(model, column(list.projects(), "projectId")), projects);
        QCOMPARE(column(list.unrecognized(), "name"), unrecognized);
        QCOMPARE(list.showsNoMatches(), !noMatches.isEmpty());
        if (!noMatches.isEmpty())
            QCOMPARE(list.noMatchesText(), noMatches);
        // The how-to card stays hidden in every row because projects exist, even when the search
        // filters them all out.
        QVERIFY(!list.showsHowTo());
        QCOMPARE(list.hasRows(), !projects.isEmpty() || !unrecognized.isEmpty());
    }

    // An entry being worked on shows as busy; the how-to card shows only without projects.
    void busyEntriesAndTheHowToCard()
    {
        ModelRig rig;
        rig.build();
        rig.writeRegistry(claudeRegistry(
            {{QStringLiteral("webflow-stdio"), QJsonObject{{QStringLiteral("type"), QStringLiteral("stdio")},
                                                        {QStringLiteral("command"), QStringLiteral("fs")}}}}));
        AppModel &model = *rig.model;
        QVERIFY(rig.refreshed());
        ProjectListState list;
        list.setModel(&model);
        // With no projects the card shows even though an unrecognized entry is listed.
        QVERIFY(list.showsHowTo());
        QCOMPARE(column(list.unrecognized(), "busy"), QStringList{"false"});

        // Marking the entry busy by name shows up in the existing list model without calling
        // setModel again.
        model.setBusy(QStringLiteral("webflow-stdio"), true);
        QCOMPARE(column(list.unrecognized(), "busy"), QStringList{"true"});

        QVERIFY(!model.showingIntro());
        list.openHowTo();
        QVERIFY(model.showingIntro());

        // Making a project hides the card at once, with no refresh in between.
        made(model, QStringLiteral("Acme"));
        QVERIFY(!list.showsHowTo());
        model.setBusy(QStringLiteral("webflow-stdio"), false);
    }

    // The sections are announced when they or the quoted search term change, not on every busy
    // mark and refresh: each announcement makes the list lay its sections out again.
    void sectionsAnnouncedWhenTheyChange()
    {
        ModelRig rig;
        AppModel &model = rig.build();
        QVERIFY(rig.refreshed());
        made(model, QStringLiteral("Acme"));
        ProjectListState list;
        list.setModel(&model);
        // The spy is attached only after setModel, so announcements from the first setup are not
        // counted.
        QSignalSpy announced(&list, &ProjectListState::sectionsChanged);

        // Busy marks and a registry refresh leave the sections as they are, so nothing is
        // announced.
        model.setBusy(QStringLiteral("webflow-acme"), true);
        model.setBusy(QStringLiteral("webflow-acme"), false);
        QVERIFY(rig.refreshed());
        QCOMPARE(announced.count(), 0);

        // A term that hides the only project switches to the no-matches section, which is one
        // announcement.
        list.setSearchText(QStringLiteral("Nope"));
        QCOMPARE(announced.count(), 1);
        QVERIFY(list.showsNoMatches());
        // The same sections with another term to quote.
        list.setSearchText(QStringLiteral("Nah"));
        // Only the quoted term differs, and that still counts as a change of the sections.
        QCOMPARE(announced.count(), 2);
        QCOMPARE(list.noMatchesText(), QStringLiteral("No matches for \u201CNah\u201D"));
    }

    // Whether the list has a row is told when it changes, once the rows are there: the list's
    // head places the rows against it before the view has counted them.
    void hasRowsIsToldWithTheRows()
    {
        ModelRig rig;
        AppModel &model = rig.build();
        QVERIFY(rig.refreshed());
        ProjectListState list;
        list.setModel(&model);
        // With no projects and no unrecognized entries there is no row to start from.
        QVERIFY(!list.hasRows());
        QSignalSpy told(&list, &ProjectListState::hasRowsChanged);
        int rowsWhenTold = -1;
        // Records the row count of listed() at the moment the signal fires, to show the rows are
        // already there when listeners hear it.
        QObject::connect(&list, &ProjectListState::hasRowsChanged, &list,
                         [&list, &rowsWhenTold] { rowsWhenTold = list.listed().rowCount(); });

        // The first project turns hasRows true: one signal, and the handler sees one row.
        made(model, QStringLiteral("Acme"));
        QVERIFY(list.hasRows());
        QCOMPARE(told.count(), 1);
        QCOMPARE(rowsWhenTold, 1);
        // A second project leaves hasRows true, so nothing is told.
        made(model, QStringLiteral("Beta"));
        QCOMPARE(told.count(), 1);

        // A term that matches nothing turns it false again, and the handler sees an empty listing.
        list.setSearchText(QStringLiteral("Nope"));
        QVERIFY(!list.hasRows());
        QCOMPARE(told.count(), 2);
        QCOMPARE(rowsWhenTold, 0);
        list.setSearchText(QStringLiteral("Nah"));
        QCOMPARE(told.count(), 2);
        // Clearing the search brings both projects back: the third signal, with two rows seen.
        list.setSearchText(QString());
        QVERIFY(list.hasRows());
        QCOMPARE(told.count(), 3);
        QCOMPARE(rowsWhenTold, 2);
    }

    // The question shows the folder safely; confirming removes the registration in the folder
    // exactly as the registry names it.
    void removalShowsSafeTextAndActsOnTheRawFolder()
    {
        ModelRig rig;
        rig.build();
        const QString name = QStringLiteral("webflow-local");
        // The folder name holds two control characters. After mkpath the folder exists, so
        // canonicalFilePath gives the resolved path that the registry is keyed by.
        QString folder = rig.home.filePath(QStringLiteral("sites/ac\u202Eme\u2066"));
        QVERIFY(QDir().mkpath(folder));
        folder = QFileInfo(folder).canonicalFilePath();
        QJsonObject server{{QStringLiteral("type"), QStringLiteral("http")},
                           {QStringLiteral("url"), ModelRig::endpoint}};
        // The server is registered under that folder alone, with no user-level servers, so it
        // reaches the list as an unrecognized entry.
        const QJsonObject folders{{folder, QJsonObject{{name, server}}}};
        rig.writeRegistry(claudeRegistry({}, folders));
        // Scripts the fake claude's reply to the remove command, including the registry left after
        // it, in which the folder holds no servers.
        rig.claude.answer(QStringLiteral("mcp remove ") + name,
                              {"Removed\n", {}, 0, false, claudeRegistry({}, {{folder, QJsonObject()}})});
        AppModel &model = *rig.model;
        QVERIFY(rig.refreshed());
        ProjectListState list;
        list.setModel(&model);
        const QStringList keys = column(list.unrecognized(), "key");
        QCOMPARE(keys.size(), 1);
        // The folder column must not carry the first control character as it is.
        QVERIFY(!column(list.unrecognized(), "folder").first().contains(QChar(0x202E)));

        // confirmRemoval only raises a question; nothing runs until the question is confirmed.
        list.confirmRemoval(keys.first());

        const std::optional<ConfirmRequest> request = model.confirms().current();
        QVERIFY(request);
        QCOMPARE(request->title, QStringLiteral("Remove webflow-local?"));
        // Expected display text: each of the two control characters in the real folder name is
        // replaced by the dot.
        QString shown = folder;
        shown.replace(QChar(0x202E), dot).replace(QChar(0x2066), dot);
        QCOMPARE(request->message, "Unregisters it from Claude Code for this folder only:\n" + shown
                                       + "\n\nNothing about this entry is contacted or launched.");
        model.confirms().confirmCurrent();
        // The removal runs asynchronously, so the check retries until exactly one call is seen,
        // with the entry's name and local scope.
        QTRY_COMPARE(rig.callsOf(QStringLiteral("mcp"), QStringLiteral("remove")),
                     (QList<QStringList>{{QStringLiteral("mcp"), QStringLiteral("remove"), name, QStringLiteral("-s"),
                                          QStringLiteral("local")}}));
        QTRY_VERIFY(model.busy().isEmpty());
        // An activity sheet would mean the removal reported a failure; if one is there, its log
        // becomes the failure message.
        QVERIFY2(!model.activity().sheet(), qPrintable(model.activity().sheet() ? model.activity().sheet()->log : QString()));
        // The model then reads back the scripted registry, so the entry leaves both the model and
        // the list's rows.
        QTRY_VERIFY(model.unrecognized().isEmpty());
        QTRY_VERIFY(list.unrecognized().rowCount() == 0);
        QTRY_VERIFY(model.busy().isEmpty());
        QVERIFY(!model.activity().sheet());
    }

    void assigning_data()
    {
        QTest::addColumn<QString>("setup");
        // The Free project's site id after assigning; an empty optional means it stays without a
        // site.
        QTest::addColumn<std::optional<QString>>("siteAfter");
        QTest::addColumn<bool>("notice");

        QTest::newRow("assigned") << "" << std::optional<QString>(QStringLiteral("site-orphan")) << false;
        QTest::newRow("the project's server came to verify another site meanwhile: nothing changes")
            << "rebound" << std::optional<QString>() << false;
        QTest::newRow("the project cannot be saved: logged and shown")
            << "unsavable" << std::optional<QString>() << true;
    }

    void assigning()
    {
        QFETCH(QString, setup);
        QFETCH(std::optional<QString>, siteAfter);
        QFETCH(bool, notice);
        ModelRig rig;
        AppModel &model = rig.build();
        made(model, QStringLiteral("Bound"));
        // setSiteId returns a falsy value on success, which every negated QVERIFY around it relies
        // on. Bound gets a site, so it drops out of the Assign menu.
        QVERIFY(!model.projectStore().setSiteId(rig.project(QStringLiteral("webflow-bound"))->id,
                                                QStringLiteral("site-bound")));
        const Project free = made(model, QStringLiteral("Free"));
        ProjectListState list;
        list.setModel(&model);

        // Only projects without a site are offered, so Free is the single entry.
        const QList<MenuEntry> items = list.assignMenu(QStringLiteral("site-orphan"));
        QCOMPARE(items.size(), 1);
        const MenuEntry item = items.first();
        QCOMPARE(item.title, QStringLiteral("Free"));
        QVERIFY(item.enabled);
        // Records a verified connection of Free's server that lists site-other. The siteListing
        // check confirms the directory now ties that server to a site, and the data row expects
        // the site id to stay empty and no notice to appear.
        if (setup == u"rebound") {
            ConnectionMeta meta;
            meta.sites = QList<SiteRef>{SiteRef{QStringLiteral("Other"), QStringLiteral("site-other"), std::nullopt}};
            const Connection verified{free.mcpName, std::nullopt, ConnectionStatus::connected, meta};
            QVERIFY(!model.siteDirectory().reconcile({verified}, {QStringLiteral("site-other")}, {}, {}));
            QVERIFY(model.siteDirectory().siteListing(free.mcpName));
        }
        // Saving projects.json fails, so the assignment is not stored and a notice is shown.
        if (setup == u"unsavable")
            rig.refuseWrites(QStringLiteral("projects.json"));

        // assignSite is given the menu entry's choice, the value the Assign menu hands back.
        list.assignSite(item.choice, QStringLiteral("site-orphan"));

        QCOMPARE(rig.project(QStringLiteral("webflow-free"))->siteId, siteAfter);
        const std::optional<ConfirmRequest> shown = model.confirms().current();
        QCOMPARE(shown.has_value(), notice);
        if (notice) {
            QCOMPARE(shown->title, QStringLiteral("Couldn't assign site-orphan"));
            QVERIFY(shown->isNotice);
            QVERIFY(!shown->message.isEmpty());
            // The notice carries the same message that was logged under the project-store
            // category.
            QVERIFY(rig.logged(QStringLiteral("project-store")).contains(shown->message));
        }
        // Only on success does the directory learn site-orphan. With both projects bound, the
        // menu's single entry is a disabled placeholder.
        if (setup.isEmpty()) {
            QVERIFY(model.siteDirectory().site(QStringLiteral("site-orphan")));
            // Every project now stands for a site: nothing left to offer.
            const MenuEntry none = list.assignMenu(QStringLiteral("site-next")).first();
            QCOMPARE(none.title, QStringLiteral("Add a project first"));
            QVERIFY(!none.enabled);
        }
    }

    // Sites with access but no project: in name order, a pending revocation offering only its
    // retry, backend names shown safely, hidden while searching.
    void orphanRowsFollowPublishingAccess()
    {
        ModelRig rig;
        AppModel &model = rig.build();
        made(model, QStringLiteral("Acme"));
        FakeBackend backend;
        MemorySessionStorage storage;
        // The grants come in the order gamma, beta, Alpha. One has control characters in its name
        // and a pending revocation.
        const QJsonArray grants{grant(QStringLiteral("site-g"), QStringLiteral("gamma")),
                                grant(QStringLiteral("site-b"), QStringLiteral("beta\u202E\u2069"),
                                      QStringLiteral("revocation_pending")),
                                grant(QStringLiteral("site-a"), QStringLiteral("Alpha"))};
        // Both tables answer the same rows for whichever user id is asked; oauth_states is empty.
        backend.setUserTable(QStringLiteral("site_publish_grants"), [&grants](const QUuid &) { return grants; });
        backend.setUserTable(QStringLiteral("oauth_states"), [](const QUuid &) { return QJsonArray(); });
        const std::unique_ptr<BackendClient> client = signedInClient(backend, storage, rig.clock, userA);
        ProjectListState list;
        list.setModel(&model);
        // Before publishing access has been read there are no orphans to show.
        QVERIFY(!list.showsOrphans());

        // The client is set and the account bound before refresh(), a coroutine that is waited on
        // here.
        model.publishAccess().setClient(client.get());
        model.publishAccess().bindAccount(userA, 1);
        QVERIFY(QCoro::waitFor(model.publishAccess().refresh()));

        QVERIFY(list.showsOrphans());
        // Rows follow the sites' names, not the order the backend gave them in.
        QCOMPARE(column(list.orphans(), "siteId"),
                 (QStringList{QStringLiteral("site-a"), QStringLiteral("site-b"), QStringLiteral("site-g")}));
        QCOMPARE(column(list.orphans(), "name"), (QStringList{"Alpha", "beta" + dot + dot, "gamma"}));
        QCOMPARE(column(list.orphans(), "pending"), (QStringList{"false", "true", "false"}));
        // A site whose revocation is pending cannot be assigned to a project.
        QCOMPARE(column(list.orphans(), "assignable"), (QStringList{"true", "false", "true"}));

        // The pending site's question offers only the retry, labelled Retry Cleanup; dismissing it
        // clears the overlay before the next question is raised.
        list.confirmRevoke(QStringLiteral("site-b"));
        std::optional<ConfirmRequest> request = model.confirms().current();
        QVERIFY(request);
        QCOMPARE(request->title, "Finish disconnect for beta" + dot + dot + "?");
        QCOMPARE(request->confirmLabel, QStringLiteral("Retry Cleanup"));
        model.confirms().dismissConfirm();
        list.confirmRevoke(QStringLiteral("site-a"));
        request = model.confirms().current();
        QVERIFY(request);
        QCOMPARE(request->title, QStringLiteral("Revoke publishing access for Alpha?"));
        model.confirms().dismissConfirm();

        // Any search hides the orphan section and empties its model, even though acme matches a
        // project; clearing the search brings it back.
        list.setSearchText(QStringLiteral("acme"));
        QVERIFY(!list.showsOrphans());
        QCOMPARE(list.orphans().rowCount(), 0);
        list.setSearchText(QString());
        QVERIFY(list.showsOrphans());
        // client is a local unique_ptr, so the access object drops its pointer before the client
        // is destroyed at the end of the scope.
        model.publishAccess().setClient(nullptr);
    }
};

// Runs each private slot as a test, with each _data slot feeding the slot of the same name row by
// row.
QTEST_MAIN(tst_ProjectListState)
#include "tst_ProjectListState.moc"
