// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Hands the keyboard focus back to where it was when a menu or popover took it.
 *
 * A popup takes the focus while it shows (Escape reaches it no other way), and as it closes Qt
 * leaves the focus on the window's content, so a menu opened from the keyboard would strand the
 * user: the next Tab starts over from the window's first control. The focus goes back to the item
 * that had it, if that item can still take it and nothing else has taken the focus meanwhile (a
 * menu entry that starts a rename, a press on another control).
 */
class FocusReturn : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    /// Remembers where the window's focus is; call as the popup opens.
    Q_INVOKABLE void remember(QQuickWindow *window);
    /// Gives the focus back, once; call when the popup has closed.
    Q_INVOKABLE void restore();

private:
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_item;
};
