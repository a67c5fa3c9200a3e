// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelRest.h"

#include "foundation/Notifying.h"

#include <QPointer>

PanelRest::PanelRest(ContinuousClock::Delay delay, QObject *parent)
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
    m_pointerOver = false;
    if (shown) {
        settleFromNow();
        return;
    }
    ++m_generation;
    setResting(false);
}

void PanelRest::pointerMoved()
{
    if (m_pointerOver || !m_shown)
        return;
    m_pointerOver = true;
    ++m_generation;
    setResting(false);
}

void PanelRest::pointerLeft()
{
    // A leave of a pointer not known to be over the panel starts nothing: the rest keeps.
    if (!m_pointerOver)
        return;
    m_pointerOver = false;
    settleFromNow();
}

void PanelRest::settleFromNow()
{
    setResting(false);
    restLater(++m_generation);
}

QCoro::Task<> PanelRest::restLater(quint64 generation)
{
    QPointer<PanelRest> alive(this);
    co_await m_delay(settleTime);
    if (alive && generation == m_generation)
        setResting(true);
}

void PanelRest::setResting(bool resting)
{
    assignNotifying(this, m_resting, resting, &PanelRest::restingChanged);
}
