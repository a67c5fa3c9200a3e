// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Leaves a read-only text only the keys it answers, Copy and Select All, so that the
 * window's shortcuts act while the text has the keyboard's focus.
 *
 * A text the user selects in takes the focus, so that Ctrl+C copies what is selected. Qt's
 * read-only TextEdit then claims every key a shortcut could take (the window offers it each one
 * as already taken, and it answers none of them), and the window's shortcuts go silent.
 */
class ReadOnlyTextKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The read-only TextEdit.
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);

signals:
    void targetChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickItem> m_target;
};
