// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/BackgroundProcess.h"

BackgroundProcess::BackgroundProcess(const QString &program, const QStringList &arguments,
                                     const QProcessEnvironment &environment, QProcess::ProcessChannelMode channels)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(channels);
    m_process.start(program, arguments);
    // The wait's outcome is not kept; isRunning() tells the test whether the child came up within
    // the 10 seconds.
    m_process.waitForStarted(10000);
}

BackgroundProcess::~BackgroundProcess()
{
    // The child is first asked to end and given 5 seconds to do so; only then is it killed and
    // waited on again.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
