// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "foundation/StoreFile.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

/**
 * @brief Atomic whole-file writes whose wait for the disk happens on a thread of their own.
 *
 * The writer it hands out does on the caller's thread what may fail for reasons the caller can
 * act on: it makes the temporary file beside the destination (named as the file plus "." and six
 * letters or digits, so StoreFile::removeStaleTemporaries() finds it after a crash), makes it the
 * owner's alone and writes every byte; a failure there is answered at once and leaves nothing
 * behind. Flushing the data to disk, renaming the temporary over the destination and flushing the
 * destination's folder, which holds the rename, happen on the queue's one worker thread, in the
 * order the writes were made, so a later save of a file always lands after an earlier one. A
 * failure there removes the temporary (still there unless the rename was made) and is told
 * through commitFailed() on the queue's own thread.
 *
 * The owner makes it before anything that writes through it and keeps it longer; destroying it
 * waits for the commits still pending.
 */
class CommitQueue : public QObject
{
    Q_OBJECT

public:
    /// The calls the worker makes, each as the C library's; tests hold one at a gate or make it fail.
    struct Calls
    {
        std::function<int(int fd)> dataSync;
        std::function<int(const char *from, const char *to)> rename;
        /// Flushes the folder's entries once the rename is made.
        std::function<int(int fd)> directorySync;

        /// The C library's fdatasync, rename and fsync.
        Calls();
    };

    explicit CommitQueue(Calls calls = {}, QObject *parent = nullptr);
    /// Waits until every pending commit has landed or failed.
    ~CommitQueue() override;
    CommitQueue(const CommitQueue &) = delete;
    CommitQueue &operator=(const CommitQueue &) = delete;

    /// Writes through this queue; it must not outlive it.
    [[nodiscard]] AtomicWriter writer();
    /// Waits until every commit made so far has landed or failed. Only for the moment before files
    /// are read again, when nothing should be pending.
    void settle();
    /// Resumes once every commit made so far has landed or failed, without blocking this thread.
    /// A failure among them has been told through commitFailed() before this resumes, so a store
    /// that lost its save has turned read-only by then. Must not be awaited past the queue's end.
    [[nodiscard]] QCoro::Task<> landed();

signals:
    /// The commit of @p path failed after the writer had answered; the file keeps what it held.
    void commitFailed(const QString &path, const QString &error);

private:
    [[nodiscard]] std::optional<QString> write(const QByteArray &bytes, const QString &path);
    /// Runs on the worker: flush, close, rename, flush the folder; the temporary goes on any
    /// failure before the rename.
    void commit(int fd, const QByteArray &temporary, const QByteArray &target, const QString &path);
    /// Flushes the folder that holds @p target; 0, else the error.
    [[nodiscard]] int syncFolderOf(const QByteArray &target);

    Calls m_calls;
    // One thread, so commits land in the order they were made.
    QThreadPool m_worker;
};
