// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/ClockedPaintedItem.h"

#include "foundation/Clock.h"
#include "foundation/ReferenceSeconds.h"

#include <QQuickWindow>

#include <utility>

using namespace std::chrono_literals;

ClockedPaintedItem::ClockedPaintedItem(QQuickItem *parent)
    : PaintedPicture(parent)
    , m_clock(&Clock::system())
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(&m_frames, &QTimer::timeout, this, &ClockedPaintedItem::nextFrame);
    connect(this, &QQuickItem::visibleChanged, this, &ClockedPaintedItem::updateRunning);
    connect(this, &QQuickItem::windowChanged, this, &ClockedPaintedItem::followWindow);
    // Made inside a window's item, the item is in the window before it could hear of it.
    followWindow(window());
}

ClockedPaintedItem::~ClockedPaintedItem()
{
    // The item's own teardown leaves its window and says so, when this part of it is already gone.
    disconnect(this, &QQuickItem::windowChanged, this, &ClockedPaintedItem::followWindow);
    disconnect(this, &QQuickItem::visibleChanged, this, &ClockedPaintedItem::updateRunning);
    disconnect(m_windowShown);
}

void ClockedPaintedItem::setClock(const Clock *clock)
{
    m_clock = clock;
    redraw();
}

void ClockedPaintedItem::setScheme(KitPalette::Scheme scheme)
{
    if (m_scheme == scheme)
        return;
    m_scheme = scheme;
    emit schemeChanged();
    redraw();
}

void ClockedPaintedItem::setReduceMotion(bool reduceMotion)
{
    if (m_reduceMotion == reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    emit reduceMotionChanged();
    updateRunning();
    // Turning motion back on draws the clock's current phase at once, not the still frame.
    redraw();
}

double ClockedPaintedItem::clockTime() const
{
    return ReferenceSeconds::from(m_clock->now());
}

double ClockedPaintedItem::heldSeconds() const
{
    return m_heldBefore + (m_heldSince ? clockTime() - *m_heldSince : 0);
}

double ClockedPaintedItem::frameTime() const
{
    return clockTime() - heldSeconds();
}

double ClockedPaintedItem::asFrameTime(double clockSeconds) const
{
    return clockSeconds - heldSeconds();
}

void ClockedPaintedItem::holdFrames(bool held)
{
    if (held == m_heldSince.has_value())
        return;
    if (held)
        m_heldSince = clockTime();
    else
        m_heldBefore += clockTime() - *std::exchange(m_heldSince, std::nullopt);
    updateRunning();
}

std::chrono::milliseconds ClockedPaintedItem::frameIntervalAt(double) const
{
    return 1000ms / 30;
}

void ClockedPaintedItem::nextFrame()
{
    redraw();
    retime();
}

void ClockedPaintedItem::retime()
{
    // Changing the interval of a running timer restarts it, so only a new one is set.
    if (const std::chrono::milliseconds next = frameIntervalAt(frameTime()); next != m_frames.intervalAsDuration())
        m_frames.setInterval(next);
}

void ClockedPaintedItem::followWindow(QQuickWindow *window)
{
    disconnect(m_windowShown);
    // A hidden window draws nothing, so its timer would only wake the process.
    if (window)
        m_windowShown = connect(window, &QWindow::visibleChanged, this, &ClockedPaintedItem::updateRunning);
    updateRunning();
}

void ClockedPaintedItem::updateRunning()
{
    const QQuickWindow *shownIn = window();
    if (!isVisible() || !shownIn || !shownIn->isVisible() || m_heldSince || m_reduceMotion)
        m_frames.stop();
    else if (!m_frames.isActive())
        m_frames.start(frameIntervalAt(frameTime()));
}
