// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/KitQuickSetup.h"

#include <QLocale>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

#ifdef QUORVANE_STATIC_QML_MODULES
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_SchedulingPlugin)
#endif

// The scheduling views under the keyboard and the pointer (tests in qml/), in British English so
// that the time field runs on 24 hours.
class SchedulingQuickSetup : public KitQuickSetup
{
    Q_OBJECT

public slots:
    void applicationAvailable() { QLocale::setDefault(QLocale(QStringLiteral("en_GB"))); }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_SchedulingQuick, SchedulingQuickSetup)
#include "tst_SchedulingQuick.moc"
