// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <functional>
#include <optional>

class QKeyEvent;
class QQuickItem;

/// The window's Tab chain, as the types that steer it read it.
namespace FocusChain {

/// Whether the key press moves the focus forward (Tab) or backward (Shift+Tab, Backtab) along the
/// chain; none for any other key, Ctrl and Alt with Tab included, which switch tabs instead.
[[nodiscard]] std::optional<bool> tabForward(const QKeyEvent &key);

/// The first item after @p from along the chain, going @p forward, that @p accept takes; null when
/// the chain, which wraps at the window's ends, comes round without one.
[[nodiscard]] QQuickItem *firstAfter(QQuickItem *from, bool forward, const std::function<bool(QQuickItem *)> &accept);

/// Gives @p target the focus as Tab (@p forward) or Shift+Tab does, also when it has the focus
/// already: a control then learns again that the keys reached it, and shows its ring.
void reach(QQuickItem &target, bool forward);

} // namespace FocusChain
