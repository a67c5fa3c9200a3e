// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/ConnectingPill.h"

#include "kit/TextRules.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

ConnectingPill::ConnectingPill(ContinuousClock::StoppableDelay wait, QObject *parent)
    : QObject(parent)
    , m_wait(std::move(wait))
{
}

QString ConnectingPill::cutTitle(const QString &title)
{
    return cutToCharacters(title, 43, 41);
}

QPoint ConnectingPill::origin(const QRect &available, const QSize &size)
{
    // Integer division centres the window, so an odd leftover drops its half point; for example,
    // available (0, 25, 1440×875) and size 300×40 give x = 0 + (1440 − 300) / 2 = 570 and y = 25 +
    // 6 = 31.
    return {available.x() + (available.width() - size.width()) / 2, available.y() + 6};
}

void ConnectingPill::setSuppressed(bool suppressed)
{
    // Setting the same value again emits nothing, and the same guard is used in setTitle, setPhase
    // and setPresented.
    if (m_suppressed == suppressed)
        return;
    m_suppressed = suppressed;
    emit suppressedChanged();
}

void ConnectingPill::show(const QString &title)
{
    if (m_suppressed)
        return;
    // The number moves before anything changes, so a close still pending from an earlier success
    // wakes to a different number and leaves this showing alone.
    ++m_presentation;
    setTitle(cutTitle(title));
    setPhase(Phase::Connecting);
    // `shown` fires even when the pill is already presented, because setPresented emits nothing in
    // that case; this lets a repeated show still re-place the window and start a fresh view.
    emit shown();
    setPresented(true);
}

bool ConnectingPill::markConnected(const QString &title)
{
    if (m_suppressed || !m_presented)
        return false;
    setTitle(cutTitle(title));
    setPhase(Phase::Connected);
    // The moved number becomes both the current presentation and the token the close compares
    // against later; the returned task is dropped without being awaited.
    closeAfterSuccess(++m_presentation);
    return true;
}

void ConnectingPill::dismiss()
{
    // Moving the number makes any pending close of a success find a mismatch and do nothing.
    ++m_presentation;
    setPresented(false);
}

void ConnectingPill::closeByHand()
{
    setSuppressed(true);
    dismiss();
}

void ConnectingPill::place(QWindow *window) const
{
    // The pill always goes to the primary screen, whichever screen the window is on.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (window && screen)
        window->setPosition(origin(screen->availableGeometry(), window->size()));
}

QCoro::Task<> ConnectingPill::closeAfterSuccess(quint64 presentation)
{
    // Nobody awaits this task: the pill's going ends the wait, and the task with it.
    const QPointer<ConnectingPill> self(this);
    // The pill is the wait's context, and `self` is checked again afterwards because the object
    // may be gone once the wait ends.
    co_await m_wait(successShownFor, self.data());
    // The close acts only if the pill still exists, no show, success or dismissal has happened
    // since, and the phase is still Connected.
    if (self && self->m_presentation == presentation && self->m_phase == Phase::Connected)
        self->setPresented(false);
}

void ConnectingPill::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

void ConnectingPill::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void ConnectingPill::setPresented(bool presented)
{
    if (m_presented == presented)
        return;
    m_presented = presented;
    emit presentedChanged();
}
