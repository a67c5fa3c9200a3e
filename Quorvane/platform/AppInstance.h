// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

/**
 * @brief The one running copy of the application for this user: it holds a name on the session
 * bus, and a copy started later asks the holder to bring its panel up instead of running a second
 * tray icon over the same stores.
 *
 * The holder answers method "Open" of interface "studio.velliscor.tsvn.Instance" at the toggle's
 * path, so a second start is confirmed as handled before that process ends.
 */
class AppInstance final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "studio.velliscor.tsvn.Instance")

public:
    /// The name the running copy holds; the session bus belongs to one user, so the name is per user.
    static inline const QString serviceName = QStringLiteral("studio.velliscor.tsvn");
    static inline const QString interfaceName = QStringLiteral("studio.velliscor.tsvn.Instance");
    static inline const QString objectPath = QStringLiteral("/studio/velliscor/tsvn");

    enum class Claim {
        /// This process holds the name: it is the running copy.
        held,
        /// Another process holds it: this one should hand over and end.
        heldElsewhere,
        /// No session bus: the application runs on, unreachable from outside.
        noBus,
    };

    explicit AppInstance(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    /// Lets the name go, so a copy started after this one ends takes it.
    ~AppInstance() override;

    /// Claims the name; while held, "Open" calls arrive as `openRequested`.
    [[nodiscard]] Claim claim();

    /// Asks the copy that holds the name to bring its panel up; on failure the user's sentence.
    /// Blocks until the holder answers: only for a process that is about to end.
    [[nodiscard]] static std::optional<QString> openRunning(QDBusConnection bus = QDBusConnection::sessionBus());
    /// Toggles the running copy's panel; when no copy runs, says so rather than sending into the void.
    [[nodiscard]] static std::optional<QString> toggleRunning(QDBusConnection bus = QDBusConnection::sessionBus());

public slots:
    Q_SCRIPTABLE void Open();

signals:
    void openRequested();

private:
    QDBusConnection m_bus;
    bool m_held = false;
};
