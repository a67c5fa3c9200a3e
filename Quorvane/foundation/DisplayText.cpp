// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/DisplayText.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>

bool containsControlCharacter(QStringView text)
{
    // Categories are read per scalar, so a character written as a surrogate pair is judged as one;
    // an empty text gives false.
    const QList<uint> scalars = text.toUcs4();
    return std::any_of(scalars.cbegin(), scalars.cend(), [](uint scalar) {
        const QChar::Category category = QChar::category(char32_t(scalar));
        return category == QChar::Other_Control || category == QChar::Other_Format;
    });
}

QString sanitizedForDisplay(QStringView text, qsizetype maximum)
{
    static constexpr QChar replacement(u'\u00B7');

    QString result;
    result.reserve(text.size());
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = clusters.toNextBoundary(); end != -1; end = clusters.toNextBoundary()) {
        const QStringView cluster = text.sliced(start, end - start);
        // The whole cluster is replaced, so an emoji sequence joined by U+200D (a format
        // character) becomes a single "·", and "a\nb" gives "a·b".
        if (containsControlCharacter(cluster))
            result += replacement;
        else
            result += cluster;
        start = end;
    }

    // Counted on the result itself: a "·" may join a following combining mark into one character.
    QTextBoundaryFinder resultClusters(QTextBoundaryFinder::Grapheme, result);
    qsizetype count = 0;
    qsizetype kept = 0;
    for (qsizetype end = resultClusters.toNextBoundary(); end != -1; end = resultClusters.toNextBoundary()) {
        // Reached only when another cluster follows the maximum-th: for "abc" and maximum 2, the
        // third boundary finds count 2 and returns "ab…"; a text of exactly two clusters comes
        // back whole, without "…".
        if (count == maximum)
            return result.left(kept) + u'\u2026';
        ++count;
        kept = end;
    }
    return result;
}

QString sanitizedForDisplay(QStringView text)
{
    return sanitizedForDisplay(text, std::numeric_limits<qsizetype>::max());
}
