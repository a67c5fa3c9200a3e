// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

/// The real application as a child process: it reports each showing and hiding of its panel on a
/// logging category that is off unless asked for, so the test can watch the panel from outside.
class RunningApp
{
public:
    explicit RunningApp(QProcessEnvironment environment, const QStringList &arguments = {},
                        const QString &binary = QStringLiteral(QUORVANE_BINARY));
    /// Kills the application and waits until the bus has let its name go, so that the next copy a
    /// test starts is not taken for a second start.
    ~RunningApp();
    RunningApp(const RunningApp &) = delete;
    RunningApp &operator=(const RunningApp &) = delete;

    [[nodiscard]] const QByteArray &log() const { return m_log; }
    [[nodiscard]] bool isRunning() const { return m_process.state() == QProcess::Running; }
    /// The process id while it runs, for reading its state under /proc.
    [[nodiscard]] qint64 processId() const { return m_process.processId(); }
    /// Whether the process has ended by itself, and how.
    [[nodiscard]] bool hasEnded() const { return m_ended; }
    [[nodiscard]] int exitCode() const { return m_process.exitCode(); }
    [[nodiscard]] QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    [[nodiscard]] qsizetype showings() const { return m_log.count("panel shown"); }
    [[nodiscard]] qsizetype hidings() const { return m_log.count("panel hidden"); }
    [[nodiscard]] qsizetype trayClicks() const { return m_log.count("tray clicked"); }
    /// Where the panel was last shown, from its log line.
    [[nodiscard]] QPoint lastShownAt() const;

private:
    QProcess m_process;
    QByteArray m_log;
    bool m_ended = false;
};
