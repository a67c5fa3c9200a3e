// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QString>

#include <optional>

class AccountModel;
class ActivityCenter;
class Clock;
class ConfirmQueue;
class ConnectingPill;
class ConnectionStore;
class ErrorLog;
class PageStatusStore;
class ProjectStore;
class PublishAccessStore;
class ScheduleStore;
class SiteDirectory;
class UserDefaults;
namespace ClaudeCLI {
class ClaudeDriver;
}

/**
 * @brief The services the application's flows work with, as the composition root hands them out.
 *
 * A flow keeps a copy and reaches each service through it, never through the object that owns
 * them, so a test builds a flow over its own parts. Every service must outlive the flows given it.
 */
struct FlowServices
{
    ErrorLog &errorLog;
    const Clock &clock;
    ClaudeCLI::ClaudeDriver &driver;
    ConnectionStore &connectionStore;
    ProjectStore &projectStore;
    SiteDirectory &siteDirectory;
    ScheduleStore &scheduleStore;
    PublishAccessStore &publishAccess;
    PageStatusStore &pageStatus;
    AccountModel &account;
    ActivityCenter &activity;
    ConfirmQueue &confirms;
    ConnectingPill &connectingPill;
    UserDefaults &defaults;

    /// The first present persistence problem: the connection store's, the project store's, the
    /// site directory's, the schedule store's, the publishing access store's, then the account's.
    /// Page Status keeps nothing worth guarding.
    [[nodiscard]] std::optional<QString> persistenceIssue() const;
    /// The application is quitting: the backend answers every request as cancelled, and a flow
    /// that resumes from such an answer writes nothing.
    [[nodiscard]] bool closing() const;
};
