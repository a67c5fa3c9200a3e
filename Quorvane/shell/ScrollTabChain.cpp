// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ScrollTabChain.h"

#include "kit/FocusChain.h"

#include <QQuickItem>
#include <QQuickWindow>
// Qt 6.4 publishes no C++ interface of its flickable but this one, which its own package ships.
#include <QtQuick/private/qquickflickable_p.h>

#include <algorithm>

ScrollTabChain::~ScrollTabChain()
{
    // Removes this chain from its window's steering so the steering no longer calls `step` on it.
    if (m_steering)
        m_steering->removeChain(*this);
}

qreal ScrollTabChain::revealBy(const QRectF &shown, qreal height)
{
    // With a view height of 100: an item at top -20 gives -20, scrolling up. An item spanning 80
    // to 130 gives min(80, 30) = 30. An item spanning 50 to 250 is taller than the view, so it
    // gives min(50, 150) = 50, putting its top at the view's top.
    return shown.top() < 0 ? shown.top() : std::min(shown.top(), std::max(0.0, shown.bottom() - height));
}

void ScrollTabChain::reveal(QQuickFlickable &view, const QQuickItem &item)
{
    const qreal by = revealBy(item.mapRectToItem(&view, item.boundingRect()), view.height());
    // An item already wholly in view leaves the content position untouched.
    if (by != 0)
        view.setContentY(view.contentY() + by);
}

QQuickItem *ScrollTabChain::view() const
{
    return m_view;
}

void ScrollTabChain::setView(QQuickItem *item)
{
    // An item that is not a Flickable gives null, which clears the view and drops the chain from
    // any steering.
    auto *view = qobject_cast<QQuickFlickable *>(item);
    if (m_view == view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (m_view)
        connect(m_view, &QQuickItem::windowChanged, this, &ScrollTabChain::follow);
    // Registration follows the view's window, both now and on each `windowChanged`.
    follow(m_view ? m_view->window() : nullptr);
    emit viewChanged();
}

void ScrollTabChain::follow(QQuickWindow *window)
{
    // Leaves the old window's steering before joining the new one, so the chain is never
    // registered with two steerings.
    if (m_steering)
        m_steering->removeChain(*this);
    m_steering = window ? &TabSteering::of(*window) : nullptr;
    if (m_steering)
        m_steering->addChain(*this);
}

bool ScrollTabChain::step(QQuickItem &focused, bool forward)
{
    if (!m_view)
        return false;
    QQuickItem *next = focused.nextItemInFocusChain(forward);
    // Returns false without moving the focus when the next item lies outside the column's content.
    if (!next || !m_view->contentItem()->isAncestorOf(next))
        return false;
    FocusChain::reach(*next, forward);
    reveal(*m_view, *next);
    return true;
}
