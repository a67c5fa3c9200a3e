// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/RunningApp.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

RunningApp::RunningApp(QProcessEnvironment environment, const QStringList &arguments, const QString &binary)
{
    // Turns on the panel's info category so that the lines counted by `showings()` and `hidings()`
    // reach stderr. QUORVANE_SMOKE is also removed from the child's environment.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("studio.velliscor.quorvane.panel.info=true"));
    environment.remove(QStringLiteral("QUORVANE_SMOKE"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // stderr is appended as it arrives. stdout stays on its own channel and is never read.
    QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
                     [this] { m_log += m_process.readAllStandardError(); });
    QObject::connect(&m_process, &QProcess::finished, &m_process, [this] { m_ended = true; });
    m_process.start(binary, arguments);
}

RunningApp::~RunningApp()
{
    // Captured before the kill, so the wait on the bus only happens for an app this destructor
    // actually stopped.
    const bool wasRunning = isRunning();
    m_process.kill();
    m_process.waitForFinished(10000);
    // The bus notices a killed client a moment later; only then is the name free again.
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (wasRunning && bus)
        (void)QTest::qWaitFor([bus] { return !bus->isServiceRegistered(QStringLiteral("studio.velliscor.tsvn")).value(); },
                        10000);
}

QPoint RunningApp::lastShownAt() const
{
    const qsizetype at = m_log.lastIndexOf("panel shown at ");
    if (at < 0)
        return {};
    // 15 is the length of "panel shown at ". For "panel shown at 120,40" this gives QPoint(120,
    // 40); a line without exactly one comma gives QPoint().
    const QList<QByteArray> xy = m_log.mid(at + 15, m_log.indexOf('\n', at) - at - 15).trimmed().split(',');
    return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint();
}
