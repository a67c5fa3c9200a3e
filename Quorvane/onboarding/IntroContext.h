// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

/**
 * @brief What the introduction reads of the application and asks of it: claude's sign-in, the
 * connections, the account and the activity sheet as plain values, and the pages' actions.
 *
 * The application hands one that follows its model and carries the actions out; on its own it
 * only holds the values it is given and tells of each action, as tests and galleries use it.
 */
class IntroContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Whether the claude tool is signed in: "signedIn", "signedOut" or "unknown".
    Q_PROPERTY(QString claudeAuthState MEMBER m_claudeAuthState NOTIFY changed)
    /// The account claude is signed in with, when it said; else empty.
    Q_PROPERTY(QString claudeAuthEmail MEMBER m_claudeAuthEmail NOTIFY changed)
    /// The names an operation works on, claude's own sign-in among them.
    Q_PROPERTY(QStringList busy MEMBER m_busy NOTIFY changed)
    /// How many connections the model manages.
    Q_PROPERTY(int connectionCount MEMBER m_connectionCount NOTIFY changed)
    /// A profile from an earlier sign-in on this computer is cached.
    Q_PROPERTY(bool hasProfile MEMBER m_hasProfile NOTIFY changed)
    Q_PROPERTY(QString profileEmail MEMBER m_profileEmail NOTIFY changed)
    /// The backend session's state, an AccountModel::SessionKind.
    Q_PROPERTY(int cloudSessionState MEMBER m_cloudSessionState NOTIFY changed)
    /// The activity sheet shows, and the subject of its run; empty for none.
    Q_PROPERTY(bool hasActivitySheet MEMBER m_hasActivitySheet NOTIFY changed)
    Q_PROPERTY(QString activitySubject MEMBER m_activitySubject NOTIFY changed)

public:
    using QObject::QObject;

    /// Carries out a page's action (an IntroPages::Action).
    Q_INVOKABLE virtual void perform(int action) { emit performed(action); }

signals:
    void changed();
    /// An action was asked of a context that carries none out.
    void performed(int action);

protected:
    QString m_claudeAuthState = QStringLiteral("unknown");
    QString m_claudeAuthEmail;
    QStringList m_busy;
    int m_connectionCount = 0;
    bool m_hasProfile = false;
    QString m_profileEmail;
    int m_cloudSessionState = 0;
    bool m_hasActivitySheet = false;
    QString m_activitySubject;
};
