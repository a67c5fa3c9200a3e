// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "ScheduleRefusals.h"
#include "ScheduleSamples.h"
#include "foundation/BackendTimestamp.h"
#include "scheduling/ReplaceParams.h"
#include "scheduling/ScheduleWriteRules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace ScheduleSamples;
using namespace ScheduleWriteRules;

namespace {

// Tests the rules that judge a saved schedule and the messages the scheduling RPCs send and
// receive. canonicalSchedule decides whether the server's row echoes the draft that was sent,
// userMessageForScheduleError turns backend error text into a user sentence, ReplaceParams and the
// removal helpers build RPC parameters, and cancellationOutcome and removalVerdict map verdict
// strings to outcomes. Most tests build a draft with paranoidDraft and derive the server's row
// with echo. They then apply one data-driven change and compare the result with the expected flag
// or value. kUser is the user id shared by every test.
const QUuid kUser = QUuid::fromString(u"3f2b8c1e-5d4a-4e8f-9a7b-1c2d3e4f5a6b"_s);

// Each test starts from this draft: skipIfChanged on, a baseline of 08:00:00.250 so that
// millisecond comparisons matter, and two targets, the second marked staging.
ScheduledPublish paranoidDraft()
{
    ScheduledPublish draft = schedule(u"site-1"_s, at(9, 30));
    draft.skipIfChanged = true;
    draft.baselineLastUpdated = at(8).addMSecs(250);
    draft.domains = {{u"d1"_s, u"https://a.com"_s, false}, {u"d2"_s, u"https://a.webflow.io"_s, true}};
    return draft;
}

// The row the server answers for the draft when it saved exactly that.
ScheduleCloudRow echo(const ScheduledPublish &draft)
{
    // Aggregate initialization follows ScheduleCloudRow's field order, so a reordered struct needs
    // this list changed. The status is "scheduled" and the creation time is at(7).
    return {draft.id,          kUser,        draft.connectionName, draft.siteId,
            draft.siteName,    draft.publishAt, draft.timeZoneID,  draft.domains,
            draft.skipIfChanged, draft.baselineLastUpdated, u"scheduled"_s, at(7)};
}

using RowChange = std::function<void(ScheduleCloudRow &, ScheduledPublish &)>;

// The current row defaults to none, the case a superseded verdict needs in order to become
// unknown.
CancelRPCResult reply(const QString &verdict, const std::optional<QUuid> &requested,
                      const std::optional<ScheduleCloudRow> &current = std::nullopt)
{
    return {verdict, requested, current};
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry these types, including the
// std::optional wrappers and the RowChange callbacks.
Q_DECLARE_METATYPE(RowChange)
Q_DECLARE_METATYPE(CancellationOutcome)
Q_DECLARE_METATYPE(CancelRPCResult)
Q_DECLARE_METATYPE(ScheduleWriteRules::RemovalVerdict)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

class tst_ScheduleWriteRules : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a change to the echoed row, or to both row and draft, with whether
    // canonicalSchedule must still accept it.
    void canonicalSchedule_data()
    {
        QTest::addColumn<RowChange>("change");
        QTest::addColumn<bool>("canonical");

        // Wraps an edit that touches only the row into a RowChange that ignores the draft.
        const auto row = [](auto edit) { return RowChange([edit](ScheduleCloudRow &r, ScheduledPublish &) { edit(r); }); };
        QTest::newRow("the exact echo") << row([](ScheduleCloudRow &) {}) << true;
        QTest::newRow("another id") << row([](ScheduleCloudRow &r) { r.id = QUuid::createUuid(); }) << false;
        QTest::newRow("another user") << row([](ScheduleCloudRow &r) { r.userID = QUuid::createUuid(); }) << false;
        QTest::newRow("another site") << row([](ScheduleCloudRow &r) { r.siteId = u"site-2"_s; }) << false;
        // The site id comparison is case-sensitive, so "SITE-1" does not match "site-1".
        QTest::newRow("site id in another case") << row([](ScheduleCloudRow &r) { r.siteId = u"SITE-1"_s; }) << false;
        QTest::newRow("another connection") << row([](ScheduleCloudRow &r) { r.connectionName = u"webflow-x"_s; }) << false;
        QTest::newRow("status publishing") << row([](ScheduleCloudRow &r) { r.status = u"publishing"_s; }) << false;
        // The status must be exactly the lowercase "scheduled".
        QTest::newRow("status Scheduled") << row([](ScheduleCloudRow &r) { r.status = u"Scheduled"_s; }) << false;
        QTest::newRow("publish time under a millisecond off")
            << RowChange([](ScheduleCloudRow &r, ScheduledPublish &d) {
                   // The backend's extra digits are dropped when read: 0.0005 s reads as equal.
                   r.publishAt = BackendTimestamp::parse(u"2026-03-08T09:30:00.0005+00:00");
                   // The draft keeps 09:30:00.000, so the row differs from it only by half a
                   // millisecond.
                   d.publishAt = at(9, 30);
               })
            << true;
        // A full millisecond apart is refused.
        QTest::newRow("publish time a millisecond off") << row([](ScheduleCloudRow &r) { r.publishAt = r.publishAt.addMSecs(1); }) << false;
        QTest::newRow("another zone") << row([](ScheduleCloudRow &r) { r.timeZoneID = u"UTC"_s; }) << false;
        QTest::newRow("skip flag differs") << row([](ScheduleCloudRow &r) { r.skipIfChanged = false; }) << false;
        QTest::newRow("a target missing") << row([](ScheduleCloudRow &r) { r.domains.removeLast(); }) << false;
        // Targets are matched without regard to order, and the answer keeps the row's order.
        QTest::newRow("targets reordered") << row([](ScheduleCloudRow &r) { std::swap(r.domains[0], r.domains[1]); }) << true;
        QTest::newRow("target url and staging flag not compared") << row([](ScheduleCloudRow &r) {
            r.domains[0].url = u"https://other.com"_s;
            r.domains[0].isStaging = true;
        }) << true;
        // The draft becomes d1, d2, d1 and the row d1, d2, d2. Both lists hold three targets with
        // a repeat, and the row is refused.
        QTest::newRow("one target twice") << RowChange([](ScheduleCloudRow &r, ScheduledPublish &d) {
            d.domains.append({u"d1"_s, u"https://a.com"_s, false});
            r.domains = {d.domains[0], d.domains[1], d.domains[1]};
        }) << false;
        // A url may differ from the draft's, but an empty one refuses the row. An empty id does
        // too, even when both sides have cleared it.
        QTest::newRow("target without url") << row([](ScheduleCloudRow &r) { r.domains[1].url.clear(); }) << false;
        QTest::newRow("target without id") << RowChange([](ScheduleCloudRow &r, ScheduledPublish &d) {
            r.domains[0].id.clear();
            d.domains[0].id.clear();
        }) << false;
        // Two empty target lists are equal but still refused: at least one target is required.
        QTest::newRow("no targets on both sides") << RowChange([](ScheduleCloudRow &r, ScheduledPublish &d) {
            r.domains.clear();
            d.domains.clear();
        }) << false;
        // Builds identical lists of count targets on both sides. 25 is accepted and 26 refused, so
        // the bound lies between them.
        const auto targets = [](int count) {
            return RowChange([count](ScheduleCloudRow &r, ScheduledPublish &d) {
                d.domains.clear();
                for (int i = 0; i < count; ++i)
                    d.domains.append({u"d%1"_s.arg(i), u"https://%1.com"_s.arg(i), false});
                r.domains = d.domains;
            });
        };
        QTest::newRow("25 targets") << targets(25) << true;
        QTest::newRow("26 targets on both sides") << targets(26) << false;
        // The site name is not compared but must not be empty. The answer carries the row's name.
        QTest::newRow("another site name kept") << row([](ScheduleCloudRow &r) { r.siteName = u"Renamed"_s; }) << true;
        QTest::newRow("empty site name") << row([](ScheduleCloudRow &r) { r.siteName.clear(); }) << false;
        // With skipIfChanged set, the row must carry a baseline equal to the draft's to the
        // millisecond.
        QTest::newRow("paranoid without baseline in the row")
            << row([](ScheduleCloudRow &r) { r.baselineLastUpdated.reset(); }) << false;
        QTest::newRow("paranoid baseline a millisecond off")
            << row([](ScheduleCloudRow &r) { r.baselineLastUpdated = r.baselineLastUpdated->addMSecs(1); }) << false;
        // Without the skip flag the baselines are not compared: 01:00 against 08:00:00.250 passes.
        QTest::newRow("baselines differ without the skip flag") << RowChange([](ScheduleCloudRow &r, ScheduledPublish &d) {
            d.skipIfChanged = r.skipIfChanged = false;
            r.baselineLastUpdated = at(1);
        }) << true;
    }

    void canonicalSchedule()
    {
        QFETCH(RowChange, change);
        QFETCH(bool, canonical);
        // The draft and its echo are rebuilt for each row, so one row's change never leaks into
        // the next.
        ScheduledPublish draft = paranoidDraft();
        ScheduleCloudRow row = echo(draft);
        change(row, draft);
        const std::optional<ScheduledPublish> answer = ScheduleWriteRules::canonicalSchedule(row, draft, kUser);
        QCOMPARE(answer.has_value(), canonical);
        if (canonical) {
            // What is kept is the row: its name, its targets' order, its creation time.
            QCOMPARE(*answer, row.asScheduledPublish());
            // The accepted schedule takes its cloud status from the row's status string.
            QCOMPARE(answer->cloudStatus, u"scheduled"_s);
        }
    }

    // Times are written as the backend sends them, with up to six fractional digits, and compared
    // after fromJson reads them.
    void replyTimesWithinAMillisecond_data()
    {
        QTest::addColumn<QString>("publishAt");
        QTest::addColumn<QString>("baseline");
        QTest::addColumn<bool>("canonical");
        // The draft is due at 09:30:00.000 with its baseline at 08:00:00.250.
        const QString due = u"2026-03-08T09:30:00Z"_s;
        const QString baseline = u"2026-03-08T08:00:00.25+00:00"_s;
        QTest::newRow("as sent") << due << baseline << true;
        // 09:29:59.9995 is 500 µs early and passes.
        QTest::newRow("due half a millisecond early") << u"2026-03-08T09:29:59.9995+00:00"_s << baseline << true;
        QTest::newRow("due half a millisecond late") << u"2026-03-08T09:30:00.0005+00:00"_s << baseline << true;
        // The gap must stay under 1000 µs: .999001 is 999 µs early and passes, while .999000 is
        // exactly 1000 µs and fails, the same as .999.
        QTest::newRow("due a microsecond short of a millisecond early")
            << u"2026-03-08T09:29:59.999001+00:00"_s << baseline << true;
        QTest::newRow("due a millisecond early") << u"2026-03-08T09:29:59.999+00:00"_s << baseline << false;
        QTest::newRow("due a millisecond early, in microseconds")
            << u"2026-03-08T09:29:59.999000+00:00"_s << baseline << false;
        QTest::newRow("due a millisecond late") << u"2026-03-08T09:30:00.001+00:00"_s << baseline << false;
        // The baseline follows the same tolerance: .2495 is 500 µs before .250 and passes, while
        // .249 is a full millisecond and fails.
        QTest::newRow("baseline half a millisecond early") << due << u"2026-03-08T08:00:00.2495+00:00"_s << true;
        QTest::newRow("baseline a millisecond early") << due << u"2026-03-08T08:00:00.249+00:00"_s << false;
    }

    void replyTimesWithinAMillisecond()
    {
        // The reply as the backend writes it: its times carry microseconds.
        QFETCH(QString, publishAt);
        QFETCH(QString, baseline);
        QFETCH(bool, canonical);
        const ScheduledPublish draft = paranoidDraft();
        QJsonArray domains;
        for (const PublishDomain &domain : draft.domains)
            domains.append(domain.toJson());
        // Keys are the backend's snake_case names. created_at carries microseconds like a real
        // reply.
        const QJsonObject reply{
            {u"id"_s, draft.id.toString(QUuid::WithoutBraces)},
            {u"user_id"_s, kUser.toString(QUuid::WithoutBraces)},
            {u"connection_name"_s, draft.connectionName},
            {u"site_id"_s, draft.siteId},
            {u"site_name"_s, draft.siteName},
            {u"publish_at"_s, publishAt},
            {u"time_zone"_s, draft.timeZoneID},
            {u"domains"_s, domains},
            {u"skip_if_changed"_s, true},
            {u"baseline_last_updated"_s, baseline},
            {u"status"_s, u"scheduled"_s},
            {u"created_at"_s, u"2026-03-08T07:00:00.123456+00:00"_s},
        };
        // The row must parse before the rule is tried; a parse failure fails the test rather than
        // reading as "not canonical".
        const std::optional<ScheduleCloudRow> row = ScheduleCloudRow::fromJson(reply);
        QVERIFY(row);
        QCOMPARE(ScheduleWriteRules::canonicalSchedule(*row, draft, kUser).has_value(), canonical);
    }

    void userMessageForScheduleError_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<std::optional<QString>>("sentence");

        // Each entry pairs a needle searched for in the error text with the sentence shown to the
        // user.
        const QList<std::pair<QString, QString>> table = replaceRefusals();
        // The seventh entry's sentence is expected for text holding two needles, so the order of
        // entries decides which sentence is returned.
        const QString targets = table.at(6).second;
        for (const auto &[needle, sentence] : table)
            QTest::addRow("%s", qPrintable(needle)) << u"P0001: "_s + needle + u" (site-1)"_s << std::optional(sentence);
        QTest::newRow("first needle wins") << u"duplicate publish target; invalid schedule identity"_s
                                           << std::optional(targets);
        // Matching is case-sensitive: a capitalized variant finds no sentence and gives an empty
        // optional.
        QTest::newRow("case counts") << u"Too many scheduled publishes"_s << std::optional<QString>();
        QTest::newRow("unknown text") << u"connection reset by peer"_s << std::optional<QString>();
    }

    void userMessageForScheduleError()
    {
        QFETCH(QString, error);
        QFETCH(std::optional<QString>, sentence);
        QCOMPARE(ScheduleWriteRules::userMessageForScheduleError(error), sentence);
    }

    void replaceParams_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("baseline");
        QTest::addColumn<QJsonValue>("written");
        // QJsonObject::value returns an Undefined value for an absent key, so no baseline means no
        // key at all.
        QTest::newRow("no baseline: no key") << std::optional<QDateTime>() << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("baseline with milliseconds and Z")
            << std::optional(at(8).addMSecs(7)) << QJsonValue(u"2026-03-08T08:00:00.007Z"_s);
    }

    void replaceParams()
    {
        QFETCH(std::optional<QDateTime>, baseline);
        QFETCH(QJsonValue, written);
        ScheduledPublish draft = paranoidDraft();
        draft.baselineLastUpdated = baseline;
        const QJsonObject params = ReplaceParams{draft, kUser}.toJson();
        QCOMPARE(params.value("p_baseline_last_updated"_L1), written);
        // The publish time is always written in UTC with three fractional digits and a Z.
        QCOMPARE(params.value("p_publish_at"_L1).toString(), u"2026-03-08T09:30:00.000Z"_s);
        // The user id is written in uppercase, without braces.
        QCOMPARE(params.value("p_user"_L1).toString(), u"3F2B8C1E-5D4A-4E8F-9A7B-1C2D3E4F5A6B"_s);
        // Nine keys are always present, and a tenth when a baseline is set.
        QCOMPARE(params.size(), baseline ? 10 : 9);
    }

    // Verdict strings are matched exactly and lowercase. Anything else, a superseded verdict
    // without its row, or a reply about another schedule or none gives unknown.
    void cancellationOutcome_data()
    {
        QTest::addColumn<CancelRPCResult>("reply");
        QTest::addColumn<CancellationOutcome>("outcome");

        const QUuid id = QUuid::fromString(u"11111111-2222-4333-8444-555555555555"_s);
        const ScheduledPublish newer = schedule(u"site-1"_s, at(11));
        ScheduleCloudRow current = echo(newer);
        QTest::newRow("cancelled") << reply(u"cancelled"_s, id) << CancellationOutcome::cancelled();
        // already_terminal and cancelled are distinct verdicts, and already_terminal reads as
        // absent.
        QTest::newRow("already terminal") << reply(u"already_terminal"_s, id) << CancellationOutcome::absent();
        QTest::newRow("publishing") << reply(u"publishing"_s, id) << CancellationOutcome::publishing();
        QTest::newRow("superseded with the newer row")
            << reply(u"superseded"_s, id, current) << CancellationOutcome::superseded(current.asScheduledPublish());
        QTest::newRow("superseded without a row") << reply(u"superseded"_s, id) << CancellationOutcome::unknown();
        QTest::newRow("Cancelled") << reply(u"Cancelled"_s, id) << CancellationOutcome::unknown();
        // "absent" is a verdict only for removal; in a cancel reply it gives unknown.
        QTest::newRow("absent is not a cancel verdict") << reply(u"absent"_s, id) << CancellationOutcome::unknown();
        QTest::newRow("about another schedule")
            << reply(u"cancelled"_s, QUuid::createUuid()) << CancellationOutcome::unknown();
        QTest::newRow("about no schedule") << reply(u"cancelled"_s, std::nullopt) << CancellationOutcome::unknown();
    }

    void cancellationOutcome()
    {
        QFETCH(CancelRPCResult, reply);
        QFETCH(CancellationOutcome, outcome);
        // The id asked about is the same id used in the data rows, so only the "another schedule"
        // and "no schedule" rows differ from it.
        QCOMPARE(ScheduleWriteRules::cancellationOutcome(reply, QUuid::fromString(u"11111111-2222-4333-8444-555555555555"_s)),
                 outcome);
    }

    // cancelled, absent and already_terminal keep the lease. publishing keeps the outcome but
    // drops the lease. superseded and unrecognized text give the default verdict.
    void removalVerdict_data()
    {
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<ScheduleWriteRules::RemovalVerdict>("expected");

        const QUuid lease = QUuid::fromString(u"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"_s);
        QTest::newRow("cancelled") << u"cancelled"_s << RemovalVerdict{CancellationOutcome::cancelled(), lease};
        QTest::newRow("absent") << u"absent"_s << RemovalVerdict{CancellationOutcome::absent(), lease};
        QTest::newRow("already terminal") << u"already_terminal"_s << RemovalVerdict{CancellationOutcome::absent(), lease};
        QTest::newRow("publishing drops the lease") << u"publishing"_s << RemovalVerdict{CancellationOutcome::publishing(), {}};
        QTest::newRow("superseded") << u"superseded"_s << RemovalVerdict{};
        QTest::newRow("unknown text") << u"done"_s << RemovalVerdict{};
    }

    void removalVerdict()
    {
        QFETCH(QString, verdict);
        QFETCH(ScheduleWriteRules::RemovalVerdict, expected);
        const QUuid lease = QUuid::fromString(u"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"_s);
        QCOMPARE(ScheduleWriteRules::removalVerdict({verdict, lease}), expected);
    }

    // p_site_id is present whenever the optional holds a value, even an empty string. QJsonObject
    // keeps its keys sorted, so the expected lists are in alphabetical order.
    void removalParams_data()
    {
        QTest::addColumn<std::optional<QString>>("site");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("no site: no key") << std::optional<QString>() << QStringList{u"p_connection_name"_s, u"p_user"_s};
        QTest::newRow("empty site sent as it is")
            << std::optional(QString()) << QStringList{u"p_connection_name"_s, u"p_site_id"_s, u"p_user"_s};
        QTest::newRow("site") << std::optional(u"site-1"_s)
                              << QStringList{u"p_connection_name"_s, u"p_site_id"_s, u"p_user"_s};
    }

    void removalParams()
    {
        QFETCH(std::optional<QString>, site);
        QFETCH(QStringList, keys);
        const QJsonObject params = beginRemovalParams(kUser, site, u"webflow-acme"_s);
        QCOMPARE(params.keys(), keys);
        if (site)
            QCOMPARE(params.value("p_site_id"_L1).toString(), *site);
        // kUser serves as both user and lease here. Both are written in uppercase without braces,
        // and the committed flag is written as a boolean.
        QCOMPARE(finishRemovalParams(kUser, kUser, false),
                 (QJsonObject{{u"p_user"_s, u"3F2B8C1E-5D4A-4E8F-9A7B-1C2D3E4F5A6B"_s},
                              {u"p_lease"_s, u"3F2B8C1E-5D4A-4E8F-9A7B-1C2D3E4F5A6B"_s},
                              {u"p_committed"_s, false}}));
    }
};

// No GUI application object is needed. The moc include is required because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_ScheduleWriteRules)
#include "tst_ScheduleWriteRules.moc"
