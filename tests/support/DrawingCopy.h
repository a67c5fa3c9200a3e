// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

#include <chrono>

class QImage;
class QRect;

/**
 * @brief A copy of the running test program that draws one scene and says by its exit status
 * whether it looked right (0), and why not in its output.
 *
 * A Qt program reads its scale and its renderer once, at its start: rows of a test that draw at
 * other scales or with another renderer each need a program of their own. So does a scene that
 * may never give the test its turn back (a view caught in a loop), which only a process of its
 * own lets the test stop.
 */
struct DrawingCopy
{
    /// The exit status of a copy whose window is not drawn by the renderer it was asked for.
    static constexpr int kOtherRenderer = 77;

    /// Runs this program again in `environment`, drawing at `scale` with `variable` set to it, to
    /// its end or for two minutes at the most.
    [[nodiscard]] static DrawingCopy run(QProcessEnvironment environment, const char *variable, const QString &scale);
    /// Runs this program again in `environment` with `variable` set to `value`, to its end or for
    /// `limit` at the most: a copy still running then is ended, and `ended` stays false.
    [[nodiscard]] static DrawingCopy run(QProcessEnvironment environment, const char *variable, const QString &value,
                                         std::chrono::milliseconds limit);

    /// The device rows of `shot` in which a pixel in `left` differs from the one `offset` pixels to
    /// its right by more than `tolerance` levels in a colour channel, listed for a message; empty
    /// when the two halves are alike.
    [[nodiscard]] static QString rowsDiffering(const QImage &shot, const QRect &left, int offset, int tolerance);

    /// The main() of a test that draws in copies: a copy (`variable` set in its environment) draws
    /// with `draw`, the test itself runs the slots of a `Test`.
    template<typename Test>
    static int main(int argc, char **argv, const char *variable, int (*draw)(int, char **))
    {
        if (qEnvironmentVariableIsSet(variable))
            return draw(argc, argv);
        QCoreApplication application(argc, argv);
        Test test;
        return QTest::qExec(&test, argc, argv);
    }

    /// Whether the copy ran to its end by itself (not crashed, not cut off).
    bool ended = false;
    int status = -1;
    /// What it wrote to standard output and standard error.
    QByteArray said;
};
