// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "platform/QuitSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {

// Only ownHandler sets this, to the number it received, and each check resets it to 0. Being
// volatile sig_atomic_t makes the write from a handler well-defined. A nonzero value after a raise
// means the earlier handler ran.
volatile sig_atomic_t g_ownHandlerSaw = 0;

void ownHandler(int signalNumber)
{
    g_ownHandlerSaw = signalNumber;
}

// The three dispositions a signal can have before QuitSignals installs itself.
enum class Former { defaultAction, ignored, ownHandler };

// Reads the current disposition without changing it, because a null new action makes sigaction
// only report. For a handler set with signal(), sa_handler holds SIG_DFL, SIG_IGN or the function.
void (*handlerOf(int signalNumber))(int)
{
    struct sigaction current{};
    ::sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

} // namespace

// Lets Former be used as a test data column.
Q_DECLARE_METATYPE(Former)

class tst_QuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void eachSignalAsksToQuit_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void eachSignalAsksToQuit()
    {
        QFETCH(int, signalNumber);
        QuitSignals signals_;
        QSignalSpy requested(&signals_, &QuitSignals::quitRequested);
        QCOMPARE(::raise(signalNumber), 0);
        // The handler only wrote: the request comes from the event loop, not from inside raise().
        QCOMPARE(requested.size(), 0);
        QVERIFY(requested.wait());
        QCOMPARE(requested.size(), 1);
        // The request carries the signal number as its first argument.
        QCOMPARE(requested.at(0).at(0).toInt(), signalNumber);

        // Signals that come together are each heard, in order.
        QCOMPARE(::raise(SIGHUP), 0);
        // Both signals are raised before the loop runs, and both must be delivered, SIGHUP first.
        QCOMPARE(::raise(signalNumber), 0);
        QTRY_COMPARE(requested.size(), 3);
        QCOMPARE(requested.at(1).at(0).toInt(), SIGHUP);
        QCOMPARE(requested.at(2).at(0).toInt(), signalNumber);
    }

    void formerHandlingComesBack_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<Former>("former");
        QTest::newRow("SIGTERM by default") << SIGTERM << Former::defaultAction;
        QTest::newRow("SIGINT ignored, as in a background job") << SIGINT << Former::ignored;
        QTest::newRow("SIGHUP ignored, as under nohup") << SIGHUP << Former::ignored;
        QTest::newRow("SIGTERM with a handler of its own") << SIGTERM << Former::ownHandler;
        QTest::newRow("SIGHUP with a handler of its own") << SIGHUP << Former::ownHandler;
    }

    // A signal the process was started ignoring stays ignored: whoever started it chose so. Every
    // signal is handled as before once the QuitSignals is gone.
    void formerHandlingComesBack()
    {
        QFETCH(int, signalNumber);
        QFETCH(Former, former);
        void (*const before)(int) = former == Former::defaultAction ? SIG_DFL
            : former == Former::ignored                             ? SIG_IGN
                                                                    : ownHandler;
        // Installs the chosen disposition and keeps the one the test found, which is restored at
        // the end so the rows do not affect one another.
        void (*const previous)(int) = ::signal(signalNumber, before);
        {
            QuitSignals signals_;
            QSignalSpy requested(&signals_, &QuitSignals::quitRequested);
            if (former == Former::ignored) {
                // An ignored signal stays SIG_IGN, and raising it would do nothing, so this branch
                // never raises.
                QVERIFY(handlerOf(signalNumber) == SIG_IGN);
            } else {
                // Otherwise QuitSignals replaces the handler, and a raise reaches QuitSignals
                // alone, so ownHandler must not run as well.
                QVERIFY(handlerOf(signalNumber) != before);
                QCOMPARE(::raise(signalNumber), 0);
                QVERIFY(requested.wait());
                QCOMPARE(int(g_ownHandlerSaw), 0);
            }
        }
        // Once the scope ends, the destructor has put back exactly the disposition set above.
        QVERIFY(handlerOf(signalNumber) == before);
        // Only a handler of its own is raised here: under SIG_DFL a raised SIGTERM would end the
        // test process. POSIX raise returns only after the handler has run, so the check can
        // follow at once.
        if (former == Former::ownHandler) {
            QCOMPARE(::raise(signalNumber), 0);
            QCOMPARE(int(g_ownHandlerSaw), signalNumber);
            // The reset lets the next row's check for 0 hold.
            g_ownHandlerSaw = 0;
        }
        ::signal(signalNumber, previous);
    }
};

QTEST_GUILESS_MAIN(tst_QuitSignals)
#include "tst_QuitSignals.moc"
