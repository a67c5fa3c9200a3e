// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "account/AccountModel.h"
#include "cli/StatusQueries.h"
#include "model/CLIEnvironment.h"

#include <QString>

#include <optional>

/**
 * @brief The plain-text summary a support request starts from: where to send it, one fact a
 * line, and a prompt for the user's own words. It names no executable path, server or e-mail.
 */
namespace DiagnosticsReport {

/// What the summary tells, read from the model at one moment.
struct Facts
{
    QString supportAddress;
    QString appVersion;
    /// The operating system as the system describes itself.
    QString operatingSystem;
    CLIEnvironment environment;
    qsizetype connections = 0;
    qsizetype unrecognized = 0;
    bool hasProfile = false;
    AccountModel::SessionKind session = AccountModel::SessionKind::Checking;
    ClaudeCLI::AuthStatus::State claude = ClaudeCLI::AuthStatus::State::unknown;
    std::optional<QString> loadError;
};

[[nodiscard]] QString text(const Facts &facts);

} // namespace DiagnosticsReport
