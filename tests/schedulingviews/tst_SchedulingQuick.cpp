// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/IconLoader.h"
#include "kit/KitServices.h"
#include "platform/AppInfo.h"

#include <QLocale>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

#include <memory>

#ifdef QUORVANE_STATIC_QML_MODULES
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_SchedulingPlugin)
#endif

// The scheduling views under the keyboard and the pointer (tests in qml/), in British English so
// that the time field runs on 24 hours.
class SchedulingQuickSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { QLocale::setDefault(QLocale(QStringLiteral("en_GB"))); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // One loader for every test file's engine; it outlives them all.
        if (!m_icons)
            m_icons = std::make_unique<IconLoader>(resourceBundle().directory());
        new KitServices(*engine, *m_icons);
    }

private:
    std::unique_ptr<IconLoader> m_icons;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_SchedulingQuick, SchedulingQuickSetup)
#include "tst_SchedulingQuick.moc"
