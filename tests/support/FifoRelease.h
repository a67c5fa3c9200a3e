// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <unistd.h>

/**
 * @brief Runs file work that must never wait on a FIFO, so that a fault shows as a failed check
 * rather than as a test that hangs.
 *
 * The work runs on a thread of its own. When it has not ended within the bound, it is taken to be
 * blocked opening @p fifo for reading: the FIFO is opened for writing once, which lets that open
 * return, and the work is awaited to its end. Answers whether it ended without that help.
 */
template <typename Work>
[[nodiscard]] bool endsWithoutWaitingOnFifo(const QString &fifo, Work work,
                                            std::chrono::seconds bound = std::chrono::seconds(20))
{
    std::future<void> ended = std::async(std::launch::async, std::move(work));
    if (ended.wait_for(bound) == std::future_status::ready)
        return true;
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        ::close(writer);
    ended.wait();
    return false;
}
