// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QByteArray>
#include <QString>

/// Claude's stream for a scope check of the server `name` whose sites tool lists one site, Acme.
[[nodiscard]] QByteArray scopeCheckStream(const QString &name);
