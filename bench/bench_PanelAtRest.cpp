// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// What the application costs the machine while its panel is up or put away and nothing happens,
// each against a bare Qt Quick window of the same Qt (bare_quick_window, built beside it) started
// in the same run: the time from start to the panel's first frame ("returning:0" a user's very
// first start, showing the introduction; "returning:1" a start in a home one start has been
// through) and from a toggle to the next, the CPU ticks and wakeups over an idle window with the
// panel shown (from when it has come to rest) and hidden, and the resident memory then, whole and
// by what it is mapped from. Also the Controls files the first showing maps and how long a second
// start takes to hand over to the running copy. The real binary runs in a temporary home with the
// fake claude, offscreen ("on_x:0") or on a private Xvfb ("on_x:1"). The idle window is 30 s
// unless `--window_seconds=N` says otherwise. Last, the resident memory at rest with a heavy
// user's realistic ~/.claude.json of 20 MB against the usual small one.
#include "MappedFiles.h"
#include "QtBenchmarkMain.h"
#include "RealisticRegistry.h"

#include "support/FakeClaude.h"
#include "support/RunningApp.h"
#include "support/TempHome.h"
#include "support/XScreen.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

/// What /proc says of a process and its threads.
struct ProcessSample
{
    /// User and system CPU time, in clock ticks, of every thread.
    qint64 ticks = 0;
    /// Times each thread gave the CPU up to wait, by thread id: each is a sleep ended by a wakeup.
    QHash<QString, qint64> waits;
    /// Resident memory, in kB.
    qint64 residentKb = 0;
};

qint64 statusField(const QByteArray &status, const QByteArray &name)
{
    const qsizetype at = status.indexOf(name + ':');
    if (at < 0)
        return 0;
    const qsizetype end = status.indexOf('\n', at);
    return status.mid(at + name.size() + 1, end - at - name.size() - 1).trimmed().split(' ').value(0).toLongLong();
}

QByteArray readProc(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ProcessSample sample(qint64 pid)
{
    ProcessSample result;
    const QString root = QStringLiteral("/proc/%1").arg(pid);
    // Fields 14 and 15 of stat, counted after the command's closing parenthesis (which may hold spaces).
    const QByteArray stat = readProc(root + QStringLiteral("/stat"));
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    result.ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    result.residentKb = statusField(readProc(root + QStringLiteral("/status")), "VmRSS");
    const QStringList threads = QDir(root + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &thread : threads) {
        const QByteArray status = readProc(root + QStringLiteral("/task/") + thread + QStringLiteral("/status"));
        // A thread that ended since the listing has no status left: it is gone, not at zero.
        if (!status.isEmpty())
            result.waits.insert(thread, statusField(status, "voluntary_ctxt_switches"));
    }
    return result;
}

/// The wakeups between two samples. A thread's count goes with the thread, so a sum over the
/// threads would fall when one ends (a thread pool lets an idle thread go after 30 s): each
/// thread counts what it added, one that began since counts all of its own (an id used again by a
/// new thread counts from nothing), and one that ended counts at least the one wakeup that let it
/// end.
qint64 wakeupsBetween(const ProcessSample &before, const ProcessSample &after)
{
    qint64 wakeups = 0;
    for (auto thread = after.waits.cbegin(); thread != after.waits.cend(); ++thread) {
        const qint64 earlier = before.waits.value(thread.key(), 0);
        wakeups += thread.value() >= earlier ? thread.value() - earlier : thread.value();
    }
    for (auto thread = before.waits.cbegin(); thread != before.waits.cend(); ++thread) {
        if (!after.waits.contains(thread.key()))
            ++wakeups;
    }
    return wakeups;
}

/// Where a process's resident memory lies, in kB, by what its pages are mapped from: which part
/// to work on depends on it, and the total alone cannot say.
struct ResidentParts
{
    /// The main thread's malloc heap.
    qint64 heap = 0;
    /// Other anonymous memory: other threads' malloc arenas, large allocations, stacks, the
    /// script engine's heap (a memfd).
    qint64 anonymous = 0;
    /// The executable's own pages: its code, constants and relocated data.
    qint64 program = 0;
    /// Pages of every other file: shared libraries, plugins, fonts, locale data.
    qint64 libraries = 0;
};

ResidentParts residentParts(qint64 pid)
{
    ResidentParts parts;
    const QString root = QStringLiteral("/proc/%1").arg(pid);
    const QByteArray program = QFile::symLinkTarget(root + QStringLiteral("/exe")).toUtf8();
    qint64 *part = nullptr;
    for (const QByteArray &line : readProc(root + QStringLiteral("/smaps")).split('\n')) {
        if (line.startsWith("Rss:")) {
            if (part)
                *part += line.mid(4).trimmed().split(' ').value(0).toLongLong();
            continue;
        }
        // A mapping's own line is the only one whose first field is an address range; its
        // sixth field, if any, names what it maps.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || !fields.value(0).contains('-') || fields.value(0).endsWith(':'))
            continue;
        const QByteArray name = fields.value(5);
        if (name == "[heap]")
            part = &parts.heap;
        else if (name == program)
            part = &parts.program;
        else if (name.startsWith('/') && !name.startsWith("/memfd:"))
            part = &parts.libraries;
        else
            part = &parts.anonymous;
    }
    return parts;
}

/// CPU time the process's threads have had so far, in milliseconds, from the scheduler's own
/// count in nanoseconds: other programs' work lengthens it far less than the time on the clock.
double cpuMilliseconds(qint64 pid)
{
    const QString root = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    qint64 nanoseconds = 0;
    for (const QString &thread : threads)
        nanoseconds += readProc(root + u'/' + thread + QStringLiteral("/schedstat")).split(' ').value(0).toLongLong();
    return double(nanoseconds) / 1e6;
}

/// Runs the event loop until `done` holds or the time is up, without sleeping between checks,
/// so that the moment a line arrives is the moment it is seen.
template<typename Done>
bool waitUntil(Done done, std::chrono::milliseconds limit = 60s)
{
    const QDeadlineTimer deadline(limit);
    QTimer wake;
    wake.start(50ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

/// Lets the event loop run for that long, reading the children's output meanwhile.
void idleFor(std::chrono::milliseconds span)
{
    const QDeadlineTimer deadline(span);
    (void)waitUntil([&deadline] { return deadline.hasExpired(); }, span + 1s);
}

/// The bare window as a child: it says "frame" after each showing's first frame.
class BareWindow
{
public:
    explicit BareWindow(const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
                         [this] { m_log += m_process.readAllStandardError(); });
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bare_quick_window"), QStringList());
    }
    ~BareWindow()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    BareWindow(const BareWindow &) = delete;
    BareWindow &operator=(const BareWindow &) = delete;

    [[nodiscard]] qsizetype frames() const { return m_log.count("frame"); }
    [[nodiscard]] qint64 processId() const { return m_process.processId(); }
    void toggle() { m_process.write("toggle\n"); }
    [[nodiscard]] const QByteArray &log() const { return m_log; }

private:
    QProcess m_process;
    QByteArray m_log;
};

void togglePanel()
{
    const QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/bench"), QStringLiteral("studio.velliscor.tsvn"),
                                                           QStringLiteral("toggle"));
    QDBusConnection::sessionBus().send(signal);
}

/// The size of the registry a run's home holds unless it says otherwise.
constexpr qsizetype kSmallRegistry = 256 * 1024;

/// One run's world: a temporary home with the fake claude and a registry, and the display.
class Stage
{
public:
    explicit Stage(bool onX, qsizetype registrySize = kSmallRegistry)
        : m_claude(m_home)
    {
        QFile registry(m_home.filePath(QStringLiteral(".claude.json")));
        if (registry.open(QIODevice::WriteOnly))
            registry.write(RealisticRegistry::generate(registrySize));
        // A panel at rest has its statuses: a status that never comes keeps the pill's waiting
        // dots pulsing, which is the panel waiting, not at rest.
        m_claude.answer(QStringLiteral("mcp get"), {"Status: ✔ Connected\n", {}, 0, false, std::nullopt});
        if (onX) {
            m_screen = std::make_unique<XScreen>();
            if (!m_screen->isUp())
                return;
            m_environment = m_screen->environment();
            // On X the scene graph draws with GL, as on a desktop, not with the tests' software renderer.
            m_environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
        } else {
            m_environment = QProcessEnvironment::systemEnvironment();
            m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        m_environment.insert(QStringLiteral("SHELL"), m_claude.configuration().loginShell);
        m_ready = true;
    }

    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] const QProcessEnvironment &environment() const { return m_environment; }
    /// Where the application keeps the user's settings in this home.
    [[nodiscard]] QString settingsFile() const
    {
        return m_home.filePath(QStringLiteral(".config/velliscor.studio/Quorvane.conf"));
    }
    /// Empties the home's cache folder, where Mesa keeps the shaders it has compiled and Qt the GL
    /// programs it has linked: a start after another one in this home would otherwise find the
    /// other's ready, and on X compiling them is a third of a cold first frame. The application
    /// keeps nothing of its own there.
    void forgetCompiledShaders() const
    {
        QDir(m_home.filePath(QStringLiteral(".cache"))).removeRecursively();
    }

private:
    TempHome m_home;
    FakeClaude m_claude;
    std::unique_ptr<XScreen> m_screen;
    QProcessEnvironment m_environment;
    bool m_ready = false;
};

/// Waits for `done` as waitUntil does; when it never comes, the run is skipped with that reason.
template<typename Done>
bool reached(benchmark::State &state, Done done, const char *failure)
{
    if (waitUntil(done))
        return true;
    state.SkipWithError(failure);
    return false;
}

/// One time of the panel's and the bare window's, in milliseconds, and their ratio.
void againstBare(benchmark::State &state, double panel, double bare)
{
    state.counters["panel_ms"] = panel;
    state.counters["bare_ms"] = bare;
    state.counters["ratio"] = panel / bare;
}

/// How many Qt Quick Controls files the panel has mapped: its first showing loads no Controls
/// style, which would cost the start their loading and the panel their memory.
void controlsMapped(benchmark::State &state, qint64 pid)
{
    const MappedFiles::QuickControls mapped = MappedFiles::quickControls(pid);
    state.counters["templates_libs"] = double(mapped.templates);
    state.counters["controls_libs"] = double(mapped.controls);
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

bool setUp(benchmark::State &state, const Stage &stage)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        state.SkipWithError("needs a session bus: run under scripts/with-test-session");
        return false;
    }
    if (!stage.ready()) {
        state.SkipWithError("needs Xvfb and xdotool");
        return false;
    }
    return true;
}

/// Both windows have drawn their first frame, and the first showing's work (the registry,
/// claude's checks) is over, as the panel says on its log. On a busy machine the checks can
/// outlast any fixed wait, and their waiting dots would pulse through the idle window.
bool firstShowingDone(benchmark::State &state, const RunningApp &app, const BareWindow &bare)
{
    if (!reached(state, [&] { return app.log().contains("panel frame") && bare.frames() == 1; }, "a window never drew"))
        return false;
    if (!reached(state, [&app] { return app.log().contains("refresh finished"); }, "the first refresh never finished"))
        return false;
    // The statuses the checks brought fade in.
    idleFor(1s);
    return true;
}

/// The shown panel has been left alone long enough for its background to stop, as the last such
/// line on its log says: idle time measured before that would be the settle time's frames, not the
/// panel at rest, and a rest that has ended since counts for nothing.
bool cameToRest(benchmark::State &state, const RunningApp &app)
{
    return reached(
        state, [&app] { return app.log().lastIndexOf("panel at rest") > app.log().lastIndexOf("panel no longer at rest"); },
        "the panel never came to rest");
}

/// Both windows have been shown and put away again.
bool shownThenHidden(benchmark::State &state, const RunningApp &app, BareWindow &bare)
{
    if (!firstShowingDone(state, app, bare))
        return false;
    togglePanel();
    bare.toggle();
    if (!reached(state, [&] { return app.hidings() == 1; }, "the panel never hid"))
        return false;
    idleFor(1s);
    return true;
}

/// Takes the home through one start of the application, as far as its first refresh and the saves
/// that follow it, so that the next start is a returning user's: the settings say the introduction
/// was seen, and the stores hold what the first start found.
bool cameOnce(benchmark::State &state, const Stage &stage)
{
    {
        const RunningApp first(stage.environment());
        if (!reached(state, [&first] { return first.log().contains("refresh finished"); },
                     "the first start never finished its refresh"))
            return false;
        idleFor(1s);
    }
    if (!QSettings(stage.settingsFile(), QSettings::IniFormat).value(QStringLiteral("hasSeenIntro")).toBool()) {
        state.SkipWithError("the first start did not record that the introduction was seen");
        return false;
    }
    return true;
}

// From the start of the process to the first frame of the panel, and of the bare window; the
// CPU time each process had by then (`cpu_ratio`), which a loaded machine stretches far less; and
// the Controls files the panel mapped by the end of its first showing.
void BM_StartToFirstFrame(benchmark::State &state)
{
    const bool returning = state.range(1) != 0;
    for (auto _ : state) {
        const Stage stage(state.range(0) != 0);
        if (!setUp(state, stage))
            return;
        if (returning && !cameOnce(state, stage))
            return;
        // One after the other, so that neither start competes with the other for the CPU; each
        // from a cold shader cache, so that both pay alike for compiling theirs and a returning start
        // differs from a first one only in what the settings say.
        QElapsedTimer clock;
        double panel = 0;
        double panelCpu = 0;
        {
            stage.forgetCompiledShaders();
            clock.start();
            const RunningApp app(stage.environment());
            if (!reached(state, [&app] { return app.log().contains("panel frame"); }, "the panel never drew"))
                return;
            panel = milliseconds(clock);
            panelCpu = cpuMilliseconds(app.processId());
            // The cards are made once the registry is read, after the first frame.
            if (!reached(state, [&app] { return app.log().contains("refresh finished"); }, "the first refresh never finished"))
                return;
            controlsMapped(state, app.processId());
        }
        stage.forgetCompiledShaders();
        clock.start();
        const BareWindow bare(stage.environment());
        if (!reached(state, [&bare] { return bare.frames() == 1; }, "the bare window never drew"))
            return;
        againstBare(state, panel, milliseconds(clock));
        const double bareCpu = cpuMilliseconds(bare.processId());
        state.counters["panel_cpu_ms"] = panelCpu;
        state.counters["bare_cpu_ms"] = bareCpu;
        state.counters["cpu_ratio"] = panelCpu / bareCpu;
    }
}

// From the toggle that brings the hidden panel back to its first frame, and the same for the bare window.
void BM_ToggleToFrame(benchmark::State &state)
{
    for (auto _ : state) {
        const Stage stage(state.range(0) != 0);
        if (!setUp(state, stage))
            return;
        RunningApp app(stage.environment());
        BareWindow bare(stage.environment());
        if (!shownThenHidden(state, app, bare))
            return;
        QElapsedTimer clock;
        clock.start();
        togglePanel();
        if (!reached(state, [&] { return app.log().count("panel frame") == 2; }, "the panel never drew again"))
            return;
        const double panel = milliseconds(clock);
        clock.start();
        bare.toggle();
        if (!reached(state, [&] { return bare.frames() == 2; }, "the bare window never drew again"))
            return;
        againstBare(state, panel, milliseconds(clock));
    }
}

// A second start while a copy runs, as the login item or the desktop's menu makes one: from its
// start to its end, once it has asked the running copy to open its panel.
void BM_SecondStart(benchmark::State &state)
{
    for (auto _ : state) {
        const Stage stage(state.range(0) != 0);
        if (!setUp(state, stage))
            return;
        const RunningApp first(stage.environment());
        if (!reached(state, [&first] { return first.log().contains("running"); }, "the first copy never ran"))
            return;
        QElapsedTimer clock;
        clock.start();
        const RunningApp second(stage.environment());
        if (!reached(state, [&second] { return second.hasEnded(); }, "the second start never ended"))
            return;
        state.counters["second_start_ms"] = milliseconds(clock);
    }
}

// CPU ticks and wakeups over the idle window, and the resident memory after it, with the panel
// and the bare window both shown (range 1 = 1), the window starting once the panel has come to
// rest, or both put away after their first showing.
void BM_AtRest(benchmark::State &state)
{
    const bool shown = state.range(1) != 0;
    const std::chrono::seconds window(state.range(2));
    for (auto _ : state) {
        const Stage stage(state.range(0) != 0);
        if (!setUp(state, stage))
            return;
        RunningApp app(stage.environment());
        BareWindow bare(stage.environment());
        if (shown ? !firstShowingDone(state, app, bare) || !cameToRest(state, app) : !shownThenHidden(state, app, bare))
            return;
        const ProcessSample panelBefore = sample(app.processId());
        const ProcessSample bareBefore = sample(bare.processId());
        idleFor(window);
        const ProcessSample panelAfter = sample(app.processId());
        const ProcessSample bareAfter = sample(bare.processId());
        const double seconds = double(window.count());
        state.counters["panel_ticks"] = double(panelAfter.ticks - panelBefore.ticks);
        state.counters["bare_ticks"] = double(bareAfter.ticks - bareBefore.ticks);
        state.counters["panel_wakeups_per_s"] = double(wakeupsBetween(panelBefore, panelAfter)) / seconds;
        state.counters["bare_wakeups_per_s"] = double(wakeupsBetween(bareBefore, bareAfter)) / seconds;
        state.counters["panel_rss_MB"] = double(panelAfter.residentKb) / 1024;
        state.counters["bare_rss_MB"] = double(bareAfter.residentKb) / 1024;
        state.counters["rss_ratio"] = double(panelAfter.residentKb) / double(std::max<qint64>(1, bareAfter.residentKb));
        for (const auto &[who, pid] : {std::pair{"panel", app.processId()}, std::pair{"bare", bare.processId()}}) {
            const ResidentParts parts = residentParts(pid);
            const QByteArray prefix(who);
            state.counters[(prefix + "_heap_MB").toStdString()] = double(parts.heap) / 1024;
            state.counters[(prefix + "_anon_MB").toStdString()] = double(parts.anonymous) / 1024;
            state.counters[(prefix + "_program_MB").toStdString()] = double(parts.program) / 1024;
            state.counters[(prefix + "_libs_MB").toStdString()] = double(parts.libraries) / 1024;
        }
    }
}

// The resident memory of the application once at rest, with a realistic registry of registry_MB
// megabytes against the usual small one, each in a home of its own, one after the other: shown
// and come to rest (shown:1), or put away after its first showing (shown:0). The read of a large
// registry must leave nothing behind that stays resident.
void BM_RegistryAtRest(benchmark::State &state)
{
    const bool shown = state.range(1) != 0;
    const qsizetype large = qsizetype(state.range(2)) * 1024 * 1024;
    for (auto _ : state) {
        std::vector<std::pair<qint64, ResidentParts>> measured;
        for (const qsizetype size : {kSmallRegistry, large}) {
            const Stage stage(state.range(0) != 0, size);
            if (!setUp(state, stage))
                return;
            const RunningApp app(stage.environment());
            if (!reached(state, [&app] { return app.log().contains("panel frame"); }, "the panel never drew")
                || !reached(state, [&app] { return app.log().contains("refresh finished"); },
                            "the first refresh never finished"))
                return;
            idleFor(1s);
            if (shown) {
                if (!cameToRest(state, app))
                    return;
            } else {
                togglePanel();
                if (!reached(state, [&app] { return app.hidings() == 1; }, "the panel never hid"))
                    return;
            }
            idleFor(2s);
            measured.emplace_back(sample(app.processId()).residentKb, residentParts(app.processId()));
        }
        for (const auto &[who, at] : {std::pair{"small", 0}, std::pair{"large", 1}}) {
            const QByteArray prefix(who);
            const auto &[resident, parts] = measured.at(at);
            state.counters[(prefix + "_rss_MB").toStdString()] = double(resident) / 1024;
            state.counters[(prefix + "_heap_MB").toStdString()] = double(parts.heap) / 1024;
            state.counters[(prefix + "_anon_MB").toStdString()] = double(parts.anonymous) / 1024;
        }
        state.counters["rss_ratio"] = double(measured.at(1).first) / double(std::max<qint64>(1, measured.at(0).first));
    }
}

double smallest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

/// Every measure once per run, five runs, reported as their mean, median, spread, least and most.
void repeated(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark->ComputeStatistics("min", smallest)->ComputeStatistics("max", largest);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int window = std::max(1, int(flagValue(argc, argv, "--window_seconds=", 30)));
    for (const int onX : {0, 1}) {
        for (const int returning : {0, 1})
            repeated(benchmark::RegisterBenchmark("BM_StartToFirstFrame", BM_StartToFirstFrame)
                         ->ArgNames({"on_x", "returning"})
                         ->Args({onX, returning}));
        repeated(benchmark::RegisterBenchmark("BM_ToggleToFrame", BM_ToggleToFrame)->ArgName("on_x")->Arg(onX));
        repeated(benchmark::RegisterBenchmark("BM_SecondStart", BM_SecondStart)->ArgName("on_x")->Arg(onX));
        for (const int shown : {1, 0})
            repeated(benchmark::RegisterBenchmark("BM_AtRest", BM_AtRest)
                         ->ArgNames({"on_x", "shown", "window_s"})
                         ->Args({onX, shown, window}));
        for (const int shown : {1, 0})
            repeated(benchmark::RegisterBenchmark("BM_RegistryAtRest", BM_RegistryAtRest)
                         ->ArgNames({"on_x", "shown", "registry_MB"})
                         ->Args({onX, shown, 20}));
    }
    return runBenchmarks(argc, argv);
}
