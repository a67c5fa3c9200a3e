// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/XScreen.h"

#include "support/XwdImage.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QStandardPaths>

XScreen::XScreen(QSize size)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    // Returning here leaves `m_display` empty, so isUp() is false and no server is started.
    if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return;
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // xkbcommon hands strndup a keymap string that is not NUL-terminated within its length, which
    // the sanitizer's interceptor reads past; the library itself never does. On X the scene graph
    // runs Mesa's GL: the slow unwinder that leak suppressions need deadlocks its JIT, and the DRI
    // driver leaves allocations no suppression can name, so leaks are checked offscreen only.
    const QString asan = m_environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Any options already set are kept ahead of these, joined by a colon: "halt_on_error=1"
    // becomes "halt_on_error=1:intercept_strndup=0:…".
    m_environment.insert(QStringLiteral("ASAN_OPTIONS"),
                         (asan.isEmpty() ? QString() : asan + QLatin1Char(':'))
                             + QStringLiteral("intercept_strndup=0:fast_unwind_on_malloc=1:detect_leaks=0"));
    // The display number arrives on standard output, written once the server accepts clients.
    m_server = std::make_unique<BackgroundProcess>(
        xvfb,
        QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                    QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")},
        m_environment, QProcess::ForwardedErrorChannel);
    QProcess &server = m_server->process();
    QByteArray number;
    // Sixty seconds covers the whole wait, not each read.
    const QDeadlineTimer deadline(60000);
    // Output may come in pieces, so it is gathered until a full line arrives, the server exits or
    // the deadline passes.
    while (!number.contains('\n') && m_server->isRunning() && !deadline.hasExpired()) {
        server.waitForReadyRead(int(deadline.remainingTime()));
        number += server.readAllStandardOutput();
    }
    // Without a whole line `m_display` stays empty and isUp() reports false; the environment then
    // has no DISPLAY.
    if (!number.contains('\n'))
        return;
    // The server prints only the number, such as "3\n", which becomes ":3".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    m_environment.insert(QStringLiteral("DISPLAY"), m_display);
}

QByteArray XScreen::run(const QString &program, const QStringList &arguments) const
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(program, arguments);
    // A timeout, a crash or a nonzero exit all give an empty result, which callers read as nothing
    // found: no windows, a zero rectangle or a null image.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

QStringList XScreen::windows(const QString &windowClass) const
{
    QStringList ids;
    const QByteArray found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                             QStringLiteral("--class"), windowClass});
    // xdotool prints one window id a line; the blank piece after the final newline is skipped.
    for (const QByteArray &id : found.split('\n'))
        if (!id.trimmed().isEmpty())
            ids.append(QString::fromLatin1(id.trimmed()));
    return ids;
}

QRect XScreen::geometry(const QString &window) const
{
    const QByteArray shell =
        run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    QHash<QByteArray, int> values;
    // Lines look like "WIDTH=24"; keys missing from the output read as 0, so a failed query yields
    // an empty, invalid rectangle.
    for (const QByteArray &line : shell.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() == 2)
            values.insert(pair[0], pair[1].toInt());
    }
    return {values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT")};
}

QRect XScreen::trayIcon() const
{
    QRect icon;
    for (const QString &window : windows(QStringLiteral("quorvane"))) {
        const QRect rect = geometry(window);
        // Invalid and wide windows are passed over and the narrowest of the rest is kept: of
        // windows 24 and 1280 wide, the 24 one; with none left the result stays invalid.
        if (rect.isValid() && rect.width() < 100 && (!icon.isValid() || rect.width() < icon.width()))
            icon = rect;
    }
    return icon;
}

void XScreen::click(QPoint at) const
{
    // The coordinates are of the whole screen; the tool's result is not checked.
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                    QStringLiteral("click"), QStringLiteral("1")});
}

void XScreen::press(const QString &keys) const
{
    // --clearmodifiers lifts any held modifiers while the keys go in, and each space-separated
    // chord becomes its own argument.
    run(QStringLiteral("xdotool"),
        QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"), QStringLiteral("0")}
            + keys.split(u' ', Qt::SkipEmptyParts));
}

QImage XScreen::grab() const
{
    // On failure the empty output is shorter than any header, so the image is null.
    return xwdImage(run(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")}));
}

bool XScreen::save(const QString &name) const
{
    const QImage screen = grab();
    // A null grab fails without writing a file.
    return !screen.isNull() && screen.save(QDir::current().filePath(name));
}

bool XScreen::drawnAt(QPoint at) const
{
    const QImage screen = grab();
    // Only exact black counts as bare root; any other colour counts as drawn.
    return !screen.isNull() && screen.pixelColor(at) != QColor(Qt::black);
}
