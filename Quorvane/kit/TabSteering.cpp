// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/TabSteering.h"

#include "kit/FocusChain.h"
#include "kit/TabCycle.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

TabSteering::TabSteering(QQuickWindow &window)
    : QObject(&window)
    , m_window(window)
{
    window.installEventFilter(this);
}

TabSteering &TabSteering::of(QQuickWindow &window)
{
    auto *steering = window.findChild<TabSteering *>(QString(), Qt::FindDirectChildrenOnly);
    return steering ? *steering : *new TabSteering(window);
}

void TabSteering::addDialog(TabCycle &dialog)
{
    if (!m_dialogs.contains(&dialog))
        m_dialogs.append(&dialog);
}

void TabSteering::removeDialog(TabCycle &dialog)
{
    m_dialogs.removeOne(&dialog);
}

void TabSteering::addChain(Chain &chain)
{
    if (!m_chains.contains(&chain))
        m_chains.append(&chain);
}

void TabSteering::removeChain(Chain &chain)
{
    m_chains.removeOne(&chain);
}

TabCycle *TabSteering::topmostDialog() const
{
    TabCycle *top = nullptr;
    for (TabCycle *dialog : m_dialogs) {
        const QQuickItem *scope = dialog->scope();
        if (dialog->isOpen() && scope && scope->isVisible() && (!top || drawnOver(*scope, *top->scope())))
            top = dialog;
    }
    return top;
}

bool TabSteering::drawnOver(const QQuickItem &over, const QQuickItem &under)
{
    const auto line = [](const QQuickItem &item) {
        QList<QQuickItem *> down;
        for (QQuickItem *up = const_cast<QQuickItem *>(&item); up; up = up->parentItem())
            down.prepend(up);
        return down;
    };
    const QList<QQuickItem *> overLine = line(over);
    const QList<QQuickItem *> underLine = line(under);
    if (overLine.constFirst() != underLine.constFirst())
        return false;
    // Where the two lines part, below the last item they share.
    qsizetype at = 1;
    while (at < overLine.size() && at < underLine.size() && overLine.at(at) == underLine.at(at))
        ++at;
    if (at == overLine.size())
        return at < underLine.size() && underLine.at(at)->z() < 0;
    if (at == underLine.size())
        return overLine.at(at)->z() >= 0;
    if (overLine.at(at)->z() != underLine.at(at)->z())
        return overLine.at(at)->z() > underLine.at(at)->z();
    const QList<QQuickItem *> siblings = overLine.at(at - 1)->childItems();
    return siblings.indexOf(overLine.at(at)) > siblings.indexOf(underLine.at(at));
}

bool TabSteering::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window || event->type() != QEvent::KeyPress)
        return false;
    const std::optional<bool> forward = FocusChain::tabForward(*static_cast<QKeyEvent *>(event));
    if (!forward)
        return false;
    QQuickItem *focused = m_window.activeFocusItem();
    if (TabCycle *dialog = topmostDialog()) {
        dialog->step(focused, *forward);
        // Taken even when the dialog has nothing to move to: the keys stay with it.
        return true;
    }
    if (!focused)
        return false;
    const QList<Chain *> chains = m_chains;
    for (Chain *chain : chains) {
        if (chain->step(*focused, *forward))
            return true;
    }
    return false;
}
