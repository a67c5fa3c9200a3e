// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ListTabChain.h"

#include "kit/FocusChain.h"

#include <QQuickItem>
#include <QQuickWindow>
// Qt 6.4 publishes no C++ interface of its list view but this one, which its own package ships.
#include <QtQuick/private/qquicklistview_p.h>

ListTabChain::~ListTabChain()
{
    if (m_steering)
        m_steering->removeChain(*this);
}

std::optional<int> ListTabChain::nextPart(std::optional<int> from, int rows, bool forward,
                                          const std::function<bool(int)> &hasControl)
{
    const int footer = rows;
    int part = from ? *from + (forward ? 1 : -1) : (forward ? header : footer);
    for (; part >= header && part <= footer; part += forward ? 1 : -1) {
        if (hasControl(part))
            return part;
    }
    return std::nullopt;
}

QQuickListView *ListTabChain::view() const
{
    return m_view;
}

void ListTabChain::setView(QQuickListView *view)
{
    if (m_view == view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (m_view)
        connect(m_view, &QQuickItem::windowChanged, this, &ListTabChain::follow);
    follow(m_view ? m_view->window() : nullptr);
    emit viewChanged();
}

void ListTabChain::follow(QQuickWindow *window)
{
    if (m_steering)
        m_steering->removeChain(*this);
    m_steering = window ? &TabSteering::of(*window) : nullptr;
    if (m_steering)
        m_steering->addChain(*this);
}

bool ListTabChain::step(QQuickItem &focused, bool forward)
{
    if (!m_view)
        return false;
    QQuickItem *next = focused.nextItemInFocusChain(forward);
    const bool inside = m_view->isAncestorOf(&focused);
    if (!inside && !(next && m_view->isAncestorOf(next)))
        return false;
    const std::optional<int> from = inside ? partOf(&focused) : std::nullopt;
    if (!from || !next || next == &focused || partOf(next) != from) {
        QQuickItem *found = nullptr;
        const auto hasControl = [&](int candidate) { return (found = control(candidate, forward)) != nullptr; };
        next = nextPart(from, m_view->count(), forward, hasControl) ? found : outside(&focused, forward);
        // With no control outside the list, the chain comes round into the list again.
        if (!next && nextPart(std::nullopt, m_view->count(), forward, hasControl))
            next = found;
    }
    if (!next)
        return false;
    FocusChain::reach(*next, forward);
    if (m_view->isAncestorOf(next))
        reveal(next);
    return true;
}

std::optional<int> ListTabChain::partOf(QQuickItem *item) const
{
    // The list's parts are the items of its content item, whose own parent is the list.
    QQuickItem *part = item;
    while (part && part->parentItem() && part->parentItem()->parentItem() != m_view)
        part = part->parentItem();
    if (!part || !part->parentItem() || !m_view->isAncestorOf(part))
        return std::nullopt;
    if (part == m_view->headerItem())
        return header;
    if (part == m_view->footerItem())
        return m_view->count();
    const int index = m_view->indexAt(part->x() + part->width() / 2, part->y() + part->height() / 2);
    return index >= 0 ? std::optional(index) : std::nullopt;
}

QQuickItem *ListTabChain::control(int part, bool forward)
{
    QQuickItem *item = nullptr;
    if (part == header) {
        item = m_view->headerItem();
    } else if (part == m_view->count()) {
        item = m_view->footerItem();
    } else {
        // The least scroll that shows the whole row, which makes it if it was not.
        m_view->positionViewAtIndex(part, QQuickItemView::Contain);
        item = m_view->itemAtIndex(part);
    }
    if (!item)
        return nullptr;
    // The chain enters an item's own items before it goes past it.
    QQuickItem *first = item->nextItemInFocusChain(true);
    if (!first || !item->isAncestorOf(first))
        return nullptr;
    QQuickItem *last = first;
    for (QQuickItem *next = first->nextItemInFocusChain(true); !forward && next && next != first && item->isAncestorOf(next);
         next = next->nextItemInFocusChain(true))
        last = next;
    return forward ? first : last;
}

QQuickItem *ListTabChain::outside(QQuickItem *item, bool forward) const
{
    return FocusChain::firstAfter(item, forward, [this](QQuickItem *next) { return !m_view->isAncestorOf(next); });
}

void ListTabChain::reveal(QQuickItem *item)
{
    const QRectF shown = item->mapRectToItem(m_view, item->boundingRect());
    const qreal by = shown.top() < 0 ? shown.top() : std::max(0.0, shown.bottom() - m_view->height());
    if (by != 0)
        m_view->setContentY(m_view->contentY() + by);
}
