// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/SelectableTextRules.h"

namespace {

// A joiner rather than a word joiner: it is no character of its own, so a text cut in its middle
// never loses a joiner alone, and no line breaks after it.
constexpr QChar joiner(0x200D);

} // namespace

QString SelectableTextRules::shown(const QString &text)
{
    QString shown;
    shown.reserve(text.size() * 2);
    bool inOption = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text.at(at);
        if (at == 0 || text.at(at - 1).isSpace())
            inOption = character == u'-';
        shown.append(character);
        if (inOption && character == u'-' && at + 1 < text.size() && !text.at(at + 1).isSpace())
            shown.append(joiner);
    }
    return shown;
}

QString SelectableTextRules::copied(const QString &selection)
{
    return QString(selection).remove(joiner);
}
