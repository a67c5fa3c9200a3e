// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/RegistryFile.h"

#include "cli/RegistryParser.h"
#include "cli/UniqueFd.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ClaudeCLI {

namespace {

/// The mapping a thread is parsing, so that the bus-error handler can tell its faults from others.
struct GuardedRange
{
    char *begin = nullptr;
    size_t size = 0;
    volatile sig_atomic_t shrank = 0;
};

thread_local GuardedRange *t_guardedRange = nullptr;
struct sigaction g_previousBusAction;

void onBusError(int signal, siginfo_t *info, void *context)
{
    GuardedRange *range = t_guardedRange;
    auto *address = static_cast<char *>(info->si_addr);
    if (range && address >= range->begin && address < range->begin + range->size) {
        // Zero pages stand in for the part of the file that went, from the faulting page to the
        // end of the mapping: the parser reads on, meets the zeros and fails.
        const auto page = uintptr_t(address) & ~uintptr_t(::sysconf(_SC_PAGESIZE) - 1);
        const size_t rest = size_t(uintptr_t(range->begin) + range->size - page);
        if (::mmap(reinterpret_cast<void *>(page), rest, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            != MAP_FAILED) {
            range->shrank = 1;
            return;
        }
    }
    if (g_previousBusAction.sa_flags & SA_SIGINFO) {
        g_previousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previousBusAction.sa_handler != SIG_DFL && g_previousBusAction.sa_handler != SIG_IGN) {
        g_previousBusAction.sa_handler(signal);
        return;
    }
    // Not ours and nobody else's: the default action, when the faulting access runs again.
    ::signal(SIGBUS, SIG_DFL);
}

// Signal dispositions belong to the whole process, so the handler is put in place once, for every
// reader, and hands every fault outside a guarded mapping to whatever handled them before.
void installBusErrorHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action{};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previousBusAction);
    });
}

RegistryFile parsed(const char *text, size_t size)
{
    std::optional<QJsonObject> parts = parseRegistryText(text, size);
    if (!parts)
        return {RegistryFile::State::Unparseable, {}, {}};
    return {RegistryFile::State::Parsed, std::move(*parts), {}};
}

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp stampOf(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size), nanoseconds(status.st_mtim),
            nanoseconds(status.st_ctim)};
}

RegistryFile parseMapped(int file, size_t size)
{
    if (size == 0) {
        static constexpr char kNothing[kRegistryTextPadding] = {};
        return parsed(kNothing, 0);
    }
    // The parser reads a little beyond the text. The rest of the file's last page reads as zeros;
    // when that is too short, a page of zeros follows the file's pages, so no copy is needed.
    const auto page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t filePages = (size + page - 1) / page * page;
    const size_t reserved = filePages - size >= kRegistryTextPadding ? filePages : filePages + page;
    void *region = ::mmap(nullptr, reserved, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        return {RegistryFile::State::Unreadable, {}, {}};
    if (::mmap(region, size, PROT_READ, MAP_PRIVATE | MAP_FIXED, file, 0) == MAP_FAILED) {
        ::munmap(region, reserved);
        return {RegistryFile::State::Unreadable, {}, {}};
    }
    ::madvise(region, size, MADV_SEQUENTIAL);
    installBusErrorHandler();
    GuardedRange range{static_cast<char *>(region), size, 0};
    t_guardedRange = &range;
    RegistryFile result = parsed(range.begin, size);
    t_guardedRange = nullptr;
    ::munmap(region, reserved);
    if (range.shrank)
        return {RegistryFile::State::Unparseable, {}, {}};
    return result;
}

} // namespace

std::optional<FileStamp> fileStamp(const QString &path)
{
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return stampOf(status);
}

RegistryFile readRegistryFile(const QString &path, qint64 sizeLimit)
{
    // Non-blocking, so that a FIFO in the file's place cannot hold the open until a writer comes.
    const UniqueFd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isValid())
        return {errno == ENOENT ? RegistryFile::State::Missing : RegistryFile::State::Unreadable, {}, {}};
    struct stat before{};
    if (::fstat(file.get(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size > sizeLimit)
        return {RegistryFile::State::Unreadable, {}, {}};
    RegistryFile result = parseMapped(file.get(), size_t(before.st_size));
    // A file written while it was read may have given a mix of two versions: that read does not
    // stand for the file.
    struct stat after{};
    if (result.state == RegistryFile::State::Parsed && ::fstat(file.get(), &after) == 0
        && stampOf(after) == stampOf(before))
        result.stamp = stampOf(before);
    return result;
}

} // namespace ClaudeCLI
