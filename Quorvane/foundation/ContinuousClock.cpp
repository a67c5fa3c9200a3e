// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/ContinuousClock.h"

#include <QCoroTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <coroutine>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace {

struct TimerFd
{
    int fd = -1;
    ~TimerFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Resumes the awaiting coroutine when the descriptor becomes readable, or when `stop` (when
// given) is destroyed, whichever comes first. (QCoro's signal awaiter cannot forward activated(),
// whose last argument is a private tag.) A timeout's resumption is posted: the coroutine destroys
// the notifier, which must not happen inside its own signal. A stop's is not: the object may be
// going at the end of main(), after the event loop's last turn, and a posted resumption would
// then never come, leaving the waiting frames behind. The notifier is the context of both
// connections, so they end with the coroutine's frame.
struct Readable
{
    QSocketNotifier &notifier;
    QPointer<QObject> stop;
    bool woken = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [this, waiting] {
            if (std::exchange(woken, true))
                return;
            notifier.setEnabled(false);
            QTimer::singleShot(0, [waiting] { waiting.resume(); });
        });
        if (stop) {
            QObject::connect(stop, &QObject::destroyed, &notifier, [this, waiting] {
                // Nothing of this awaiter may be touched after the resumption: it ends the frame.
                if (!std::exchange(woken, true))
                    waiting.resume();
            });
        }
    }
    void await_resume() const noexcept {}
};

} // namespace

namespace ContinuousClock {

QCoro::Task<> sleepFor(std::chrono::milliseconds duration, QPointer<QObject> stop)
{
    if (duration.count() <= 0) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return;
    }
    TimerFd timer{::timerfd_create(CLOCK_BOOTTIME, TFD_CLOEXEC | TFD_NONBLOCK)};
    if (timer.fd < 0) {
        // No boot-time timer (a kernel without it): the monotonic timer is the closest there is.
        co_await QCoro::sleepFor(duration);
        co_return;
    }
    itimerspec spec{};
    spec.it_value.tv_sec = duration.count() / 1000;
    spec.it_value.tv_nsec = (duration.count() % 1000) * 1000000;
    if (::timerfd_settime(timer.fd, 0, &spec, nullptr) != 0) {
        co_await QCoro::sleepFor(duration);
        co_return;
    }
    QSocketNotifier notifier(timer.fd, QSocketNotifier::Read);
    // Named, not a temporary of the co_await: it holds the state of the wait while suspended.
    Readable readable{notifier, stop};
    co_await readable;
    quint64 expirations = 0;
    while (::read(timer.fd, &expirations, sizeof expirations) < 0 && errno == EINTR) {
    }
}

StoppableDelay stoppableDelay()
{
    return [](std::chrono::milliseconds duration, QPointer<QObject> stop) { return sleepFor(duration, stop); };
}

} // namespace ContinuousClock
