// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/FirstRun.h"

#include "foundation/Notifying.h"
#include "model/UserDefaults.h"
#include "platform/LoginItem.h"

#include <QList>
#include <QVariant>

#include <utility>

FirstRun::FirstRun(UserDefaults &defaults, const LoginItem &loginItem, QString version, ReleaseNotes releaseNotes,
                   QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_loginItem(loginItem)
    , m_version(std::move(version))
    , m_releaseNotes(std::move(releaseNotes))
{
}

void FirstRun::apply()
{
    // The marks are written together once decided: the first showing waits on each write of the
    // settings file before its first frame.
    QList<std::pair<QString, QVariant>> marks;
    if (!m_defaults.boolValue(QStringLiteral("didDefaultLaunchAtLogin"))) {
        marks.append({QStringLiteral("didDefaultLaunchAtLogin"), true});
        if (!m_loginItem.isEnabled())
            (void)m_loginItem.setEnabled(true); // a refusal shows as the toggle staying off
    }
    if (!m_defaults.boolValue(QStringLiteral("hasSeenIntro"))) {
        setShowingIntro(true);
        marks.append({QStringLiteral("hasSeenIntro"), true});
    }
    const QString lastSeenKey = QStringLiteral("lastSeenVersion");
    if (!m_version.isEmpty()) {
        if (!m_defaults.contains(lastSeenKey) || m_defaults.stringValue(lastSeenKey) == m_version) {
            marks.append({lastSeenKey, m_version});
        } else if (!m_showingIntro) {
            // While the intro shows, the card waits for a launch without it.
            assignNotifying(this, m_whatsNew, m_releaseNotes ? m_releaseNotes(m_version) : std::nullopt,
                            &FirstRun::whatsNewChanged);
            marks.append({lastSeenKey, m_version});
        }
    }
    m_defaults.setValues(marks);
}

void FirstRun::setShowingIntro(bool showing)
{
    assignNotifying(this, m_showingIntro, showing, &FirstRun::showingIntroChanged);
}

void FirstRun::dismissWhatsNew()
{
    assignNotifying(this, m_whatsNew, std::optional<QStringList>(), &FirstRun::whatsNewChanged);
}
