// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>

namespace ClaudeCLI {

/// The largest ~/.claude.json the reader reads; far above any real one, low enough that a file
/// grown without bound is refused instead of read.
inline constexpr qint64 kRegistrySizeLimit = qint64(256) * 1024 * 1024;

/// @brief Which file a path led to and when it last changed, as `stat` tells.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    /// Nanoseconds since the epoch.
    qint64 modified = 0;
    /// When the content or the file's attributes last changed, in nanoseconds since the epoch.
    qint64 changed = 0;

    bool operator==(const FileStamp &) const = default;
};

/// The stamp of the file at the path (links followed), or nothing when it cannot be had.
[[nodiscard]] std::optional<FileStamp> fileStamp(const QString &path);

/**
 * @brief What one read of Claude's registry file found: the parts of the top-level object the
 * reader uses, or why there is none.
 */
struct RegistryFile
{
    enum class State {
        /// Nothing is at the path.
        Missing,
        /// Something is there but could not be read as a regular file within the size limit.
        Unreadable,
        /// The bytes are not a JSON object (or the file shrank while it was read).
        Unparseable,
        Parsed,
    };
    State state = State::Missing;
    /// When parsed, the parts of the top-level object the reader uses (`RegistryTextParser`).
    QJsonObject registry;
    /// When parsed, the file read, unless it changed while it was read.
    std::optional<FileStamp> stamp;
};

/**
 * @brief Reads registry files into a buffer of its own and parses only the parts the reader uses,
 * keeping the buffer and the parser, grown to the largest file read, for its next read.
 *
 * Only a regular file within the size limit is read: a FIFO, a device, a folder or a link to one of
 * them is unreadable, and the open never waits for a writer. The file's bytes are read into the
 * buffer to the file's size and parsed there, never in the file itself: Claude Code rewrites the
 * file in place (cuts it, then writes it), so the text of the file could change under a parse that
 * had already checked it. Reads that end before the size the file had when it was opened (it was
 * cut meanwhile) are unparseable, and so are reads in several pieces of a file that changed while
 * they ran. Blocks on the file: call it on the driver's threads.
 *
 * Reads may overlap from several threads: one that finds the kept buffer in use reads into one of
 * its own, dropped after. An application at rest gives the kept memory back (`releaseKept`).
 */
class RegistryFileReader
{
public:
    /// Takes up to @p size bytes of @p file into @p into as `::read` does, which may take fewer;
    /// a test's changes the file on the way, or takes fewer.
    using ReadBytes = std::function<ssize_t(int file, char *into, size_t size)>;

    /// @p readBytes takes the file's bytes (`::read` when empty).
    explicit RegistryFileReader(ReadBytes readBytes = {});
    ~RegistryFileReader();
    RegistryFileReader(const RegistryFileReader &) = delete;
    RegistryFileReader &operator=(const RegistryFileReader &) = delete;

    [[nodiscard]] RegistryFile read(const QString &path, qint64 sizeLimit = kRegistrySizeLimit);

    /// Gives back the memory of the kept buffer and parser, unless a read is using them; the next
    /// read makes them again. Never waits.
    void releaseKept();

private:
    /// The buffer and the parser a read takes.
    struct Scratch;

    RegistryFile readWith(Scratch &scratch, const QString &path, qint64 sizeLimit);

    const ReadBytes m_readBytes;
    /// Held by the read that uses the kept scratch, and while it is released.
    std::mutex m_lock;
    std::unique_ptr<Scratch> m_kept;
};

/// Reads a registry file as a `RegistryFileReader` of its own does.
[[nodiscard]] RegistryFile readRegistryFile(const QString &path, qint64 sizeLimit = kRegistrySizeLimit);

} // namespace ClaudeCLI
