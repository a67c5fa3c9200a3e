// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// Reading ~/.claude.json at every refresh: registries grown to 1, 20 and 80 MB by the project
// histories Claude Code keeps, shaped like real ones. A refresh's read of a changed registry through
// the driver (read the file into the buffer the driver keeps, parse the parts the reader uses with
// the parser it keeps, classify) is timed against QJsonDocument's parse of the same bytes already
// in memory, with the peak memory each adds; a refresh's read of an unchanged registry is timed
// against that of one changed before every read.
#include "RealisticRegistry.h"

#include "cli/ClaudeDriver.h"
#include "cli/RegistryCache.h"
#include "cli/RegistryReader.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <map>
#include <malloc.h>
#include <sys/stat.h>
#include <thread>

#include <benchmark/benchmark.h>

namespace {

using Clock = std::chrono::steady_clock;

// One generated registry of each size in a temporary folder for the whole program.
struct Registry
{
    QTemporaryDir folder;
    QByteArray bytes;
    QString path = folder.filePath(QStringLiteral(".claude.json"));

    explicit Registry(int megabytes)
        : bytes(RealisticRegistry::generate(qsizetype(megabytes) * 1024 * 1024))
    {
        write(path);
    }

    void write(const QString &to) const
    {
        QFile file(to);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("could not write the generated registry");
    }
};

Registry &registry(int megabytes)
{
    static std::map<int, std::unique_ptr<Registry>> registries;
    std::unique_ptr<Registry> &made = registries[megabytes];
    if (!made)
        made = std::make_unique<Registry>(megabytes);
    return *made;
}

/// A field of /proc/self/status in bytes.
qint64 statusBytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

/// How far the process's resident memory rose above where it stood while @p work ran: the heap
/// handed back first, the peak reset (clear_refs 5), and read again after.
qint64 peakGrowth(const std::function<void()> &work)
{
    ::malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        return -1;
    clearRefs.close();
    const qint64 before = statusBytes("VmRSS");
    work();
    return statusBytes("VmHWM") - before;
}

bool readAsExpected(const ClaudeCLI::RegistryRead &read)
{
    return !read.error && read.servers.size() == RealisticRegistry::kManagedServers;
}

/// Sets the file's modification time to now, which changes its stamp as any write would.
void touch(const QString &path)
{
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0) != 0)
        qFatal("could not touch the registry");
}

ClaudeCLI::DriverConfiguration reading(const QString &path)
{
    ClaudeCLI::DriverConfiguration configuration;
    configuration.registryPath = path;
    return configuration;
}

// The reader and the parse alternate within each iteration, and which goes first alternates too,
// so that a shared machine's changing load weighs on both alike; "ratio" is the reader's time over
// the parse's. The registry is touched before each read, outside the times, so that the driver
// reads it again as it would a registry Claude Code has changed. "peak_ratio" is the memory a
// driver's first read adds at its peak (the buffer and the parser it keeps included) over the
// file's size.
void BM_ReadAgainstDocument(benchmark::State &state)
{
    const Registry &file = registry(int(state.range(0)));
    ClaudeCLI::ClaudeDriver driver(reading(file.path));
    Clock::duration document{};
    Clock::duration reader{};
    bool documentFirst = true;
    bool read = true;
    for (auto _ : state) {
        for (const bool documentTurn : {documentFirst, !documentFirst}) {
            if (documentTurn) {
                const Clock::time_point start = Clock::now();
                benchmark::DoNotOptimize(QJsonDocument::fromJson(file.bytes));
                document += Clock::now() - start;
            } else {
                touch(file.path);
                const Clock::time_point start = Clock::now();
                read = readAsExpected(ClaudeCLI::readRegistry(driver).result()) && read;
                reader += Clock::now() - start;
            }
        }
        documentFirst = !documentFirst;
    }
    if (!read)
        state.SkipWithError("the generated registry did not read as expected");
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double size = double(file.bytes.size());
    state.counters["megabytes"] = size / (1024 * 1024);
    state.counters["document_ms"] = std::chrono::duration<double, std::milli>(document).count() / iterations;
    state.counters["reader_ms"] = std::chrono::duration<double, std::milli>(reader).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(reader) / std::chrono::duration<double>(document);
    ClaudeCLI::ClaudeDriver fresh(reading(file.path));
    const qint64 readerPeak = peakGrowth([&] { benchmark::DoNotOptimize(ClaudeCLI::readRegistry(fresh).result()); });
    const qint64 documentPeak = peakGrowth([&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(file.bytes)); });
    state.counters["reader_peak_MB"] = double(readerPeak) / (1024 * 1024);
    state.counters["document_peak_MB"] = double(documentPeak) / (1024 * 1024);
    state.counters["peak_ratio"] = double(readerPeak) / size;
    state.counters["document_peak_ratio"] = double(documentPeak) / size;
}

// As BM_ReadAgainstDocument, for the read of a refresh after the panel came to rest: the driver
// gave back the buffer and parser it keeps, and the heap was trimmed, before each read, as the
// application does at rest. "ratio" is that read's time over the parse's.
void BM_ReadAfterRestAgainstDocument(benchmark::State &state)
{
    const Registry &file = registry(int(state.range(0)));
    ClaudeCLI::ClaudeDriver driver(reading(file.path));
    Clock::duration document{};
    Clock::duration reader{};
    bool read = true;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(QJsonDocument::fromJson(file.bytes));
        document += Clock::now() - start;
        driver.registryCache().releaseReaderMemory();
        malloc_trim(0);
        touch(file.path);
        start = Clock::now();
        read = readAsExpected(ClaudeCLI::readRegistry(driver).result()) && read;
        reader += Clock::now() - start;
    }
    if (!read)
        state.SkipWithError("the generated registry did not read as expected");
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["document_ms"] = std::chrono::duration<double, std::milli>(document).count() / iterations;
    state.counters["reader_ms"] = std::chrono::duration<double, std::milli>(reader).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(reader) / std::chrono::duration<double>(document);
}

// A refresh reads the registry through the driver on the driver's threads. One driver reads a
// registry that stays unchanged, another one that is touched before each of its reads; the two take
// turns. "ratio" is the unchanged read's time over the changed one's.
void BM_UnchangedAgainstChanged(benchmark::State &state)
{
    const Registry &file = registry(int(state.range(0)));
    QTemporaryDir changedFolder;
    const QString changedPath = changedFolder.filePath(QStringLiteral(".claude.json"));
    file.write(changedPath);
    ClaudeCLI::ClaudeDriver unchangedDriver(reading(file.path));
    ClaudeCLI::ClaudeDriver changedDriver(reading(changedPath));
    // A file changed moments before its read is read again next time: the unchanged one settles
    // first, then its first read is remembered.
    std::this_thread::sleep_for(ClaudeCLI::RegistryCache::kSettledFor + std::chrono::milliseconds(200));
    bool read = readAsExpected(ClaudeCLI::readRegistry(unchangedDriver).result());

    Clock::duration unchanged{};
    Clock::duration changed{};
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        read = readAsExpected(ClaudeCLI::readRegistry(unchangedDriver).result()) && read;
        unchanged += Clock::now() - start;
        state.PauseTiming();
        touch(changedPath);
        state.ResumeTiming();
        start = Clock::now();
        read = readAsExpected(ClaudeCLI::readRegistry(changedDriver).result()) && read;
        changed += Clock::now() - start;
    }
    if (!read)
        state.SkipWithError("the generated registry did not read as expected");
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["megabytes"] = double(file.bytes.size()) / (1024 * 1024);
    state.counters["unchanged_us"] = std::chrono::duration<double, std::micro>(unchanged).count() / iterations;
    state.counters["changed_ms"] = std::chrono::duration<double, std::milli>(changed).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(unchanged) / std::chrono::duration<double>(changed);
}

} // namespace

BENCHMARK(BM_ReadAgainstDocument)->Arg(1)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(BM_ReadAfterRestAgainstDocument)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(BM_UnchangedAgainstChanged)->Arg(1)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
