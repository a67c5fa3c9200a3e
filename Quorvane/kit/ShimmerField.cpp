// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/ShimmerField.h"

#include "kit/PaintedImage.h"
#include "kit/ShimmerTracker.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double twoPi = 2 * std::numbers::pi;
constexpr double reach = 110;

// Wraps a coordinate into [0, extent), so a particle leaving one edge comes back at the other.
double wrapped(double value, double extent)
{
    const double r = std::fmod(value, extent);
    return r < 0 ? r + extent : r;
}

// The field's node: a faded sprite node per shape shown, and the sprites they share, painted for
// one scheme and pixel ratio.
class ShimmerNode : public QSGNode
{
public:
    ShimmerNode(KitPalette::Scheme scheme, qreal ratio)
        : scheme(scheme)
        , ratio(ratio)
    {
    }
    // The sprites go before the shapes' nodes that draw them, which never touch them again.
    ~ShimmerNode() override { qDeleteAll(m_sprites); }
    ShimmerNode(const ShimmerNode &) = delete;
    ShimmerNode &operator=(const ShimmerNode &) = delete;

    // Setting only what changed leaves a shape that neither moved nor faded out of the frame's
    // repainting.
    void show(const ShimmerField::Particle &shape, QQuickWindow &window)
    {
        QSGOpacityNode *&layer = m_layers[shape.index];
        const bool added = !layer;
        if (added) {
            layer = new QSGOpacityNode;
            QSGImageNode *image = window.createImageNode();
            image->setFiltering(QSGTexture::Linear);
            layer->appendChildNode(image);
        }
        auto *image = static_cast<QSGImageNode *>(layer->firstChild());
        if (QSGTexture *texture = sprite(shape, window); image->texture() != texture) {
            image->setTexture(texture);
            image->setSourceRect(QRectF(QPointF(), texture->textureSize()));
        }
        if (const QRectF rect = ShimmerField::spriteRect(shape, ratio); image->rect() != rect)
            image->setRect(rect);
        layer->setOpacity(qMin(1.0, shape.alpha));
        // The renderer reads the sprite as the node comes in, so it comes in drawn. In index
        // order, stars over dots, as the one picture paints them.
        if (added) {
            QSGNode *above = nullptr;
            for (int i = shape.index + 1; i < int(m_layers.size()) && !above; ++i)
                above = m_layers[i];
            if (above)
                insertChildNodeBefore(layer, above);
            else
                appendChildNode(layer);
        }
    }

    // Removing the node repaints where the shape was.
    void hide(int index) { delete std::exchange(m_layers[index], nullptr); }

    const KitPalette::Scheme scheme;
    const qreal ratio;

private:
    QSGTexture *sprite(const ShimmerField::Particle &shape, QQuickWindow &window)
    {
        const double size = ShimmerField::spriteSize(shape);
        // Sizes are whole eighths of a point.
        QSGTexture *&texture = m_sprites[qRound(size * 8) * 2 + int(shape.star)];
        if (!texture) {
            const int side = ShimmerField::spritePixels(shape.star, size, ratio);
            texture = window.createTextureFromImage(PaintedImage::paint(QSize(side, side), 1, [&](QPainter &painter) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(ShimmerField::tint(scheme));
                painter.translate(side / 2.0, side / 2.0);
                painter.scale(ratio, ratio);
                if (shape.star)
                    painter.drawPath(ShimmerField::starPath(QPointF(), size));
                else
                    painter.drawEllipse(QPointF(), size, size);
            }));
        }
        return texture;
    }

    std::array<QSGOpacityNode *, ShimmerField::dotCount + ShimmerField::starCount> m_layers{};
    QHash<int, QSGTexture *> m_sprites;
};

} // namespace

ShimmerField::ShimmerField(QQuickItem *parent)
    : ClockedPaintedItem(parent)
{
}

double ShimmerField::hash(int k, int n)
{
    const quint64 mixed = quint64(k) * 668265263ULL + quint64(n) * 374761393ULL;
    const double y = std::sin(double(mixed)) * 43758.5453;
    return y - std::floor(y);
}

double ShimmerField::energy(const std::optional<QPointF> &point, double lastMoved, double t)
{
    if (!point)
        return 0;
    const double s = t - lastMoved;
    if (s < 0)
        return 1;
    // Seconds are differences of large values: a swirl that ends exactly 0.8 s after the move
    // (or a pointer that left) must not linger as a rounding error's worth of energy, or the
    // field would keep drawing at the swirl's frame rate.
    const double fade = 1 - s / 0.8;
    return fade > 1e-9 ? fade * fade : 0;
}

QColor ShimmerField::tint(KitPalette::Scheme scheme)
{
    return scheme == KitPalette::Scheme::Dark ? KitPalette::rgb(0.94, 0.92, 1.00) : KitPalette::rgb(0.33, 0.12, 0.90);
}

QList<ShimmerField::Particle> ShimmerField::particles(double t, QSizeF size, KitPalette::Scheme scheme,
                                                      const std::optional<QPointF> &point, double lastMoved)
{
    const double W = size.width();
    const double H = size.height();
    QList<Particle> shapes;
    if (W <= 0 || H <= 0)
        return shapes;
    const double brightness = scheme == KitPalette::Scheme::Dark ? 1.7 : 2.5;
    const double e = energy(point, lastMoved, t);
    const bool pointerActs = point && e > 0.001;
    const double T = t * 2.4;

    struct Course
    {
        double x, y, phi, influence;
    };
    const auto course = [&](int n) {
        const double theta = hash(1, n) * twoPi;
        const double v = (hash(2, n) * 0.6 + 0.4) * 2.6;
        const double x = wrapped(W * hash(3, n) + t * std::cos(theta) * v, W);
        const double y = wrapped(H * hash(4, n) + t * std::sin(theta) * v, H);
        double influence = 0;
        if (pointerActs) {
            const double d = std::hypot(x - point->x(), y - point->y());
            if (d < reach)
                influence = e * (1 - d / reach) * (1 - d / reach);
        }
        return Course{x, y, hash(5, n) * twoPi, influence};
    };
    const auto twinkle = [t](int n, double phi, double power) {
        return std::pow(std::sin(phi + twoPi * t * (hash(6, n) + 0.5) * 0.3) * 0.5 + 0.5, power);
    };

    for (int n = 0; n < dotCount; ++n) {
        Course c = course(n);
        if (c.influence > 0) {
            c.x += std::sin(T * 2.1 + c.phi) * c.influence * 1.5;
            c.y += std::cos(T * 1.7 + c.phi * 1.4) * c.influence * 1.5;
        }
        const double alpha = brightness * twinkle(n, c.phi, 3.4) * 0.1 * (1 + 0.85 * c.influence);
        if (alpha > 0.004) {
            const double radius = (hash(7, n) * 1.1 + 0.6) * (1 + 0.5 * c.influence);
            shapes.append({n, false, {c.x, c.y}, radius, alpha});
        }
    }
    for (int m = 0; m < starCount; ++m) {
        const int n = 1000 + m;
        Course c = course(n);
        if (c.influence > 0) {
            c.x += std::sin(T * 1.9 + c.phi) * c.influence * 1.5;
            c.y += std::cos(T * 2.3 + c.phi * 1.2) * c.influence * 1.5;
        }
        const double w = std::max(twinkle(n, c.phi, 8), c.influence * 0.55);
        const double alpha = brightness * w * 0.2;
        if (alpha > 0.008) {
            const double starSize = (w * 0.4 + 0.6) * 7 * (1 + 0.5 * c.influence);
            shapes.append({dotCount + m, true, {c.x, c.y}, starSize, alpha});
        }
    }
    return shapes;
}

QPainterPath ShimmerField::starPath(QPointF centre, double size)
{
    const double x = centre.x();
    const double y = centre.y();
    const double arm = size / 2;
    const double c = size / 11;
    QPainterPath path(QPointF(x, y - arm));
    path.quadTo(QPointF(x + c, y - c), QPointF(x + arm, y));
    path.quadTo(QPointF(x + c, y + c), QPointF(x, y + arm));
    path.quadTo(QPointF(x - c, y + c), QPointF(x - arm, y));
    path.quadTo(QPointF(x - c, y - c), QPointF(x, y - arm));
    path.closeSubpath();
    return path;
}

double ShimmerField::spriteSize(const Particle &shape)
{
    // A dot's radius in eighths of a point, a star's size in quarters: stretched back to the
    // shape's size, a sprite's outline moves by a sixteenth of a point at most.
    const double steps = shape.star ? 4 : 8;
    return std::max(1.0, std::round(shape.size * steps)) / steps;
}

int ShimmerField::spritePixels(bool star, double size, qreal ratio)
{
    const double extent = star ? size : 2 * size;
    return int(std::ceil(extent * ratio)) + 2;
}

QRectF ShimmerField::spriteRect(const Particle &shape, qreal ratio)
{
    const double painted = spriteSize(shape);
    const double side = spritePixels(shape.star, painted, ratio) / ratio * (shape.size / painted);
    return {shape.centre.x() - side / 2, shape.centre.y() - side / 2, side, side};
}

void ShimmerField::setTracker(ShimmerTracker *tracker)
{
    if (m_tracker == tracker)
        return;
    disconnect(m_pointerMoves);
    m_tracker = tracker;
    if (tracker)
        m_pointerMoves = connect(tracker, &ShimmerTracker::pointerChanged, this, &ShimmerField::retime);
    emit trackerChanged();
}

void ShimmerField::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    emit pausedChanged();
    holdFrames(paused);
}

std::chrono::milliseconds ShimmerField::frameIntervalAt(double t) const
{
    const bool swirling = m_tracker && energy(m_tracker->point(), asFrameTime(m_tracker->lastMoved()), t) > 0;
    return swirling ? swirlInterval : driftInterval;
}

QList<ShimmerField::Particle> ShimmerField::frame() const
{
    const std::optional<QPointF> point = m_tracker ? m_tracker->point() : std::nullopt;
    const double lastMoved = m_tracker ? asFrameTime(m_tracker->lastMoved()) : 0;
    return particles(frameTime(), size(), scheme(), point, lastMoved);
}

void ShimmerField::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // In the dark scheme the particles add light, where they overlap as well.
    if (scheme() == KitPalette::Scheme::Dark)
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint(scheme()));
    for (const Particle &shape : frame()) {
        painter->setOpacity(qMin(1.0, shape.alpha));
        if (shape.star)
            painter->drawPath(starPath(shape.centre, shape.size));
        else
            painter->drawEllipse(shape.centre, shape.size, shape.size);
    }
}

QSGNode *ShimmerField::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *field = static_cast<ShimmerNode *>(oldNode);
    const qreal ratio = window()->effectiveDevicePixelRatio();
    // Sprites painted for another scheme or pixel ratio go, and the shapes' nodes with them.
    if (field && (field->scheme != scheme() || field->ratio != ratio))
        delete std::exchange(field, nullptr);
    if (!field)
        field = new ShimmerNode(scheme(), ratio);
    std::array<bool, dotCount + starCount> shown{};
    for (const Particle &shape : frame()) {
        shown[shape.index] = true;
        field->show(shape, *window());
    }
    for (int index = 0; index < int(shown.size()); ++index)
        if (!shown[index])
            field->hide(index);
    return field;
}
