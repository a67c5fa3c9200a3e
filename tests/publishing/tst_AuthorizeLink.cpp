// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "publishing/AuthorizeLink.h"

#include <QList>
#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<QUrl>)

namespace {

const QString backend = u"https://abcdefghijklmnop.supabase.co"_s;
const QString state = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
const QString challenge = u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_s;
const QString redirect = u"https%3A%2F%2Fabcdefghijklmnop.supabase.co%2Ffunctions%2Fv1%2Fwebflow-mcp-oauth"_s;
const QString resource = u"https%3A%2F%2Fmcp.webflow.com%2Fmcp"_s;
const QString origin = u"https://mcp.webflow.com/oauth/authorize"_s;

using Items = QList<std::pair<QString, std::optional<QString>>>;

/// The query items of the template, as the backend writes them.
Items canonical()
{
    return {{u"response_type"_s, u"code"_s},
            {u"client_id"_s, u"wf_client_8c1e5d4a"_s},
            {u"redirect_uri"_s, redirect},
            {u"state"_s, state},
            {u"code_challenge"_s, challenge},
            {u"code_challenge_method"_s, u"S256"_s},
            {u"resource"_s, resource}};
}

/// The items with the first one of that name written as given (none: without "=").
Items with(const QString &name, const std::optional<QString> &value, Items items = canonical())
{
    for (auto &item : items) {
        if (item.first == name) {
            item.second = value;
            break;
        }
    }
    return items;
}

Items without(const QString &name)
{
    Items items = canonical();
    items.removeIf([&](const auto &item) { return item.first == name; });
    return items;
}

QString query(const Items &items)
{
    QStringList parts;
    for (const auto &[name, value] : items)
        parts.append(value ? name + u'=' + *value : name);
    return parts.join(u'&');
}

QString link(const Items &items = canonical(), const QString &front = origin)
{
    return front + u'?' + query(items);
}

QString redirectTo(const QString &address)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(address));
}

} // namespace

class tst_AuthorizeLink : public QObject
{
    Q_OBJECT

private slots:
    void validation_data()
    {
        QTest::addColumn<QString>("authorizeURL");
        QTest::addColumn<QString>("state");
        QTest::addColumn<std::optional<QUrl>>("backend");
        QTest::addColumn<bool>("accepted");

        const std::optional<QUrl> ours = QUrl(backend);
        const auto row = [&](const char *name, const QString &authorizeURL, bool accepted = false) {
            QTest::newRow(name) << authorizeURL << state << ours << accepted;
        };

        row("the template", link(), true);
        row("the items in another order", link({canonical().mid(3) + canonical().first(3)}), true);
        row("names and values compared decoded", link(with(u"response_type"_s, u"c%6Fde"_s, with(u"redirect_uri"_s, redirectTo(u"https://abcdefghijklmnop.supabase.co/functions/v1/webflow-mcp-oauth"_s)))), true);
        row("a redirect written undecoded", link(with(u"redirect_uri"_s, u"https://abcdefghijklmnop.supabase.co/functions/v1/webflow-mcp-oauth"_s)), true);
        QTest::newRow("an upper-case state") << link(with(u"state"_s, state.toUpper())) << state.toUpper() << ours << true;

        // The address itself.
        row("scheme in capitals", link(canonical(), u"HTTPS://mcp.webflow.com/oauth/authorize"_s));
        row("plain http", link(canonical(), u"http://mcp.webflow.com/oauth/authorize"_s));
        row("no scheme", link(canonical(), u"//mcp.webflow.com/oauth/authorize"_s));
        row("host in capitals", link(canonical(), u"https://MCP.webflow.com/oauth/authorize"_s));
        row("another host", link(canonical(), u"https://webflow.com/oauth/authorize"_s));
        row("a host that only begins alike", link(canonical(), u"https://mcp.webflow.com.example.net/oauth/authorize"_s));
        row("port 443", link(canonical(), u"https://mcp.webflow.com:443/oauth/authorize"_s));
        row("an empty port", link(canonical(), u"https://mcp.webflow.com:/oauth/authorize"_s));
        row("a user", link(canonical(), u"https://ada@mcp.webflow.com/oauth/authorize"_s));
        row("a user and password", link(canonical(), u"https://ada:secret@mcp.webflow.com/oauth/authorize"_s));
        row("a user hiding the real host", link(canonical(), u"https://mcp.webflow.com@evil.example/oauth/authorize"_s));
        row("a trailing slash on the path", link(canonical(), u"https://mcp.webflow.com/oauth/authorize/"_s));
        row("another path", link(canonical(), u"https://mcp.webflow.com/oauth/token"_s));
        row("an empty fragment", link() + u'#');
        row("a fragment", link() + u"#top"_s);
        row("no query", origin);
        row("an empty query", origin + u'?');
        row("a space", link(with(u"client_id"_s, u"wf client"_s)));
        row("a character outside ASCII", link(with(u"client_id"_s, u"wf_clïent"_s)));
        row("a host with an escaped letter", link(canonical(), u"https://%6Dcp.webflow.com/oauth/authorize"_s));
        row("a host with escaped dots", link(canonical(), u"https://mcp%2Ewebflow%2Ecom/oauth/authorize"_s));
        row("a host with an escaped @", link(canonical(), u"https://ada%40mcp.webflow.com/oauth/authorize"_s));
        row("an escaped @ before another host", link(canonical(), u"https://mcp.webflow.com%40evil.example/oauth/authorize"_s));
        row("a user with an escaped @", link(canonical(), u"https://ada%40x@mcp.webflow.com/oauth/authorize"_s));
        row("a backslash before the path", link(canonical(), u"https://mcp.webflow.com\\oauth/authorize"_s));
        row("a backslash hiding another host", link(canonical(), u"https://evil.example\\@mcp.webflow.com/oauth/authorize"_s));
        row("a host in another script", link(canonical(), u"https://mcp.webflöw.com/oauth/authorize"_s));
        row("a host in punycode", link(canonical(), u"https://mcp.xn--webflw-fya.com/oauth/authorize"_s));
        row("a host with a trailing dot", link(canonical(), u"https://mcp.webflow.com./oauth/authorize"_s));
        row("port 8443", link(canonical(), u"https://mcp.webflow.com:8443/oauth/authorize"_s));
        row("port 0443", link(canonical(), u"https://mcp.webflow.com:0443/oauth/authorize"_s));
        row("a tab in the host", link(canonical(), u"https://mcp.webflow.com\t/oauth/authorize"_s));
        row("a tab in the path", link(canonical(), u"https://mcp.webflow.com/oauth/\tauthorize"_s));
        row("a line break in a value", link(with(u"client_id"_s, u"wf_client\n8c1e"_s)));
        row("a broken escape", link(with(u"client_id"_s, u"wf_client%G1"_s)));

        // The items.
        row("an eighth item", link(canonical() + Items{{u"scope"_s, u"sites:write"_s}}));
        row("six items", link(without(u"resource"_s)));
        row("seven items, one of them twice", link(without(u"resource"_s) + Items{{u"state"_s, state}}));
        row("an item without its =", link(with(u"state"_s, std::nullopt)));
        row("an empty item", link(without(u"resource"_s) + Items{{QString(), std::nullopt}}));
        row("a name the template lacks", link(without(u"resource"_s) + Items{{u"scope"_s, u"x"_s}}));
        row("response_type token", link(with(u"response_type"_s, u"token"_s)));
        QTest::newRow("another state") << link(with(u"state"_s, u"1f8fad5b-d9cb-469f-a165-70867728950e"_s)) << state
                                       << ours << false;
        row("an empty state item", link(with(u"state"_s, QString())));

        // The state the reply gave.
        const QString hex32(32, u'a');
        const QString hex160(160, u'b');
        QTest::newRow("a state of 32") << link(with(u"state"_s, hex32)) << hex32 << ours << true;
        QTest::newRow("a state of 160") << link(with(u"state"_s, hex160)) << hex160 << ours << true;
        QTest::newRow("a state of 31") << link(with(u"state"_s, hex32.left(31))) << hex32.left(31) << ours << false;
        QTest::newRow("a state of 161") << link(with(u"state"_s, hex160 + u'b')) << hex160 + u'b' << ours << false;
        QTest::newRow("a state with _") << link(with(u"state"_s, hex32 + u'_')) << hex32 + u'_' << ours << false;
        QTest::newRow("a state with .") << link(with(u"state"_s, hex32 + u'.')) << hex32 + u'.' << ours << false;

        // The client id.
        row("a client id of 7 bytes", link(with(u"client_id"_s, u"wf_1234"_s)));
        row("a client id of 8 bytes", link(with(u"client_id"_s, u"wf_12345"_s)), true);
        row("a client id of 512 bytes", link(with(u"client_id"_s, QString(512, u'c'))), true);
        row("a client id of 513 bytes", link(with(u"client_id"_s, QString(513, u'c'))));
        row("a client id with an encoded space", link(with(u"client_id"_s, u"wf%20client"_s)));
        row("a client id with an encoded letter outside ASCII", link(with(u"client_id"_s, u"wf_cl%C3%AFent"_s)));

        // The challenge.
        row("code_challenge_method plain", link(with(u"code_challenge_method"_s, u"plain"_s)));
        row("code_challenge_method s256", link(with(u"code_challenge_method"_s, u"s256"_s)));
        row("a challenge of 42", link(with(u"code_challenge"_s, challenge.left(42))));
        row("a challenge of 44", link(with(u"code_challenge"_s, challenge + u'A')));
        row("a challenge with +", link(with(u"code_challenge"_s, challenge.left(42) + u'+')));
        row("a challenge with /", link(with(u"code_challenge"_s, challenge.left(42) + u'/')));
        row("a challenge with =", link(with(u"code_challenge"_s, challenge.left(42) + u'=')));

        // The resource.
        row("a resource with a trailing slash", link(with(u"resource"_s, resource + u"%2F"_s)));
        row("the SSE endpoint as resource", link(with(u"resource"_s, u"https%3A%2F%2Fmcp.webflow.com%2Fsse"_s)));

        // The redirect.
        const auto redirecting = [](const QString &address) { return link(with(u"redirect_uri"_s, redirectTo(address))); };
        row("a redirect to another host", redirecting(u"https://zyxwvutsrqponmlk.supabase.co/functions/v1/webflow-mcp-oauth"_s));
        row("a redirect with a port", redirecting(u"https://abcdefghijklmnop.supabase.co:443/functions/v1/webflow-mcp-oauth"_s));
        row("a redirect with a user", redirecting(u"https://ada@abcdefghijklmnop.supabase.co/functions/v1/webflow-mcp-oauth"_s));
        row("a redirect with a query", redirecting(u"https://abcdefghijklmnop.supabase.co/functions/v1/webflow-mcp-oauth?next=x"_s));
        row("a redirect with an empty query", redirecting(u"https://abcdefghijklmnop.supabase.co/functions/v1/webflow-mcp-oauth?"_s));
        row("a redirect with a fragment", redirecting(u"https://abcdefghijklmnop.supabase.co/functions/v1/webflow-mcp-oauth#x"_s));
        row("a redirect over http", redirecting(u"http://abcdefghijklmnop.supabase.co/functions/v1/webflow-mcp-oauth"_s));
        row("a redirect to an escaped host", redirecting(u"https://%61bcdefghijklmnop.supabase.co/functions/v1/webflow-mcp-oauth"_s));
        row("a redirect with an escaped @", redirecting(u"https://abcdefghijklmnop.supabase.co%40evil.example/functions/v1/webflow-mcp-oauth"_s));
        row("a redirect with a backslash", redirecting(u"https://evil.example\\@abcdefghijklmnop.supabase.co/functions/v1/webflow-mcp-oauth"_s));
        row("a redirect to another function", redirecting(u"https://abcdefghijklmnop.supabase.co/functions/v1/webflow-mcp-oauth2"_s));
        row("a relative redirect", redirecting(u"/functions/v1/webflow-mcp-oauth"_s));

        // The backend.
        QTest::newRow("no backend configuration") << link() << state << std::optional<QUrl>() << false;
        QTest::newRow("a backend over http") << link() << state << std::optional(QUrl(u"http://abcdefghijklmnop.supabase.co"_s))
                                             << false;
        QTest::newRow("a backend written in capitals") << link() << state
                                                       << std::optional(QUrl(u"HTTPS://ABCDEFGHIJKLMNOP.supabase.co/"_s))
                                                       << true;
    }

    void validation()
    {
        QFETCH(QString, authorizeURL);
        QFETCH(QString, state);
        QFETCH(std::optional<QUrl>, backend);
        QFETCH(bool, accepted);
        const std::optional<QByteArray> opened = AuthorizeLink::validatedAuthorizeURL(authorizeURL, state, backend);
        // What passes is opened as written, byte for byte, and the browser hand-off's strict
        // parse takes it too.
        QCOMPARE(opened, accepted ? std::optional(authorizeURL.toUtf8()) : std::nullopt);
        if (opened)
            QVERIFY(QUrl::fromEncoded(*opened, QUrl::StrictMode).isValid());
    }

    void cancelCapabilities_data()
    {
        QTest::addColumn<QString>("capability");
        QTest::addColumn<bool>("accepted");
        const QString valid = u"Zm9vYmFyLWNhbmNlbC1jYXBhYmlsaXR5XzAxMjM0NTY"_s;
        QTest::newRow("43 base64url characters") << valid << true;
        QTest::newRow("42") << valid.left(42) << false;
        QTest::newRow("44") << valid + u'A' << false;
        QTest::newRow("with +") << valid.left(42) + u'+' << false;
        QTest::newRow("with /") << valid.left(42) + u'/' << false;
        QTest::newRow("with =") << valid.left(42) + u'=' << false;
        QTest::newRow("43 characters, 44 bytes") << valid.left(42) + u'é' << false;
        QTest::newRow("empty") << QString() << false;
    }

    void cancelCapabilities()
    {
        QFETCH(QString, capability);
        QFETCH(bool, accepted);
        QCOMPARE(AuthorizeLink::isCancelCapability(capability), accepted);
    }
};

QTEST_GUILESS_MAIN(tst_AuthorizeLink)
#include "tst_AuthorizeLink.moc"
