// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/StoreTesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing file and an empty file both give empty bytes here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed open or a short write ends the test, so the caller never goes on with a partial
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

int fileMode(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type; for
    // example, a regular file with mode 0100644 gives 0644.
    return int(info.st_mode & 07777);
}

AtomicWriter TestWriter::writer()
{
    return [this](const QByteArray &bytes, const QString &path) -> std::optional<QString> {
        // Writes are counted even when they fail.
        ++writes;
        if (failure)
            return failure;
        return StoreFile::writeAtomically(bytes, path);
    };
}

LocalStore::Environment StoreFixture::environment()
{
    // The clock, the log's recorder and a writer that counts.
    return {clock, log.recorder(), writer.writer()};
}

QStringList StoreFixture::logged(const QString &area) const
{
    QStringList messages;
    for (const ErrorEvent &event : log.events()) {
        if (event.area == area)
            messages.append(event.message);
    }
    return messages;
}
