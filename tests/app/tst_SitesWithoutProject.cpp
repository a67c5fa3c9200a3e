// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ModelRig.h"
#include "publishing/PublishingTesting.h"

#include <QJsonArray>

namespace {

// Builds one row of the fake backend's site_publish_grants table. The site_name key is added only
// when a name is passed: the default, an undefined value, leaves it out, so that site's shown name
// has to come from elsewhere.
QJsonObject grant(const QString &site, const QJsonValue &name = {})
{
    QJsonObject row{{QStringLiteral("site_id"), site},
                    {QStringLiteral("created_at"), QStringLiteral("2026-03-08T09:30:00Z")},
                    {QStringLiteral("connection_status"), QStringLiteral("active")}};
    if (!name.isUndefined())
        row.insert(QStringLiteral("site_name"), name);
    return row;
}

// Builds one record of sites.json. The customName key is written only when a custom name is given,
// so the plain name stays the only name otherwise.
QJsonObject siteRecord(const QString &id, const QString &name, const QStringList &connections,
                       const std::optional<QString> &customName = std::nullopt)
{
    QJsonObject record{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("connections"), QJsonArray::fromStringList(connections)}};
    if (customName)
        record.insert(QStringLiteral("customName"), *customName);
    return record;
}

} // namespace

// The sites that hold publishing access while no project card points at them, named and ordered
// as the Connections tab lists them.
class tst_SitesWithoutProject : public QObject
{
    Q_OBJECT

private slots:
    // Checks that only sites with a grant and no claiming project are listed, that they are sorted
    // case-insensitively by the name the model shows, and that each name falls back from the
    // custom name to the backend's name to the id.
    void unclaimedSitesInNameOrder()
    {
        ModelRig rig;
        // Sets up the directory. site-b carries a custom name that must win over its own name and
        // over its grant's name. site-c is claimed below. site-d's record lists a connection.
        const QJsonArray sites{siteRecord(QStringLiteral("site-b"), QStringLiteral("beta"), {}, QStringLiteral("Alpha")),
                               siteRecord(QStringLiteral("site-c"), QStringLiteral("Claimed"), {}),
                               siteRecord(QStringLiteral("site-d"), QStringLiteral("Listed"),
                                          {QStringLiteral("webflow-listing")})};
        // Writes the directory before the model is built, so the model has it from its start.
        putFile(rig.home.appDataDir() + QStringLiteral("/sites.json"), QJsonDocument(sites).toJson());
        AppModel &model = rig.build();
        ProjectStore &projects = model.projectStore();
        // Creates a project and, when a site is given, binds the project to it. Both checks expect
        // the store's way of success: createProject holds a Project, and setSiteId returns an
        // empty (falsy) value.
        const auto bound = [&projects](const QString &title, const std::optional<QString> &site) {
            const auto created = projects.createProject(title);
            QVERIFY(std::holds_alternative<Project>(created));
            if (site)
                QVERIFY(!projects.setSiteId(std::get<Project>(created).id, site));
        };
        bound(QStringLiteral("Bound"), QStringLiteral("site-c"));
        // A project with no site claims nothing, so it must not change the list.
        bound(QStringLiteral("Listing"), std::nullopt);
        // Bound to a site the directory does not hold: that claims nothing.
        bound(QStringLiteral("Dangling"), QStringLiteral("site-f"));
        // With no grants fetched yet the list is empty, even though the directory holds three
        // sites.
        QCOMPARE(model.knownSiteIDs(), QStringList{});

        FakeBackend backend;
        MemorySessionStorage storage;
        // Sets up six grants. Their expected fates: site-a is listed under its backend name
        // "Zeta". site-b is listed as "Alpha", not "Ignored". site-c is dropped as claimed. site-d
        // is dropped. site-e has no name and shows its id. site-f is listed as "Foxtrot" despite
        // its dangling project.
        const QJsonArray grants{grant(QStringLiteral("site-a"), QStringLiteral("Zeta")), grant(QStringLiteral("site-b"), QStringLiteral("Ignored")),
                                grant(QStringLiteral("site-c")), grant(QStringLiteral("site-d")),
                                grant(QStringLiteral("site-e")), grant(QStringLiteral("site-f"), QStringLiteral("Foxtrot"))};
        // The table answers the same rows whatever user id it is asked for.
        backend.setUserTable(QStringLiteral("site_publish_grants"), [&grants](const QUuid &) { return grants; });
        backend.setUserTable(QStringLiteral("oauth_states"), [](const QUuid &) { return QJsonArray(); });
        const std::unique_ptr<BackendClient> client = signedInClient(backend, storage, rig.clock, userA);
        model.publishAccess().setClient(client.get());
        model.publishAccess().bindAccount(userA, 1);
        // Waits for the refresh that fetches the grants; its result must read as success.
        QVERIFY(QCoro::waitFor(model.publishAccess().refresh()));

        // By the shown name, ignoring case: the custom name over Webflow's, then the backend's
        // name, then the id.
        QCOMPARE(model.knownSiteIDs(), (QStringList{QStringLiteral("site-b"), QStringLiteral("site-f"),
                                                    QStringLiteral("site-e"), QStringLiteral("site-a")}));
        // The expected order follows from the shown names "Alpha", "Foxtrot", "site-e" and "Zeta",
        // compared ignoring case.
        QCOMPARE(model.siteDisplayName(QStringLiteral("site-b")), QStringLiteral("Alpha"));
        QCOMPARE(model.siteDisplayName(QStringLiteral("site-a")), QStringLiteral("Zeta"));
        QCOMPARE(model.siteDisplayName(QStringLiteral("site-e")), QStringLiteral("site-e"));
        // site-d is not listed, yet its display name still resolves from its directory record.
        QCOMPARE(model.siteDisplayName(QStringLiteral("site-d")), QStringLiteral("Listed"));
        // Detaches the client because it is destroyed at the end of this scope, before the rig and
        // the model that keeps a pointer to it.
        model.publishAccess().setClient(nullptr);
    }
};

// Expands to a main() that creates the application object and runs every private slot as a test.
QTEST_MAIN(tst_SitesWithoutProject)
#include "tst_SitesWithoutProject.moc"
