// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

/**
 * @brief A call an item puts off until the event being handled is done with: asked for any number
 * of times meanwhile, it is made once, as `called`.
 *
 * It stands in for `Qt.callLater`, which keeps the function it is handed and calls it even after
 * the item's row was let go: a list lets go of a row's context at once and of its items only
 * later, and the function then reads the item's ids through a context that is gone. The call
 * waiting here goes with this object, which its item owns, and is dropped once the context it
 * was made in is gone.
 */
class DeferredCall : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    /// Asks for the call once control is back in the event loop; one asked for already stands.
    Q_INVOKABLE void post();

signals:
    void called();

private:
    bool m_posted = false;
};
