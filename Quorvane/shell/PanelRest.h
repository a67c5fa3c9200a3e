// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "foundation/ContinuousClock.h"

#include <QObject>
#include <QPointF>

#include <chrono>
#include <optional>

/**
 * @brief Whether the shown panel has been left alone long enough for its background to rest: the
 * pointer has not come, moved or gone over it for `settleTime`, counted from the last of these or
 * from the showing. The pointer moving over a resting panel wakes it at once.
 *
 * A pointer that only sits over the panel lets it rest: it asks for nothing, and where no pointer
 * moves (a virtual screen whose pointer lies in the panel's corner) the panel rests all the same.
 * Moves over an awake panel are counted once per settle time, not each on its own, so a move puts
 * the rest off by up to twice the settle time. A hover at the point the pointer already was is no
 * move: Qt Quick repeats the last hover after every frame that changed items.
 */
class PanelRest final : public QObject
{
    Q_OBJECT

public:
    /// Long enough that the background never stops under a user who glances away and back,
    /// short enough that a panel left open costs nothing soon after.
    static constexpr std::chrono::milliseconds settleTime{4000};

    /// `delay` waits out the settle time. The panel counts as shown from the start.
    explicit PanelRest(ContinuousClock::StoppableDelay delay, QObject *parent = nullptr);

    [[nodiscard]] bool resting() const { return m_resting; }

    /// The panel's window was shown or hidden.
    void setShown(bool shown);
    /// The pointer entered or moved over the panel, to `point`.
    void pointerMoved(QPointF point);
    /// The pointer left the panel.
    void pointerLeft();

signals:
    void restingChanged();

private:
    /// Starts the settle time anew.
    void settleFromNow();
    QCoro::Task<> restLater(quint64 generation);
    void setResting(bool resting);

    ContinuousClock::StoppableDelay m_delay;
    bool m_shown = true;
    bool m_resting = false;
    /// Where the pointer was last over the panel; empty once it left or the panel hid.
    std::optional<QPointF> m_point;
    /// The pointer moved during the settle time under way.
    bool m_stirred = false;
    /// Rises with every event that starts a settle time anew or ends it, so an older wait rests nothing.
    quint64 m_generation = 0;
    /// The stop of the settle time under way, a child: replaced or deleted, it ends that wait at
    /// once, so a hidden panel or one whose settle time began anew keeps no timer that would wake
    /// it later for nothing. As a child it goes after this object's pointers are cleared.
    QObject *m_settling = nullptr;
};
