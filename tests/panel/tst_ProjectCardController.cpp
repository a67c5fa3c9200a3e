// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "PanelFixture.h"
#include "panel/ProjectCardController.h"
#include "panel/WebflowLink.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using Action = CardMenu::Action;
using Failure = LocalStore::SaveFailure;

// Registers SaveResult with the meta-type system; without it, QTest::addColumn and QFETCH could
// not carry it as a data column in titleChangeReport_data.
Q_DECLARE_METATYPE(LocalStore::SaveResult)

namespace {

/// A card controller over the fixture's data for the project, as its list row hands it.
std::unique_ptr<ProjectCardController> cardFor(PanelFixture &fixture, const QString &projectId)
{
    // Returned through a unique_ptr declared after the fixture in each test, so the card is
    // destroyed before the fixture it follows, locals going in reverse order of declaration.
    auto card = std::make_unique<ProjectCardController>();
    // The fixture's fake actions and desktop record what the card asks of them; the tests read
    // those records back through calls(), confirms(), confirmTitle() and copies().
    card->setActions(fixture.actions());
    card->setDesktop(fixture.desktop());
    // Binds the card to the project by its id, so later changes the fixture makes to stores,
    // connections or its busy, checking and removing lists reach this card.
    fixture.follow(*card, projectId);
    return card;
}

/// Makes one kind of change for `server`: its issue, its status, its busy or checking flag, its
/// project's removal, or the card's own copy confirmation.
void change(PanelFixture &fixture, ProjectCardController &card, const QString &kind, const QString &server)
{
    // Each kind touches only `server`. Any unlisted kind, such as "copied" in the tests, falls to
    // the last branch and presses the card's status pill. A failing QVERIFY here returns from this
    // helper only, but the failure is still recorded against the running test.
    if (kind == u"issue")
        QVERIFY(!fixture.projectStore()->setIssue(u"Couldn't verify the site scope."_s, server));
    else if (kind == u"status")
        fixture.setConnection(server, "needsAuth");
    else if (kind == u"busy")
        fixture.setProperty("busy", QStringList{server});
    else if (kind == u"checking")
        fixture.setProperty("statusChecksInFlight", QStringList{server});
    else if (kind == u"removing")
        fixture.setProperty("removing", QStringList{server});
    else
        card.pressStatusPill();
}

/// What a card's view reads, property by property.
const QStringList shownProperties{u"title"_s, u"mcpName"_s, u"siteLabel"_s, u"mcpPill"_s, u"schedulePill"_s,
                                  u"busy"_s, u"offersMenu"_s, u"issue"_s, u"hasIssue"_s, u"canRecover"_s, u"issueHint"_s,
                                  u"copied"_s, u"copyResetInterval"_s, u"editing"_s};

} // namespace

// The project card's actions: what each menu entry, recovery and rename asks of the model, with
// the values captured when a confirmation is raised.
class tst_ProjectCardController : public QObject
{
    Q_OBJECT

private slots:
    // A title change the store refuses without a sentence of its own (the project is gone) is
    // recorded and told; one the store already reports is not reported twice.
    void titleChangeReport_data()
    {
        // The store's result for a title change, fed straight to the static titleChangeReport, so
        // no fixture or card is needed.
        QTest::addColumn<LocalStore::SaveResult>("result");
        QTest::addColumn<bool>("reported");
        // A default-constructed result stands for a successful save, which calls for no report.
        QTest::newRow("saved") << LocalStore::SaveResult() << false;
        // A failure that carries its own sentence has already been reported by the store, so the
        // card stays silent.
        QTest::newRow("read-only store") << LocalStore::SaveResult(Failure{Failure::Kind::readOnly, "Projects are read-only."})
                                         << false;
        QTest::newRow("write failed") << LocalStore::SaveResult(Failure{Failure::Kind::writeFailed, "Couldn't save projects."})
                                      << false;
        // The invalid kind with an empty message is the only row that must produce a report, as
        // when the project has gone from under the card.
        QTest::newRow("project gone") << LocalStore::SaveResult(Failure{Failure::Kind::invalid, QString()}) << true;
    }

    void titleChangeReport()
    {
        QFETCH(LocalStore::SaveResult, result);
        // "Acme" is passed as the title the card showed; the notice built from it must name it.
        const auto report = ProjectCardController::titleChangeReport(result, QStringLiteral("Acme"));
        // QTEST compares against the "reported" column of the current row.
        QTEST(report.has_value(), "reported");
        if (report) {
            // The report must be a notice, informing rather than asking a question.
            QVERIFY(report->notice.isNotice);
            QVERIFY(report->notice.message.contains(QStringLiteral("Acme")));
            QVERIFY(!report->logMessage.isEmpty());
        }
    }

    void failedTitleChangeIsLoggedAndTold()
    {
        PanelFixture fixture;
        // addProject takes the title and the server name and returns the project id the card
        // follows.
        const QString id = fixture.addProject("Acme", "webflow-acme");
        auto card = cardFor(fixture, id);
        // Choosing rename opens a title edit whose draft starts as the current title, checked
        // next.
        card->choose(int(Action::renameProject));
        QCOMPARE(card->editing(), ProjectCardController::EditTarget::Title);
        QCOMPARE(card->draft(), QStringLiteral("Acme"));
        // The project disappears while the edit is open, so the save meets the "project gone" case
        // of the report rows above.
        fixture.forgetProject(id);
        card->commitEdit(QStringLiteral("  Acme Studio "));
        // The edit ends even though the save failed, so the field does not stay open over a title
        // that can't be kept.
        QCOMPARE(card->editing(), ProjectCardController::EditTarget::None);
        QCOMPARE(fixture.actions()->calls().size(), 1);
        // The only call made is a log record under "project-store"; the notice follows as a
        // confirmation.
        QVERIFY(fixture.actions()->calls().constFirst().startsWith(QStringLiteral("record(project-store, ")));
        QCOMPARE(fixture.actions()->confirmCount(), 1);
        QVERIFY(fixture.actions()->confirms().constFirst().isNotice);
    }

    void titleChangeTheStoreReportsIsNotRepeated()
    {
        PanelFixture fixture;
        const QString id = fixture.addProject("Acme", "webflow-acme");
        auto card = cardFor(fixture, id);
        // Makes the store's write fail with a sentence of its own, the "write failed" kind whose
        // report the store gives itself.
        fixture.stores().writer.failure = QStringLiteral("disk full");
        card->choose(int(Action::renameProject));
        card->commitEdit(QStringLiteral("Acme Studio"));
        // The card adds no call and no notice of its own. The store's single log entry is the one
        // report, and the title keeps its old value.
        QCOMPARE(fixture.actions()->calls(), QStringList());
        QCOMPARE(fixture.actions()->confirmCount(), 0);
        QCOMPARE(fixture.stores().logged(QStringLiteral("project-store")).size(), 1);
        QCOMPARE(card->title(), QStringLiteral("Acme"));
    }

    void titleChangeSaves()
    {
        PanelFixture fixture;
        const QString id = fixture.addProject("Acme", "webflow-acme");
        auto card = cardFor(fixture, id);
        card->choose(int(Action::renameProject));
        // Surrounding spaces and the newline are trimmed before saving, giving "Acme Studio" in
        // the check below.
        card->commitEdit(QStringLiteral("  Acme Studio \n"));
        QCOMPARE(card->title(), QStringLiteral("Acme Studio"));
        // Only white space ends the edit and changes nothing.
        card->choose(int(Action::renameProject));
        // A draft of white space alone trims to empty, which ends the edit without a save.
        card->commitEdit(QStringLiteral("   "));
        QCOMPARE(card->editing(), ProjectCardController::EditTarget::None);
        QCOMPARE(card->title(), QStringLiteral("Acme Studio"));
        // Neither save goes through the actions; a title change goes to the store, so no call is
        // recorded.
        QCOMPARE(fixture.actions()->calls(), QStringList());
    }

    // Each entry either asks first (and confirming runs the flow with the card's project) or
    // starts its flow at once.
    void menuActions_data()
    {
        // An empty status leaves the server without a connection entry, as a project never
        // connected.
        QTest::addColumn<QString>("status");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("confirmTitle");
        QTest::addColumn<QStringList>("calls");
        // Only the re-auth of a live connection passes "ask"; every other connect row passes "-"
        // in both slots.
        QTest::newRow("re-auth live") << "connected" << Action::reauthLiveMCP << ""
                                      << QStringList{"connectProject(webflow-acme, ask, -)"};
        QTest::newRow("verify") << "connected" << Action::verifySite << "" << QStringList{"verifyScope(webflow-acme)"};
        QTest::newRow("connect") << "" << Action::connectMCP << "" << QStringList{"connectProject(webflow-acme, -, -)"};
        QTest::newRow("check") << "missing" << Action::checkMCPStatus << ""
                               << QStringList{"connectProject(webflow-acme, -, -)"};
        QTest::newRow("re-auth troubled") << "needsAuth" << Action::reauthMCP << ""
                                          << QStringList{"connectProject(webflow-acme, -, -)"};
        // A non-empty confirmTitle marks an entry that asks first; its call appears only after
        // confirmation.
        QTest::newRow("unregister") << "connected" << Action::unregisterMCP << "Unregister webflow-acme?"
                                    << QStringList{"unregisterMCP(webflow-acme)"};
        QTest::newRow("remove") << "connected" << Action::removeProject << "Remove Acme?"
                                << QStringList{"removeProject(webflow-acme)"};
        QTest::newRow("reset publishing") << "" << Action::resetPublishing << ""
                                          << QStringList{"offerWebflowConnectionReset()"};
        // Connecting publishing makes two calls in order: the refusal check for a pending
        // revocation, then the connect itself.
        QTest::newRow("connect publishing")
            << "" << Action::connectPublishing << ""
            << QStringList{"refuseWhileRevocationPending(-, Acme, webflow-acme)", "connectPublishing(-, -, Acme, webflow-acme)"};
    }

    void menuActions()
    {
        QFETCH(QString, status);
        QFETCH(Action, action);
        QFETCH(QString, confirmTitle);
        PanelFixture fixture;
        const QString id = fixture.addProject("Acme", "webflow-acme");
        // The connection is set before the card is built, so the card's menu is built with that
        // status.
        if (!status.isEmpty())
            fixture.setConnection("webflow-acme", status);
        auto card = cardFor(fixture, id);
        card->choose(int(action));
        // An empty expected title means no confirmation was raised and the flow has already
        // started.
        QCOMPARE(fixture.actions()->confirmTitle(), confirmTitle);
        if (!confirmTitle.isEmpty()) {
            // Before confirmation nothing has run.
            QCOMPARE(fixture.actions()->calls(), QStringList());
            // What confirming does was fixed when it was asked: a later rename of the project
            // does not change the server it acts on.
            fixture.forgetProject(id);
            // The project was forgotten first, yet the expected calls still name webflow-acme,
            // which shows the server was captured when the question was raised.
            fixture.actions()->confirmLast();
        }
        QTEST(fixture.actions()->calls(), "calls");
    }

    // A card whose project is being removed offers nothing, whether its server is still
    // registered or already gone (which would otherwise offer to connect it again); a choice from
    // a menu that showed as the removal began does nothing.
    void menuWhileRemoving_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("removing");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("offered");
        QTest::newRow("registered") << "connected" << false << Action::removeProject << true;
        QTest::newRow("registered, removing") << "connected" << true << Action::removeProject << false;
        QTest::newRow("unregistered, removing") << "" << true << Action::connectMCP << false;
        QTest::newRow("troubled, removing") << "needsAuth" << true << Action::reauthMCP << false;
    }

    void menuWhileRemoving()
    {
        QFETCH(QString, status);
        QFETCH(bool, removing);
        QFETCH(Action, action);
        QFETCH(bool, offered);
        PanelFixture fixture;
        // Here the card exists before the status and removal are set, so it must follow both
        // changes.
        auto card = cardFor(fixture, fixture.addProject("Acme", "webflow-acme"));
        if (!status.isEmpty())
            fixture.setConnection("webflow-acme", status);
        if (removing)
            fixture.setProperty("removing", QStringList{u"webflow-acme"_s});
        // offersMenu and an empty menu must agree, so the view can't show a menu button over
        // nothing.
        QCOMPARE(card->offersMenu(), offered);
        QCOMPARE(card->menu().isEmpty(), !offered);
        // The action is one the menu offered before removal began. While removing, it must neither
        // ask nor call.
        card->choose(int(action));
        QCOMPARE(fixture.actions()->confirms().isEmpty() && fixture.actions()->calls().isEmpty(), !offered);
    }

    // The schedule pill and the Webflow button of a project being removed are disabled, and a
    // press that arrives anyway does nothing.
    void pressesWhileRemoving_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("removing");
        // Each control gets two rows, normal and removing, named by the format string.
        for (const char *control : {"schedule pill", "Webflow button"}) {
            QTest::addRow("%s", control) << QString::fromLatin1(control) << false;
            QTest::addRow("%s, removing", control) << QString::fromLatin1(control) << true;
        }
    }

    void pressesWhileRemoving()
    {
        QFETCH(QString, control);
        QFETCH(bool, removing);
        PanelFixture fixture;
        const QString id = fixture.addProject("Acme", "webflow-acme");
        auto card = cardFor(fixture, id);
        // The Webflow button's link is bound to the same project through the fixture, like the
        // card.
        WebflowLink link;
        link.setActions(fixture.actions());
        link.setDesktop(fixture.desktop());
        fixture.follow(link, id);
        QSignalSpy scheduled(card.get(), &ProjectCardController::scheduleRequested);
        if (removing)
            fixture.setProperty("removing", QStringList{u"webflow-acme"_s});
        // Both the pill data and the schedule face must read as disabled, together with the link.
        QCOMPARE(card->schedulePill().enabled, !removing);
        QCOMPARE(card->scheduleFace()->enabled(), !removing);
        QCOMPARE(link.pressable(), !removing);
        if (control == u"schedule pill")
            card->pressSchedulePill();
        else
            link.press();
        // A pressed schedule pill emits scheduleRequested, and the check expects the Webflow
        // button to raise a confirmation. The sum lets one check cover both controls: one outcome
        // when not removing, none when removing.
        QCOMPARE(scheduled.size() + fixture.actions()->confirmCount(), removing ? 0 : 1);
    }

    void removeAsksWithTheModelsDescription()
    {
        PanelFixture fixture;
        auto card = cardFor(fixture, fixture.addProject("Acme", "webflow-acme"));
        // The fake model's removal description; the card must show it verbatim as the question's
        // message.
        fixture.actions()->removal = QStringLiteral("Checks the cloud first.");
        card->choose(int(Action::removeProject));
        const ConfirmRequest &asked = fixture.actions()->confirms().constLast();
        QCOMPARE(asked.message, QStringLiteral("Checks the cloud first."));
        QVERIFY(asked.isDestructive);
        QCOMPARE(asked.iconName(), QStringLiteral("recycle-bin"));
        QCOMPARE(asked.confirmLabel, QStringLiteral("Remove"));
    }

    void renameMCPAsksThenEditsTheNameWithoutItsPrefix()
    {
        PanelFixture fixture;
        // The server name starts with "webflow-", which the edit draft leaves out below.
        auto card = cardFor(fixture, fixture.addProject("Acme", "webflow-acme-co"));
        card->choose(int(Action::renameMCP));
        // Renaming the server asks first, so no edit opens until the question is confirmed.
        QCOMPARE(card->editing(), ProjectCardController::EditTarget::None);
        QCOMPARE(fixture.actions()->confirmMessage(),
                 QStringLiteral("webflow-acme-co will be re-registered under the new name, and Claude Code will need "
                                "to be re-authorized for this site afterwards."));
        fixture.actions()->confirmLast();
        QCOMPARE(card->editing(), ProjectCardController::EditTarget::McpName);
        // The draft for "webflow-acme-co" is "acme-co", the prefix removed.
        QCOMPARE(card->draft(), QStringLiteral("acme-co"));
        // Outer spaces are trimmed while the inner one stays, giving "acme studio" in the call.
        card->commitEdit(QStringLiteral(" acme studio "));
        QCOMPARE(fixture.actions()->calls(), QStringList{"renameMCP(webflow-acme-co, acme studio)"});
        card->choose(int(Action::renameMCP));
        fixture.actions()->confirmLast();
        // A cancelled second edit adds no call, so the count stays at one.
        card->cancelEdit();
        QCOMPARE(card->editing(), ProjectCardController::EditTarget::None);
        QCOMPARE(fixture.actions()->calls().size(), 1);
    }

    // The issue row's recovery; a recovery that needs a connection or a site does nothing
    // without one.
    void recovery_data()
    {
        QTest::addColumn<QString>("recovery");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("siteId");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("connect") << "connectMCP" << "" << "" << QStringList{"connectProject(webflow-acme, -, -)"};
        QTest::newRow("verify") << "verifySite" << "connected" << "" << QStringList{"verifyScope(webflow-acme)"};
        QTest::newRow("verify without connection") << "verifySite" << "" << "" << QStringList();
        QTest::newRow("review site") << "reviewSiteIdentity" << "" << "" << QStringList{"moveProject(webflow-acme)"};
        QTest::newRow("retry disconnect") << "retryPublishingDisconnect" << "" << "site-9"
                                          << QStringList{"disconnectPublishing(site-9, webflow-acme)"};
        QTest::newRow("retry disconnect without site") << "retryPublishingDisconnect" << "" << "" << QStringList();
        QTest::newRow("reconcile") << "reconcileRegistry" << "" << "" << QStringList{"reviewRegistry(webflow-acme)"};
        QTest::newRow("no recovery") << "" << "connected" << "" << QStringList();
    }

    void recovery()
    {
        QFETCH(QString, recovery);
        QFETCH(QString, status);
        QFETCH(QString, siteId);
        PanelFixture fixture;
        if (!status.isEmpty())
            fixture.setConnection("webflow-acme", status);
        // The project is created with an issue text, a recovery name and a site id; an empty
        // recovery means the issue offers none.
        auto card = cardFor(fixture, fixture.addProject("Acme", "webflow-acme", "Something happened.", recovery, siteId));
        QVERIFY(card->hasIssue());
        QCOMPARE(card->canRecover(), !recovery.isEmpty());
        // The hint tells the view whether pressing the issue row does anything.
        QCOMPARE(card->issueHint(), recovery.isEmpty() ? QStringLiteral("Status message")
                                                       : QStringLiteral("Activates the suggested recovery"));
        // Rows whose recovery lacks a needed connection or site expect no call from this press.
        card->pressIssue();
        QTEST(fixture.actions()->calls(), "calls");
    }

    // The card follows the model: a status, a busy mark or a check in flight redraws the pill.
    void followsTheModel()
    {
        PanelFixture fixture;
        auto card = cardFor(fixture, fixture.addProject("Acme", "webflow-acme"));
        // Without a connection the pill offers to connect; once connected it reads "MCP Live".
        QCOMPARE(card->mcpPill().label, QStringLiteral("Connect to Claude"));
        fixture.setConnection("webflow-acme", "connected");
        QCOMPARE(card->mcpPill().label, QStringLiteral("MCP Live"));
        fixture.setProperty("statusChecksInFlight", QStringList{"webflow-acme"});
        QVERIFY(card->mcpPill().dots);
        // The check in flight is cleared first, so the busy mark below is tested alone.
        fixture.setProperty("statusChecksInFlight", QStringList());
        fixture.setProperty("busy", QStringList{"webflow-acme"});
        QVERIFY(card->busy());
        QVERIFY(!card->mcpPill().enabled);
        // A press on the disabled pill while busy must copy nothing.
        card->pressStatusPill();
        QCOMPARE(fixture.desktop()->copies(), QStringList());
    }

    // Every store change and every connection's status reaches every card; a card's view is told
    // only of what changes its own face, so a list of many cards redraws the one that changed.
    void toldOnlyOfItsOwnChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("told");
        // Each change kind gets a row for the other project's server and one for this card's own.
        for (const char *change : {"issue", "status", "busy", "checking", "removing"}) {
            QTest::addRow("another project's %s", change) << QString::fromLatin1(change) << u"webflow-beta"_s << false;
            QTest::addRow("its own %s", change) << QString::fromLatin1(change) << u"webflow-acme"_s << true;
        }
    }

    void toldOnlyOfItsOwnChanges()
    {
        QFETCH(QString, change);
        QFETCH(QString, server);
        PanelFixture fixture;
        auto card = cardFor(fixture, fixture.addProject("Acme", "webflow-acme"));
        (void)fixture.addProject("Beta", "webflow-beta");
        // Both servers start connected so that the status change to needsAuth is a real change for
        // either.
        fixture.setConnection("webflow-acme", "connected");
        fixture.setConnection("webflow-beta", "connected");
        // cardChanged is declared on ProjectBinding. The helper is then called as ::change because
        // the fetched QString named change hides it.
        QSignalSpy told(card.get(), &ProjectBinding::cardChanged);

        ::change(fixture, *card, change, server);
        // Only a change to this card's own server may emit; the other project's changes must leave
        // the spy empty.
        QTEST(!told.isEmpty(), "told");
    }

    // A card's own change makes its view read again only the properties whose value changed: a
    // status check starting redraws the status pill, not the schedule pill, the issue or the title.
    void toldOnlyOfWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("told");
        // Each expected list follows the order of shownProperties, since the result is collected
        // in that order and compared as a list.
        QTest::newRow("checking") << u"checking"_s << QStringList{u"mcpPill"_s};
        QTest::newRow("status") << u"status"_s << QStringList{u"mcpPill"_s};
        QTest::newRow("busy") << u"busy"_s << QStringList{u"mcpPill"_s, u"busy"_s};
        QTest::newRow("removing") << u"removing"_s
                                  << QStringList{u"mcpPill"_s, u"schedulePill"_s, u"busy"_s, u"offersMenu"_s};
        QTest::newRow("issue") << u"issue"_s << QStringList{u"issue"_s, u"hasIssue"_s, u"canRecover"_s, u"issueHint"_s};
        // The "copied" kind presses the status pill. With the server connected this copies,
        // flipping the pill label, the copied flag and its reset interval.
        QTest::newRow("copied") << u"copied"_s << QStringList{u"mcpPill"_s, u"copied"_s, u"copyResetInterval"_s};
    }

    void toldOnlyOfWhatChanged()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, told);
        PanelFixture fixture;
        auto card = cardFor(fixture, fixture.addProject("Acme", "webflow-acme"));
        // Connected so that pressing the pill copies, as copyNamesTheSite shows.
        fixture.setConnection("webflow-acme", "connected");
        const QStringList &watched = shownProperties;
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        const QMetaObject *meta = card->metaObject();
        for (const QString &name : watched) {
            // An unknown name gives index -1 and an invalid property with no notify signal, so the
            // QVERIFY2 below fails naming it.
            const QMetaProperty property = meta->property(meta->indexOfProperty(name.toLatin1().constData()));
            QVERIFY2(property.hasNotifySignal(), qPrintable(name));
            // QSignalSpy is a QObject and can't be copied, so the spies are held by unique_ptr;
            // spies[i] watches watched[i].
            spies.push_back(std::make_unique<QSignalSpy>(card.get(), property.notifySignal()));
        }

        ::change(fixture, *card, change, u"webflow-acme"_s);

        // Properties that share a notify signal are told together.
        QStringList toldNow;
        // A property whose notify signal is shared with another fires on that other's change too;
        // both are then listed.
        for (std::size_t i = 0; i < spies.size(); ++i) {
            if (!spies[i]->isEmpty())
                toldNow.append(watched.at(qsizetype(i)));
        }
        // Order matters: the comparison is between lists in shownProperties order.
        QCOMPARE(toldNow, told);
    }

    // A site bound to the project names the copied sentence; without one the title does.
    void copyNamesTheSite()
    {
        PanelFixture fixture;
        // The status is set before the project exists; the card still reads it once bound.
        fixture.setConnection("webflow-acme", "connected");
        auto card = cardFor(fixture, fixture.addProject("Acme Co", "webflow-acme"));
        // With no site bound, the copied sentence names the project title.
        card->pressStatusPill();
        // Binding a site to the server after the first copy makes the second copy name the site
        // instead.
        fixture.addSite("site-1", "Acme Marketing", "acme", {"webflow-acme"});
        card->pressStatusPill();
        QCOMPARE(fixture.desktop()->copies(),
                 (QStringList{"Use the webflow-acme Webflow MCP server to work on Acme Co.",
                              "Use the webflow-acme Webflow MCP server to work on Acme Marketing."}));
        QVERIFY(card->copied());
        // While the copy confirmation lasts, the pill shows "Copied!" in place of its status
        // label.
        QCOMPARE(card->mcpPill().label, QStringLiteral("Copied!"));
    }
};

// QTEST_MAIN creates the application object and runs each private slot, with its _data rows, in
// turn.
QTEST_MAIN(tst_ProjectCardController)
#include "tst_ProjectCardController.moc"
