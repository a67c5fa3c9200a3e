// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "platform/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A handler is given the signal's number and nothing else, so the end it writes to can only be
// found in a static: the one piece of process-wide state here, owned by the one QuitSignals.
std::atomic<int> g_writeEnd = -1;
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the end without a lock");

void onQuitSignal(int signalNumber)
{
    // write() is async-signal-safe; the end does not block, so a flood of signals that fills the
    // pair drops the surplus instead of stalling whatever thread the signal interrupted.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // The negation: a fortified write() warns when its result is only cast away.
    (void)!::write(g_writeEnd.load(), &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(g_writeEnd.load() == -1);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_ends.data()) != 0) {
        qWarning("quorvane: no socket pair for the ending signals (%s); they end the process at once",
                 std::strerror(errno));
        return;
    }
    g_writeEnd = m_ends[0];
    m_notifier = new QSocketNotifier(m_ends[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readArrived);

    struct sigaction action{};
    action.sa_handler = onQuitSignal;
    // A read or write the signal interrupts goes on, rather than failing with EINTR in code that
    // never expects it.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < signalNumbers.size(); ++i) {
        ::sigaction(signalNumbers[i], nullptr, &m_former[i]);
        if (m_former[i].sa_handler != SIG_IGN)
            ::sigaction(signalNumbers[i], &action, nullptr);
    }
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    for (size_t i = 0; i < signalNumbers.size(); ++i)
        ::sigaction(signalNumbers[i], &m_former[i], nullptr);
    g_writeEnd = -1;
    delete m_notifier;
    ::close(m_ends[0]);
    ::close(m_ends[1]);
}

void QuitSignals::readArrived()
{
    unsigned char byte = 0;
    while (::read(m_ends[1], &byte, 1) == 1)
        Q_EMIT quitRequested(byte);
}
