// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppModel.h"
#include "backend/BackendClient.h"
#include "backend/BackendSession.h"
#include "foundation/UuidText.h"
#include "publishing/PublishingTesting.h"
#include "support/FakeBackend.h"
#include "support/FakeClaude.h"
#include "support/FakeHttpServer.h"
#include "support/ManualClock.h"
#include "support/ManualDelay.h"
#include "support/MemorySessionStorage.h"
#include "support/MemorySystemLog.h"
#include "support/StoreTesting.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Registers these three types with Qt's metatype system so they can be stored in a QVariant, which
// QTest data columns and QFETCH need. The two optionals are the column types used by the outcomes
// and disconnect tables.
Q_DECLARE_METATYPE(PublishAccessStore::DisconnectOutcome::Kind)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<Project::IssueRecovery>)

namespace {

// The fake backend answers on this path through the route set up in init, and requestCount counts
// the requests made to it. A count of zero proves that a connect stopped before the store read the
// publishing state.
const QString grantsPath = u"/rest/v1/site_publish_grants"_s;
// The cancel, start, disconnect and acknowledge calls are registered by bare name in init. These
// full paths are used only by requestCount, to show which calls a flow made and how many times.
const QString cancelPath = u"/functions/v1/webflow-oauth-cancel"_s;
const QString startPath = u"/functions/v1/webflow-mcp-oauth-start"_s;
const QString disconnectPath = u"/functions/v1/webflow-disconnect"_s;
const QString acknowledgePath = u"/rest/v1/rpc/acknowledge_publish_oauth_recovery"_s;
// Every start call hands this back as its authorizeURL. The tests check only how many times the
// recording browser was asked to open a link, not what the link was.
const QString consentLink =
    u"https://mcp.webflow.com/oauth/authorize?response_type=code&client_id=wf_client_8c1e5d4a"
    "&redirect_uri=https%3A%2F%2Fabcdefghijklmnop.supabase.co%2Ffunctions%2Fv1%2Fwebflow-mcp-oauth"
    "&state=0f8fad5b-d9cb-469f-a165-70867728950e&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"
    "&code_challenge_method=S256&resource=https%3A%2F%2Fmcp.webflow.com%2Fmcp"_s;
// The same value as the state inside consentLink. The start function returns it, and the recovery
// attempts in checksBeforeConsent and resetThenReconnect use it as the state of the attempt that
// needs a reset.
const QString attemptState = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
// Every start call returns this as cancelCapability. The cancel route never looks at its request,
// so this value is only passed along and nothing here checks it.
const QString capability = u"Zm9vYmFyLWNhbmNlbC1jYXBhYmlsaXR5XzAxMjM0NTY"_s;
// The inspect RPC's verdict for a consent that landed. It names site-landed rather than the site-a
// the connect asked for, so outcomes can show that the landed site is what gets recorded and that
// the project moves to it.
const QByteArray granted = R"({"phase":"committed","outcome":"granted","landed_site_id":"site-landed"})";
// The verdict for a consent declined in Webflow. With it, outcomes expects a failed sheet, no
// record for site-landed, and the project left on site-a.
const QByteArray rejected = R"({"phase":"failed","outcome":"rejected"})";

// Builds one row of the grants table as the fake serves it. connection_status defaults to active,
// which means live access. site_name is added only when a name is given, so outcomes can tell a
// name taken from the grants from one taken from the caller or the label.
QJsonObject grant(const QString &site, const QString &status = u"active"_s, const QString &name = {})
{
    QJsonObject row{{u"site_id"_s, site}, {u"created_at"_s, u"2026-01-10T09:30:00Z"_s}, {u"connection_status"_s, status}};
    if (!name.isEmpty())
        row.insert(u"site_name"_s, name);
    return row;
}

// Connect parameters for site-a, shown as Acme Site and labelled Acme, with an onConnected that
// does nothing. Passing an mcpName ties the connect to a project, as outcomes does, so that
// project can follow the landed site.
PublishingFlows::PublishConnectParams acme(std::optional<QString> mcpName = std::nullopt)
{
    return {u"site-a"_s, u"Acme Site"_s, u"Acme"_s, std::move(mcpName), [] {}};
}

} // namespace

// The publishing flows of a real application model against the fake backend on loopback: the
// session check before a connect, the store's checks, the browser consent on virtual time, the
// outcome recorded in the site directory and the project, cancellations and their review, the
// disconnect, the reset of an uncertain authorization, and the error report.
class tst_PublishingFlows : public QObject
{
    Q_OBJECT

private:
    // Created fresh in init and reset last in cleanup, because FakeClaude is built over it.
    std::unique_ptr<TempHome> m_home;
    // Built over *m_home, so it is created after the home and reset before it.
    std::unique_ptr<FakeClaude> m_claude;
    std::unique_ptr<FakeBackend> m_fake;
    std::unique_ptr<FakeHttpServer> m_gateway;
    // Every stoppable delay given to the model comes from this one object. Waits therefore run on
    // virtual time and move only when a test advances it, as inspect does by two seconds.
    std::unique_ptr<ManualDelay> m_delay;
    // These four fakes are kept by value across tests. init clears what they collected (log lines,
    // opened links, the browser's open hook), and makeModel clears the stored sessions. The clock
    // is not reset.
    MemorySessionStorage m_storage;
    MemorySystemLog m_systemLog;
    ManualClock m_clock;
    RecordingBrowser m_browser;

    // Served by the grants route while m_grantsStatus is 200. Tests set it only after signedIn, so
    // the refresh that signedIn waits for still sees no grants.
    QJsonArray m_grants;
    // Any value other than 200 makes the grants route answer with a PostgREST error carrying that
    // status.
    int m_grantsStatus = 200;
    // Returned when the oauth_states read asks for recovery_required. A successful acknowledgement
    // empties it.
    QJsonArray m_recoveryAttempts;
    /// The backend's record of the phases of operations, as the receipts' reconciliation reads it.
    QJsonArray m_truth;
    // Verdicts the inspect RPC hands out in order, one per call. When the list is empty the RPC
    // answers null.
    QList<QByteArray> m_verdicts;
    // The value the cancel function reports as cancelled. Setting it to false leaves a
    // cancellation unconfirmed, which the review must then settle some other way.
    bool m_cancelConfirmed = true;
    /// Holds the backend's answers to cancellations while set.
    std::shared_ptr<ReplyGate> m_cancelGate;
    // The answer of the disconnect function, read at the time of each call.
    FakeBackend::Reply m_disconnectReply;
    // When false, the acknowledge RPC fails with a 500 and leaves the recovery attempts in place.
    bool m_acknowledges = true;

    /// A model whose account has a stored session of `user` (none: signed out), and a cached
    /// profile with `profileEmail` when given.
    std::unique_ptr<AppModel> makeModel(std::optional<QUuid> user = userA, bool withBackend = true,
                                        const QString &profileEmail = {})
    {
        // Starts from an empty session store, so a signed-out model (no user passed) finds no
        // session left over from an earlier call in the same test.
        m_storage.items.clear();
        // The fake's user is set before the session is issued, so the stored session, converted at
        // the manual clock's current time, belongs to that user.
        if (user) {
            m_fake->userId = *user;
            m_storage.items.insert(BackendClient::sessionKey,
                                   BackendSession::fromAuthReply(m_fake->issueSession(), m_clock.now())->toStored());
        }
        // Writes account.json with the profile email. The owner is the given user, or userA when
        // signed out, so a signed-out model in sessionStates still has a remembered profile.
        if (!profileEmail.isEmpty()) {
            putFile(m_home->appDataDir() + u"/account.json"_s,
                    R"({"version":1,"ownerID":")" + UuidText::format(user.value_or(userA)).toUtf8()
                        + R"(","profile":{"email":")" + profileEmail.toUtf8() + R"(","fetchedAt":790171200}})");
        }
        AppModel::Environment environment;
        environment.systemLog = &m_systemLog;
        environment.driver = m_claude->configuration();
        // The registry file is read from inside the temporary home.
        environment.driver.registryPath = m_home->filePath(u".claude.json"_s);
        // The pill delay, account pause, schedule poll, publish-access delay and error-report
        // delay all come from m_delay, so none of the model's waits run on real time.
        environment.pillDelay = m_delay->stoppableDelay();
        environment.clock = &m_clock;
        environment.accountPause = m_delay->stoppableDelay();
        environment.schedulePollDelay = m_delay->stoppableDelay();
        environment.settingsFile = m_home->filePath(u"settings.ini"_s);
        environment.loginItem =
            LoginItem(u"quorvane"_s, u"/usr/bin/quorvane"_s, m_home->filePath(u"autostart"_s));
        environment.version = u"2.0.0"_s;
        environment.sessionStorage = &m_storage;
        // With withBackend false no backend is configured. This is how sessionStates gets a
        // session that cannot be confirmed.
        if (withBackend)
            environment.backend = BackendConfiguration{m_fake->url(), FakeBackend::publishableKey};
        environment.publishAccess.delay = m_delay->stoppableDelay();
        // Consent links go to the recording browser, which stores them in opened so tests can
        // count them.
        environment.publishAccess.browser = &m_browser;
        environment.consentReturnBackend = QUrl(u"https://abcdefghijklmnop.supabase.co"_s);
        // The error gateway's address is taken from the loopback server, whose route init sets up.
        environment.errorGateway = [this] { return std::optional(m_gateway->url(u"/error-report"_s)); };
        environment.errorReportDelay = m_delay->stoppableDelay();
        auto model = std::make_unique<AppModel>(std::move(environment));
        // The cloud bootstrap's hand-over of the account's client.
        model->publishAccess().setClient(model->account().client());
        return model;
    }

    /// Applies `user` as the signed-in identity, as the cloud bootstrap does, and lets the cloud
    /// refresh that follows run to its end, so it cannot touch the sites' publishing marks under
    /// the test: with no grant on the backend it takes the mark off a site marked for this.
    static bool signedIn(AppModel &model, const QUuid &user)
    {
        // The sentinel site is marked connected first. The cloud refresh that follows the auth
        // change clears marks of sites that have no grant, so seeing this mark disappear shows
        // that the refresh has finished. This only works while the grants are empty.
        const QString sentinel = u"site-sentinel"_s;
        // A true result from markPublishingConnected means the marking failed, as the other
        // callers check with QVERIFY(!...). Any such failure makes signedIn return false before
        // anything is applied.
        if (model.siteDirectory().markPublishingConnected(sentinel, u"Sentinel"_s))
            return false;
        model.cloud().applyCloudAuthChange(user);
        // The snapshot must exist and name the same user before the wait for the refresh begins.
        const std::optional<CloudSide::AppCloudAuthSnapshot> applied = model.cloud().currentCloudAuth();
        return applied && applied->userID == user
            && QTest::qWaitFor([&] { return !model.siteDirectory().site(sentinel)->publishingConnectedAt; });
    }

    /// Starts a connect as the views do; it runs on by itself.
    static void connect(AppModel &model, PublishingFlows::PublishConnectParams params, bool preconfirmed = false)
    {
        // preconfirmed true skips the re-authorize question for live access, as the checks table
        // shows. The connect is not awaited here; tests watch its effects with QTRY.
        model.publishing().connectPublishing(std::move(params), preconfirmed);
    }

    // Counts the requests the fake backend received for this method and path. The fake is
    // recreated in init, so the count covers the current test only.
    [[nodiscard]] qsizetype requestCount(const QByteArray &method, const QString &path) const
    {
        return m_fake->requests(method, path).size();
    }

    /// Lets a connect's next inspection run: the store waits 2 seconds after the hand-off.
    void inspect() { m_delay->advance(2s); }

    // Returns the title of the question currently shown, or an empty string when none is up.
    // Comparing the result with QString() therefore means nothing is being asked.
    [[nodiscard]] static QString confirmTitle(AppModel &model)
    {
        const std::optional<ConfirmRequest> shown = model.confirms().current();
        return shown ? shown->title : QString();
    }

private slots:
    // Each test gets new fakes and a new temporary home. The routes capture this and read the
    // fields at request time, so a test changes the backend's answers just by setting those
    // fields.
    void init()
    {
        // The home is created first because FakeClaude is built over it.
        m_home = std::make_unique<TempHome>();
        m_claude = std::make_unique<FakeClaude>(*m_home);
        m_fake = std::make_unique<FakeBackend>();
        m_gateway = std::make_unique<FakeHttpServer>();
        m_delay = std::make_unique<ManualDelay>();
        m_systemLog.lines.clear();
        m_browser.opened.clear();
        m_browser.onOpen = {};
        m_grants = {};
        m_grantsStatus = 200;
        m_recoveryAttempts = {};
        m_truth = {};
        m_verdicts.clear();
        m_cancelConfirmed = true;
        m_cancelGate.reset();
        // By default a disconnect is confirmed, unless a test sets another reply.
        m_disconnectReply = FakeBackend::Reply::json(200, QJsonObject{{u"disconnected"_s, true}});
        m_acknowledges = true;

        // A failing status here is what stops the store's check with "Couldn't check publishing
        // access".
        m_fake->route("GET", grantsPath, [this](const FakeBackend::Request &) {
            if (m_grantsStatus != 200)
                return FakeBackend::postgrestError(m_grantsStatus, u"XX000"_s, u"grants unavailable"_s);
            return FakeBackend::Reply::json(200, m_grants);
        });
        // m_truth holds the phases of operations by their IDs. aSupersededConnect fills it so that
        // an unconfirmed cancellation can still be settled.
        m_fake->route("GET", u"/rest/v1/oauth_states"_s, [this](const FakeBackend::Request &request) {
            // The recovery read asks for one phase; the reconciliation of receipts reads operations.
            return FakeBackend::Reply::json(200, request.query.contains("recovery_required"_L1) ? m_recoveryAttempts
                                                                                                : m_truth);
        });
        // Echoes back the operationId the model sent in the request body, so the operation the
        // model tracks matches the one the start call reports.
        m_fake->setFunction(u"webflow-mcp-oauth-start"_s, [this](const FakeBackend::Request &request) {
            return FakeBackend::Reply::json(
                200, QJsonObject{{u"authorizeURL"_s, consentLink},
                                 {u"state"_s, attemptState},
                                 {u"operationId"_s, request.json().value("operationId"_L1)},
                                 {u"cancelCapability"_s, capability}});
        });
        // Each inspection takes the first queued verdict. Until a test queues one, the answer is
        // null and the connect's sheet stays running in the tests below.
        m_fake->setRpc(u"inspect_publish_oauth_attempt"_s, [this](const FakeBackend::Request &) {
            return FakeBackend::Reply{200, m_verdicts.isEmpty() ? QByteArray("null") : m_verdicts.takeFirst()};
        });
        // Registered as an open function. Its reply carries m_cancelGate, which holds the answer
        // while a gate is set; init resets the gate to null.
        m_fake->setOpenFunction(u"webflow-oauth-cancel"_s, [this](const FakeBackend::Request &) {
            FakeBackend::Reply reply = FakeBackend::Reply::json(200, QJsonObject{{u"cancelled"_s, m_cancelConfirmed}});
            reply.gate = m_cancelGate;
            return reply;
        });
        // Returns whatever m_disconnectReply holds when the call arrives, so disconnectOutcomes
        // sets it before starting the disconnect.
        m_fake->setFunction(u"webflow-disconnect"_s, [this](const FakeBackend::Request &) { return m_disconnectReply; });
        // A successful acknowledgement empties the recovery attempts, so the next recovery read
        // finds nothing left to reset.
        m_fake->setRpc(u"acknowledge_publish_oauth_recovery"_s, [this](const FakeBackend::Request &) {
            if (!m_acknowledges)
                return FakeBackend::postgrestError(500, u"XX000"_s, u"acknowledgement failed"_s);
            m_recoveryAttempts = {};
            return FakeBackend::Reply{200, "true"};
        });
        // The error report endpoint answers 204 with no body. theErrorReportNamesTheAccount reads
        // what was posted to it.
        m_gateway->route("POST", u"/error-report"_s, [](const FakeHttpServer::Request &) {
            return FakeHttpServer::Reply{204};
        });
    }

    void cleanup()
    {
        // The waits still pending wake to find their owners gone.
        m_delay.reset();
        // The fake servers go after the pending waits, then FakeClaude, then the home it was built
        // over. Each model is local to its test, so it is already gone when this runs.
        m_fake.reset();
        m_gateway.reset();
        m_claude.reset();
        m_home.reset();
    }

    // --- Before anything opens -------------------------------------------------------------------

    void sessionStates_data()
    {
        // Each row gives whether a backend is configured, whether a session is stored, the cached
        // profile email, the expected notice title (empty when sign-in is asked for instead) and
        // the expected sign-in reason.
        QTest::addColumn<bool>("withBackend");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("signInReason");

        // Without a backend the session cannot be confirmed: a notice offers to try again.
        QTest::newRow("session unavailable") << false << false << QString() << u"Couldn't verify your sign-in"_s
                                             << QString();
        // A backend but no session: sign-in is asked for, with the plain reason.
        QTest::newRow("signed out, nothing remembered")
            << true << false << QString() << QString() << PublishingFlows::signInReason;
        // Signed out but with a cached profile: the reason asks the user to sign in again.
        QTest::newRow("signed out, the profile remembered")
            << true << false << u"ada@example.com"_s << QString() << PublishingFlows::signInAgainReason;
    }

    void sessionStates()
    {
        QFETCH(bool, withBackend);
        QFETCH(bool, stored);
        QFETCH(QString, profile);
        QFETCH(QString, confirm);
        QFETCH(QString, signInReason);
        // With stored false no user is passed, so makeModel stores no session. The profile is
        // still written when given.
        const auto model = makeModel(stored ? std::optional(userA) : std::nullopt, withBackend, profile);

        // Before any connect there is nothing to retry.
        model->publishing().retryPublishingConnect();
        // A retry before any connect keeps no parameters behind.
        QVERIFY(!model->publishing().publishConnectParams());
        QCOMPARE(confirmTitle(*model), QString());

        // started counts onConnected calls and must stay at zero, because nothing may connect
        // while the session is unsettled.
        int started = 0;
        PublishingFlows::PublishConnectParams params = acme();
        params.onConnected = [&started] { ++started; };
        // preconfirmed is true, so a live-access question cannot be what stops this connect.
        connect(*model, params, true);

        // Only the row without a backend expects a notice. The other rows expect a sign-in request
        // carrying its reason.
        if (!confirm.isEmpty()) {
            QTRY_COMPARE(confirmTitle(*model), confirm);
            const ConfirmRequest shown = *model->confirms().current();
            QCOMPARE(shown.confirmLabel, u"Try Again"_s);
            QCOMPARE(shown.cancelLabel, u"Not Now"_s);
            QCOMPARE(shown.icon, std::optional(u"cloud-off"_s));
            QVERIFY(!shown.isNotice);
            // Trying again asks the session once more and lands on a new question of its own.
            model->confirms().confirmCurrent();
            // A new question with its own ID, but the same title, shows that the retry asked again
            // rather than leaving the old question up.
            QTRY_VERIFY(model->confirms().current() && model->confirms().current()->id != shown.id);
            QCOMPARE(confirmTitle(*model), confirm);
        } else {
            QTRY_COMPARE(model->cloud().signIn()->reason, signInReason);
            QCOMPARE(confirmTitle(*model), QString());
        }
        // Nothing was started: no operation, no request to the backend, no sheet.
        QCOMPARE(model->publishing().publishConnectOperationID(), std::nullopt);
        QVERIFY(!model->activity().sheet());
        // Zero grants reads and zero start calls show that the flow stopped at the session, before
        // the store's checks ran.
        QCOMPARE(requestCount("GET", grantsPath), 0);
        QCOMPARE(requestCount("POST", startPath), 0);
        QCOMPARE(started, 0);
    }

    // The store's state decides, before the browser opens, whether the connect may go on.
    void checksBeforeConsent_data()
    {
        // Each row gives the grants served, the grants status, the recovery attempts, whether the
        // connect names a site, the expected question title and message (both empty when the
        // consent opens), and whether the connect is preconfirmed.
        QTest::addColumn<QJsonArray>("grants");
        QTest::addColumn<int>("grantsStatus");
        QTest::addColumn<QJsonArray>("attempts");
        QTest::addColumn<bool>("withSite");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("preconfirmed");

        const QJsonArray none;
        // A failed grants read stops the connect with a question instead of guessing whether
        // access exists.
        QTest::newRow("the grants cannot be read")
            << none << 500 << none << true << u"Couldn't check publishing access"_s
            << u"Quorvane couldn't safely determine whether this site already has publishing access, so it did not "
               "open Webflow authorization. Sign in, check your connection, and try again."_s << false;
        // An attempt that needs recovery. Its provider decides the name in the reset message:
        // webflow_mcp here reads as Webflow MCP, and quorvane in resetThenReconnect reads as
        // Quorvane.
        const QJsonArray attempt{QJsonObject{{u"state"_s, attemptState},
                                             {u"created_at"_s, u"2026-01-09T08:00:00Z"_s},
                                             {u"provider"_s, u"webflow_mcp"_s}}};
        const QString reset =
            u"Webflow may have created an authorization for Webflow MCP that Quorvane did not receive. In Webflow, "
            "open Apps & Integrations and remove Webflow MCP. Removing Webflow MCP may also disconnect your other MCP "
            "connections. Then return here and confirm. Scheduled publishing stays disabled until each needed site is "
            "reconnected."_s;
        // A pending recovery stops the connect in all three of these rows: preconfirmed or not,
        // with or without a site.
        QTest::newRow("an attempt needs recovery") << none << 200 << attempt << true << u"Reset the Webflow connection"_s
                                                   << reset << false;
        QTest::newRow("an attempt needs recovery, confirmed beforehand")
            << none << 200 << attempt << true << u"Reset the Webflow connection"_s << reset << true;
        QTest::newRow("an attempt needs recovery, no site named")
            << none << 200 << attempt << false << u"Reset the Webflow connection"_s << reset << false;
        // A site whose grant is revocation_pending cannot be connected again. The message names
        // the label, Acme.
        QTest::newRow("the site's revocation is still pending")
            << QJsonArray{grant(u"site-a"_s, u"revocation_pending"_s)} << 200 << none << true
            << u"Publishing disconnect is still finishing"_s
            << u"Publishing is already disabled for Acme. Finish revocation cleanup before connecting it again."_s << false;
        // Live access leads to a re-authorize question whose title names the label.
        QTest::newRow("the site's access is live")
            << QJsonArray{grant(u"site-a"_s)} << 200 << none << true << u"Re-authorize publishing for Acme?"_s
            << u"Publishing access for this site is already live. Re-authorization replaces the current Webflow grant "
               "and refreshes its site and domain access."_s << false;
        // Without a site the checks of existing access are skipped: the consent opens.
        QTest::newRow("live access, no site named") << QJsonArray{grant(u"site-a"_s)} << 200 << none << false
                                                    << QString() << QString() << false;
        // Confirmed beforehand: live access is replaced without asking again.
        QTest::newRow("live access, confirmed beforehand") << QJsonArray{grant(u"site-a"_s)} << 200 << none << true
                                                           << QString() << QString() << true;
    }

    void checksBeforeConsent()
    {
        QFETCH(QJsonArray, grants);
        QFETCH(int, grantsStatus);
        QFETCH(QJsonArray, attempts);
        QFETCH(bool, withSite);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(bool, preconfirmed);
        // signedIn waits for the cloud refresh while no grants are served. Only after that are the
        // row's backend answers put in place.
        const auto model = makeModel();
        QVERIFY(signedIn(*model, userA));
        m_grants = grants;
        m_grantsStatus = grantsStatus;
        m_recoveryAttempts = attempts;

        PublishingFlows::PublishConnectParams params = acme();
        // Without a site ID the grant checks are skipped, as the row for live access with no site
        // shows.
        if (!withSite)
            params.siteID.reset();
        connect(*model, params, preconfirmed);
        // Rows without a title expect the consent to open: one link, the connecting sheet, and no
        // question.
        if (confirm.isEmpty()) {
            QTRY_COMPARE(m_browser.opened.size(), 1);
            QCOMPARE(model->activity().sheet()->title, u"Connecting publishing for Acme"_s);
            QCOMPARE(confirmTitle(*model), QString());
            return;
        }
        QTRY_COMPARE(confirmTitle(*model), confirm);
        QCOMPARE(model->confirms().current()->message, message);
        // The operation ended with its question; nothing opened in the browser.
        QCOMPARE(model->publishing().publishConnectOperationID(), std::nullopt);
        QCOMPARE(model->publishing().publishConnectAuth(), std::nullopt);
        QVERIFY(!model->activity().sheet());
        QCOMPARE(requestCount("POST", startPath), 0);
        QVERIFY(m_browser.opened.isEmpty());
        // The parameters stay for the retry and the reset.
        QCOMPARE(model->publishing().publishConnectParams()->label, u"Acme"_s);
    }

    // Re-authorizing asks first; confirming connects without asking again.
    void theReauthorizeQuestion()
    {
        const auto model = makeModel();
        QVERIFY(signedIn(*model, userA));
        // Live access on site-a makes the connect ask before opening anything.
        m_grants = {grant(u"site-a"_s)};
        connect(*model, acme());
        QTRY_COMPARE(confirmTitle(*model), u"Re-authorize publishing for Acme?"_s);
        const ConfirmRequest question = *model->confirms().current();
        QCOMPARE(question.confirmLabel, u"Re-authorize"_s);
        QCOMPARE(question.cancelLabel, u"Cancel"_s);
        QCOMPARE(question.icon, std::optional(u"globe-app-network"_s));
        QVERIFY(!question.isNotice);
        // The question is neither a notice nor destructive, unlike the reset question later.
        QVERIFY(!question.isDestructive);

        // Confirming carries the same connect on without asking again. One link opens and an
        // operation ID is set.
        model->confirms().confirmCurrent();
        QTRY_COMPARE(m_browser.opened.size(), 1);
        QCOMPARE(confirmTitle(*model), QString());
        QVERIFY(model->publishing().publishConnectOperationID());
        QCOMPARE(model->activity().sheet()->kind, ActivitySheet::Kind::connectingPublishing);
        QCOMPARE(model->activity().sheet()->subject, std::optional(u"Acme"_s));
        QCOMPARE(model->activity().sheet()->note, PublishingFlows::connectNote);
    }

    // --- The consent and its outcome -------------------------------------------------------------

    void outcomes_data()
    {
        // Each row gives the queued verdict, the grants served after it, the caller's site name,
        // the name the site directory should record, the sheet's log and the sheet's outcome.
        QTest::addColumn<QByteArray>("verdict");
        QTest::addColumn<QJsonArray>("grantsAfter");
        QTest::addColumn<std::optional<QString>>("siteName");
        QTest::addColumn<QString>("recordedName");
        QTest::addColumn<QString>("log");
        QTest::addColumn<ActivitySheet::Outcome>("outcome");

        // The single log line expected on success.
        const QString success = u"✓ Publishing connected for Acme.\n"_s;
        // The grants name the landed site, and that name wins over the caller's Acme Site.
        QTest::newRow("landed on another site, named by the grants")
            << granted << QJsonArray{grant(u"site-landed"_s, u"active"_s, u"Landed Site"_s)}
            << std::optional(u"Acme Site"_s) << u"Landed Site"_s << success << ActivitySheet::Outcome::success;
        // The grants carry no name, so the caller's site name is recorded.
        QTest::newRow("landed, named by the caller")
            << granted << QJsonArray{grant(u"site-landed"_s)} << std::optional(u"Acme Site"_s) << u"Acme Site"_s
            << success << ActivitySheet::Outcome::success;
        // Neither the grants nor the caller give a name, so the label Acme is used.
        QTest::newRow("landed, named by the label")
            << granted << QJsonArray{grant(u"site-landed"_s)} << std::optional<QString>() << u"Acme"_s << success
            << ActivitySheet::Outcome::success;
        // The failure log is the store's rejected sentence behind a cross mark.
        QTest::newRow("declined in Webflow") << rejected << QJsonArray() << std::optional(u"Acme Site"_s) << QString()
                                             << u"✕ "_s + PublishAccessStore::rejectedSentence + u'\n'
                                             << ActivitySheet::Outcome::failure;
    }

    void outcomes()
    {
        QFETCH(QByteArray, verdict);
        QFETCH(QJsonArray, grantsAfter);
        QFETCH(std::optional<QString>, siteName);
        QFETCH(QString, recordedName);
        QFETCH(QString, log);
        QFETCH(ActivitySheet::Outcome, outcome);
        const auto model = makeModel();
        QVERIFY(signedIn(*model, userA));
        // A project on site-a. Its mcpName goes into the connect, so a landed grant must move the
        // project.
        const Project project = std::get<Project>(model->projectStore().createProject(u"Acme"_s));
        QVERIFY(!model->projectStore().setSiteId(project.id, u"site-a"_s));

        int connected = 0;
        PublishingFlows::PublishConnectParams params = acme(project.mcpName);
        params.siteName = siteName;
        params.onConnected = [&connected] { ++connected; };
        connect(*model, params);
        // Waits until the consent has opened. The sheet keeps running until an inspection returns
        // a verdict.
        QTRY_COMPARE(m_browser.opened.size(), 1);
        QCOMPARE(model->activity().sheet()->outcome, ActivitySheet::Outcome::running);
        // The grants and the verdict are set before the two-second wait ends, so the first
        // inspection and any grants read it causes already see them.
        m_grants = grantsAfter;
        m_verdicts = {verdict};
        inspect();
        QTRY_COMPARE(model->activity().sheet()->outcome, outcome);

        QCOMPARE(model->activity().sheet()->log, log);
        QCOMPARE(model->publishing().publishConnectOperationID(), std::nullopt);
        const std::optional<SiteRecord> landed = model->siteDirectory().site(u"site-landed"_s);
        const std::optional<QString> projectSite = model->projectStore().projectForMCPName(project.mcpName)->siteId;
        // Success records site-landed with the manual clock's time, moves the project there and
        // calls onConnected once. Failure records nothing and leaves the project on site-a.
        if (outcome == ActivitySheet::Outcome::success) {
            // The landed site is what is recorded, and the project follows it there.
            QVERIFY(landed);
            QCOMPARE(landed->name, recordedName);
            QCOMPARE(landed->publishingConnectedAt, std::optional(m_clock.now()));
            QCOMPARE(projectSite, std::optional(u"site-landed"_s));
            QCOMPARE(connected, 1);
        } else {
            QVERIFY(!landed);
            QCOMPARE(projectSite, std::optional(u"site-a"_s));
            QCOMPARE(connected, 0);
        }
    }

    // A newer connect cancels the one waiting in the browser. The older one writes nothing more,
    // not even into its own sheet; the review of its cancellation writes only into the sheet that
    // connect opened, and says in a notice what that sheet can no longer show.
    void aSupersededConnect_data()
    {
        // Each row gives whether the backend confirms the older connect's cancellation, whether
        // another sheet is opened over the older one, the older sheet's expected log and outcome,
        // and the notice left once the newer question goes.
        QTest::addColumn<bool>("cancelConfirmed");
        QTest::addColumn<bool>("otherSheetOnTop");
        QTest::addColumn<QString>("olderLog");
        QTest::addColumn<ActivitySheet::Outcome>("olderOutcome");
        QTest::addColumn<QString>("notice");

        // No operation is behind the older sheet any more: it ends rather than stay running.
        QTest::newRow("cancelled, its sheet still shown")
            << true << false << PublishingFlows::cancelledReview + u'\n' << ActivitySheet::Outcome::failure
            << QString();
        // Unconfirmed, with its sheet still shown: the sheet ends with a warning asking for
        // review.
        QTest::newRow("unconfirmed, its sheet still shown")
            << false << false << PublishingFlows::needsReviewMessage + u'\n'
            << ActivitySheet::Outcome::warning << QString();
        // With another sheet on top, a confirmed cancellation leaves everything untouched and
        // needs no notice.
        QTest::newRow("cancelled, another sheet on top")
            << true << true << QString() << ActivitySheet::Outcome::running << QString();
        // Unconfirmed, with another sheet on top: the sheet cannot show it, so a notice does.
        QTest::newRow("unconfirmed, another sheet on top")
            << false << true << QString() << ActivitySheet::Outcome::running
            << u"Publishing authorization needs review"_s;
    }

    void aSupersededConnect()
    {
        QFETCH(bool, cancelConfirmed);
        QFETCH(bool, otherSheetOnTop);
        QFETCH(QString, olderLog);
        QFETCH(ActivitySheet::Outcome, olderOutcome);
        QFETCH(QString, notice);
        const auto model = makeModel();
        QVERIFY(signedIn(*model, userA));
        m_cancelConfirmed = cancelConfirmed;
        // The cancellation settles only once the newer connect has asked its question and ended.
        m_cancelGate = std::make_shared<ReplyGate>();

        // The older connect reaches the browser. Its sheet and operation are kept for the
        // comparisons later.
        connect(*model, acme());
        QTRY_COMPARE(m_browser.opened.size(), 1);
        const ActivitySheet older = *model->activity().sheet();
        const QUuid olderOperation = *model->publishing().publishConnectOperationID();
        std::optional<QUuid> other;
        // A sheet of another kind is opened over the older connect's sheet, for the rows where the
        // review must leave the top sheet alone.
        if (otherSheetOnTop)
            other = model->activity().open(ActivitySheet::Kind::authorizing, u"Authorizing webflow-beta"_s,
                                           u"webflow-beta"_s, u"A browser window will open."_s);

        // The newer connect finds the site live and stops at its question.
        m_grants = {grant(u"site-a"_s)};
        PublishingFlows::PublishConnectParams newer = acme();
        newer.label = u"Acme again"_s;
        // A different label lets the newer question's title tell the two connects apart.
        connect(*model, newer);
        QTRY_COMPARE(confirmTitle(*model), u"Re-authorize publishing for Acme again?"_s);
        // The newer connect has ended at its question, while the older operation waits in the
        // cancellation list.
        QCOMPARE(model->publishing().publishConnectOperationID(), std::nullopt);
        QVERIFY(model->publishing().publishCancellationOperationIDs().contains(olderOperation));
        // An unconfirmed cancellation leaves a receipt, which the backend's record then settles.
        m_truth = {QJsonObject{{u"operation_id"_s, UuidText::format(olderOperation)}, {u"phase"_s, u"cancelled"_s}}};

        // The older connect wakes to find itself cancelled: its store call returns nothing.
        m_verdicts = {granted};
        // The queued granted verdict is what the older inspection receives. The check of
        // site-landed below shows nothing was recorded from it.
        inspect();
        // The cancel answer is held at the gate until the test opens it, so it settles only after
        // the newer question is up.
        QTRY_COMPARE(m_cancelGate->held(), 1);
        m_cancelGate->open();
        // The cancellation leaves the list once it is settled, after exactly one cancel request.
        QTRY_VERIFY(model->publishing().publishCancellationOperationIDs().isEmpty());
        QCOMPARE(requestCount("POST", cancelPath), 1);
        QVERIFY(!model->siteDirectory().site(u"site-landed"_s));

        const ActivitySheet shown = *model->activity().sheet();
        if (other) {
            // The sheet on top is not the older connect's: the review leaves it alone.
            QCOMPARE(shown.id, *other);
            QCOMPARE(shown.log, QString());
            QCOMPARE(shown.outcome, ActivitySheet::Outcome::running);
        } else {
            QCOMPARE(shown.id, older.id);
            QCOMPARE(shown.log, olderLog);
            QCOMPARE(shown.outcome, olderOutcome);
        }
        // Dismissing the newer connect's question lets the queued notice come up, when a row
        // expects one.
        model->confirms().dismissConfirm(); // the question of the newer connect
        QCOMPARE(confirmTitle(*model), notice);
        // The unresolved cancellations empty in every row, whether the backend confirmed them or
        // they were settled through its record of phases.
        QTRY_VERIFY(model->publishAccess().unresolvedOAuthCancellations().isEmpty());
    }

    // A cancellation notice that arrives while a connect runs waits for it, and shows once the
    // connect has ended and nothing else is up.
    void aNoticeWaitsForTheRunningConnect_data()
    {
        // Whether the running connect is cancelled before its grants read lands, or ends with its
        // question.
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("the connect ends with its question, then that goes") << false;
        QTest::newRow("the connect is cancelled before anything opens") << true;
    }

    void aNoticeWaitsForTheRunningConnect()
    {
        QFETCH(bool, cancelled);
        const auto model = makeModel();
        QVERIFY(signedIn(*model, userA));
        // The connect's read of the publishing state waits until the test lets it through.
        const auto gate = std::make_shared<ReplyGate>();
        FakeBackend::Reply live = FakeBackend::Reply::json(200, QJsonArray{grant(u"site-a"_s)});
        live.gate = gate;
        // The grants path gets a scripted reply that carries the gate, so the connect's read waits
        // on it.
        m_fake->script("GET", grantsPath, live);
        connect(*model, acme());
        // The connect is now held partway through its check, with an operation running.
        QTRY_COMPARE(gate->held(), 1);
        QVERIFY(model->publishing().publishConnectOperationID());

        CloudSide &cloud = model->cloud();
        const OAuthCancellationNotice notice{userA, QUuid::createUuid(), OAuthCancellationNotice::Kind::NeedsReview};
        // A notice presented while a connect runs is queued rather than displayed, and no question
        // comes up.
        cloud.presentOAuthCancellationNotice(notice);
        QCOMPARE(cloud.queuedOAuthCancellationNotice(), std::optional(notice));
        QVERIFY(!cloud.displayedOAuthCancellationNotice());
        QCOMPARE(confirmTitle(*model), QString());

        if (cancelled) {
            model->publishing().cancelConnectFor(QUuid::createUuid());
        } else {
            // Releasing the read lets the connect find live access and ask its question.
            gate->open();
            // The connect ends with its question, and the notice waits behind that in turn.
            QTRY_COMPARE(confirmTitle(*model), u"Re-authorize publishing for Acme?"_s);
            QCOMPARE(model->publishing().publishConnectOperationID(), std::nullopt);
            QCOMPARE(cloud.queuedOAuthCancellationNotice(), std::optional(notice));
            // Dismissing the question is what lets the queued notice show.
            model->confirms().dismissConfirm();
        }
        // In both rows the connect has ended, and the notice has moved from the queue to display
        // with its title shown.
        QCOMPARE(model->publishing().publishConnectOperationID(), std::nullopt);
        QCOMPARE(cloud.displayedOAuthCancellationNotice(), std::optional(notice));
        QVERIFY(!cloud.queuedOAuthCancellationNotice());
        QCOMPARE(confirmTitle(*model), u"Publishing authorization needs review"_s);
        // The cancelled connect's read still lands, and the connect ends without a word.
        gate->open();
        QTRY_VERIFY(!model->publishAccess().isChecking());
        QCOMPARE(confirmTitle(*model), u"Publishing authorization needs review"_s);
    }

    // Cancel on the sheet stops the connect at once; its review finds the sheet ended.
    void cancellingTheSheet()
    {
        const auto model = makeModel();
        QVERIFY(signedIn(*model, userA));
        connect(*model, acme());
        QTRY_COMPARE(m_browser.opened.size(), 1);
        // cancelActivity takes the sheet's ID.
        const QUuid sheet = model->activity().sheet()->id;

        // Cancelling ends the operation and marks the sheet failed at once, without waiting for
        // the backend. One cancel request follows and settles.
        model->activity().cancelActivity(sheet);
        QCOMPARE(model->publishing().publishConnectOperationID(), std::nullopt);
        QCOMPARE(model->publishing().publishConnectAuth(), std::nullopt);
        QCOMPARE(model->activity().sheet()->outcome, ActivitySheet::Outcome::failure);
        QTRY_VERIFY(model->publishing().publishCancellationOperationIDs().isEmpty());
        QCOMPARE(requestCount("POST", cancelPath), 1);

        // The inspection that was already waiting still runs on the virtual clock. Its granted
        // verdict is dropped, and the sheet keeps only its two cancel lines.
        m_verdicts = {granted};
        inspect();
        QTRY_COMPARE(model->publishAccess().activeConnectOperationID(), std::nullopt);
        QCOMPARE(model->activity().sheet()->log, u"✕ Cancelling…\n✕ Cancelled.\n"_s);
        QCOMPARE(model->activity().sheet()->outcome, ActivitySheet::Outcome::failure);
        QVERIFY(!model->siteDirectory().site(u"site-landed"_s));
        // The retry runs the same connect again.
        QVERIFY(model->publishing().publishConnectParams());
        model->publishing().retryPublishingConnect();
        QTRY_COMPARE(m_browser.opened.size(), 2);
    }

    // A change of signed-in user takes the running connect with it: cancelled at the backend,
    // forgotten here, and nothing it learns later is recorded for the new account.
    void anAccountChangeEndsTheConnect()
    {
        const auto model = makeModel();
        QVERIFY(signedIn(*model, userA));
        connect(*model, acme());
        QTRY_COMPARE(m_browser.opened.size(), 1);
        QVERIFY(model->publishing().publishConnectOperationID());

        // Switching to userB ends the connect here immediately.
        model->cloud().applyCloudAuthChange(userB);
        QCOMPARE(model->publishing().publishConnectOperationID(), std::nullopt);
        QCOMPARE(model->publishing().publishConnectAuth(), std::nullopt);
        // The cancellation is not kept for review under the new account, yet the cancel request
        // still goes out to the backend.
        QVERIFY(model->publishing().publishCancellationOperationIDs().isEmpty());
        QTRY_COMPARE(requestCount("POST", cancelPath), 1);

        // The old inspection still runs. Its verdict records no site and raises no question for
        // userB.
        m_verdicts = {granted};
        inspect();
        QTRY_VERIFY(model->publishAccess().connectContexts().isEmpty());
        QVERIFY(!model->siteDirectory().site(u"site-landed"_s));
        QVERIFY(!model->confirms().current());
    }

    // --- Disconnect ------------------------------------------------------------------------------

    void disconnectOutcomes_data()
    {
        // Each row gives the backend's disconnect reply, which project stands on the site, any
        // recovery that project already has, the expected notice, the project's issue afterwards,
        // and whether the site loses its publishing mark.
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("project"); ///< "named", "by site", "by connection" or none
        QTest::addColumn<std::optional<Project::IssueRecovery>>("priorRecovery");
        QTest::addColumn<QString>("notice"); ///< its title, then its message after a line break
        QTest::addColumn<std::optional<QString>>("issue");
        QTest::addColumn<bool>("siteCleared");

        // A 409 with the revocation_pending code. Its error text is carried into the notice or
        // into the project's issue.
        const FakeBackend::Reply pending = FakeBackend::Reply::json(
            409, QJsonObject{{u"code"_s, u"revocation_pending"_s}, {u"error"_s, u"Cleanup runs at Webflow."_s}});
        // disconnected is false and alreadyDisconnected is absent, so the disconnect is not
        // confirmed.
        const FakeBackend::Reply unconfirmed = FakeBackend::Reply::json(200, QJsonObject{{u"disconnected"_s, false}});
        const FakeBackend::Reply done = FakeBackend::Reply::json(200, QJsonObject{{u"disconnected"_s, true}});
        // alreadyDisconnected counts as done, just like a confirmed disconnect.
        const FakeBackend::Reply already = FakeBackend::Reply::json(
            200, QJsonObject{{u"disconnected"_s, false}, {u"alreadyDisconnected"_s, true}});
        const auto retry = std::optional(Project::IssueRecovery::retryPublishingDisconnect);
        const std::optional<Project::IssueRecovery> noRecovery;
        const std::optional<QString> noIssue;

        // Without a project the outcome shows as a notice. For example, the pending reply gives
        // the title "Publishing disabled; cleanup pending" with the backend's text as its message.
        QTest::newRow("revocation pending, no project")
            << pending << QString() << noRecovery << u"Publishing disabled; cleanup pending\nCleanup runs at Webflow."_s << noIssue << true;
        // With a project, whether named or found by site or through the site's connections, the
        // same outcome goes onto that project's issue instead, and no notice shows.
        QTest::newRow("revocation pending, the named project")
            << pending << u"named"_s << noRecovery << QString()
            << std::optional(u"Publishing is disabled while revocation cleanup is pending. Cleanup runs at Webflow."_s)
            << true;
        QTest::newRow("revocation pending, the project on the site")
            << pending << u"by site"_s << noRecovery << QString()
            << std::optional(u"Publishing is disabled while revocation cleanup is pending. Cleanup runs at Webflow."_s)
            << true;
        QTest::newRow("revocation pending, the project whose connection verifies the site")
            << pending << u"by connection"_s << noRecovery << QString()
            << std::optional(u"Publishing is disabled while revocation cleanup is pending. Cleanup runs at Webflow."_s)
            << true;
        // An unconfirmed disconnect keeps the site's mark.
        QTest::newRow("failed, no project") << unconfirmed << QString() << noRecovery
                                            << u"Couldn't confirm publishing disconnect\nWebflow did not confirm disconnect."_s << noIssue << false;
        QTest::newRow("failed, the named project")
            << unconfirmed << u"named"_s << noRecovery << QString()
            << std::optional(u"Couldn't confirm publishing disconnect. Webflow did not confirm disconnect."_s) << false;
        // A confirmed disconnect clears an issue whose recovery was a disconnect retry.
        QTest::newRow("disconnected, a retry issue goes")
            << done << u"named"_s << retry << QString() << noIssue << true;
        QTest::newRow("already disconnected, a retry issue goes")
            << already << u"by site"_s << retry << QString() << noIssue << true;
        // An issue with a different recovery is left as it was.
        QTest::newRow("disconnected, an issue of the site stays")
            << done << u"named"_s << std::optional(Project::IssueRecovery::verifySite) << QString()
            << std::optional(u"Prior issue"_s) << true;
        QTest::newRow("disconnected, no project") << done << QString() << noRecovery << QString() << noIssue << true;
    }

    void disconnectOutcomes()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, project);
        QFETCH(std::optional<Project::IssueRecovery>, priorRecovery);
        QFETCH(QString, notice);
        QFETCH(std::optional<QString>, issue);
        QFETCH(bool, siteCleared);
        // The site is known, and verified by the connection of the project to come.
        putFile(m_home->appDataDir() + u"/sites.json"_s,
                R"([{"id":"site-a","name":"Acme Site","connections":["webflow-acme"]}])");
        const auto model = makeModel();
        QVERIFY(signedIn(*model, userA));
        m_disconnectReply = reply;
        // The site starts marked as connected, so siteCleared shows whether the outcome removed
        // the mark.
        QVERIFY(!model->siteDirectory().markPublishingConnected(u"site-a"_s, u"Acme Site"_s));
        // A project on another site comes first: only the one on this site is concerned.
        const Project elsewhere = std::get<Project>(model->projectStore().createProject(u"Other"_s));
        QVERIFY(!model->projectStore().setSiteId(elsewhere.id, u"site-other"_s));
        std::optional<QString> mcpName;
        if (!project.isEmpty()) {
            const Project onSite = std::get<Project>(model->projectStore().createProject(u"Acme"_s));
            // The by-connection project gets no site ID. It can be found only through the
            // connections listed for site-a in sites.json.
            if (project != u"by connection")
                QVERIFY(!model->projectStore().setSiteId(onSite.id, u"site-a"_s));
            if (priorRecovery)
                QVERIFY(!model->projectStore().setIssue(u"Prior issue"_s, onSite.mcpName, priorRecovery));
            // Only the named row passes mcpName; the other rows must find the project from the
            // site.
            if (project == u"named")
                mcpName = onSite.mcpName;
        }

        bool done = false;
        // The coroutine sets done when the disconnect returns. Its references stay valid because
        // the test waits for done before it leaves.
        [](AppModel &model, std::optional<QString> mcpName, bool &done) -> QCoro::Task<> {
            co_await model.publishing().disconnectPublishing(u"site-a"_s, mcpName);
            done = true;
        }(*model, mcpName, done);
        QTRY_VERIFY(done);

        QCOMPARE(requestCount("POST", disconnectPath), 1);
        const std::optional<ConfirmRequest> shown = model->confirms().current();
        // Joins title and message with a line break, or gives an empty string when nothing is
        // shown, to match the notice column.
        QCOMPARE(shown ? shown->title + u'\n' + shown->message : QString(), notice);
        if (shown) {
            QVERIFY(shown->isNotice);
            QCOMPARE(shown->icon, std::optional(u"cloud-off"_s));
        }
        if (!project.isEmpty()) {
            const Project after = *model->projectStore().projectForMCPName(u"webflow-acme"_s);
            QCOMPARE(after.issue, issue);
            // A new issue on a project with no earlier recovery gets the disconnect retry as its
            // recovery.
            if (issue && !priorRecovery)
                QCOMPARE(after.issueRecovery, std::optional(Project::IssueRecovery::retryPublishingDisconnect));
        }
        // The project on the other site is left with no issue.
        QCOMPARE(model->projectStore().projectForMCPName(elsewhere.mcpName)->issue, std::nullopt);
        QCOMPARE(!model->siteDirectory().site(u"site-a"_s)->publishingConnectedAt, siteCleared);
    }

    // Nobody signed in: nothing is sent and nothing shown. The refusal while revocation is
    // pending needs the publishing state read, and retries the cleanup for the same site.
    void disconnectGuards()
    {
        // There is a stored session, but no cloud auth has been applied. Here that counts as
        // nobody signed in, so the disconnect sends nothing and shows nothing.
        const auto model = makeModel();
        bool done = false;
        [](AppModel &model, bool &done) -> QCoro::Task<> {
            co_await model.publishing().disconnectPublishing(u"site-a"_s, std::nullopt);
            done = true;
        }(*model, done);
        QTRY_VERIFY(done);
        QCOMPARE(requestCount("POST", disconnectPath), 0);
        QCOMPARE(confirmTitle(*model), QString());

        // Before sign-in, and before any grants read, nothing is refused.
        QVERIFY(!model->publishing().refuseWhileRevocationPending(u"site-a"_s, u"Acme"_s, QString()));
        QVERIFY(signedIn(*model, userA));
        QVERIFY(!model->siteDirectory().markPublishingConnected(u"site-a"_s, u"Acme Site"_s));
        m_grants = {grant(u"site-a"_s, u"revocation_pending"_s)};
        bool read = false;
        // refresh reads the grants, which now show site-a as revocation_pending.
        [](AppModel &model, bool &read) -> QCoro::Task<> { read = co_await model.publishAccess().refresh(); }(*model,
                                                                                                              read);
        QTRY_VERIFY(read);
        // An empty site or a different site is not refused. Only site-a, whose grant is pending,
        // is refused, with a Retry Cleanup question.
        QVERIFY(!model->publishing().refuseWhileRevocationPending(QString(), u"Acme"_s, QString()));
        QVERIFY(!model->publishing().refuseWhileRevocationPending(u"site-b"_s, u"Beta"_s, QString()));
        QVERIFY(model->publishing().refuseWhileRevocationPending(u"site-a"_s, u"Acme"_s, QString()));
        QCOMPARE(model->confirms().current()->confirmLabel, u"Retry Cleanup"_s);
        // Confirming retries the disconnect for site-a. The default confirmed reply completes it
        // and clears the site's mark.
        model->confirms().confirmCurrent();
        QTRY_COMPARE(requestCount("POST", disconnectPath), 1);
        QCOMPARE(m_fake->requests("POST", disconnectPath).first().json().value("siteId"_L1).toString(), u"site-a"_s);
        QTRY_VERIFY(!model->siteDirectory().site(u"site-a"_s)->publishingConnectedAt);
    }

    // --- Reset -----------------------------------------------------------------------------------

    void resetThenReconnect_data()
    {
        // Whether the reset comes from a connect or from the banner, whether the acknowledgement
        // succeeds, and the question expected after the reset is confirmed.
        QTest::addColumn<bool>("fromConnect");
        QTest::addColumn<bool>("acknowledges");
        QTest::addColumn<QString>("after");

        // After a connect the reset returns to that connect, and live access asks to re-authorize.
        QTest::newRow("after a connect: asked again, live access") << true << true
                                                                  << u"Re-authorize publishing for Acme?"_s;
        // From the banner, with no connect behind it, the reset ends with a ready notice.
        QTest::newRow("from the banner before any connect") << false << true << u"Ready to reconnect"_s;
        // A failed acknowledgement ends with its own question and keeps the attempts.
        QTest::newRow("the acknowledgement fails") << true << false << u"Couldn't reset publishing access"_s;
    }

    void resetThenReconnect()
    {
        QFETCH(bool, fromConnect);
        QFETCH(bool, acknowledges);
        QFETCH(QString, after);
        const auto model = makeModel();
        QVERIFY(signedIn(*model, userA));
        m_acknowledges = acknowledges;
        // Live access on site-a, so a connect resumed after the reset asks to re-authorize.
        m_grants = {grant(u"site-a"_s)};

        // Nothing to reset: no offer, even with parameters of an earlier connect.
        model->publishing().offerWebflowConnectionReset();
        QCOMPARE(confirmTitle(*model), QString());

        // An attempt whose provider is quorvane, so the reset message names Quorvane.
        m_recoveryAttempts = {QJsonObject{{u"state"_s, attemptState},
                                          {u"created_at"_s, u"2026-01-09T08:00:00Z"_s},
                                          {u"provider"_s, u"quorvane"_s}}};
        // Either the connect's own check finds the attempt, or a refresh reads it before the
        // banner's offer.
        if (fromConnect) {
            connect(*model, acme());
        } else {
            bool read = false;
            [](AppModel &model, bool &read) -> QCoro::Task<> { read = co_await model.publishAccess().refresh(); }(
                *model, read);
            QTRY_VERIFY(read);
            model->publishing().offerWebflowConnectionReset();
        }
        QTRY_COMPARE(confirmTitle(*model), u"Reset the Webflow connection"_s);
        const ConfirmRequest reset = *model->confirms().current();
        // The reset question is destructive, unlike the re-authorize question.
        QVERIFY(reset.isDestructive);
        QCOMPARE(reset.confirmLabel, u"I've Removed It"_s);
        QVERIFY(reset.message.startsWith(u"Webflow may have created an authorization for Quorvane that"_s));

        model->confirms().confirmCurrent();
        QTRY_COMPARE(confirmTitle(*model), after);
        QCOMPARE(requestCount("POST", acknowledgePath), 1);
        // The attempts are empty exactly when the acknowledgement succeeded.
        QCOMPARE(model->publishAccess().oauthRecoveryAttempts().isEmpty(), acknowledges);
        // No link opens at any point during the reset.
        QVERIFY(m_browser.opened.isEmpty());
        if (fromConnect && acknowledges) {
            // The reconnect is the same connect, and re-authorizing opens the consent.
            model->confirms().confirmCurrent();
            QTRY_COMPARE(m_browser.opened.size(), 1);
            QCOMPARE(model->activity().sheet()->title, u"Connecting publishing for Acme"_s);
        }
    }

    // --- Error report ----------------------------------------------------------------------------

    void theErrorReportNamesTheAccount_data()
    {
        // The cached profile email (empty when there is none) and the log text the report carries,
        // if any.
        QTest::addColumn<QString>("profile");
        QTest::addColumn<std::optional<QString>>("logTail");

        QTest::newRow("a cached profile, with the sheet's log") << u"ada@example.com"_s
                                                                << std::optional(u"✕ It failed\n"_s);
        QTest::newRow("a cached profile, no log") << u"ada@example.com"_s << std::optional<QString>();
        QTest::newRow("no profile") << QString() << std::optional<QString>();
    }

    void theErrorReportNamesTheAccount()
    {
        QFETCH(QString, profile);
        QFETCH(std::optional<QString>, logTail);
        // The profile is cached in account.json so the report can name the account.
        const auto model = makeModel(userA, true, profile);
        // A single recorded error, which the report sends as its only event.
        model->errorLog().record(u"add"_s, u"Registering webflow-acme failed."_s, m_clock.now());

        if (logTail)
            model->publishing().sendErrorReportWithLog(*logTail);
        else
            model->publishing().sendErrorReport();
        QTRY_COMPARE(model->errorLog().reportState(), ErrorLog::ReportState::Sent);

        QCOMPARE(m_gateway->requests().size(), 1);
        const QJsonObject body = m_gateway->requests().first().json();
        // The email field is present only when a profile is cached. When it is absent, the value
        // comparison reads it as an empty string.
        QCOMPARE(body.value("email"_L1).toString(), profile);
        QCOMPARE(body.contains("email"_L1), !profile.isEmpty());
        // log_tail carries the sheet's text when the report is sent with a log, and reads as empty
        // otherwise. No note is ever added.
        QCOMPARE(body.value("log_tail"_L1).toString(), logTail.value_or(QString()));
        QVERIFY(!body.contains("note"_L1));
        QCOMPARE(body.value("events"_L1).toArray().size(), 1);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_PublishingFlows)
#include "tst_PublishingFlows.moc"
