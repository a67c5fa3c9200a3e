// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/KitQuickSetup.h"

#include "kit/IconLoader.h"
#include "kit/KitServices.h"
#include "platform/AppInfo.h"

#include <QQmlEngine>

KitQuickSetup::KitQuickSetup() = default;

KitQuickSetup::~KitQuickSetup() = default;

void KitQuickSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    // The loader is made on the first engine and reused for every later one, so each engine's
    // services share it.
    if (!m_icons)
        m_icons = std::make_unique<IconLoader>(resourceBundle().directory());
    // Each engine gets its own KitServices over that shared loader.
    new KitServices(*engine, *m_icons);
}
