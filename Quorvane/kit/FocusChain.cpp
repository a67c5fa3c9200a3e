// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/FocusChain.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace FocusChain {

std::optional<bool> tabForward(const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return std::nullopt;
    if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier)))
        return false;
    if (key.key() == Qt::Key_Tab)
        return true;
    return std::nullopt;
}

QQuickItem *firstAfter(QQuickItem *from, bool forward, const std::function<bool(QQuickItem *)> &accept)
{
    // An item seen twice ends a walk that would otherwise never come back.
    QSet<QQuickItem *> seen;
    for (QQuickItem *item = from->nextItemInFocusChain(forward); item && !seen.contains(item);
         item = item->nextItemInFocusChain(forward)) {
        if (accept(item))
            return item;
        seen.insert(item);
    }
    return nullptr;
}

void reach(QQuickItem &target, bool forward)
{
    const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    // A control the keys come to again (a dialog's only one, which a click may have focused)
    // would hear of nothing: it lets the focus go and takes it again. A field shows its ring
    // whenever it has the keys, and keeps its caret and its edit.
    const QQuickWindow *window = target.window();
    if (window && window->activeFocusItem() == &target) {
        if (!target.activeFocusOnTab() || (target.flags() & QQuickItem::ItemAcceptsInputMethod))
            return;
        target.setFocus(false, reason);
    }
    target.forceActiveFocus(reason);
}

} // namespace FocusChain
