// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/CommandLine.h"
#include "shell/DisplayCheck.h"
#include "support/XScreen.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTest>

#include <optional>

namespace {

// A display number no test's X server takes: they count up from 0.
const QString noServer = QStringLiteral(":987");

} // namespace

class tst_DisplayCheck : public QObject
{
    Q_OBJECT

private slots:
    // The X display is checked exactly when X is the only platform Qt will try, and it is the one
    // Qt's X platform opens.
    void findsTheXDisplayQtOpens_data()
    {
        QTest::addColumn<QString>("platformOption");
        QTest::addColumn<QString>("displayOption");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<std::optional<QString>>("xDisplay");

        using Display = std::optional<QString>;
        QTest::newRow("nothing set: X, with no display named") << QString() << QString() << QStringList{} << Display(u""_qs);
        QTest::newRow("DISPLAY") << QString() << QString() << QStringList{u"DISPLAY=:1"_qs} << Display(u":1"_qs);
        QTest::newRow("an X session") << QString() << QString()
                                      << QStringList{u"DISPLAY=:0"_qs, u"XDG_SESSION_TYPE=x11"_qs} << Display(u":0"_qs);
        QTest::newRow("-display over DISPLAY") << QString() << u"remote:2.0"_qs << QStringList{u"DISPLAY=:0"_qs}
                                               << Display(u"remote:2.0"_qs);
        QTest::newRow("a Wayland session tries Wayland first")
            << QString() << QString() << QStringList{u"DISPLAY=:0"_qs, u"XDG_SESSION_TYPE=wayland"_qs} << Display();
        QTest::newRow("a Wayland display tries Wayland first")
            << QString() << QString() << QStringList{u"WAYLAND_DISPLAY=wayland-0"_qs} << Display();
        QTest::newRow("QT_QPA_PLATFORM=xcb in a Wayland session")
            << QString() << QString()
            << QStringList{u"DISPLAY=:0"_qs, u"WAYLAND_DISPLAY=wayland-0"_qs, u"QT_QPA_PLATFORM=xcb"_qs}
            << Display(u":0"_qs);
        QTest::newRow("QT_QPA_PLATFORM=offscreen") << QString() << QString()
                                                   << QStringList{u"DISPLAY=:0"_qs, u"QT_QPA_PLATFORM=offscreen"_qs}
                                                   << Display();
        QTest::newRow("QT_QPA_PLATFORM with X among others")
            << QString() << QString() << QStringList{u"DISPLAY=:0"_qs, u"QT_QPA_PLATFORM=wayland;xcb"_qs} << Display();
        QTest::newRow("QT_QPA_PLATFORM empty") << QString() << QString()
                                               << QStringList{u"DISPLAY=:0"_qs, u"QT_QPA_PLATFORM="_qs}
                                               << Display(u":0"_qs);
        QTest::newRow("-platform over QT_QPA_PLATFORM")
            << u"xcb"_qs << QString() << QStringList{u"DISPLAY=:0"_qs, u"QT_QPA_PLATFORM=offscreen"_qs}
            << Display(u":0"_qs);
        QTest::newRow("-platform offscreen") << u"offscreen"_qs << QString() << QStringList{u"DISPLAY=:0"_qs} << Display();
        QTest::newRow("-platform xcb with its options, in any case")
            << u"XCB:nodpi;xcb"_qs << u":4"_qs << QStringList{u"WAYLAND_DISPLAY=wayland-0"_qs} << Display(u":4"_qs);
        QTest::newRow("-platform of no platform at all") << u";"_qs << QString() << QStringList{} << Display();
    }

    void findsTheXDisplayQtOpens()
    {
        QFETCH(QString, platformOption);
        QFETCH(QString, displayOption);
        QFETCH(QStringList, environment);
        QFETCH(std::optional<QString>, xDisplay);

        CommandLine command;
        command.platform = platformOption;
        command.display = displayOption;
        QProcessEnvironment variables;
        for (const QString &variable : environment)
            variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        QCOMPARE(DisplayCheck::xDisplay(command, variables), xDisplay);
    }

    void opensAServerThatListens()
    {
        const XScreen screen;
        if (!screen.isUp())
            QSKIP("no Xvfb");
        QCOMPARE(DisplayCheck::failureToOpen(screen.environment().value(u"DISPLAY"_qs)), std::nullopt);
    }

    void saysWhatItCannotOpen_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("failure");
        QTest::newRow("no server") << noServer << u"cannot open the X display ':987'."_qs;
        QTest::newRow("not a display name") << u"nowhere"_qs << u"cannot open the X display 'nowhere'."_qs;
        QTest::newRow("none named") << QString() << u"no X display to open: DISPLAY is not set."_qs;
    }

    void saysWhatItCannotOpen()
    {
        QFETCH(QString, display);
        QFETCH(QString, failure);
        if (QFileInfo::exists(u"/tmp/.X11-unix/X987"_qs))
            QSKIP("a server listens on :987");
        QCOMPARE(DisplayCheck::failureToOpen(display), std::optional(failure));
    }
};

QTEST_GUILESS_MAIN(tst_DisplayCheck)
#include "tst_DisplayCheck.moc"
