// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "OverlayFixture.h"

#include "kit/IconLoader.h"
#include "kit/KitServices.h"
#include "panel/PanelServices.h"
#include "platform/AppInfo.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>

namespace {

// Built on the first call from the resource bundle's directory; every later call returns that same
// loader.
IconLoader &bundleIcons()
{
    // One loader for every engine of the test process; it outlives them all.
    static IconLoader icons(resourceBundle().directory());
    return icons;
}

// Matches the whole word, case-sensitively, against the six phase names; any other string,
// including an empty one, gives nullopt, which newPageStatus turns into Observing.
std::optional<PageStatusPhase> phaseNamed(const QString &name)
{
    const QList<std::pair<QString, PageStatusPhase>> names = {
        {"authorizing", PageStatusPhase::Authorizing}, {"observing", PageStatusPhase::Observing},
        {"active", PageStatusPhase::Active},           {"paused", PageStatusPhase::Paused},
        {"disabling", PageStatusPhase::Disabling},     {"attention", PageStatusPhase::Attention}};
    for (const auto &[text, phase] : names)
        if (text == name)
            return phase;
    return std::nullopt;
}

} // namespace

OverlayFixture::OverlayFixture(QObject *parent)
    : QObject(parent)
    , m_fake(std::make_unique<FakeBackend>())
    , m_stores(std::make_unique<StoreFixture>())
{
    // The fake user's row, with the id written without braces; whatever UUID is asked for, the
    // profiles table answers with this one row until newAccount replaces it.
    const QJsonObject row{{"id", m_fake->userId.toString(QUuid::WithoutBraces)}, {"email", m_fake->userEmail},
                          {"marketing_opt_in", false}};
    m_fake->setUserTable(QStringLiteral("profiles"), [row](const QUuid &) { return QJsonArray{row}; });
}

OverlayFixture::~OverlayFixture()
{
    // The queues, accounts, stores and directory go before the sessions, logs and folders they use.
    const QObjectList owned = children();
    // Done in the body because QObject's own destructor would delete the children only after
    // members such as m_storages, m_log and m_clock were gone; the list is copied first since each
    // deletion removes that child from children().
    qDeleteAll(owned);
}

void OverlayFixture::serve(QQmlEngine &engine)
{
    // Every engine gets the same icon loader and this fixture's clock; nothing here keeps the two
    // pointers.
    new KitServices(engine, bundleIcons());
    new PanelServices(engine, m_clock);
}

void OverlayFixture::clearEvents()
{
    m_events.clear();
    // Emitted after every change, so anything bound to the event list reads it again.
    emit eventsChanged();
}

void OverlayFixture::note(const QString &event)
{
    m_events.append(event);
    emit eventsChanged();
}

QVariant OverlayFixture::activitySheet(const QVariantMap &fields) const
{
    ActivitySheet sheet;
    // A name-based UUID under the null namespace, so the same "id" text gives the same UUID on
    // every call.
    sheet.id = QUuid::createUuidV5(QUuid(), fields.value("id").toString());
    sheet.kind = ActivitySheet::Kind::authorizing;
    sheet.title = fields.value("title").toString();
    sheet.subject = QStringLiteral("webflow-acme");
    // Falls back to the fixture's clock, so tests that move the clock also move a sheet's start.
    sheet.startedAt = fields.contains("startedAt") ? fields.value("startedAt").toDateTime() : m_clock.now();
    sheet.note = fields.value("note", QStringLiteral("Approve the connection in your browser.")).toString();
    sheet.log = fields.value("log").toString();
    // A missing "outcome" becomes the enum value cast from 0.
    sheet.outcome = ActivitySheet::Outcome(fields.value("outcome").toInt());
    return QVariant::fromValue(sheet);
}

QVariant OverlayFixture::signInRequest(const QVariantMap &fields) const
{
    SignInRequest request;
    request.reason = fields.value("reason").toString();
    // Left at its default when the key is absent, so "absent" and "empty" stay distinct.
    if (fields.contains("suggestedEmail"))
        request.suggestedEmail = fields.value("suggestedEmail").toString();
    request.createdAt = m_clock.now();
    return QVariant::fromValue(request);
}

ConfirmQueue *OverlayFixture::newConfirmQueue()
{
    auto *queue = new ConfirmQueue(this);
    // Each change of the front request is logged as "shown <title>", or "shown none" once the
    // queue is empty.
    connect(queue, &ConfirmQueue::confirmChanged, this, [this, queue] {
        const auto shown = queue->current();
        note(QStringLiteral("shown ") + (shown ? shown->title : QStringLiteral("none")));
    });
    return queue;
}

void OverlayFixture::present(ConfirmQueue *queue, const QVariantMap &fields)
{
    ConfirmRequest request;
    request.title = fields.value("title").toString();
    request.message = fields.value("message").toString();
    request.confirmLabel = fields.value("confirmLabel", QStringLiteral("OK")).toString();
    request.cancelLabel = fields.value("cancelLabel", QStringLiteral("Cancel")).toString();
    request.isNotice = fields.value("isNotice").toBool();
    request.isDestructive = fields.value("isDestructive").toBool();
    if (fields.contains("icon"))
        request.icon = fields.value("icon").toString();
    // A nested "then" map chains requests: {title: "A", then: {title: "B"}} logs "action A" when
    // A's action runs, then presents B on the same queue.
    const QVariantMap then = fields.value("then").toMap();
    // The title is captured by value because the request is moved into the queue below.
    request.action = [this, queue, title = request.title, then] {
        note(QStringLiteral("action ") + title);
        if (!then.isEmpty())
            present(queue, then);
    };
    queue->present(std::move(request));
}

AccountModel *OverlayFixture::newAccount(bool profile)
{
    const QJsonObject row{{"id", m_fake->userId.toString(QUuid::WithoutBraces)}, {"email", m_fake->userEmail},
                          {"marketing_opt_in", false}};
    // With profile false the fake answers with no rows, as for a user without a profile yet.
    m_fake->setUserTable(QStringLiteral("profiles"), [row, profile](const QUuid &) {
        return profile ? QJsonArray{row} : QJsonArray{};
    });
    AccountModel::Environment environment;
    // Each account keeps its own session and cache, as if on a computer of its own.
    m_storages.push_back(std::make_unique<MemorySessionStorage>());
    // Numbered by how many storages exist, so the first account uses "account-1" and the second
    // "account-2".
    environment.storageFolder = m_stores->folder() + QStringLiteral("/account-%1").arg(m_storages.size());
    environment.clock = &m_clock;
    environment.errorLog = &m_log;
    environment.sessionStorage = m_storages.back().get();
    // Pauses finish at once and the network always reports up, so retry paths run without waiting.
    environment.pause = [](std::chrono::milliseconds, QPointer<QObject>) -> QCoro::Task<> { co_return; };
    environment.networkUp = [] { return true; };
    return new AccountModel(BackendConfiguration{m_fake->url(), FakeBackend::publishableKey}, std::move(environment), this);
}

void OverlayFixture::sendCode(AccountModel *account)
{
    // The empty callback only starts the task and drops its result; the fixture is the context
    // object.
    QCoro::connect(account->sendCode(m_fake->userEmail, true), this, [] {});
}

void OverlayFixture::verifyCode(AccountModel *account, const QString &code)
{
    QCoro::connect(account->verifyCode(code), this, [] {});
}

QString OverlayFixture::userEmail() const
{
    return m_fake->userEmail;
}

PageStatusStore *OverlayFixture::newPageStatus(const QVariantList &rows, bool isChecking, bool hasLoadedOnce)
{
    QList<PageStatusSiteState> states;
    for (const QVariant &value : rows) {
        const QVariantMap row = value.toMap();
        PageStatusSiteState state;
        state.siteId = row.value("siteId").toString();
        // An unknown or missing phase becomes Observing, a missing "desired" true, and missing
        // counts 0.
        state.phase = phaseNamed(row.value("phase").toString()).value_or(PageStatusPhase::Observing);
        state.desiredEnabled = row.value("desired", true).toBool();
        state.queuedCount = row.value("queued").toLongLong();
        state.stagedCount = row.value("staged").toLongLong();
        if (row.contains("minutesAgo"))
            state.lastReconciledAt = m_clock.now().addSecs(-60 * row.value("minutesAgo").toLongLong());
        if (row.contains("code"))
            state.attentionCode = row.value("code").toString();
        states.append(state);
    }
    return new PageStatusStore(states, isChecking, hasLoadedOnce, true, this);
}

SiteDirectory *OverlayFixture::siteDirectory()
{
    // A parent keeps it out of the JavaScript engine's hands.
    if (!m_directory)
        m_directory = new SiteDirectory(m_stores->folder(), m_stores->environment(), this);
    return m_directory;
}

PageStatusSource *OverlayFixture::pageStatusSource(PageStatusStore *store)
{
    // A parent keeps it out of the JavaScript engine's hands.
    return new PageStatusSource(store, siteDirectory(), this);
}
