// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/BackendTimestamp.h"

#include "foundation/InternetDateTime.h"

namespace BackendTimestamp {

QDateTime parse(QStringView text)
{
    return InternetDateTime::parse(text, InternetDateTime::backendForm);
}

int microsecondsPastMillisecond(QStringView text)
{
    // Every form parse() takes has the fraction right after "yyyy-MM-ddTHH:mm:ss".
    constexpr qsizetype point = 19;
    if (!parse(text).isValid() || text.size() <= point || text.at(point) != u'.')
        return 0;
    // The zone that follows a short fraction holds digits too: the fraction ends at its first
    // character that is none.
    qsizetype end = point + 1;
    while (end < text.size() && text.at(end) >= u'0' && text.at(end) <= u'9')
        ++end;
    int microseconds = 0;
    for (qsizetype at = point + 4; at < point + 7; ++at)
        microseconds = microseconds * 10 + (at < end ? text.at(at).unicode() - u'0' : 0);
    return microseconds;
}

QString format(const QDateTime &instant)
{
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace BackendTimestamp
