// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * @brief One entry of a right-aligned menu: a title to choose, or a divider. What choosing it
 * does is the menu's owner's, which the host hands the entry's `choice`.
 */
struct MenuEntry
{
    Q_GADGET
    QML_VALUE_TYPE(menuEntry)
    Q_PROPERTY(QString title MEMBER title)
    /// A disabled entry shows dimmed and cannot be chosen.
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(bool divider MEMBER divider)
    /// The owner's own number for what the entry does.
    Q_PROPERTY(int choice MEMBER choice)

public:
    QString title;
    bool enabled = true;
    bool divider = false;
    int choice = 0;

    friend bool operator==(const MenuEntry &, const MenuEntry &) = default;
};

/// @brief Makes menu entries for a menu written in QML, which cannot make a value type itself.
class MenuEntries : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE [[nodiscard]] static MenuEntry entry(const QString &title, int choice, bool enabled = true)
    {
        return {title, enabled, false, choice};
    }
    Q_INVOKABLE [[nodiscard]] static MenuEntry divider() { return {{}, true, true, 0}; }
};
