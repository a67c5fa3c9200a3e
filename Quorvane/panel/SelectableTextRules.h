// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * @brief How selectable text is laid out and copied: its lines never break inside a command's
 * option, and a copy gives the text as it is.
 *
 * Qt breaks a line after any hyphen, which splits an option ("--" and "api-key", "--api-" and
 * "key"); a joiner after each hyphen of a word that starts with one keeps the option whole, and
 * only an option longer than a line is then broken anywhere.
 */
class SelectableTextRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// The text as it is laid out: a joiner after each hyphen inside a word that starts with one.
    Q_INVOKABLE [[nodiscard]] static QString shown(const QString &text);
    /**
     * What a copy gives of the characters from `start` to `end` of `laidOut`, which is `shown`
     * as it is laid out, perhaps cut in its middle around a "…": that part without the joiners,
     * and where it spans the cut, with the characters cut out in place of the "…".
     */
    Q_INVOKABLE [[nodiscard]] static QString copied(const QString &shown, const QString &laidOut, int start, int end);
};
