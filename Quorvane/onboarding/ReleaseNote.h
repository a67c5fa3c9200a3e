// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

/**
 * @brief One note of the release-notes card: a line of the catalog and, when its version has
 * one at that place, the name of the icon drawn beside it. The text is its identity.
 */
struct ReleaseNote
{
    Q_GADGET
    QML_VALUE_TYPE(releaseNote)
    Q_PROPERTY(QString text MEMBER text)
    /// The icon's name; empty: none.
    Q_PROPERTY(QString symbol READ symbolName)

public:
    QString text;
    std::optional<QString> symbol;

    [[nodiscard]] QString symbolName() const { return symbol.value_or(QString()); }

    bool operator==(const ReleaseNote &) const = default;
};
