// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "GapMeter.h"

#include <ctime>

namespace {

// Processor time the calling thread has used so far, in nanoseconds: whole seconds times 10^9 plus
// the nanosecond part.
qint64 threadCpuTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

GapMeter::GapMeter()
{
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(1);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
}

void GapMeter::start()
{
    m_longestGap = 0;
    m_longestGapBusy = 0;
    m_longestBusy = 0;
    m_sinceTick.start();
    // Taken right after the elapsed timer restarts, so the first tick measures busy time over the
    // same stretch as its gap.
    m_busyAtTick = threadCpuTime();
    m_ticker.start();
}

void GapMeter::stop()
{
    // Ticks first, so the stretch since the last timeout counts before the timer stops.
    tick();
    m_ticker.stop();
}

void GapMeter::tick()
{
    const qint64 gap = m_sinceTick.nsecsElapsed();
    const qint64 busy = threadCpuTime() - m_busyAtTick;
    // The busy time kept is the one of this same interval, not the largest busy time seen.
    if (gap > m_longestGap) {
        m_longestGap = gap;
        m_longestGapBusy = busy;
    }
    m_longestBusy = qMax(m_longestBusy, busy);
    m_sinceTick.start();
    m_busyAtTick = threadCpuTime();
}
