// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "foundation/CommitQueue.h"
#include "foundation/StoreFile.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QSemaphore>

#include <atomic>

#include <unistd.h>

/**
 * @brief A commit queue's calls with every data sync held until the test lets it through, and the
 * contents of the temporaries in the order they were renamed into place.
 *
 * A writer that synced on the caller's thread would wait there for the test that holds the gate:
 * after the bound the sync goes ahead anyway, so such a fault shows as a failed check rather than
 * as a test that never ends.
 */
class SyncGate
{
public:
    [[nodiscard]] CommitQueue::Calls calls()
    {
        CommitQueue::Calls calls;
        calls.dataSync = [this](int fd) {
            ++syncs;
            (void)m_open.tryAcquire(1, 20000);
            return ::fdatasync(fd);
        };
        calls.rename = [this](const char *from, const char *to) {
            {
                const QMutexLocker lock(&m_mutex);
                m_renamed.append(StoreFile::read(QFile::decodeName(from)).bytes);
            }
            return ::rename(from, to);
        };
        return calls;
    }

    /// Lets @p count held or later data syncs through.
    void open(int count = 1) { m_open.release(count); }

    [[nodiscard]] QList<QByteArray> renamed()
    {
        const QMutexLocker lock(&m_mutex);
        return m_renamed;
    }

    /// How many data syncs began.
    std::atomic<int> syncs = 0;

private:
    QSemaphore m_open;
    QMutex m_mutex;
    QList<QByteArray> m_renamed;
};
