// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/SelectableTextRules.h"

#include <QList>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// A joiner rather than a word joiner: it belongs to the character before it, so a text cut in its
// middle never loses a joiner alone; and no line breaks after it.
constexpr QChar joiner(0x200D);
constexpr QChar ellipsis(0x2026);

/// The text as it is laid out, and for each of its positions, its end included, the position in
/// the text it stands for: a joiner stands for nothing, the "…" of the cut for all that follows.
struct Layout
{
    QString shown;
    QList<qsizetype> source;
};

/// Where the text is cut after its first `limit` user-perceived characters; its size when it is not.
qsizetype cutAt(const QString &text, int limit)
{
    if (limit <= 0)
        return text.size();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    for (qsizetype end = characters.toNextBoundary(); end != -1; end = characters.toNextBoundary()) {
        if (++count == limit)
            return end;
    }
    return text.size();
}

Layout layOut(const QString &text, int limit)
{
    const qsizetype kept = cutAt(text, limit);
    Layout layout;
    layout.shown.reserve(kept * 2 + 1);
    layout.source.reserve(kept * 2 + 2);
    bool inOption = false;
    for (qsizetype at = 0; at < kept; ++at) {
        const QChar character = text.at(at);
        if (at == 0 || text.at(at - 1).isSpace())
            inOption = character == u'-';
        layout.shown.append(character);
        layout.source.append(at);
        if (inOption && character == u'-' && at + 1 < text.size() && !text.at(at + 1).isSpace()) {
            layout.shown.append(joiner);
            layout.source.append(at + 1);
        }
    }
    if (kept < text.size()) {
        layout.shown.append(ellipsis);
        layout.source.append(kept);
    }
    layout.source.append(text.size());
    return layout;
}

} // namespace

QString SelectableTextRules::shown(const QString &text, int limit)
{
    return layOut(text, limit).shown;
}

QString SelectableTextRules::copied(const QString &text, int limit, const QString &laidOut, int start, int end)
{
    const Layout layout = layOut(text, limit);
    const QStringView shown(layout.shown);
    const QStringView laid(laidOut);
    // Cut in its middle, the laid-out text keeps the start of `shown` up to its "…" and takes up
    // again where `shown` ends as it does. Where that reads two ways (a "…" of the text's own beside
    // the cut), the cut is the later "…": the cut keeps the larger half before it.
    qsizetype mark = laid.size();
    qsizetype resume = mark;
    if (laid != shown) {
        for (qsizetype at = laid.size() - 1; at >= 0; --at) {
            const qsizetype following = shown.size() - (laid.size() - at - 1);
            if (laid.at(at) == ellipsis && following > at && laid.first(at) == shown.first(at)
                && laid.sliced(at + 1) == shown.sliced(following)) {
                mark = at;
                resume = following;
                break;
            }
        }
    }
    const auto inText = [&](int at) {
        const qsizetype inShown = at <= mark ? at : at - mark - 1 + resume;
        return layout.source.at(std::min(inShown, shown.size()));
    };
    start = std::clamp(start, 0, int(laid.size()));
    end = std::clamp(end, start, int(laid.size()));
    const qsizetype from = inText(start);
    return text.mid(from, inText(end) - from);
}
