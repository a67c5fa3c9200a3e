// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/AddFieldState.h"
#include "shell/ConnectionsTabRules.h"
#include "shell/ConnectionsTabState.h"
#include "support/ModelRig.h"

#include <QSignalSpy>

using namespace std::chrono_literals;
using Banner = ConnectionsTabRules::Banner;
using Auth = ClaudeCLI::AuthStatus::State;

namespace {

// Builds one install entry from a path and an optional version; the notice rows below count an
// install given no version as broken.
ClaudeInstall install(const QString &path, std::optional<CLIVersion> version = std::nullopt)
{
    return {path, version};
}

// An installation that can do everything: no notice of its own.
CLIEnvironment healthyClaude()
{
    // Each field left unset keeps its default, so a default-built environment has no binary; the
    // "no executable" row relies on that.
    CLIEnvironment environment;
    environment.binary = QStringLiteral("/usr/bin/claude");
    // 2.1.190 is above 2.1.186, which the notice rows use as the oldest version that can log in,
    // so this environment draws no version notice.
    environment.version = CLIVersion{2, 1, 190};
    environment.supportsLogin = true;
    // The single install has a version, so no broken install is counted against this environment.
    environment.installs = {install(QStringLiteral("/usr/bin/claude"), CLIVersion{2, 1, 190})};
    return environment;
}

// The first run: no project, nothing loading, nothing wrong.
ConnectionsTabRules::Facts firstRun()
{
    // Only the environment is set; every other fact keeps its default, and the first-run row
    // expects that to show both the first-run card and the empty state.
    ConnectionsTabRules::Facts facts;
    facts.environment = healthyClaude();
    return facts;
}

// Maps each banner to a short name so that a failing comparison prints readable lists rather than
// enum values.
QString bannerName(Banner banner)
{
    switch (banner) {
    case Banner::whatsNew:
        return QStringLiteral("whatsNew");
    case Banner::claudeSignedOut:
        return QStringLiteral("signedOut");
    case Banner::claudeCLI:
        return QStringLiteral("cli");
    case Banner::persistence:
        return QStringLiteral("persistence");
    case Banner::webflowReset:
        return QStringLiteral("webflowReset");
    }
    // Reached only for a value outside the named cases; it then shows up as an empty entry in the
    // compared list.
    return {};
}

// Keeps the order that visibleBanners returns, so the comparison checks the column's order as well
// as which banners appear.
QStringList bannerNames(const QList<Banner> &banners)
{
    QStringList names;
    for (Banner banner : banners)
        names.append(bannerName(banner));
    return names;
}

} // namespace

// QTest::addColumn and QFETCH need these types registered with the meta-type system to carry them
// through the data table.
Q_DECLARE_METATYPE(CLIEnvironment)
Q_DECLARE_METATYPE(ConnectionsTabRules::Facts)

// The Connections tab's decisions: the claude notice's texts, the banner column's rows and
// order, the first-run card and the empty state under the banners, and the add field's hints and
// roads on a real model.
class tst_ConnectionsTab : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives an environment and the notice it should raise; an empty heading means no
    // notice at all.
    void theClaudeNoticeNamesWhatIsWrong_data()
    {
        QTest::addColumn<CLIEnvironment>("environment");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("detail");

        const QString notFound = QStringLiteral("Install Claude Code. Quorvane picks it up on its own within a few seconds.");
        const QString needsNewer = QStringLiteral("Needs 2.1.186+. Until then use a terminal: claude → /mcp.");
        // This is the boundary the rows pin down: 2.1.186 raises no notice and 2.1.185 raises the
        // can't-authorize notice.
        const CLIVersion oldest{2, 1, 186};

        // There is no binary, so the "not found" notice wins even though one listed install has a
        // version and one has none.
        CLIEnvironment none;
        none.installs = {install(QStringLiteral("/opt/claude"), oldest), install(QStringLiteral("/bin/claude"))};
        QTest::newRow("no executable, whatever was installed") << none << "Claude CLI not found" << notFound;

        CLIEnvironment good = healthyClaude();
        good.version = oldest;
        good.installs = {install(QStringLiteral("/usr/bin/claude"), oldest)};
        // At exactly the oldest version, with its one install readable, the expected result is no
        // notice.
        QTest::newRow("oldest version that logs in, nothing broken") << good << QString() << QString();

        CLIEnvironment oneBroken = good;
        oneBroken.installs.append(install(QStringLiteral("/home/u/.local/bin/claude")));
        // A single versionless install gives the singular heading, and the detail names the
        // version in use, here 2.1.186.
        QTest::newRow("one broken install") << oneBroken << "1 broken Claude install ignored" << "Using 2.1.186.";

        CLIEnvironment twoBroken = healthyClaude();
        twoBroken.installs.append(install(QStringLiteral("/a/claude")));
        // The two broken installs sit on either side of the good one; the count of 2 and the
        // plural heading do not depend on where they are listed.
        twoBroken.installs.prepend(install(QStringLiteral("/b/claude")));
        QTest::newRow("two broken installs") << twoBroken << "2 broken Claude installs ignored" << "Using 2.1.190.";

        CLIEnvironment tooOld;
        tooOld.binary = QStringLiteral("/usr/bin/claude");
        // One patch below the threshold: the heading carries the version read, 2.1.185, and the
        // detail points to the terminal.
        tooOld.version = CLIVersion{2, 1, 185};
        tooOld.installs = {install(QStringLiteral("/usr/bin/claude"), CLIVersion{2, 1, 185})};
        QTest::newRow("too old to log in") << tooOld << "CLI 2.1.185 can't authorize from here" << needsNewer;

        CLIEnvironment unreadable;
        unreadable.binary = QStringLiteral("/usr/bin/claude");
        // The binary is set but no version was read; both installs are versionless, yet the
        // expected notice is the can't-authorize one, not a broken-install count.
        unreadable.installs = {install(QStringLiteral("/usr/bin/claude")), install(QStringLiteral("/x/claude"))};
        // With no version, the heading's version slot is empty, which leaves two spaces between
        // "CLI" and "can't".
        QTest::newRow("version unreadable: two spaces, broken installs unmentioned")
            << unreadable << "CLI  can't authorize from here" << needsNewer;
    }

    void theClaudeNoticeNamesWhatIsWrong()
    {
        QFETCH(CLIEnvironment, environment);
        QFETCH(QString, heading);
        QFETCH(QString, detail);
        const auto notice = ConnectionsTabRules::claudeCLINotice(environment);
        // The notice's presence must match whether the row expects a heading, which covers the
        // rows that expect none.
        QCOMPARE(notice.has_value(), !heading.isEmpty());
        // Texts are compared only when a notice exists, since dereferencing an empty optional
        // would be undefined.
        if (notice) {
            QCOMPARE(notice->heading, heading);
            QCOMPARE(notice->detail, detail);
        }
    }

    // Each row gives a set of facts, the banner names expected in column order, and whether the
    // first-run card and the empty state should show.
    void theBannerColumnKeepsItsOrderAndTheEmptyStateStaysClearOfIt_data()
    {
        QTest::addColumn<ConnectionsTabRules::Facts>("facts");
        QTest::addColumn<QStringList>("banners");
        QTest::addColumn<bool>("firstRunCard");
        QTest::addColumn<bool>("emptyState");

        QTest::newRow("first run, nothing on screen") << firstRun() << QStringList() << true << true;

        auto persistence = firstRun();
        persistence.hasPersistenceIssue = true;
        QTest::newRow("one notice: the empty state still shows")
            << persistence << QStringList{"persistence"} << true << true;

        // The default environment has no binary, which adds the CLI notice; two banners make the
        // empty state give way, and "cli" is expected ahead of "persistence".
        auto twoNotices = persistence;
        twoNotices.environment = CLIEnvironment();
        QTest::newRow("two notices: the empty state gives way")
            << twoNotices << QStringList{"cli", "persistence"} << true << false;

        // The search hides the what's-new card, so only one banner counts and the empty state
        // still shows.
        auto whatsNewSearched = persistence;
        whatsNewSearched.hasWhatsNew = true;
        whatsNewSearched.searching = true;
        QTest::newRow("a what's-new card hidden by a search does not count")
            << whatsNewSearched << QStringList{"persistence"} << true << true;

        auto whatsNew = whatsNewSearched;
        whatsNew.searching = false;
        QTest::newRow("what's new and a notice") << whatsNew << QStringList{"whatsNew", "persistence"} << true << false;

        // Being signed out with no connections raises no banner; the first-run card takes that
        // case.
        auto signedOutAlone = firstRun();
        signedOutAlone.claude = Auth::signedOut;
        QTest::newRow("signed out without connections: no notice") << signedOutAlone << QStringList() << true << true;

        auto signedOut = signedOutAlone;
        signedOut.hasConnections = true;
        QTest::newRow("signed out with a connection") << signedOut << QStringList{"signedOut"} << true << true;

        // While searching, the reset notice is dropped but the persistence notice stays, so one
        // banner remains and the empty state shows.
        auto resetSearched = firstRun();
        resetSearched.needsWebflowReset = true;
        resetSearched.hasPersistenceIssue = true;
        resetSearched.searching = true;
        QTest::newRow("the reset notice hides while searching, the saving one stays")
            << resetSearched << QStringList{"persistence"} << true << true;

        auto everything = firstRun();
        everything.hasWhatsNew = true;
        everything.claude = Auth::signedOut;
        everything.hasConnections = true;
        // Adding a versionless install to the healthy environment produces the CLI notice in this
        // row.
        everything.environment.installs.append(install(QStringLiteral("/x/claude")));
        everything.hasPersistenceIssue = true;
        everything.needsWebflowReset = true;
        // With a project present, the first-run card is expected to be gone even though every
        // banner shows.
        everything.hasProjects = true;
        // The expected list fixes the column order of all five banners.
        QTest::newRow("all five, in order")
            << everything << QStringList{"whatsNew", "signedOut", "cli", "persistence", "webflowReset"} << false
            << false;

        auto unrecognized = firstRun();
        unrecognized.hasUnrecognized = true;
        // An unrecognized entry adds no banner, yet it hides the empty state while the first-run
        // card stays.
        QTest::newRow("an unmanaged entry's card stands in the column") << unrecognized << QStringList() << true << false;

        // Loading, a load error, an open add field and an existing project each hide both the card
        // and the empty state in the rows that follow.
        auto loading = firstRun();
        loading.isLoading = true;
        QTest::newRow("loading") << loading << QStringList() << false << false;

        auto loadError = firstRun();
        loadError.hasLoadError = true;
        QTest::newRow("the registry cannot be read") << loadError << QStringList() << false << false;

        auto adding = firstRun();
        adding.showingAdd = true;
        QTest::newRow("the add field is open") << adding << QStringList() << false << false;

        auto projects = firstRun();
        projects.hasProjects = true;
        QTest::newRow("a project exists") << projects << QStringList() << false << false;
    }

    void theBannerColumnKeepsItsOrderAndTheEmptyStateStaysClearOfIt()
    {
        QFETCH(ConnectionsTabRules::Facts, facts);
        QFETCH(QStringList, banners);
        QFETCH(bool, firstRunCard);
        QFETCH(bool, emptyState);
        // Compares names rather than enum values, in the order returned.
        QCOMPARE(bannerNames(ConnectionsTabRules::visibleBanners(facts)), banners);
        QCOMPARE(ConnectionsTabRules::showsFirstRunCard(facts), firstRunCard);
        QCOMPARE(ConnectionsTabRules::showsConnectionsEmptyState(facts), emptyState);
    }

    // Only the signed-out state turns the card into a sign-in card; the unknown state gets the
    // same heading as signed in.
    void theFirstRunCardSignsInOnlyWhenClaudeIsSignedOut_data()
    {
        QTest::addColumn<Auth>("claude");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("signsIn");
        QTest::newRow("signed out") << Auth::signedOut << "First, sign into Claude" << true;
        QTest::newRow("unknown") << Auth::unknown << "Add a Webflow project" << false;
        QTest::newRow("signed in") << Auth::signedIn << "Add a Webflow project" << false;
    }

    void theFirstRunCardSignsInOnlyWhenClaudeIsSignedOut()
    {
        QFETCH(Auth, claude);
        QFETCH(QString, heading);
        QFETCH(bool, signsIn);
        const auto card = ConnectionsTabRules::firstRunCard(claude);
        QCOMPARE(card.heading, heading);
        QCOMPARE(card.signsIn, signsIn);
    }

    void theReservedNameHintNamesTheServerTheAddWouldTake_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hint");
        // Builds the expected hint text around the server name that the add would reserve.
        const auto reserves = [](const char *name) {
            return QStringLiteral("Reserves %1. Enter to add.").arg(QLatin1String(name));
        };
        // The rows show the name being lowercased, with a space turned into a dash, under the
        // webflow- prefix.
        QTest::newRow("plain") << "Acme Co" << reserves("webflow-acme-co");
        QTest::newRow("spaces around are trimmed") << "  Acme Co  " << reserves("webflow-acme-co");
        // A typed name that already starts with the prefix, in any case, does not get it twice.
        QTest::newRow("own prefix kept once") << "Webflow-Acme" << reserves("webflow-acme");
        // The beta lane's longer prefix is stripped before webflow- is applied, so the reserved
        // name is the same as for plain "acme".
        QTest::newRow("beta lane prefix dropped") << "quorvane-beta-webflow-acme" << reserves("webflow-acme");
        // "Café 2" loses its é entirely and the space becomes a dash, giving webflow-caf-2.
        QTest::newRow("accents deleted, not transliterated") << "Café 2" << reserves("webflow-caf-2");
        // A leading dash is kept, so it follows the prefix's own dash and gives a double dash.
        QTest::newRow("a leading dash stays") << "-acme" << reserves("webflow--acme");
        // These rows leave nothing usable after cleaning, and the expected result is then no hint
        // at all.
        QTest::newRow("only underscores") << "___" << QString();
        QTest::newRow("only dashes") << "---" << QString();
        QTest::newRow("only a letter outside a to z") << "é" << QString();
        QTest::newRow("empty") << "" << QString();
    }

    void theReservedNameHintNamesTheServerTheAddWouldTake()
    {
        QFETCH(QString, typed);
        QFETCH(QString, hint);
        // value_or turns a missing hint into an empty string, so it equals the empty expected
        // value in the no-hint rows.
        QCOMPARE(ConnectionsTabRules::reservedNameHint(typed).value_or(QString()), hint);
    }

    void theCollisionHintNamesTheNameAlreadyTaken_data()
    {
        QTest::addColumn<QStringList>("projects"); // "title|mcpName"
        QTest::addColumn<QStringList>("connections");
        QTest::addColumn<QStringList>("unrecognized");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hint");

        // One stored project titled Acme with server webflow-acme.
        const QStringList acme{"Acme|webflow-acme"};
        // The lowercase "acme" counts as an exact match with the title "Acme".
        QTest::newRow("same key as a title") << acme << QStringList() << QStringList() << "acme" << "Matches Acme exactly.";
        QTest::newRow("longer than a title")
            << acme << QStringList() << QStringList() << "Acme Corp" << "Close to Acme. Same client?";
        // Even one letter found inside a name is enough for the "close to" hint.
        QTest::newRow("a single letter inside a key")
            << acme << QStringList() << QStringList() << "a" << "Close to Acme. Same client?";
        // Typed "ACME" matches the connection webflow-acme exactly, so neither case nor the
        // webflow- prefix stops an exact match.
        QTest::newRow("a connection without a project")
            << QStringList() << QStringList{"webflow-acme"} << QStringList() << "ACME" << "Matches webflow-acme exactly.";
        // The project is a close match and the connection an exact one; the exact one is reported
        // even though projects are listed first.
        QTest::newRow("an exact match anywhere beats an earlier close one")
            << QStringList{"Acme Studio|webflow-acme-studio"} << QStringList{"webflow-acme"} << QStringList() << "acme"
            << "Matches webflow-acme exactly.";
        // U+202E, the right-to-left override, is shown as a middle dot in the hint so that it
        // cannot reorder the displayed text.
        QTest::newRow("an unmanaged entry's name is shown display-safe")
            << QStringList() << QStringList() << QStringList{QStringLiteral("webflow-ac\u202Eme")} << "acme"
            << QStringLiteral("Matches webflow-ac\u00B7me exactly.");
        QTest::newRow("nothing alike") << acme << QStringList{"webflow-globex"} << QStringList() << "Initech" << QString();
        QTest::newRow("nothing typed") << acme << QStringList() << QStringList() << "" << QString();
    }

    void theCollisionHintNamesTheNameAlreadyTaken()
    {
        QFETCH(QStringList, projects);
        QFETCH(QStringList, connections);
        QFETCH(QStringList, unrecognized);
        QFETCH(QString, typed);
        QFETCH(QString, hint);
        // The model is real, built by the rig, so the hint is computed from stored projects,
        // connections and unrecognized entries together.
        ModelRig rig;
        rig.build();
        QList<Project> stored;
        for (const QString &entry : std::as_const(projects)) {
            Project project;
            // Each project gets a fresh id; only the title and server name matter to the hint.
            project.id = QUuid::createUuid();
            // The part before the bar is the title and the part after it is the server name.
            project.title = entry.section(u'|', 0, 0);
            project.mcpName = entry.section(u'|', 1, 1);
            stored.append(project);
        }
        // The save is expected to give back an empty optional, which the test treats as the save
        // having succeeded.
        QVERIFY(rig.model->projectStore().saveProjects(stored).has_value() == false);
        QList<Connection> listed;
        for (const QString &name : std::as_const(connections))
            listed.append(Connection{name, ModelRig::endpoint, ConnectionStatus::connected, std::nullopt});
        rig.model->setConnections(listed);
        QList<UnrecognizedServer> entries;
        for (const QString &name : std::as_const(unrecognized)) {
            UnrecognizedServer server;
            server.name = name;
            entries.append(server);
        }
        rig.model->setUnrecognized(entries);

        AddFieldState field;
        field.setModel(rig.model.get());
        // The typed name goes through the model's add flow rather than the field, so the hint
        // follows the model's state.
        rig.model->adding().setAddName(typed);
        QCOMPARE(field.collisionHint(), hint);
    }

    // The message line: a failure in place of the hint until something clears it; the buttons'
    // states; the roads that open and close the field.
    void theAddFieldOpensClosesAndShowsItsFailure()
    {
        ModelRig rig;
        rig.build();
        AddProjectFlow &adding = rig.model->adding();
        AddFieldState field;
        field.setModel(rig.model.get());
        QSignalSpy changed(&field, &AddFieldState::changed);

        // With the field closed, Add New is on and Add is off.
        QVERIFY(field.addNewEnabled());
        QVERIFY(!field.addEnabled());
        // toggle returns whether the field is open afterwards.
        QVERIFY(field.toggle());
        QVERIFY(adding.showingAdd());
        adding.setAddName(QStringLiteral("Acme Co"));
        QCOMPARE(field.message(), QStringLiteral("Reserves webflow-acme-co. Enter to add."));
        QVERIFY(!field.messageIsError());
        QVERIFY(field.addEnabled());
        // The spy shows that typing into the model made the field announce a change.
        QVERIFY(changed.count() > 0);

        // An error replaces the hint in the message line and marks the line as an error.
        adding.setAddError(QStringLiteral("Claude is busy."));
        QCOMPARE(field.message(), QStringLiteral("Claude is busy."));
        QVERIFY(field.messageIsError());
        // The hint itself is still computed underneath the error.
        QCOMPARE(field.reservedNameHint(), QStringLiteral("Reserves webflow-acme-co. Enter to add."));

        // Cancel keeps the text and clears the failure; opening again shows the hint.
        QVERIFY(!field.toggle());
        // Closing keeps the typed name but drops the error.
        QVERIFY(!adding.showingAdd());
        QCOMPARE(adding.addName(), QStringLiteral("Acme Co"));
        QVERIFY(adding.addError() == std::nullopt);
        QVERIFY(field.toggle());
        // On reopening, with the error gone, the message line shows the hint again.
        QCOMPARE(field.message(), QStringLiteral("Reserves webflow-acme-co. Enter to add."));

        // Only spaces: Add works and leaves the refusal to the add.
        adding.setAddName(QStringLiteral("   "));
        // A name of only spaces leaves Add enabled, while the message line shows no hint.
        QVERIFY(field.addEnabled());
        QCOMPARE(field.message(), QString());

        // Losing focus closes only an empty field.
        field.collapseIfEmpty();
        // The name holds spaces and so is not empty, so the field stays open.
        QVERIFY(adding.showingAdd());
        adding.setAddName(QString());
        adding.setAddError(QStringLiteral("Name is required."));
        field.collapseIfEmpty();
        // With an empty name, the field closes even though it carries an error, and closing clears
        // that error.
        QVERIFY(!adding.showingAdd());
        QVERIFY(adding.addError() == std::nullopt);

        // Escape empties and closes; on a closed field it does nothing.
        field.open();
        // Opening a field that is already open changes nothing.
        field.open();
        QVERIFY(adding.showingAdd());
        adding.setAddName(QStringLiteral("Globex"));
        // cancel returns true when it closes an open field, and it also empties the name.
        QVERIFY(field.cancel());
        QVERIFY(!adding.showingAdd());
        QCOMPARE(adding.addName(), QString());
        // On a closed field, cancel returns false.
        QVERIFY(!field.cancel());
    }

    // Saving impossible: Add New cannot open the field, but an open one can still close; Add is off.
    void theAddButtonsFollowLocalSaving()
    {
        ModelRig rig;
        rig.build();
        AddProjectFlow &adding = rig.model->adding();
        AddFieldState field;
        field.setModel(rig.model.get());
        field.open();
        adding.setAddName(QStringLiteral("Acme"));
        // Saving works until writes to the sites file are refused.
        QVERIFY(field.canSaveLocally());
        QVERIFY(field.addEnabled());

        rig.refuseWrites(QStringLiteral("sites.json"));
        (void)rig.model->siteDirectory().markPublishingConnected(QStringLiteral("site-1"), QStringLiteral("Site"));
        QVERIFY(!rig.model->siteDirectory().persistenceWritable());
        QVERIFY(!field.canSaveLocally());
        QVERIFY(!field.addEnabled());
        // An open field can still be closed, so Add New stays on for now.
        QVERIFY(field.addNewEnabled());
        // Toggling closes the field; Add New then turns off, and toggling cannot reopen it.
        QVERIFY(!field.toggle());
        QVERIFY(!field.addNewEnabled());
        QVERIFY(!field.toggle());
        QVERIFY(!adding.showingAdd());
    }

    // Return while an add runs starts no second one, and Escape then leaves the field open.
    void anAddUnderWayIsNeitherRepeatedNorClosedByEscape()
    {
        ModelRig rig;
        rig.build();
        // The add stays under way until the test lets it end.
        FakeClaude::Reply held;
        // This reply holds the "mcp add" command open until completeGrant is called.
        held.awaitsGrant = true;
        rig.claude.answer(QStringLiteral("mcp add"), held);
        AppModel &model = *rig.model;
        // The first refresh has to finish before the add begins.
        QVERIFY(rig.refreshed());
        AddFieldState field;
        field.setModel(&model);
        field.open();
        model.adding().setAddName(QStringLiteral("Acme Co"));
        field.submit();
        QVERIFY(model.adding().isAdding());
        // While the add runs, Add is off, and the second submit must start nothing; the call count
        // checked later proves it.
        QVERIFY(!field.addEnabled());
        field.submit();
        // Escape returns false and leaves the field open while the add is under way.
        QVERIFY(!field.cancel());
        QVERIFY(model.adding().showingAdd());
        rig.claude.completeGrant();
        QTRY_VERIFY(!model.adding().isAdding());
        // The add ends with a refresh and its status checks; the model must outlive them.
        QTRY_VERIFY(!model.isRefreshing() && model.statusChecksInFlight().isEmpty());
        // Exactly one "mcp add" call reached claude despite the two submits.
        QCOMPARE(rig.callsOf(QStringLiteral("mcp"), QStringLiteral("add")).size(), 1);
        // The successful add stored exactly one project.
        QCOMPARE(model.projectStore().projects().size(), 1);
        // The field stays open and empty after a success.
        QVERIFY(model.adding().showingAdd());
        QCOMPARE(model.adding().addName(), QString());
    }

    // The tab's state follows the model and the search text as they change.
    void theTabStateFollowsTheModel()
    {
        ModelRig rig;
        AppModel &model = rig.build();
        ConnectionsTabState tab;
        tab.setModel(&model);
        // Before the first refresh, the tab's state reads as loading.
        QVERIFY(!tab.showsFirstRunCard()); // loading until the first refresh
        QVERIFY(!tab.showsEmptyState());
        // The spy starts after setModel, so it counts only changes caused by the refresh and what
        // follows.
        QSignalSpy changed(&tab, &ConnectionsTabState::changed);
        QVERIFY(rig.refreshed());
        QVERIFY(tab.showsFirstRunCard());
        QVERIFY(tab.showsEmptyState());
        QVERIFY(changed.count() > 0);

        // Search text is trimmed before the check, so whitespace alone is not a search.
        tab.setSearchText(QStringLiteral(" \t "));
        QVERIFY(!tab.searching());
        tab.setSearchText(QStringLiteral(" a "));
        QVERIFY(tab.searching());

        // Opening the add field hides both the card and the empty state, as the rules rows expect.
        model.adding().setShowingAdd(true);
        QVERIFY(!tab.showsFirstRunCard());
        QVERIFY(!tab.showsEmptyState());
        model.adding().setShowingAdd(false);

        // An unrecognized entry keeps the first-run card but takes the empty state's place;
        // clearing the entries brings the empty state back.
        UnrecognizedServer shadow;
        shadow.name = QStringLiteral("webflow-shadow");
        shadow.reason = UnrecognizedServer::Reason::localScopeShadow;
        model.setUnrecognized({shadow});
        QVERIFY(tab.showsFirstRunCard());
        QVERIFY(!tab.showsEmptyState());
        model.setUnrecognized({});
        QVERIFY(tab.showsEmptyState());

        // A connection while claude is signed out brings its notice.
        model.setClaudeAuth(ClaudeCLI::AuthStatus::signedOut());
        // The heading changes as soon as the auth state does, before any connection exists.
        QCOMPARE(tab.firstRunHeading(), QStringLiteral("First, sign into Claude"));
        // Signed out without connections: no signed-out banner yet.
        QVERIFY(!tab.showsClaudeSignedOut());
        model.setConnections({Connection{QStringLiteral("webflow-acme"), ModelRig::endpoint,
                                         ConnectionStatus::connected, std::nullopt}});
        QVERIFY(tab.showsClaudeSignedOut());
        // The signed-out notice is the only banner on show.
        QCOMPARE(tab.visibleBannerCount(), 1);

        // An equal change tells nothing.
        changed.clear();
        // Both calls repeat values already in place, so the spy must record nothing.
        model.setClaudeAuth(ClaudeCLI::AuthStatus::signedOut());
        tab.setSearchText(QStringLiteral(" a "));
        QCOMPARE(changed.count(), 0);
    }

    // Several rechecks at once: the answer to the newest decides, even when an older one comes later.
    void theNewestRecheckDecides()
    {
        ModelRig rig;
        rig.build();
        // The first answer is held until the second has been taken.
        FakeClaude::Reply older{R"({"loggedIn": false})", {}, 0, false, std::nullopt};
        older.awaitsGrant = true;
        // Replies are handed out in call order: the first status check gets the held signed-out
        // answer, the second the signed-in one.
        rig.claude.answerInTurn(QStringLiteral("auth status"),
                                    {older, {R"({"loggedIn": true, "email": "ada@example.com"})", {}, 0, false,
                                             std::nullopt}});
        AppModel &model = *rig.model;
        ConnectionsTabState tab;
        tab.setModel(&model);
        tab.recheckClaudeAuth();
        // Waiting until the first command has started fixes the order of the two checks before the
        // second is asked.
        QTRY_COMPARE(rig.callsOf(QStringLiteral("auth"), QStringLiteral("status")).size(), 1);
        tab.recheckClaudeAuth();
        // The newer answer is applied while the older one is still held.
        QTRY_COMPARE(model.claudeAuth().state, Auth::signedIn);
        // Any change from here on would come only from the older answer or from the last refresh.
        QSignalSpy changed(&model, &AppModel::claudeAuthChanged);
        // The older answer arrives and is dropped. A check asked after its command has ended
        // answers after it: once that one is back, the older answer has been dealt with.
        rig.claude.completeGrant();
        QTRY_COMPARE(rig.claude.running(), 0);
        QCoro::waitFor(model.refreshClaudeAuth());
        // No auth change was announced, so the older answer arrived without moving the state off
        // signed in.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.claudeAuth().state, Auth::signedIn);
    }
};

// QTEST_MAIN supplies main, which runs the private slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_ConnectionsTab)
#include "tst_ConnectionsTab.moc"
