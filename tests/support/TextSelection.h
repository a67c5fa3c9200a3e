// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QPoint>

class QQuickItem;
class QQuickWindow;

/// Selecting in a TextEdit as a user does, with the pointer and the keys of its window.
namespace TextSelection {

/// Where in the scene the caret of @p text stands before its laid-out character at @p position,
/// @p inward pixels from it, so that a press there falls on that character.
[[nodiscard]] QPoint caretInScene(QQuickItem *text, int position, qreal inward);

/// Drags the pointer over @p text from its first character to its last.
void dragOver(QQuickWindow &window, QQuickItem *text);

/// Clicks @p text, which takes the keyboard's focus, and selects all of it with Ctrl+A.
void selectAll(QQuickWindow &window, QQuickItem *text);

} // namespace TextSelection
