// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "model/PageStatusStore.h"
#include "model/SiteDirectory.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

/**
 * @brief What the Page Status rows read, handed to them whole: the Page Status store and the site
 * directory. Views pass it on; only the rows' C++ state reads the stores behind it.
 */
class PageStatusSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tab's owner hands the rows their source.")

public:
    PageStatusSource(PageStatusStore *store, SiteDirectory *siteDirectory, QObject *parent = nullptr)
        : QObject(parent)
        , m_store(store)
        , m_siteDirectory(siteDirectory)
    {
    }

    [[nodiscard]] PageStatusStore *store() const { return m_store; }
    [[nodiscard]] SiteDirectory *siteDirectory() const { return m_siteDirectory; }

private:
    QPointer<PageStatusStore> m_store;
    QPointer<SiteDirectory> m_siteDirectory;
};
