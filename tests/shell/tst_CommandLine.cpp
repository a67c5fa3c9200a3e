// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include <QProcess>
#include <QTest>

// The program's own command line, run as a user would in a terminal with no display at all: what
// it answers must not need one, and a refused command starts nothing.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<QByteArray>("alsoSays");

        const QByteArray usage = "Usage: quorvane [options]";
        const QByteArray version = "Quorvane " QUORVANE_EXPECTED_VERSION;
        QTest::newRow("--help") << QStringList{u"--help"_qs} << 0 << usage << QByteArray("--toggle");
        QTest::newRow("-h") << QStringList{u"-h"_qs} << 0 << usage << QByteArray("opens the running copy's panel");
        QTest::newRow("help wins over the rest") << QStringList{u"--toggle"_qs, u"--help"_qs, u"extra"_qs} << 0 << usage
                                                 << QByteArray("keyboard shortcut");
        QTest::newRow("--version") << QStringList{u"--version"_qs} << 0 << version << QByteArray();
        QTest::newRow("-v") << QStringList{u"-v"_qs} << 0 << version << QByteArray();
        QTest::newRow("unknown option") << QStringList{u"--frobnicate"_qs} << 2
                                        << QByteArray("quorvane: Unknown option 'frobnicate'. Try \"quorvane --help\".")
                                        << QByteArray();
        QTest::newRow("extra argument") << QStringList{u"somewhere"_qs} << 2
                                        << QByteArray("quorvane: Unexpected argument 'somewhere'. Try \"quorvane --help\".")
                                        << QByteArray();
        QTest::newRow("extra argument after --toggle")
            << QStringList{u"--toggle"_qs, u"now"_qs} << 2
            << QByteArray("quorvane: Unexpected argument 'now'. Try \"quorvane --help\".") << QByteArray();
        QTest::newRow("value given to --toggle")
            << QStringList{u"--toggle=yes"_qs} << 2
            << QByteArray("quorvane: Unexpected value after '--toggle'. Try \"quorvane --help\".") << QByteArray();
    }

    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, firstLine);
        QFETCH(QByteArray, alsoSays);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : {u"DISPLAY"_qs, u"WAYLAND_DISPLAY"_qs, u"QT_QPA_PLATFORM"_qs, u"QUORVANE_SMOKE"_qs})
            environment.remove(name);
        // No session bus: a program that started after all could not reach another test's running copy.
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, u"unix:path=/nonexistent"_qs);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUORVANE_BINARY), arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        const QByteArray standardOutput = process.readAllStandardOutput();
        const QByteArray standardError = process.readAllStandardError();
        QCOMPARE(process.exitCode(), exitCode);
        // Answers go to standard output; a refusal is one line on standard error and nothing else.
        const QByteArray &said = exitCode == 0 ? standardOutput : standardError;
        QCOMPARE(said.left(said.indexOf('\n')), firstLine);
        QVERIFY2(said.contains(alsoSays), said);
        if (exitCode != 0) {
            QCOMPARE(said.count('\n'), 1);
            QVERIFY2(standardOutput.isEmpty(), standardOutput);
        } else {
            QVERIFY2(standardError.isEmpty(), standardError);
        }
    }
};

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
