// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/FakeSchedulingContext.h"
#include "schedulingviews/ScheduleFormController.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Registers the outcome type with the meta-type system, which QTest columns and QFETCH need for
// it.
Q_DECLARE_METATYPE(ScheduleOperationOutcome)

namespace {

// A fixed zone keeps the wall times and the "PDT" wording the same wherever the tests run; June
// 2026 falls in daylight time there.
const QTimeZone losAngeles("America/Los_Angeles");

// For example, la(6, 3, 11, 5) is 11:05 on Jun 3, 2026 in Los Angeles, the time the form shows by
// default in these tests.
QDateTime la(int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), losAngeles);
}

SiteRecord siteRecord(const QString &id, const QString &name, std::optional<QString> shortName = std::nullopt)
{
    SiteRecord site;
    site.id = id;
    site.name = name;
    site.shortName = std::move(shortName);
    return site;
}

// Each entry gets a fresh random project id. A nullopt site models a project without a site
// record, which the menu sends through verification first.
ProjectSite entry(const QString &title, const QString &mcpName, std::optional<SiteRecord> site)
{
    Project project;
    project.id = QUuid::createUuid();
    project.title = title;
    project.mcpName = mcpName;
    return {project, std::move(site)};
}

// The third field marks staging: with both d-prod and d-stage ticked the title says "production",
// and it says "staging" only when d-stage alone is ticked.
const PublishDomain production{u"d-prod"_s, u"acme.com"_s, false};
const PublishDomain www{u"d-www"_s, u"www.acme.com"_s, false};
const PublishDomain staging{u"d-stage"_s, u"acme.webflow.io"_s, true};

/// A form over a context with the site "acme" (Acme) of project "Acme" with access and domains.
struct Bench
{
    // The context is declared before the form because members are built in declaration order, and
    // the form is constructed from the context.
    FakeSchedulingContext context;
    ScheduleFormController form{context};
    SiteRecord acme = siteRecord(u"acme"_s, u"Acme"_s, u"acme"_s);

    Bench()
    {
        // The one project's site is known to the context, has access and lists production then
        // staging. The snapshot's second field is 1, and the account-change test raises it to 2.
        context.projectList = {entry(u"Acme"_s, u"webflow-acme"_s, acme)};
        context.sites.insert(acme.id, acme);
        context.access.insert(acme.id);
        context.domainMap.insert(acme.id, {production, staging});
        context.snapshot = CloudAuthSnapshot{QUuid::createUuid(), 1};
    }

    /// The form open on Acme with its first domain ticked, as choosing it from the menu does.
    void openOnAcme()
    {
        // The form is shown before the choice is made. Choosing menu item 0 (Acme, the only entry)
        // ticks production, its first domain.
        form.setShowingForm(true);
        form.chooseSiteMenuItem(0);
    }

    /// Presses submit and confirms.
    void submit()
    {
        // The count taken before the press lets the check demand exactly one new confirmation,
        // which confirmLatest then answers.
        const int before = int(context.presented.size());
        form.confirmSchedule();
        QCOMPARE(context.presented.size(), before + 1);
        QCOMPARE(context.presented.last().title, u"Schedule this publish?"_s);
        context.confirmLatest();
    }
};

} // namespace

// The schedule form against a fake store and surroundings: its wording, its target rules and the
// whole submission with its late and stale results.
class tst_ScheduleForm : public QObject
{
    Q_OBJECT

private slots:
    void title_data()
    {
        QTest::addColumn<bool>("withSite");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("title");
        QTest::newRow("production") << true << QStringList{u"d-prod"_s, u"d-stage"_s}
                                    << u"Scheduling a Publish of Acme to production on Jun 3, 11:05 AM, PDT"_s;
        QTest::newRow("staging") << true << QStringList{u"d-stage"_s}
                                 << u"Scheduling a Publish of Acme to staging on Jun 3, 11:05 AM, PDT"_s;
        QTest::newRow("nothing ticked") << true << QStringList{}
                                        << u"Scheduling a Publish of Acme on Jun 3, 11:05 AM, PDT"_s;
        // A tick for an id the site does not list is left out of the wording, so the title reads
        // as if nothing were ticked.
        QTest::newRow("only a tick the site no longer has") << true << QStringList{u"d-gone"_s}
                                                            << u"Scheduling a Publish of Acme on Jun 3, 11:05 AM, PDT"_s;
        QTest::newRow("no site") << false << QStringList{} << u"Scheduling a Publish of…"_s;
    }

    void title()
    {
        QFETCH(bool, withSite);
        QFETCH(QStringList, ticked);
        QFETCH(QString, title);
        Bench bench;
        bench.form.setShowingForm(true);
        if (withSite)
            bench.form.setSelectedSite(bench.acme);
        // Both known domains are unticked first, so only the row's ticks are set whatever the site
        // selection ticked on its own.
        for (const PublishDomain &domain : {production, staging})
            bench.form.setDomainTicked(domain.id, false);
        for (const QString &id : ticked)
            bench.form.setDomainTicked(id, true);
        QCOMPARE(bench.form.title(), title);
        // Submit follows the targets. With only "d-gone" ticked, it is the targets that decide
        // whether submit is on, not the tick count.
        QCOMPARE(bench.form.submitEnabled(), !bench.form.targets().isEmpty());
        QCOMPARE(bench.form.timeZoneLabel(), u"America/Los_Angeles (PDT)"_s);
    }

    void confirmationMessage_data()
    {
        QTest::addColumn<bool>("paranoid");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QString>("message");
        // Dates in the message carry the weekday and year, and domains are listed by URL in the
        // site's order, separated by commas.
        const QString head = u"Acme will publish on Wed, Jun 3, 2026 · 11:05 AM PDT.\n\n"
                             u"Time zone: America/Los_Angeles (PDT)\nDomains: acme.com, acme.webflow.io"_s;
        // Notes follow after a blank line, paranoid first and cloud second, joined by a single
        // newline.
        QTest::newRow("both notes") << true << true
                                    << head + u"\n\nParanoid mode: skips automatically if the site changes first.\n"
                                              u"Runs in the cloud, so your computer doesn't need to be on."_s;
        QTest::newRow("paranoid only") << true << false
                                       << head + u"\n\nParanoid mode: skips automatically if the site changes first."_s;
        QTest::newRow("cloud only") << false << true
                                    << head + u"\n\nRuns in the cloud, so your computer doesn't need to be on."_s;
        QTest::newRow("no notes") << false << false << head;
    }

    void confirmationMessage()
    {
        QFETCH(bool, paranoid);
        QFETCH(bool, cloud);
        QFETCH(QString, message);
        Bench bench;
        bench.context.cloud = cloud;
        bench.openOnAcme();
        // Staging is ticked on top of production, which the menu choice already ticked, so both
        // URLs appear in the message.
        bench.form.setDomainTicked(staging.id, true);
        bench.form.setSkipIfChanged(paranoid);
        // Pressing only presents the confirmation; nothing reaches the store until it is
        // confirmed.
        bench.form.confirmSchedule();
        QCOMPARE(bench.context.presented.size(), 1);
        const ConfirmRequest &request = bench.context.presented.first();
        QCOMPARE(request.message, message);
        QCOMPARE(request.confirmLabel, u"Schedule Publish"_s);
        QCOMPARE(request.icon, u"calendar-schedule"_s);
        QVERIFY(!request.isNotice);
        QVERIFY(bench.context.replaced.isEmpty());
    }

    void siteMenu()
    {
        Bench bench;
        const SiteRecord busy = siteRecord(u"busy"_s, u"Busy site"_s, u"busy"_s);
        // The projects are given out of order and in mixed letter case, so the expected titles
        // show that the menu sorts them without regard to case.
        bench.context.projectList = {entry(u"zeta"_s, u"webflow-zeta"_s, std::nullopt),
                                     entry(u"Busy"_s, u"webflow-busy"_s, busy),
                                     entry(u"acme"_s, u"webflow-acme"_s, bench.acme),
                                     entry(u"Beta"_s, u"webflow-beta"_s, std::nullopt)};
        // A queued publish for the busy site makes its entry read "Busy · scheduled" and disables
        // it.
        bench.context.queue = {ScheduledPublish{QUuid::createUuid(), u"webflow-busy"_s, u"busy"_s, u"Busy site"_s,
                                                la(6, 4, 9, 0), u"America/Los_Angeles"_s, {}, false, std::nullopt,
                                                la(6, 1, 9, 0), std::nullopt}};
        // The menu as its view shows it: each entry's choice is its place, which choosing takes.
        const QList<MenuEntry> entries = bench.form.siteMenu();
        QStringList titles;
        QList<bool> enabled;
        QList<int> choices;
        for (const MenuEntry &entry : entries) {
            titles.append(entry.title);
            enabled.append(entry.enabled);
            choices.append(entry.choice);
            QVERIFY(!entry.divider);
        }
        QCOMPARE(titles, (QStringList{u"acme"_s, u"Beta"_s, u"Busy · scheduled"_s, u"zeta"_s}));
        QCOMPARE(enabled, (QList<bool>{true, true, false, true}));
        // Choices count positions in the sorted menu, not positions in the project list.
        QCOMPARE(choices, (QList<int>{0, 1, 2, 3}));

        bench.form.setShowingForm(true);
        // Choosing the disabled entry does nothing: no site is selected and no dialog appears.
        bench.form.chooseSiteMenuItem(2);
        QVERIFY(!bench.form.hasSite());
        QVERIFY(bench.context.presented.isEmpty());

        // A project without a site record is verified first, then its site is scheduled.
        bench.context.verificationFinds = std::pair(bench.context.projectList[3].project.id, bench.acme);
        bench.form.chooseSiteMenuItem(1);
        QCOMPARE(bench.context.presented.last().title, u"Verify Beta for scheduling?"_s);
        QCOMPARE(bench.context.presented.last().confirmLabel, u"Continue"_s);
        bench.context.confirmLatest();
        QCOMPARE(bench.context.verified, QStringList{u"webflow-beta"_s});
        QCOMPARE(bench.form.selectedSite(), std::optional(bench.acme));
    }

    // With domains stored, they are listed and the first is ticked. With none, a staging URL
    // "<short name>.webflow.io" under the id "staging" is made. With no usable short name, there
    // are no targets and the note explains why.
    void targets_data()
    {
        QTest::addColumn<QList<PublishDomain>>("stored");
        QTest::addColumn<std::optional<QString>>("shortName");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("tickedOnChoosing");
        QTest::addColumn<bool>("saysWhy");
        QTest::newRow("stored domains, first ticked") << QList<PublishDomain>{www, staging} << std::optional<QString>(u"acme"_s)
                                                      << QStringList{u"www.acme.com"_s, u"acme.webflow.io"_s}
                                                      << QStringList{u"d-www"_s} << false;
        QTest::newRow("staging from the short name") << QList<PublishDomain>{} << std::optional<QString>(u"acme-studio"_s)
                                                     << QStringList{u"acme-studio.webflow.io"_s}
                                                     << QStringList{u"staging"_s} << false;
        QTest::newRow("no short name, no fallback") << QList<PublishDomain>{} << std::optional<QString>()
                                                    << QStringList{} << QStringList{} << true;
        // A short name that is only whitespace counts as missing.
        QTest::newRow("blank short name, no fallback") << QList<PublishDomain>{} << std::optional<QString>(u" "_s)
                                                       << QStringList{} << QStringList{} << true;
    }

    void targets()
    {
        QFETCH(QList<PublishDomain>, stored);
        QFETCH(std::optional<QString>, shortName);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, tickedOnChoosing);
        QFETCH(bool, saysWhy);
        Bench bench;
        // The connection's name must not make a staging address: only the short name does.
        SiteRecord site = siteRecord(u"acme"_s, u"Acme"_s, shortName);
        // The connection name and the project's name both differ from the short name, so a URL
        // built from either would fail the comparison.
        site.connections = {u"webflow-other-name"_s};
        bench.context.projectList = {entry(u"Acme"_s, u"webflow-client-label"_s, site)};
        // This overwrites the two domains that Bench stored under the same site id.
        bench.context.domainMap.insert(site.id, stored);
        bench.openOnAcme();
        QStringList shown;
        for (const PublishDomain &domain : bench.form.domains())
            shown.append(domain.url);
        QCOMPARE(shown, urls);
        // Set order is unspecified, so the ids are sorted before comparing.
        QStringList ticked = bench.form.selectedDomainIDs().values();
        ticked.sort();
        QCOMPARE(ticked, tickedOnChoosing);
        QCOMPARE(bench.form.submitEnabled(), !urls.isEmpty());
        QCOMPARE(bench.form.targetsNote().isEmpty(), !saysWhy);
        // A draft names the project's connection whatever the targets are.
        QCOMPARE(bench.form.makeDraft()->connectionName, u"webflow-client-label"_s);
    }

    // Ticks of domains the site no longer lists are dropped when the domains change, so the
    // submit button never enables a publish without targets.
    void ticksFollowTheSiteDomains()
    {
        Bench bench;
        bench.openOnAcme();
        QCOMPARE(bench.form.selectedDomainIDs(), QSet<QString>{production.id});
        QVERIFY(bench.form.submitEnabled());
        // The store now lists only www, and the emitted change makes the form drop the production
        // tick. With no ticks left, submit is off and pressing presents nothing.
        bench.context.domainMap.insert(bench.acme.id, {www});
        emit bench.context.changed();
        QVERIFY(bench.form.selectedDomainIDs().isEmpty());
        QVERIFY(!bench.form.submitEnabled());
        bench.form.confirmSchedule();
        QVERIFY(bench.context.presented.isEmpty());
    }

    void paranoidAvailability()
    {
        Bench bench;
        // The second site is known but starts without access.
        const SiteRecord other = siteRecord(u"other"_s, u"Other"_s, u"other"_s);
        bench.context.sites.insert(other.id, other);
        bench.openOnAcme();
        bench.form.setSkipIfChanged(true);
        QVERIFY(bench.form.paranoidModeAvailable());
        // Another site with access keeps the switch; one without turns it off.
        bench.context.access.insert(other.id);
        bench.form.setSelectedSite(other);
        QVERIFY(bench.form.skipIfChanged());
        bench.context.access.remove(other.id);
        // Acme still has access at this point; the switch is turned off only when a site without
        // access is selected.
        bench.form.setSelectedSite(bench.acme);
        bench.context.access.remove(bench.acme.id);
        bench.form.setSelectedSite(other);
        QVERIFY(!bench.form.skipIfChanged());
        QVERIFY(!bench.form.paranoidModeAvailable());
    }

    void leadTime_data()
    {
        QTest::addColumn<qint64>("aheadSeconds");
        QTest::addColumn<bool>("waitOnConfirmation");
        QTest::addColumn<bool>("proceeds");
        // The boundary is 300 seconds of lead: 299 seconds is too close, and the time is moved
        // instead of confirmed.
        QTest::newRow("300 s ahead proceeds") << qint64(300) << false << true;
        QTest::newRow("299 s ahead moves") << qint64(299) << false << false;
        // 400 seconds passes the check at the press, but the 150-second wait leaves 250 seconds at
        // confirmation, so the check runs again there and moves the time.
        QTest::newRow("too close after waiting on the confirmation") << qint64(400) << true << false;
    }

    void leadTime()
    {
        QFETCH(qint64, aheadSeconds);
        QFETCH(bool, waitOnConfirmation);
        QFETCH(bool, proceeds);
        Bench bench;
        bench.openOnAcme();
        bench.form.setPublishAt(bench.context.time.now.addSecs(aheadSeconds));
        bench.form.confirmSchedule();
        if (waitOnConfirmation) {
            QCOMPARE(bench.context.presented.last().title, u"Schedule this publish?"_s);
            bench.context.time.now = bench.context.time.now.addSecs(150);
            bench.context.confirmLatest();
        } else if (proceeds) {
            bench.context.confirmLatest();
        }
        if (proceeds) {
            QCOMPARE(bench.context.replaced.size(), 1);
            return;
        }
        QVERIFY(bench.context.replaced.isEmpty());
        // The moved time follows the clock at the failed check: the later clock after the wait
        // gives 10:09 instead of 10:06.
        const QDateTime moved = waitOnConfirmation ? la(6, 3, 10, 9) : la(6, 3, 10, 6);
        QCOMPARE(bench.form.publishAt(), moved);
        const ConfirmRequest &notice = bench.context.presented.last();
        QCOMPARE(notice.title, u"That time is no longer available"_s);
        // The expected prefix ends in "10:0", so only the minute's last digit is appended; for
        // 10:06 that is "6".
        QCOMPARE(notice.message, u"It was too close to now, so it's now set for Wed, Jun 3, 2026 · 10:0"_s
                                     + QString::number(moved.toTimeZone(losAngeles).time().minute() % 10)
                                     + u" AM PDT. Review it and schedule again."_s);
        QCOMPARE(notice.confirmLabel, u"Back to editing"_s);
        QVERIFY(notice.isNotice);
        QVERIFY(!bench.form.submissionInProgress());
    }

    void outcomes_data()
    {
        QTest::addColumn<ScheduleOperationOutcome>("outcome");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("canRefresh");
        // Only acceptance closes the form. Refusal offers no refresh, while the three uncertain
        // results offer one.
        QTest::newRow("accepted closes and resets") << ScheduleOperationOutcome::accepted() << true << QString() << false;
        QTest::newRow("refused") << ScheduleOperationOutcome::refused(u"Cloud scheduling isn't ready."_s) << false
                                 << u"Publish not scheduled"_s << false;
        QTest::newRow("ambiguous") << ScheduleOperationOutcome::ambiguous() << false << u"Schedule not confirmed"_s << true;
        QTest::newRow("pending") << ScheduleOperationOutcome::pending() << false << u"Schedule not confirmed"_s << true;
        QTest::newRow("publishing") << ScheduleOperationOutcome::publishing() << false
                                    << u"A publish is already running"_s << true;
    }

    void outcomes()
    {
        QFETCH(ScheduleOperationOutcome, outcome);
        QFETCH(bool, closes);
        QFETCH(QString, heading);
        QFETCH(bool, canRefresh);
        Bench bench;
        bench.context.finalOutcome = outcome;
        bench.openOnAcme();
        bench.form.setDomainTicked(staging.id, true);
        bench.submit();
        // Each outcome comes from one replace call to the store, taken from the fake's
        // finalOutcome.
        QCOMPARE(bench.context.replaced.size(), 1);
        QVERIFY(!bench.form.submissionInProgress());
        QCOMPARE(bench.form.showingForm(), !closes);
        if (closes) {
            QVERIFY(!bench.form.hasSite());
            QVERIFY(bench.form.selectedDomainIDs().isEmpty());
            QVERIFY(!bench.form.hasError());
            QVERIFY(!bench.form.activeSubmissionID());
            // Acceptance resets the form: no site, no ticks, no error and no active submission,
            // with the time back at 11:05.
            QCOMPARE(bench.form.publishAt(), la(6, 3, 11, 5));
            return;
        }
        QCOMPARE(bench.form.errorHeading(), heading);
        QCOMPARE(bench.form.errorCanRefresh(), canRefresh);
        // The user's choices stay.
        QCOMPARE(bench.form.selectedDomainIDs(), (QSet<QString>{production.id, staging.id}));
        QCOMPARE(bench.form.selectedSite(), std::optional(bench.acme));
    }

    // A refresh that finds nothing, or a store that holds no status, leaves the outcome unsettled.
    // A refresh that finds the publish absent reads like a refusal.
    void refreshSettlesAnUncertainOutcome_data()
    {
        QTest::addColumn<std::optional<ScheduleOperationOutcome>>("afterRefresh");
        QTest::addColumn<bool>("forget");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("heading");
        QTest::newRow("found accepted") << std::optional(ScheduleOperationOutcome::accepted()) << false << true << QString();
        QTest::newRow("still unsettled") << std::optional<ScheduleOperationOutcome>() << false << false
                                         << u"Schedule not confirmed"_s;
        QTest::newRow("store holds no status") << std::optional<ScheduleOperationOutcome>() << true << false
                                               << u"Schedule not confirmed"_s;
        QTest::newRow("found absent") << std::optional(ScheduleOperationOutcome::confirmedAbsent()) << false << false
                                      << u"Publish not scheduled"_s;
    }

    void refreshSettlesAnUncertainOutcome()
    {
        QFETCH(std::optional<ScheduleOperationOutcome>, afterRefresh);
        QFETCH(bool, forget);
        QFETCH(bool, closes);
        QFETCH(QString, heading);
        Bench bench;
        bench.context.finalOutcome = ScheduleOperationOutcome::ambiguous();
        bench.openOnAcme();
        bench.submit();
        QVERIFY(bench.form.errorCanRefresh());
        bench.context.outcomeAfterRefresh = afterRefresh;
        bench.context.forgetAtRefresh = forget;
        // The closed gate holds the refresh in flight so its in-between state can be checked. A
        // second press then leaves refreshCount at 1.
        bench.context.refreshGate.closed = true;
        bench.form.refreshUncertainOutcome();
        // While it runs the card stays and nothing more can start.
        QVERIFY(bench.form.submissionInProgress());
        QCOMPARE(bench.form.errorHeading(), u"Schedule not confirmed"_s);
        QVERIFY(!bench.form.sitePillEnabled());
        QVERIFY(!bench.form.submitEnabled());
        bench.form.refreshUncertainOutcome();
        QCOMPARE(bench.context.refreshCount, 1);
        bench.context.refreshGate.open();
        QVERIFY(!bench.form.submissionInProgress());
        QCOMPARE(bench.form.showingForm(), !closes);
        QCOMPARE(bench.form.errorHeading(), heading);
    }

    // Paranoid mode reads the site once and sends its last-updated time as the baseline. Without
    // that time, nothing is sent and a notice appears while the form shows no error. Without
    // paranoid mode, the site is not read and no baseline is sent.
    void paranoidSubmission_data()
    {
        QTest::addColumn<bool>("paranoid");
        QTest::addColumn<std::optional<QDateTime>>("lastUpdated");
        QTest::addColumn<int>("fetches");
        QTest::addColumn<bool>("submitted");
        QTest::addColumn<QString>("notice");
        const QDateTime edited = la(6, 2, 17, 30);
        QTest::newRow("paranoid sends the baseline") << true << std::optional(edited) << 1 << true << QString();
        QTest::newRow("unreadable site state submits nothing") << true << std::optional<QDateTime>() << 1 << false
                                                               << u"Couldn't read the site's state"_s;
        QTest::newRow("no paranoid mode, no read") << false << std::optional(edited) << 0 << true << QString();
    }

    void paranoidSubmission()
    {
        QFETCH(bool, paranoid);
        QFETCH(std::optional<QDateTime>, lastUpdated);
        QFETCH(int, fetches);
        QFETCH(bool, submitted);
        QFETCH(QString, notice);
        Bench bench;
        bench.context.lastUpdated = lastUpdated;
        bench.openOnAcme();
        bench.form.setSkipIfChanged(paranoid);
        bench.submit();
        QCOMPARE(bench.context.fetchCount, fetches);
        QCOMPARE(bench.context.replaced.size(), submitted ? 1 : 0);
        QVERIFY(!bench.form.submissionInProgress());
        QVERIFY(!bench.form.hasError());
        if (submitted) {
            QCOMPARE(bench.context.replaced.first().skipIfChanged, paranoid);
            QCOMPARE(bench.context.replaced.first().baselineLastUpdated, paranoid ? lastUpdated : std::nullopt);
        } else {
            QCOMPARE(bench.context.presented.last().title, notice);
            QVERIFY(bench.context.presented.last().isNotice);
            QCOMPARE(bench.context.presented.last().confirmLabel, u"Back to editing"_s);
        }
    }

    // The account changed while paranoid mode read the site: nothing is sent, and the card says so.
    void accountChangeDuringTheSiteRead()
    {
        Bench bench;
        bench.context.lastUpdated = la(6, 2, 17, 30);
        bench.openOnAcme();
        bench.form.setSkipIfChanged(true);
        // The held read keeps the submission in progress while the snapshot changes. The same user
        // with the second field raised to 2 counts as a changed account.
        bench.context.fetchGate.closed = true;
        bench.submit();
        QVERIFY(bench.form.submissionInProgress());
        bench.context.snapshot = CloudAuthSnapshot{bench.context.snapshot->userID, 2};
        bench.context.fetchGate.open();
        QVERIFY(bench.context.replaced.isEmpty());
        QVERIFY(!bench.form.submissionInProgress());
        QCOMPARE(*bench.form.submissionError(), ScheduleFormController::accountChangedError);
        // An account change cannot be settled by refreshing, so no refresh is offered.
        QVERIFY(!bench.form.errorCanRefresh());
    }

    // A confirmed paranoid submission is sent once the site has been read, even when the form
    // went meanwhile (a tab switch); with no form left, nothing shows its outcome. One whose site
    // cannot be read is not sent, and a notice says so: no form is left to.
    void paranoidReplaceOutlivesTheForm_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("the site is read") << true;
        QTest::newRow("the site cannot be read") << false;
    }

    void paranoidReplaceOutlivesTheForm()
    {
        QFETCH(bool, readable);
        Bench bench;
        const QDateTime edited = la(6, 2, 17, 30);
        if (readable)
            bench.context.lastUpdated = edited;
        // This controller is held separately from Bench's so it can be destroyed while its
        // submission waits on the site read.
        auto form = std::make_unique<ScheduleFormController>(bench.context);
        form->setShowingForm(true);
        form->chooseSiteMenuItem(0);
        form->setSkipIfChanged(true);
        bench.context.fetchGate.closed = true;
        form->confirmSchedule();
        bench.context.confirmLatest();
        QCOMPARE(bench.context.fetchCount, 1);
        // The dialog count is taken after the form is gone, so only what its orphaned submission
        // presents is counted.
        form.reset();
        const qsizetype shown = bench.context.presented.size();
        bench.context.fetchGate.open();
        if (!readable) {
            QVERIFY(bench.context.replaced.isEmpty());
            QCOMPARE(bench.context.presented.size(), shown + 1);
            QCOMPARE(bench.context.presented.last().title, u"Couldn't read the site's state"_s);
            return;
        }
        // With the site read, the replace is sent with the read baseline and no dialog appears.
        QCOMPARE(bench.context.presented.size(), shown);
        QCOMPARE(bench.context.replaced.size(), 1);
        QCOMPARE(bench.context.replaced.first().baselineLastUpdated, std::optional(edited));
    }

    // A submission that lost the form (closed, or replaced by a newer one) never changes "in
    // progress" or the error of the one that owns it now.
    void staleSubmissionsLeaveTheFormAlone_data()
    {
        QTest::addColumn<bool>("paranoid");
        QTest::newRow("held at the save") << false;
        QTest::newRow("held at the site read") << true;
    }

    void staleSubmissionsLeaveTheFormAlone()
    {
        QFETCH(bool, paranoid);
        Bench bench;
        bench.context.lastUpdated = la(6, 2, 17, 30);
        bench.context.finalOutcome = ScheduleOperationOutcome::refused(u"Refused."_s);
        // The old submission waits at one gate, the new one at the other.
        Gate &held = paranoid ? bench.context.fetchGate : bench.context.operationGate;
        Gate &holdsNewer = paranoid ? bench.context.operationGate : bench.context.fetchGate;
        held.closed = true;
        bench.openOnAcme();
        bench.form.setSkipIfChanged(paranoid);
        bench.submit();
        QVERIFY(bench.form.submissionInProgress());

        // Closing the form clears the active submission and with it "in progress".
        bench.form.setShowingForm(false);
        QVERIFY(!bench.form.submissionInProgress());
        QVERIFY(!bench.form.activeSubmissionID());

        holdsNewer.closed = true;
        bench.openOnAcme();
        bench.form.setSkipIfChanged(!paranoid);
        bench.submit();
        QVERIFY(bench.form.submissionInProgress());
        const auto newer = bench.form.activeSubmissionID();

        // The old submission finishes with a refusal, yet the newer one stays in progress with no
        // error and keeps its id.
        held.open();
        QVERIFY(bench.form.submissionInProgress());
        QVERIFY(!bench.form.hasError());
        QCOMPARE(bench.form.activeSubmissionID(), newer);
        // A second press while the new one runs starts nothing.
        const qsizetype sent = bench.context.replaced.size();
        // Calling submit directly skips the confirmation, testing the guard against a second
        // submission while one is active.
        bench.form.submitSchedule(*bench.form.makeDraft(), bench.acme);
        QCOMPARE(bench.context.replaced.size(), sent);
        QCOMPARE(bench.form.activeSubmissionID(), newer);
        holdsNewer.open();
        QVERIFY(!bench.form.submissionInProgress());
        // The refusal shown is the newer submission's own.
        QCOMPARE(bench.form.errorMessage(), u"Refused."_s);
    }

    void reschedule_data()
    {
        QTest::addColumn<QDateTime>("queuedAt");
        QTest::addColumn<QDateTime>("opensAt");
        // A queued time this close to the Bench clock opens at the default time, while a later one
        // keeps its own time.
        QTest::newRow("due soon opens at the default time") << la(6, 3, 10, 20) << la(6, 3, 11, 5);
        QTest::newRow("due later keeps its time") << la(6, 6, 9, 0) << la(6, 6, 9, 0);
    }

    void reschedule()
    {
        QFETCH(QDateTime, queuedAt);
        QFETCH(QDateTime, opensAt);
        Bench bench;
        const ScheduledPublish queued{QUuid::createUuid(), u"webflow-acme"_s, u"acme"_s, u"Acme"_s, queuedAt,
                                      u"America/Los_Angeles"_s, {staging}, true, std::nullopt, la(6, 1, 9, 0),
                                      u"scheduled"_s};
        // Rescheduling opens the form with the queued publish's domains and skip flag, and locks
        // the site pill. The draft it makes gets a new id.
        bench.form.beginReschedule(queued);
        QVERIFY(bench.form.showingForm());
        QVERIFY(bench.form.rescheduling());
        QCOMPARE(bench.form.publishAt(), opensAt);
        QCOMPARE(bench.form.selectedDomainIDs(), QSet<QString>{staging.id});
        QVERIFY(bench.form.skipIfChanged());
        QVERIFY(!bench.form.sitePillEnabled());
        const auto draft = bench.form.makeDraft();
        QVERIFY(draft->id != queued.id);
        QCOMPARE(draft->domains, QList<PublishDomain>{staging});
        // Closing the form ends rescheduling and unlocks the pill.
        bench.form.setShowingForm(false);
        QVERIFY(!bench.form.rescheduling());
        QVERIFY(bench.form.sitePillEnabled());
    }

    void startScheduling()
    {
        Bench bench;
        const SiteRecord closed = siteRecord(u"closed"_s, u"Closed"_s, u"closed"_s);
        // Without access: connecting publishing comes first, and its success opens the form.
        bench.form.startScheduling(closed);
        QVERIFY(!bench.form.showingForm());
        QCOMPARE(bench.context.presented.last().title, u"Connect publishing for Closed?"_s);
        bench.context.confirmLatest();
        QCOMPARE(bench.context.connects.size(), 1);
        QCOMPARE(bench.context.connects.first().label, u"Closed"_s);
        bench.context.connects.first().onConnected();
        QVERIFY(bench.form.showingForm());
        QCOMPARE(bench.form.selectedSite(), std::optional(closed));
        // Opened on a site set while closed: no domain ticked, submit waits for one.
        QVERIFY(bench.form.selectedDomainIDs().isEmpty());
        QVERIFY(!bench.form.submitEnabled());

        // A revocation still finishing stops the connect.
        bench.context.revocationPending = true;
        bench.form.startScheduling(closed);
        bench.context.confirmLatest();
        QCOMPARE(bench.context.connects.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_ScheduleForm)
#include "tst_ScheduleForm.moc"
