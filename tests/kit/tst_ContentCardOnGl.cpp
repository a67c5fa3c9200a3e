// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/DrawingCopy.h"
#include "support/XScreen.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QtMath>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef QUORVANE_STATIC_QML_MODULES
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
#endif

using namespace Qt::StringLiterals;

namespace {

// Set in the environment of the copy of this program that draws.
constexpr char kDrawAt[] = "QUORVANE_CONTENT_CARD_SCALE";
// GL interpolates a gradient's colours per pixel, and the same row of the ground may round a level
// apart at two places, and the fill's blend a level more; a row of the card left out differs by
// tens of levels.
constexpr int kTolerance = 4;
// The card's fill.
constexpr double kFillAlpha = 0.28;

// A tall card at y 7 over a gradient, on the right, beside the bare gradient on the left. The
// right half starts 224 points in, a whole number of device pixels at every scale tried, so the
// two halves fall on the pixel grid alike; the window fits a 1280×800 screen at the largest scale.
// The card's edges fall at a fraction of a device pixel at each fractional scale.
const QByteArray kScene = R"(
import QtQuick
import Quorvane.Kit

Window {
    x: 0
    y: 0
    width: 424
    height: 440
    color: "black"

    component Ground: Rectangle {
        width: 200
        height: 440
        gradient: Gradient {
            GradientStop { position: 0; color: "#3060a0" }
            GradientStop { position: 1; color: "#e0a040" }
        }
    }

    Ground {}

    Ground {
        x: 224
        ContentCard {
            x: 7
            y: 7
            width: 186
            height: 420
            radius: 9
            color: Qt.rgba(1, 1, 1, 0.28)
            shadowColor: Qt.rgba(0, 0, 0, 0.13)
        }
    }
}
)";

/// The device rows of `shot`, wholly inside the card drawn at `scale`, whose middle pixel is not
/// the card's fill over the bare ground beside it, listed for a message.
QString rowsWithoutTheCard(const QImage &shot, double scale)
{
    const int x = qRound(100 * scale);
    const int offset = qRound(224 * scale);
    QStringList rows;
    for (int y = qCeil(7 * scale); y < qFloor(427 * scale); ++y) {
        const QRgb ground = shot.pixel(x, y);
        const QRgb card = shot.pixel(x + offset, y);
        const auto apart = [](int under, int drawn) {
            return std::abs(qRound(under * (1 - kFillAlpha) + 255 * kFillAlpha) - drawn);
        };
        if (std::max({apart(qRed(ground), qRed(card)), apart(qGreen(ground), qGreen(card)),
                      apart(qBlue(ground), qBlue(card))})
            > kTolerance)
            rows.append(QString::number(y));
    }
    return rows.join(u", ");
}

/// The drawing copy: shows the scene, grabs it into the build folder for a person to look at and
/// checks every row of the card. The verdict is the exit status (0 when right), the reason goes
/// to standard error.
int drawAndCompare(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const double scale = qEnvironmentVariable(kDrawAt).toDouble();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        std::fprintf(stderr, "the scene did not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "the window was never exposed\n");
        return 1;
    }
    const QImage shot = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
    if (window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) {
        std::fprintf(stderr, "the scene graph does not draw with OpenGL here\n");
        return DrawingCopy::kOtherRenderer;
    }
    if (!qFuzzyCompare(window->effectiveDevicePixelRatio(), scale)) {
        std::fprintf(stderr, "drawn at scale %g, not %g\n", window->effectiveDevicePixelRatio(), scale);
        return 1;
    }
    shot.save(QDir(QCoreApplication::applicationDirPath())
                  .filePath(u"../content-card-gl-%1.png"_s.arg(qEnvironmentVariable(kDrawAt))));
    const QString rows = rowsWithoutTheCard(shot, scale);
    if (!rows.isEmpty()) {
        std::fprintf(stderr, "at scale %g the card is missing from device rows %s\n", scale, qPrintable(rows));
        return 1;
    }
    return 0;
}

} // namespace

// The content card under OpenGL at the desktop's scales shows its fill in every row, its edges at a
// fraction of a device pixel included. The scale is read once, when a program starts, so each is
// drawn by a copy of this program of its own, on a private X server with Mesa's GL.
class tst_ContentCardOnGl : public QObject
{
    Q_OBJECT

    std::unique_ptr<XScreen> m_screen;

private slots:
    void initTestCase()
    {
        m_screen = std::make_unique<XScreen>();
        if (!m_screen->isUp())
            QSKIP("needs Xvfb and xdotool for a private X server with GL");
    }

    void showsEveryRowOfTheCard_data()
    {
        QTest::addColumn<QString>("scale");
        for (const char *scale : {"1", "1.25", "1.5", "1.75"})
            QTest::newRow(scale) << QString::fromLatin1(scale);
    }

    void showsEveryRowOfTheCard()
    {
        QFETCH(QString, scale);
        QProcessEnvironment environment = m_screen->environment();
        environment.remove(u"QT_QUICK_BACKEND"_s);
        environment.insert(u"QSG_RHI_BACKEND"_s, u"opengl"_s);
        const DrawingCopy copy = DrawingCopy::run(environment, kDrawAt, scale);
        QVERIFY2(copy.ended, copy.said.constData());
        if (copy.status == DrawingCopy::kOtherRenderer)
            QSKIP(qPrintable(u"needs OpenGL on the private X server: "_s + QString::fromLocal8Bit(copy.said)));
        QVERIFY2(copy.status == 0, copy.said.constData());
    }
};

int main(int argc, char **argv)
{
    return DrawingCopy::main<tst_ContentCardOnGl>(argc, argv, kDrawAt, drawAndCompare);
}

#include "tst_ContentCardOnGl.moc"
