// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "platform/LoginItem.h"

#include "foundation/StoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Exec= takes its arguments in double quotes, where these four characters need a backslash.
QString quotedForExec(const QString &path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

QByteArray execLine(const QString &executable)
{
    return "Exec=" + quotedForExec(executable).toUtf8();
}

// TryExec= is a plain string value, where only the backslash needs one.
QByteArray tryExecLine(const QString &executable)
{
    return "TryExec=" + QString(executable).replace(u'\\', QStringLiteral("\\\\")).toUtf8();
}

} // namespace

LoginItem::LoginItem(QString appId, QString executable, QString folder)
    : m_appId(std::move(appId))
    , m_executable(std::move(executable))
    , m_folder(folder.isEmpty()
                   ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart")
                   : std::move(folder))
{
}

LoginItem LoginItem::application()
{
    return LoginItem(applicationId, QCoreApplication::applicationFilePath());
}

QString LoginItem::path() const
{
    return m_folder + u'/' + m_appId + QStringLiteral(".desktop");
}

std::optional<QByteArray> LoginItem::entry() const
{
    // Read at every start: opened without waiting, so that a FIFO given the entry's name never
    // holds the start up, and only a regular file counts.
    StoreFile::ReadResult read = StoreFile::read(path(), largestEntry);
    if (read.outcome != StoreFile::ReadResult::Outcome::Read)
        return std::nullopt;
    return std::move(read.bytes);
}

bool LoginItem::isEnabled() const
{
    const std::optional<QByteArray> bytes = entry();
    if (!bytes)
        return false;
    // The desktop's own switch leaves the entry in place, marked hidden.
    for (const QByteArray &line : bytes->split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed == "Hidden=true" || trimmed == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    return true;
}

std::optional<QString> LoginItem::setEnabled(bool enabled) const
{
    if (!enabled) {
        if (!QFile::exists(path()) || QFile::remove(path()))
            return std::nullopt;
        return QStringLiteral("Could not remove %1.").arg(path());
    }
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("Could not create %1.").arg(m_folder);
    QSaveFile file(path());
    // TryExec: an entry left behind once the program is removed starts nothing. The delay lets the
    // desktop's tray host come up first.
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Quorvane\n" + tryExecLine(m_executable) + '\n'
        + execLine(m_executable) + "\nIcon=" + m_appId.toUtf8()
        + "\nX-GNOME-Autostart-enabled=true\nX-GNOME-Autostart-Delay=5\nTerminal=false\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size() || !file.commit())
        return QStringLiteral("Could not write %1.").arg(path());
    return std::nullopt;
}

std::optional<QString> LoginItem::takeOver() const
{
    if (!isEnabled())
        return std::nullopt;
    const std::optional<QByteArray> bytes = entry();
    // Its own entry without TryExec is written again too, so that it cannot outlive the program.
    const QList<QByteArray> lines = bytes ? bytes->split('\n') : QList<QByteArray>();
    if (!bytes || (lines.contains(execLine(m_executable)) && lines.contains(tryExecLine(m_executable))))
        return std::nullopt;
    return setEnabled(true);
}
