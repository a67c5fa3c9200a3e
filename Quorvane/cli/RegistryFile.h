// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace ClaudeCLI {

/// The largest ~/.claude.json the reader maps; far above any real one, low enough that a file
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
    /// When parsed, the parts of the top-level object the reader uses (`parseRegistryText`).
    QJsonObject registry;
    /// When parsed, the file read, unless it changed while it was read.
    std::optional<FileStamp> stamp;
};

/**
 * Reads a registry file by mapping it rather than copying it, and parses only the parts the reader
 * uses. Only a regular file within the size
 * limit is read: a FIFO, a device, a folder or a link to one of them is unreadable, and the open
 * never waits for a writer. The file is written in place by Claude Code, so it can shrink while it
 * is mapped; the pages that went then read as zeros and the read is unparseable, never a crash.
 * Blocks on the file: call it on the driver's threads.
 */
[[nodiscard]] RegistryFile readRegistryFile(const QString &path, qint64 sizeLimit = kRegistrySizeLimit);

} // namespace ClaudeCLI
