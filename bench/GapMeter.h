// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QElapsedTimer>
#include <QTimer>

/**
 * @brief A 1 ms timer on the calling thread that keeps the longest interval between two of its
 * ticks while it runs, and how much of that interval the thread itself spent working: on a loaded
 * machine a gap can also be time the thread waited for a processor. It also keeps the most work
 * the thread did between two ticks.
 */
class GapMeter
{
public:
    GapMeter();

    /// Starts a measure, forgetting the last one.
    void start();
    /// Ends the measure with a last tick.
    void stop();

    /// The longest gap between two ticks of the last measure, in nanoseconds.
    [[nodiscard]] qint64 longestGap() const { return m_longestGap; }
    /// The thread's processor time within that gap, in nanoseconds.
    [[nodiscard]] qint64 longestGapBusy() const { return m_longestGapBusy; }
    /// The most processor time the thread spent between two ticks, in nanoseconds: the longest
    /// gap its own work makes, which a loaded machine cannot lengthen.
    [[nodiscard]] qint64 longestBusy() const { return m_longestBusy; }

private:
    void tick();

    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_busyAtTick = 0;
    qint64 m_longestGap = 0;
    qint64 m_longestGapBusy = 0;
    qint64 m_longestBusy = 0;
};
