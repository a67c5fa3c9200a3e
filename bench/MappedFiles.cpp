// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "MappedFiles.h"

#include <QFile>

QStringList MappedFiles::matching(const QString &part, qint64 pid)
{
    // A pid of 0 reads this process's own maps.
    QFile maps(pid ? QStringLiteral("/proc/%1/maps").arg(pid) : QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no maps of process %1)").arg(pid)};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // The path is everything from the line's first slash; a line with no slash (an anonymous
        // mapping) is dropped by the check below.
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        // A file mapped in several segments appears on several lines with one path, so it is
        // listed once.
        if (line.contains('/') && path.contains(part, Qt::CaseInsensitive) && !found.contains(path))
            found.append(path);
    }
    return found;
}

MappedFiles::QuickControls MappedFiles::quickControls(qint64 pid)
{
    // Each count is of distinct mapped paths holding that library's name.
    return {matching(QStringLiteral("QuickTemplates2"), pid).size(), matching(QStringLiteral("QuickControls2"), pid).size()};
}
