// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "platform/ThreadScheduling.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ThreadScheduling {

std::optional<Attributes> ofThread(pid_t thread)
{
    Attributes attributes;
    // The kernel fills at most sizeof attributes bytes; any failure, such as a thread that does
    // not exist, gives none.
    if (::syscall(SYS_sched_getattr, thread, &attributes, sizeof attributes, 0) != 0)
        return std::nullopt;
    return attributes;
}

bool preferPromptWakeups()
{
    std::optional<Attributes> attributes = ofThread();
    if (!attributes || attributes->policy != SCHED_OTHER)
        return false;
    // Size and flags are set again so the request carries this layout and only the reset-on-fork
    // flag; policy, nice and priority stay as read.
    attributes->size = sizeof(Attributes);
    attributes->flags = resetOnFork;
    attributes->runtime = promptTurn.count();
    // Thread 0 is the calling thread.
    return ::syscall(SYS_sched_setattr, 0, &*attributes, 0) == 0;
}

} // namespace ThreadScheduling
