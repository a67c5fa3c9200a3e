// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "kit/KitPalette.h"
#include "kit/PaintedPicture.h"

#include <QMetaObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

class Clock;

/**
 * @brief A painted item whose every frame is a pure function of its frame time: it redraws at
 * most 30 times a second while it and its window are shown, and stands still while motion is
 * reduced or its owner holds it. A subclass whose picture changes slowly asks for fewer frames. It
 * never takes clicks, so whatever lies under it stays reachable.
 *
 * The frame time is the clock's less the time the item was held, so a held item takes its motion
 * up where it stopped instead of jumping to where the clock has gone meanwhile.
 */
class ClockedPaintedItem : public PaintedPicture
{
    Q_OBJECT
    QML_ANONYMOUS

    /// The colour scheme.
    Q_PROPERTY(KitPalette::Scheme scheme READ scheme WRITE setScheme NOTIFY schemeChanged)
    /// The system asks for less motion: the item draws its still frame.
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    explicit ClockedPaintedItem(QQuickItem *parent = nullptr);
    ~ClockedPaintedItem() override;

    /// Tests hand in a clock they move by hand.
    void setClock(const Clock *clock);
    /// Whether the item is redrawing on its own.
    [[nodiscard]] bool animating() const { return m_frames.isActive(); }
    /// The time between two frames while it redraws on its own.
    [[nodiscard]] std::chrono::milliseconds frameInterval() const { return m_frames.intervalAsDuration(); }

    [[nodiscard]] KitPalette::Scheme scheme() const { return m_scheme; }
    void setScheme(KitPalette::Scheme scheme);
    [[nodiscard]] bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);

signals:
    void schemeChanged();
    void reduceMotionChanged();

protected:
    /// The frame time, in seconds since 2001-01-01 00:00:00 UTC, less the time held.
    [[nodiscard]] double frameTime() const;
    /// A time of the clock (in seconds since 2001) as frame time: what happened that long ago.
    [[nodiscard]] double asFrameTime(double clockSeconds) const;
    /// While held, the last frame stays on screen unchanged.
    void holdFrames(bool held);
    /// The time the picture at `t` can wait for the next frame; asked after every frame.
    [[nodiscard]] virtual std::chrono::milliseconds frameIntervalAt(double t) const;
    /// Asks for the frame interval again, after something the picture depends on changed.
    void retime();

private:
    void nextFrame();
    void updateRunning();
    void followWindow(QQuickWindow *window);
    [[nodiscard]] double clockTime() const;
    /// The time held so far, the hold under way included, in seconds.
    [[nodiscard]] double heldSeconds() const;

    const Clock *m_clock;
    KitPalette::Scheme m_scheme = KitPalette::Scheme::Light;
    bool m_reduceMotion = false;
    /// The clock's time when the hold under way began; empty while not held.
    std::optional<double> m_heldSince;
    /// The seconds of the holds that have ended.
    double m_heldBefore = 0;
    QTimer m_frames;
    QMetaObject::Connection m_windowShown;
};
