// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
// The runner's own cost per run, against the least a run with the same plumbing can cost:
// posix_spawn with standard input from /dev/null and both outputs into pipes, read to their end
// into memory, then waitpid, with nothing around them. Two children: the silent /bin/true, and
// cat writing tens of kilobytes to standard output and a few lines to standard error (the names
// it cannot open), as claude's answers do. The runner is measured twice: its result taken by a
// blocking wait, against the bare run read by poll on the calling thread; and awaited from a
// coroutine on an event loop, as the application awaits it, against the bare run awaited the same
// way (its pipes watched by the loop).
#include "QtBenchmarkMain.h"

#include "cli/ClaudeDriver.h"
#include "cli/ProcessRunner.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr qsizetype kOutputBytes = 40 * 1024;
constexpr int kMissingNames = 4;

/// A program and its arguments, with the exit status and output sizes a good run has.
struct Child
{
    QString program;
    QStringList arguments;
    int exitCode = 0;
    qsizetype stdoutBytes = 0;
    /// The length of the standard output decoded.
    qsizetype stdoutLength = 0;
};

/// The file cat writes, in a temporary folder for the whole program.
struct OutputFile
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("output.txt"));
    QByteArray text;

    OutputFile()
    {
        for (int line = 0; text.size() < kOutputBytes; ++line)
            text += "│ webflow-" + QByteArray::number(line) + "  Status: ✔ Connected  https://mcp.webflow.com/mcp\n";
        text.truncate(text.lastIndexOf('\n', kOutputBytes) + 1);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("could not write the output file");
    }
};

Child silentChild()
{
    return {QStringLiteral("/bin/true"), {}, 0, 0, 0};
}

Child writingChild()
{
    static OutputFile file;
    QStringList arguments{file.path};
    for (int i = 0; i < kMissingNames; ++i)
        arguments.append(file.folder.filePath(QStringLiteral("missing-%1").arg(i)));
    return {QStringLiteral("/bin/cat"), arguments, 1, file.text.size(), QString::fromUtf8(file.text).size()};
}

Child childFor(const benchmark::State &state)
{
    return state.range(0) == 0 ? silentChild() : writingChild();
}

/// Reads what is there; false at the end of the stream.
bool readSome(int fd, QByteArray &into)
{
    char chunk[65536];
    const ssize_t count = ::read(fd, chunk, sizeof chunk);
    if (count > 0) {
        into.append(chunk, count);
        return true;
    }
    return count < 0 && (errno == EINTR || errno == EAGAIN);
}

/// A bare child with both outputs into pipes, and what it wrote so far; `pid` 0 when it did not start.
struct BareRun
{
    pid_t pid = 0;
    int pipes[2] = {-1, -1};
    QByteArray output[2];

    BareRun() = default;
    BareRun(const BareRun &) = delete;
    BareRun &operator=(const BareRun &) = delete;
    ~BareRun()
    {
        for (const int fd : pipes) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    /// Closes one output once read to its end.
    void close(int which)
    {
        ::close(pipes[which]);
        pipes[which] = -1;
    }
};

/// Starts the child; false when it could not.
bool spawnWithPipes(const Child &child, BareRun &run)
{
    const QByteArray program = QFile::encodeName(child.program);
    std::vector<QByteArray> texts{program};
    for (const QString &argument : child.arguments)
        texts.push_back(QFile::encodeName(argument));
    std::vector<char *> arguments;
    for (QByteArray &text : texts)
        arguments.push_back(text.data());
    arguments.push_back(nullptr);
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const int error = ::posix_spawn(&run.pid, program.constData(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    run.pipes[0] = out[0];
    run.pipes[1] = err[0];
    if (error != 0)
        run.pid = 0;
    return error == 0;
}

/// Collects the child whose outputs were read to their end; false when it did not end as it should.
bool collected(const Child &child, BareRun &run)
{
    int status = 0;
    return ::waitpid(run.pid, &status, 0) == run.pid && WIFEXITED(status) && WEXITSTATUS(status) == child.exitCode
        && run.output[0].size() == child.stdoutBytes;
}

/// One bare run, read to its end by poll on this thread; false when it did not end as it should.
bool bareSpawnWithPipes(const Child &child)
{
    BareRun run;
    if (!spawnWithPipes(child, run))
        return false;
    pollfd watches[2] = {{run.pipes[0], POLLIN, 0}, {run.pipes[1], POLLIN, 0}};
    int open = 2;
    while (open > 0 && ::poll(watches, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            pollfd &watch = watches[i];
            if (watch.fd >= 0 && watch.revents && !readSome(watch.fd, run.output[i])) {
                run.close(i);
                watch.fd = -1;
                --open;
            }
        }
    }
    return collected(child, run);
}

/// The outputs of a bare run still open, and the coroutine to resume once none is.
struct OutputsEnded
{
    int open = 2;
    std::coroutine_handle<> waiting;

    /// What the coroutine awaits; a pointer, as the coroutine's promise takes what it awaits by value.
    struct Awaiter
    {
        OutputsEnded *ended;

        [[nodiscard]] bool await_ready() const noexcept { return ended->open == 0; }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept { ended->waiting = awaiting; }
        void await_resume() const noexcept {}
    };
};

/// One bare run awaited from a coroutine on this thread's event loop, as the runner is awaited:
/// the loop watches the pipes and the coroutine resumes once both are read to their end; the time
/// is taken as it has the child's exit status too.
bool awaitedBareSpawn(const Child &child, Clock::time_point &resumed)
{
    BareRun run;
    OutputsEnded ended;
    // The watches outlive the coroutine, which ends inside the last one's signal.
    std::unique_ptr<QSocketNotifier> watches[2];
    const auto awaiting = [](const Child &child, BareRun &run, OutputsEnded &ended,
                             std::unique_ptr<QSocketNotifier> (&watches)[2],
                             Clock::time_point &resumed) -> QCoro::Task<bool> {
        if (!spawnWithPipes(child, run))
            co_return false;
        for (int i = 0; i < 2; ++i) {
            ::fcntl(run.pipes[i], F_SETFL, O_NONBLOCK);
            watches[i] = std::make_unique<QSocketNotifier>(run.pipes[i], QSocketNotifier::Read);
            QObject::connect(watches[i].get(), &QSocketNotifier::activated, watches[i].get(), [i, &run, &ended, &watches] {
                if (readSome(run.pipes[i], run.output[i]))
                    return;
                watches[i]->setEnabled(false);
                run.close(i);
                if (--ended.open == 0 && ended.waiting)
                    ended.waiting.resume();
            });
        }
        co_await OutputsEnded::Awaiter{&ended};
        const bool ran = collected(child, run);
        resumed = Clock::now();
        co_return ran;
    };
    return QCoro::waitFor(awaiting(child, run, ended, watches, resumed));
}

bool ranAsExpected(const ClaudeCLI::RunResult &result, const Child &child)
{
    return result.exitCode == child.exitCode && result.stdout.size() == child.stdoutLength;
}

/// The runner's result through a blocking wait.
bool runnerResult(ClaudeCLI::ClaudeDriver &driver, const Child &child)
{
    return ranAsExpected(ClaudeCLI::run(driver, child.program, child.arguments, std::chrono::seconds(10)).result(), child);
}

/// The runner awaited on this thread's event loop, as the application's coroutines await it; the
/// time is taken as the coroutine resumes with the result, before the loop winds down.
bool awaitedRunner(ClaudeCLI::ClaudeDriver &driver, const Child &child, Clock::time_point &resumed)
{
    const auto awaiting = [](ClaudeCLI::ClaudeDriver &driver, const Child &child,
                             Clock::time_point &resumed) -> QCoro::Task<bool> {
        const QFuture<ClaudeCLI::RunResult> running = ClaudeCLI::run(driver, child.program, child.arguments,
                                                                     std::chrono::seconds(10));
        const ClaudeCLI::RunResult result = co_await running;
        resumed = Clock::now();
        co_return ranAsExpected(result, child);
    };
    return QCoro::waitFor(awaiting(driver, child, resumed));
}

void BM_BareSpawnWithPipes(benchmark::State &state)
{
    const Child child = childFor(state);
    for (auto _ : state) {
        if (!bareSpawnWithPipes(child)) {
            state.SkipWithError("the bare spawn failed");
            break;
        }
    }
}
BENCHMARK(BM_BareSpawnWithPipes)->Arg(0)->Arg(1)->UseRealTime();

void BM_RunnerRun(benchmark::State &state)
{
    ClaudeCLI::ClaudeDriver driver;
    const Child child = childFor(state);
    for (auto _ : state) {
        if (!runnerResult(driver, child)) {
            state.SkipWithError("the run failed");
            break;
        }
    }
}
BENCHMARK(BM_RunnerRun)->Arg(0)->Arg(1)->UseRealTime();

void BM_RunnerRunKeyed(benchmark::State &state)
{
    ClaudeCLI::ClaudeDriver driver;
    const QString program = QStringLiteral("/bin/true");
    ClaudeCLI::RunOptions options;
    options.cancellationKey = QStringLiteral("verify:bench");
    for (auto _ : state) {
        const ClaudeCLI::RunResult result = ClaudeCLI::run(driver, program, {}, std::chrono::seconds(10), options).result();
        if (result.exitCode != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RunnerRunKeyed)->UseRealTime();

/// Measures the runner (as `runner` runs it and reports its end) against the bare spawn taken the
/// same way (as `bareRun` runs it and reports its end). The two alternate within each iteration,
/// and which goes first alternates too, so that neither a machine whose load changes over the run
/// nor the order of the pair weighs on one side only; "ratio" is the runner's time over the bare
/// spawn's.
template <typename Runner, typename BareRunner>
void againstBareSpawn(benchmark::State &state, Runner runner, BareRunner bareRun)
{
    ClaudeCLI::ClaudeDriver driver;
    const Child child = childFor(state);
    Clock::duration bare{};
    Clock::duration runs{};
    bool bareFirst = true;
    for (auto _ : state) {
        bool ran = true;
        for (const bool bareTurn : {bareFirst, !bareFirst}) {
            const Clock::time_point start = Clock::now();
            Clock::time_point end;
            if (bareTurn) {
                ran = bareRun(child, end) && ran;
                bare += end - start;
            } else {
                ran = runner(driver, child, end) && ran;
                runs += end - start;
            }
        }
        bareFirst = !bareFirst;
        if (!ran) {
            state.SkipWithError("a run failed");
            break;
        }
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bare).count() / iterations;
    state.counters["runner_us"] = std::chrono::duration<double, std::micro>(runs).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(runs) / std::chrono::duration<double>(bare);
}

/// The runner's result by a blocking wait against the bare spawn read by poll on the same thread.
/// Argument: 0 the silent child, 1 the one that writes output.
void BM_RunnerAgainstBareSpawn(benchmark::State &state)
{
    againstBareSpawn(
        state,
        [](ClaudeCLI::ClaudeDriver &driver, const Child &child, Clock::time_point &end) {
            const bool ran = runnerResult(driver, child);
            end = Clock::now();
            return ran;
        },
        [](const Child &child, Clock::time_point &end) {
            const bool ran = bareSpawnWithPipes(child);
            end = Clock::now();
            return ran;
        });
}
BENCHMARK(BM_RunnerAgainstBareSpawn)->Arg(0)->Arg(1)->UseRealTime()->MinTime(5);

/// The runner awaited from a coroutine on an event loop against the bare spawn awaited the same
/// way, its pipes watched by the loop. Argument: 0 the silent child, 1 the one that writes output.
void BM_AwaitedRunnerAgainstBareSpawn(benchmark::State &state)
{
    againstBareSpawn(state, awaitedRunner, awaitedBareSpawn);
}
BENCHMARK(BM_AwaitedRunnerAgainstBareSpawn)->Arg(0)->Arg(1)->UseRealTime()->MinTime(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
