// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/**
 * @brief Whether the application starts when the user logs in: an XDG autostart entry,
 * $XDG_CONFIG_HOME/autostart/<app id>.desktop.
 *
 * The desktop's settings may switch the entry off by adding "Hidden=true" or delete it; the
 * status is always read from the file, so the application follows what the user did there. The
 * entry is named by the desktop id and shows the application's icon of that name.
 */
class LoginItem
{
public:
    /// The application's own desktop id.
    static inline const QString applicationId = QStringLiteral("studio.velliscor.Quorvane");

    /// An item for `appId` starting `executable`; `folder` empty: the user's autostart folder.
    LoginItem(QString appId, QString executable, QString folder = {});

    /// The application's item, starting the running executable.
    [[nodiscard]] static LoginItem application();

    [[nodiscard]] QString path() const;
    /// Whether an entry exists that the desktop will start.
    [[nodiscard]] bool isEnabled() const;
    /// Writes or removes the entry; on failure the user's sentence of what went wrong.
    [[nodiscard]] std::optional<QString> setEnabled(bool enabled) const;
    /// Points an enabled entry that starts another program (another copy's, an older build's) at
    /// this item's executable, and writes its own again when it lacks TryExec; an entry switched
    /// off or missing stays as it is.
    [[nodiscard]] std::optional<QString> takeOver() const;

private:
    /// Far above any desktop entry; a bound on what a wrong file can make the process hold.
    static constexpr qint64 largestEntry = 64 * 1024;

    /// The entry's bytes, when a regular file is at path().
    [[nodiscard]] std::optional<QByteArray> entry() const;

    QString m_appId;
    QString m_executable;
    QString m_folder;
};
