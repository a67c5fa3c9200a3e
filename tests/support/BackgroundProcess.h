// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

/// A child the test owns for its whole run (an X server, a tray host, another application's
/// window); it is ended when the test lets it go.
class BackgroundProcess
{
public:
    BackgroundProcess(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                      QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess &) = delete;
    BackgroundProcess &operator=(const BackgroundProcess &) = delete;

    [[nodiscard]] bool isRunning() const { return m_process.state() == QProcess::Running; }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};
