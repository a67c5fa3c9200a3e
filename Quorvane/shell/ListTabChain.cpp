// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ListTabChain.h"

#include "kit/FocusChain.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

// The list view's class is not public: its methods and properties are reached by their QML names.

namespace {

QQuickItem *itemProperty(const QQuickItem *view, const char *name)
{
    return view->property(name).value<QQuickItem *>();
}

} // namespace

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

void ListTabChain::setView(QQuickItem *view)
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
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool ListTabChain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress || !m_view)
        return false;
    const std::optional<bool> forward = FocusChain::tabForward(*static_cast<QKeyEvent *>(event));
    return forward && step(*forward);
}

bool ListTabChain::step(bool forward)
{
    QQuickItem *focused = m_window->activeFocusItem();
    if (!focused)
        return false;
    QQuickItem *next = focused->nextItemInFocusChain(forward);
    const bool inside = m_view->isAncestorOf(focused);
    if (!inside && !(next && m_view->isAncestorOf(next)))
        return false;
    const std::optional<int> from = inside ? partOf(focused) : std::nullopt;
    if (!from || !next || next == focused || partOf(next) != from) {
        QQuickItem *found = nullptr;
        const auto hasControl = [&](int candidate) { return (found = control(candidate, forward)) != nullptr; };
        next = nextPart(from, rows(), forward, hasControl) ? found : outside(focused, forward);
        // With no control outside the list, the chain comes round into the list again.
        if (!next && nextPart(std::nullopt, rows(), forward, hasControl))
            next = found;
    }
    if (!next)
        return false;
    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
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
    if (part == itemProperty(m_view, "headerItem"))
        return header;
    if (part == itemProperty(m_view, "footerItem"))
        return rows();
    int index = -1;
    QMetaObject::invokeMethod(m_view, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, part->x() + part->width() / 2),
                              Q_ARG(qreal, part->y() + part->height() / 2));
    return index >= 0 ? std::optional(index) : std::nullopt;
}

QQuickItem *ListTabChain::control(int part, bool forward)
{
    QQuickItem *item = nullptr;
    if (part == header) {
        item = itemProperty(m_view, "headerItem");
    } else if (part == rows()) {
        item = itemProperty(m_view, "footerItem");
    } else {
        // The least scroll that shows the whole row, which makes it if it was not.
        const QMetaObject &type = *m_view->metaObject();
        const int contain = type.enumerator(type.indexOfEnumerator("PositionMode")).keyToValue("Contain");
        QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, part), Q_ARG(int, contain));
        QMetaObject::invokeMethod(m_view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, part));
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
        m_view->setProperty("contentY", m_view->property("contentY").toReal() + by);
}

int ListTabChain::rows() const
{
    return m_view->property("count").toInt();
}
