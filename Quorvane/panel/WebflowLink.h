// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "panel/ProjectBinding.h"

#include <QUrl>

#include <optional>

/**
 * @brief The Webflow button's view of one project: the Designer address of its site when there is
 * one, the texts that say what a press does, and the press itself.
 */
class WebflowLink : public ProjectBinding
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasLink READ hasLink NOTIFY cardChanged)
    Q_PROPERTY(QString help READ help NOTIFY cardChanged)
    Q_PROPERTY(QString accessibilityLabel READ accessibilityLabel NOTIFY cardChanged)
    Q_PROPERTY(QString accessibilityHint READ accessibilityHint NOTIFY cardChanged)
    /// A press does something: a project being removed is neither opened nor connected again.
    Q_PROPERTY(bool pressable READ pressable NOTIFY cardChanged)

public:
    using ProjectBinding::ProjectBinding;

    [[nodiscard]] const std::optional<QUrl> &link() const { return card().designerLink; }
    [[nodiscard]] bool hasLink() const { return link().has_value(); }
    [[nodiscard]] QString help() const;
    [[nodiscard]] QString accessibilityLabel() const;
    [[nodiscard]] QString accessibilityHint() const;
    [[nodiscard]] bool pressable() const { return !card().removing; }

    /// Opens the Designer, or asks to verify, connect or reconnect the project first.
    Q_INVOKABLE void press();
};
