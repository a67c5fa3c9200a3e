// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QAnimationDriver>

#include <chrono>

/**
 * @brief The animations' clock in the test's hand: while installed, Qt Quick's animations (fades,
 * springs, behaviours, spinners) move only when the test runs the clock, and as far as it says,
 * without waiting for that time to pass.
 *
 * A picture of a settled scene runs the clock past the longest fade and then grabs; the real
 * clock takes over again when this goes.
 */
class AnimationClock final : public QAnimationDriver
{
public:
    AnimationClock();
    ~AnimationClock() override;
    AnimationClock(const AnimationClock &) = delete;
    AnimationClock &operator=(const AnimationClock &) = delete;

    /// Moves the animations on by @p span in frames of a sixtieth of a second, letting the
    /// events each frame posts run in between.
    void run(std::chrono::milliseconds span);

    void advance() override;
    [[nodiscard]] qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};
