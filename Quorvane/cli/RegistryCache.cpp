// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/RegistryCache.h"

namespace ClaudeCLI {

// With no reader given, reads go through the cache's own m_fileReader, reached by the lambda only
// when read runs.
RegistryCache::RegistryCache(const Clock &clock, Reader reader)
    : m_clock(clock)
    , m_reader(reader ? std::move(reader) : Reader([this](const QString &path) { return m_fileReader.read(path); }))
{
}

RegistryFile RegistryCache::read(const QString &path)
{
    // The stamp is taken outside the lock; with no stamp, the file is always read.
    if (const std::optional<FileStamp> stamp = fileStamp(path)) {
        std::lock_guard<std::mutex> locker(m_lock);
        if (m_last && m_last->stamp == stamp)
            return *m_last;
    }

    // Milliseconds times 1,000,000 give nanoseconds, the unit of FileStamp's times.
    const qint64 began = m_clock.now().toMSecsSinceEpoch() * 1'000'000;
    RegistryFile file = m_reader(path);
    const qint64 settled = began - std::chrono::nanoseconds(kSettledFor).count();
    // Kept only when parsed, unchanged while read, and both times at least kSettledFor
    // (3,000,000,000 ns) before the read began.
    const bool reusable = file.state == RegistryFile::State::Parsed && file.stamp && file.stamp->modified < settled
        && file.stamp->changed < settled;
    std::lock_guard<std::mutex> locker(m_lock);
    // An older read stands for nothing once the file has changed.
    m_last = reusable ? std::optional<RegistryFile>(file) : std::nullopt;
    return file;
}

} // namespace ClaudeCLI
