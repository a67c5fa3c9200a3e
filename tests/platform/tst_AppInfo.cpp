// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "platform/AppInfo.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Checks how the version text and the resource lookups are derived. appVersion falls back to "dev"
// whenever the short-version key is absent or not text, and bundleShortVersion returns nullopt in
// exactly those cases.
class tst_AppInfo : public QObject
{
    Q_OBJECT

private slots:
    void version_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("carried"); // whether the build's own short version is there at all

        QTest::newRow("no information") << QVariantMap{} << "dev" << false;
        QTest::newRow("key missing") << QVariantMap{{"CFBundleVersion", "7"}} << "dev" << false;
        // A number under the right key counts as missing. The value 1.5 gives "dev" and nullopt,
        // so only a string value is taken.
        QTest::newRow("number, not text") << QVariantMap{{"CFBundleShortVersionString", 1.5}} << "dev" << false;
        QTest::newRow("plain") << QVariantMap{{"CFBundleShortVersionString", "1.4.0"}} << "1.4.0" << true;
        // Leading and trailing spaces survive, so neither function trims the value.
        QTest::newRow("kept exactly") << QVariantMap{{"CFBundleShortVersionString", " 2.0 beta 3 "}}
                                      << " 2.0 beta 3 " << true;
    }

    void version()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, expected);
        QFETCH(bool, carried);
        QCOMPARE(appVersion(info), expected);
        // "dev" only stands in for the eye; the short version itself stays absent.
        QCOMPARE(bundleShortVersion(info), carried ? std::optional(expected) : std::nullopt);
    }

    void buildVersionComesFromCMake()
    {
        // Without an argument, both functions read the running program's own information, which
        // must match the version the build passes in as QUORVANE_EXPECTED_VERSION.
        QCOMPARE(appVersion(), QStringLiteral(QUORVANE_EXPECTED_VERSION));
        QCOMPARE(bundleShortVersion(), std::optional(QStringLiteral(QUORVANE_EXPECTED_VERSION)));
    }

    void bundleFoundBesideTheExecutable()
    {
        // The lookup with no argument finds a directory named Quorvane_Quorvane.bundle. The svg
        // menubar icon must resolve there, while an unknown name yields an empty URL rather than a
        // path to a missing file.
        QVERIFY(resourceBundle().directory().endsWith(QStringLiteral("/Quorvane_Quorvane.bundle")));
        QVERIFY(!resourceBundle().url(QStringLiteral("menubar-icon"), QStringLiteral("svg")).isEmpty());
        QVERIFY(resourceBundle().url(QStringLiteral("no-such-image"), QStringLiteral("svg")).isEmpty());
    }

    void withoutTheBundleLookupsGoToTheResourcesFolder()
    {
        TempHome home;
        const QString resources = home.filePath(QStringLiteral("share/quorvane"));
        QVERIFY(QDir().mkpath(resources));
        QFile image(resources + QStringLiteral("/menubar-icon.svg"));
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.close();

        // Given a directory, the bundle uses it as it stands, and url() joins the name and
        // extension into a local-file URL: menubar-icon with svg gives resources +
        // "/menubar-icon.svg".
        const ResourceBundle bundle = resourceBundle(resources);
        QCOMPARE(bundle.directory(), resources);
        QCOMPARE(bundle.url(QStringLiteral("menubar-icon"), QStringLiteral("svg")),
                 QUrl::fromLocalFile(resources + QStringLiteral("/menubar-icon.svg")));
    }
};

QTEST_GUILESS_MAIN(tst_AppInfo)
#include "tst_AppInfo.moc"
