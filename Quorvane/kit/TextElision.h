// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Text cut in its middle to fit a number of wrapped lines, which Qt's text items do on one
 * line only: both ends of an address or a path stay readable.
 */
class TextElision : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /**
     * The text as it is when it fits in `lines` lines of `width` pixels, wrapped by `wrapMode` (a
     * `QTextOption::WrapMode`, as `Text.wrapMode` holds it); otherwise as many of its first and
     * last characters as fit, around a "…". Cuts fall between user-perceived characters. Without a
     * width to fit in, the text is left as it is.
     */
    Q_INVOKABLE [[nodiscard]] static QString middle(const QString &text, const QFont &font, qreal width, int lines,
                                                    int wrapMode);
};
