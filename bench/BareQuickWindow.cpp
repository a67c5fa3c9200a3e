// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// The baseline the panel's footprint is measured against: a bare QQuickView of the same Qt and
// about the panel's size, with one line of text. It says "frame" on standard error after the
// first frame of each showing, and a line "toggle" on standard input hides or shows it, as the
// application's panel logs its frames and answers the bus's toggle.
#include <QFile>
#include <QGuiApplication>
#include <QQuickView>
#include <QSocketNotifier>

#include <atomic>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/bare/BareWindow.qml")));

    // Set on each showing, taken by the first frame after it (on the render thread).
    std::atomic<bool> awaitingFrame = false;
    QObject::connect(&view, &QWindow::visibleChanged, &view, [&awaitingFrame](bool visible) {
        if (visible)
            awaitingFrame = true;
    });
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&awaitingFrame] {
            if (awaitingFrame.exchange(false))
                std::fprintf(stderr, "frame\n");
        },
        Qt::DirectConnection);

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    QSocketNotifier commands(0, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &view, [&view, &input, &commands] {
        const QByteArray line = input.readLine().trimmed();
        if (line.isEmpty() && input.atEnd())
            commands.setEnabled(false);
        else if (line == "toggle")
            view.setVisible(!view.isVisible());
    });
    view.show();
    return QGuiApplication::exec();
}
