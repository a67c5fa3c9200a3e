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
    int microseconds = 0;
    qsizetype at = point + 4;
    for (int digit = 0; digit < 3; ++digit, ++at) {
        const bool present = at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9';
        microseconds = microseconds * 10 + (present ? text.at(at).unicode() - u'0' : 0);
        if (!present)
            at = text.size(); // the fraction ended: the missing digits are zeros
    }
    return microseconds;
}

QString format(const QDateTime &instant)
{
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace BackendTimestamp
