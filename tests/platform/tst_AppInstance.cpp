// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "platform/AppInstance.h"
#include "platform/PanelToggle.h"

#include <QDBusConnectionInterface>
#include <QFuture>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent>

#include <memory>

using namespace Qt::StringLiterals;

// One running copy per user: the first start holds the name on the session bus; a later start
// sees it held and asks the holder to open its panel; a toggle with no copy running says so.
class tst_AppInstance : public QObject
{
    Q_OBJECT

private:
    /// A connection of its own on the session bus, as another process would have.
    static QDBusConnection process(const QString &name)
    {
        // Each distinct name opens a separate connection, so "first" and "second" compete for the
        // bus name as two processes would. Asking again for a name already open returns that same
        // connection.
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    }

private slots:
    void init()
    {
        // Every test here is skipped when the default session bus is down, including the rows that
        // build their own unconnected connection.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus: run under scripts/with-test-session");
    }

    void cleanup()
    {
        // Dropping both named connections after each test releases any bus name they held, so the
        // next test's first copy can claim it afresh.
        for (const QString &name : {u"first"_s, u"second"_s})
            QDBusConnection::disconnectFromBus(name);
    }

    void claims_data()
    {
        QTest::addColumn<bool>("heldBefore");
        QTest::addColumn<bool>("bus");
        QTest::addColumn<AppInstance::Claim>("claim");
        QTest::newRow("the first copy") << false << true << AppInstance::Claim::held;
        QTest::newRow("a second copy") << true << true << AppInstance::Claim::heldElsewhere;
        QTest::newRow("no session bus") << false << false << AppInstance::Claim::noBus;
        // Without a bus the result is noBus whether or not another copy holds the name, because an
        // unconnected connection cannot learn who owns it.
        QTest::newRow("no session bus, a copy elsewhere") << true << false << AppInstance::Claim::noBus;
    }

    void claims()
    {
        QFETCH(bool, heldBefore);
        QFETCH(bool, bus);
        QFETCH(AppInstance::Claim, claim);
        AppInstance first(process(u"first"_s));
        // The first copy claims the name only in rows where it must already be held. In the other
        // rows the second copy is the first to try.
        if (heldBefore)
            QCOMPARE(first.claim(), AppInstance::Claim::held);
        // A QDBusConnection made from a name that was never opened is not connected, which models
        // a start with no session bus.
        AppInstance second(bus ? process(u"second"_s) : QDBusConnection(u"not connected"_s));
        // Any result other than held must leave nothing registered at objectPath.
        QCOMPARE(second.claim(), claim);
        // A copy that did not take the name answers nothing on the bus.
        if (claim != AppInstance::Claim::held)
            QVERIFY(!process(u"second"_s).objectRegisteredAt(AppInstance::objectPath));
    }

    void theNameGoesWithTheCopy()
    {
        auto first = std::make_unique<AppInstance>(process(u"first"_s));
        QCOMPARE(first->claim(), AppInstance::Claim::held);
        // Destroying the holder gives up the name, so a later copy on another connection claims it
        // as held.
        first.reset();
        AppInstance second(process(u"second"_s));
        QCOMPARE(second.claim(), AppInstance::Claim::held);
    }

    void aSecondStartOpensTheRunningPanel()
    {
        AppInstance running(process(u"first"_s));
        QCOMPARE(running.claim(), AppInstance::Claim::held);
        QSignalSpy opened(&running, &AppInstance::openRequested);
        // The later copy waits for the answer; the holder answers from its own event loop.
        QFuture<std::optional<QString>> asked =
            QtConcurrent::run([] { return AppInstance::openRunning(process(u"second"_s)); });
        // openRunning waits for the answer, and that answer needs this thread's event loop, which
        // wait() spins. For that reason openRunning runs on a worker thread; called here directly,
        // it would stall.
        QVERIFY(opened.wait());
        QTRY_VERIFY(asked.isFinished());
        // nullopt means the open request was answered. A failure would come back as a message.
        QCOMPARE(asked.result(), std::nullopt);
        QCOMPARE(opened.size(), 1);
    }

    void whenNoCopyRuns_data()
    {
        QTest::addColumn<bool>("bus");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("toggle");
        QTest::newRow("bus, nobody holding the name")
            << true << u"The running Quorvane did not answer: "_s
            << u"Quorvane is not running, so there is no panel to toggle."_s;
        QTest::newRow("no bus") << false
                                << u"The session bus is not available, so the running Quorvane could not be reached."_s
                                << u"The session bus is not available, so the panel could not be toggled."_s;
    }

    void whenNoCopyRuns()
    {
        QFETCH(bool, bus);
        QFETCH(QString, open);
        QFETCH(QString, toggle);
        const QDBusConnection connection = bus ? process(u"second"_s) : QDBusConnection(u"not connected"_s);
        const std::optional<QString> opening = AppInstance::openRunning(connection);
        QVERIFY(opening.has_value());
        // With a bus but no holder, the message is a fixed prefix followed by the bus error text,
        // so only the start is compared.
        QVERIFY2(opening->startsWith(open), qPrintable(*opening));
        // toggleRunning words the two cases differently and returns its full text, so the whole
        // string is compared.
        QCOMPARE(AppInstance::toggleRunning(connection), std::optional<QString>(toggle));
    }

    void aToggleReachesTheRunningCopy()
    {
        AppInstance running(process(u"first"_s));
        QCOMPARE(running.claim(), AppInstance::Claim::held);
        // process("first") returns the connection already open under that name, so the listener
        // shares the holder's connection. A toggle sent from "second" must arrive as
        // toggleRequested.
        PanelToggle listener(process(u"first"_s));
        QSignalSpy toggled(&listener, &PanelToggle::toggleRequested);
        QCOMPARE(AppInstance::toggleRunning(process(u"second"_s)), std::nullopt);
        QVERIFY(toggled.wait());
    }
};

QTEST_GUILESS_MAIN(tst_AppInstance)
#include "tst_AppInstance.moc"
