// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class TabSteering;

/**
 * @brief Keeps Tab and Shift+Tab inside one item, a dialog's card, while the dialog is open.
 *
 * Qt's Tab chain runs through the whole window, so from a dialog's last control Tab would reach
 * the dimmed views behind it, where Space or Escape would then act on them rather than on the
 * dialog. While the dialog is open, Tab goes on to the scope's next control and wraps from its
 * last to its first; Shift+Tab goes back and wraps from its first to its last; from anywhere
 * outside the scope they go to its first control and to its last. Which controls take the focus,
 * and in what order, stays Qt's. Of several open dialogs the one drawn on top answers, through
 * its window's `TabSteering`.
 */
class TabCycle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *scope READ scope WRITE setScope NOTIFY scopeChanged)
    /// Whether the dialog is open; one that is leaving keeps no keys.
    Q_PROPERTY(bool open READ isOpen WRITE setOpen NOTIFY openChanged)

public:
    using QObject::QObject;
    ~TabCycle() override;

    [[nodiscard]] QQuickItem *scope() const { return m_scope; }
    void setScope(QQuickItem *scope);
    [[nodiscard]] bool isOpen() const { return m_open; }
    void setOpen(bool open);

    /// The control that Tab (or, backwards, Shift+Tab) reaches from `from` without leaving
    /// `scope`; null when the scope holds no control that takes the focus from the keyboard.
    [[nodiscard]] static QQuickItem *next(QQuickItem *from, const QQuickItem &scope, bool forward);

    /// Moves the focus on from @p focused (none: from the scope) to the scope's next control, or
    /// to the scope itself when it has none.
    void step(QQuickItem *focused, bool forward);

signals:
    void scopeChanged();
    void openChanged();

private:
    void follow(QQuickWindow *window);

    QPointer<QQuickItem> m_scope;
    QPointer<TabSteering> m_steering;
    bool m_open = true;
};
