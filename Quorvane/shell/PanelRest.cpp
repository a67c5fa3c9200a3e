// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelRest.h"

#include "foundation/Notifying.h"

#include <QPointer>

#include <utility>

PanelRest::PanelRest(ContinuousClock::StoppableDelay delay, QObject *parent)
    : QObject(parent)
    , m_delay(std::move(delay))
{
    settleFromNow();
}

void PanelRest::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    m_point.reset();
    if (shown) {
        settleFromNow();
        return;
    }
    ++m_generation;
    delete std::exchange(m_settling, nullptr);
    setResting(false);
}

void PanelRest::pointerMoved(QPointF point)
{
    if (!m_shown || m_point == point)
        return;
    m_point = point;
    // A wait of its own for every move would start dozens of timers a second; the wait under way
    // looks at the mark when it ends instead.
    if (m_resting)
        settleFromNow();
    else
        m_stirred = true;
}

void PanelRest::pointerLeft()
{
    if (!m_shown)
        return;
    m_point.reset();
    settleFromNow();
}

void PanelRest::settleFromNow()
{
    setResting(false);
    const quint64 generation = ++m_generation;
    delete std::exchange(m_settling, new QObject(this));
    restLater(generation);
}

QCoro::Task<> PanelRest::restLater(quint64 generation)
{
    QPointer<PanelRest> alive(this);
    do {
        m_stirred = false;
        co_await m_delay(settleTime, m_settling);
        if (!alive || generation != m_generation)
            co_return;
    } while (m_stirred);
    setResting(true);
}

void PanelRest::setResting(bool resting)
{
    assignNotifying(this, m_resting, resting, &PanelRest::restingChanged);
}
