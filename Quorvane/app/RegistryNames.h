// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "cli/RegistryReader.h"
#include "foundation/ServerNames.h"

#include <algorithm>

/// Whether a read of Claude's registry holds the name in user scope: managed, or unrecognized for
/// a reason other than belonging to one folder or to the other lane (those hold no name of ours).
[[nodiscard]] inline bool holdsUserScopeName(const ClaudeCLI::RegistryRead &read, const QString &name)
{
    const bool managed = std::any_of(read.servers.cbegin(), read.servers.cend(),
                                     [&](const ClaudeCLI::RegisteredServer &server) { return server.name == name; });
    return managed
        || std::any_of(read.unrecognized.cbegin(), read.unrecognized.cend(), [&](const UnrecognizedServer &server) {
               return server.name == name && !UnrecognizedServer::isOwnedElsewhere(server.reason);
           });
}

/// Why a name outside the server-name rules is never handed to claude: entries of ~/.claude.json
/// and hand-edited projects can be named anything.
[[nodiscard]] inline QString refusalToPass(const QString &name)
{
    return QStringLiteral("Refusing to pass \"") + ClaudeCLI::displayName(name)
        + QStringLiteral("\" to the CLI. Remove it from ~/.claude.json by hand.");
}
