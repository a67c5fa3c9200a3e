// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/CommitQueue.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QPromise>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Where the bytes go: a link is followed to the file it names, as QSaveFile does, so that a
/// store file kept elsewhere behind a link stays there.
QString destinationOf(const QString &path)
{
    QFileInfo file(path);
    int depth = 128;
    while (--depth > 0 && file.isSymLink())
        file.setFile(file.symLinkTarget());
    return depth > 0 ? file.filePath() : path;
}

} // namespace

CommitQueue::Calls::Calls()
    : dataSync([](int fd) { return ::fdatasync(fd); })
    , rename([](const char *from, const char *to) { return ::rename(from, to); })
    , directorySync([](int fd) { return ::fsync(fd); })
{
}

CommitQueue::CommitQueue(Calls calls, QObject *parent)
    : QObject(parent)
    , m_calls(std::move(calls))
{
    m_worker.setMaxThreadCount(1);
}

CommitQueue::~CommitQueue()
{
    m_worker.waitForDone();
}

AtomicWriter CommitQueue::writer()
{
    return [this](const QByteArray &bytes, const QString &path) { return write(bytes, path); };
}

void CommitQueue::settle()
{
    m_worker.waitForDone();
}

QCoro::Task<> CommitQueue::landed()
{
    // The worker runs in order, so this runs after every commit taken so far; keeping the promise
    // through this thread's queue puts it behind the commitFailed() of any of them. Each wait has a
    // promise of its own: a queued resumption of a signal shared by several waits can reach a wait
    // that has already ended.
    const auto reached = std::make_shared<QPromise<void>>();
    const QFuture<void> answer = reached->future();
    reached->start();
    m_worker.start([this, reached] {
        QMetaObject::invokeMethod(this, [reached] { reached->finish(); }, Qt::QueuedConnection);
    });
    co_await answer;
}

std::optional<QString> CommitQueue::write(const QByteArray &bytes, const QString &path)
{
    const QByteArray target = QFile::encodeName(destinationOf(path));
    // mkostemp makes the file exclusively, never through a link, and fills the six X with
    // letters and digits.
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    const auto fail = [&](int error) -> std::optional<QString> {
        ::close(fd);
        ::unlink(temporary.constData());
        return qt_error_string(error);
    };
    // The stores hold the account's e-mail and ids: the owner's alone before any byte is in it,
    // whatever the umask.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return fail(errno);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return fail(errno);
        if (count == 0)
            return fail(ENOSPC);
        written += count;
    }
    m_worker.start([this, fd, temporary, target, path] { commit(fd, temporary, target, path); });
    return std::nullopt;
}

int CommitQueue::syncFolderOf(const QByteArray &target)
{
    // The rename is an entry of the folder: until the folder is flushed, a power cut can bring
    // the old file back after the save was taken for landed.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = m_calls.directorySync(fd) != 0 ? errno : 0;
    ::close(fd);
    return error;
}

void CommitQueue::commit(int fd, const QByteArray &temporary, const QByteArray &target, const QString &path)
{
    int error = 0;
    if (m_calls.dataSync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && m_calls.rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.constData());
    else
        error = syncFolderOf(target);
    if (error == 0)
        return;
    const QString text = qt_error_string(error);
    QMetaObject::invokeMethod(this, [this, path, text] { emit commitFailed(path, text); }, Qt::QueuedConnection);
}
