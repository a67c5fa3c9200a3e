// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelTab.h"

namespace PanelTab {

QString title(Tab tab)
{
    // The switch names every Tab, so the empty string after it is returned only for a value
    // outside the enum.
    switch (tab) {
    case Tab::connections:
        return QStringLiteral("Connections");
    case Tab::scheduledPublishing:
        return QStringLiteral("Scheduled Publishing");
    case Tab::pageStatus:
        return QStringLiteral("Page Status");
    }
    return {};
}

std::optional<Tab> fromTitle(const QString &text)
{
    // Walks all three tabs rather than allCases, so Page Status is found by its title too; the
    // match is exact, so "connections" gives nullopt.
    for (const Tab tab : {Tab::connections, Tab::scheduledPublishing, Tab::pageStatus}) {
        if (title(tab) == text)
            return tab;
    }
    return std::nullopt;
}

} // namespace PanelTab
