// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "account/AccountModel.h"
#include "account/SignInErrors.h"
#include "model/ErrorLog.h"
#include "support/FakeBackend.h"
#include "support/ManualClock.h"
#include "support/MemorySystemLog.h"
#include "support/MemorySessionStorage.h"
#include "support/QuotedSecret.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include <sys/stat.h>
#include <time.h>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;
using Kind = AccountModel::SessionKind;
using Step = AccountModel::PhaseKind;

// Registering these types with the meta-type system is what lets them be data columns in the _data
// slots below, and be read back with QFETCH. That includes the optional sentence columns and the
// scripted replies.
Q_DECLARE_METATYPE(AccountModel::SessionKind)
Q_DECLARE_METATYPE(AccountModel::PhaseKind)
Q_DECLARE_METATYPE(FakeBackend::Reply)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A SystemLog that drops every line, so the ErrorLog built on it in init keeps its events for the
// tests to read without sending anything further. serverRepliesCarryNoSecretOut swaps in a
// MemorySystemLog when it needs the system lines too.
class QuietSystemLog final : public SystemLog
{
public:
    // Both the area and the message are discarded.
    void error(const QString &, const QString &) override {}
};

// Two fixed users. The cache documents written below carry kUserA's ID upper-cased and without
// braces as their ownerID, and the ownerID comparisons below build that same spelling from kUserA.
const QUuid kUserA = QUuid::fromString(QStringLiteral("3f2b8c1e-5d4a-4e8f-9a7b-1c2d3e4f5a6b"));
const QUuid kUserB = QUuid::fromString(QStringLiteral("9c8d7e6f-1a2b-4c3d-8e9f-0a1b2c3d4e5f"));
// The path the fake serves the profiles table on. Requests to it are counted by method: GET for
// profile reads and PATCH for opt-in updates.
const QString kProfilesPath = QStringLiteral("/rest/v1/profiles");

// A row in the server's snake_case spelling, which differs from the cache's "marketingOptIn". Both
// users get the same id of 1, and init stores the rows in m_rows for the fake to serve.
QJsonObject profileRow(const QString &email, bool optIn)
{
    return {{QStringLiteral("email"), email}, {QStringLiteral("marketing_opt_in"), optIn}, {QStringLiteral("id"), 1}};
}

// Yields an empty array when the file cannot be opened. A missing cache therefore compares equal
// to QByteArray(), which several checks rely on after a sign-out.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How many timers of this process run on the boot-time clock.
int bootClockTimers()
{
    // On Linux, the fdinfo of a timerfd has a "clockid: N" line, with N the clock's numeric id
    // from time.h. Other descriptors have no such line, so only boot-clock timers match.
    const QString clock = QStringLiteral("clockid: %1\n").arg(CLOCK_BOOTTIME);
    const QDir descriptors(QStringLiteral("/proc/self/fdinfo"));
    int count = 0;
    // Reads the fdinfo entry of every descriptor the process holds open at this moment, so the
    // count is a snapshot.
    for (const QString &name : descriptors.entryList(QDir::Files)) {
        if (QString::fromLatin1(readFile(descriptors.filePath(name))).contains(clock))
            ++count;
    }
    // 0 means no boot-clock timer is open, which retryPauseKeepsCountingWhileTheMachineSleeps
    // requires both before the pause and after it.
    return count;
}

// Creates the parent folders first. That is how a cache can be written into an app data folder
// that does not yet exist, and how writing "<cache>/inside" puts a folder where the cache file
// belongs.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A short write counts as a failure too. qFatal aborts the whole run instead of failing one
    // test, since nothing after a missing fixture would mean anything.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

// Each slot gets fresh fixtures from init: a temporary home, a fake backend, an in-memory session
// store, a manual clock and an ErrorLog. Models are built with makeModel, and async calls are
// driven to completion with QCoro::waitFor. ReplyGate holds a scripted answer back until the test
// opens it, which is how the races below are staged.
class tst_AccountModel : public QObject
{
    Q_OBJECT

private:
    // The temporary home whose app data folder holds account.json and any backups beside it.
    std::unique_ptr<TempHome> m_home;
    // Scripted replies are used once each, in order; after that the fake answers from its tables.
    // profileReadRetries shows this: one scripted failure leaves the second read to succeed.
    std::unique_ptr<FakeBackend> m_fake;
    std::unique_ptr<MemorySessionStorage> m_storage;
    std::unique_ptr<ManualClock> m_clock;
    // Declared before m_log, so it is destroyed after the ErrorLog that init builds from it.
    std::unique_ptr<QuietSystemLog> m_systemLog;
    std::unique_ptr<ErrorLog> m_log;
    /// The profile rows of each user, as the "profiles" table's access rules give them.
    QHash<QUuid, QJsonObject> m_rows;
    /// The pauses the model asked for, and what it showed while pausing.
    QList<std::chrono::milliseconds> m_pauses;
    // One pair per recorded pause: whether a profile load was under way, and the phase shown at
    // that moment.
    QList<std::pair<bool, Step>> m_stateDuringPauses;
    // Points at the model makeModel built last, and the pause hook reads it. It must therefore
    // name a live model whenever a recorded pause runs, and cleanup clears it.
    AccountModel *m_current = nullptr;
    /// Where the model's backend is, when not the fake; and what it is told of the network.
    QUrl m_backendURL;
    // Left null by init and handed to the environment unchanged. Only failedLookup gives it a
    // value.
    std::function<bool()> m_networkUp;
    /// The model waits its pauses out itself instead of reporting them.
    bool m_realPauses = false;

    // The model gets the manual clock, the test's ErrorLog, the in-memory session store and a 3 s
    // request timeout. With configured false, no BackendConfiguration is passed at all, which is
    // the "no backend" case of firstSessionState and signOutWithoutBackend.
    std::unique_ptr<AccountModel> makeModel(bool configured = true)
    {
        AccountModel::Environment environment;
        environment.clock = m_clock.get();
        environment.errorLog = m_log.get();
        environment.sessionStorage = m_storage.get();
        environment.requestTimeout = 3000ms;
        environment.networkUp = m_networkUp;
        // Unless a test asks for real waiting, each pause is recorded and ends at once. A retry
        // therefore costs no wall time, and the test can check the durations requested (300 ms,
        // then 600 ms).
        if (!m_realPauses) {
            // The QPointer argument is ignored here, so a recorded pause never depends on the
            // object it names.
            environment.pause = [this](std::chrono::milliseconds pause, QPointer<QObject>) -> QCoro::Task<> {
                m_pauses.append(pause);
                m_stateDuringPauses.append({m_current->isLoadingProfile(), m_current->phaseKind()});
                co_return;
            };
        }
        // When configured, the fake's URL is used unless m_backendURL was set, which failedLookup
        // does to reach an unresolvable host.
        std::optional<BackendConfiguration> configuration;
        if (configured)
            configuration = BackendConfiguration{m_backendURL.isEmpty() ? m_fake->url() : m_backendURL,
                                                 FakeBackend::publishableKey};
        auto model = std::make_unique<AccountModel>(configuration, std::move(environment));
        // Repointed on every call. In sessionStates a second model is built, and any pause
        // recorded from then on reads that newer model's state.
        m_current = model.get();
        return model;
    }

    // Unreadable caches are copied beside this file as account-unreadable-<seconds>.json, named
    // from the manual clock's seconds since the epoch; the tests build that name to look for them.
    QString cachePath() const { return m_home->appDataDir() + QStringLiteral("/account.json"); }

    // The areas the tests read are account-session, account-cache, account.send, account.verify
    // and account.opt-in.
    QList<ErrorEvent> events(const QString &area) const
    {
        QList<ErrorEvent> matching;
        for (const ErrorEvent &event : m_log->events()) {
            if (event.area == area)
                matching.append(event);
        }
        return matching;
    }

    /// Signs in as the given user through the code sheet.
    void signIn(AccountModel &model, const QUuid &user, bool optIn = false)
    {
        // The fake issues sessions for this user. The code goes to the email in the user's row, so
        // the profile read afterwards matches the email used to sign in.
        m_fake->userId = user;
        m_fake->userEmail = m_rows.value(user).value(QLatin1StringView("email")).toString();
        QCoro::waitFor(model.sendCode(m_fake->userEmail, optIn));
        QCOMPARE(model.phaseKind(), Step::CodeSent);
        // The fake accepts validCode. verifyCode runs the whole completion, including the profile
        // read, its retry pause and any opt-in update, before waitFor returns.
        QCoro::waitFor(model.verifyCode(FakeBackend::validCode));
    }

    // A missing or unparsable cache gives an empty object, so value("ownerID") is then an empty
    // string.
    QJsonObject cachedDocument() const { return QJsonDocument::fromJson(readFile(cachePath())).object(); }

private slots:
    // Each slot starts clean. Both users' rows exist and neither has opted in.
    void init()
    {
        m_home = std::make_unique<TempHome>();
        m_fake = std::make_unique<FakeBackend>();
        m_storage = std::make_unique<MemorySessionStorage>();
        m_clock = std::make_unique<ManualClock>();
        m_systemLog = std::make_unique<QuietSystemLog>();
        m_log = std::make_unique<ErrorLog>(*m_systemLog);
        m_rows = {{kUserA, profileRow(QStringLiteral("ada@example.com"), false)},
                  {kUserB, profileRow(QStringLiteral("bob@example.com"), false)}};
        // The profiles table is answered live from m_rows. A test can change a row in the middle
        // of a run, as optInKeepsAReadThatLandedMeanwhile does with the email, and a user without
        // a row gets an empty array.
        m_fake->setUserTable(QStringLiteral("profiles"), [this](const QUuid &user) {
            return m_rows.contains(user) ? QJsonArray{m_rows.value(user)} : QJsonArray{};
        });
        // These are reset by hand because the fields outlive the test slots, and individual tests
        // change them.
        m_pauses.clear();
        m_stateDuringPauses.clear();
        m_backendURL.clear();
        m_networkUp = nullptr;
        m_realPauses = false;
    }

    // m_current is cleared first so that no pause hook can reach a destroyed model. The fake and
    // the home go next; the remaining fixtures are replaced by the next init.
    void cleanup()
    {
        m_current = nullptr;
        m_fake.reset();
        m_home.reset();
    }

    // The columns are: whether a backend is configured, the cache file's bytes (empty means no
    // file), whether a stored session exists, and the session kind, profile presence and count of
    // account-session lines expected after start.
    void firstSessionState_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QByteArray>("cache");
        QTest::addColumn<bool>("storedSession");
        QTest::addColumn<Kind>("state");
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<int>("sessionLines");

        // The current layout: version 1 with an ownerID (kUserA's), and the profile nested under
        // "profile".
        const QByteArray owned =
            R"({"version":1,"ownerID":"3F2B8C1E-5D4A-4E8F-9A7B-1C2D3E4F5A6B","profile":{"email":"ada@example.com","marketingOptIn":false,"fetchedAt":790171200}})";
        // The older layout, with the profile's fields at the top level and no version or owner. It
        // still loads a profile but yields no cacheOwnerID.
        const QByteArray bare = R"({"email":"ada@example.com","marketingOptIn":true,"fetchedAt":790171200})";
        // Without a backend, start leaves TemporarilyUnavailable and no profile, even though the
        // file exists. The row's expected cacheOwnerID is empty for that reason.
        QTest::newRow("no configuration: cache not even read") << false << owned << true << Kind::TemporarilyUnavailable << false << 0;
        QTest::newRow("cached profile and stored session") << true << owned << true << Kind::Checking << true << 0;
        // A profile without a stored session gives ReauthenticationRequired and exactly one
        // account-session line, whose text is checked below.
        QTest::newRow("cached profile, no stored session") << true << owned << false << Kind::ReauthenticationRequired << true << 1;
        QTest::newRow("older layout, no stored session") << true << bare << false << Kind::ReauthenticationRequired << true << 1;
        QTest::newRow("nothing cached, stored session") << true << QByteArray() << true << Kind::Checking << false << 0;
        // With no cache and no stored session the model is simply SignedOut, and nothing is
        // logged.
        QTest::newRow("nothing at all") << true << QByteArray() << false << Kind::SignedOut << false << 0;
    }

    void firstSessionState()
    {
        QFETCH(bool, configured);
        QFETCH(QByteArray, cache);
        QFETCH(bool, storedSession);
        QFETCH(Kind, state);
        QFETCH(bool, hasProfile);
        QFETCH(int, sessionLines);

        // Nothing is written for the empty rows, so those rows start with no file at all.
        if (!cache.isEmpty())
            writeFile(cachePath(), cache);
        // The stored session is built from a reply the fake issued, dated at the manual clock's
        // now, and kept under the client's session key.
        if (storedSession)
            m_storage->items.insert(BackendClient::sessionKey,
                                    BackendSession::fromAuthReply(m_fake->issueSession(), m_clock->now())->toStored());
        const auto model = makeModel(configured);
        QCoro::waitFor(model->start());

        QCOMPARE(model->sessionKind(), state);
        QCOMPARE(model->hasProfile(), hasProfile);
        // The phase follows the profile alone: SignedIn whenever a cached profile loaded, even
        // while the session kind is still Checking.
        QCOMPARE(model->phaseKind(), hasProfile ? Step::SignedIn : Step::SignedOut);
        QCOMPARE(events(QStringLiteral("account-session")).size(), sessionLines);
        if (sessionLines)
            QCOMPARE(events(QStringLiteral("account-session")).first().message,
                     QStringLiteral("Cached account profile present; stored authentication session missing. "
                                    "Sign in again on this computer."));
        // start never rewrites or migrates the file; the older layout stays as written.
        QCOMPARE(readFile(cachePath()), cache);
        // No backup or temporary file appears beside the cache, so the app data folder holds at
        // most the one file.
        QCOMPARE(QDir(m_home->appDataDir()).entryList(QDir::Files).size(), cache.isEmpty() ? 0 : 1);
        // Only a versioned document names an owner. In this data only "owned" starts with
        // {"version", and an unconfigured model reports no owner even for it.
        QCOMPARE(model->cacheOwnerID(), cache.startsWith(R"({"version")") && configured ? std::optional<QUuid>(kUserA)
                                                                                        : std::optional<QUuid>());
    }

    // A version 2 document is one this model cannot use. It is copied to a dated backup, the cache
    // is marked not writable, and cacheUnsupportedSentence is reported. The file itself is left
    // byte-for-byte alone through sign-in and sign-out.
    void unusableCacheIsKeptThroughSignInAndSignOut()
    {
        const QByteArray content =
            R"({"version":2,"profile":{"email":"ada@example.com","marketingOptIn":false,"fetchedAt":1}})";
        writeFile(cachePath(), content);

        const auto model = makeModel();
        QCoro::waitFor(model->start());
        QVERIFY(!model->cacheWritable());
        QCOMPARE(model->persistenceIssue(), std::optional<QString>(AccountModel::cacheUnsupportedSentence));
        QVERIFY(!model->hasProfile());
        QCOMPARE(model->phaseKind(), Step::SignedOut);
        // The backup's name uses the manual clock's seconds, which have not moved since the model
        // was built.
        const QString backup = m_home->appDataDir()
            + QStringLiteral("/account-unreadable-%1.json").arg(m_clock->now().toSecsSinceEpoch());
        QCOMPARE(readFile(backup), content);
        // A successful backup logs nothing in account-cache; failedBackupIsRecorded covers the
        // failing case.
        QCOMPARE(events(QStringLiteral("account-cache")).size(), 0);

        signIn(*model, kUserA);
        QCOMPARE(model->phaseKind(), Step::SignedIn);
        // Sign-in does not overwrite the unusable file while the cache is not writable.
        QCOMPARE(readFile(cachePath()), content);
        QVERIFY(QCoro::waitFor(model->signOut()));
        QCOMPARE(readFile(cachePath()), content);
        // The issue stays reported after sign-out, because the file is still there.
        QCOMPARE(model->persistenceIssue(), std::optional<QString>(AccountModel::cacheUnsupportedSentence));
    }

    void unreadableCacheIsPassedOverAndReplaced_data()
    {
        QTest::addColumn<QString>("inPlace");
        QTest::addColumn<std::optional<QString>>("issueAfterSignIn");
        // Root reads through permission bits, so a FIFO and a folder stand in for a file nobody
        // can read. A FIFO is replaced by the first write; a folder cannot be, and that write's
        // own failure is what the user hears.
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << std::optional<QString>();
        // In the folder case the sign-in's write fails, and its sentence becomes the persistence
        // issue.
        QTest::newRow("a folder") << QStringLiteral("folder")
                                  << std::optional<QString>(QStringLiteral("Account status could not be cached for offline use."));
    }

    void unreadableCacheIsPassedOverAndReplaced()
    {
        QFETCH(QString, inPlace);
        QFETCH(std::optional<QString>, issueAfterSignIn);
        // mkfifo needs the parent folder to exist; writeFile creates it in the folder case.
        QDir().mkpath(m_home->appDataDir());
        // A FIFO with no writer never gives the model a readable file.
        if (inPlace == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(cachePath()).constData(), 0600), 0);
        else
            writeFile(cachePath() + QStringLiteral("/inside"), "{}");

        const auto model = makeModel();
        QCoro::waitFor(model->start());
        // Nothing was preserved, and nothing says so.
        QVERIFY(model->cacheWritable());
        QCOMPARE(model->persistenceIssue(), std::optional<QString>());
        QVERIFY(!model->hasProfile());
        QCOMPARE(model->phaseKind(), Step::SignedOut);
        // Nothing readable was found, so no dated backup is made.
        QVERIFY(!QFileInfo::exists(m_home->appDataDir()
                                   + QStringLiteral("/account-unreadable-%1.json").arg(m_clock->now().toSecsSinceEpoch())));
        QCOMPARE(events(QStringLiteral("account-cache")).size(), 0);

        signIn(*model, kUserA);
        QCOMPARE(model->phaseKind(), Step::SignedIn);
        QCOMPARE(model->persistenceIssue(), issueAfterSignIn);
        // In the FIFO case the first write replaced the FIFO with a regular file holding the
        // signed-in profile.
        if (!issueAfterSignIn)
            QCOMPARE(PersistedAccount::decode(readFile(cachePath()))->profile, *model->profile());
        QVERIFY(QCoro::waitFor(model->signOut()));
        // Sign-out removes the file the model itself wrote.
        if (!issueAfterSignIn)
            QVERIFY(!QFileInfo::exists(cachePath()));
    }

    // An unusable version 7 cache, with a folder already sitting at the backup's name, so the copy
    // fails. The failure is logged by the time the constructor returns, without start, and the
    // cache is still not writable.
    void failedBackupIsRecorded()
    {
        writeFile(cachePath(), R"({"version":7})");
        QVERIFY(QDir().mkpath(m_home->appDataDir()
                              + QStringLiteral("/account-unreadable-%1.json").arg(m_clock->now().toSecsSinceEpoch())));
        const auto model = makeModel();
        const QList<ErrorEvent> lines = events(QStringLiteral("account-cache"));
        QCOMPARE(lines.size(), 1);
        // Only the prefix is checked, since the rest of the message comes from the file operation
        // that failed.
        QVERIFY(lines.first().message.startsWith(QStringLiteral("backup failed: ")));
        QVERIFY(!model->cacheWritable());
    }

    // Walks the sign-in: send a code, verify it, read the profile, write the opt-in and cache the
    // result. It checks the requests made and each phase on the way.
    void signInByCode()
    {
        const auto model = makeModel();
        QCoro::waitFor(model->start());
        QList<AccountModel::Phase> phases;
        // Every phase change is recorded, so the exact sequence can be compared below.
        connect(model.get(), &AccountModel::phaseChanged, this, [&] { phases.append(model->phase()); });

        // The email is sent trimmed and lower-cased, with create_user true and the opt-in as user
        // metadata.
        QCoro::waitFor(model->sendCode(QStringLiteral("  Ada@Example.COM \n"), true));
        QCOMPARE(m_fake->requests("POST", QStringLiteral("/auth/v1/otp")).first().json(),
                 (QJsonObject{{QStringLiteral("email"), QStringLiteral("ada@example.com")},
                              {QStringLiteral("create_user"), true},
                              {QStringLiteral("data"), QJsonObject{{QStringLiteral("marketing_opt_in"), true}}}}));
        // The send time is the manual clock's now; prepareSignInForgetsOldCodes measures the
        // code's age from it.
        QCOMPARE(model->codeSentAt(), std::optional<QDateTime>(m_clock->now()));
        // The opt-in stays pending until it has been written to the row.
        QCOMPARE(model->pendingOptIn(), std::optional<bool>(true));

        // The manual clock does not move during sign-in, so the profile's fetchedAt equals this
        // moment.
        const QDateTime signedInAt = m_clock->now();
        // Surrounding whitespace, a tab included, is trimmed before the code is sent.
        QCoro::waitFor(model->verifyCode(QStringLiteral(" 123456\t")));
        QCOMPARE(m_fake->requests("POST", QStringLiteral("/auth/v1/verify")).first().json().value(QLatin1StringView("token")),
                 QJsonValue(FakeBackend::validCode));

        // Four phases in order: SendingCode, CodeSent and Verifying (both carrying the email),
        // then SignedIn.
        QCOMPARE(phases, (QList<AccountModel::Phase>{{Step::SendingCode, {}},
                                                     AccountModel::Phase::codeSent(QStringLiteral("ada@example.com")),
                                                     AccountModel::Phase::verifying(QStringLiteral("ada@example.com")),
                                                     {Step::SignedIn, {}}}));
        QCOMPARE(model->cloudSessionState(), AccountModel::CloudSessionState::authenticated(kUserA));
        QCOMPARE(model->profile(), std::optional<AccountProfile>(AccountProfile{QStringLiteral("ada@example.com"), true, signedInAt}));
        QCOMPARE(model->cacheOwnerID(), std::optional<QUuid>(kUserA));
        // The pending opt-in is cleared once the PATCH succeeds.
        QCOMPARE(model->pendingOptIn(), std::optional<bool>());
        QCOMPARE(model->lastError(), std::optional<QString>());
        QVERIFY(!model->isLoadingProfile());

        // The opt-in went to the user's row, and the cache holds the read's time with the opt-in.
        const auto updates = m_fake->requests("PATCH", kProfilesPath);
        QCOMPARE(updates.size(), 1);
        // The update is filtered by the user's id, written without braces.
        QCOMPARE(updates.first().query, QStringLiteral("id=eq.") + kUserA.toString(QUuid::WithoutBraces));
        QCOMPARE(updates.first().body, QByteArray(R"({"marketing_opt_in":true})"));
        const QJsonObject cached = cachedDocument();
        // The cache records the owner upper-cased and without braces.
        QCOMPARE(cached.value(QLatin1StringView("ownerID")).toString(), kUserA.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(PersistedAccount::decode(readFile(cachePath()))->profile, *model->profile());
        // A clean sign-in logs no event in any area.
        QCOMPARE(m_log->events().size(), 0);
    }

    // The columns are: whether the failure is at verify rather than send, the scripted reply, the
    // sentence the user sees, and the message kept in the log.
    void signInFailures_data()
    {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("logged");

        // A dropped reply closes the connection without answering.
        FakeBackend::Reply dropped;
        dropped.drop = true;
        // A lost connection shows SignInErrors::noConnection, while the log keeps the network
        // error's text.
        QTest::newRow("send, connection lost") << false << dropped << SignInErrors::noConnection
                                               << QStringLiteral("The network connection was lost.");
        // A refusal's own message is shown and logged as the server wrote it.
        QTest::newRow("send, refused by the server")
            << false
            << FakeBackend::authError(429, QStringLiteral("over_email_send_rate_limit"),
                                      QStringLiteral("email rate limit exceeded"))
            << QStringLiteral("email rate limit exceeded") << QStringLiteral("email rate limit exceeded");
        // An expired code is shown as codeMismatch, and the log keeps the server's own wording.
        QTest::newRow("verify, expired code")
            << true
            << FakeBackend::authError(403, QStringLiteral("otp_expired"), QStringLiteral("Token has Expired or is invalid"))
            << SignInErrors::codeMismatch << QStringLiteral("Token has Expired or is invalid");
        QTest::newRow("verify, connection lost") << true << dropped << SignInErrors::noConnection
                                                 << QStringLiteral("The network connection was lost.");
        // The token after "Bearer" is replaced with a ‹redacted› marker in both the sentence and
        // the log.
        const QString secretRefused = QStringLiteral("Bearer \u2039redacted\u203A was refused");
        QTest::newRow("send, the server's message carries a secret")
            << false
            << FakeBackend::authError(400, QStringLiteral("bad_jwt"), QStringLiteral("Bearer eyJabc.def was refused"))
            << secretRefused << secretRefused;
        // The expected text is 500 characters (the 6 of "<html>" and 494 x's) followed by an
        // ellipsis. The 8 MB page is cut to that length everywhere it is shown.
        const QString page = QStringLiteral("<html>") + QString(494, u'x') + QStringLiteral("\u2026");
        QTest::newRow("verify, an error page of 8 MB")
            << true << FakeBackend::Reply{502, "<html>" + QByteArray(8 * 1024 * 1024, 'x')} << page << page;
        // Any other refusal is passed through as the server's message.
        QTest::newRow("verify, anything else")
            << true << FakeBackend::authError(500, QStringLiteral("unexpected_failure"), QStringLiteral("Database error saving new user"))
            << QStringLiteral("Database error saving new user") << QStringLiteral("Database error saving new user");
    }

    void signInFailures()
    {
        QFETCH(bool, verify);
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, sentence);
        QFETCH(QString, logged);

        // Send failures are scripted on /auth/v1/otp, verify failures on /auth/v1/verify.
        const QString path = verify ? QStringLiteral("/auth/v1/verify") : QStringLiteral("/auth/v1/otp");
        // Qt sends again once over a fresh connection when a kept one closes without an answer.
        m_fake->script("POST", path, reply);
        if (reply.drop)
            m_fake->script("POST", path, reply);

        const auto model = makeModel();
        QCoro::waitFor(model->start());
        if (verify) {
            QCoro::waitFor(model->sendCode(QStringLiteral("ada@example.com"), false));
            QCoro::waitFor(model->verifyCode(FakeBackend::validCode));
            // A failed verify keeps CodeSent with the email, so the user can enter the code again.
            QCOMPARE(model->phase(), AccountModel::Phase::codeSent(QStringLiteral("ada@example.com")));
        } else {
            QCoro::waitFor(model->sendCode(QStringLiteral("ada@example.com"), true));
            // A failed send returns to SignedOut. The chosen opt-in is kept and no send time is
            // set.
            QCOMPARE(model->phaseKind(), Step::SignedOut);
            QCOMPARE(model->pendingOptIn(), std::optional<bool>(true));
            QCOMPARE(model->codeSentAt(), std::optional<QDateTime>());
        }
        QCOMPARE(model->lastError(), std::optional<QString>(sentence));
        const QString area = verify ? QStringLiteral("account.verify") : QStringLiteral("account.send");
        // Exactly one event, in the area of the step that failed.
        QCOMPARE(m_log->events().size(), 1);
        QCOMPARE(m_log->events().first().area, area);
        QCOMPARE(m_log->events().first().message, logged);
    }

    void serverRepliesCarryNoSecretOut_data()
    {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<FakeBackend::Reply>("reply");
        // %CODE% is the code just sent; %ACCESS% and %REFRESH% are the stored session's tokens (in
        // the spellings QuotedSecret names).
        const auto refusal = [](const QString &message) {
            // A validation refusal whose message carries the placeholders; the test fills them in
            // with the real secrets.
            return FakeBackend::authError(400, QStringLiteral("validation_failed"), message);
        };
        QTest::newRow("send: an access token quoted in free text")
            << false << refusal(QStringLiteral("session \"%ACCESS%\" is not valid"));
        QTest::newRow("send: a bare access_token parameter")
            << false << refusal(QStringLiteral("refused access_token=%ACCESS% for this request"));
        QTest::newRow("send: a refresh token in a form body")
            << false << refusal(QStringLiteral("bad body grant_type=refresh_token&refresh_token=%REFRESH%"));
        QTest::newRow("send: a URL-encoded JSON member")
            << false << refusal(QStringLiteral("payload %7B%22refresh_token%22%3A%22%REFRESH%%22%7D was refused"));
        QTest::newRow("send: a refresh token in single quotes")
            << false << refusal(QStringLiteral("token '%REFRESH%' was revoked"));
        QTest::newRow("send: tokens in an old-style description")
            << false
            << FakeBackend::Reply::json(400, QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_grant")},
                                                         {QStringLiteral("error_description"),
                                                          QStringLiteral("%ACCESS% / %REFRESH% revoked")}});
        QTest::newRow("verify: the code quoted in free text")
            << true << FakeBackend::authError(403, QStringLiteral("otp_expired"), QStringLiteral("Token \"%CODE%\" has expired"));
        QTest::newRow("verify: the code after a word")
            << true << refusal(QStringLiteral("code %CODE% was already used"));
        // A body that is not JSON at all, quoting all three secrets raw.
        QTest::newRow("verify: a page that is no JSON")
            << true << FakeBackend::Reply{502, "<html>code %CODE% session %ACCESS% refresh %REFRESH%</html>"};
        // The same secrets escaped or encoded: the reply's JSON is decoded before its text is shown.
        const auto rawRefusal = [](const QByteArray &message) {
            // The JSON is built by hand so that the escape sequences reach the model exactly as
            // written. The model decodes the JSON before showing any of its text.
            return FakeBackend::Reply{400, "{\"code\":400,\"error_code\":\"validation_failed\",\"msg\":\"" + message + "\"}"};
        };
        // The access token appears JSON-escaped inside the message.
        QTest::newRow("send: an access token JSON-escaped")
            << false << rawRefusal("session \\\"%ACCESS:json%\\\" is not valid");
        QTest::newRow("send: a refresh token unicode-escaped") << false << rawRefusal("token %REFRESH:unicode% was revoked");
        QTest::newRow("send: a refresh token percent-encoded in an address")
            << false << rawRefusal("see https://h.example/r?t=%REFRESH:url%");
        QTest::newRow("send: an encoded JSON member with an escape in it")
            << false << rawRefusal("payload %7B%22session%22%3A%22%ACCESS:jsonurl%%22%7D was refused");
        QTest::newRow("verify: the code unicode-escaped") << true << rawRefusal("code %CODE:unicode% was already used");
        // Secrets the client never held (the last two of `secrets`): another token of the
        // account, a code the server names on the request.
        QTest::newRow("send: a refresh token the client does not hold")
            << false << refusal(QStringLiteral("Invalid Refresh Token: v1.Kq3xZ9mT2pLwRs"));
        // The server names a code the client never sent; it is the last entry of secrets and must
        // still not appear.
        QTest::newRow("send: a code named in the refusal")
            << false << FakeBackend::authError(403, QStringLiteral("otp_expired"), QStringLiteral("Token 482913 has expired"));
        QTest::newRow("verify: a refresh token the client does not hold")
            << true << refusal(QStringLiteral("Invalid Refresh Token: v1.Kq3xZ9mT2pLwRs"));
        // A non-JSON page whose secrets are already encoded, so no decoding step brings them back
        // to plain form.
        QTest::newRow("verify: a page that is no JSON, encoded")
            << true << FakeBackend::Reply{502, "<p>session %ACCESS:url% refresh %REFRESH:json% code %CODE:unicode%</p>"};
    }

    void serverRepliesCarryNoSecretOut()
    {
        // Whatever a server quotes back of the request's secrets, in whatever words, reaches
        // neither the system log, nor a kept event, nor the sentence the user reads.
        QFETCH(bool, verify);
        QFETCH(FakeBackend::Reply, reply);
        // A local system log whose lines are kept, so the one line written can be searched too.
        // m_log is rebuilt over it.
        MemorySystemLog systemLog;
        m_log = std::make_unique<ErrorLog>(systemLog);
        // These characters change under URL, percent and JSON escaping, so every encoded spelling
        // of a token differs from its plain form.
        m_fake->tokenTail = QStringLiteral("/+=");
        const QJsonObject session = m_fake->issueSession();
        // Storing the session makes the model hold these exact access and refresh tokens.
        m_storage->items.insert(BackendClient::sessionKey, BackendSession::fromAuthReply(session, m_clock->now())->toStored());
        // The first three are secrets the client holds: the code, the access token and the refresh
        // token. The last two never reach the client.
        const QStringList secrets{FakeBackend::validCode, session.value(QLatin1StringView("access_token")).toString(),
                                  session.value(QLatin1StringView("refresh_token")).toString(),
                                  QStringLiteral("v1.Kq3xZ9mT2pLwRs"), QStringLiteral("482913")};
        // Each placeholder, in whichever spelling QuotedSecret recognises, is replaced by its
        // secret.
        reply.body = QuotedSecret::filledIn(reply.body, QStringLiteral("CODE"), secrets.at(0));
        reply.body = QuotedSecret::filledIn(reply.body, QStringLiteral("ACCESS"), secrets.at(1));
        reply.body = QuotedSecret::filledIn(reply.body, QStringLiteral("REFRESH"), secrets.at(2));
        m_fake->script("POST", verify ? QStringLiteral("/auth/v1/verify") : QStringLiteral("/auth/v1/otp"), reply);

        const auto model = makeModel();
        QCoro::waitFor(model->start());
        QCoro::waitFor(model->sendCode(QStringLiteral("ada@example.com"), false));
        if (verify)
            QCoro::waitFor(model->verifyCode(FakeBackend::validCode));

        // Each reply here is a failure, so an error sentence must exist.
        QVERIFY(model->lastError());
        QCOMPARE(systemLog.lines.size(), 1);
        QCOMPARE(m_log->events().size(), 1);
        // The three places a server's text can reach are the system line, the kept event and the
        // sentence the user reads.
        const QStringList shown{systemLog.lines.first(), m_log->events().first().message, *model->lastError()};
        // Every secret is checked in every text. On failure the offending text is printed.
        for (const QString &secret : secrets) {
            for (const QString &text : shown)
                QVERIFY2(!QuotedSecret::quotes(text, secret), qPrintable(text));
        }
        // Cleared while the model still exists.
        m_current = nullptr;
    }

    void failedLookup_data()
    {
        QTest::addColumn<bool>("networkUp");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("logged");
        // The network error's text is shown as is when a network exists but the host is unknown.
        const QString unknownHost = QStringLiteral("A server with the specified hostname could not be found.");
        // With no network, the user sees noConnection and the log says the connection appears to
        // be offline.
        QTest::newRow("no network") << false << SignInErrors::noConnection
                                    << QStringLiteral("The network connection appears to be offline.");
        QTest::newRow("a network, an unknown host") << true << unknownHost << unknownHost;
    }

    void failedLookup()
    {
        // Without a network Qt fails at the name lookup: that is the offline case, not a missing server.
        QFETCH(bool, networkUp);
        QFETCH(QString, sentence);
        QFETCH(QString, logged);
        // The .invalid top-level name is reserved and never resolves, so the lookup always fails.
        m_backendURL = QUrl(QStringLiteral("http://quorvane-test.invalid"));
        // The model asks this to decide whether a failed lookup means it is offline.
        m_networkUp = [networkUp] { return networkUp; };
        const auto model = makeModel();
        QCoro::waitFor(model->start());
        QCoro::waitFor(model->sendCode(QStringLiteral("ada@example.com"), false));
        QCOMPARE(model->phaseKind(), Step::SignedOut);
        QCOMPARE(model->lastError(), std::optional<QString>(sentence));
        QCOMPARE(events(QStringLiteral("account.send")).size(), 1);
        QCOMPARE(events(QStringLiteral("account.send")).first().message, logged);
    }

    // A send is held at the fake while the sign-in is reset. Its late refusal must leave no error,
    // no phase change and no event.
    void answerAfterResetIsDropped()
    {
        const auto model = makeModel();
        QCoro::waitFor(model->start());
        FakeBackend::Reply slow = FakeBackend::authError(429, QStringLiteral("x"), QStringLiteral("too many"));
        // The gate is shared between the fake, which waits on it, and the test, which opens it.
        const auto gate = std::make_shared<ReplyGate>();
        slow.gate = gate;
        m_fake->script("POST", QStringLiteral("/auth/v1/otp"), slow);
        // The task has started and is waiting on the gated reply; it is only driven to completion
        // after the reset.
        auto request = model->sendCode(QStringLiteral("ada@example.com"), false);
        model->resetSignIn();
        gate->open();
        QCoro::waitFor(std::move(request));
        QCOMPARE(model->phaseKind(), Step::SignedOut);
        QCOMPARE(model->lastError(), std::optional<QString>());
        QCOMPARE(m_log->events().size(), 0);
    }

    void signOut_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("server confirms with 204") << true;
        QTest::newRow("server unreachable") << false;
    }

    // Sign-out always clears local state. It returns true only when the server confirmed the
    // logout.
    void signOut()
    {
        QFETCH(bool, reachable);
        const auto model = makeModel();
        QCoro::waitFor(model->start());
        signIn(*model, kUserA);
        QVERIFY(QFile::exists(cachePath()));
        // With the fake no longer listening, the logout request cannot reach it.
        if (!reachable)
            m_fake->stopListening();

        QCOMPARE(QCoro::waitFor(model->signOut()), reachable);
        const QString notRevoked =
            QStringLiteral("Signed out on this computer. The server couldn't be reached, so the session wasn't revoked.");
        // An unreachable server leaves a sentence saying the session was not revoked.
        QCOMPARE(model->lastError(), reachable ? std::optional<QString>() : std::optional<QString>(notRevoked));
        QVERIFY(!QFile::exists(cachePath()));
        QVERIFY(!model->hasProfile());
        QCOMPARE(model->cacheOwnerID(), std::optional<QUuid>());
        QCOMPARE(model->phaseKind(), Step::SignedOut);
        QCOMPARE(model->sessionKind(), Kind::SignedOut);
        QVERIFY(!model->signingOut());
        // The stored session is removed from the session store in both cases.
        QVERIFY(!m_storage->items.contains(BackendClient::sessionKey));
        if (reachable)
            QCOMPARE(m_fake->requests("POST", QStringLiteral("/auth/v1/logout")).size(), 1);
    }

    // The columns are the cache bytes written before sign-out, and whether sign-out should remove
    // the file.
    void signOutWithoutBackend_data()
    {
        QTest::addColumn<QByteArray>("cache");
        QTest::addColumn<bool>("removed");
        QTest::newRow("nothing cached") << QByteArray() << true;
        // A version 1 file is removed even though it was never read.
        QTest::newRow("this release's file: removed")
            << QByteArray(R"({"version":1,"profile":{"email":"ada@example.com","marketingOptIn":false,"fetchedAt":1}})") << true;
        // Never read, so never found to be another release's: the sign-out must not lose it.
        QTest::newRow("a newer release's file: kept")
            << QByteArray(R"({"version":2,"profile":{"email":"ada@example.com","marketingOptIn":false,"fetchedAt":1}})") << false;
        // A file in no known layout is kept, just as a newer release's file is.
        QTest::newRow("a file in no layout: kept") << QByteArray(R"({"profiles":[]})") << false;
    }

    void signOutWithoutBackend()
    {
        QFETCH(QByteArray, cache);
        QFETCH(bool, removed);
        if (!cache.isEmpty())
            writeFile(cachePath(), cache);
        // No backend and no start call, so the cache is never read before sign-out.
        const auto model = makeModel(false);
        QVERIFY(QCoro::waitFor(model->signOut()));
        // A removed file reads back as empty.
        QCOMPARE(readFile(cachePath()), removed ? QByteArray() : cache);
        QCOMPARE(model->sessionKind(), Kind::SignedOut);
        // Starting a sign-in without a backend reports backendUnavailableSentence.
        model->prepareSignIn();
        QCOMPARE(model->lastError(), std::optional<QString>(AccountModel::backendUnavailableSentence));
        // With no backend, a profile read returns false.
        QVERIFY(!QCoro::waitFor(model->fetchProfile()));
    }

    void profileReadRetries_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<Step>("phase");
        // One failed read is followed by a successful retry. Two failures leave ProfilePending.
        QTest::newRow("first read fails") << 1 << Step::SignedIn;
        QTest::newRow("both reads fail") << 2 << Step::ProfilePending;
    }

    void profileReadRetries()
    {
        QFETCH(int, failures);
        QFETCH(Step, phase);
        // Each scripted failure answers exactly one read, in order.
        for (int i = 0; i < failures; ++i)
            m_fake->script("GET", kProfilesPath, FakeBackend::postgrestError(503, QStringLiteral("PGRST000"), QStringLiteral("down")));
        const auto model = makeModel();
        QCoro::waitFor(model->start());
        signIn(*model, kUserA);

        // One 300 ms pause between the two reads, whatever the second read's outcome.
        QCOMPARE(m_pauses, QList<std::chrono::milliseconds>{300ms});
        // While it waits the sign-in is still being completed.
        QCOMPARE(m_stateDuringPauses, (QList<std::pair<bool, Step>>{{true, Step::Verifying}}));
        QCOMPARE(model->phaseKind(), phase);
        QVERIFY(!model->isLoadingProfile());
        QCOMPARE(m_fake->requests("GET", kProfilesPath).size(), 2);
        // The session stays Authenticated even when the profile could not be read.
        QCOMPARE(model->sessionKind(), Kind::Authenticated);
        if (phase == Step::SignedIn)
            return;

        // ProfilePending shows profileNotLoadedSentence and logs nothing.
        QCOMPARE(model->lastError(), std::optional<QString>(AccountModel::profileNotLoadedSentence));
        QVERIFY(!model->hasProfile());
        QCOMPARE(m_log->events().size(), 0);
        // A reload is a single read with no pause: the pause count stays 1 and the read count goes
        // to 3.
        QCoro::waitFor(model->reloadProfile());
        QCOMPARE(m_pauses.size(), 1);
        QCOMPARE(m_fake->requests("GET", kProfilesPath).size(), 3);
        QCOMPARE(model->phaseKind(), Step::SignedIn);
        QCOMPARE(model->lastError(), std::optional<QString>());
    }

    void retryPauseKeepsCountingWhileTheMachineSleeps()
    {
        // A QTimer stands still during suspend; only a wait on the boot-time clock goes on counting.
        QCOMPARE(bootClockTimers(), 0);
        m_fake->script("GET", kProfilesPath, FakeBackend::postgrestError(503, QStringLiteral("PGRST000"), QStringLiteral("down")));
        // The model waits its pause out itself here, instead of reporting it to the hook.
        m_realPauses = true;
        const auto model = makeModel();
        QCoro::waitFor(model->start());
        QCoro::waitFor(model->sendCode(QStringLiteral("ada@example.com"), false));
        // The task is kept unfinished, so the timer can be seen while it runs.
        auto verifying = model->verifyCode(FakeBackend::validCode);
        // QTRY polls until the pause's timer appears, so the wait runs on the boot-time clock.
        QTRY_COMPARE(bootClockTimers(), 1);
        QCoro::waitFor(std::move(verifying));
        QCOMPARE(model->phaseKind(), Step::SignedIn);
        QCOMPARE(m_fake->requests("GET", kProfilesPath).size(), 2);
        // The timer is closed once the pause has ended.
        QCOMPARE(bootClockTimers(), 0);
    }

    void pausesDouble()
    {
        // Four failures: sign-in uses two of them (its read and its single retry), which leaves
        // two.
        for (int i = 0; i < 4; ++i)
            m_fake->script("GET", kProfilesPath, FakeBackend::postgrestError(503, QStringLiteral("PGRST000"), QStringLiteral("down")));
        const auto model = makeModel();
        signIn(*model, kUserA);
        // Only the pauses asked for from here on are counted.
        m_pauses.clear();
        QCoro::waitFor(model->loadProfileAfterSignIn(3));
        // The two remaining failures are followed by pauses of 300 ms and then 600 ms, and the
        // third read succeeds: 3 reads in all.
        QCOMPARE(m_pauses, (QList<std::chrono::milliseconds>{300ms, 600ms}));
        // With 0 there is a single read and no pause, so the total is 2 + 3 + 1 reads.
        QCoro::waitFor(model->loadProfileAfterSignIn(0));
        QCOMPARE(m_pauses.size(), 2);
        QCOMPARE(m_fake->requests("GET", kProfilesPath).size(), 2 + 3 + 1);
    }

    // The columns are: opt-in chosen at send, opt-in already on the row, PATCH refused, PATCH
    // count, pending opt-in afterwards, and the profile's opt-in.
    void optIn_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("rowOptIn");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("updates");
        QTest::addColumn<std::optional<bool>>("pendingAfter");
        QTest::addColumn<bool>("profileOptIn");

        // Chosen but not yet on the row: one PATCH, after which nothing is pending.
        QTest::newRow("chosen, not yet stored") << true << false << false << 1 << std::optional<bool>() << true;
        // The row already holds true, so no PATCH is sent.
        QTest::newRow("chosen, already stored") << true << true << false << 0 << std::optional<bool>() << true;
        // Not chosen: no PATCH, and the pending value stays false.
        QTest::newRow("not chosen") << false << false << false << 0 << std::optional<bool>(false) << false;
        // A refused PATCH leaves the choice pending and the profile at false, and logs one
        // account.opt-in event.
        QTest::newRow("refused by the backend") << true << false << true << 1 << std::optional<bool>(true) << false;
    }

    void optIn()
    {
        QFETCH(bool, chosen);
        QFETCH(bool, rowOptIn);
        QFETCH(bool, refused);
        QFETCH(int, updates);
        QFETCH(std::optional<bool>, pendingAfter);
        QFETCH(bool, profileOptIn);

        // The row's value is set before sign-in, so the profile read sees it.
        m_rows[kUserA][QStringLiteral("marketing_opt_in")] = rowOptIn;
        if (refused)
            m_fake->script("PATCH", kProfilesPath, FakeBackend::postgrestError(403, QStringLiteral("42501"), QStringLiteral("permission denied")));
        const auto model = makeModel();
        signIn(*model, kUserA, chosen);

        QCOMPARE(model->phaseKind(), Step::SignedIn);
        QCOMPARE(m_fake->requests("PATCH", kProfilesPath).size(), updates);
        QCOMPARE(model->pendingOptIn(), pendingAfter);
        QCOMPARE(model->profile()->marketingOptIn, profileOptIn);
        QCOMPARE(events(QStringLiteral("account.opt-in")).size(), refused ? 1 : 0);
        QVERIFY(!model->applyingOptIn());
        if (!refused)
            return;
        // The next launch settle tries again, even when its read fails.
        m_clock->advance(1000 * 1000);
        // The clock is moved on 1000 s, past the 900 s at which settleLaunch reads again, and that
        // read is made to fail. The pending opt-in is still written: a second PATCH, and the
        // profile shows true.
        m_fake->script("GET", kProfilesPath, FakeBackend::postgrestError(503, QStringLiteral("PGRST000"), QStringLiteral("down")));
        QCoro::waitFor(model->settleLaunch());
        QCOMPARE(m_fake->requests("PATCH", kProfilesPath).size(), 2);
        QVERIFY(model->profile()->marketingOptIn);
        QCOMPARE(model->pendingOptIn(), std::optional<bool>());
    }

    // The opt-in lands on the profile held when the update returns, not on a copy from before.
    void optInKeepsAReadThatLandedMeanwhile()
    {
        // The first PATCH fails, so the opt-in stays pending after sign-in.
        m_fake->script("PATCH", kProfilesPath, FakeBackend::postgrestError(503, QStringLiteral("PGRST000"), QStringLiteral("down")));
        const auto model = makeModel();
        signIn(*model, kUserA, true);
        QCOMPARE(model->pendingOptIn(), std::optional<bool>(true));

        // The second PATCH is held at the fake until the gate opens.
        FakeBackend::Reply slow = FakeBackend::Reply::json(200, QJsonArray{m_rows.value(kUserA)});
        const auto gate = std::make_shared<ReplyGate>();
        slow.gate = gate;
        m_fake->script("PATCH", kProfilesPath, slow);
        // The update is tied to the current account generation.
        auto update = model->applyMarketingOptIn(model->accountGeneration());
        // Wait until the PATCH has reached the fake before changing anything.
        QTRY_COMPARE(m_fake->requests("PATCH", kProfilesPath).size(), 2);
        // While the update is out, the row's email changes, 5 s pass, and a read lands.
        m_rows[kUserA][QStringLiteral("email")] = QStringLiteral("ada.lovelace@example.com");
        m_clock->advance(5000);
        QVERIFY(QCoro::waitFor(model->fetchProfile()));
        gate->open();
        QCoro::waitFor(std::move(update));

        // The result combines the read's email and time with the opt-in.
        const AccountProfile expected{QStringLiteral("ada.lovelace@example.com"), true, m_clock->now()};
        QCOMPARE(model->profile(), std::optional<AccountProfile>(expected));
        QCOMPARE(PersistedAccount::decode(readFile(cachePath()))->profile, expected);
    }

    void settleLaunchRereadsStaleProfiles_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<int>("reads");
        // The boundary is 900 s. At 899 s the profile is kept; at 900 s it is read again.
        QTest::newRow("899 s old: kept") << qint64(899) << 0;
        QTest::newRow("900 s old: read again") << qint64(900) << 1;
    }

    void settleLaunchRereadsStaleProfiles()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(int, reads);
        const auto model = makeModel();
        signIn(*model, kUserA);
        const QList<FakeBackend::Request> before = m_fake->requests("GET", kProfilesPath);
        // The ManualClock is advanced in milliseconds.
        m_clock->advance(ageSeconds * 1000);

        QCoro::waitFor(model->settleLaunch());
        QCOMPARE(m_fake->requests("GET", kProfilesPath).size(), before.size() + reads);
        // Without a new read, fetchedAt stays at the sign-in time, ageSeconds earlier.
        const QDateTime expected = reads ? m_clock->now() : m_clock->now().addSecs(-ageSeconds);
        QCOMPARE(model->profile()->fetchedAt, expected);
        QCOMPARE(PersistedAccount::decode(readFile(cachePath()))->profile.fetchedAt, expected);
        QCOMPARE(model->sessionKind(), Kind::Authenticated);
    }

    void settleLaunchForAnotherUser()
    {
        // A cache owned by kUserA, and a stored session for kUserB.
        writeFile(cachePath(),
                  R"({"version":1,"ownerID":"3F2B8C1E-5D4A-4E8F-9A7B-1C2D3E4F5A6B","profile":{"email":"ada@example.com","fetchedAt":790171200}})");
        m_fake->userId = kUserB;
        m_fake->userEmail = QStringLiteral("bob@example.com");
        m_storage->items.insert(BackendClient::sessionKey,
                                BackendSession::fromAuthReply(m_fake->issueSession(), m_clock->now())->toStored());
        const auto model = makeModel();
        QCoro::waitFor(model->start());
        // start shows the cached profile before the session's user is checked.
        QCOMPARE(model->profile()->email, QStringLiteral("ada@example.com"));

        QCoro::waitFor(model->settleLaunch());
        // settleLaunch replaces the profile with kUserB's row and makes kUserB the cache's owner.
        QCOMPARE(model->profile()->email, QStringLiteral("bob@example.com"));
        QCOMPARE(model->cacheOwnerID(), std::optional<QUuid>(kUserB));
        // The phase is ProfilePending, even though kUserB's profile is now held.
        QCOMPARE(model->phaseKind(), Step::ProfilePending);
        QCOMPARE(cachedDocument().value(QLatin1StringView("ownerID")).toString(),
                 kUserB.toString(QUuid::WithoutBraces).toUpper());
    }

    void settleLaunchOffline()
    {
        const auto model = makeModel();
        signIn(*model, kUserA);
        m_clock->advance(3600 * 1000); // the token needs renewing, and the server is gone
        m_fake->stopListening();
        QCoro::waitFor(model->settleLaunch());
        // A failed renewal against a silent server gives TemporarilyUnavailable, while the cached
        // profile and the SignedIn phase are kept.
        QCOMPARE(model->sessionKind(), Kind::TemporarilyUnavailable);
        QCOMPARE(model->profile()->email, QStringLiteral("ada@example.com"));
        QCOMPARE(model->phaseKind(), Step::SignedIn);
    }

    // Signed in as A, a profile read (or opt-in) is under way when B takes over: whatever A's
    // answer is, B's account stays as B's own operations left it.
    void switchingUsersMidFlight_data()
    {
        // The columns are the method held at the fake, whether kUserB arrives through sign-out and
        // sign-in, and whether the held answer is a failure.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("throughSignOut");
        QTest::addColumn<bool>("answerFails");
        QTest::newRow("read answers after sign-out and sign-in") << QByteArray("GET") << true << false;
        QTest::newRow("read fails after sign-out and sign-in") << QByteArray("GET") << true << true;
        QTest::newRow("read answers after the session changed user") << QByteArray("GET") << false << false;
        QTest::newRow("opt-in answers after sign-out and sign-in") << QByteArray("PATCH") << true << false;
        QTest::newRow("opt-in fails after sign-out and sign-in") << QByteArray("PATCH") << true << true;
        QTest::newRow("opt-in answers after the session changed user") << QByteArray("PATCH") << false << false;
    }

    void switchingUsersMidFlight()
    {
        QFETCH(QByteArray, method);
        QFETCH(bool, throughSignOut);
        QFETCH(bool, answerFails);

        const auto model = makeModel();
        QCoro::waitFor(model->start());
        const bool optIn = method == "PATCH";
        // A failing first PATCH leaves the opt-in pending, so applyMarketingOptIn has something to
        // send again.
        if (optIn)
            m_fake->script("PATCH", kProfilesPath, FakeBackend::postgrestError(503, QStringLiteral("PGRST000"), QStringLiteral("down")));
        signIn(*model, kUserA, optIn);
        QCOMPARE(model->phaseKind(), Step::SignedIn);

        // A PATCH answers with an array of rows, a GET with the row itself.
        FakeBackend::Reply late = answerFails
            ? FakeBackend::postgrestError(503, QStringLiteral("PGRST000"), QStringLiteral("down"))
            : FakeBackend::Reply::json(200, optIn ? QJsonValue(QJsonArray{m_rows.value(kUserA)}) : QJsonValue(m_rows.value(kUserA)));
        const auto gate = std::make_shared<ReplyGate>();
        late.gate = gate;
        m_fake->script(method, kProfilesPath, late);
        // The count before the held request, so the wait below knows when it has arrived.
        const qsizetype sent = m_fake->requests(method, kProfilesPath).size();
        // Both branches must have the same task type. fetchProfile is wrapped in a coroutine
        // lambda that takes the model as a parameter, because parameters are copied into the
        // coroutine frame while the temporary lambda is not kept.
        auto first = optIn ? model->applyMarketingOptIn(model->accountGeneration())
                           : [](AccountModel *m) -> QCoro::Task<> { co_await m->fetchProfile(); }(model.get());
        // Wait until the request is held at the fake.
        QTRY_COMPARE(m_fake->requests(method, kProfilesPath).size(), sent + 1);

        if (throughSignOut) {
            QVERIFY(QCoro::waitFor(model->signOut()));
            signIn(*model, kUserB);
            QCOMPARE(model->phaseKind(), Step::SignedIn);
        } else {
            // The same session, relabelled as kUserB's and applied directly.
            BackendSession session = *m_current->client()->currentSession();
            session.user = {kUserB, QStringLiteral("bob@example.com")};
            model->applyAuthSession(session);
            QVERIFY(!model->hasProfile()); // A's profile is not B's
        }
        // A snapshot of what kUserB's own operations left, to compare after kUserA's answer lands.
        const std::optional<AccountProfile> profileBefore = model->profile();
        const QByteArray cacheBefore = readFile(cachePath());
        // kUserA's answer is released only now.
        gate->open();
        QCoro::waitFor(std::move(first));

        // The session is still kUserB's.
        QCOMPARE(model->cloudSessionState(), AccountModel::CloudSessionState::authenticated(kUserB));
        QCOMPARE(model->profile(), profileBefore);
        QCOMPARE(readFile(cachePath()), cacheBefore);
        // After a real sign-in, kUserB's own profile is cached without an opt-in.
        if (throughSignOut) {
            QCOMPARE(model->cacheOwnerID(), std::optional<QUuid>(kUserB));
            QCOMPARE(model->profile()->email, QStringLiteral("bob@example.com"));
            QVERIFY(!model->profile()->marketingOptIn);
            QCOMPARE(model->phaseKind(), Step::SignedIn);
        }
        // Neither busy flag is left set by the dropped answer.
        QVERIFY(!model->applyingOptIn());
        QVERIFY(!model->isLoadingProfile());
    }

    void signOutDuringSignInCompletion()
    {
        FakeBackend::Reply slow = FakeBackend::Reply::json(200, m_rows.value(kUserA));
        const auto gate = std::make_shared<ReplyGate>();
        slow.gate = gate;
        // The profile read is held, so verify cannot complete.
        m_fake->script("GET", kProfilesPath, slow);
        const auto model = makeModel();
        // No start call is needed before sendCode.
        QCoro::waitFor(model->sendCode(QStringLiteral("ada@example.com"), false));
        auto verify = model->verifyCode(FakeBackend::validCode);
        // Wait until verify has reached the profile read.
        QTRY_COMPARE(m_fake->requests("GET", kProfilesPath).size(), 1);
        // Sign-out completes while the read is still held.
        QVERIFY(QCoro::waitFor(model->signOut()));
        gate->open();
        QCoro::waitFor(std::move(verify));
        // The late read does not sign back in, and no cache is written.
        QCOMPARE(model->phaseKind(), Step::SignedOut);
        QCOMPARE(model->sessionKind(), Kind::SignedOut);
        QVERIFY(!model->hasProfile());
        QVERIFY(!model->isLoadingProfile());
        QVERIFY(!QFile::exists(cachePath()));
    }

    void sessionStates()
    {
        const auto model = makeModel();
        QCoro::waitFor(model->start());
        signIn(*model, kUserA);
        // A session check overtaken by a sign-out leaves the sign-out's state.
        m_clock->advance(3600 * 1000);
        // A renewal is held at the fake, with the clock an hour on so that renewing is needed.
        FakeBackend::Reply slowRenewal = FakeBackend::Reply::json(200, m_fake->issueSession());
        const auto gate = std::make_shared<ReplyGate>();
        slowRenewal.gate = gate;
        m_fake->script("POST", QStringLiteral("/auth/v1/token"), slowRenewal);
        // refreshSession shows Checking at once.
        auto check = model->refreshSession();
        QCOMPARE(model->sessionKind(), Kind::Checking);
        // The sign-out starts while the renewal is out; the renewal's answer comes after.
        QCoro::Task<bool> signingOut = model->signOut();
        gate->open();
        QVERIFY(QCoro::waitFor(std::move(signingOut)));
        // The check finishes after the sign-out and leaves SignedOut.
        QCoro::waitFor(std::move(check));
        QCOMPARE(model->sessionKind(), Kind::SignedOut);

        // A refresh after sign-out reports SignedOut.
        QCOMPARE(QCoro::waitFor(model->refreshSession()).kind, Kind::SignedOut);
        // Applying no session keeps the state SignedOut.
        model->applyAuthSession(std::nullopt);
        QCOMPARE(model->sessionKind(), Kind::SignedOut);

        // Re-entering ReauthenticationRequired asks for a line each time; the log drops the
        // repeat within a minute.
        writeFile(cachePath(), R"({"email":"ada@example.com"})");
        // A second model over an older-layout cache, which has no owner.
        const auto cached = makeModel();
        QCoro::waitFor(cached->start());
        // The first ReauthenticationRequired logs one account-session line.
        cached->applySessionState({Kind::ReauthenticationRequired, {}});
        QCOMPARE(events(QStringLiteral("account-session")).size(), 1);
        cached->applySessionState({Kind::Checking, {}});
        // 61 s is past the one-minute window, so the repeat is logged: 2 lines.
        m_clock->advance(61 * 1000);
        cached->applySessionState({Kind::ReauthenticationRequired, {}});
        QCOMPARE(events(QStringLiteral("account-session")).size(), 2);
        // A cache without an owner keeps its profile for any user.
        cached->applySessionState(AccountModel::CloudSessionState::authenticated(kUserB));
        // A cache with no owner keeps its profile for any user.
        QVERIFY(cached->hasProfile());
    }

    // A profile read whose session renewal is overtaken by a sign-out or a reset does not
    // sign back in.
    void readOvertakenBySignOut_data()
    {
        // The column is true for sign-out and false for reset.
        QTest::addColumn<bool>("signOut");
        QTest::newRow("sign-out") << true;
        QTest::newRow("reset") << false;
    }

    void readOvertakenBySignOut()
    {
        QFETCH(bool, signOut);
        const auto model = makeModel();
        signIn(*model, kUserA);
        // An hour on, so the read must renew the token first.
        m_clock->advance(3600 * 1000);
        FakeBackend::Reply slowRenewal = FakeBackend::Reply::json(200, m_fake->issueSession());
        const auto gate = std::make_shared<ReplyGate>();
        slowRenewal.gate = gate;
        m_fake->script("POST", QStringLiteral("/auth/v1/token"), slowRenewal);
        // The read starts, then waits on the held renewal.
        auto read = model->fetchProfile();
        // A snapshot of the cache, taken before either takeover.
        const QByteArray cache = readFile(cachePath());
        if (signOut) {
            // The sign-out starts while the renewal is out; the renewal's answer comes after.
            QCoro::Task<bool> signingOut = model->signOut();
            gate->open();
            QVERIFY(QCoro::waitFor(std::move(signingOut)));
        } else {
            // A reset does not wait on the renewal.
            model->resetSignIn();
        }
        // The state just after the takeover, which the read must not change.
        const AccountModel::CloudSessionState state = model->cloudSessionState();
        // In the reset case the gate is first opened here; in the sign-out case it is already
        // open.
        gate->open();
        // The read still reports true.
        QVERIFY(QCoro::waitFor(std::move(read)));
        QCOMPARE(model->cloudSessionState(), state);
        // After a reset the state is ReauthenticationRequired and the cache is untouched. After
        // sign-out the file is gone.
        QCOMPARE(model->sessionKind(), signOut ? Kind::SignedOut : Kind::ReauthenticationRequired);
        QCOMPARE(readFile(cachePath()), signOut ? QByteArray() : cache);
    }

    void failedCacheWriteIsReportedThenCleared()
    {
        const auto model = makeModel();
        QVERIFY(QDir().mkpath(cachePath())); // a folder where the file goes makes the write fail
        signIn(*model, kUserA);
        // The write's failure shows cacheWriteFailedSentence and logs one account-cache event. The
        // profile is kept in memory.
        QCOMPARE(model->persistenceIssue(), std::optional<QString>(AccountModel::cacheWriteFailedSentence));
        QCOMPARE(events(QStringLiteral("account-cache")).size(), 1);
        QVERIFY(model->hasProfile());

        // With the folder gone, a direct write succeeds, the issue clears and the owner is
        // recorded.
        QVERIFY(QDir(cachePath()).removeRecursively());
        model->writeCache(*model->profile());
        QCOMPARE(model->persistenceIssue(), std::optional<QString>());
        QCOMPARE(cachedDocument().value(QLatin1StringView("ownerID")).toString(),
                 kUserA.toString(QUuid::WithoutBraces).toUpper());
    }

    void prepareSignInForgetsOldCodes_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<Step>("phase");
        // The code was sent at the clock's start. At 3599 s it is still CodeSent with the opt-in
        // pending; at 3600 s it is dropped.
        QTest::newRow("3599 s") << qint64(3599) << Step::CodeSent;
        QTest::newRow("3600 s") << qint64(3600) << Step::SignedOut;
    }

    void prepareSignInForgetsOldCodes()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(Step, phase);
        const auto model = makeModel();
        QCoro::waitFor(model->sendCode(QStringLiteral("ada@example.com"), true));
        m_clock->advance(ageSeconds * 1000);
        model->prepareSignIn();
        QCOMPARE(model->phaseKind(), phase);
        // Dropping the code also drops the pending opt-in.
        QCOMPARE(model->pendingOptIn(), phase == Step::CodeSent ? std::optional<bool>(true) : std::optional<bool>());
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_AccountModel)
#include "tst_AccountModel.moc"
