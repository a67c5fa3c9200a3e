// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LoginItem;
class UserDefaults;

/**
 * @brief What a launch owes the user once: start at login turned on the first time, the intro
 * until it has been seen, and the what's-new card of a version other than the one seen last.
 *
 * The marks of what was done live in the user's defaults; the intro and the card are state the
 * panel shows until they are closed.
 */
class FirstRun final : public QObject
{
    Q_OBJECT

public:
    /// The release-note lines of a version; none: no card for it.
    using ReleaseNotes = std::function<std::optional<QStringList>(const QString &version)>;

    /// `version` is the bundle's short version, empty for a build that carries none, so nothing
    /// is recorded. The defaults and the login item must outlive this.
    FirstRun(UserDefaults &defaults, const LoginItem &loginItem, QString version, ReleaseNotes releaseNotes,
             QObject *parent = nullptr);

    /// Turns start at login on once, shows the intro until it has been seen and the what's-new
    /// card for a version other than the last one seen, and records what it did.
    void apply();

    [[nodiscard]] bool showingIntro() const { return m_showingIntro; }
    void setShowingIntro(bool showing);
    /// The release-note lines of the what's-new card; none when no card is due.
    [[nodiscard]] const std::optional<QStringList> &whatsNew() const { return m_whatsNew; }
    void dismissWhatsNew();

signals:
    void showingIntroChanged();
    void whatsNewChanged();

private:
    UserDefaults &m_defaults;
    const LoginItem &m_loginItem;
    QString m_version;
    ReleaseNotes m_releaseNotes;
    bool m_showingIntro = false;
    std::optional<QStringList> m_whatsNew;
};
