// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include <sys/types.h>

/// @brief What the GUI thread asks of the kernel's scheduler.
namespace ThreadScheduling {

/// The turn the GUI thread asks for: longer than most of its wakeups (a timer, a socket's bytes, a
/// binding's update), much shorter than the kernel's default turn of a few milliseconds.
inline constexpr std::chrono::nanoseconds promptTurn = std::chrono::microseconds(500);

/// A thread's scheduling attributes as the kernel's `sched_getattr` tells them. The C library has
/// no wrapper for it before glibc 2.41; this is the kernel's first layout of the structure, which
/// every kernel since 3.14 accepts.
struct Attributes
{
    std::uint32_t size = sizeof(Attributes);
    std::uint32_t policy = 0;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    /// The thread's turn in nanoseconds, for the normal policy on kernels from 6.12 (0 before).
    std::uint64_t runtime = 0;
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
};
static_assert(sizeof(Attributes) == 48);

/// `flags`: threads and processes the thread makes start with the kernel's default turn, and with
/// nice 0 when the thread's is below it.
inline constexpr std::uint64_t resetOnFork = 0x01;

/// A thread's attributes (0: the calling thread's; a process's identifier: its main thread's);
/// nothing when the kernel does not tell them.
[[nodiscard]] std::optional<Attributes> ofThread(pid_t thread = 0);

/// Asks the kernel for short turns on the calling thread, so that when it wakes (an event, a timer,
/// a child's output, a frame it draws itself) it takes its processor at once instead of waiting out
/// the turn of whatever runs there. Often that is one of our own CLI children: the kernel tends to
/// wake a thread on the processor it last ran on, and a child started meanwhile may have been placed
/// there. Threads and processes the calling thread makes afterwards start with the kernel's default
/// turn again, so the children do not gain the same claim; they keep a raised nice value, but not a
/// lowered one. The thread's own nice value is kept; a thread under another policy than the normal
/// one (a start under `chrt --batch`) is left as it is. Returns whether the kernel took the request.
/// Kernels before 6.12 take it and ignore the turn.
bool preferPromptWakeups();

} // namespace ThreadScheduling
