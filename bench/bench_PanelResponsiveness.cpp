// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// What the panel on screen costs the GUI thread while the application changes its lists: adding a
// project, a scope check, unregistering, a refresh and a refresh of fifty connections, through the
// real application model over the fake claude and a 20 MB ~/.claude.json. Each flow runs without a
// view and with the panel window shown; their ratio is the panel's cost. A 1 ms GUI-thread timer
// gives the longest gap between ticks ("gap_ms"), the thread's work within it ("gap_busy_ms") and
// the most work between two ticks ("busy_ms"), each as minimum, median and maximum over the runs.
// "BM_WholeFrame" repaints the resting panel's whole window ("frame_busy_ms"). Offscreen unless
// QT_QPA_PLATFORM says otherwise; `--on-x` runs it again in a child on a private X server.
#include "GapMeter.h"
#include "QtBenchmarkMain.h"
#include "RealisticRegistry.h"
#include "ScopeCheckStream.h"

#include "app/AppModel.h"
#include "shell/PanelState.h"
#include "shell/PanelQmlModules.h"
#include "foundation/CommitQueue.h"
#include "foundation/ContinuousClock.h"
#include "kit/KitEnvironment.h"
#include "support/FakeClaude.h"
#include "support/MemorySystemLog.h"
#include "support/TempHome.h"
#include "support/XScreen.h"

#include <QCoroTask>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr qsizetype kTargetSize = 20 * 1024 * 1024;
constexpr int kManyConnections = 50;
constexpr int kRuns = 5;
constexpr int kFrames = 60;
const QString kTitle = QStringLiteral("Bench");
const QString kName = QStringLiteral("webflow-bench");

enum Flow { add, scopeCheck, unregister, refresh, refreshMany };

/// The generated registries, made once for every benchmark.
const QByteArray &registry(bool withServer, int managed = RealisticRegistry::kManagedServers)
{
    static const QByteArray without = RealisticRegistry::generate(kTargetSize);
    static const QByteArray with = RealisticRegistry::withUserServer(kTargetSize, kName);
    static const QByteArray many = RealisticRegistry::withManagedServers(kTargetSize, kManyConnections);
    if (managed != RealisticRegistry::kManagedServers)
        return many;
    return withServer ? with : without;
}

/// The application over a temporary home and the fake claude, with or without its panel shown.
class Scene
{
public:
    Scene(const QByteArray &content, bool withPanel)
        : m_claude(m_home)
    {
        QFile file(m_home.filePath(QStringLiteral(".claude.json")));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("could not write the generated registry");
        file.close();
        m_claude.answer(QStringLiteral("mcp get"), {"Status: ✔ Connected\n", {}, 0, false, std::nullopt});
        m_claude.answer(QStringLiteral("mcp add"), {"Added HTTP MCP server\n", {}, 0, false, registry(true)});
        m_claude.answer(QStringLiteral("mcp remove"), {"Removed MCP server\n", {}, 0, false, registry(false)});
        m_claude.answer(QStringLiteral("-p"), {scopeCheckStream(kName), {}, 0, false, std::nullopt});

        AppModel::Environment environment;
        environment.systemLog = &m_systemLog;
        environment.driver = m_claude.configuration();
        environment.driver.registryPath = m_home.filePath(QStringLiteral(".claude.json"));
        environment.settingsFile = m_home.filePath(QStringLiteral("settings.ini"));
        environment.loginItem = LoginItem(QStringLiteral("quorvane"), QStringLiteral("/usr/bin/quorvane"),
                                          m_home.filePath(QStringLiteral("autostart")));
        environment.operatingSystem = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        environment.version = QStringLiteral("2.0.0");
        // The stores save through a commit queue, as in the application.
        environment.commits = &m_commits;
        m_model = std::make_unique<AppModel>(std::move(environment));
        if (!QCoro::waitFor(m_model->refresh(true)))
            qFatal("the first refresh did not run");
        if (withPanel)
            showPanel();
    }

    ~Scene()
    {
        // The window and its engine go before the model they show.
        m_window.reset();
        m_engine.reset();
        m_panel.reset();
    }

    [[nodiscard]] AppModel &model() { return *m_model; }
    [[nodiscard]] QQuickWindow *window() const { return m_window.get(); }
    [[nodiscard]] const PanelState *panel() const { return m_panel.get(); }

private:
    void showPanel()
    {
        m_panel = std::make_unique<PanelState>(*m_model, m_model->clock(), ContinuousClock::stoppableDelay());
        m_engine = std::make_unique<QQmlEngine>();
        m_model->attach(*m_engine);
        QQmlComponent root(m_engine.get(), QUrl(QStringLiteral("qrc:/Quorvane/Shell/PanelRoot.qml")));
        m_window.reset(qobject_cast<QQuickWindow *>(
            root.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(m_model.get())},
                                              {QStringLiteral("panel"), QVariant::fromValue(m_panel.get())}})));
        if (!m_window)
            qFatal("the panel could not be made: %s", qPrintable(root.errorString()));
        m_model->setPanelIsOpen(true);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("the panel was never exposed");
    }

    TempHome m_home;
    FakeClaude m_claude;
    MemorySystemLog m_systemLog;
    CommitQueue m_commits;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<PanelState> m_panel;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

// The flows, each a coroutine that reports whether it did what it should.

QCoro::Task<bool> addProject(AppModel &model)
{
    model.adding().setAddName(kTitle);
    co_await model.adding().addProject();
    const auto &connections = model.connections();
    co_return std::any_of(connections.cbegin(), connections.cend(),
                          [](const Connection &connection) { return connection.name == kName; });
}

QCoro::Task<bool> checkScope(AppModel &model)
{
    co_await model.authorizer().scope().verifyScope(kName);
    const std::optional<ConnectionMeta> meta = model.connectionStore().meta(kName);
    co_return meta && meta->sites && meta->sites->size() == 1;
}

QCoro::Task<bool> unregisterServer(AppModel &model)
{
    const std::optional<Project> project = model.projectStore().projectForMCPName(kName);
    if (!project)
        co_return false;
    co_await model.removal().unregisterMCP(*project);
    const auto &connections = model.connections();
    co_return std::none_of(connections.cbegin(), connections.cend(),
                           [](const Connection &connection) { return connection.name == kName; });
}

QCoro::Task<bool> refreshAll(AppModel &model)
{
    co_return co_await model.refresh(true);
}

/// The project the round added goes again, unmeasured, so the next round starts as this one did.
bool tidy(AppModel &model)
{
    model.activity().closeActivity();
    if (const std::optional<Project> project = model.projectStore().projectForMCPName(kName)) {
        if (model.projectStore().remove(project->id))
            return false;
    }
    return QCoro::waitFor(model.refresh(true));
}

void report(benchmark::State &state, const char *name, QList<double> values)
{
    std::sort(values.begin(), values.end());
    const std::string prefix(name);
    state.counters[prefix + "_min"] = values.first();
    state.counters[prefix + "_median"] = values.at(values.size() / 2);
    state.counters[prefix + "_max"] = values.last();
}

void BM_Flow(benchmark::State &state)
{
    const auto flow = Flow(state.range(0));
    const bool withPanel = state.range(1) != 0;
    state.SetLabel(QGuiApplication::platformName().toStdString() + (withPanel ? " panel shown" : " no panel"));
    const bool many = flow == refreshMany;
    Scene scene(many ? registry(false, kManyConnections) : registry(false), withPanel);
    AppModel &model = scene.model();
    const auto step = [&model](Flow which) -> QCoro::Task<bool> {
        switch (which) {
        case add:
            return addProject(model);
        case scopeCheck:
            return checkScope(model);
        case unregister:
            return unregisterServer(model);
        case refresh:
        case refreshMany:
            break;
        }
        return refreshAll(model);
    };
    // Each run goes through the whole round, so that every flow starts where the application has it;
    // only the benchmark's own flow is measured.
    const QList<Flow> round = many ? QList<Flow>{refreshMany} : QList<Flow>{add, scopeCheck, unregister, refresh};
    GapMeter meter;
    QList<double> gaps;
    QList<double> gapBusy;
    QList<double> busy;
    for (auto _ : state) {
        for (const Flow each : round) {
            const bool measured = each == flow;
            if (!measured)
                state.PauseTiming();
            else
                meter.start();
            const bool done = QCoro::waitFor(step(each));
            if (measured) {
                meter.stop();
                gaps.append(double(meter.longestGap()) / 1e6);
                gapBusy.append(double(meter.longestGapBusy()) / 1e6);
                busy.append(double(meter.longestBusy()) / 1e6);
            } else {
                state.ResumeTiming();
            }
            if (!done) {
                state.SkipWithError("a flow did not do what it should");
                return;
            }
        }
        state.PauseTiming();
        if (!many && !tidy(model)) {
            state.SkipWithError("the round's project could not be removed");
            return;
        }
        state.ResumeTiming();
    }
    report(state, "gap_ms", gaps);
    report(state, "gap_busy_ms", gapBusy);
    report(state, "busy_ms", busy);
}

void flows(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"flow", "panel"});
    for (const Flow flow : {add, scopeCheck, unregister, refresh, refreshMany}) {
        for (const int panel : {0, 1})
            benchmark->Args({flow, panel});
    }
}
BENCHMARK(BM_Flow)->Apply(flows)->Unit(benchmark::kMillisecond)->Iterations(kRuns)->UseRealTime();

void BM_WholeFrame(benchmark::State &state)
{
    Scene scene(registry(false), true);
    QQuickWindow *window = scene.window();
    state.SetLabel(QGuiApplication::platformName().toStdString() + " panel shown");
    // Measured at rest, so that the frames are the veil's alone.
    QSignalSpy resting(scene.panel(), &PanelState::shimmerPausedChanged);
    while (!scene.panel()->shimmerPaused()) {
        if (!resting.wait(10000)) {
            state.SkipWithError("the panel never came to rest");
            return;
        }
    }
    QQmlComponent veilComponent(qmlEngine(window));
    veilComponent.setData("import QtQuick\nRectangle { anchors.fill: parent; z: 1000; color: \"#01000000\" }", {});
    std::unique_ptr<QQuickItem> veil(qobject_cast<QQuickItem *>(veilComponent.create()));
    if (!veil) {
        state.SkipWithError("the veil could not be made");
        return;
    }
    veil->setParentItem(window->contentItem());
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    const auto nextFrame = [&swapped](bool toggle, QQuickItem &item) {
        item.setProperty("color", QColor(0, 0, 0, toggle ? 2 : 1));
        swapped.clear();
        return swapped.wait(1000);
    };
    if (!nextFrame(true, *veil)) {
        state.SkipWithError("the panel drew no frame");
        return;
    }
    GapMeter meter;
    QList<double> busy;
    bool toggle = false;
    for (auto _ : state) {
        meter.start();
        const bool drawn = nextFrame(toggle, *veil);
        meter.stop();
        toggle = !toggle;
        if (!drawn) {
            state.SkipWithError("the panel drew no frame");
            return;
        }
        busy.append(double(meter.longestBusy()) / 1e6);
    }
    report(state, "frame_busy_ms", busy);
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond)->Iterations(kFrames)->UseRealTime();

/// Runs this program again with the same arguments on a private X server; its exit code.
int runOnX(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    XScreen screen;
    if (!screen.isUp()) {
        std::fprintf(stderr, "no X server could be started (Xvfb and xdotool are needed)\n");
        return 1;
    }
    QStringList arguments = QCoreApplication::arguments().mid(1);
    arguments.removeAll(QStringLiteral("--on-x"));
    QProcess child;
    child.setProcessEnvironment(screen.environment());
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted() || !child.waitForFinished(-1))
        return 1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (std::find_if(argv + 1, argv + argc, [](const char *argument) { return qstrcmp(argument, "--on-x") == 0; })
        != argv + argc) {
        return runOnX(argc, argv);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
