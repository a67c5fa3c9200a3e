// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/RegistryFile.h"

#include "cli/RegistryParser.h"
#include "cli/UniqueFd.h"

#include <QFile>

#include <cerrno>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ClaudeCLI {

namespace {

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp stampOf(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size), nanoseconds(status.st_mtim),
            nanoseconds(status.st_ctim)};
}

} // namespace

struct RegistryFileReader::Scratch
{
    RegistryTextParser parser;
    /// The file's bytes and the padding the parser reads beyond them; grown to the largest file
    /// read, never shrunk.
    std::unique_ptr<char[]> text;
    size_t capacity = 0;

    /// Room for @p size bytes and the padding, or nothing when there is not that much memory.
    char *room(size_t size)
    {
        if (capacity < size + kRegistryTextPadding) {
            // Released first: the old and the new buffer are never held together.
            text.reset();
            text.reset(new (std::nothrow) char[size + kRegistryTextPadding]);
            capacity = text ? size + kRegistryTextPadding : 0;
        }
        return text.get();
    }
};

std::optional<FileStamp> fileStamp(const QString &path)
{
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return stampOf(status);
}

RegistryFileReader::RegistryFileReader(ReadBytes readBytes)
    : m_readBytes(readBytes ? std::move(readBytes) : ReadBytes(::read))
    , m_kept(std::make_unique<Scratch>())
{
}

RegistryFileReader::~RegistryFileReader() = default;

RegistryFile RegistryFileReader::read(const QString &path, qint64 sizeLimit)
{
    std::unique_lock<std::mutex> kept(m_lock, std::try_to_lock);
    if (kept.owns_lock())
        return readWith(*m_kept, path, sizeLimit);
    Scratch own;
    return readWith(own, path, sizeLimit);
}

void RegistryFileReader::releaseKept()
{
    std::unique_lock<std::mutex> kept(m_lock, std::try_to_lock);
    if (kept.owns_lock())
        m_kept = std::make_unique<Scratch>();
}

RegistryFile RegistryFileReader::readWith(Scratch &scratch, const QString &path, qint64 sizeLimit)
{
    // Non-blocking, so that a FIFO in the file's place cannot hold the open until a writer comes.
    const UniqueFd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isValid())
        return {errno == ENOENT ? RegistryFile::State::Missing : RegistryFile::State::Unreadable, {}, {}};
    struct stat before{};
    if (::fstat(file.get(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size > sizeLimit)
        return {RegistryFile::State::Unreadable, {}, {}};
    const auto size = size_t(before.st_size);
    char *text = scratch.room(size);
    if (!text)
        return {RegistryFile::State::Unreadable, {}, {}};
    // A read may give less than it was asked for before the file's end (FUSE and 9p do), so the
    // file is read on to its size or its end.
    size_t got = 0;
    int pieces = 0;
    while (got < size) {
        const ssize_t piece = m_readBytes(file.get(), text + got, size - got);
        if (piece < 0 && errno == EINTR)
            continue;
        if (piece < 0)
            return {RegistryFile::State::Unreadable, {}, {}};
        if (piece == 0)
            break;
        got += size_t(piece);
        ++pieces;
    }
    // Cut short while it was read: what came is the start of some version, not a whole one.
    if (got != size)
        return {RegistryFile::State::Unparseable, {}, {}};
    // A file written while it was read may have given a mix of two versions: that read does not
    // stand for the file. Taken in pieces, with a write between them, it may well be such a mix.
    struct stat after{};
    const bool unchanged = ::fstat(file.get(), &after) == 0 && stampOf(after) == stampOf(before);
    if (pieces > 1 && !unchanged)
        return {RegistryFile::State::Unparseable, {}, {}};
    std::optional<QJsonObject> parts = scratch.parser.parse(text, size);
    if (!parts)
        return {RegistryFile::State::Unparseable, {}, {}};
    return {RegistryFile::State::Parsed, std::move(*parts),
            unchanged ? std::optional<FileStamp>(stampOf(before)) : std::nullopt};
}

RegistryFile readRegistryFile(const QString &path, qint64 sizeLimit)
{
    return RegistryFileReader().read(path, sizeLimit);
}

} // namespace ClaudeCLI
