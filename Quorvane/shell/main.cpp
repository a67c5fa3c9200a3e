// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "account/BackendConfiguration.h"
#include "app/AppModel.h"
#include "app/ConnectingPill.h"
#include "shell/AppearanceMonitor.h"
#include "shell/CommandLine.h"
#include "shell/DisplayCheck.h"
#include "shell/MenubarLabel.h"
#include "shell/PanelHost.h"
#include "shell/PanelQmlModules.h"
#include "shell/PanelState.h"
#include "shell/TrayPresence.h"
#include "foundation/CommitQueue.h"
#include "kit/KitEnvironment.h"
#include "platform/AppInfo.h"
#include "platform/AppInstance.h"
#include "platform/AppearancePortal.h"
#include "platform/BundleInfo.h"
#include "platform/LoginItem.h"
#include "platform/PanelToggle.h"
#include "platform/QuitSignals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <malloc.h>
#include <memory>

// Off by default; the end-to-end tests turn it on to watch the panel come and go from outside.
Q_LOGGING_CATEGORY(lcPanel, "studio.velliscor.quorvane.panel", QtWarningMsg)

namespace {

// Checks that the installed resources are usable without opening a window or needing a display.
int runSmokeTest()
{
    if (resourceBundle().url(QStringLiteral("menubar-icon"), QStringLiteral("svg")).isEmpty()) {
        std::fprintf(stderr, "quorvane: smoke test failed: menubar-icon.svg not found in %s\n",
                     qPrintable(resourceBundle().directory()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before any application object: help, the version and a refusal need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine command = CommandLine::parse(arguments, appVersion());
    switch (command.action) {
    case CommandLine::Action::help:
    case CommandLine::Action::version:
        std::fputs(qPrintable(command.text), stdout);
        return 0;
    case CommandLine::Action::refuse:
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(command.text));
        return 2;
    case CommandLine::Action::run:
    case CommandLine::Action::toggle:
        break;
    }
    if (qgetenv("QUORVANE_SMOKE") == "1") {
        QCoreApplication app(argc, argv);
        return runSmokeTest();
    }
    // A desktop shortcut binds this: it toggles the running application's panel and ends.
    if (command.action == CommandLine::Action::toggle) {
        QCoreApplication app(argc, argv);
        if (const std::optional<QString> failure = AppInstance::toggleRunning()) {
            std::fprintf(stderr, "quorvane: %s\n", qPrintable(*failure));
            return 1;
        }
        return 0;
    }
    // Qt aborts the start when none of the platforms it tries can start: a start without a display
    // (or without the platform it asks for) says so in one line instead, and fails as any other
    // start does.
    if (const std::optional<QString> failure = DisplayCheck::failure(command, QProcessEnvironment::systemEnvironment())) {
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(*failure));
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(appVersion());
    QApplication::setOrganizationDomain(QStringLiteral("velliscor.studio"));
    // Ties the windows to the installed desktop entry, so a Wayland desktop shows its name and icon.
    QGuiApplication::setDesktopFileName(LoginItem::applicationId);

    // One copy per user: a second start (the login item and then a menu, say) brings the running
    // copy's panel up and ends, instead of showing a second icon over the same stores.
    AppInstance instance;
    switch (instance.claim()) {
    case AppInstance::Claim::held:
    case AppInstance::Claim::noBus:
        break;
    case AppInstance::Claim::heldElsewhere:
        if (const std::optional<QString> failure = AppInstance::openRunning()) {
            std::fprintf(stderr, "quorvane: %s\n", qPrintable(*failure));
            return 1;
        }
        return 0;
    }

    // Logout, `kill` and a terminal's Ctrl+C leave as the menu's Quit does. Made before the commit
    // queue and gone after it, so a second signal while the last saves land cannot cut them short.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, [](int signalNumber) {
        qCInfo(lcPanel, "quit on signal %d", signalNumber);
        QCoreApplication::quit();
    });

    // Made before the model and gone after it: the stores' last saves land before the process ends.
    CommitQueue commits;
    AppModel model(commits);
    model.cloud().startCloudBootstrap();
    // The panel's view state lives beside the model, for as long as the process.
    PanelState panelState(model, model.clock(), ContinuousClock::stoppableDelay());
    panelState.setBackendIsProdTest(BackendConfiguration::isProdTestMode(BundleInfo::main()));
    QObject::connect(&panelState, &PanelState::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // What the panel's shortcuts change, for the tests that press them on a real X server.
    QObject::connect(&panelState, &PanelState::activeTabChanged, &panelState,
                     [&panelState] { qCInfo(lcPanel, "tab %s", qPrintable(panelState.activeTitle())); });
    QObject::connect(&panelState, &PanelState::searchFocusedChanged, &panelState, [&panelState] {
        qCInfo(lcPanel, "search %s", panelState.searchFocused() ? "focused" : "unfocused");
    });
    QObject::connect(&panelState, &PanelState::addFieldFocusedChanged, &panelState, [&panelState] {
        qCInfo(lcPanel, "add field %s", panelState.addFieldFocused() ? "focused" : "unfocused");
    });
    QObject::connect(&panelState, &PanelState::overlayShowingChanged, &panelState, [&panelState] {
        qCInfo(lcPanel, "dialog %s", panelState.overlayShowing() ? "shown" : "gone");
    });
    SchedulingTabState &scheduling = panelState.scheduling();
    QObject::connect(&scheduling, &SchedulingTabState::showingFormChanged, &panelState, [&scheduling] {
        qCInfo(lcPanel, "schedule form %s", scheduling.showingForm() ? "shown" : "hidden");
    });
    // Start-up, a showing and a refresh free much of what they allocate (the registry's text and
    // what its read made of it, the QML compiler's scratch, pictures painted again) in the middle
    // of a heap, where the allocator keeps the pages. Once the application settles (the shown
    // panel at rest, the panel put away with no refresh under way, a refresh ending while the
    // panel rests or is away) they go back to the system instead of staying resident for as long
    // as the tray runs: a heavy user's ~/.claude.json leaves tens of megabytes behind. So does the
    // buffer and parser the driver keeps from one registry read to the next, as large as the file.
    const auto settle = [&model] {
        model.driver().registryCache().releaseReaderMemory();
        malloc_trim(0);
    };
    QObject::connect(&panelState.rest(), &PanelRest::restingChanged, &panelState, [&panelState, settle] {
        const bool resting = panelState.rest().resting();
        // Done before the rest is told, so that it is part of coming to rest, not of the rest.
        if (resting)
            settle();
        // When the shown panel's background stops and starts again, for the benchmark that
        // measures the panel at rest.
        qCInfo(lcPanel, "panel %s", resting ? "at rest" : "no longer at rest");
    });
    QObject::connect(&panelState, &PanelState::panelVisibleChanged, &panelState, [&panelState, &model, settle] {
        if (!panelState.panelVisible() && !model.isRefreshing())
            settle();
    });
    // Its end too, for the benchmark that measures the panel at rest: the status checks' waiting
    // dots pulse until then, whatever the panel's background does.
    QObject::connect(&model, &AppModel::isRefreshingChanged, &panelState, [&model, &panelState, settle] {
        if (!model.isRefreshing() && (panelState.rest().resting() || !panelState.panelVisible()))
            settle();
        qCInfo(lcPanel, "refresh %s", model.isRefreshing() ? "started" : "finished");
    });

    // The first frame of each showing, for the benchmarks that time the panel's coming up: set on
    // the GUI thread, taken on the render thread, so it outlives the panel's window.
    std::atomic<bool> awaitingFrame = false;
    QQmlEngine engine;
#ifdef QUORVANE_STATIC_QML_MODULES
    // A static module's qmldir is only in the resources. Qt 6.4 does not look there for an import,
    // and a program run from its build folder hides that by finding the qmldir beside it on disk,
    // where an installed one has none and cannot make its panel.
    engine.addImportPath(QStringLiteral("qrc:/"));
#endif
    model.attach(engine);
    AppearancePortal portal;
    AppearanceMonitor appearance(portal, &AppearanceMonitor::applicationPaletteIsDark);
    QQmlComponent root(&engine, QUrl(QStringLiteral("qrc:/Quorvane/Shell/PanelRoot.qml")));
    const std::unique_ptr<QObject> rootObject(root.createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue(&model)},
         {QStringLiteral("panel"), QVariant::fromValue(&panelState)}}));
    auto *panel = qobject_cast<QQuickWindow *>(rootObject.get());
    if (!panel) {
        std::fprintf(stderr, "quorvane: the panel could not be made: %s\n", qPrintable(root.errorString()));
        return 1;
    }
    // Looked up once the panel is made: a build that links the kit statically registers its types
    // only when a component imports it, and before that the lookup finds nothing. No frame has been
    // drawn yet, so the first one already has the desktop's scheme.
    auto *kit = engine.singletonInstance<KitEnvironment *>(qmlTypeId("Quorvane.Kit", 1, 0, "KitEnvironment"));
    if (!kit) {
        std::fprintf(stderr, "quorvane: the kit's environment could not be found\n");
        return 1;
    }
    appearance.applyTo(*kit);
    // For the package check, which starts the installed (static) program.
    qCInfo(lcPanel, "panel follows the desktop's appearance");
    QObject::connect(panel, &QWindow::visibleChanged, &model, [panel, &awaitingFrame](bool visible) {
        awaitingFrame = visible;
        qCInfo(lcPanel, "panel %s at %d,%d", visible ? "shown" : "hidden", panel->x(), panel->y());
    });
    QObject::connect(
        panel, &QQuickWindow::frameSwapped, panel,
        [&awaitingFrame] {
            if (awaitingFrame.exchange(false))
                qCInfo(lcPanel, "panel frame");
        },
        Qt::DirectConnection);

    // The connecting pill's window is made at its first showing, which most runs never reach: made
    // at start, its window and its files would cost every start time and memory, and delay the
    // first frame of a panel that opens at once.
    std::unique_ptr<QObject> pillHost;
    // Goes before the window does, so that no showing during the teardown makes one again.
    QObject pillMaker;
    QObject::connect(&model.connectingPill(), &ConnectingPill::shown, &pillMaker, [&engine, &model, &pillHost] {
        if (pillHost)
            return;
        QQmlComponent pillWindow(&engine, QUrl(QStringLiteral("qrc:/Quorvane/Shell/ConnectingPillHost.qml")));
        pillHost.reset(pillWindow.createWithInitialProperties(
            {{QStringLiteral("pill"), QVariant::fromValue(&model.connectingPill())}}));
        if (pillHost)
            QMetaObject::invokeMethod(pillHost.get(), "showAnew");
        else
            qWarning("quorvane: the connecting pill's window could not be made: %s",
                     qPrintable(pillWindow.errorString()));
    });

    MenubarLabel label(model.icons());
    QSystemTrayIcon tray;
    label.show(tray, appearance);
    // Shown even without a tray host: Qt docks it into one that starts later.
    tray.show();
    TrayPresence trayPresence(&QSystemTrayIcon::isSystemTrayAvailable);
    // Without a tray host the icon would show nowhere: the panel is then an ordinary window.
    PanelHost host(*panel, trayPresence.isAvailable() ? &tray : nullptr, model.clock());
    // Claude's registry, the claude tool and the backend wait for the panel's first showing; later
    // showings refresh at most every two seconds. A tapped outcome notification brings the panel
    // up, and never closes it.
    host.follow(panelState, model.cloud());
    // With a tray the icon stays when the panel closes; without one a closed window is the user
    // leaving, and a process left running with nothing on screen would only puzzle them.
    QApplication::setQuitOnLastWindowClosed(!trayPresence.isAvailable());
    QObject::connect(&trayPresence, &TrayPresence::availableChanged, &host, [&host, &tray](bool available) {
        qCInfo(lcPanel, "tray %s", available ? "appeared" : "gone");
        QApplication::setQuitOnLastWindowClosed(!available);
        host.setTray(available ? &tray : nullptr);
    });
    // Queued, so that the line follows what the host made of the click.
    QObject::connect(
        &tray, &QSystemTrayIcon::activated, &host, [] { qCInfo(lcPanel, "tray clicked"); }, Qt::QueuedConnection);

    QObject::connect(&instance, &AppInstance::openRequested, &host, [&host] {
        qCInfo(lcPanel, "opened by a second start");
        host.ensureOpen();
    });
    PanelToggle toggle;
    if (toggle.isListening())
        QObject::connect(&toggle, &PanelToggle::toggleRequested, &host, &PanelHost::toggle);
    else
        qWarning("quorvane: no session bus; the panel cannot be toggled from outside");

    if (!trayPresence.isAvailable())
        host.ensureOpen();
    // The first turn of the event loop: start-up is over.
    QTimer::singleShot(0, &host, [] { qCInfo(lcPanel, "running"); });
    return QApplication::exec();
}
