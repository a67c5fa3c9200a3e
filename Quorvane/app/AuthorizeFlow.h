// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "app/FlowServices.h"
#include "app/ScopeVerification.h"
#include "model/ActivitySheet.h"
#include "model/Project.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

class ModelState;

/**
 * @brief Authorizing a connection in the browser through claude's login, checking which sites the
 * grant reaches, correcting an over-broad grant, moving a project to its verified site, and
 * authorizing many connections in one run.
 */
class AuthorizeFlow final : public QObject
{
    Q_OBJECT
    /// A batch run over the connections is under way; a second one is refused meanwhile.
    Q_PROPERTY(bool isBatchRunning READ isBatchRunning NOTIFY isBatchRunningChanged)
    /// The scope check of single connections, which the project card offers.
    Q_PROPERTY(ScopeVerification *scope READ scopeObject CONSTANT)

public:
    /// One connection's work inside a batch, given the name and the batch's activity id.
    using BatchStep = std::function<QCoro::Task<ActivitySheet::Outcome>(QString name, QUuid activityId)>;

    /// How the connections of a batch ended, for its summary.
    struct BatchCounts
    {
        qsizetype done = 0;
        qsizetype attention = 0;
        qsizetype failed = 0;
        /// Stopped by the user's cancel with nothing to show for it.
        qsizetype cancelled = 0;
        bool stoppedEarly = false;
    };

    explicit AuthorizeFlow(FlowServices services, ModelState &state, QObject *parent = nullptr);

    /// The summary of a batch: "3 authorized, 1 needs attention, 1 failed, 1 cancelled, stopped early".
    [[nodiscard]] static QString batchSummary(const QString &verb, const BatchCounts &counts);

    [[nodiscard]] ScopeVerification &scope() { return m_scope; }

    /// Authorizes the named connection in an activity sheet, then checks its scope.
    QCoro::Task<> authorize(QString name);
    /// The work of one authorization without the sheet: the saved intent, the login under a
    /// terminal, then the scope check.
    QCoro::Task<ActivitySheet::Outcome> performAuthorization(QString name, QUuid activityId);
    /// Ends the authorization's hold on the connection and brings the project's issue in line
    /// with the recorded scope.
    void endAuthorization(const QString &name);
    /// Sets or clears the project's issue by how many sites the recorded scope reaches.
    void updateScopeIssue(const QString &name);

    /// Asks to move a project to the site its connection now verifies.
    void moveProject(const Project &project);
    /// The project card's "Move": `moveProject` for the project with that id.
    void moveProjectWithId(const QUuid &projectId);

    /// Works through the names one at a time in one sheet and ends with a summary of the outcomes.
    QCoro::Task<> runBatch(ActivitySheet::Kind kind, QString title, QString verb, QString note, QStringList names,
                           BatchStep step);
    /// "Connect All MCPs": authorizes every connection that needs it, one consent flow at a time.
    void connectAll();
    /// The connections whose live status asks for authorization, in list order.
    [[nodiscard]] QStringList connectionsNeedingAuth() const;
    [[nodiscard]] bool isBatchRunning() const { return m_isBatchRunning; }

signals:
    void isBatchRunningChanged();

private:
    [[nodiscard]] ScopeVerification *scopeObject() { return &m_scope; }
    void setBatchRunning(bool running);

    FlowServices m_services;
    ModelState &m_state;
    ScopeVerification m_scope;
    bool m_isBatchRunning = false;
};
