// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/TerminalRunner.h"

#include "cli/ClaudeDriver.h"
#include "cli/ProcessRunner.h"
#include "foundation/ServerNames.h"
#include "foundation/Redaction.h"

#include <QPromise>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace ClaudeCLI {

namespace {

using std::chrono::milliseconds;

// Given to every watch as its drain; unlike timeout and killGrace, it is not taken from
// TerminalOptions.
constexpr milliseconds kExitDrain{250};

// Shared by every refusal before a child exists, including a cancellation met during the launch
// itself.
const QString kCancelledBeforeStart = QStringLiteral("Authorization cancelled before it started.");

/// The length of the complete UTF-8 part; an incomplete sequence at the end waits for more bytes.
qsizetype completeLength(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    // Walks back over at most the last three bytes, skipping continuation bytes (10xxxxxx). The
    // first lead byte gives its sequence length, and if fewer bytes follow it the cut falls before
    // it. For "a" E2 82: i=2 is a continuation, i=1 leads a 3-byte sequence with only 2 present,
    // so the answer is 1 and E2 82 waits.
    for (qsizetype i = size - 1; i >= 0 && i >= size - 3; --i) {
        const auto byte = uchar(bytes[i]);
        if ((byte & 0xC0) == 0x80)
            continue;
        // An ASCII or stray byte gives length 0, so everything counts as complete. Three trailing
        // continuation bytes also leave the whole size.
        const int length = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 0;
        return length > size - i ? i : size;
    }
    return size;
}

/// The text of a piece without OSC 8 hyperlink brackets, CSI sequences and carriage returns.
QString cleaned(const QByteArray &bytes)
{
    // Removes each ESC ]8;; sequence up to its BEL or ESC-backslash terminator, so the visible
    // link text between the opening and closing brackets stays.
    static const QRegularExpression hyperlink(QStringLiteral("\x1b\\]8;;[^\x07\x1b]*(\x07|\x1b\\\\)"));
    // CSI sequences with digit, ';' or '?' parameters ending in a letter, such as ESC [2K or ESC
    // [?25l; other escapes stay.
    static const QRegularExpression controlSequence(QStringLiteral("\x1b\\[[0-9;?]*[A-Za-z]"));
    QString text = QString::fromUtf8(bytes);
    text.remove(hyperlink);
    text.remove(controlSequence);
    // CRLF line ends become plain LF.
    text.remove(u'\r');
    return text;
}

struct Terminal
{
    // The parent reads the master, while the child is started on the slave by its path.
    UniqueFd master;
    UniqueFd slave;
    QByteArray slavePath;
};

std::optional<Terminal> openTerminal()
{
    Terminal terminal;
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal; O_CLOEXEC
    // keeps the descriptor out of other spawned children.
    terminal.master.reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    char name[128];
    if (!terminal.master.isValid() || ::grantpt(terminal.master.get()) != 0
        || ::unlockpt(terminal.master.get()) != 0 || ::ptsname_r(terminal.master.get(), name, sizeof name) != 0)
        return std::nullopt;
    terminal.slavePath = name;
    // The slave is opened here so that its window size is set before the child starts.
    terminal.slave.reset(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    // Wide enough that the consent link is never wrapped.
    const winsize size{60, 400, 0, 0};
    // `winsize` lists rows then columns: 60 rows by 400 columns.
    if (!terminal.slave.isValid() || ::ioctl(terminal.slave.get(), TIOCSWINSZ, &size) != 0)
        return std::nullopt;
    return terminal;
}

/// The output of one terminal run as it streams: whole characters only, escapes removed.
struct Stream
{
    OutputHandler onOutput;
    // Holds the trailing bytes of an incomplete character between reads; they are prepended to the
    // next read.
    QByteArray carried;

    // A piece that cleans to nothing, such as a read holding only an escape sequence, is not
    // forwarded.
    void deliver(const QByteArray &bytes)
    {
        const QString piece = cleaned(bytes);
        if (piece.isEmpty())
            return;
        onOutput(piece);
    }
    // If a read ends with two bytes of a three-byte character, those two stay in `carried` and
    // only the bytes before them are delivered.
    void append(QByteArrayView bytes)
    {
        carried.append(bytes);
        const qsizetype complete = completeLength(carried);
        const QByteArray piece = carried.left(complete);
        carried.remove(0, complete);
        deliver(piece);
    }
};

/// Opens the terminal and launches the child under the key; the launch error's sentence, or what
/// the reaper is to watch.
std::variant<TerminalRunResult, ChildWatch> launch(ClaudeDriver &driver, const QString &key, const QUuid &id,
                                                   const QString &executable, const QStringList &arguments)
{
    // Runs on the reaper's thread, where `ptyRun` posts it.
    LoginOperationRegistry &registry = driver.logins();
    const std::optional<QString> directory = driver.privateWorkingDirectory();
    if (!directory)
        return TerminalRunResult{false, QStringLiteral("Quorvane could not create a private working directory for the CLI.")};
    std::optional<Terminal> terminal = openTerminal();
    if (!terminal)
        return TerminalRunResult{false, QStringLiteral("Could not allocate a terminal for the authorization flow.")};
    // Cancellation is checked again once the terminal exists, just before spawning.
    if (registry.isCancelled(key, id))
        return TerminalRunResult{false, kCancelledBeforeStart};
    std::shared_ptr<ChildProcess> process;
    // The spawn runs only if this id is still current for the key. The lambda returns either the
    // spawn error or the process, which `launched` then reports.
    const OperationRegistry::LaunchOutcome launched = registry.launchIfCurrent(key, id, [&]() -> OperationRegistry::Launch {
        std::variant<SpawnedChild, QString> spawned = ChildProcess::spawn(
            {executable, arguments, *directory, -1, terminal->slavePath, driver.environment()});
        if (auto *error = std::get_if<QString>(&spawned))
            return *error;
        process = std::get<SpawnedChild>(std::move(spawned)).process;
        return process;
    });
    // Only the child keeps the terminal's slave side, so that the master sees its end.
    terminal->slave.reset();
    // Losing currency reads to the caller as a cancellation.
    if (launched.status == OperationRegistry::LaunchStatus::NotCurrent)
        return TerminalRunResult{false, kCancelledBeforeStart};
    if (launched.status == OperationRegistry::LaunchStatus::LaunchFailed)
        return TerminalRunResult{false, launched.error};
    ::fcntl(terminal->master.get(), F_SETFL, O_NONBLOCK);
    // The master becomes the watch's only stream; the caller fills in its sink.
    ChildWatch watch;
    watch.process = std::move(process);
    watch.streams.push_back({std::move(terminal->master), {}});
    return watch;
}

} // namespace

QCoro::Task<TerminalRunResult> ptyRun(ClaudeDriver &driver, QString key, QStringList arguments, OutputHandler onOutput,
                                      TerminalOptions options)
{
    LoginOperationRegistry &registry = driver.logins();
    const std::weak_ptr<const void> life = driver.life();
    // Nothing means a run for this key is already registered, so one key runs at most once at a
    // time.
    const std::optional<QUuid> id = registry.registerKey(key);
    if (!id)
        co_return TerminalRunResult{false, QStringLiteral("An authorization for ") + withoutNul(key)
                                               + QStringLiteral(" is already running.")};
    // The key is given up before the caller hears of the result, whichever way it ends.
    const auto release = qScopeGuard([&registry, &life, key, id] {
        // The registry goes with the driver, which may have gone while the run was awaited.
        if (!life.expired())
            registry.unregisterKey(key, *id);
    });
    // Cancellation is checked after registration and again after discovery, since discovery
    // suspends.
    if (registry.isCancelled(key, *id))
        co_return TerminalRunResult{false, kCancelledBeforeStart};
    std::optional<QString> executable = options.executable;
    // A given executable skips discovery.
    if (!executable)
        executable = co_await driver.discovery().findBinary();
    if (!executable || life.expired())
        co_return TerminalRunResult{false, QStringLiteral("claude CLI not found")};
    if (registry.isCancelled(key, *id))
        co_return TerminalRunResult{false, kCancelledBeforeStart};

    // Shared so that the posted task and the `onEnded` callback keep the stream and promise alive
    // on the reaper's side.
    auto stream = std::make_shared<Stream>(Stream{std::move(onOutput), {}});
    auto promise = std::make_shared<QPromise<TerminalRunResult>>();
    QFuture<TerminalRunResult> ended = promise->future();
    // Started here. Each path below adds exactly one result and finishes.
    promise->start();
    // Launched on the reaper's thread, which watches the child from then on.
    driver.reaper().post([&driver, key, id = *id, executable = *executable, arguments, stream, promise, options] {
        std::variant<TerminalRunResult, ChildWatch> launched = launch(driver, key, id, executable, arguments);
        if (const auto *refusal = std::get_if<TerminalRunResult>(&launched)) {
            promise->addResult(*refusal);
            promise->finish();
            return;
        }
        ChildWatch watch = std::get<ChildWatch>(std::move(launched));
        // Set here because `launch` does not know the stream.
        watch.streams.front().sink = [stream](QByteArrayView bytes) { stream->append(bytes); };
        watch.timeout = options.timeout;
        watch.killGrace = options.killGrace;
        watch.drain = kExitDrain;
        watch.onEnded = [stream, promise, key](const ChildOutcome &outcome) {
            TerminalRunResult result;
            // On timeout the carried bytes are not flushed, and the sentence reports only the
            // timeout.
            if (outcome.ending == ChildOutcome::Ending::TimedOut) {
                result = {false, QStringLiteral("Timed out waiting for authorization.")};
            } else {
                // The leftover bytes go out even if they form an incomplete character.
                stream->deliver(std::exchange(stream->carried, {}));
                // The output has reached the caller already; the sentence says how the run ended.
                if (outcome.ending == ChildOutcome::Ending::WaitFailed)
                    result = {false, outcome.waitError};
                else if (outcome.waitStatus == 0)
                    result = {true, QStringLiteral("Authenticated ") + withoutNul(key)};
                else
                    result = {false, QStringLiteral("Provider authorization did not complete successfully.")};
            }
            promise->addResult(result);
            promise->finish();
        };
        driver.reaper().watch(std::move(watch));
    });
    // The scope guard releases the key after this await, before the caller resumes.
    co_return co_await ended;
}

QCoro::Task<TerminalRunResult> loginArguments(ClaudeDriver &driver, QString name, OutputHandler onOutput)
{
    // The name is checked before it becomes both the registry key and a CLI argument.
    if (name.startsWith(otherLanePrefix) || !isSafeServerName(name)) {
        co_return TerminalRunResult{
            false, u'"' + displayName(name) + QStringLiteral("\" is not a name this app will pass to the CLI.")};
    }
    const QStringList arguments = {QStringLiteral("mcp"), QStringLiteral("login"), name};
    // Since the name is the key, one login per server name runs at a time.
    co_return co_await ptyRun(driver, name, arguments, std::move(onOutput));
}

} // namespace ClaudeCLI
