// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/TabSteering.h"

#include "kit/FocusChain.h"
#include "kit/TabCycle.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopedValueRollback>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>

#include <algorithm>

namespace {

/// Whether @p item lies in @p dialog, or in a popup opened from inside it: a popup's item hangs
/// in the window's overlay, but belongs where its popup was opened.
bool liesIn(const QQuickItem *item, const QQuickItem &dialog)
{
    while (item && item != &dialog) {
        const auto *popup = qobject_cast<const QQuickPopup *>(item->parent());
        item = popup && popup->popupItem() == item ? popup->parentItem() : item->parentItem();
    }
    return item != nullptr;
}

} // namespace

TabSteering::TabSteering(QQuickWindow &window)
    : QObject(&window)
    , m_window(window)
{
    window.installEventFilter(this);
    connect(&window, &QQuickWindow::activeFocusItemChanged, this, &TabSteering::keepKeysInTopDialog);
}

TabSteering &TabSteering::of(QQuickWindow &window)
{
    auto *steering = window.findChild<TabSteering *>(QString(), Qt::FindDirectChildrenOnly);
    return steering ? *steering : *new TabSteering(window);
}

void TabSteering::addDialog(TabCycle &dialog)
{
    if (m_dialogs.contains(&dialog))
        return;
    m_dialogs.append(&dialog);
    connect(&dialog, &TabCycle::openChanged, this, [this, &dialog] {
        if (dialog.isOpen())
            dialogArrived();
    });
    if (dialog.isOpen())
        dialogArrived();
}

void TabSteering::removeDialog(TabCycle &dialog)
{
    m_dialogs.removeOne(&dialog);
    disconnect(&dialog, nullptr, this, nullptr);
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

void TabSteering::dialogArrived()
{
    // Once the dialog is in place: it is told open while it is still being made, and it may take
    // the keys as it is made, before the window knows what it covers.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (TabCycle *dialog = topmostDialog())
                closePopupsOutside(*dialog->scope());
        },
        Qt::QueuedConnection);
}

void TabSteering::keepKeysInTopDialog()
{
    TabCycle *top = topmostDialog();
    // No item has the keys while the window has given them up: there is nothing to take back.
    if (!top || m_returning || !m_window.activeFocusItem())
        return;
    closePopupsOutside(*top->scope());
    // A closing popup may have handed the focus on.
    const QQuickItem *focused = m_window.activeFocusItem();
    if (!focused || liesIn(focused, *top->scope()))
        return;
    // Given to another open dialog by its presenter, which raises one or takes one away before
    // the dialogs' places and states have all followed: looked at again once they have.
    const bool inADialog = std::any_of(m_dialogs.cbegin(), m_dialogs.cend(), [focused](const TabCycle *dialog) {
        return dialog->isOpen() && dialog->scope() && liesIn(focused, *dialog->scope());
    });
    if (inADialog)
        QMetaObject::invokeMethod(this, &TabSteering::returnKeys, Qt::QueuedConnection);
    else
        returnKeys();
}

void TabSteering::returnKeys()
{
    TabCycle *top = topmostDialog();
    const QQuickItem *focused = m_window.activeFocusItem();
    if (!top || !focused || liesIn(focused, *top->scope()))
        return;
    const QScopedValueRollback returning(m_returning, true);
    // Into the control of the dialog that had the keys last, the dialog's card being a scope.
    top->scope()->forceActiveFocus();
}

void TabSteering::closePopupsOutside(const QQuickItem &dialog)
{
    // Shown popups lie in the window's overlay, an item over its content. It is looked for, not
    // asked for, which would make one in a window that never showed a popup.
    const QList<QQuickItem *> layers = m_window.contentItem()->childItems();
    for (QQuickItem *layer : layers) {
        if (!qobject_cast<QQuickOverlay *>(layer))
            continue;
        const QList<QQuickItem *> shown = layer->childItems();
        for (const QQuickItem *item : shown) {
            auto *popup = qobject_cast<QQuickPopup *>(item->parent());
            if (popup && popup->popupItem() == item && popup->isVisible() && !liesIn(popup->parentItem(), dialog))
                popup->close();
        }
    }
}
