// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QUrl>

/**
 * @brief The ways a server quotes back a secret it was sent, for tables of hostile replies.
 *
 * A reply template names a secret as "%NAME%" (as it is), "%NAME:json%" (JSON-escaped, "/" as
 * "\/" the way many JSON writers put it), "%NAME:unicode%" (every character as a "\uXXXX"
 * escape), "%NAME:url%" (percent-encoded, as in a query) or "%NAME:jsonurl%" (the JSON-escaped
 * form percent-encoded, as a JSON text inside a query writes it).
 */
namespace QuotedSecret {

/// The secret in each of the spellings above, in that order.
inline QList<QByteArray> spellings(const QString &secret)
{
    QByteArray json = QJsonDocument(QJsonArray{secret}).toJson(QJsonDocument::Compact);
    json = json.sliced(2, json.size() - 4).replace("/", "\\/");
    QByteArray unicode;
    for (const QChar unit : secret)
        unicode += "\\u" + QByteArray::number(unit.unicode(), 16).toUpper().rightJustified(4, '0');
    return {secret.toUtf8(), json, unicode, QUrl::toPercentEncoding(secret), QUrl::toPercentEncoding(QString::fromUtf8(json))};
}

/// The template with every spelling of the secret called @p name filled in.
inline QByteArray filledIn(QByteArray body, const QString &name, const QString &secret)
{
    const QList<QByteArray> written = spellings(secret);
    const QList<QByteArray> suffixes{"", ":json", ":unicode", ":url", ":jsonurl"};
    for (qsizetype i = 0; i < written.size(); ++i)
        body.replace('%' + name.toUtf8() + suffixes.at(i) + '%', written.at(i));
    return body;
}

/// Whether @p text holds the secret in any of the spellings above.
inline bool quotes(const QString &text, const QString &secret)
{
    for (const QByteArray &spelling : spellings(secret)) {
        if (text.contains(QString::fromUtf8(spelling)))
            return true;
    }
    return false;
}

} // namespace QuotedSecret
