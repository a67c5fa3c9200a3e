// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QRect>
#include <QSize>

/**
 * @brief Where the panel opens at the tray icon, and how tall it is: inside the screen's free
 * area, below a tray at the top or above one at the bottom, and never over the icon.
 *
 * At a large scale the free area may be shorter than the panel; the panel is then as tall as the
 * room it has, and its content scrolls. Rectangles are in logical pixels, as Qt hands them out;
 * at a scale other than 1 the panel keeps a pixel or two from the icon and the area's edges,
 * which Qt rounds between logical and device pixels one by one.
 */
namespace PanelPlacement {

/**
 * The panel's frame for an @p icon (invalid when the tray does not say where it is: then the
 * panel goes to the free area's top right) in the @p available area of a screen of
 * @p devicePixelRatio, for a panel of @p panel at most.
 */
[[nodiscard]] QRect place(const QRect &icon, const QRect &available, QSize panel, qreal devicePixelRatio);

} // namespace PanelPlacement
