// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/ProjectBinding.h"

void ProjectBinding::setCard(const ProjectCardData &card)
{
    // An equal card changes nothing and emits nothing, not even cardChanged.
    if (card == m_card)
        return;
    // The assignment goes through change so that a subclass can compare its shown properties
    // around it; cardChanged follows afterwards.
    change([this, &card] { m_card = card; });
    emit cardChanged();
}

void ProjectBinding::setActions(ProjectActions *actions)
{
    if (actions == m_actions)
        return;
    // Held in a QPointer, so once the actions object is destroyed it reads as null.
    m_actions = actions;
    emit actionsChanged();
}

void ProjectBinding::setDesktop(Desktop *desktop)
{
    if (desktop == m_desktop)
        return;
    m_desktop = desktop;
    emit desktopChanged();
}
