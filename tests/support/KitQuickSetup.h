// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>

#include <memory>

class IconLoader;
class QQmlEngine;

/**
 * @brief The setup object of a Qt Quick test whose views draw with the kit.
 *
 * Every test file's engine gets the kit's services, over one icon loader (reading the built
 * resource bundle) that outlives them all. A test that registers types of its own derives from it
 * and adds `applicationAvailable()`.
 */
class KitQuickSetup : public QObject
{
    Q_OBJECT

public:
    KitQuickSetup();
    ~KitQuickSetup() override;

public slots:
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    std::unique_ptr<IconLoader> m_icons;
};
