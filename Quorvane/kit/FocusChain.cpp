// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/FocusChain.h"

#include <QKeyEvent>
#include <QQuickItem>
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

} // namespace FocusChain
