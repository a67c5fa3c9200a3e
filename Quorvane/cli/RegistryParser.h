// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QJsonObject>

#include <cstddef>
#include <memory>
#include <optional>

namespace ClaudeCLI {

/// How many readable bytes must follow the text handed to `RegistryTextParser::parse`; their
/// content does not matter.
inline constexpr size_t kRegistryTextPadding = 64;

/**
 * @brief Parses the text of ~/.claude.json into the parts the reader uses, with the answer
 * `QJsonDocument::fromJson` would give: the top-level "mcpServers" and "projects" when they are
 * objects; under "projects" only the folders whose project has a "mcpServers" object with entries,
 * each holding only that; in an entry only "type", "transport", "url" and "command" (texts; null
 * when of another type) and "args" (its texts; null when no array). Nothing when the text is not a
 * JSON object. What it does not use it checks without keeping; a text it cannot answer for with
 * certainty is parsed whole by QJsonDocument instead.
 *
 * It keeps the memory its parse grew to for the next text; one text at a time.
 */
class RegistryTextParser
{
public:
    RegistryTextParser();
    ~RegistryTextParser();
    RegistryTextParser(const RegistryTextParser &) = delete;
    RegistryTextParser &operator=(const RegistryTextParser &) = delete;

    /// The parts of the @p size bytes at @p text, which must not change while they are parsed.
    [[nodiscard]] std::optional<QJsonObject> parse(const char *text, size_t size);

private:
    struct Simdjson;
    std::unique_ptr<Simdjson> m_simdjson;
};

/// The same parts, taken from a registry QJsonDocument parsed whole.
[[nodiscard]] QJsonObject registryParts(const QJsonObject &registry);

} // namespace ClaudeCLI
