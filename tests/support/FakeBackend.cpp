// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/FakeBackend.h"

#include "foundation/BackendTimestamp.h"

#include <QDateTime>
#include <QUrlQuery>

#include <algorithm>

FakeBackend::Reply FakeBackend::postgrestError(int status, const QString &code, const QString &message)
{
    // The shape of a PostgREST error body, with details and hint always null; the data routes and
    // raised() both answer through it.
    return Reply::json(status, QJsonObject{{QStringLiteral("code"), code},
                                           {QStringLiteral("message"), message},
                                           {QStringLiteral("details"), QJsonValue::Null},
                                           {QStringLiteral("hint"), QJsonValue::Null}});
}

FakeBackend::Reply FakeBackend::authError(int status, const QString &errorCode, const QString &message)
{
    // Auth errors repeat the HTTP status as a number under "code", with the machine-readable
    // reason in "error_code" and the text under "msg".
    return Reply::json(status, QJsonObject{{QStringLiteral("code"), status},
                                           {QStringLiteral("error_code"), errorCode},
                                           {QStringLiteral("msg"), message}});
}

FakeBackend::FakeBackend(QObject *parent)
    : FakeHttpServer(parent)
{
    // The auth routes exist from construction, so signing in works on any instance; data routes
    // appear only through the set… and serve… calls.
    installAuthRoutes();
}

void FakeBackend::setTable(const QString &table, const QJsonArray &rows)
{
    // Every user sees the same rows, whichever access token the request carries.
    setUserTable(table, [rows](const QUuid &) { return rows; });
}

void FakeBackend::setUserTable(const QString &table, std::function<QJsonArray(const QUuid &user)> rowsOf)
{
    // Both the GET and the PATCH route of a table answer from the same rowsOf, called with the
    // caller's user on each request.
    const QString path = QStringLiteral("/rest/v1/") + table;
    route("GET", path, [this, rowsOf](const Request &request) {
        const QJsonArray rows = rowsOf(userOf(request));
        // A request for a single object must match exactly one row; zero or two rows both give 406
        // PGRST116, as PostgREST does.
        if (request.header("Accept") == "application/vnd.pgrst.object+json") {
            if (rows.size() != 1)
                return postgrestError(406, QStringLiteral("PGRST116"),
                                      QStringLiteral("JSON object requested, multiple (or no) rows returned"));
            return Reply::json(200, rows.first());
        }
        return Reply::json(200, rows);
    });
    // A PATCH changes nothing here; it echoes the caller's current rows as if they were the
    // updated ones.
    route("PATCH", path, [this, rowsOf](const Request &request) { return Reply::json(200, rowsOf(userOf(request))); });
}

void FakeBackend::setRpc(const QString &function, Handler handler)
{
    route("POST", QStringLiteral("/rest/v1/rpc/") + function, std::move(handler));
}

void FakeBackend::setFunction(const QString &function, Handler handler)
{
    route("POST", QStringLiteral("/functions/v1/") + function, std::move(handler));
}

void FakeBackend::setOpenFunction(const QString &function, Handler handler)
{
    // An open path lets a request through respond() when it bears the publishable key in place of
    // a user's access token.
    m_openPaths.insert(QStringLiteral("/functions/v1/") + function);
    setFunction(function, std::move(handler));
}

QJsonObject FakeBackend::issueSession()
{
    return issueSessionFor(userId, userEmail);
}

QJsonObject FakeBackend::issueSessionFor(const QUuid &user, const QString &email)
{
    // The counter makes every session's tokens distinct, so the first session's access token is
    // "access-token-1" followed by tokenTail.
    ++m_issued;
    const QString access = QStringLiteral("access-token-%1").arg(m_issued) + tokenTail;
    const QString refresh = QStringLiteral("refresh-token-%1").arg(m_issued) + tokenTail;
    // Both tokens map to the user; respond() and userOf() look up the access token, the refresh
    // route looks up the refresh token.
    m_accessTokens.insert(access, user);
    m_refreshTokens.insert(refresh, user);
    // The email is kept per user so that a refresh, which carries only the refresh token, can
    // issue the new session with the same email.
    m_emails.insert(user, email);
    return {
        {QStringLiteral("access_token"), access},
        {QStringLiteral("token_type"), QStringLiteral("bearer")},
        {QStringLiteral("expires_in"), expiresIn},
        {QStringLiteral("expires_at"), double(QDateTime::currentSecsSinceEpoch() + expiresIn)},
        {QStringLiteral("refresh_token"), refresh},
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), user.toString(QUuid::WithoutBraces)},
                                             {QStringLiteral("aud"), QStringLiteral("authenticated")},
                                             {QStringLiteral("role"), QStringLiteral("authenticated")},
                                             {QStringLiteral("email"), email}}},
    };
}

void FakeBackend::installAuthRoutes()
{
    route("POST", QStringLiteral("/auth/v1/otp"), [](const Request &request) {
        // Only the presence of a string email is checked; any address is accepted and no code is
        // sent.
        if (!request.json().value(QLatin1StringView("email")).isString())
            return authError(400, QStringLiteral("validation_failed"),
                             QStringLiteral("Only an email address or phone number should be provided"));
        return Reply::json(200, QJsonObject{});
    });
    route("POST", QStringLiteral("/auth/v1/verify"), [this](const Request &request) {
        const QJsonObject body = request.json();
        // Only an email-type verification with exactly validCode signs in, and always as userId;
        // any other type or code gets 403 otp_expired.
        if (body.value(QLatin1StringView("type")).toString() != QStringLiteral("email")
            || body.value(QLatin1StringView("token")).toString() != validCode)
            return authError(403, QStringLiteral("otp_expired"), QStringLiteral("Token has expired or is invalid"));
        return Reply::json(200, issueSession());
    });
    route("POST", QStringLiteral("/auth/v1/token"), [this](const Request &request) {
        // The query must be exactly this text; an extra parameter or another grant type is refused
        // as unsupported.
        if (request.query != QStringLiteral("grant_type=refresh_token"))
            return authError(400, QStringLiteral("validation_failed"), QStringLiteral("unsupported_grant_type"));
        const QString token = request.json().value(QLatin1StringView("refresh_token")).toString();
        // Single use: the token is spent by this answer.
        if (!m_refreshTokens.contains(token))
            return authError(400, QStringLiteral("refresh_token_already_used"),
                             QStringLiteral("Invalid Refresh Token: Already Used"));
        // take() removes the token as it reads it, so presenting the same refresh token again
        // fails with refresh_token_already_used.
        const QUuid user = m_refreshTokens.take(token);
        // The new session belongs to the token's user, not to userId, so sessions from
        // issueSessionFor() refresh as the right user.
        return Reply::json(200, issueSessionFor(user, m_emails.value(user)));
    });
    route("POST", QStringLiteral("/auth/v1/logout"), [this](const Request &request) {
        // The token is the word after the first space; the word before it is not checked to be
        // "Bearer".
        const QString token = QString::fromUtf8(request.header("Authorization")).section(u' ', 1);
        if (!m_accessTokens.contains(token))
            return authError(403, QStringLiteral("session_not_found"),
                             QStringLiteral("Session from session_id claim in JWT does not exist"));
        // Global scope: every session of that user ends.
        const QUuid user = m_accessTokens.value(token);
        const auto ofUser = [&user](const auto &entry) { return entry.value() == user; };
        // Removing by value ends every access and refresh token of that user, not just the one
        // presented.
        m_accessTokens.removeIf(ofUser);
        m_refreshTokens.removeIf(ofUser);
        // A successful logout answers 204 with an empty body.
        return Reply{204, {}};
    });
}

bool FakeBackend::authorized(const Request &request) const
{
    const QByteArray bearer = request.header("Authorization");
    // mid(7) skips "Bearer " (seven characters); only tokens issued and not yet logged out are
    // accepted.
    return bearer.startsWith("Bearer ") && m_accessTokens.contains(QString::fromUtf8(bearer.mid(7)));
}

QUuid FakeBackend::userOf(const Request &request) const
{
    const QByteArray bearer = request.header("Authorization");
    // Without a bearer token, or with one never issued or already logged out, the user is a null
    // QUuid, which matches no stored row's owner.
    return bearer.startsWith("Bearer ") ? m_accessTokens.value(QString::fromUtf8(bearer.mid(7))) : QUuid();
}

FakeBackend::Reply FakeBackend::respond(const Request &request)
{
    // The API key is checked before anything else, auth routes included, so a request without it
    // gets 401 "Invalid API key" whatever its path.
    if (request.header("apikey") != publishableKey.toUtf8())
        return Reply::json(401, QJsonObject{{QStringLiteral("message"), QStringLiteral("Invalid API key")}});
    // Auth paths need no user token; every other path counts as data.
    const bool data = !request.path.startsWith(QStringLiteral("/auth/"));
    const bool underKey = request.header("Authorization") == "Bearer " + publishableKey.toUtf8();
    // A data request needs a live access token, or the publishable key as bearer on a path set by
    // setOpenFunction(); a missing token is reported as an expired JWT all the same.
    if (data && !authorized(request) && !(underKey && m_openPaths.contains(request.path)))
        return postgrestError(401, QStringLiteral("PGRST301"), QStringLiteral("JWT expired"));
    // Routes are tried only after both checks, so an unauthorized request never reaches a handler.
    if (std::optional<Reply> reply = routed(request))
        return *reply;
    // "/rest/v1/rpc/notify" splits on '/' into "", "rest", "v1", "rpc", "notify", so section 4
    // names the function the error reports.
    if (request.path.startsWith(QStringLiteral("/rest/v1/rpc/")))
        return postgrestError(
                              404, QStringLiteral("PGRST202"),
                              QStringLiteral("Could not find the function public.%1 in the schema cache").arg(request.path.section(u'/', 4)));
    // Here section 3 is the table: "/rest/v1/notes" reports relation "public.notes".
    if (request.path.startsWith(QStringLiteral("/rest/v1/")))
        return postgrestError(404, QStringLiteral("42P01"),
                              QStringLiteral("relation \"public.%1\" does not exist").arg(request.path.section(u'/', 3)));
    // Anything else, such as a function path with no handler, gets the functions service's
    // not-found body.
    return Reply::json(404, QJsonObject{{QStringLiteral("code"), QStringLiteral("NOT_FOUND")},
                                        {QStringLiteral("message"), QStringLiteral("Requested function was not found")}});
}

// --- Scheduled publishing --------------------------------------------------------------------------

namespace {

QString text(const QJsonObject &object, const char *key)
{
    // A missing key or a value that is not a string gives an empty string.
    return object.value(QLatin1StringView(key)).toString();
}

QUuid uuidOf(const QJsonValue &value)
{
    // Text that is not a UUID gives a null QUuid.
    return QUuid::fromString(value.toString());
}

// The service's own refusal: PostgreSQL's raise_exception as PostgREST answers it.
FakeHttpServer::Reply raised(const QString &message)
{
    // Every refusal from the scheduling RPCs is a 400 with code P0001 and the given message.
    return FakeBackend::postgrestError(400, QStringLiteral("P0001"), message);
}

bool isQueued(const QJsonObject &row)
{
    const QString status = text(row, "status");
    // Scheduled and publishing rows still count as queued; replaced, cancelled and other statuses
    // are settled.
    return status == QStringLiteral("scheduled") || status == QStringLiteral("publishing");
}

// "in.(a,b)" as the list of its plain values.
QStringList inList(const QString &filter)
{
    // A filter in any other form gives an empty list, which the GET route treats as no filter at
    // all.
    if (!filter.startsWith(QStringLiteral("in.(")) || !filter.endsWith(u')'))
        return {};
    // mid(4, size - 5) drops "in.(" and ")": "in.(a,b)" has size 8, so mid(4, 3) is "a,b". "in.()"
    // gives one empty value.
    return filter.mid(4, filter.size() - 5).split(u',');
}

} // namespace

QString FakeBackend::postgresTimestamp(const QDateTime &instant)
{
    // The text is always in UTC, with the offset written as +00:00 at the end.
    const QDateTime utc = instant.toUTC();
    QString textForm = utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Whole seconds get no fraction at all.
    if (const int ms = utc.time().msec()) {
        QString fraction = QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
        // Trailing zeros are dropped as PostgreSQL does, so 120 ms becomes ".12" and 100 ms ".1".
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        textForm += fraction;
    }
    return textForm + QStringLiteral("+00:00");
}

// The routes share scheduledPublishes and removalLeases: begin_project_removal adds a lease that
// makes replace_scheduled_publish refuse the same site or connection until finish_project_removal
// drops it.
void FakeBackend::serveScheduledPublishing()
{
    route("GET", QStringLiteral("/rest/v1/scheduled_publishes"), [this](const Request &request) {
        const QUrlQuery query(request.query);
        // The status filter is fully decoded first, so percent-encoded brackets and commas are
        // still recognized.
        const QStringList statuses = inList(query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded));
        const QUuid user = userOf(request);
        QList<QJsonObject> rows;
        for (const QJsonObject &row : std::as_const(scheduledPublishes)) {
            // Only the caller's rows are returned; an empty status list lets every status through.
            if (uuidOf(row.value(QLatin1StringView("user_id"))) == user
                && (statuses.isEmpty() || statuses.contains(text(row, "status"))))
                rows.append(row);
        }
        // Only this exact order is honoured; any other order leaves the rows in the order they
        // were stored.
        if (query.queryItemValue(QStringLiteral("order")) == QStringLiteral("completed_at.desc.nullslast")) {
            // Rows with completed_at come before those without, and among those with one, later
            // text sorts first; two empty values compare equal, and the stable sort keeps their
            // stored order.
            std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
                const QString left = text(a, "completed_at");
                const QString right = text(b, "completed_at");
                if (left.isEmpty() || right.isEmpty())
                    return !left.isEmpty() && right.isEmpty();
                return left > right;
            });
        }
        if (query.hasQueryItem(QStringLiteral("limit")))
            rows = rows.mid(0, query.queryItemValue(QStringLiteral("limit")).toInt());
        QJsonArray array;
        for (const QJsonObject &row : rows)
            array.append(row);
        return Reply::json(200, array);
    });

    setRpc(QStringLiteral("replace_scheduled_publish"), [this](const Request &request) {
        const QJsonObject p = request.json();
        const QUuid user = userOf(request);
        // The user named in the call must be the token's user; otherwise nothing is changed.
        if (uuidOf(p.value(QLatin1StringView("p_user"))) != user)
            return raised(QStringLiteral("invalid schedule identity"));
        const QString site = text(p, "p_site_id");
        // A lease blocks the call when its key names this site or this connection, in the "site:"
        // or "connection:" form begin_project_removal stores.
        for (const auto &[owner, key] : std::as_const(removalLeases)) {
            if (owner == user && (key == QStringLiteral("site:") + site
                                  || key == QStringLiteral("connection:") + text(p, "p_connection_name")))
                return raised(QStringLiteral("project removal is in progress for this site"));
        }
        const QJsonArray domains = p.value(QLatin1StringView("p_domains")).toArray();
        // From 1 to 25 publish targets are allowed; 0 or 26 are refused before anything is stored.
        if (domains.isEmpty() || domains.size() > 25)
            return raised(QStringLiteral("choose between 1 and 25 publish targets"));
        const bool skip = p.value(QLatin1StringView("p_skip_if_changed")).toBool();
        // Only the presence of the baseline key is checked, so a null baseline still counts as
        // given.
        if (skip && !p.contains(QLatin1StringView("p_baseline_last_updated")))
            return raised(QStringLiteral("paranoid schedules require a baseline"));

        const QString id = uuidOf(p.value(QLatin1StringView("p_id"))).toString(QUuid::WithoutBraces);
        // Every still-scheduled row of the same user and site becomes "replaced" first, so at most
        // one scheduled row per site remains; publishing rows are left alone.
        for (QJsonObject &row : scheduledPublishes) {
            if (uuidOf(row.value(QLatin1StringView("user_id"))) == user && text(row, "site_id") == site
                && text(row, "status") == QStringLiteral("scheduled"))
                row.insert(QStringLiteral("status"), QStringLiteral("replaced"));
        }
        // A row with the same id is dropped, so calling again with one id replaces that row
        // instead of adding a second.
        scheduledPublishes.removeIf([&](const QJsonObject &row) { return text(row, "id") == id; });
        // A missing key gives null; a present one is read as ISO time with milliseconds and
        // rewritten in the form postgresTimestamp() produces.
        const auto timestamp = [&](const char *key) -> QJsonValue {
            if (!p.contains(QLatin1StringView(key)))
                return QJsonValue::Null;
            return postgresTimestamp(QDateTime::fromString(text(p, key), Qt::ISODateWithMs));
        };
        const QJsonObject row{
            {QStringLiteral("id"), id},
            {QStringLiteral("user_id"), user.toString(QUuid::WithoutBraces)},
            {QStringLiteral("connection_name"), text(p, "p_connection_name")},
            {QStringLiteral("site_id"), site},
            {QStringLiteral("site_name"), text(p, "p_site_name")},
            {QStringLiteral("publish_at"), timestamp("p_publish_at")},
            {QStringLiteral("time_zone"), text(p, "p_time_zone")},
            {QStringLiteral("domains"), domains},
            {QStringLiteral("skip_if_changed"), skip},
            {QStringLiteral("baseline_last_updated"), timestamp("p_baseline_last_updated")},
            {QStringLiteral("status"), QStringLiteral("scheduled")},
            {QStringLiteral("created_at"), postgresTimestamp(QDateTime::currentDateTimeUtc())},
            {QStringLiteral("completed_at"), QJsonValue::Null},
            {QStringLiteral("failure"), QJsonValue::Null},
        };
        // The new row goes to the end, so an unsorted GET lists rows in the order they were
        // scheduled.
        scheduledPublishes.append(row);
        return Reply::json(200, row);
    });

    setRpc(QStringLiteral("cancel_scheduled_publish"), [this](const Request &request) {
        const QJsonObject p = request.json();
        const QUuid user = userOf(request);
        if (uuidOf(p.value(QLatin1StringView("p_user"))) != user)
            return raised(QStringLiteral("invalid schedule identity"));
        const QUuid id = uuidOf(p.value(QLatin1StringView("p_id")));
        // Every answer echoes the requested id, whichever verdict follows.
        QJsonObject answer{{QStringLiteral("requested_id"), id.toString(QUuid::WithoutBraces)}};
        const auto found = std::find_if(scheduledPublishes.begin(), scheduledPublishes.end(), [&](const QJsonObject &row) {
            return uuidOf(row.value(QLatin1StringView("id"))) == id
                && uuidOf(row.value(QLatin1StringView("user_id"))) == user;
        });
        // An unknown id, or one that belongs to another user, is reported as already terminal and
        // not as an error.
        if (found == scheduledPublishes.end()) {
            answer.insert(QStringLiteral("verdict"), QStringLiteral("already_terminal"));
            return Reply::json(200, answer);
        }
        const QString status = text(*found, "status");
        // A row already publishing cannot be stopped; it is reported and left as it is.
        if (status == QStringLiteral("publishing")) {
            answer.insert(QStringLiteral("verdict"), QStringLiteral("publishing"));
        } else if (status == QStringLiteral("scheduled")) {
            found->insert(QStringLiteral("status"), QStringLiteral("cancelled"));
            answer.insert(QStringLiteral("verdict"), QStringLiteral("cancelled"));
        } else {
            const QString site = text(*found, "site_id");
            // The newer schedule is the first queued row of the same user and site in stored
            // order.
            const auto newer = std::find_if(scheduledPublishes.cbegin(), scheduledPublishes.cend(), [&](const QJsonObject &row) {
                return uuidOf(row.value(QLatin1StringView("user_id"))) == user && text(row, "site_id") == site
                    && isQueued(row);
            });
            // Only a replaced row with a queued successor is superseded; a cancelled or otherwise
            // settled row, or a replaced one without a successor, is already terminal.
            if (newer != scheduledPublishes.cend() && status == QStringLiteral("replaced")) {
                answer.insert(QStringLiteral("verdict"), QStringLiteral("superseded"));
                answer.insert(QStringLiteral("current_schedule"), *newer);
            } else {
                answer.insert(QStringLiteral("verdict"), QStringLiteral("already_terminal"));
            }
        }
        return Reply::json(200, answer);
    });

    setRpc(QStringLiteral("begin_project_removal"), [this](const Request &request) {
        const QJsonObject p = request.json();
        const QUuid user = userOf(request);
        if (uuidOf(p.value(QLatin1StringView("p_user"))) != user)
            return raised(QStringLiteral("invalid schedule identity"));
        const QString site = text(p, "p_site_id");
        const QString connection = text(p, "p_connection_name");
        const auto ofProject = [&](const QJsonObject &row) {
            return uuidOf(row.value(QLatin1StringView("user_id"))) == user
                && (site.isEmpty() ? text(row, "connection_name") == connection : text(row, "site_id") == site);
        };
        bool cancelled = false;
        // A publishing row anywhere in the project stops the removal before anything changes: no
        // row is cancelled and no lease is issued.
        for (QJsonObject &row : scheduledPublishes) {
            if (!ofProject(row))
                continue;
            if (text(row, "status") == QStringLiteral("publishing"))
                return Reply::json(200, QJsonObject{{QStringLiteral("verdict"), QStringLiteral("publishing")}});
        }
        for (QJsonObject &row : scheduledPublishes) {
            if (ofProject(row) && text(row, "status") == QStringLiteral("scheduled")) {
                row.insert(QStringLiteral("status"), QStringLiteral("cancelled"));
                // Every scheduled row of the project is cancelled; settled rows are left as they
                // are.
                cancelled = true;
            }
        }
        const QUuid lease = QUuid::createUuid();
        // The lease records the owner and the key that replace_scheduled_publish checks, so the
        // project stays locked until finish_project_removal.
        removalLeases.insert(lease, {user, site.isEmpty() ? QStringLiteral("connection:") + connection
                                                          : QStringLiteral("site:") + site});
        // "absent" means nothing was scheduled to cancel; the lease is issued in either case.
        return Reply::json(200, QJsonObject{{QStringLiteral("verdict"), cancelled ? QStringLiteral("cancelled")
                                                                                  : QStringLiteral("absent")},
                                            {QStringLiteral("lease_id"), lease.toString(QUuid::WithoutBraces)}});
    });

    setRpc(QStringLiteral("finish_project_removal"), [this](const Request &request) {
        const QJsonObject p = request.json();
        const QUuid lease = uuidOf(p.value(QLatin1StringView("p_lease")));
        const auto found = removalLeases.constFind(lease);
        // The lease must exist, belong to the token's user and match p_user; a second finish with
        // the same lease finds nothing and is refused.
        if (found == removalLeases.cend() || found->first != userOf(request)
            || uuidOf(p.value(QLatin1StringView("p_user"))) != found->first)
            return raised(QStringLiteral("removal lease not found"));
        removalLeases.erase(found);
        return Reply::json(200, true);
    });
}

// --- Publish events ----------------------------------------------------------------------------

FakeBackend::PublishEvent FakeBackend::publishEvent(const QString &kind, const QString &message, int minutes) const
{
    const QDateTime start(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);
    // Events start from one fixed instant plus `minutes`, so a test orders them by the minutes it
    // passes; each gets a fresh id, belongs to userId and starts unseen.
    return {QUuid::createUuid(), userId, kind, message, start.addSecs(minutes * 60), std::nullopt};
}

void FakeBackend::servePublishEvents()
{
    const QString path = QStringLiteral("/rest/v1/publish_events");
    const auto filterOf = [](const Request &request, const QString &column) {
        return QUrlQuery(request.query).queryItemValue(column, QUrl::FullyDecoded);
    };
    const auto rowOf = [](const PublishEvent &event) {
        return QJsonObject{{QStringLiteral("id"), event.id.toString(QUuid::WithoutBraces)},
                           {QStringLiteral("kind"), event.kind},
                           {QStringLiteral("message"), event.message},
                           {QStringLiteral("created_at"), postgresTimestamp(event.createdAt)}};
    };
    route("GET", path, [this, filterOf, rowOf](const Request &request) {
        const QUuid user = userOf(request);
        // Only the exact filter "is.null" limits the answer to unseen events; any other seen_at
        // filter is ignored.
        const bool unseenOnly = filterOf(request, QStringLiteral("seen_at")) == QStringLiteral("is.null");
        QList<PublishEvent> rows;
        for (const PublishEvent &event : std::as_const(publishEvents)) {
            if (event.owner == user && (!unseenOnly || !event.seenAt))
                rows.append(event);
        }
        const QString order = filterOf(request, QStringLiteral("order"));
        const bool descending = order.startsWith(QStringLiteral("created_at.desc"));
        // An order starting with "created_at." sorts by time, descending only for
        // "created_at.desc…"; any other order keeps stored order.
        if (order.startsWith(QStringLiteral("created_at.")))
            std::stable_sort(rows.begin(), rows.end(), [descending](const PublishEvent &a, const PublishEvent &b) {
                return descending ? a.createdAt > b.createdAt : a.createdAt < b.createdAt;
            });
        QJsonArray answer;
        for (const PublishEvent &event : rows)
            answer.append(rowOf(event));
        return Reply::json(200, answer);
    });
    route("PATCH", path, [this, filterOf, rowOf](const Request &request) {
        const QUuid user = userOf(request);
        const QString filter = filterOf(request, QStringLiteral("id"));
        // A PATCH without an id list is refused with 400 and changes no event.
        if (!filter.startsWith(QStringLiteral("in.(")) || !filter.endsWith(u')'))
            return postgrestError(400, QStringLiteral("21000"), QStringLiteral("UPDATE requires a WHERE clause"));
        QSet<QUuid> named;
        for (const QString &id : filter.mid(4, filter.size() - 5).split(u','))
            named.insert(QUuid::fromString(id));
        const QDateTime seenAt =
            BackendTimestamp::parse(request.json().value(QLatin1StringView("seen_at")).toString());
        QJsonArray changed;
        for (PublishEvent &event : publishEvents) {
            // Events of other users, and ids not named, are skipped without error, so the answer
            // lists only the events actually changed.
            if (event.owner != user || !named.contains(event.id))
                continue;
            // seenAt is overwritten even on an event already seen.
            event.seenAt = seenAt;
            changed.append(rowOf(event));
        }
        return Reply::json(200, changed);
    });
}
