// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QQuickItem;

/// Finding items in a scene by walking its visual tree, where a Repeater's or Loader's items
/// live: their QObject parents are the objects that made them, so `findChild` misses them.
namespace ItemTree {

/// Every item under @p root, @p root included, that @p matches, breadth first.
[[nodiscard]] QList<QQuickItem *> all(QQuickItem *root, const std::function<bool(const QQuickItem *)> &matches);

/// The first item under @p root, @p root included, that @p matches, breadth first; null when none.
[[nodiscard]] QQuickItem *first(QQuickItem *root, const std::function<bool(const QQuickItem *)> &matches);

/// The first item named @p name under @p root, @p root included, breadth first; null when none.
[[nodiscard]] QQuickItem *named(QQuickItem *root, const QString &name);

} // namespace ItemTree
