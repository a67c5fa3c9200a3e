// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"

QString withoutLoneSurrogates(QStringView text)
{
    QString result = text.toString();
    for (qsizetype at = 0; at < result.size(); ++at) {
        const QChar unit = result.at(at);
        if (unit.isHighSurrogate() && at + 1 < result.size() && result.at(at + 1).isLowSurrogate())
            ++at; // a whole pair
        else if (unit.isSurrogate())
            result[at] = QChar::ReplacementCharacter;
    }
    return result;
}

QString withoutNul(const QString &text)
{
    // remove() edits in place, so it runs on a copy of the const text.
    return QString(text).remove(QChar::Null);
}
