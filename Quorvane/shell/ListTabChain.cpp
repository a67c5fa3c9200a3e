// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ListTabChain.h"

#include "kit/FocusChain.h"

#include <QQuickItem>
// Qt 6.4 publishes no C++ interface of its list view but this one, which its own package ships.
#include <QtQuick/private/qquicklistview_p.h>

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

QQuickListView *ListTabChain::list() const
{
    return qobject_cast<QQuickListView *>(view());
}

bool ListTabChain::step(QQuickItem &focused, bool forward)
{
    QQuickListView *const listView = list();
    if (!listView)
        return false;
    QQuickItem *next = focused.nextItemInFocusChain(forward);
    const bool inside = listView->isAncestorOf(&focused);
    if (!inside && !(next && listView->isAncestorOf(next)))
        return false;
    const std::optional<int> from = inside ? partOf(&focused) : std::nullopt;
    if (!from || !next || next == &focused || partOf(next) != from) {
        QQuickItem *found = nullptr;
        const auto hasControl = [&](int candidate) { return (found = control(candidate, forward)) != nullptr; };
        next = nextPart(from, listView->count(), forward, hasControl) ? found : outside(&focused, forward);
        // With no control outside the list, the chain comes round into the list again.
        if (!next && nextPart(std::nullopt, listView->count(), forward, hasControl))
            next = found;
    }
    if (!next)
        return false;
    FocusChain::reach(*next, forward);
    if (listView->isAncestorOf(next))
        ScrollTabChain::reveal(*listView, *next);
    return true;
}

std::optional<int> ListTabChain::partOf(QQuickItem *item) const
{
    const QQuickListView *const listView = list();
    // The list's parts are the items of its content item, whose own parent is the list.
    QQuickItem *part = item;
    while (part && part->parentItem() && part->parentItem()->parentItem() != listView)
        part = part->parentItem();
    if (!part || !part->parentItem() || !listView->isAncestorOf(part))
        return std::nullopt;
    if (part == listView->headerItem())
        return header;
    if (part == listView->footerItem())
        return listView->count();
    const int index = listView->indexAt(part->x() + part->width() / 2, part->y() + part->height() / 2);
    return index >= 0 ? std::optional(index) : std::nullopt;
}

QQuickItem *ListTabChain::control(int part, bool forward)
{
    QQuickListView *const listView = list();
    QQuickItem *item = nullptr;
    if (part == header) {
        item = listView->headerItem();
    } else if (part == listView->count()) {
        item = listView->footerItem();
    } else {
        // The least scroll that shows the whole row, which makes it if it was not.
        listView->positionViewAtIndex(part, QQuickItemView::Contain);
        item = listView->itemAtIndex(part);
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
    const QQuickListView *const listView = list();
    return FocusChain::firstAfter(item, forward, [listView](QQuickItem *next) { return !listView->isAncestorOf(next); });
}
