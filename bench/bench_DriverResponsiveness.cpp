// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// Whether the GUI thread stays responsive while the driver works: registering, removing (which
// reads the 20 MB registry again to confirm) and checking the scope of a server, then reading
// the registry as a refresh does, against the fake claude in a temporary home. A 1 ms timer
// ticks on the calling thread meanwhile; the counter "longest_gap_ms" is the largest interval
// between two of its ticks, which must stay under one frame (16 ms); "longest_gap_busy_ms" is how
// much of that gap the thread itself was working.
#include "GapMeter.h"
#include "QtBenchmarkMain.h"
#include "RealisticRegistry.h"
#include "ScopeCheckStream.h"

#include "cli/ClaudeDriver.h"
#include "cli/Registration.h"
#include "cli/RegistryReader.h"
#include "cli/ScopeCheck.h"
#include "support/FakeClaude.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kTargetSize = 20 * 1024 * 1024;
const QString kName = QStringLiteral("webflow-bench");

/// One round of what the application does with a connection; false when a step went wrong.
QCoro::Task<bool> round(ClaudeCLI::ClaudeDriver &driver)
{
    const ClaudeCLI::RegistryChange added = co_await ClaudeCLI::addServer(driver, kName);
    const ClaudeCLI::RegistryChange removed = co_await ClaudeCLI::removeServer(driver, kName);
    const ClaudeCLI::ScopeCheckResult checked =
        co_await ClaudeCLI::verifySites(driver, kName, QStringLiteral("https://mcp.webflow.com/mcp"));
    const QFuture<ClaudeCLI::RegistryRead> reading = ClaudeCLI::readRegistry(driver);
    const ClaudeCLI::RegistryRead read = co_await reading;
    co_return added.ok && removed.ok && checked.ok && read.servers.size() == RealisticRegistry::kManagedServers;
}

void BM_OperationsKeepTheLoopResponsive(benchmark::State &state)
{
    TempHome home;
    const QByteArray without = RealisticRegistry::generate(kTargetSize);
    const QByteArray with = RealisticRegistry::withUserServer(kTargetSize, kName);
    QFile registry(home.filePath(QStringLiteral(".claude.json")));
    if (!registry.open(QIODevice::WriteOnly) || registry.write(without) != without.size())
        qFatal("could not write the generated registry");
    registry.close();
    FakeClaude claude(home);
    claude.answer(QStringLiteral("mcp add"), {"Added HTTP MCP server\n", {}, 0, false, with});
    claude.answer(QStringLiteral("mcp remove"), {"Removed MCP server\n", {}, 0, false, without});
    claude.answer(QStringLiteral("-p"), {scopeCheckStream(kName), {}, 0, false, std::nullopt});
    ClaudeCLI::ClaudeDriver driver(claude.configuration());
    // Discovery runs once per driver; the rounds measure the operations themselves.
    if (!QCoro::waitFor(driver.discovery().findBinary()))
        qFatal("the fake claude was not found");

    GapMeter meter;
    qint64 longestGap = 0;
    qint64 longestGapBusy = 0;
    for (auto _ : state) {
        meter.start();
        const bool done = QCoro::waitFor(round(driver));
        meter.stop();
        if (!done) {
            state.SkipWithError("a step of the round failed");
            break;
        }
        if (meter.longestGap() > longestGap) {
            longestGap = meter.longestGap();
            longestGapBusy = meter.longestGapBusy();
        }
    }
    state.counters["longest_gap_ms"] = double(longestGap) / 1e6;
    state.counters["longest_gap_busy_ms"] = double(longestGapBusy) / 1e6;
    state.counters["megabytes"] = double(without.size()) / (1024 * 1024);
}
BENCHMARK(BM_OperationsKeepTheLoopResponsive)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
