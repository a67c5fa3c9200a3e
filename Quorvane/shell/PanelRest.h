// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "foundation/ContinuousClock.h"

#include <QObject>

#include <chrono>

/**
 * @brief Whether the shown panel has been left alone long enough for its background to rest: the
 * pointer is away from it and has been for `settleTime`, counted from when it left or from the
 * showing. The pointer coming back over the panel wakes it at once.
 *
 * A hidden panel forgets the pointer: a window put away under the pointer hears of no leave, and
 * the pointer is elsewhere by the time it shows again, else its first move says so.
 */
class PanelRest final : public QObject
{
    Q_OBJECT

public:
    /// Long enough that the background never stops under a user who glances away and back,
    /// short enough that a panel left open costs nothing soon after.
    static constexpr std::chrono::milliseconds settleTime{4000};

    /// `delay` waits out the settle time. The panel counts as shown from the start.
    explicit PanelRest(ContinuousClock::Delay delay, QObject *parent = nullptr);

    [[nodiscard]] bool resting() const { return m_resting; }

    /// The panel's window was shown or hidden.
    void setShown(bool shown);
    /// The pointer entered or moved over the panel.
    void pointerMoved();
    /// The pointer left the panel.
    void pointerLeft();

signals:
    void restingChanged();

private:
    /// Starts the settle time anew.
    void settleFromNow();
    QCoro::Task<> restLater(quint64 generation);
    void setResting(bool resting);

    ContinuousClock::Delay m_delay;
    bool m_shown = true;
    bool m_pointerOver = false;
    bool m_resting = false;
    /// Rises with every event that starts or ends a settle time, so an older wait rests nothing.
    quint64 m_generation = 0;
};
