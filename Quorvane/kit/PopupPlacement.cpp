// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "PopupPlacement.h"

#include <algorithm>

PopupPlacement::Result PopupPlacement::place(const QRectF &anchor, const QSizeF &size, const QSizeF &window,
                                             qreal preferredX, qreal gap, bool narrows)
{
    // The width never exceeds the window less both margins, and a window narrower than its two
    // margins gives zero rather than a negative width.
    const qreal usableWidth = window.width() - 2 * edgeMargin;
    qreal width = std::min(size.width(), std::max(usableWidth, 0.0));
    qreal left = preferredX;
    if (narrows) {
        // Narrowing keeps the right edge and gives up the left: preferredX 0 and width 200 in a
        // 300-wide window give rightEdge 200, width min(200, max(196, 160)) = 196 and left 4, so
        // the right edge stays at 200.
        const qreal rightEdge = preferredX + size.width();
        width = std::min(width, std::max(rightEdge - edgeMargin, std::min(size.width(), narrowest)));
        left = rightEdge - width;
    }
    // The upper bound is raised to edgeMargin so it never falls below the lower one, as std::clamp
    // requires, when the popup nearly fills the window.
    const qreal x = std::clamp(left, edgeMargin, std::max(edgeMargin, window.width() - edgeMargin - width));

    const qreal height = size.height();
    const qreal below = anchor.bottom() + gap;
    const qreal lowest = window.height() - edgeMargin;
    if (below + height <= lowest)
        return {QRectF(x, below, width, height), Direction::Below, false};
    const qreal aboveTop = anchor.top() - gap - height;
    if (aboveTop >= edgeMargin)
        return {QRectF(x, aboveTop, width, height), Direction::Above, false};
    // Neither side fits, so the popup's bottom rests on the lowest allowed line and covers the
    // control; only one taller than the window less margins is cut to that height and scrolls.
    const qreal usableHeight = window.height() - 2 * edgeMargin;
    if (height <= usableHeight)
        return {QRectF(x, lowest - height, width, height), Direction::Shifted, false};
    return {QRectF(x, edgeMargin, width, std::max(usableHeight, 0.0)), Direction::Shifted, true};
}

void PopupPlacement::setAnchor(const QRectF &anchor)
{
    if (m_anchor == anchor)
        return;
    m_anchor = anchor;
    emit anchorChanged();
    update();
}

void PopupPlacement::setSize(const QSizeF &size)
{
    if (m_size == size)
        return;
    m_size = size;
    emit sizeChanged();
    update();
}

void PopupPlacement::setWindow(const QSizeF &window)
{
    if (m_window == window)
        return;
    m_window = window;
    emit windowChanged();
    update();
}

void PopupPlacement::setPreferredX(qreal x)
{
    if (m_preferredX == x)
        return;
    m_preferredX = x;
    emit preferredXChanged();
    update();
}

void PopupPlacement::setGap(qreal gap)
{
    if (m_gap == gap)
        return;
    m_gap = gap;
    emit gapChanged();
    update();
}

void PopupPlacement::setNarrows(bool narrows)
{
    if (m_narrows == narrows)
        return;
    m_narrows = narrows;
    emit narrowsChanged();
    update();
}

void PopupPlacement::update()
{
    const Result result = place(m_anchor, m_size, m_window, m_preferredX, m_gap, m_narrows);
    // Each setter emits its own change and then re-places, but placed goes out only when the
    // frame, direction or scroll flag differ.
    if (result == m_result)
        return;
    m_result = result;
    emit placed();
}
