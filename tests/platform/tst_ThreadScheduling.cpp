// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "platform/ThreadScheduling.h"

#include <QTest>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace {

using ThreadScheduling::Attributes;

Attributes attributesOfThisThread()
{
    const std::optional<Attributes> attributes = ThreadScheduling::ofThread();
    if (!attributes)
        qFatal("sched_getattr failed");
    return *attributes;
}

// What one thread saw: its own attributes before and after the request, and those of a thread it
// made afterwards.
struct Observed
{
    bool taken = false;
    Attributes before;
    Attributes after;
    Attributes made;
};

} // namespace

// Each case runs on a thread of its own: what the request changes stays with that thread, not the
// test's.
class tst_ThreadScheduling : public QObject
{
    Q_OBJECT

private slots:
    void theGuiThreadAsksForShortTurnsItsChildrenDoNotInherit_data()
    {
        QTest::addColumn<int>("policy");
        // Added to the test's own nice value: only a raise is allowed without privileges.
        QTest::addColumn<int>("raise");
        QTest::addColumn<bool>("taken");
        QTest::newRow("normal") << int(SCHED_OTHER) << 0 << true;
        // Started under `nice`: the request must not take the user's lower priority back.
        QTest::newRow("niced") << int(SCHED_OTHER) << 3 << true;
        // Started under `chrt --batch`: left as the user chose.
        QTest::newRow("batch") << int(SCHED_BATCH) << 0 << false;
    }

    void theGuiThreadAsksForShortTurnsItsChildrenDoNotInherit()
    {
        QFETCH(int, policy);
        QFETCH(int, raise);
        QFETCH(bool, taken);

        const int nice = std::min(attributesOfThisThread().nice + raise, 19);
        bool setUp = false;
        Observed observed;
        std::thread([&] {
            const sched_param none{};
            setUp = ::sched_setscheduler(0, policy, &none) == 0 && ::setpriority(PRIO_PROCESS, ::gettid(), nice) == 0;
            if (!setUp)
                return;
            observed.before = attributesOfThisThread();
            observed.taken = ThreadScheduling::preferPromptWakeups();
            observed.after = attributesOfThisThread();
            std::thread([&] { observed.made = attributesOfThisThread(); }).join();
        }).join();
        // A test started under `chrt --idle` may not leave it without privileges.
        if (!setUp)
            QSKIP("this process may not give a thread the case's policy");

        QCOMPARE(observed.taken, taken);
        QCOMPARE(observed.after.policy, std::uint32_t(policy));
        QCOMPARE(observed.after.nice, nice);
        QCOMPARE(observed.made.policy, std::uint32_t(policy));
        // What a thread with the reset flag makes loses a nice value below 0, never a raised one.
        QCOMPARE(observed.made.nice, taken ? std::max(nice, 0) : nice);
        if (!taken) {
            QCOMPARE(observed.after.runtime, observed.before.runtime);
            return;
        }
        QVERIFY2(observed.after.flags & ThreadScheduling::resetOnFork, "what the thread makes must start afresh");
        // Kernels before 6.12 have no turn of a thread's own to report.
        if (observed.before.runtime == 0)
            QSKIP("this kernel does not report a thread's turn");
        QCOMPARE(observed.after.runtime, std::uint64_t(ThreadScheduling::promptTurn.count()));
        QCOMPARE(observed.made.runtime, observed.before.runtime);
    }
};

QTEST_GUILESS_MAIN(tst_ThreadScheduling)
#include "tst_ThreadScheduling.moc"
