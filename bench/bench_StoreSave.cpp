// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// What one store save costs the GUI thread, which runs it: the synchronous atomic writer (a
// temporary file beside the store's, its data flushed to disk, renamed over the file) and the
// commit queue's writer, whose caller only makes and fills the temporary while the queue's thread
// flushes and renames it, against the least such a replacement can cost with the same durability
// (open, write, fdatasync, rename) and without it (the same without the fdatasync). "ratio" is the
// synchronous writer's time over the bare durable replacement's, "queued_ratio" the queue's
// caller's; "queued_us" is what a save through the queue keeps the caller, "sync_us" what the
// flush adds to a replacement, the part that waits on the disk.
#include "foundation/CommitQueue.h"
#include "foundation/StoreFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

/// A projects file of the given number of records, as the store writes it.
QByteArray storeBytes(int records)
{
    QJsonArray projects;
    for (int i = 0; i < records; ++i) {
        projects.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("6f1c0b1e-3d2a-4c5b-8e7f-%1").arg(i, 12, 10, QLatin1Char('0'))},
            {QStringLiteral("title"), QStringLiteral("Client site %1").arg(i)},
            {QStringLiteral("mcpName"), QStringLiteral("webflow-client-%1").arg(i)},
            {QStringLiteral("siteId"), QStringLiteral("64a1b2c3d4e5f6a7b8c9d0%1").arg(i, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("createdAt"), 790000000.0 + i}});
    }
    return StoreFile::encode({{QStringLiteral("version"), 1}, {QStringLiteral("projects"), projects}});
}

/// Replaces the file as the writer does, by hand; false when a step failed.
bool bareReplace(const QByteArray &bytes, const QString &path, bool sync)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".bench";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    ok = (!sync || ::fdatasync(fd) == 0) && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(temporary.constData(), target.constData()) == 0;
}

/// Argument: the number of records in the file.
void BM_StoreSaveAgainstBareReplace(benchmark::State &state)
{
    QTemporaryDir folder;
    const QByteArray bytes = storeBytes(int(state.range(0)));
    const QString writerPath = folder.filePath(QStringLiteral("projects.json"));
    const QString barePath = folder.filePath(QStringLiteral("bare.json"));
    const QString queuedPath = folder.filePath(QStringLiteral("queued.json"));
    CommitQueue queue;
    const AtomicWriter queued = queue.writer();
    Clock::duration writer{};
    Clock::duration durable{};
    Clock::duration unsynced{};
    Clock::duration queuedCaller{};
    int turn = 0;
    for (auto _ : state) {
        bool ok = true;
        // Each of the four goes first in turn.
        for (int step = 0; step < 4; ++step) {
            const int which = (turn + step) % 4;
            const Clock::time_point start = Clock::now();
            if (which == 0) {
                ok = !StoreFile::writeAtomically(bytes, writerPath) && ok;
                writer += Clock::now() - start;
            } else if (which == 3) {
                ok = !queued(bytes, queuedPath) && ok;
                queuedCaller += Clock::now() - start;
                // Its flush must not overlap the others' on the disk.
                queue.settle();
                ok = StoreFile::read(queuedPath).bytes == bytes && ok;
            } else {
                ok = bareReplace(bytes, barePath, which == 1) && ok;
                (which == 1 ? durable : unsynced) += Clock::now() - start;
            }
        }
        turn = (turn + 1) % 4;
        if (!ok) {
            state.SkipWithError("a write failed");
            break;
        }
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const auto micro = [&](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() / iterations;
    };
    state.counters["writer_us"] = micro(writer);
    state.counters["bare_durable_us"] = micro(durable);
    state.counters["sync_us"] = micro(durable - unsynced);
    state.counters["ratio"] = std::chrono::duration<double>(writer) / std::chrono::duration<double>(durable);
    state.counters["queued_us"] = micro(queuedCaller);
    state.counters["queued_ratio"] = std::chrono::duration<double>(queuedCaller) / std::chrono::duration<double>(durable);
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_StoreSaveAgainstBareReplace)->Arg(5)->Arg(50)->UseRealTime()->MinTime(3);

} // namespace

BENCHMARK_MAIN();
