// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "scheduling/ScheduleHarness.h"
#include "schedulingviews/ScheduleFormController.h"
#include "schedulingviews/StoreSchedulingContext.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// The store half is real; the owner's half holds one site with publishing access.
class OneSiteContext final : public StoreSchedulingContext
{
public:
    using StoreSchedulingContext::StoreSchedulingContext;

    // The single site this context knows; projects(), site() and hasPublishingAccess() all key on
    // its id, so changing the id changes what all three answer. Its shortName is what the expected
    // staging address in submission() is built from.
    SiteRecord acme = [] {
        SiteRecord site;
        site.id = u"acme"_s;
        site.name = u"Acme"_s;
        site.shortName = u"acme"_s;
        return site;
    }();
    // Every confirm request the form asks for, in the order asked; nothing runs until the test
    // calls a request's action itself, standing in for the user's click.
    QList<ConfirmRequest> presented;

    QList<ProjectSite> projects() const override
    {
        Project project;
        project.title = u"Acme"_s;
        project.mcpName = u"webflow-acme"_s;
        // One project paired with the acme record; its mcpName is the value the test later expects
        // as the saved schedule's connectionName.
        return {{project, acme}};
    }
    std::optional<SiteRecord> site(const QString &siteID) const override
    {
        // Any id other than acme's yields nullopt, so no other site resolves.
        return siteID == acme.id ? std::optional(acme) : std::nullopt;
    }
    bool hasPublishingAccess(const QString &siteID) const override { return siteID == acme.id; }
    // Access is reported as already settled, and the context reports no recovery attempts, no
    // stored domains and a signed-out session with no profile.
    bool publishingAccessSettled() const override { return true; }
    bool hasOAuthRecoveryAttempts() const override { return false; }
    QList<PublishDomain> publishDomains(const QString &) const override { return {}; }
    AccountModel::SessionKind cloudSession() const override { return AccountModel::SessionKind::SignedOut; }
    bool hasAccountProfile() const override { return false; }
    bool cloudBannerDismissed() const override { return false; }
    void dismissCloudBanner() override {}
    // Completes at once with no date.
    QCoro::Task<std::optional<QDateTime>> fetchSiteLastUpdated(QString) override { co_return std::nullopt; }
    // Stored rather than shown, so the test decides when and whether the action runs.
    void present(ConfirmRequest request) override { presented.append(std::move(request)); }
    // Never refuses, so a pending revocation cannot block this submission.
    bool refuseWhileRevocationPending(const std::optional<QString> &, const QString &,
                                      const std::optional<QString> &) override
    {
        return false;
    }
    void connectPublishing(PublishConnectRequest) override {}
    void offerWebflowConnectionReset() override {}
    QCoro::Task<> verifyScope(QString) override { co_return; }
    void requestSignIn(const QString &, std::function<void()>) override {}
};

} // namespace

// The schedule form over the real schedule store: what the store settles is what the form shows.
class tst_ScheduleFormOnStore : public QObject
{
    Q_OBJECT

private slots:
    // localOnly picks the store kind built by the harness. A local store keeps the schedule and
    // the form closes. The other store has no cloud ready, so it refuses and the form stays open
    // with the store's message.
    void submission_data()
    {
        QTest::addColumn<bool>("localOnly");
        QTest::addColumn<bool>("closes");
        QTest::newRow("a local store keeps it and the form closes") << true << true;
        QTest::newRow("a store without the cloud refuses in its own words") << false << false;
    }

    // The form is built over the context, which wraps the real store and the harness clock, so
    // what it shows comes from the store's answer.
    void submission()
    {
        QFETCH(bool, localOnly);
        QFETCH(bool, closes);
        ScheduleHarness harness;
        ScheduleStore &store = harness.makeStore(localOnly);
        OneSiteContext context(store, harness.files.clock);
        ScheduleFormController form(context);
        form.setShowingForm(true);
        // Item 0 is the only site in the menu, so choosing it also fills the targets checked next.
        form.chooseSiteMenuItem(0);
        // No stored domains: the staging address comes from the site's short name.
        QCOMPARE(form.targets(), (QList<PublishDomain>{{u"staging"_s, u"acme.webflow.io"_s, true}}));
        // This asks for confirmation only; exactly one request must be presented, and running its
        // action is what starts the save.
        form.confirmSchedule();
        QCOMPARE(context.presented.size(), 1);
        context.presented.first().action();
        // QTRY_VERIFY keeps processing events until the check passes or times out, since the
        // submission can still be running when the action returns.
        QTRY_VERIFY(!form.submissionInProgress());
        // On success the form closes; on refusal it stays open to show the error.
        QCOMPARE(form.showingForm(), !closes);
        if (closes) {
            QCOMPARE(store.schedules().size(), 1);
            QCOMPARE(store.schedules().first().siteId, u"acme"_s);
            QCOMPARE(store.schedules().first().connectionName, u"webflow-acme"_s);
            // The site is now taken in the menu.
            QCOMPARE(form.siteMenuItems().first().title, u"Acme · scheduled"_s);
        } else {
            // Refused: nothing reached the store, the heading and message come from the store's
            // refusal, and no refresh is offered.
            QVERIFY(store.schedules().isEmpty());
            QCOMPARE(form.errorHeading(), u"Publish not scheduled"_s);
            QCOMPARE(form.errorMessage(), u"Couldn't save because cloud scheduling has not initialized. Nothing was scheduled."_s);
            QVERIFY(!form.errorCanRefresh());
        }
    }
};

// Runs the slots under a non-GUI application object.
QTEST_GUILESS_MAIN(tst_ScheduleFormOnStore)
#include "tst_ScheduleFormOnStore.moc"
