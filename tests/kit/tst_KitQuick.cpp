// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/KitQuickSetup.h"

#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

#ifdef QUORVANE_STATIC_QML_MODULES
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
#endif

// The behaviour of the kit's views under the pointer and the keyboard, and what they draw
// (tests in qml/). The views draw icons from the built resource bundle.
QUICK_TEST_MAIN_WITH_SETUP(tst_KitQuick, KitQuickSetup)
