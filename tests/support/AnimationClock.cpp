// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/AnimationClock.h"

#include <QCoreApplication>

namespace {

constexpr qint64 frame = 16;

} // namespace

AnimationClock::AnimationClock()
{
    install();
}

AnimationClock::~AnimationClock()
{
    uninstall();
}

void AnimationClock::run(std::chrono::milliseconds span)
{
    for (qint64 ran = 0; ran < span.count(); ran += frame) {
        // Animations begin on the next turn of the event loop, and a finished one may start the next.
        QCoreApplication::processEvents();
        advance();
    }
    QCoreApplication::processEvents();
}

void AnimationClock::advance()
{
    m_elapsed += frame;
    advanceAnimation();
}
