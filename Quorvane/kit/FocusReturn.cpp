// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "FocusReturn.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

/// Whether the focus is on nothing the user chose: the window's own content, where a closing
/// popup leaves it, or an item no longer shown.
bool focusIsLoose(const QQuickWindow &window)
{
    const QQuickItem *item = window.activeFocusItem();
    return !item || item == window.contentItem() || !item->isVisible();
}

} // namespace

void FocusReturn::remember(QQuickWindow *window)
{
    m_window = window;
    m_item = window ? window->activeFocusItem() : nullptr;
    if (m_window && m_item == m_window->contentItem())
        m_item = nullptr;
}

void FocusReturn::restore()
{
    const QPointer<QQuickItem> item = std::exchange(m_item, nullptr);
    if (!item || !m_window || item->window() != m_window || !focusIsLoose(*m_window))
        return;
    if (item->isVisible() && item->isEnabled())
        item->forceActiveFocus(Qt::PopupFocusReason);
}
