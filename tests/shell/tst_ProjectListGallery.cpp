// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ItemTree.h"
#include "support/ModelRig.h"
#include "shell/PanelState.h"
#include "shell/ProjectListState.h"
#include "publishing/PublishingTesting.h"
#include "support/ScreenshotWindow.h"
#include "support/WarningLog.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/QQmlExtensionPlugin>

#ifdef QUORVANE_STATIC_QML_MODULES
// With statically linked QML modules these plugins have to be imported here, or the engine could
// not resolve the types the gallery QML uses.
Q_IMPORT_QML_PLUGIN(QuorvanePlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_PanelPlugin)
#endif

namespace {

// Builds one row of the site_publish_grants table that the fake backend hands out. The status
// defaults to active; the second grant passes revocation_pending so that one orphan row draws in
// its pending form.
QJsonObject grant(const QString &site, const QString &name, const QString &status = QStringLiteral("active"))
{
    return {{QStringLiteral("site_id"), site},
            {QStringLiteral("site_name"), name},
            {QStringLiteral("created_at"), QStringLiteral("2026-03-08T09:30:00Z")},
            {QStringLiteral("connection_status"), status}};
}

} // namespace

// The list in each of its states, loaded without a QML warning and rendered in both schemes to
// PNG files in the build folder: cards with orphan publishing rows and unmanaged entries, the
// no-match line and the how-to card.
class tst_ProjectListGallery : public QObject
{
    Q_OBJECT

    WarningLog m_warnings;

private slots:
    // Capture runs once per data row, started here and stopped in cleanup, so the final check in
    // gallery sees only that scheme's warnings.
    void init() { m_warnings.start(); }

    void cleanup() { m_warnings.stop(); }

    // Each row renders the whole gallery once, so the light and dark schemes give two sets of PNG
    // files.
    void gallery_data()
    {
        QTest::addColumn<KitPalette::Scheme>("scheme");
        QTest::newRow("light") << KitPalette::Scheme::Light;
        QTest::newRow("dark") << KitPalette::Scheme::Dark;
    }

    void gallery()
    {
        QFETCH(KitPalette::Scheme, scheme);

        // A model with projects, unmanaged entries and sites with access but no project.
        ModelRig full;
        // The rig is built before anything is written into its home folder or registry.
        full.build();
        const QString folder = full.home.filePath(QStringLiteral("clients/acme"));
        // The folder must exist before the registry is written, because canonicalFilePath returns
        // an empty string for a path that does not exist.
        QVERIFY(QDir().mkpath(folder));
        const QJsonObject stdio{{QStringLiteral("type"), QStringLiteral("stdio")},
                                {QStringLiteral("command"), QStringLiteral("fs")}};
        // A user-scope http entry that becomes a project, a stdio entry, and a project-scoped
        // entry keyed by the canonical folder; the checks below expect the last two as two
        // unmanaged rows.
        full.writeRegistry(claudeRegistry(
            {{QStringLiteral("webflow-acme"), httpEntry()}, {QStringLiteral("webflow-stdio"), stdio}},
            {{QFileInfo(folder).canonicalFilePath(),
              QJsonObject{{QStringLiteral("webflow-client"), httpEntry()}}}}));
        AppModel &model = *full.model;
        QVERIFY(full.refreshed());
        // Waits until the refresh and every status check have ended, so the counts cannot change
        // while the lists load or render.
        QTRY_VERIFY(!model.isRefreshing());
        QTRY_VERIFY(model.statusChecksInFlight().isEmpty());
        // The negated check expects setTitle to report nothing on success. The created Beta Studio
        // project names no site, which gives the second card.
        QVERIFY(!model.projectStore().setTitle(full.project(QStringLiteral("webflow-acme"))->id, QStringLiteral("Acme")));
        QVERIFY(std::holds_alternative<Project>(model.projectStore().createProject(QStringLiteral("Beta Studio"))));
        FakeBackend backend;
        MemorySessionStorage storage;
        // Two grants for sites that no project names give the two orphan rows. The second name
        // carries a direction control character and a pending revocation, so it exercises the
        // sanitised name and the pending state.
        const QJsonArray grants{grant(QStringLiteral("site-a"), QStringLiteral("Alpha Marketing")),
                                grant(QStringLiteral("site-b"), QStringLiteral("beta\u202Eevil"),
                                      QStringLiteral("revocation_pending"))};
        backend.setUserTable(QStringLiteral("site_publish_grants"), [&grants](const QUuid &) { return grants; });
        backend.setUserTable(QStringLiteral("oauth_states"), [](const QUuid &) { return QJsonArray(); });
        const std::unique_ptr<BackendClient> client = signedInClient(backend, storage, full.clock, userA);
        model.publishAccess().setClient(client.get());
        model.publishAccess().bindAccount(userA, 1);
        // waitFor blocks until the grants are fetched, so the orphans are known before the QML is
        // loaded.
        QVERIFY(QCoro::waitFor(model.publishAccess().refresh()));

        // No project yet.
        ModelRig empty;
        // No registry is written here, so this model has no project and its column shows the
        // how-to card.
        empty.build();
        QVERIFY(empty.refreshed());

        PanelState listed(model, full.clock, full.time.stoppableDelay());
        PanelState searching(model, full.clock, full.time.stoppableDelay());
        // The padded text matches nothing in the full model, which gives the no-match line.
        searching.setSearchText(QStringLiteral("  zzz "));
        PanelState first(*empty.model, empty.clock, empty.time.stoppableDelay());

        QQmlEngine engine;
        model.attach(engine);
        // Each column reaches the QML as a map. Its title also names the list item as "list-" plus
        // the title, which is how state() finds it below.
        const auto column = [](const QString &title, AppModel &model, PanelState &panel) {
            return QVariantMap{{QStringLiteral("title"), title},
                               {QStringLiteral("model"), QVariant::fromValue<QObject *>(&model)},
                               {QStringLiteral("panel"), QVariant::fromValue<QObject *>(&panel)}};
        };
        const QVariantList columns{column(QStringLiteral("Cards, orphan access, entries"), model, listed),
                                   column(QStringLiteral("No match"), model, searching),
                                   column(QStringLiteral("No project"), *empty.model, first)};
        ScreenshotWindow shot(engine, scheme);
        QQuickItem *gallery = shot.load(QUrl::fromLocalFile(QStringLiteral(PROJECT_LIST_QML_DIR "/ProjectListGallery.qml")),
                                        {{"columns", columns}});
        QVERIFY2(gallery, qPrintable(shot.errors() + m_warnings.text()));

        // What each list shows, by its state.
        const auto state = [gallery](const QString &title) {
            QQuickItem *list = ItemTree::named(gallery, QStringLiteral("list-") + title);
            return list ? list->property("rows").value<ProjectListState *>() : nullptr;
        };
        ProjectListState *cards = state(QStringLiteral("Cards, orphan access, entries"));
        QVERIFY(cards);
        // The renamed Acme project plus Beta Studio give two cards, the two grants give two
        // orphans, and the stdio and folder entries give two unmanaged rows.
        QCOMPARE(cards->projects().rowCount(), 2);
        QCOMPARE(cards->orphans().rowCount(), 2);
        QCOMPARE(cards->unrecognized().rowCount(), 2);
        QVERIFY(cards->showsOrphans());
        QVERIFY(state(QStringLiteral("No match"))->showsNoMatches());
        QVERIFY(state(QStringLiteral("No project"))->showsHowTo());

        // The window is shown before saving, so the save captures what was rendered.
        QVERIFY2(shot.show(), qPrintable(shot.errors()));
        QVERIFY2(shot.save(QStringLiteral("project-list")), qPrintable(shot.errors()));
        // The lists let go of the model's access before the test takes its client away.
        shot.unload();
        model.publishAccess().setClient(nullptr);
        // Checked after unloading, so warnings raised while the QML is torn down also fail the
        // row.
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }
};

QTEST_MAIN(tst_ProjectListGallery)
#include "tst_ProjectListGallery.moc"
