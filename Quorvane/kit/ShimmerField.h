// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "kit/ClockedPaintedItem.h"
#include "kit/KitPalette.h"
#include "kit/ShimmerTracker.h"

#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

/**
 * @brief The panel's animated background: 62 dots and 12 four-pointed stars drift, wrap around
 * the edges and twinkle; right after the pointer moves, those near it brighten, grow and swirl.
 *
 * Every frame is a pure function of the frame time, the size, the scheme and the tracker, so the
 * field keeps no per-particle state; paused, it keeps its last frame and later drifts on from
 * there, while the pointer's swirl counts in the clock's time. It takes no pointer events. The
 * drift is slow, so the field draws 10 frames a second, and 30 only while the pointer's swirl
 * lasts.
 *
 * The field covers the whole panel, but its shapes cover a few thousand of its pixels. So it is
 * not drawn as one picture, which would make the whole window dirty every frame and have the
 * software renderer repaint all of it: each shape is a small node of its own, a sprite of its
 * shape painted once per size step and scheme, moved and faded from frame to frame, so a frame
 * repaints only where shapes are, were, or changed. In the dark scheme the shapes add their light
 * where they overlap; as nodes they blend as translucent layers do, which differs only where two
 * overlap, seldom and briefly.
 */
class ShimmerField : public ClockedPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    /// Pointer input, written by the owner.
    Q_PROPERTY(ShimmerTracker *tracker READ tracker WRITE setTracker NOTIFY trackerChanged)
    /// Set by the owner: the field stands still on its last frame.
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)

public:
    /// One shape of a frame.
    struct Particle
    {
        /// Which of the field's particles it is: dots first, then stars.
        int index = 0;
        bool star = false;
        QPointF centre;
        /// A dot's radius, or a star's size (tip to tip).
        double size = 0;
        double alpha = 0;

        bool operator==(const Particle &) const = default;
    };

    explicit ShimmerField(QQuickItem *parent = nullptr);

    static constexpr int dotCount = 62;
    static constexpr int starCount = 12;

    /// The time between frames while only the drift and the twinkle move: the fastest dot
    /// moves 2.6 points a second, a quarter of a point a frame.
    static constexpr std::chrono::milliseconds driftInterval{100};
    /// The time between frames while the pointer's swirl lasts.
    static constexpr std::chrono::milliseconds swirlInterval{1000 / 30};

    /// The fixed pseudo-random value of key `k` (1…7) for particle `n`, in [0, 1).
    [[nodiscard]] static double hash(int k, int n);
    /// How strongly the pointer acts at time `t`: 1 right after a move, fading to 0 over 0.8 s.
    [[nodiscard]] static double energy(const std::optional<QPointF> &point, double lastMoved, double t);
    /// The shapes to fill at time `t` (seconds since 2001) on a field of that size, dots before
    /// stars; shapes too faint to see are left out.
    [[nodiscard]] static QList<Particle> particles(double t, QSizeF size, KitPalette::Scheme scheme,
                                                   const std::optional<QPointF> &point, double lastMoved);
    /// The outline of a star of that size centred on `centre`.
    [[nodiscard]] static QPainterPath starPath(QPointF centre, double size);
    /// The size a shape's sprite is painted at: the shape's own rounded to a step small enough
    /// that stretching the sprite back to the shape's size keeps its edges sharp.
    [[nodiscard]] static double spriteSize(const Particle &shape);
    /// The sprite's pixels for a shape of that size: its outline's extent rounded up, and a
    /// pixel of antialiasing on each side.
    [[nodiscard]] static int spritePixels(bool star, double size, qreal ratio);
    /// Where a shape's sprite is drawn, in item coordinates: the sprite stretched to the shape's
    /// size and centred on it. A frame repaints these rects, where they are and where they were.
    [[nodiscard]] static QRectF spriteRect(const Particle &shape, qreal ratio);
    /// The colour of the particles.
    [[nodiscard]] static QColor tint(KitPalette::Scheme scheme);

    [[nodiscard]] ShimmerTracker *tracker() const { return m_tracker; }
    void setTracker(ShimmerTracker *tracker);
    [[nodiscard]] bool paused() const { return m_paused; }
    void setPaused(bool paused);

    /// Draws the frame as one picture, the shapes' light adding up in the dark scheme; the field
    /// itself shows its frames as nodes (updatePaintNode()).
    void paint(QPainter *painter) override;

protected:
    [[nodiscard]] std::chrono::milliseconds frameIntervalAt(double t) const override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

signals:
    void trackerChanged();
    void pausedChanged();

private:
    /// The shapes of the frame at the frame time.
    [[nodiscard]] QList<Particle> frame() const;

    QPointer<ShimmerTracker> m_tracker;
    QMetaObject::Connection m_pointerMoves;
    bool m_paused = false;
};
