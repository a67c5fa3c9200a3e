// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QList>
#include <QObject>

class QQuickItem;
class QQuickWindow;
class TabCycle;

/**
 * @brief The one place in a window that answers Tab and Shift+Tab, and that keeps the keys in
 * the dialog on top.
 *
 * The types that steer those keys (each dialog's `TabCycle`, a list's chain) register here instead
 * of each filtering the window's keys: with a filter each, the one made last would see the keys
 * first, so which answered would depend on the order in which they were made. The topmost open
 * dialog answers first, wherever the focus is; with no dialog open each chain is asked in turn
 * until one moves the focus, and Qt's own chain has the keys otherwise.
 *
 * While a dialog is open nothing under it takes the keys, whoever asks: a field a view is told to
 * focus, the control a closing menu hands the focus back to, a dialog on its way out. Wherever
 * the focus lands outside the topmost open dialog, it goes back into that dialog at once; and a
 * menu or popup that shows outside it closes as a dialog comes: left over the dimming, its
 * entries would act behind the dialog.
 */
class TabSteering : public QObject
{
    Q_OBJECT

public:
    /// A part of the window with an order of its own, asked while no dialog is open.
    class Chain
    {
    public:
        virtual ~Chain() = default;
        /// Moves the focus on from @p focused by one control; false when the chain has no part in
        /// the move.
        virtual bool step(QQuickItem &focused, bool forward) = 0;
    };

    /// The window's steering, made with its first user and owned by the window.
    [[nodiscard]] static TabSteering &of(QQuickWindow &window);

    void addDialog(TabCycle &dialog);
    void removeDialog(TabCycle &dialog);
    void addChain(Chain &chain);
    void removeChain(Chain &chain);

    /// The open dialog drawn over every other; null when none is open.
    [[nodiscard]] TabCycle *topmostDialog() const;

    /// Whether @p over is drawn over @p under: the one whose branch comes later among the
    /// children of the item both lie in, by z and then by their order; an item's own items are
    /// drawn over it unless their z is below zero.
    [[nodiscard]] static bool drawnOver(const QQuickItem &over, const QQuickItem &under);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TabSteering(QQuickWindow &window);

    /// A dialog was made open, or opened again: the popups outside the dialog on top close.
    void dialogArrived();
    /// Takes the keys back into the topmost open dialog from wherever they went outside it, and
    /// closes the popups shown outside it.
    void keepKeysInTopDialog();
    /// Gives the keys to the topmost open dialog, unless it has them.
    void returnKeys();
    /// Closes every popup of the window that shows, except those opened from inside @p dialog.
    void closePopupsOutside(const QQuickItem &dialog);

    QQuickWindow &m_window;
    QList<TabCycle *> m_dialogs;
    QList<Chain *> m_chains;
    /// The keys are on their way back into the dialog.
    bool m_returning = false;
};
