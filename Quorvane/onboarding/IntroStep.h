// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The introduction's steps, in the order they are shown, with the icon and title of the
 * header each one puts above its page. A step's value is also its identity among the step dots.
 */
namespace IntroStep {
Q_NAMESPACE
QML_ELEMENT

enum class Step { SignIn, Account, AddProject, UseInChat, GetStarted };
Q_ENUM_NS(Step)

/// The header's title, such as "Add a Webflow project".
[[nodiscard]] QString title(Step step);
/// The header's icon.
[[nodiscard]] QString symbol(Step step);

} // namespace IntroStep
