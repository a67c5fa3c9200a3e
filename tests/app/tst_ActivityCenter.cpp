// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/ActivityCenter.h"
#include "app/ConfirmQueue.h"
#include "cli/ClaudeDriver.h"
#include "cli/OperationRegistry.h"
#include "support/ManualClock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Outcome = ActivitySheet::Outcome;
using Kind = ActivitySheet::Kind;

// The activity sheet's log shows whole redacted lines within its limits, and cancel, retry and close
// act only on the sheet they were meant for.
class tst_ActivityCenter : public QObject
{
    Q_OBJECT

private:
    // Scratch folder handed to each driver as its temporary folder; it lives as long as the test
    // object, so every test function's driver uses the same folder.
    QTemporaryDir m_scratch;
    // The clock never advances on its own, so a sheet's startedAt can be compared with now() taken
    // after the open.
    ManualClock m_clock;
    // Rebuilt in init() and destroyed in cleanup(), so no sheet, carry or pending retry survives
    // from one test function to the next.
    std::unique_ptr<ClaudeCLI::ClaudeDriver> m_driver;
    // Built from a reference to *m_driver, so it must be destroyed before the driver.
    std::unique_ptr<ActivityCenter> m_center;

    // Each call opens a new sheet that replaces the shown one, as droppedOutput's "replaced" row
    // shows. The returned id is how appendActivityLog, finishActivity and cancelActivity address
    // that sheet; output sent under an older id is ignored.
    QUuid openRunning(Kind kind = Kind::authorizing, const std::optional<QString> &subject = QStringLiteral("webflow-acme"))
    {
        return m_center->open(kind, QStringLiteral("Authorizing webflow-acme"), subject, QStringLiteral("A note."));
    }

    // Returns a placeholder when no sheet is shown, so a comparison after closeActivity fails with
    // readable text instead of dereferencing a null sheet.
    QString log() const { return m_center->sheet() ? m_center->sheet()->log : QStringLiteral("<no sheet>"); }

private slots:
    // The driver runs commands through /bin/sh and keeps temporary files in the scratch folder.
    // The center then takes the driver and the manual clock.
    void init()
    {
        ClaudeCLI::DriverConfiguration configuration;
        configuration.loginShell = QStringLiteral("/bin/sh");
        configuration.temporaryFolder = m_scratch.path();
        m_driver = std::make_unique<ClaudeCLI::ClaudeDriver>(configuration);
        m_center = std::make_unique<ActivityCenter>(*m_driver, m_clock);
    }

    // The center goes first because it was built from a reference to the driver.
    void cleanup()
    {
        m_center.reset();
        m_driver.reset();
    }

    // A freshly opened sheet is the shown one. It is running, carries the clock's current time and
    // has an empty log until a whole line arrives.
    void opening()
    {
        const QUuid id = openRunning();
        QVERIFY(m_center->sheet());
        QCOMPARE(m_center->sheet()->id, id);
        QCOMPARE(m_center->sheet()->startedAt, m_clock.now());
        QCOMPARE(m_center->sheet()->outcome, Outcome::running);
        QCOMPARE(m_center->sheet()->log, QString());
        QCOMPARE(ClaudeCLI::claudeAuthKey().size(), 12);
        QCOMPARE(ClaudeCLI::claudeAuthKey().at(0), QChar(u'\0'));
    }

    // Each row feeds its chunks in order to one running sheet. Only completed lines reach the log,
    // and a line ends at a line feed or a carriage return. Redaction applies to the whole joined
    // line, and a line may take at most 4096 UTF-8 bytes, counting its line end.
    void lines_data()
    {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QString>("expected");

        // 4095 characters plus a line end is exactly 4096 bytes, the longest line that still
        // shows. One more byte before the end is too many.
        const QString line4095 = QString(4095, u'a');
        // The marker takes the place of a line that passed the byte limit and brings its own line
        // feed.
        const QString marker = QStringLiteral("‹unterminated output redacted›\n");
        QTest::newRow("two chunks make one line") << QStringList{"Open", "ing browser\n"} << "Opening browser\n";
        // Neither chunk holds the whole secret, so it can only be recognized once the carried
        // fragment and the next chunk are joined into one line.
        QTest::newRow("a secret split across chunks is redacted")
            << QStringList{"key sk-abcd", "efgh1234 end\n"} << "key ‹redacted› end\n";
        // Text without a line end stays in the carry, so the log stays empty.
        QTest::newRow("no line end never shows") << QStringList{"waiting", " still"} << "";
        // Carriage returns are kept verbatim as line ends, not turned into line feeds.
        QTest::newRow("a carriage return ends a line") << QStringList{"one\rtwo\r"} << "one\rtwo\r";
        QTest::newRow("4096 bytes with the line end show") << QStringList{line4095 + "\n"} << line4095 + "\n";
        // 4095 'a's, a 'b' and a line feed make 4097 bytes, one over the limit.
        QTest::newRow("4097 bytes in one chunk") << QStringList{line4095 + "b\n"} << marker;
        // The chunks hold 2000 bytes and then 2096 bytes, so the carry reaches 4096 with no line
        // end yet. The byte count must run across chunk boundaries for the final "\n" to produce
        // the marker.
        QTest::newRow("4097 bytes over chunks") << QStringList{line4095.left(2000), line4095.mid(2000) + "b", "\n"}
                                                << marker;
        // The 4096-byte fragment alone is still within the limit. Its line end makes 4097 bytes,
        // so the marker appears, and the line after it shows normally.
        QTest::newRow("a 4096-byte fragment then its line end")
            << QStringList{line4095 + "b", "\nnext\n"} << marker + "next\n";
        // U+00E9 is two bytes in UTF-8. 2048 of them plus the line feed make 4097 bytes, though
        // the text is only 2049 UTF-16 code units, so the limit must be counted in bytes.
        QTest::newRow("multi-byte characters count in UTF-8")
            << QStringList{QString(2048, QChar(0x00E9)) + "\n"} << marker;
        // The first chunk already holds 4097 bytes, so the marker is written before any line end
        // arrives. The following chunks are discarded up to the next line feed, and only "next
        // line" shows after it.
        QTest::newRow("past the limit: marker at once, rest of the line dropped, next line shown")
            << QStringList{line4095 + "bc", "more of it", " and the end\nnext line\n"} << marker + "next line\n";
        // A log begins with its first line, not with the break a step puts before its own section.
        QTest::newRow("a section's break before the first line") << QStringList{"\n[webflow-acme]\n", "Opening\n"}
                                                                 << "[webflow-acme]\nOpening\n";
        // Leading breaks are skipped even when a "\r\n" and a lone "\n" arrive in separate chunks.
        // Skipping stops at the first character that is not a break.
        QTest::newRow("several breaks before the first line, in chunks") << QStringList{"\n", "\r\n\n", "first\n"}
                                                                         << "first\n";
        // The leading carriage return is dropped as a break, and the trailing one stays as the
        // first line's end.
        QTest::newRow("a carriage return before the first line") << QStringList{"\rfirst\r"} << "first\r";
        QTest::newRow("breaks after the first line stay") << QStringList{"first\n", "\n✓ Signed in.\n"}
                                                          << "first\n\n✓ Signed in.\n";
        // Only line breaks are skipped at the start; spaces are content, so "  \n" is already the
        // first line.
        QTest::newRow("spaces make a first line") << QStringList{"  \nfirst\n"} << "  \nfirst\n";
    }

    // All chunks go to the id of the one sheet opened here, so every row exercises only the line
    // assembly.
    void lines()
    {
        QFETCH(QStringList, chunks);
        QFETCH(QString, expected);
        const QUuid id = openRunning();
        for (const QString &chunk : chunks)
            m_center->appendActivityLog(chunk, id);
        QCOMPARE(log(), expected);
    }

    // Finishing throws away the unterminated "partial", and output that arrives afterwards for the
    // finished sheet is ignored, so " line\n" cannot complete it.
    void fragmentDroppedAtFinish()
    {
        const QUuid id = openRunning();
        m_center->appendActivityLog(QStringLiteral("done\npartial"), id);
        m_center->finishActivity(id, Outcome::success);
        m_center->appendActivityLog(QStringLiteral(" line\n"), id);
        QCOMPARE(log(), QStringLiteral("done\n"));
        QCOMPARE(m_center->sheet()->outcome, Outcome::success);
    }

    // The log is capped at 40000 characters. Past the cap it keeps only the newest 36000, drops
    // the partial line they begin with, and puts the trim marker in front.
    void logLimit()
    {
        const QUuid id = openRunning();
        const QString trimMarker = QStringLiteral("…earlier output trimmed…\n");
        // 40 lines of 999 characters and a line end: exactly 40000 characters.
        const QString line = QString(999, u'x') + u'\n';
        for (int i = 0; i < 40; ++i)
            m_center->appendActivityLog(line, id);
        // Reaching exactly 40000 characters does not trim.
        QCOMPARE(log().size(), 40000);
        QVERIFY(!log().startsWith(trimMarker));

        // One character more: the log is cut to its newest 36000 characters, which begin inside
        // the fifth line, from the first whole line among them.
        m_center->appendActivityLog(QStringLiteral("y\n"), id);
        // The log holds 40 lines of 1000 characters and then "y\n", 40002 characters in all. The
        // newest 36000 start at offset 4002, two characters into the fifth line. The cut moves
        // forward to offset 5000, which keeps 35 whole lines and "y\n".
        const QString cut = trimMarker + line.repeated(35) + QStringLiteral("y\n");
        QCOMPARE(log(), cut);

        // Below the cap again, the pieces that follow are appended whole until it is passed anew.
        for (int i = 0; i < 4; ++i)
            m_center->appendActivityLog(line, id);
        // The four added lines bring the log back near the cap without passing it, so they are
        // appended as they are and no second marker appears.
        QCOMPARE(log(), cut + line.repeated(4));
        m_center->appendActivityLog(line, id);
        // The fifth line passes the cap again. The newest 36000 characters now start inside the
        // fifth of the old lines, so 30 old lines, "y\n" and the 5 new lines remain, still under a
        // single marker.
        QCOMPARE(log(), trimMarker + line.repeated(30) + QStringLiteral("y\n") + line.repeated(5));
    }

    // These lines end only in carriage returns. 40 lines of 1000 characters plus the extra "\r"
    // make 40001 characters, so the log is cut to exactly its last 36000 characters. No line feed
    // exists to move the cut to, so the kept text starts mid-line.
    void logLimitWithoutLineFeeds()
    {
        const QUuid id = openRunning();
        const QString trimMarker = QStringLiteral("…earlier output trimmed…\n");
        // Carriage returns end lines but do not count when trimming.
        const QString line = QString(999, u'x') + u'\r';
        for (int i = 0; i < 40; ++i)
            m_center->appendActivityLog(line, id);
        m_center->appendActivityLog(QStringLiteral("\r"), id);
        QCOMPARE(log(), trimMarker + (line.repeated(40) + u'\r').right(36000));
    }

    void logLimitCountsCharacters()
    {
        const QUuid id = openRunning();
        // Each "é" is two code units but one character: 30000 characters stay under the limit.
        const QString line = QStringLiteral("e\u0301").repeated(999) + u'\n';
        for (int i = 0; i < 30; ++i)
            m_center->appendActivityLog(line, id);
        // 30 lines are 30000 characters but 59970 code units. The log stays untrimmed only because
        // the cap counts characters, not code units.
        QCOMPARE(log(), line.repeated(30));
    }

    // These are the four ways a sheet stops taking output under its id.
    void droppedOutput_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("another sheet shown") << "replaced";
        QTest::newRow("finished") << "finished";
        QTest::newRow("cancelled") << "cancelled";
        QTest::newRow("closed") << "closed";
    }

    // After each state change, output addressed to the old id must leave the log as it is. For
    // "replaced" that is the new sheet's log, and for "closed" it is the placeholder.
    void droppedOutput()
    {
        QFETCH(QString, state);
        const QUuid id = openRunning();
        m_center->appendActivityLog(QStringLiteral("before\n"), id);
        if (state == "replaced")
            openRunning();
        else if (state == "finished")
            m_center->finishActivity(id, Outcome::failure);
        else if (state == "cancelled")
            m_center->cancelActivity(id);
        else
            m_center->closeActivity();
        // The log is read after the state change, because finishing or cancelling may itself add
        // lines.
        const QString logBefore = log();
        m_center->appendActivityLog(QStringLiteral("after\n"), id);
        QCOMPARE(log(), logBefore);
    }

    // The first sheet's unterminated "half a " must not be glued onto the second sheet's first
    // line.
    void newSheetDropsEveryCarry()
    {
        const QUuid first = openRunning();
        m_center->appendActivityLog(QStringLiteral("half a "), first);
        const QUuid second = openRunning();
        m_center->appendActivityLog(QStringLiteral("line\n"), second);
        QCOMPARE(log(), QStringLiteral("line\n"));
        Q_UNUSED(first);
    }

    // Cancelling drops the carried fragment, adds the cancelling line and ignores further output
    // from the run. The outcome stays running until the owning flow calls finishActivity.
    void cancelEndsTheLog()
    {
        const QUuid id = openRunning();
        m_center->appendActivityLog(QStringLiteral("working\npartial"), id);
        m_center->cancelActivity(id);
        // The flow's own failure lines come after the cancel and are dropped, so only the center's
        // cancelling line tells what happened.
        m_center->appendActivityLog(QStringLiteral("\n✕ Authorization failed\n"), id);
        QCOMPARE(log(), QStringLiteral("working\n\n✕ Cancelling…\n"));
        QVERIFY(m_center->isCancelled(id));
        // The owning flow reports the outcome when its command returns.
        QCOMPARE(m_center->sheet()->outcome, Outcome::running);
        m_center->finishActivity(id, Outcome::failure);
        QCOMPARE(m_center->sheet()->outcome, Outcome::failure);
        // Once the run has wound down, the log says it ended.
        QCOMPARE(log(), QStringLiteral("working\n\n✕ Cancelling…\n✕ Cancelled.\n"));
        // forget clears the id's cancelled mark.
        m_center->forget(id);
        QVERIFY(!m_center->isCancelled(id));

        // A run whose command succeeded before the cancel reached it ends as it is.
        const QUuid succeeded = openRunning();
        m_center->cancelActivity(succeeded);
        m_center->finishActivity(succeeded, Outcome::success);
        QCOMPARE(log(), QStringLiteral("✕ Cancelling…\n"));
    }

    // Cancel applies only to the sheet that is shown and still running; both cases below leave the
    // id unmarked.
    void cancelOnlyTheRunningShownSheet()
    {
        const QUuid finished = openRunning();
        m_center->finishActivity(finished, Outcome::success);
        m_center->cancelActivity(finished);
        QVERIFY(!m_center->isCancelled(finished));
        QVERIFY(!log().contains(QStringLiteral("Cancelling")));

        const QUuid replaced = openRunning();
        // This second open replaces the sheet, so `replaced` no longer names the shown sheet.
        openRunning();
        m_center->cancelActivity(replaced);
        QVERIFY(!m_center->isCancelled(replaced));
    }

    // For a publishing connection, cancel calls the cancelPublishing hook with the sheet's id and
    // marks the sheet failed at once. It does not wait for finishActivity as the authorizing case
    // does.
    void cancelPublishingEndsAtOnce()
    {
        QList<QUuid> stopped;
        ActivityCenter::Hooks hooks;
        hooks.cancelPublishing = [&stopped](const QUuid &id) { stopped.append(id); };
        m_center->setHooks(hooks);
        const QUuid id = openRunning(Kind::connectingPublishing, QStringLiteral("Acme"));
        m_center->cancelActivity(id);
        QCOMPARE(stopped, QList<QUuid>{id});
        QCOMPARE(m_center->sheet()->outcome, Outcome::failure);
    }

    // A retry asked for while the run is still going is only queued. pendingRetry holds the
    // subject, the change is signalled once, and a waiting line is appended. The old run's own
    // output still reaches the log.
    void retryWaitsForTheRunToEnd()
    {
        QStringList started;
        ActivityCenter::Hooks hooks;
        hooks.startRetry = [&started](const QString &subject) { started.append(subject); };
        m_center->setHooks(hooks);
        const QUuid id = openRunning();
        QSignalSpy retryChanged(m_center.get(), &ActivityCenter::pendingRetryChanged);
        m_center->retryActivity(QStringLiteral("webflow-acme"));
        QCOMPARE(m_center->pendingRetry(), std::optional<QString>(QStringLiteral("webflow-acme")));
        QCOMPARE(retryChanged.size(), 1);
        QVERIFY(log().endsWith(QStringLiteral("↻ Retry queued: waiting for the cancelled run to wind down…\n")));
        // The old run ends the ordinary way, with its own lines.
        m_center->appendActivityLog(QStringLiteral("✕ Login failed\n"), id);
        QVERIFY(log().endsWith(QStringLiteral("✕ Login failed\n")));
        m_center->finishActivity(id, Outcome::failure);
        // Finishing the old run does not by itself start the retry; only resumePendingRetry does.
        QVERIFY(started.isEmpty());
        m_center->resumePendingRetry();
        QVERIFY(!m_center->pendingRetry());
        // The retry hook runs later from the event loop, so QTRY_COMPARE keeps polling instead of
        // checking at once.
        QTRY_COMPARE(started, QStringList{QStringLiteral("webflow-acme")});
    }

    void retryWaitsForAFlowStillAtWorkAfterItsSheetFinished()
    {
        QStringList started;
        ActivityCenter::Hooks hooks;
        hooks.startRetry = [&started](const QString &subject) { started.append(subject); };
        m_center->setHooks(hooks);
        const QUuid id = openRunning();
        // setSubject ties the subject to the id, so the retry for that subject waits on this id.
        m_center->setSubject(id, QStringLiteral("webflow-acme"));
        // The sheet is finished but its flow still cleans up the over-broad grant.
        m_center->finishActivity(id, Outcome::warning);
        m_center->retryActivity(QStringLiteral("webflow-acme"));
        // qWait(0) lets queued events run, showing that nothing starts while the id has not been
        // forgotten, even though its sheet is finished.
        QTest::qWait(0);
        QVERIFY(started.isEmpty());
        QVERIFY(m_center->pendingRetry());
        m_center->forget(id);
        // Only after forget releases the id does resuming start the retry.
        m_center->resumePendingRetry();
        QTRY_COMPARE(started, QStringList{QStringLiteral("webflow-acme")});
    }

    // Closing removes the sheet, drops the pending retry, marks the running id cancelled and calls
    // the closed hook once. A later resume then has nothing to start.
    void closeDropsTheRetryAndCancels()
    {
        QStringList started;
        int closed = 0;
        ActivityCenter::Hooks hooks;
        hooks.startRetry = [&started](const QString &subject) { started.append(subject); };
        hooks.closed = [&closed] { ++closed; };
        m_center->setHooks(hooks);
        const QUuid id = openRunning();
        m_center->retryActivity(QStringLiteral("webflow-acme"));
        m_center->closeActivity();
        QVERIFY(!m_center->sheet());
        QVERIFY(!m_center->pendingRetry());
        QVERIFY(m_center->isCancelled(id));
        QCOMPARE(closed, 1);
        m_center->resumePendingRetry();
        QTest::qWait(0);
        QVERIFY(started.isEmpty());
    }

    // A pending retry survives an open for the same subject and is dropped for any other subject.
    void openingForAnotherSubjectDropsItsRetry()
    {
        openRunning();
        m_center->retryActivity(QStringLiteral("webflow-acme"));
        m_center->dropRetryOfOtherSubject(QStringLiteral("webflow-acme"));
        QVERIFY(m_center->pendingRetry());
        m_center->dropRetryOfOtherSubject(QStringLiteral("webflow-other"));
        QVERIFY(!m_center->pendingRetry());
    }

    // Requests are shown one at a time in the order presented. A request presented from inside an
    // action queues behind those already waiting.
    void confirmQueueKeepsOrder()
    {
        ConfirmQueue queue;
        QStringList ran;
        ConfirmRequest question;
        question.title = QStringLiteral("Remove?");
        question.action = [&] {
            ran.append(QStringLiteral("remove"));
            ConfirmRequest followUp;
            followUp.title = QStringLiteral("Removed");
            followUp.isNotice = true;
            queue.present(followUp);
        };
        ConfirmRequest notice;
        notice.title = QStringLiteral("Read-only");
        notice.isNotice = true;

        queue.present(question);
        queue.present(notice);
        // The question is shown first, and the notice waits behind it.
        QCOMPARE(queue.current()->title, QStringLiteral("Remove?"));
        // Answering the question shows the notice that waited, then the action's own.
        queue.confirmCurrent();
        QCOMPARE(ran, QStringList{QStringLiteral("remove")});
        QCOMPARE(queue.current()->title, QStringLiteral("Read-only"));
        queue.dismissConfirm();
        QCOMPARE(queue.current()->title, QStringLiteral("Removed"));
        // withdraw removes a request by its id, here the one being shown, which leaves the queue
        // empty.
        queue.withdraw(queue.current()->id);
        QVERIFY(!queue.current());
        // Confirming with nothing shown must do nothing rather than fail.
        queue.confirmCurrent(); // nothing to confirm
    }
};

// No windows are needed, but the event loop still runs for qWait and QTRY_COMPARE.
QTEST_GUILESS_MAIN(tst_ActivityCenter)
#include "tst_ActivityCenter.moc"
