// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/ShimmerTracker.h"

#include "foundation/ReferenceSeconds.h"
#include "foundation/Clock.h"

// The system clock is the default, so moved() and left() can read m_clock before a test hands in
// its own.
ShimmerTracker::ShimmerTracker(QObject *parent)
    : QObject(parent)
    , m_clock(&Clock::system())
{
}

double ShimmerTracker::referenceSeconds(const Clock &clock)
{
    return ReferenceSeconds::from(clock.now());
}

void ShimmerTracker::setClock(const Clock *clock)
{
    m_clock = clock;
}

void ShimmerTracker::moved(QPointF point)
{
    if (m_point == point)
        return;
    m_point = point;
    // Only a real move restarts the pointer's effect: the field's energy is 1 at this time and
    // fades to 0 over 0.8 s.
    m_lastMoved = referenceSeconds(*m_clock);
    emit pointerChanged();
}

void ShimmerTracker::left()
{
    // Backdating the last move by 0.8 s ends the energy at once, while m_point keeps the last
    // position.
    m_lastMoved = referenceSeconds(*m_clock) - 0.8;
    emit pointerChanged();
}
