// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "cli/RegistryFile.h"
#include "foundation/Clock.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace ClaudeCLI {

/**
 * @brief The last read of Claude's registry that parsed, handed out again, as if read, while the
 * file is unchanged: the same device, inode and size, and the same modification and change times
 * to the nanosecond. Any doubt reads the file: a stamp that cannot be had, a read that failed or
 * saw the file change under it, and a file changed so shortly before it was read that a later
 * write could leave the same times (the kernel stamps files from a clock that moves in ticks, and
 * some file systems keep whole seconds or two).
 *
 * Reads may overlap from several threads; each that finds no usable read parses the file itself,
 * through the cache's one `RegistryFileReader`, which keeps its buffer and parser from read to read.
 */
class RegistryCache
{
public:
    using Reader = std::function<RegistryFile(const QString &path)>;

    /// How long before a read began the file must have last changed for that read to be reused.
    static constexpr std::chrono::seconds kSettledFor{3};

    /// @p clock tells when a read begins, @p reader reads the file (the cache's own
    /// `RegistryFileReader` when empty).
    explicit RegistryCache(const Clock &clock, Reader reader = {});

    /// What reading the file at @p path gives now. Blocks on the file when it has to be read.
    [[nodiscard]] RegistryFile read(const QString &path);

    /// Gives back what the cache's reader keeps for its next read (`RegistryFileReader::releaseKept`).
    void releaseReaderMemory() { m_fileReader.releaseKept(); }

private:
    const Clock &m_clock;
    RegistryFileReader m_fileReader;
    const Reader m_reader;
    std::mutex m_lock;
    std::optional<RegistryFile> m_last;
};

} // namespace ClaudeCLI
