// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "ItemTree.h"

#include <QQuickItem>

namespace ItemTree {

// pending works as a FIFO queue, giving breadth-first order with children in childItems order.
// root must not be null, since it is matched and expanded first.
QList<QQuickItem *> all(QQuickItem *root, const std::function<bool(const QQuickItem *)> &matches)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (matches(item))
            found.append(item);
        pending.append(item->childItems());
    }
    return found;
}

QQuickItem *first(QQuickItem *root, const std::function<bool(const QQuickItem *)> &matches)
{
    // Same walk as all(), stopping at the first match, so items deeper than the match are never
    // visited.
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (matches(item))
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

QQuickItem *named(QQuickItem *root, const QString &name)
{
    // Compares the objectName exactly, case included.
    return first(root, [&name](const QQuickItem *item) { return item->objectName() == name; });
}

} // namespace ItemTree
