// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * @brief How selectable text is laid out and copied: it is shown cut short, and its lines never
 * break inside a command's option, yet every copy gives the text as it is written.
 *
 * Qt breaks a line after any hyphen, which splits an option ("--" and "api-key", "--api-" and
 * "key"); a joiner after each hyphen of a word that starts with one keeps the option whole, and
 * only an option longer than a line is then broken anywhere. The joiners, and the "…" that stands
 * for what a cut leaves out, are the display's own: a copy maps each laid-out character back to
 * the text's, so it never holds those and keeps every character of the text, its own joiners and
 * "…" too.
 */
class SelectableTextRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /**
     * The text as it is laid out: its first `limit` user-perceived characters and a "…" when it
     * has more (all of it when `limit` is 0 or less), with a joiner after each hyphen inside a
     * word that starts with one.
     */
    Q_INVOKABLE [[nodiscard]] static QString shown(const QString &text, int limit);
    /**
     * What a copy gives of the characters from `start` to `end` of `laidOut`, which is
     * `shown(text, limit)` as it is laid out, perhaps cut in its middle around a "…": the
     * characters of `text` they stand for, and where they take in a "…" of a cut, the characters
     * that cut left out.
     */
    Q_INVOKABLE [[nodiscard]] static QString copied(const QString &text, int limit, const QString &laidOut, int start,
                                                    int end);
};
