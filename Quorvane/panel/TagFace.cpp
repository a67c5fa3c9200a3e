// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/TagFace.h"

#include <utility>

void TagFace::show(const Look &look)
{
    const Look previous = std::exchange(m_look, look);
    // The fields are all in place before the first signal: a binding woken by one reads the others new.
    const auto tell = [this](bool changed, void (TagFace::*signal)()) {
        if (changed)
            (this->*signal)();
    };
    tell(previous.icon != look.icon, &TagFace::iconChanged);
    tell(previous.hoverIcon != look.hoverIcon, &TagFace::hoverIconChanged);
    tell(previous.label != look.label, &TagFace::labelChanged);
    tell(previous.prominentBrand != look.prominentBrand, &TagFace::prominentBrandChanged);
    tell(previous.warning != look.warning, &TagFace::warningChanged);
    tell(previous.dots != look.dots, &TagFace::dotsChanged);
    tell(previous.sizingLabels != look.sizingLabels, &TagFace::sizingLabelsChanged);
    tell(previous.opacity != look.opacity, &TagFace::opacityChanged);
    tell(previous.enabled != look.enabled, &TagFace::enabledChanged);
    tell(previous.help != look.help, &TagFace::helpChanged);
    tell(previous.accessibleName != look.accessibleName, &TagFace::accessibleNameChanged);
}
