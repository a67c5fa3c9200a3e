// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

/**
 * @brief Waits that keep counting while the machine sleeps.
 *
 * QTimer runs on the monotonic clock, which stands still during suspend: a 1.25 s close delay
 * started just before the lid closes would still be pending an hour later. These waits run on
 * the boot-time clock instead, so they end at the right moment after a resume (at once, when
 * their time passed while the machine slept).
 */
namespace ContinuousClock {

/// A wait of the given length that ends early, from the event loop, once `stop` (when given) is
/// destroyed: an owner that cancels the wait destroys its stop, and the timer goes at once
/// instead of running its full length. Owners take one so that tests can hand in their own.
using StoppableDelay = std::function<QCoro::Task<>(std::chrono::milliseconds, QPointer<QObject> stop)>;

/// Waits the given time on the boot-time clock, resuming on the calling thread's event loop;
/// earlier once @p stop, when given, is destroyed. A zero or negative time resumes from the event
/// loop without a wait.
[[nodiscard]] QCoro::Task<> sleepFor(std::chrono::milliseconds duration, QPointer<QObject> stop = {});

/// `sleepFor` as a StoppableDelay.
[[nodiscard]] StoppableDelay stoppableDelay();

} // namespace ContinuousClock
