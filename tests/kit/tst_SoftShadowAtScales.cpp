// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "PaintedTwin.h"
#include "kit/SoftShadow.h"
#include "support/DrawingCopy.h"
#include "support/XScreen.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Set in the environment of the copy of this program that draws.
constexpr char kDrawAt[] = "QUORVANE_SHADOW_SCALE";
// Every place and size below is a whole number of device pixels at each scale tried (a multiple
// of four points), so the shadow and its twin fall on the pixel grid alike.
constexpr int kMargin = 4;
constexpr QSize kShadow(200, 236);

/// The drawing copy: shows a dialog's shadow beside its twin painted whole, grabs them and
/// compares them pixel for pixel. The verdict is the exit status (0 when alike), the reason goes
/// to standard error.
int drawAndCompare(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const double scale = qEnvironmentVariable(kDrawAt).toDouble();
    QQuickWindow window;
    // Grey, so that a shadow's faintest rows still show on it.
    window.setColor(QColor(128, 128, 160));
    window.setGeometry(0, 0, 3 * kMargin + 2 * kShadow.width(), 2 * kMargin + kShadow.height());
    SoftShadow shadow(window.contentItem());
    shadow.setPosition({kMargin, kMargin});
    shadow.setSize(kShadow);
    shadow.setBlur(24);
    shadow.setRadius(18);
    shadow.setColor(QColor(0, 0, 0, 77));
    PaintedTwin twin(shadow, window.contentItem());
    twin.setPosition({2 * kMargin + kShadow.width(), kMargin});
    twin.setSize(kShadow);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never exposed\n");
        return 1;
    }
    const QImage shot = window.grabWindow().convertToFormat(QImage::Format_ARGB32);
    const bool software = qEnvironmentVariable("QT_QUICK_BACKEND") == u"software"_s;
    if (window.rendererInterface()->graphicsApi()
        != (software ? QSGRendererInterface::Software : QSGRendererInterface::OpenGL)) {
        std::fprintf(stderr, "the scene graph does not draw with %s here\n", software ? "software" : "OpenGL");
        return DrawingCopy::kOtherRenderer;
    }
    if (!qFuzzyCompare(window.effectiveDevicePixelRatio(), scale)) {
        std::fprintf(stderr, "drawn at scale %g, not %g\n", window.effectiveDevicePixelRatio(), scale);
        return 1;
    }
    const QRect drawn(QPoint(qRound(kMargin * scale), qRound(kMargin * scale)), kShadow * scale);
    const int offset = qRound((kMargin + kShadow.width()) * scale);
    const QString rows = DrawingCopy::rowsDiffering(shot, drawn, offset, 0);
    if (rows.isEmpty())
        return 0;
    std::fprintf(stderr, "at scale %g the shadow differs from its twin in device rows %s\n", scale, qPrintable(rows));
    return 1;
}

} // namespace

// A dialog's shadow shows the very pixels a painted item painting it draws, under the software
// renderer and under OpenGL, at the desktop's scales: a picture placed half a pixel off, or
// stretched, blurs or shifts the shadow. The scale is read once, when a program starts, so each
// is drawn by a copy of this program of its own; OpenGL on a private X server with Mesa's GL.
class tst_SoftShadowAtScales : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_screen = std::make_unique<XScreen>(); }

    void showsThePixelsOfTheWholePicture_data()
    {
        QTest::addColumn<bool>("software");
        QTest::addColumn<QString>("scale");
        for (const bool software : {true, false}) {
            for (const char *scale : {"1", "1.25", "1.5", "1.75", "2"})
                QTest::addRow("%s at %s", software ? "software" : "OpenGL", scale) << software << QString::fromLatin1(scale);
        }
    }

    void showsThePixelsOfTheWholePicture()
    {
        QFETCH(bool, software);
        QFETCH(QString, scale);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (software) {
            environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
            environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
        } else {
            if (!m_screen->isUp())
                QSKIP("needs Xvfb and xdotool for a private X server with GL");
            environment = m_screen->environment();
            environment.remove(u"QT_QUICK_BACKEND"_s);
            environment.insert(u"QSG_RHI_BACKEND"_s, u"opengl"_s);
        }
        const DrawingCopy copy = DrawingCopy::run(environment, kDrawAt, scale);
        if (copy.ended && copy.status == DrawingCopy::kOtherRenderer)
            QSKIP(qPrintable(u"needs that renderer: "_s + QString::fromLocal8Bit(copy.said)));
        QVERIFY2(copy.ended && copy.status == 0, copy.said.constData());
    }

private:
    // Only OpenGL needs the X server; the software renderer draws offscreen.
    std::unique_ptr<XScreen> m_screen;
};

int main(int argc, char **argv)
{
    return DrawingCopy::main<tst_SoftShadowAtScales>(argc, argv, kDrawAt, drawAndCompare);
}

#include "tst_SoftShadowAtScales.moc"
