// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ModelRig.h"
#include "shell/AppearanceMonitor.h"
#include "shell/PanelLook.h"
#include "shell/PanelState.h"
#include "shell/PanelQmlModules.h"
#include "kit/KitEnvironment.h"
#include "platform/AppearancePortal.h"
#include "support/PortalStub.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using Scheme = KitPalette::Scheme;

namespace {

// The settings namespace and key the stub serves. In the freedesktop appearance setting, as the
// tests below show, 1 turns the monitor dark and 2 turns it light.
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

/// How many pixels of the item, as the window shows it now, have the colour.
qsizetype pixelsOf(QQuickWindow &window, const QQuickItem &item, const QColor &colour)
{
    // Grabs the whole window but counts only inside the item's rectangle. The rectangle is mapped
    // to scene coordinates and scaled by the device pixel ratio, so on a 2× screen a 10 × 10 point
    // item covers 20 × 20 pixels; toAlignedRect rounds it outward to whole pixels.
    const QImage image = window.grabWindow();
    const qreal scale = image.devicePixelRatio();
    const QRect area = QRectF(item.mapToScene(QPointF()) * scale, item.size() * scale).toAlignedRect();
    qsizetype count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Alpha is ignored and each channel may differ by less than 0.04. Antialiased edge
            // pixels therefore count only when they are close to the full colour.
            if (std::abs(pixel.redF() - colour.redF()) < 0.04 && std::abs(pixel.greenF() - colour.greenF()) < 0.04
                && std::abs(pixel.blueF() - colour.blueF()) < 0.04)
                ++count;
        }
    }
    return count;
}

} // namespace

// The panel's scheme follows the desktop: the portal's word first, the palette without it, and a
// switch is announced once.
class tst_AppearanceMonitor : public QObject
{
    Q_OBJECT

private slots:
    // The rule alone: a portal answer, when there is one, decides even against the palette; only a
    // missing answer leaves the decision to the palette.
    void rule_data()
    {
        QTest::addColumn<std::optional<bool>>("prefersDark");
        QTest::addColumn<bool>("paletteIsDark");
        QTest::addColumn<Scheme>("scheme");
        QTest::newRow("portal dark") << std::optional<bool>(true) << false << Scheme::Dark;
        QTest::newRow("portal light over a dark palette") << std::optional<bool>(false) << true << Scheme::Light;
        QTest::newRow("no portal, dark palette") << std::optional<bool>() << true << Scheme::Dark;
        QTest::newRow("no portal, light palette") << std::optional<bool>() << false << Scheme::Light;
    }

    void rule()
    {
        QFETCH(std::optional<bool>, prefersDark);
        QFETCH(bool, paletteIsDark);
        QFETCH(Scheme, scheme);
        // A static function, so no portal or monitor is needed to check the rule.
        QCOMPARE(AppearanceMonitor::colorScheme(prefersDark, paletteIsDark), scheme);
    }

    void followsTheDesktop()
    {
        // Every later step reads the scheme through this stub, so the test stops here if it could
        // not register.
        PortalStub stub;
        QVERIFY(stub.isRegistered());
        // The value is set before the monitor exists, so the dark scheme must come from the
        // monitor's first read of the portal. The palette callback says light, so it cannot supply
        // dark.
        stub.set(appearance, colorScheme, QVariant::fromValue(1u));
        AppearancePortal portal;
        AppearanceMonitor monitor(portal, [] { return false; });
        QSignalSpy changed(&monitor, &AppearanceMonitor::schemeChanged);
        // QTRY waits while the portal's answer arrives through the event loop. One signal has been
        // emitted by the time the scheme reads dark.
        QTRY_COMPARE(monitor.scheme(), Scheme::Dark);
        QCOMPARE(changed.size(), 1);

        // A change announced while the monitor is listening, as opposed to the first read above.
        stub.change(appearance, colorScheme, QVariant::fromValue(2u));
        QTRY_COMPARE(monitor.scheme(), Scheme::Light);
        QCOMPARE(changed.size(), 2);
        // A repeated value, and a change to the animations, leave the scheme alone.
        stub.change(appearance, colorScheme, QVariant::fromValue(2u));
        // The spy starts after the repeated value, so it counts only the animation change.
        QSignalSpy motion(&monitor, &AppearanceMonitor::reduceMotionChanged);
        stub.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
        QTRY_VERIFY(monitor.reduceMotion());
        QCOMPARE(motion.size(), 1);
        // Waiting for the motion change gives the repeated 2 time to arrive first. The scheme
        // count still being 2 then shows that neither change emitted schemeChanged.
        QCOMPARE(changed.size(), 2);
    }

    // The desktop's switch recolours the open panel without reopening it: its mark turns from
    // one scheme's accent to the other's, and a repeated value redraws nothing.
    void anOpenPanelFollowsTheDesktop()
    {
        PortalStub stub;
        QVERIFY(stub.isRegistered());
        stub.set(appearance, colorScheme, QVariant::fromValue(2u));
        AppearancePortal portal;
        // The palette callback says dark while the portal says light, so a light panel shows that
        // the portal won.
        AppearanceMonitor monitor(portal, [] { return true; });
        QTRY_COMPARE(monitor.scheme(), Scheme::Light);

        ModelRig rig;
        // Builds the model and panel state that PanelRoot.qml is created with below.
        rig.build();
        PanelState &state = rig.panelState();
        QQmlEngine engine;
        rig.model->attach(engine);
        QQmlComponent root(&engine, QUrl(QStringLiteral("qrc:/Quorvane/Shell/PanelRoot.qml")));
        QVERIFY2(root.isReady(), qPrintable(root.errorString()));
        auto *kit = engine.singletonInstance<KitEnvironment *>(qmlTypeId("Quorvane.Kit", 1, 0, "KitEnvironment"));
        QVERIFY(kit);
        // Copies the monitor's scheme into the engine's KitEnvironment singleton. As the later
        // switch shows, it also keeps the singleton following later changes.
        monitor.applyTo(*kit);
        QCOMPARE(kit->scheme(), Scheme::Light);
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(root.createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue(rig.model.get())},
             {QStringLiteral("panel"), QVariant::fromValue(&state)}})));
        QVERIFY2(window, qPrintable(root.errorString()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Counts any hiding or showing of the window after it is exposed. A count of zero shows
        // the recolour happened in the open window.
        QSignalSpy reopened(window.get(), &QWindow::visibleChanged);
        auto *mark = window->findChild<QQuickItem *>(QStringLiteral("appMark"));
        QVERIFY(mark);
        const QColor light = PanelLook::accent(Scheme::Light), dark = PanelLook::accent(Scheme::Dark);
        // QTRY, because the first frame with the mark may not be drawn yet when the window is
        // first exposed.
        QTRY_VERIFY(pixelsOf(*window, *mark, light) > 0);
        QCOMPARE(pixelsOf(*window, *mark, dark), 0);
        // Writes a screenshot to the working directory so the result can be looked at; failing to
        // write it fails the test.
        QVERIFY(window->grabWindow().save(QDir::current().filePath(QStringLiteral("panel-follows-light.png"))));

        QSignalSpy kitSwitched(kit, &KitEnvironment::schemeChanged);
        // Switches the desktop to dark while the panel is open.
        stub.change(appearance, colorScheme, QVariant::fromValue(1u));
        QTRY_COMPARE(kit->scheme(), Scheme::Dark);
        QTRY_VERIFY(pixelsOf(*window, *mark, dark) > 0);
        QCOMPARE(pixelsOf(*window, *mark, light), 0);
        QVERIFY(window->grabWindow().save(QDir::current().filePath(QStringLiteral("panel-follows-dark.png"))));

        // The same value again, then a change that is announced: the scheme stayed put meanwhile.
        stub.change(appearance, colorScheme, QVariant::fromValue(1u));
        // A change that is announced, waited for so that the repeated 1 before it has been handled
        // by then.
        stub.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
        QTRY_VERIFY(kit->reduceMotion());
        // One switch only: the repeated 1 did not reach the singleton a second time.
        QCOMPARE(kitSwitched.size(), 1);
        QCOMPARE(reopened.size(), 0);
        // The window goes first, and then the test waits until the model reports no refresh, so
        // the rig is not destroyed while a refresh is still running.
        window.reset();
        QTRY_VERIFY(!rig.model->isRefreshing());
    }

    void withoutAPortalThePaletteDecides()
    {
        // A connection by a name that was never opened leaves the portal with no bus. The palette
        // callback then decides at once, which is why this test uses QCOMPARE rather than QTRY.
        AppearancePortal portal(QDBusConnection(QStringLiteral("not connected")));
        AppearanceMonitor monitor(portal, [] { return true; });
        QCOMPARE(monitor.scheme(), Scheme::Dark);
        // Without a portal, reduced motion stays off.
        QVERIFY(!monitor.reduceMotion());
    }
};

// A full application object, which the windows grabbed above need.
QTEST_MAIN(tst_AppearanceMonitor)
#include "tst_AppearanceMonitor.moc"
