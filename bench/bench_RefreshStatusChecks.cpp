// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// A refresh of N connections through the real application model, whose status queries
// ("claude mcp get") each take a fixed 200 ms in a compiled stand-in for claude (quick_claude,
// built beside this program; its own start is negligible, unlike a script's): the model runs a
// few at a time, so a refresh should take about ceil(N / 4) queries' time. One query through the same
// driver is measured in the same iterations, the two alternating; "ratio" is the refresh's time
// over ceil(N / 4) times the query's.
//
// What a refresh costs the GUI thread (its own CPU time, which the queries' waiting does not
// lengthen), with the project cards' list following the model as the Connections tab's does: a
// refresh in which every connection's status changes, as at the first refresh, against one that
// changes nothing, alternating in the same run ("ratio"), for N = 16, 64 and 256 connections; the
// queries answer after 10 ms here. "first_ms" is the model's very first refresh, which also makes
// the rows, adopts a project for each connection and detects claude.
#include "QtBenchmarkMain.h"

#include "app/AppModel.h"
#include "app/ProjectCardsModel.h"
#include "cli/StatusQueries.h"
#include "support/ClaudeOnPath.h"
#include "support/ManualClock.h"
#include "support/ManualDelay.h"
#include "support/MemorySystemLog.h"
#include "support/RegistryJson.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <memory>

#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

/// The CPU time the calling thread has had, in milliseconds.
double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// A model over a temporary home whose registry holds N connections of this application.
struct RefreshRig
{
    explicit RefreshRig(int connections)
        : folder(installedClaude(home))
        , claude(home, folder)
    {
        QJsonObject servers;
        for (int i = 0; i < connections; ++i)
            servers.insert(QStringLiteral("webflow-bench-%1").arg(i), httpEntry());
        const QByteArray registry = claudeRegistry(servers);
        QFile file(home.filePath(QStringLiteral(".claude.json")));
        if (!file.open(QIODevice::WriteOnly) || file.write(registry) != registry.size())
            qFatal("could not write the registry");
        file.close();

        AppModel::Environment environment;
        environment.systemLog = &systemLog;
        environment.driver = claude.configuration();
        environment.driver.registryPath = home.filePath(QStringLiteral(".claude.json"));
        environment.clock = &clock;
        environment.pillDelay = time.stoppableDelay();
        environment.accountPause = time.stoppableDelay();
        environment.schedulePollDelay = time.stoppableDelay();
        environment.claudeSearchDelay = time.stoppableDelay();
        environment.errorReportDelay = time.stoppableDelay();
        environment.operatingSystem = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        environment.settingsFile = home.filePath(QStringLiteral("settings.ini"));
        environment.loginItem = LoginItem(QStringLiteral("quorvane"), QStringLiteral("/usr/bin/quorvane"),
                                          home.filePath(QStringLiteral("autostart")));
        environment.version = QStringLiteral("2.0.0");
        model = std::make_unique<AppModel>(std::move(environment));
    }

    /// One forced refresh to its end, with every connection's status back as `expected`.
    bool refreshed(ConnectionStatus expected = ConnectionStatus::connected)
    {
        if (!QCoro::waitFor(model->refresh(true)))
            return false;
        for (const Connection &connection : model->connections()) {
            if (connection.status != expected)
                return false;
        }
        return true;
    }

    /// The project cards' list, following the model's projects as the Connections tab's list does.
    void followCards()
    {
        cards = std::make_unique<ProjectCardsModel>();
        cards->setSource(model.get());
        QObject::connect(&model->projectStore(), &ProjectStore::projectsChanged, cards.get(),
                         [this] { cards->update(model->projectStore().projects()); });
    }

    /// How long the stand-in takes to answer a status query.
    void answerAfter(std::chrono::milliseconds delay) const
    {
        QFile file(QDir(folder).filePath(QStringLiteral("delay_ms")));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(qint64(delay.count()))) < 0)
            qFatal("could not set the query's time");
    }

    /// Makes the stand-in answer every query as needing authentication, or as connected.
    void answerNeedsAuth(bool needsAuth) const
    {
        const QString path = QDir(folder).filePath(QStringLiteral("needs_auth"));
        if (needsAuth ? !QFile(path).open(QIODevice::WriteOnly) : QFile::exists(path) && !QFile::remove(path))
            qFatal("could not set the stand-in's answer");
    }

    bool queried()
    {
        return QCoro::waitFor(ClaudeCLI::serverStatus(model->driver(), QStringLiteral("webflow-bench-0")))
            == ConnectionStatus::connected;
    }

    /// The most queries the stand-in ran at once.
    [[nodiscard]] int mostAtOnce() const
    {
        QFile counts(QDir(folder).filePath(QStringLiteral("concurrency")));
        int most = 0;
        if (counts.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : counts.readAll().split('\n'))
                most = std::max(most, line.toInt());
        }
        return most;
    }

    /// The stand-in, copied into the home as the only claude its folder holds.
    static QString installedClaude(const TempHome &home)
    {
        const QString folder = home.filePath(QStringLiteral("quick-claude"));
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/quick_claude");
        if (!QDir().mkpath(folder) || !QFile::copy(built, folder + QStringLiteral("/claude")))
            qFatal("could not install %s", qPrintable(built));
        return folder;
    }

    // Declared first so that it goes last, after the model whose waits it ends.
    ManualDelay time;
    TempHome home;
    QString folder;
    ClaudeOnPath claude;
    MemorySystemLog systemLog;
    ManualClock clock;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<ProjectCardsModel> cards;
};

/// Argument: the number of connections.
void BM_RefreshAgainstQueries(benchmark::State &state)
{
    const int connections = int(state.range(0));
    const int rounds = (connections + RegistryRefresh::maxConcurrentStatusChecks - 1) / RegistryRefresh::maxConcurrentStatusChecks;
    RefreshRig rig(connections);
    // The first refresh also finds claude and reads its environment; later ones within the
    // environment's freshness (the clock stands still) only read the registry and ask.
    if (!rig.refreshed() || int(rig.model->connections().size()) != connections)
        qFatal("the first refresh did not show the connections");
    Clock::duration refresh{};
    Clock::duration query{};
    bool refreshFirst = true;
    for (auto _ : state) {
        bool ran = true;
        for (const bool refreshTurn : {refreshFirst, !refreshFirst}) {
            const Clock::time_point start = Clock::now();
            if (refreshTurn) {
                ran = rig.refreshed() && ran;
                refresh += Clock::now() - start;
            } else {
                ran = rig.queried() && ran;
                query += Clock::now() - start;
            }
        }
        refreshFirst = !refreshFirst;
        if (!ran) {
            state.SkipWithError("a refresh or a query went wrong");
            break;
        }
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["refresh_ms"] = std::chrono::duration<double, std::milli>(refresh).count() / iterations;
    state.counters["query_ms"] = std::chrono::duration<double, std::milli>(query).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(refresh) / (rounds * std::chrono::duration<double>(query));
    // The stand-in's count: whether the queries did run a few at a time.
    state.counters["most_at_once"] = rig.mostAtOnce();
}
BENCHMARK(BM_RefreshAgainstQueries)
    ->Arg(1)->Arg(4)->Arg(8)->Arg(16)
    ->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

/// Argument: the number of connections.
void BM_EveryStatusChangesAgainstNone(benchmark::State &state)
{
    const int connections = int(state.range(0));
    RefreshRig rig(connections);
    rig.answerAfter(std::chrono::milliseconds(10));
    rig.followCards();
    const double firstStart = threadCpuMilliseconds();
    if (!rig.refreshed() || int(rig.model->connections().size()) != connections || rig.cards->count() != connections)
        qFatal("the first refresh did not show the connections and their cards");
    const double first = threadCpuMilliseconds() - firstStart;
    double changed = 0;
    double unchanged = 0;
    bool needsAuth = false;
    bool changeFirst = true;
    for (auto _ : state) {
        bool ran = true;
        for (const bool changeTurn : {changeFirst, !changeFirst}) {
            if (changeTurn) {
                needsAuth = !needsAuth;
                rig.answerNeedsAuth(needsAuth);
            }
            const double start = threadCpuMilliseconds();
            ran = rig.refreshed(needsAuth ? ConnectionStatus::needsAuth : ConnectionStatus::connected) && ran;
            (changeTurn ? changed : unchanged) += threadCpuMilliseconds() - start;
        }
        changeFirst = !changeFirst;
        if (!ran) {
            state.SkipWithError("a refresh went wrong");
            break;
        }
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["changed_ms"] = changed / iterations;
    state.counters["unchanged_ms"] = unchanged / iterations;
    state.counters["ratio"] = changed / unchanged;
    // Flat across N when the cost grows linearly with the connections.
    state.counters["changed_us_each"] = 1000 * changed / iterations / connections;
    state.counters["unchanged_us_each"] = 1000 * unchanged / iterations / connections;
    state.counters["first_ms"] = first;
    state.counters["first_ratio"] = first / (unchanged / iterations);
}
BENCHMARK(BM_EveryStatusChangesAgainstNone)
    ->Arg(16)->Arg(64)->Arg(256)
    ->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The model hands the kit its services, which draw images: a GUI application, offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
