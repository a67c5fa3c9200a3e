// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Keeps Tab and Shift+Tab inside one item, a dialog's card, while the focus is in it.
 *
 * Qt's Tab chain runs through the whole window, so from a dialog's last control Tab would reach
 * the dimmed views behind it, where Space or Escape would then act on them rather than on the
 * dialog. While the keyboard's focus is inside `scope`, Tab goes on to the scope's next control
 * and wraps from its last to its first; Shift+Tab goes back and wraps from its first to its last.
 * Which controls take the focus, and in what order, stays Qt's.
 */
class TabCycle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *scope READ scope WRITE setScope NOTIFY scopeChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QQuickItem *scope() const { return m_scope; }
    void setScope(QQuickItem *scope);

    /// The control that Tab (or, backwards, Shift+Tab) reaches from `from` without leaving
    /// `scope`; null when the scope holds no control that takes the focus from the keyboard.
    [[nodiscard]] static QQuickItem *next(QQuickItem *from, const QQuickItem &scope, bool forward);

signals:
    void scopeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickWindow *window);

    QPointer<QQuickItem> m_scope;
    QPointer<QQuickWindow> m_window;
};
