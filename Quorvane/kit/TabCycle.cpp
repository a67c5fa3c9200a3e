// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "TabCycle.h"

#include "kit/FocusChain.h"
#include "kit/TabSteering.h"

TabCycle::~TabCycle()
{
    if (m_steering)
        m_steering->removeDialog(*this);
}

void TabCycle::setScope(QQuickItem *scope)
{
    if (m_scope == scope)
        return;
    if (m_scope)
        disconnect(m_scope, nullptr, this, nullptr);
    m_scope = scope;
    follow(scope ? scope->window() : nullptr);
    if (scope)
        connect(scope, &QQuickItem::windowChanged, this, &TabCycle::follow);
    emit scopeChanged();
}

void TabCycle::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    emit openChanged();
}

void TabCycle::follow(QQuickWindow *window)
{
    if (m_steering)
        m_steering->removeDialog(*this);
    m_steering = window ? &TabSteering::of(*window) : nullptr;
    if (m_steering)
        m_steering->addDialog(*this);
}

QQuickItem *TabCycle::next(QQuickItem *from, const QQuickItem &scope, bool forward)
{
    // The chain wraps at the window's ends, so walking it from anywhere comes into the scope, at
    // its first control going forwards and its last going backwards, and from inside the scope
    // comes round to those past its ends.
    return FocusChain::firstAfter(from, forward, [&scope](QQuickItem *item) { return scope.isAncestorOf(item); });
}

void TabCycle::step(QQuickItem *focused, bool forward)
{
    if (!m_scope)
        return;
    QQuickItem *target = next(focused ? focused : m_scope.data(), *m_scope, forward);
    FocusChain::reach(target ? *target : *m_scope, forward);
}
