// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QJsonObject>

#include <cstddef>
#include <optional>

namespace ClaudeCLI {

/// How many readable bytes must follow the text handed to `parseRegistryText`; their content does
/// not matter.
inline constexpr size_t kRegistryTextPadding = 64;

/**
 * Parses the text of ~/.claude.json into the parts the reader uses, with the answer
 * `QJsonDocument::fromJson` would give: the top-level "mcpServers" and "projects" when they are
 * objects; under "projects" only the folders whose project has a "mcpServers" object with entries,
 * each holding only that; in an entry only "type", "transport", "url" and "command" (texts; null
 * when of another type) and "args" (its texts; null when no array). Nothing when the text is not a
 * JSON object. What it does not use it checks without keeping; a text it cannot answer for with
 * certainty is parsed whole by QJsonDocument instead.
 */
[[nodiscard]] std::optional<QJsonObject> parseRegistryText(const char *text, size_t size);

/// The same parts, taken from a registry QJsonDocument parsed whole.
[[nodiscard]] QJsonObject registryParts(const QJsonObject &registry);

} // namespace ClaudeCLI
