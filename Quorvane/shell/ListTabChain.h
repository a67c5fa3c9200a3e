// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "shell/ScrollTabChain.h"

#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQuickItem;
class QQuickListView;

/**
 * @brief Tab and Shift+Tab through a list view (the chain's view) in the list's own order (its
 * header, each row in turn, its footer), every control they reach scrolled into view.
 *
 * A list view makes only the rows in and near its view, and puts each among its items where it
 * was made, which is the order the focus chain follows: rows made after a scroll come in the
 * wrong place, rows not made cannot be reached, and a control reached below the view stays there.
 * So while the keyboard's focus is in the list, or about to enter it, the chain answers the keys
 * for its window's `TabSteering` (which asks an open dialog first): within one part the chain goes
 * on as usual, and from one part to the next the next row is made and scrolled to first.
 */
class ListTabChain : public ScrollTabChain
{
    Q_OBJECT
    QML_ELEMENT

public:
    /// The list's header; its rows count from 0 and its footer is the part after the last row.
    static constexpr int header = -1;

    using ScrollTabChain::ScrollTabChain;

    /// The part Tab (@p forward) or Shift+Tab goes on to from part @p from of a list of @p rows
    /// rows, or from outside the list when there is none, passing over the parts @p hasControl
    /// refuses (it is asked in the order the keys pass them); none when focus leaves the list.
    [[nodiscard]] static std::optional<int> nextPart(std::optional<int> from, int rows, bool forward,
                                                     const std::function<bool(int)> &hasControl);

    bool step(QQuickItem &focused, bool forward) override;

private:
    /// The view, a list view: the chain has no part in the keys without one.
    [[nodiscard]] QQuickListView *list() const;
    /// The part of the list @p item lies in; none outside the parts.
    [[nodiscard]] std::optional<int> partOf(QQuickItem *item) const;
    /// The first control of @p part the keys reach going @p forward, the row made and in view
    /// first; null when the part has none.
    [[nodiscard]] QQuickItem *control(int part, bool forward);
    /// The first control outside the list after @p item going @p forward.
    [[nodiscard]] QQuickItem *outside(QQuickItem *item, bool forward) const;
};
