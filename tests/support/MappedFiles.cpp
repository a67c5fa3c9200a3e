// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/MappedFiles.h"

#include <QFile>

QStringList MappedFiles::matching(const QString &part)
{
    // If the file cannot be opened, the result is one placeholder entry, so a check that prints
    // the list shows why it is empty.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // The path runs from the first '/' to the end of the line; the contains('/') test below
        // skips lines with no '/', such as anonymous mappings.
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains('/') && path.contains(part, Qt::CaseInsensitive) && !found.contains(path))
            found.append(path);
    }
    return found;
}
