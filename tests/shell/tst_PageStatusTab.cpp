// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PageStatusTabState.h"
#include "shell/PanelFilter.h"
#include "shell/PanelState.h"
#include "support/ModelRig.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Content = PageStatusTabRules::Content;

// The Page Status tab: what its column shows, its rows in the panel's search order, the refresh
// button, the empty state and the stored choice for new projects.
class tst_PageStatusTab : public QObject
{
    Q_OBJECT

private:
    // The rig owns the model and the panel state; m_model and m_panel point into it and are valid
    // only between init and cleanup.
    std::unique_ptr<ModelRig> m_rig;
    AppModel *m_model = nullptr;
    PanelState *m_panel = nullptr;

    // The same file is read back directly with QSettings and is handed to a second model to show
    // that the stored choice survives a restart.
    [[nodiscard]] QString settingsFile() const { return m_rig->settingsFile(); }

    // Returns the new project's id, or a null QUuid when createProject yields anything other than
    // a Project, so callers can check success by comparing against QUuid().
    QUuid addProject(const QString &title)
    {
        const auto created = m_model->projectStore().createProject(title);
        if (!std::holds_alternative<Project>(created))
            return {};
        return std::get<Project>(created).id;
    }

    // Keeps the model's row order, so comparing lists checks the sort as well as which rows are
    // present.
    [[nodiscard]] static QStringList titles(const ProjectCardsModel &rows)
    {
        QStringList shown;
        for (const ProjectCardsModel::Row &row : rows.rows())
            shown.append(row.card.project.title);
        return shown;
    }

private slots:
    // A fresh rig for each test keeps projects, settings and search text from one test out of the
    // next; the panel state is built on the same model.
    void init()
    {
        m_rig = std::make_unique<ModelRig>();
        m_model = &m_rig->build();
        m_panel = &m_rig->panelState();
    }

    void cleanup() { m_rig.reset(); }

    void rules_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("loadError");
        QTest::addColumn<Content>("content");
        QTest::newRow("loading wins over an old error") << true << true << Content::loading;
        QTest::newRow("a load error replaces the rows") << false << true << Content::loadError;
        QTest::newRow("rows") << false << false << Content::rows;
    }

    // Loading takes precedence over everything: loading=true with loadError=true still gives
    // Content::loading, so a stale error never shows during a reload.
    void rules()
    {
        QFETCH(bool, loading);
        QFETCH(bool, loadError);
        QFETCH(Content, content);
        QCOMPARE(PageStatusTabRules::content(loading, loadError), content);
    }

    void noMatches_data()
    {
        QTest::addColumn<bool>("searching");
        QTest::addColumn<bool>("filteredEmpty");
        QTest::addColumn<bool>("projectsEmpty");
        QTest::addColumn<bool>("shows");
        QTest::newRow("a search that finds none of several") << true << true << false << true;
        QTest::newRow("no projects at all") << true << true << true << false;
        QTest::newRow("a search that finds one") << true << false << false << false;
        QTest::newRow("no search") << false << true << false << false;
    }

    // The line shows only when a search is active, it filtered everything out, and projects exist:
    // in the row with all three inputs true, the empty project list turns the result to false.
    void noMatches()
    {
        QFETCH(bool, searching);
        QFETCH(bool, filteredEmpty);
        QFETCH(bool, projectsEmpty);
        QFETCH(bool, shows);
        QCOMPARE(PageStatusTabRules::showsNoMatches(searching, filteredEmpty, projectsEmpty), shows);
    }

    void texts()
    {
        // The search is trimmed before it is quoted, so "  acme " yields “acme”.
        QCOMPARE(PanelFilter::noMatchesText(QStringLiteral("  acme ")), QStringLiteral("No matches for “acme”"));
        QCOMPARE(PageStatusTabRules::refreshLabel(true), QStringLiteral("Refreshing…"));
        QCOMPARE(PageStatusTabRules::refreshLabel(false), QStringLiteral("Refresh"));
    }

    void rowsFollowTheSearch()
    {
        PageStatusTabState tab;
        // Attached before setModel, the tester checks every insert and reset the tab's model emits
        // while projects are added and the search changes.
        QAbstractItemModelTester tester(tab.rows());
        tab.setModel(m_model);
        tab.setPanel(m_panel);
        QVERIFY(addProject(QStringLiteral("zeta Studio")) != QUuid());
        const QUuid acme = addProject(QStringLiteral("Acme"));
        QVERIFY(addProject(QStringLiteral("beta")) != QUuid());
        // By title, case-insensitively.
        QCOMPARE(titles(*tab.rows()), (QStringList{QStringLiteral("Acme"), QStringLiteral("beta"), QStringLiteral("zeta Studio")}));
        // The id role returns the uuid without braces and in upper case, so the expected value is
        // converted the same way; row 0 is Acme because "Acme" < "beta" < "zeta Studio" when case
        // is ignored.
        QCOMPARE(tab.rows()->data(tab.rows()->index(0), ProjectCardsModel::ProjectIdRole).toString(),
                 acme.toString(QUuid::WithoutBraces).toUpper());

        // The spaces and upper case still match "Acme", so the search is trimmed and compared
        // without regard to case.
        m_panel->setSearchText(QStringLiteral(" ACME "));
        QCOMPARE(titles(*tab.rows()), QStringList{QStringLiteral("Acme")});
        QVERIFY(!tab.showsNoMatches());
        m_panel->setSearchText(QStringLiteral("nothing"));
        QVERIFY(tab.rows()->rows().isEmpty());
        QVERIFY(tab.showsNoMatches());
        QCOMPARE(tab.noMatchesText(), QStringLiteral("No matches for “nothing”"));
        // A blank search does not filter.
        m_panel->setSearchText(QStringLiteral("   "));
        // All three projects come back, the same count as before any search.
        QCOMPARE(tab.rows()->rowCount(), 3);
    }

    void firstRunAndContent()
    {
        PageStatusTabState tab;
        tab.setModel(m_model);
        tab.setPanel(m_panel);
        // Until the first registry read the column shows the reading row, and no empty state.
        QCOMPARE(tab.contentName(), QStringLiteral("loading"));
        QVERIFY(!tab.showsFirstRunCard());
        QSignalSpy changed(&tab, &PageStatusTabState::changed);
        // refresh(true) runs asynchronously; QTRY_VERIFY waits for loading to end, and the spy
        // shows that the tab announced the move from loading to rows.
        m_model->refresh(true);
        QTRY_VERIFY(!m_model->isLoading());
        QVERIFY(!changed.isEmpty());
        QCOMPARE(tab.contentName(), QStringLiteral("rows"));
        QVERIFY(tab.showsFirstRunCard());
        // Opening the add field ends the first-run condition at once.
        m_model->adding().setShowingAdd(true);
        QVERIFY(!tab.showsFirstRunCard());
        m_model->adding().setShowingAdd(false);
        QVERIFY(addProject(QStringLiteral("Acme")) != QUuid());
        // A project in the list also keeps the first-run card hidden, even with the add field
        // closed again.
        QVERIFY(!tab.showsFirstRunCard());
        // With no projects a search shows nothing, not a no-match line.
        QVERIFY(!tab.showsNoMatches());
    }

    void refreshFollowsTheStore()
    {
        PageStatusTabState tab;
        tab.setModel(m_model);
        tab.setPanel(m_panel);
        QCOMPARE(tab.refreshLabel(), QStringLiteral("Refresh"));
        QVERIFY(tab.refreshEnabled());
        // The button neither sets nor clears the store's checking flag.
        tab.refreshPageStatus();
        QVERIFY(tab.refreshEnabled());
        QCOMPARE(tab.lastError(), QString());
        QCOMPARE(tab.lastNotice(), QString());
    }

    void infoPageAndTheStoredChoice()
    {
        {
            PageStatusTabState tab;
            tab.setModel(m_model);
            tab.setPanel(m_panel);
            tab.showInfo();
            QVERIFY(m_panel->pageStatusShowingInfo());
            tab.hideInfo();
            QVERIFY(!m_panel->pageStatusShowingInfo());

            // The choice starts off false in a fresh settings file, so the single change signal
            // below reflects a real change.
            QVERIFY(!tab.enableNewProjectsByDefault());
            QSignalSpy changed(&tab, &PageStatusTabState::enableNewProjectsByDefaultChanged);
            tab.setEnableNewProjectsByDefault(true);
            QCOMPARE(changed.size(), 1);
            QVERIFY(tab.enableNewProjectsByDefault());
            // Written at once, under the key every reader shares.
            QVERIFY(QSettings(settingsFile(), QSettings::IniFormat)
                        .value(QStringLiteral("pageStatusEnableNewProjectsByDefault"))
                        .toBool());
        }
        // It survives a restart: a new model over the same settings file reads it.
        m_rig->panel.reset();
        // Only the settings file is shared with the first model; a separate base folder keeps
        // other stored data from carrying over, so a true value can come only from the settings.
        AppModel::Environment environment;
        environment.systemLog = &m_rig->systemLog;
        environment.driver = m_rig->claude.configuration();
        environment.settingsFile = settingsFile();
        environment.baseFolder = m_rig->home.filePath(QStringLiteral("restarted"));
        environment.loginItem = LoginItem(QStringLiteral("quorvane"), QStringLiteral("/usr/bin/quorvane"),
                                          m_rig->home.filePath(QStringLiteral("autostart")));
        AppModel restarted(std::move(environment));
        // A new panel state and tab are built over the restarted model, so the value cannot come
        // from any object of the first run.
        PanelState panel(restarted, m_rig->clock, m_rig->time.stoppableDelay());
        PageStatusTabState again;
        again.setModel(&restarted);
        again.setPanel(&panel);
        QVERIFY(again.enableNewProjectsByDefault());
    }
};

// No window is created: these tests use only models and settings.
QTEST_GUILESS_MAIN(tst_PageStatusTab)
#include "tst_PageStatusTab.moc"
