// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "RecordingLinkOpener.h"

#include "support/KitQuickSetup.h"

#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

#ifdef QUORVANE_STATIC_QML_MODULES
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_OnboardingPlugin)
#endif

// About and the introduction under the pointer and the keyboard (tests in qml/), over a stand-in
// of the application model and a browser that only records.
class OnboardingQuickSetup : public KitQuickSetup
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        qmlRegisterType<RecordingLinkOpener>("OnboardingTest", 1, 0, "RecordingLinkOpener");
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_OnboardingQuick, OnboardingQuickSetup)
#include "tst_OnboardingQuick.moc"
