// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "TabCycle.h"

#include "kit/FocusChain.h"

#include <QKeyEvent>

void TabCycle::setScope(QQuickItem *scope)
{
    if (m_scope == scope)
        return;
    if (m_scope)
        disconnect(m_scope, nullptr, this, nullptr);
    m_scope = scope;
    watch(scope ? scope->window() : nullptr);
    if (scope)
        connect(scope, &QQuickItem::windowChanged, this, &TabCycle::watch);
    emit scopeChanged();
}

void TabCycle::watch(QQuickWindow *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

QQuickItem *TabCycle::next(QQuickItem *from, const QQuickItem &scope, bool forward)
{
    // The chain wraps at the window's ends, so walking it from inside the scope comes back into
    // the scope, at its first control going forwards and its last going backwards.
    return FocusChain::firstAfter(from, forward, [&scope](QQuickItem *item) { return scope.isAncestorOf(item); });
}

bool TabCycle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || watched != m_window || !m_scope || !m_scope->isVisible())
        return false;
    const std::optional<bool> forward = FocusChain::tabForward(*static_cast<QKeyEvent *>(event));
    QQuickItem *focused = m_window->activeFocusItem();
    if (!forward || !focused || (focused != m_scope && !m_scope->isAncestorOf(focused)))
        return false;
    if (QQuickItem *target = next(focused, *m_scope, *forward))
        target->forceActiveFocus(*forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Taken even when the dialog has nothing to move to: the focus stays in it.
    return true;
}
