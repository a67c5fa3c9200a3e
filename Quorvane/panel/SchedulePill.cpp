// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/SchedulePill.h"

#include "kit/Pill.h"

SchedulePill SchedulePill::of(const Input &input)
{
    SchedulePill pill;
    const bool upcoming = input.upcomingTime.has_value();
    // Missing is claimed only once the store has settled; before its first load the pill shows
    // dots instead, so an unknown grant never reads as missing.
    pill.publishingMissing = upcoming && input.accessSettled && !input.hasAccess;
    pill.dots = upcoming && !input.accessLoadedOnce;
    pill.icon = pill.publishingMissing ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("clock");
    pill.label = upcoming ? *input.upcomingTime : QStringLiteral("Schedule Publish");
    pill.prominentBrand = upcoming && !pill.publishingMissing;
    pill.warning = pill.publishingMissing;
    if (upcoming)
        pill.sizingLabels = {*input.upcomingTime};
    pill.accessibilityLabel = upcoming ? QStringLiteral("Scheduled ") + *input.upcomingTime
                                       : QStringLiteral("Schedule Publish");
    // Only removal disables the pill; a missing grant still leaves it pressable, so the press can
    // raise the publishing alert.
    pill.enabled = !input.removing;
    pill.opacity = pill.enabled ? 1.0 : Pill::disabledOpacity();
    return pill;
}
