// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/FakeSchedulingContext.h"
#include "scheduling/ScheduleHarness.h"
#include "schedulingviews/SchedulePublishScreen.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Session = AccountModel::SessionKind;
using CloudState = ScheduleStore::CloudState;

// Registers the outcome type with the meta-type system so publishNow_data can use it as a column.
Q_DECLARE_METATYPE(ScheduleOperationOutcome)

namespace {

// Every test time is built in this zone, matching the TZ set in initTestCase, so the wall-clock
// hours and the "PDT" in expected texts line up.
const QTimeZone losAngeles("America/Los_Angeles");

// Example: la(6, 4, 9, 0) is 9:00 on Thu, Jun 4, 2026 in Los Angeles; June falls in daylight time,
// hence "PDT" in the expected messages.
QDateTime la(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), losAngeles);
}

/// A screen over a real schedule store (no backend client: cloud scheduling never gets ready)
/// and the fake surroundings.
struct Screen
{
    // Members are built in declaration order: harness, delay and context exist before store binds
    // to the harness and the screen is made over all three.
    ScheduleHarness harness;
    // The screen's delay elapses only when the test calls advance, so fade timings are stepped by
    // hand.
    ManualDelay delay;
    FakeSchedulingContext context;
    ScheduleStore &store;
    std::unique_ptr<SchedulePublishScreen> screen;

    explicit Screen(bool localOnly = false)
        : store(harness.makeStore(localOnly))
    {
        screen = std::make_unique<SchedulePublishScreen>(store, context, delay.stoppableDelay());
    }
    // The screen goes first, while the store, context and delay it was built over still exist.
    ~Screen() { screen.reset(); }

    // Site names of the queue's rows in the model's current order, which is what the ordering and
    // hiding tests compare.
    [[nodiscard]] QStringList rowNames() const
    {
        QStringList names;
        for (const ScheduleQueueModel::Row &row : screen->queue()->rows())
            names.append(row.schedule.siteName);
        return names;
    }
    // False both for a hidden row and for an id with no row, so callers cannot tell the two apart.
    [[nodiscard]] bool presented(const QUuid &id) const
    {
        for (const ScheduleQueueModel::Row &row : screen->queue()->rows()) {
            if (row.schedule.id == id)
                return row.presented;
        }
        return false;
    }
};

// Only id and name are set; the other fields keep their defaults.
SiteRecord acmeSite()
{
    SiteRecord site;
    site.id = u"acme"_s;
    site.name = u"Acme"_s;
    return site;
}

// The screen's card actions take the id as text without braces, so each call converts the id this
// way.
QString idText(const ScheduledPublish &schedule)
{
    return schedule.id.toString(QUuid::WithoutBraces);
}

} // namespace

// The Scheduled Publishing screen: queue order and filtering, the banners and the card actions,
// over a real schedule store.
class tst_SchedulePublishScreen : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any slot builds a store, so every time text below is rendered in this zone
    // and locale.
    void initTestCase()
    {
        // The store's own time texts read the process's zone and locale.
        qputenv("TZ", "America/Los_Angeles");
        QLocale::setDefault(QLocale(u"en_US"_s));
    }

    // "Ten A" and "Ten B" share 10:00. Sooner-first keeps the store's order a, b, c; later-first
    // reverses the whole list, so the two equal times swap too rather than keeping their relative
    // order.
    void queueOrder_data()
    {
        QTest::addColumn<bool>("soonestFirst");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("sooner first keeps the store's order") << true << QStringList{u"Nine"_s, u"Ten A"_s, u"Ten B"_s};
        QTest::newRow("later first reverses equal times too") << false << QStringList{u"Ten B"_s, u"Ten A"_s, u"Nine"_s};
    }

    void queueOrder()
    {
        QFETCH(bool, soonestFirst);
        QFETCH(QStringList, order);
        Screen bench;
        bench.store.setSchedules({ScheduleSamples::queuedPublish(u"a"_s, u"Nine"_s, la(6, 4, 9, 0)), ScheduleSamples::queuedPublish(u"b"_s, u"Ten A"_s, la(6, 4, 10, 0)),
                                  ScheduleSamples::queuedPublish(u"c"_s, u"Ten B"_s, la(6, 4, 10, 0))});
        bench.screen->setSoonestFirst(soonestFirst);
        QCOMPARE(bench.rowNames(), order);
        // The count is 3 in both directions: sorting reorders and filters nothing.
        QCOMPARE(bench.screen->queue()->count(), 3);
    }

    // Presented and the card's texts vary independently: while checking, the card counts as
    // presented with every text empty, and a dismissed cloud card keeps its texts but is not
    // presented. Dismissal only hides the cloud card: the signed-out and unreachable rows are
    // presented although dismissed is set.
    void cloudBanner_data()
    {
        QTest::addColumn<CloudState>("cloudState");
        QTest::addColumn<Session>("session");
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<bool>("presented");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("detail");
        // Shared opening of every local-state card's detail.
        const QString stillFire = u"Publishes already scheduled still fire from the cloud. "_s;
        QTest::newRow("checking") << CloudState::Checking << Session::Checking << false << false << true << QString()
                                  << QString() << QString();
        QTest::newRow("cloud") << CloudState::Cloud << Session::Authenticated << true << false << true
                               << u"Cloud scheduling"_s << u"Got it"_s
                               << u"Publishes fire from our servers, so your computer doesn't need to be on."_s;
        QTest::newRow("cloud, dismissed") << CloudState::Cloud << Session::Authenticated << true << true << false
                                          << u"Cloud scheduling"_s << u"Got it"_s
                                          << u"Publishes fire from our servers, so your computer doesn't need to be on."_s;
        QTest::newRow("signed out with a profile") << CloudState::Local << Session::ReauthenticationRequired << true << true
                                                   << true << u"Sign in again"_s << u"Sign In Again"_s
                                                   << stillFire + u"This computer needs a new sign-in to schedule or cancel."_s;
        QTest::newRow("signed out without one") << CloudState::Local << Session::SignedOut << false << false << true
                                                << u"Signed out"_s << u"Sign In"_s
                                                << stillFire + u"Sign in to schedule new ones or cancel existing ones."_s;
        // A local store is shown as unreachable for each of these three sessions alike, with no
        // link; the row name carries the session's number to keep rows distinct.
        for (Session session : {Session::Authenticated, Session::Checking, Session::TemporarilyUnavailable}) {
            QTest::addRow("unreachable, session %d", int(session))
                << CloudState::Local << session << true << true << true << u"Cloud unreachable"_s << QString()
                << stillFire + u"New schedules and cancellations can't be saved until it's back."_s;
        }
    }

    void cloudBanner()
    {
        QFETCH(CloudState, cloudState);
        QFETCH(Session, session);
        QFETCH(bool, hasProfile);
        QFETCH(bool, dismissed);
        QFETCH(bool, presented);
        QFETCH(QString, heading);
        QFETCH(QString, link);
        QFETCH(QString, detail);
        Screen bench;
        // The fake's session, profile and dismissal are set first, then the store's cloud state.
        bench.context.session = session;
        bench.context.profile = hasProfile;
        bench.context.bannerDismissed = dismissed;
        bench.store.setCloudState(cloudState);
        QCOMPARE(bench.screen->cloudBannerPresented(), presented);
        QCOMPARE(bench.screen->cloudBanner().heading, heading);
        QCOMPARE(bench.screen->cloudBanner().linkLabel, link);
        QCOMPARE(bench.screen->cloudBanner().detail, detail);
        // The view reads the same card, its heading empty when none shows.
        QCOMPARE(bench.screen->property("cloudBanner").value<ScheduleBanner>(), bench.screen->cloudBanner());
    }

    // The same link does different things: in the cloud state it dismisses the card through the
    // context, and signed out in the local state it asks for sign-in with the screen's own reason.
    void cloudBannerLinks()
    {
        Screen bench;
        bench.store.setCloudState(CloudState::Cloud);
        bench.screen->followCloudBannerLink();
        QVERIFY(bench.context.bannerDismissed);
        QVERIFY(!bench.screen->cloudBannerPresented());
        // Back to local: the dismissal does not hide the other cards.
        bench.context.session = Session::SignedOut;
        bench.store.setCloudState(CloudState::Local);
        QVERIFY(bench.screen->cloudBannerPresented());
        bench.screen->followCloudBannerLink();
        QCOMPARE(bench.context.signInReasons, QStringList{SchedulePublishScreen::signInReason});
    }

    // One failure gets a singular heading; more get a counted plural.
    void attention_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("heading");
        QTest::newRow("one") << 1 << u"A scheduled publish didn't go out"_s;
        QTest::newRow("three") << 3 << u"3 scheduled publishes didn't go out"_s;
    }

    // Builds count items, each with a fresh id, messages "Message 1" to "Message N" and times 9:01
    // to 9:0N.
    void attention()
    {
        QFETCH(int, count);
        QFETCH(QString, heading);
        Screen bench;
        QList<PublishAttention> items;
        for (int i = 1; i <= count; ++i)
            items.append({QUuid::createUuid(), u"failed"_s, u"Message %1"_s.arg(i), la(6, 3, 9, i)});
        bench.store.setAttention(items);
        QVERIFY(bench.screen->showsAttention());
        QCOMPARE(bench.screen->attentionHeading(), heading);
        // The summary line shows only the first message, whatever the count.
        QCOMPARE(bench.screen->attentionDetail(), u"Message 1"_s);
        bench.screen->showAttentionDetails();
        const ConfirmRequest &details = bench.context.presented.last();
        QCOMPARE(details.title, u"What happened"_s);
        // The details notice joins all messages with a blank line between them.
        QCOMPARE(details.message, count == 1 ? u"Message 1"_s : u"Message 1\n\nMessage 2\n\nMessage 3"_s);
        QCOMPARE(details.confirmLabel, u"Got It"_s);
        QVERIFY(details.isNotice);
        // Runs the newest presented request's action; acknowledging the notice clears the
        // attention.
        bench.context.confirmLatest();
        QVERIFY(!bench.screen->showsAttention());
    }

    // The store's sync and cache texts reach the screen unchanged.
    void syncAndCacheBanners()
    {
        Screen bench;
        bench.store.setSyncError(u"Couldn't reach the cloud."_s);
        bench.store.setPersistenceIssue(u"The cache couldn't be saved."_s);
        QCOMPARE(bench.screen->syncError(), u"Couldn't reach the cloud."_s);
        QCOMPARE(bench.screen->persistenceIssue(), u"The cache couldn't be saved."_s);
    }

    // The local store drops the schedule; the other store, whose cloud never gets ready, refuses
    // and the schedule is kept.
    void cancel_data()
    {
        QTest::addColumn<bool>("localOnly");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the store drops it") << true << false;
        QTest::newRow("a refused cancel brings it back") << false << true;
    }

    void cancel()
    {
        QFETCH(bool, localOnly);
        QFETCH(bool, kept);
        Screen bench(localOnly);
        const ScheduledPublish acme = ScheduleSamples::queuedPublish(u"acme"_s, u"Acme"_s, la(6, 4, 9, 0));
        bench.store.setSchedules({acme});
        // This only asks; nothing changes until the request's action runs.
        bench.screen->confirmCancel(idText(acme));
        const ConfirmRequest &request = bench.context.presented.last();
        QCOMPARE(request.title, u"Cancel this publish?"_s);
        QCOMPARE(request.message, u"Acme will no longer publish on Thu, Jun 4, 2026 · 9:00 AM PDT. The site itself is untouched."_s);
        QCOMPARE(request.cancelLabel, u"Keep It"_s);
        QVERIFY(request.isDestructive);
        // Before confirming, the card is still shown.
        QVERIFY(bench.presented(acme.id));
        bench.context.confirmLatest();
        // The card fades at once; the store hears of it only once the card has gone.
        QVERIFY(!bench.presented(acme.id));
        // The store is told at exactly 394 ms: at 393 ms it still holds the schedule and has
        // raised no error.
        bench.delay.advance(393ms);
        QCOMPARE(bench.store.schedules().size(), 1);
        QVERIFY(bench.store.syncErrorText().isEmpty());
        bench.delay.advance(1ms);
        QCOMPARE(bench.store.schedules().size(), kept ? 1 : 0);
        // Either way, no card is left marked as being removed.
        QVERIFY(bench.screen->removingIDs().isEmpty());
        QCOMPARE(bench.screen->queue()->count(), kept ? 1 : 0);
        if (kept) {
            // A refused cancel presents the card again and shows the store's reason as the sync
            // error.
            QVERIFY(bench.presented(acme.id));
            QCOMPARE(bench.screen->syncError(),
                     u"Couldn't cancel because cloud scheduling has not initialized. The publish was kept."_s);
        }
    }

    // A confirmed cancel is the user's decision: the store hears of it even when the screen goes
    // (a tab switch) while the card fades.
    void cancelOutlivesTheScreen()
    {
        // A local store, so the cancel succeeds; the screen is destroyed after confirming and
        // before the fade ends, yet the removal still lands.
        Screen bench(true);
        const ScheduledPublish acme = ScheduleSamples::queuedPublish(u"acme"_s, u"Acme"_s, la(6, 4, 9, 0));
        bench.store.setSchedules({acme});
        bench.screen->confirmCancel(idText(acme));
        bench.context.confirmLatest();
        bench.screen.reset();
        bench.delay.advance(394ms);
        QVERIFY(bench.store.schedules().isEmpty());
    }

    void publishNow_data()
    {
        // finalOutcome is what the fake context answers for the replacement; each outcome other
        // than acceptance leads to its own notice.
        QTest::addColumn<ScheduleOperationOutcome>("outcome");
        QTest::addColumn<QString>("notice");
        QTest::newRow("accepted shows nothing") << ScheduleOperationOutcome::accepted() << QString();
        QTest::newRow("a running publish") << ScheduleOperationOutcome::publishing() << u"A publish is already running"_s;
        QTest::newRow("refused") << ScheduleOperationOutcome::refused(u"No."_s) << u"Publish not scheduled"_s;
    }

    void publishNow()
    {
        QFETCH(ScheduleOperationOutcome, outcome);
        QFETCH(QString, notice);
        Screen bench;
        bench.context.finalOutcome = outcome;
        const ScheduledPublish acme = ScheduleSamples::queuedPublish(u"acme"_s, u"Acme"_s, la(6, 4, 9, 0));
        bench.store.setSchedules({acme});
        bench.screen->confirmPublishNow(idText(acme));
        const ConfirmRequest &request = bench.context.presented.last();
        QCOMPARE(request.title, u"Publish Acme now?"_s);
        // The message names the old time and the sample schedule's domains.
        QCOMPARE(request.message, u"Fires within the next minute instead of Thu, Jun 4, 2026 · 9:00 AM PDT.\n\n"
                                  u"Domains: acme.com, acme.webflow.io"_s);
        QCOMPARE(request.confirmLabel, u"Publish Now"_s);
        // Counts requests before confirming so the accepted case can check that no notice
        // followed.
        const qsizetype asked = bench.context.presented.size();
        bench.context.confirmLatest();
        // Publishing now replaces the schedule with a copy under a new id, timed at the fake
        // clock's now.
        QCOMPARE(bench.context.replaced.size(), 1);
        ScheduledPublish sent = bench.context.replaced.first();
        QVERIFY(sent.id != acme.id);
        QCOMPARE(sent.publishAt, bench.context.time.now);
        sent.id = acme.id;
        sent.publishAt = acme.publishAt;
        // With id and time restored, the copy equals the original, so no other field changed.
        QCOMPARE(sent, acme);
        if (notice.isEmpty()) {
            QCOMPARE(bench.context.presented.size(), asked);
            return;
        }
        QCOMPARE(bench.context.presented.last().title, notice);
        QCOMPARE(bench.context.presented.last().confirmLabel, u"OK"_s);
        QVERIFY(bench.context.presented.last().isNotice);
    }

    void rescheduleHidesTheQueuedPublish_data()
    {
        QTest::addColumn<bool>("siteKnown");
        QTest::newRow("site in the directory") << true;
        QTest::newRow("site unknown: it stays listed") << false;
    }

    // beginReschedule hides the queued acme card only when the context knows the site; with an
    // unknown site it stays listed. The hold notice shows in both cases, and closing the form
    // brings the card and notice back to normal.
    void rescheduleHidesTheQueuedPublish()
    {
        QFETCH(bool, siteKnown);
        Screen bench;
        const ScheduledPublish acme = ScheduleSamples::queuedPublish(u"acme"_s, u"Acme"_s, la(6, 4, 9, 0));
        const ScheduledPublish beta = ScheduleSamples::queuedPublish(u"beta"_s, u"Beta"_s, la(6, 5, 9, 0));
        if (siteKnown)
            bench.context.sites.insert(u"acme"_s, acmeSite());
        bench.store.setSchedules({acme, beta});
        bench.screen->beginReschedule(idText(acme));
        QVERIFY(bench.screen->holdNoticePresented());
        const QStringList listed = siteKnown ? QStringList{u"Beta"_s} : QStringList{u"Acme"_s, u"Beta"_s};
        QCOMPARE(bench.rowNames(), listed);
        bench.screen->form()->setShowingForm(false);
        QVERIFY(!bench.screen->holdNoticePresented());
        QCOMPARE(bench.rowNames(), (QStringList{u"Acme"_s, u"Beta"_s}));
    }

    // No access is recorded for acme, yet no card warns until access is settled; the screen
    // rereads on the context's changed signal.
    void missingAccess()
    {
        Screen bench;
        const ScheduledPublish acme = ScheduleSamples::queuedPublish(u"acme"_s, u"Acme"_s, la(6, 4, 9, 0));
        bench.store.setSchedules({acme});
        // Still loading: no card warns.
        bench.context.settled = false;
        emit bench.context.changed();
        QVERIFY(!bench.screen->queue()->rows().first().needsPublishing);
        bench.context.settled = true;
        emit bench.context.changed();
        QVERIFY(bench.screen->queue()->rows().first().needsPublishing);

        Project project;
        project.title = u"Acme"_s;
        project.mcpName = u"webflow-acme"_s;
        project.siteId = u"acme"_s;
        // The project has a siteId but no site record; the connect request still carries the
        // project's mcpName and siteID.
        bench.context.projectList = {{project, std::nullopt}};
        bench.screen->confirmConnectPublishing(idText(acme));
        QCOMPARE(bench.context.presented.last().title, u"Publishing access is missing for Acme"_s);
        QCOMPARE(bench.context.presented.last().message,
                 u"This publish is scheduled for Jun 4 · 9:00 AM, but the site's publishing access isn't connected, "
                 u"so it will fail. Connect publishing now?"_s);
        bench.context.confirmLatest();
        QCOMPARE(bench.context.connects.size(), 1);
        QCOMPARE(bench.context.connects.first().mcpName, std::optional(u"webflow-acme"_s));
        QCOMPARE(bench.context.connects.first().siteID, std::optional(u"acme"_s));

        // Recovery attempts waiting: the reset is offered instead.
        bench.context.recoveryAttempts = true;
        bench.screen->confirmConnectPublishing(idText(acme));
        QCOMPARE(bench.context.resetOffers, 1);
    }

    // An empty id is not consumed; an unknown or already queued site is consumed without opening
    // the form; otherwise the form opens on the site.
    void preselection_data()
    {
        QTest::addColumn<QString>("siteID");
        QTest::addColumn<bool>("queuedAlready");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("none: no callback") << QString() << false << false << false;
        QTest::newRow("unknown site") << u"nowhere"_s << false << true << false;
        QTest::newRow("already queued") << u"acme"_s << true << true << false;
        QTest::newRow("opens on the site") << u"acme"_s << false << true << true;
    }

    void preselection()
    {
        QFETCH(QString, siteID);
        QFETCH(bool, queuedAlready);
        QFETCH(bool, consumed);
        QFETCH(bool, opens);
        Screen bench;
        bench.context.sites.insert(u"acme"_s, acmeSite());
        bench.context.access.insert(u"acme"_s);
        if (queuedAlready)
            bench.context.queue = {ScheduleSamples::queuedPublish(u"acme"_s, u"Acme"_s, la(6, 4, 9, 0))};
        QCOMPARE(bench.screen->applyPreselection(siteID), consumed);
        QCOMPARE(bench.screen->form()->showingForm(), opens);
        // Opened by preselection, no domain is ticked and submit stays disabled.
        if (opens) {
            QVERIFY(bench.screen->form()->selectedDomainIDs().isEmpty());
            QVERIFY(!bench.screen->form()->submitEnabled());
        }
    }

    // Only the exact lowercase "publishing" counts as running; "Publishing" does not.
    // needsPublishing is passed through unchanged, even while running.
    void cardState_data()
    {
        QTest::addColumn<std::optional<QString>>("cloudStatus");
        QTest::addColumn<bool>("needsPublishing");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("trashHelp");
        QTest::addColumn<QString>("menuHelp");
        const QString idleTrash = u"Cancel this publish"_s;
        const QString runningTrash = u"This publish is already running and can no longer be cancelled"_s;
        QTest::newRow("no status") << std::optional<QString>() << false << false << idleTrash << u"Publish settings"_s;
        QTest::newRow("scheduled, missing access") << std::optional(u"scheduled"_s) << true << false << idleTrash
                                                   << u"Publish settings"_s;
        QTest::newRow("other letter case") << std::optional(u"Publishing"_s) << false << false << idleTrash
                                           << u"Publish settings"_s;
        QTest::newRow("publishing") << std::optional(u"publishing"_s) << false << true << runningTrash
                                    << u"This publish is running"_s;
        QTest::newRow("publishing, missing access") << std::optional(u"publishing"_s) << true << true << runningTrash
                                                    << u"This publish is running"_s;
    }

    void cardState()
    {
        QFETCH(std::optional<QString>, cloudStatus);
        QFETCH(bool, needsPublishing);
        QFETCH(bool, running);
        QFETCH(QString, trashHelp);
        QFETCH(QString, menuHelp);
        ScheduledPublish schedule = ScheduleSamples::queuedPublish(u"acme"_s, u"Acme"_s, la(6, 4, 9, 0));
        schedule.cloudStatus = cloudStatus;
        const ScheduleCardState state = ScheduleQueueRules::cardState(schedule, needsPublishing);
        // The second field is the negation of running, so a running publish can never also be
        // marked the opposite way.
        QCOMPARE(state, (ScheduleCardState{running, !running, trashHelp, menuHelp, needsPublishing}));
    }
};

// Runs the slots under a non-GUI application object.
QTEST_GUILESS_MAIN(tst_SchedulePublishScreen)
#include "tst_SchedulePublishScreen.moc"
