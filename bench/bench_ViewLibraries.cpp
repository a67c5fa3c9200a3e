// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// Which Qt Quick Controls files the panel maps once a view has first shown in it, and its resident
// memory then: the panel, its overlays, its tabs and its cards' tooltips need no Controls style.
// A library stays mapped once loaded, so each scene runs in a fresh copy of this program
// (`--scene=N`), over the real application model and panel window in a temporary home.
#include "MappedFiles.h"
#include "QtBenchmarkMain.h"

#include "shell/PanelQmlModules.h"
#include "shell/PanelTab.h"
#include "support/FakeClaude.h"
#include "support/ItemTree.h"
#include "support/ModelRig.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString server = u"webflow-acme"_s;

/// The whole panel window over the rig's model, shown.
class Panel
{
public:
    explicit Panel(ModelRig &rig)
    {
        rig.model->attach(m_engine);
        QQmlComponent root(&m_engine, QUrl(u"qrc:/Quorvane/Shell/PanelRoot.qml"_s));
        m_window.reset(qobject_cast<QQuickWindow *>(root.createWithInitialProperties(
            {{u"model"_s, QVariant::fromValue(rig.model.get())}, {u"panel"_s, QVariant::fromValue(&rig.panelState())}})));
        if (!m_window)
            qFatal("the panel could not be made: %s", qPrintable(root.errorString()));
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("the panel was never exposed");
    }

    [[nodiscard]] QQuickWindow &window() { return *m_window; }
    [[nodiscard]] QQuickItem *content() { return m_window->contentItem(); }

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

/// A connection's scope check brings up the activity overlay, its log in a scrolling box.
bool showScopeCheck()
{
    ModelRig rig;
    rig.writeRegistry(ModelRig::registry({server}));
    rig.claude.answer(u"-p"_s, {FakeClaude::streamJson({{{u"type"_s, u"result"_s}, {u"result"_s, u"done"_s}}}), {}, 0,
                                false, std::nullopt});
    AppModel &model = rig.build();
    if (!rig.refreshed())
        return false;
    Panel panel(rig);
    model.authorizer().scope().verify(server);
    const bool shown = QTest::qWaitFor([&panel] {
        QQuickItem *log = ItemTree::named(panel.content(), u"logText"_s);
        return log && log->isVisible() && !log->property("text").toString().isEmpty();
    });
    return shown && QTest::qWaitFor([&model] { return model.busy().isEmpty(); });
}

/// The model with one project, refreshed, and the whole panel shown over it.
struct PanelWithProject
{
    [[nodiscard]] bool show()
    {
        rig.build();
        rig.addProject(u"Acme"_s);
        if (!rig.refreshed())
            return false;
        panel.emplace(rig);
        return true;
    }

    [[nodiscard]] QQuickItem *find(const std::function<bool(const QQuickItem *)> &matches)
    {
        QQuickItem *found = nullptr;
        return QTest::qWaitFor([&] { return (found = ItemTree::first(panel->content(), matches)) != nullptr; }) ? found
                                                                                                                 : nullptr;
    }

    ModelRig rig;
    std::optional<Panel> panel;
};

/// The pointer rests on a project card's gear until its tooltip shows.
bool showCardTooltip()
{
    PanelWithProject scene;
    if (!scene.show())
        return false;
    QQuickItem *gear = scene.find([](const QQuickItem *item) { return item->objectName() == u"gear"_s && item->isVisible(); });
    if (!gear)
        return false;
    QTest::mouseMove(&scene.panel->window(), gear->mapToScene({gear->width() / 2, gear->height() / 2}).toPoint());
    return scene.find([](const QQuickItem *item) {
        return item->isVisible() && item->inherits("QQuickText") && item->property("text").toString() == u"Project settings"_s;
    });
}

/// The sign-in overlay, as a view's request to sign in to the backend brings it.
bool showSignIn()
{
    PanelWithProject scene;
    if (!scene.show())
        return false;
    scene.rig.model->cloud().requestAccountSignIn(u"Sign in to schedule a publish."_s, false);
    return scene.find([](const QQuickItem *item) {
        auto *overlay = item->objectName() == u"signInLayer"_s ? item->property("item").value<QQuickItem *>() : nullptr;
        return overlay && overlay->isVisible();
    });
}

/// The Page Status tab, chosen as the tab picker chooses it.
bool showPageStatus()
{
    PanelWithProject scene;
    if (!scene.show())
        return false;
    scene.rig.panelState().chooseTab(PanelTab::Tab::pageStatus);
    return scene.find([](const QQuickItem *item) { return item->objectName() == u"pageStatusScroll"_s && item->isVisible(); });
}

/// The scenes, by the number `--scene` names.
const std::array<std::pair<const char *, bool (*)()>, 4> scenes{{
    {"BM_FirstShowing/scope_check_overlay", showScopeCheck},
    {"BM_FirstShowing/card_tooltip", showCardTooltip},
    {"BM_FirstShowing/sign_in_overlay", showSignIn},
    {"BM_FirstShowing/page_status_tab", showPageStatus},
}};

/// Shows the scene and prints what is mapped then: "templates controls residentKb".
int runScene(std::size_t scene)
{
    if (scene >= scenes.size() || !scenes.at(scene).second()) {
        std::fprintf(stderr, "the scene never showed\n");
        return 1;
    }
    const MappedFiles::QuickControls mapped = MappedFiles::quickControls();
    QFile status(u"/proc/self/status"_s);
    qint64 residentKb = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                residentKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    std::printf("%lld %lld %lld\n", qint64(mapped.templates), qint64(mapped.controls), residentKb);
    return 0;
}

void BM_FirstShowing(benchmark::State &state, std::size_t scene)
{
    for (auto _ : state) {
        QProcess copy;
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(QCoreApplication::applicationFilePath(), {u"--scene=%1"_s.arg(scene)});
        if (!copy.waitForFinished(120000) || copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0) {
            state.SkipWithError("the scene did not show");
            return;
        }
        const QList<QByteArray> values = copy.readAllStandardOutput().trimmed().split(' ');
        state.counters["templates_libs"] = values.value(0).toDouble();
        state.counters["controls_libs"] = values.value(1).toDouble();
        state.counters["rss_MB"] = values.value(2).toDouble() / 1024;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray flag = "--scene=";
    if (argc == 2 && QByteArray(argv[1]).startsWith(flag)) {
        // As the application makes it; the test library's pointer events expect it where widgets link.
        QApplication application(argc, argv);
        return runScene(QByteArray(argv[1]).mid(flag.size()).toUInt());
    }
    QCoreApplication application(argc, argv);
    for (std::size_t scene = 0; scene < scenes.size(); ++scene)
        benchmark::RegisterBenchmark(scenes.at(scene).first, BM_FirstShowing, scene)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return runBenchmarks(argc, argv);
}
