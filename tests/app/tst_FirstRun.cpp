// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/FirstRun.h"
#include "model/UserDefaults.h"
#include "onboarding/ReleaseNotes.h"
#include "platform/LoginItem.h"
#include "support/StoreTesting.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// What a launch owes the user once, read from and recorded in the real settings file, with the
// login item over a temporary autostart folder.
class tst_FirstRun : public QObject
{
    Q_OBJECT

private:
    // Fresh per data row by init and dropped by cleanup, so no row sees another's settings file or
    // autostart entry.
    std::unique_ptr<TempHome> m_home;

    [[nodiscard]] QString settingsFile() const { return m_home->filePath(QStringLiteral("settings.ini")); }
    // The desktop entry the login item writes when launch at login is enabled; its presence on
    // disk is checked beside isEnabled.
    [[nodiscard]] QString autostartFile() const { return m_home->filePath(QStringLiteral("autostart/quorvane.desktop")); }
    [[nodiscard]] LoginItem loginItem() const
    {
        return LoginItem(QStringLiteral("quorvane"), QStringLiteral("/usr/bin/quorvane"),
                         m_home->filePath(QStringLiteral("autostart")));
    }

    // Note lookup handed to FirstRun: 2.0.0 gets two fixed lines so the rows know what to expect,
    // and every other version goes to ReleaseNotes::linesFor.
    static std::optional<QStringList> releaseNotes(const QString &version)
    {
        if (version == u"2.0.0")
            return QStringList{"Scheduled publishing", "Faster refresh"};
        return ReleaseNotes::linesFor(version);
    }

private slots:
    void init() { m_home = std::make_unique<TempHome>(); }
    void cleanup() { m_home.reset(); }

    void theFirstRunDefaultsApplyOnce_data()
    {
        QTest::addColumn<QByteArray>("settingsBefore");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("intro");
        QTest::addColumn<QStringList>("whatsNew");
        QTest::addColumn<QString>("lastSeen");
        QTest::addColumn<bool>("launchAtLogin");
        // No settings file at all: the intro shows, no notes card appears, the version is recorded
        // and launch at login is turned on by default.
        QTest::newRow("first launch") << QByteArray() << "2.0.0" << true << QStringList{} << "2.0.0" << true;
        const QByteArray seen = "[General]\ndidDefaultLaunchAtLogin=true\nhasSeenIntro=true\nlastSeenVersion=";
        // didDefaultLaunchAtLogin already true means the default is not applied again, so a user
        // who turned it off stays off.
        QTest::newRow("same version again, start at login turned off")
            << seen + "2.0.0\n" << "2.0.0" << false << QStringList{} << "2.0.0" << false;
        QTest::newRow("new version") << seen + "1.0.0\n" << "2.0.0" << false
                                     << QStringList{"Scheduled publishing", "Faster refresh"} << "2.0.0" << false;
        QTest::newRow("new version without notes") << seen + "1.0.0\n" << "2.1.0" << false << QStringList{} << "2.1.0"
                                                   << false;
        QTest::newRow("a feature release after an update")
            << seen + "0.3.2\n" << "0.4.0" << false << *ReleaseNotes::linesFor(QStringLiteral("0.4.0")) << "0.4.0"
            << false;
        // Any change of version, upward or downward, shows the notes of the version now running.
        QTest::newRow("a downgrade shows the older version's notes")
            << seen + "0.4.0\n" << "0.3.0" << false << *ReleaseNotes::linesFor(QStringLiteral("0.3.0")) << "0.3.0"
            << false;
        // The intro takes precedence on a first launch, so a version with notes still shows no
        // card.
        QTest::newRow("a first launch of a feature release records it without a card")
            << QByteArray() << "0.4.0" << true << QStringList{} << "0.4.0" << true;
        // hasSeenIntro is absent, so the intro shows instead of the card and lastSeenVersion is
        // left at 1.0.0.
        QTest::newRow("new version while the intro shows")
            << QByteArray("[General]\ndidDefaultLaunchAtLogin=true\nlastSeenVersion=1.0.0\n") << "2.0.0" << true
            << QStringList{} << "1.0.0" << false;
        // A build that carries no version has nothing to compare: no card, and the stand-in
        // "dev" must not become the version a later real build is compared with.
        QTest::newRow("a build without a version records nothing")
            << QByteArray() << QString() << true << QStringList{} << QString() << true;
        QTest::newRow("a build without a version keeps the version seen before")
            << seen + "1.0.0\n" << QString() << false << QStringList{} << "1.0.0" << false;
    }

    void theFirstRunDefaultsApplyOnce()
    {
        QFETCH(QByteArray, settingsBefore);
        QFETCH(QString, version);
        QFETCH(bool, intro);
        QFETCH(QStringList, whatsNew);
        QFETCH(QString, lastSeen);
        QFETCH(bool, launchAtLogin);
        // An empty byte array means no file is written, which is how the first-launch rows start.
        if (!settingsBefore.isEmpty())
            putFile(settingsFile(), settingsBefore);
        UserDefaults defaults(settingsFile());
        const LoginItem login = loginItem();
        FirstRun firstRun(defaults, login, version, &releaseNotes);
        QSignalSpy introChanged(&firstRun, &FirstRun::showingIntroChanged);
        QSignalSpy whatsNewChanged(&firstRun, &FirstRun::whatsNewChanged);
        firstRun.apply();
        QCOMPARE(firstRun.showingIntro(), intro);
        // showingIntroChanged fires once when the intro shows and never otherwise.
        QCOMPARE(introChanged.count(), intro ? 1 : 0);
        QCOMPARE(firstRun.whatsNew().value_or(QStringList()), whatsNew);
        QCOMPARE(login.isEnabled(), launchAtLogin);
        QCOMPARE(QFileInfo::exists(autostartFile()), launchAtLogin);
        const QSettings settings(settingsFile(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("lastSeenVersion")).toString(), lastSeen);
        // Whatever the row, apply leaves both once-only flags recorded as true.
        QVERIFY(settings.value(QStringLiteral("didDefaultLaunchAtLogin")).toBool());
        QVERIFY(settings.value(QStringLiteral("hasSeenIntro")).toBool());
        // Only rows with a card check dismissal: it clears whatsNew to nullopt and emits a second
        // change.
        if (!whatsNew.isEmpty()) {
            QCOMPARE(whatsNewChanged.count(), 1);
            firstRun.dismissWhatsNew();
            QVERIFY(!firstRun.whatsNew());
            QCOMPARE(whatsNewChanged.count(), 2);
        }
    }
};

QTEST_MAIN(tst_FirstRun)
#include "tst_FirstRun.moc"
