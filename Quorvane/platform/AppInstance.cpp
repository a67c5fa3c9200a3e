// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "platform/AppInstance.h"

#include "platform/PanelToggle.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

AppInstance::AppInstance(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

AppInstance::~AppInstance()
{
    if (!m_held)
        return;
    m_bus.interface()->unregisterService(serviceName);
    m_bus.unregisterObject(objectPath);
}

AppInstance::Claim AppInstance::claim()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return Claim::noBus;
    // The object first, so that a copy started right after the claim finds someone to answer.
    if (!m_bus.registerObject(objectPath, interfaceName, this, QDBusConnection::ExportScriptableSlots))
        return Claim::noBus;
    // Not queued: a copy that loses the race hands over now rather than waiting to inherit the name.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    m_held = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    if (m_held)
        return Claim::held;
    m_bus.unregisterObject(objectPath);
    return reply.isValid() ? Claim::heldElsewhere : Claim::noBus;
}

void AppInstance::Open()
{
    Q_EMIT openRequested();
}

std::optional<QString> AppInstance::openRunning(QDBusConnection bus)
{
    if (!bus.isConnected())
        return QStringLiteral("The session bus is not available, so the running Quorvane could not be reached.");
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("Open"));
    // Never start a copy through bus activation: the caller is the copy being started.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return QStringLiteral("The running Quorvane did not answer: %1").arg(reply.errorMessage());
    return std::nullopt;
}

std::optional<QString> AppInstance::toggleRunning(QDBusConnection bus)
{
    if (bus.isConnected() && bus.interface() && !bus.interface()->isServiceRegistered(serviceName).value())
        return QStringLiteral("Quorvane is not running, so there is no panel to toggle.");
    return PanelToggle::send(bus);
}
