// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/SelectableTextRules.h"

#include <algorithm>

namespace {

// A joiner rather than a word joiner: it belongs to the character before it, so a text cut in its
// middle never loses a joiner alone; and no line breaks after it.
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

QString SelectableTextRules::copied(const QString &shown, const QString &laidOut, int start, int end)
{
    start = std::clamp(start, 0, int(laidOut.size()));
    end = std::clamp(end, start, int(laidOut.size()));
    QString copy = laidOut.mid(start, end - start);
    if (laidOut != shown) {
        // The cut keeps the text's first and last characters around one "…".
        qsizetype cut = 0;
        while (cut < laidOut.size() && cut < shown.size() && laidOut.at(cut) == shown.at(cut))
            ++cut;
        const QStringView kept = QStringView(laidOut).mid(cut + 1);
        const bool cutInItsMiddle = cut < laidOut.size() && laidOut.at(cut) == u'…' && shown.size() > cut + kept.size()
            && QStringView(shown).endsWith(kept);
        if (cutInItsMiddle && start <= cut && end > cut) {
            copy = laidOut.mid(start, cut - start) + shown.mid(cut, shown.size() - kept.size() - cut)
                + laidOut.mid(cut + 1, end - cut - 1);
        }
    }
    return copy.remove(joiner);
}
