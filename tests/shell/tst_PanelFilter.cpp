// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelFilter.h"

#include <QLocale>
#include <QTest>

using Reason = UnrecognizedServer::Reason;

namespace {

// Builds a Project with a fresh random id and the given title and server name. The site id is
// assigned only when siteID is non-empty, so a project built without one keeps whatever a default
// Project holds there.
Project project(const QString &title, const QString &mcpName, const QString &siteID = {})
{
    Project p;
    p.id = QUuid::createUuid();
    p.title = title;
    p.mcpName = mcpName;
    // An empty siteID skips the assignment rather than storing an empty string, so the projects
    // made without one never carry "site-c" and the lookup in projects() returns nullopt for them.
    if (!siteID.isEmpty())
        p.siteId = siteID;
    return p;
}

// The folder defaults to nullopt; the projectScoped rows in unrecognized_data depend on this to
// make one entry with a folder and one without.
UnrecognizedServer entry(const QString &name, Reason reason, std::optional<QString> folder = std::nullopt)
{
    UnrecognizedServer e;
    e.name = name;
    e.reason = reason;
    e.folder = std::move(folder);
    return e;
}

// Joins each title to its server name with a slash, in the order given. This lets "acme
// site/webflow-acme-site" and "Acme Site/webflow-acme-2" be told apart, so the comparison checks
// order as well as membership.
QStringList titles(const QList<Project> &projects)
{
    QStringList out;
    for (const Project &p : projects)
        out.append(p.title + QLatin1Char('/') + p.mcpName);
    return out;
}

// Keeps only the names, in the returned order, so each row's expected list checks the sort as well
// as the filter.
QStringList names(const QList<UnrecognizedServer> &entries)
{
    QStringList out;
    for (const UnrecognizedServer &e : entries)
        out.append(e.name);
    return out;
}

} // namespace

// The search of the panel's lists and their order.
class tst_PanelFilter : public QObject
{
    Q_OBJECT

private slots:
    // Spaces, tabs and the no-break space U+00A0 all count as blank and are trimmed from the ends
    // of the term. The last row expects a lone "\n" to be searched for as it stands, so neither
    // the blank test nor the trim may treat a line break as blank.
    void searching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<QString>("term");
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("blanks and tabs") << QStringLiteral(" \t  ") << false << QString();
        QTest::newRow("padded") << QStringLiteral("  acme ") << true << QStringLiteral("acme");
        QTest::newRow("no-break space") << QStringLiteral("\u00a0acme\u00a0") << true << QStringLiteral("acme");
        QTest::newRow("a line break is searched for") << QStringLiteral("\n") << true << QStringLiteral("\n");
    }

    // Both calls get the same text. In every row, a text that is not searching has an empty term.
    void searching()
    {
        QFETCH(QString, text);
        QFETCH(bool, searching);
        QFETCH(QString, term);
        QCOMPARE(PanelFilter::isSearching(text), searching);
        QCOMPARE(PanelFilter::searchTerm(text), term);
    }

    // Case is folded in the user's locale: a Turkish user's dotless ı finds ISPARTA, which an
    // English reading would not.
    void matchesInTheUsersLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("matches");
        QTest::newRow("any case") << QStringLiteral("en_US") << QStringLiteral("Acme Co") << QStringLiteral("ACME") << true;
        QTest::newRow("Turkish dotless i") << QStringLiteral("tr_TR") << QStringLiteral("ISPARTA") << QStringLiteral("\u0131sparta") << true;
        QTest::newRow("English has no dotless i") << QStringLiteral("en_US") << QStringLiteral("ISPARTA") << QStringLiteral("\u0131sparta") << false;
        QTest::newRow("not contained") << QStringLiteral("en_US") << QStringLiteral("Acme") << QStringLiteral("beta") << false;
    }
    void matchesInTheUsersLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, term);
        QFETCH(bool, matches);
        // Keeps the default locale and restores it before QCOMPARE. A failing QCOMPARE returns
        // from the slot, and restoring after it could leave tr_TR as the default for later rows
        // and tests.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // The result depends on the locale set just above, so this call must stay between the two
        // setDefault calls.
        const bool found = PanelFilter::matches(text, term);
        QLocale::setDefault(before);
        QCOMPARE(found, matches);
    }

    void projects_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // Expected order for an empty search. The store holds zeta, acme site, Custom, Acme Site,
        // Bolt. Sorting by title, ignoring case, gives acme site, Acme Site, Bolt, Custom, zeta.
        // The two Acme titles tie, so they keep their store order.
        const QStringList all{QStringLiteral("acme site/webflow-acme-site"), QStringLiteral("Acme Site/webflow-acme-2"),
                              QStringLiteral("Bolt/webflow-acme"), QStringLiteral("Custom/webflow-custom"),
                              QStringLiteral("zeta/webflow-zeta")};
        QTest::newRow("no search: by title, ties in store order") << QString() << all;
        QTest::newRow("blank search filters nothing") << QStringLiteral("   ") << all;
        // After trimming and case folding, "acme" matches both Acme titles. It matches Bolt only
        // through its server name, webflow-acme. It does not occur in zeta's or Custom's title or
        // server name.
        QTest::newRow("title, server name, any case") << QStringLiteral("  ACME ")
                                                      << QStringList{all.at(0), all.at(1), all.at(2)};
        // "renamed" and "original" occur in neither Custom's title nor its server name. They match
        // only through the customName and name of the SiteRecord that the lookup returns for
        // site-c.
        QTest::newRow("site custom name") << QStringLiteral("renamed") << QStringList{all.at(3)};
        QTest::newRow("site name") << QStringLiteral("original") << QStringList{all.at(3)};
        // zeta's site id is site-z, but the lookup returns nullopt for it, and the id itself is
        // not searched.
        QTest::newRow("site known only by id is not matched by it") << QStringLiteral("site-z") << QStringList{};
        QTest::newRow("nothing") << QStringLiteral("nothing") << QStringList{};
    }

    void projects()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        // Store order: two equal titles (ignoring case) must keep it.
        const QList<Project> stored{project(QStringLiteral("zeta"), QStringLiteral("webflow-zeta"), QStringLiteral("site-z")),
                                    project(QStringLiteral("acme site"), QStringLiteral("webflow-acme-site")),
                                    project(QStringLiteral("Custom"), QStringLiteral("webflow-custom"), QStringLiteral("site-c")),
                                    project(QStringLiteral("Acme Site"), QStringLiteral("webflow-acme-2")),
                                    project(QStringLiteral("Bolt"), QStringLiteral("webflow-acme"))};
        // Only site-c resolves to a record. Every other project, with a site id or without one,
        // gets nullopt, which filteredProjects must treat as having no site names to search.
        const auto lookup = [](const Project &p) -> std::optional<SiteRecord> {
            if (p.siteId != QStringLiteral("site-c"))
                return std::nullopt;
            SiteRecord site;
            site.id = QStringLiteral("site-c");
            site.name = QStringLiteral("Original");
            site.customName = QStringLiteral("Renamed by studio");
            return site;
        };
        QCOMPARE(titles(PanelFilter::filteredProjects(stored, search, lookup)), expected);
    }

    void unrecognized_data()
    {
        QTest::addColumn<QList<UnrecognizedServer>>("entries");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // unsafeName sorts ahead of foreignLane regardless of name. The next row shows that this
        // group outweighs the name, since "b" leads "a" when only "b" is unsafeName.
        QTest::newRow("actionable group first")
            << QList{entry(QStringLiteral("b"), Reason::foreignLane), entry(QStringLiteral("a"), Reason::unsafeName)}
            << QString() << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("group before name")
            << QList{entry(QStringLiteral("b"), Reason::unsafeName), entry(QStringLiteral("a"), Reason::foreignLane)}
            << QString() << QStringList{QStringLiteral("b"), QStringLiteral("a")};
        // A projectScoped entry with a folder goes ahead of the localScopeShadow "a" despite its
        // later name. The same reason without a folder stays behind "a", so the folder decides the
        // group.
        QTest::newRow("project scoped with a folder is actionable")
            << QList{entry(QStringLiteral("a"), Reason::localScopeShadow),
                     entry(QStringLiteral("p"), Reason::projectScoped, QStringLiteral("/home/u/site")),
                     entry(QStringLiteral("o"), Reason::projectScoped)}
            << QString() << QStringList{QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("o")};
        // Names compare by code point, not by locale: "Z" (U+005A) comes before "a" (U+0061).
        QTest::newRow("code points, upper case first")
            << QList{entry(QStringLiteral("a"), Reason::unsafeName), entry(QStringLiteral("Z"), Reason::unsafeName)}
            << QString() << QStringList{QStringLiteral("Z"), QStringLiteral("a")};
        QTest::newRow("composed and decomposed names are equal: model order")
            << QList{entry(QStringLiteral("e\u0301"), Reason::unsafeName), entry(QStringLiteral("\u00e9"), Reason::unsafeName)}
            << QString() << QStringList{QStringLiteral("e\u0301"), QStringLiteral("\u00e9")};
        // In UTF-16, U+1F600 is a surrogate pair whose first unit is below U+FFFD. Placing it
        // after U+FFFD therefore needs a comparison by whole code points, not by 16-bit units.
        QTest::newRow("beyond the basic plane sorts after U+FFFD")
            << QList{entry(QStringLiteral("\U0001F600"), Reason::unsafeName), entry(QStringLiteral("\uFFFD"), Reason::unsafeName)}
            << QString() << QStringList{QStringLiteral("\uFFFD"), QStringLiteral("\U0001F600")};
        // The stored name holds the control character U+0007, but the search "web·flow" with
        // U+00B7 finds it. The term is therefore matched against a displayed form of the name
        // rather than the raw one.
        QTest::newRow("matched on the displayed name")
            << QList{entry(QStringLiteral("web\u0007flow"), Reason::unsafeName), entry(QStringLiteral("other"), Reason::unsafeName)}
            << QStringLiteral("web\u00b7flow") << QStringList{QStringLiteral("web\u0007flow")};
        // The term " ACM" is trimmed and case folded. It keeps "acme" even though it sits in the
        // later group, and it drops "bolt" entirely.
        QTest::newRow("search drops the rest")
            << QList{entry(QStringLiteral("acme"), Reason::foreignLane), entry(QStringLiteral("bolt"), Reason::unsafeName)}
            << QStringLiteral(" ACM") << QStringList{QStringLiteral("acme")};
    }

    void unrecognized()
    {
        QFETCH(QList<UnrecognizedServer>, entries);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        QCOMPARE(names(PanelFilter::filteredUnrecognized(entries, search)), expected);
    }
};

// Nothing here needs a window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_PanelFilter)
#include "tst_PanelFilter.moc"
