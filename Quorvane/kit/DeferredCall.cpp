// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/DeferredCall.h"

#include <QMetaObject>
#include <QQmlContext>
#include <QtQml/qqml.h>

#include <utility>

void DeferredCall::post()
{
    if (std::exchange(m_posted, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_posted = false;
            // A list lets go of a row's context at once, and of its items only later.
            if (const QQmlContext *made = qmlContext(this); made && made->isValid())
                emit called();
        },
        Qt::QueuedConnection);
}
