// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Where a scroll bar's thumb lies along its track, and where dragging it takes the view.
 *
 * Lengths are fractions of the track. The view shows `size` of its content from `position`. The
 * thumb is never shorter than `minimumSize`: the track left over then holds the positions, so the
 * thumb still reaches both ends. A view pulled past an end shortens the thumb by the overshoot
 * rather than moving it off the track. A press on the thumb holds it where it was pressed; a
 * press beside it holds it by its middle, so the thumb comes to the pointer when it moves. These
 * are the rules of Qt's own scroll bar, whose look the kit's thin bar keeps without its template.
 */
class ScrollThumb : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    /// The part of the content the view shows, 0 to 1.
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY changed)
    /// Where the part shown starts, 0 at the top.
    Q_PROPERTY(qreal position READ position WRITE setPosition NOTIFY changed)
    /// The least length of the thumb.
    Q_PROPERTY(qreal minimumSize READ minimumSize WRITE setMinimumSize NOTIFY changed)
    /// Where the thumb starts on the track.
    Q_PROPERTY(qreal visualPosition READ visualPosition NOTIFY changed)
    /// The thumb's length.
    Q_PROPERTY(qreal visualSize READ visualSize NOTIFY changed)

public:
    struct Area
    {
        qreal position = 0;
        qreal size = 0;
    };

    /// The thumb of a view that shows @p size of its content from @p position.
    [[nodiscard]] static Area visualArea(qreal size, qreal position, qreal minimumSize);

    using QObject::QObject;

    [[nodiscard]] qreal size() const { return m_size; }
    void setSize(qreal size);
    [[nodiscard]] qreal position() const { return m_position; }
    void setPosition(qreal position);
    [[nodiscard]] qreal minimumSize() const { return m_minimumSize; }
    void setMinimumSize(qreal minimumSize);
    [[nodiscard]] qreal visualPosition() const;
    [[nodiscard]] qreal visualSize() const;

    /// Where along the thumb a press at @p at (a fraction of the track) holds it.
    [[nodiscard]] Q_INVOKABLE qreal grabOffset(qreal at) const;
    /// The view's position with the thumb held at @p offset and the pointer at @p at.
    [[nodiscard]] Q_INVOKABLE qreal dragPosition(qreal at, qreal offset) const;

signals:
    /// An input changed, and with it the thumb.
    void changed();

private:
    /// The view's position for a point @p at along the track, where the track is shortened by a
    /// thumb made longer than the part shown.
    [[nodiscard]] qreal positionAt(qreal at) const;

    qreal m_size = 1;
    qreal m_position = 0;
    qreal m_minimumSize = 0;
};
