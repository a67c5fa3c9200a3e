// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/TextElision.h"

#include <QList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

namespace {

/// How many lines the text takes, counted up to one more than `limit`.
int lineCount(const QString &text, const QFont &font, qreal width, int limit, QTextOption::WrapMode wrapMode)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wrapMode);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid() && count <= limit; line = layout.createLine()) {
        line.setLineWidth(width);
        ++count;
    }
    layout.endLayout();
    return count;
}

} // namespace

QString TextElision::middle(const QString &text, const QFont &font, qreal width, int lines, int wrapMode)
{
    const auto wrap = QTextOption::WrapMode(wrapMode);
    if (width <= 0 || lines < 1 || lineCount(text, font, width, lines, wrap) <= lines)
        return text;

    QList<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
        bounds.append(at);
    const qsizetype characters = bounds.size() - 1;
    // The first half of the kept characters (the larger, for an odd count) and the last half.
    const auto cut = [&](qsizetype kept) {
        return text.left(bounds.at((kept + 1) / 2)) + u'…' + text.mid(bounds.at(characters - kept / 2));
    };
    // The text did not fit whole: keep the most characters that still fit.
    qsizetype fitting = 0;
    qsizetype tooMany = characters;
    while (tooMany - fitting > 1) {
        const qsizetype kept = (fitting + tooMany) / 2;
        if (lineCount(cut(kept), font, width, lines, wrap) <= lines)
            fitting = kept;
        else
            tooMany = kept;
    }
    return cut(fitting);
}
