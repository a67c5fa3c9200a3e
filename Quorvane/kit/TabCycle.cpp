// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "TabCycle.h"

#include <QKeyEvent>
#include <QSet>

#include <optional>

namespace {

/// Empty when the key press does not move the focus along the Tab chain, as Qt reads it; else
/// whether it moves backwards.
std::optional<bool> movesBackwards(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return std::nullopt;
    if (event.key() == Qt::Key_Backtab || (event.key() == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier)))
        return true;
    if (event.key() == Qt::Key_Tab)
        return false;
    return std::nullopt;
}

} // namespace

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
    // The chain runs through the whole window and wraps at its end, so walking it from inside
    // the scope comes back into the scope, at its first control going forwards and its last going
    // backwards; an item seen twice ends a walk that would otherwise never come back.
    QSet<QQuickItem *> seen;
    for (QQuickItem *item = from->nextItemInFocusChain(forward); item && !seen.contains(item);
         item = item->nextItemInFocusChain(forward)) {
        if (scope.isAncestorOf(item))
            return item;
        seen.insert(item);
    }
    return nullptr;
}

bool TabCycle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || watched != m_window || !m_scope || !m_scope->isVisible())
        return false;
    const std::optional<bool> backwards = movesBackwards(*static_cast<QKeyEvent *>(event));
    QQuickItem *focused = m_window->activeFocusItem();
    if (!backwards || !focused || (focused != m_scope && !m_scope->isAncestorOf(focused)))
        return false;
    if (QQuickItem *target = next(focused, *m_scope, !*backwards))
        target->forceActiveFocus(*backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // Taken even when the dialog has nothing to move to: the focus stays in it.
    return true;
}
