// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelPlacement.h"

#include <algorithm>
#include <cmath>

namespace {

/// How far, in logical pixels, the panel keeps from the icon and the free area's edges. At any
/// ratio but 1 Qt rounds each edge to the nearest logical pixel on its way from device pixels, so
/// the icon may start half a logical pixel before its rectangle says; at a fractional ratio the
/// panel's own edges, a position plus a size each rounded, may end a device pixel late too.
int clearance(qreal devicePixelRatio)
{
    if (devicePixelRatio == 1)
        return 0;
    const bool whole = std::floor(devicePixelRatio) == devicePixelRatio;
    return int(std::ceil(0.5 + (whole ? 0 : 1 / devicePixelRatio)));
}

} // namespace

namespace PanelPlacement {

QRect place(const QRect &icon, const QRect &available, QSize panel, qreal devicePixelRatio)
{
    const int margin = clearance(devicePixelRatio);
    const int top = available.top() + margin;
    const int bottom = available.bottom() + 1 - margin;
    const int width = panel.width();
    const int right = available.right() + 1 - margin;
    if (!icon.isValid() || available.isEmpty())
        return {right - width, top, width, std::clamp(bottom - top, 0, panel.height())};
    // Centred on the icon, then kept inside the free area; below a tray at the top, above one at
    // the bottom.
    const int left = available.left() + margin;
    const int x = std::clamp(icon.x() + icon.width() / 2 - width / 2, left, std::max(left, right - width));
    const bool trayAtTop = icon.y() + icon.height() / 2 < available.y() + available.height() / 2;
    const int from = trayAtTop ? std::max(top, icon.bottom() + 1 + margin) : top;
    const int to = trayAtTop ? bottom : std::min(bottom, icon.top() - margin);
    const int height = std::clamp(to - from, 0, panel.height());
    return {x, trayAtTop ? from : to - height, width, height};
}

} // namespace PanelPlacement
