// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ModelRig.h"
#include "shell/PanelHost.h"
#include "shell/PanelState.h"
#include "support/ManualClock.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWindow>

// The panel opens at the tray icon inside the screen's free area, and the toggles open and close it.
class tst_PanelHost : public QObject
{
    Q_OBJECT

private slots:
    void toggles()
    {
        ManualClock clock;
        QWindow panel;
        PanelHost host(panel, nullptr, clock);
        QCOMPARE(panel.size(), PanelHost::panelSize);
        host.toggle();
        QTRY_VERIFY(host.isOpen());
        host.ensureOpen();
        QVERIFY(host.isOpen());
        host.toggle();
        QTRY_VERIFY(!host.isOpen());
        host.ensureOpen();
        QTRY_VERIFY(host.isOpen());
    }

    void reopenGuard_data()
    {
        QTest::addColumn<qint64>("after");
        QTest::addColumn<bool>("opens");
        QTest::newRow("+0.2 s: the click that hid it") << qint64(200) << false;
        QTest::newRow("just inside the guard") << qint64(299) << false;
        QTest::newRow("at the guard's end: a new click") << qint64(300) << true;
        QTest::newRow("+0.4 s: a new click") << qint64(400) << true;
        QTest::newRow("the clock set back meanwhile") << qint64(-60000) << true;
    }

    // With a tray, a click on its icon takes the focus from the open panel, which hides it, and
    // then asks to toggle: that toggle must not open the panel again at once; a later one does.
    void reopenGuard()
    {
        QFETCH(qint64, after);
        QFETCH(bool, opens);
        ManualClock clock;
        QWindow panel;
        QSystemTrayIcon tray;
        PanelHost host(panel, &tray, clock);
        host.toggle();
        QTRY_VERIFY(panel.isActive());

        QWindow other;
        other.show();
        other.requestActivate();
        QTRY_VERIFY(!host.isOpen());
        clock.advance(after);
        host.toggle();
        QCOMPARE(host.isOpen(), opens);
        // A toggle the guard swallowed leaves the next one free to open.
        if (!opens) {
            clock.advance(PanelHost::reopenGuard.count());
            host.toggle();
            QVERIFY(host.isOpen());
        }
    }

    // The window tells the panel's state when it shows and hides; only its first showing starts
    // the panel (the bootstrap), later ones refresh through the re-open throttle.
    void followsTheWindow()
    {
        ModelRig rig;
        rig.build();
        PanelState &state = rig.panelState();
        QWindow panel;
        PanelHost host(panel, nullptr, rig.clock);
        host.follow(state, rig.model->cloud());
        QVERIFY(!state.panelVisible());
        QVERIFY(!rig.model->panelIsOpen());
        QVERIFY(!rig.model->didBootstrap());

        host.ensureOpen();
        QTRY_VERIFY(rig.model->didBootstrap());
        QVERIFY(state.panelVisible());
        QVERIFY(rig.model->panelIsOpen());
        QTRY_COMPARE(rig.model->refresher().refreshGeneration(), quint64(1));
        QTRY_VERIFY(!rig.model->isLoading() && !rig.model->isRefreshing());
        const quint64 started = rig.model->refresher().refreshGeneration();

        state.setSearchText(QStringLiteral("acme"));
        host.toggle();
        QTRY_VERIFY(!state.panelVisible());
        QCOMPARE(state.searchText(), QString());
        QVERIFY(!rig.model->panelIsOpen());
        rig.clock.advance(5000);
        host.ensureOpen();
        QTRY_VERIFY(state.panelVisible());
        // Shown again: no second bootstrap, and at most the one re-open refresh once it is key.
        QTRY_VERIFY(!rig.model->isRefreshing());
        QVERIFY(rig.model->refresher().refreshGeneration() <= started + 1);
        QVERIFY(rig.model->didBootstrap());
    }

    // A tapped notification brings the panel up on Scheduled Publishing and never closes it, even
    // when several taps are routed at once or the panel is already open.
    void routingOnlyEverOpens()
    {
        ModelRig rig;
        rig.build();
        PanelState &state = rig.panelState();
        QWindow panel;
        PanelHost host(panel, nullptr, rig.clock);
        host.follow(state, rig.model->cloud());

        QSignalSpy shown(&panel, &QWindow::visibleChanged);
        rig.model->cloud().requestScheduleFocus();
        rig.model->cloud().requestScheduleFocus();
        QTRY_VERIFY(panel.isActive());
        QCOMPARE(state.activeTab(), PanelTab::Tab::scheduledPublishing);
        // Shown once and never hidden by the second request.
        QCOMPARE(shown.size(), 1);
        QVERIFY(host.isOpen());

        state.setActiveTab(PanelTab::Tab::connections);
        rig.model->cloud().requestScheduleFocus();
        QCoreApplication::processEvents();
        QVERIFY(host.isOpen());
        QCOMPARE(state.activeTab(), PanelTab::Tab::scheduledPublishing);

        // Even should the model believe the panel closed, the road it is given only opens.
        rig.model->setPanelIsOpen(false);
        rig.model->cloud().requestScheduleFocus();
        QCoreApplication::processEvents();
        QVERIFY(host.isOpen());

        // An open panel behind another window comes forward.
        QWindow other;
        other.show();
        other.requestActivate();
        QTRY_VERIFY(other.isActive());
        rig.model->setPanelIsOpen(true);
        rig.model->cloud().requestScheduleFocus();
        QTRY_VERIFY(panel.isActive());
        QVERIFY(host.isOpen());
        QTRY_VERIFY(!rig.model->isLoading() && !rig.model->isRefreshing());
    }
};

QTEST_MAIN(tst_PanelHost)
#include "tst_PanelHost.moc"
