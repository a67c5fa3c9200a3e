// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/ScrollThumb.h"

#include "foundation/Notifying.h"

#include <algorithm>

ScrollThumb::Area ScrollThumb::visualArea(qreal size, qreal position, qreal minimumSize)
{
    qreal start = position;
    // A thumb stretched to minimumSize spreads the positions over the track it leaves: size 0.1,
    // position 0.45 and minimum 0.2 give start 0.45 / 0.9 * 0.8 = 0.4; size 1 is skipped, where
    // the division would be by zero.
    if (minimumSize > size && size != 1.0)
        start = position / (1.0 - size) * (1.0 - minimumSize);
    // Past the top the thumb loses the overshoot; past the bottom it ends at the track's end.
    const qreal length = std::clamp<qreal>(std::max(size, minimumSize) + std::min<qreal>(0, start), 0,
                                           std::max<qreal>(0, 1.0 - start));
    return {std::clamp<qreal>(start, 0, std::max<qreal>(0, 1.0 - length)), length};
}

void ScrollThumb::setSize(qreal size)
{
    assignNotifying(this, m_size, size, &ScrollThumb::changed);
}

void ScrollThumb::setPosition(qreal position)
{
    assignNotifying(this, m_position, position, &ScrollThumb::changed);
}

void ScrollThumb::setMinimumSize(qreal minimumSize)
{
    assignNotifying(this, m_minimumSize, minimumSize, &ScrollThumb::changed);
}

qreal ScrollThumb::visualPosition() const
{
    return visualArea(m_size, m_position, m_minimumSize).position;
}

qreal ScrollThumb::visualSize() const
{
    return visualArea(m_size, m_position, m_minimumSize).size;
}

qreal ScrollThumb::positionAt(qreal at) const
{
    // Inverts the stretch in visualArea, so a press at 0.4 with size 0.1 and minimum 0.2 gives
    // position 0.4 * 0.9 / 0.8 = 0.45.
    if (m_minimumSize > m_size && m_minimumSize != 1.0)
        return at * (1.0 - m_size) / (1.0 - m_minimumSize);
    return at;
}

qreal ScrollThumb::grabOffset(qreal at) const
{
    const qreal offset = positionAt(at) - m_position;
    const qreal length = std::max(m_size, positionAt(m_minimumSize));
    // Measured in view positions, a press outside the thumb holds it by its middle instead.
    return offset < 0 || offset > length ? length / 2 : offset;
}

qreal ScrollThumb::dragPosition(qreal at, qreal offset) const
{
    // The result stays between 0 and 1 less size, so a drag never pulls the view past either end.
    return std::max<qreal>(0, std::min<qreal>(positionAt(at) - offset, 1.0 - m_size));
}
