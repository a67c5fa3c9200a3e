// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/DrawingCopy.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

using namespace std::chrono_literals;

DrawingCopy DrawingCopy::run(QProcessEnvironment environment, const char *variable, const QString &scale)
{
    // The scale is set both as Qt's scale factor and under `variable`, so the copy draws at it and
    // also knows which scale it was given.
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    return run(environment, variable, scale, 2min);
}

DrawingCopy DrawingCopy::run(QProcessEnvironment environment, const char *variable, const QString &value,
                             std::chrono::milliseconds limit)
{
    environment.insert(QString::fromLatin1(variable), value);
    QProcess drawing;
    drawing.setProcessEnvironment(environment);
    drawing.setProcessChannelMode(QProcess::MergedChannels);
    // The copy is this same test binary, started without arguments; the variable in its
    // environment is what sends it to the drawing branch of main().
    drawing.start(QCoreApplication::applicationFilePath(), {});
    DrawingCopy copy;
    // `ended` is true only if the copy finished within `limit` and did not crash; a copy that
    // timed out stays false.
    copy.ended = drawing.waitForFinished(int(limit.count())) && drawing.exitStatus() == QProcess::NormalExit;
    // A copy still running at the limit is killed and waited on, so the exit code and output below
    // come from a process that has stopped.
    if (drawing.state() != QProcess::NotRunning) {
        drawing.kill();
        drawing.waitForFinished();
    }
    copy.status = drawing.exitCode();
    copy.said = drawing.readAll();
    return copy;
}

QString DrawingCopy::rowsDiffering(const QImage &shot, const QRect &left, int offset, int tolerance)
{
    QStringList rows;
    for (int y = left.top(); y <= left.bottom(); ++y) {
        for (int x = left.left(); x <= left.right(); ++x) {
            const QRgb a = shot.pixel(x, y);
            // The pixel `offset` to the right must also lie inside `shot`; with offset 10, column
            // 3 is compared with column 13.
            const QRgb b = shot.pixel(x + offset, y);
            if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))})
                > tolerance) {
                rows.append(QString::number(y));
                // One differing pixel is enough to list a row, so each row appears at most once
                // and in top-to-bottom order.
                break;
            }
        }
    }
    return rows.join(u", ");
}
