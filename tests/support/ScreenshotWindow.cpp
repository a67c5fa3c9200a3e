// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "ScreenshotWindow.h"

#include "kit/KitEnvironment.h"
#include "kit/KitServices.h"
#include "platform/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

// `icons` is declared before `engine`, so it is built first and is ready when the kit's services
// are made over both.
KitEngine::KitEngine()
    : icons(resourceBundle().directory())
{
    new KitServices(engine, icons);
}

ScreenshotWindow::ScreenshotWindow(QQmlEngine &engine, KitPalette::Scheme scheme)
    : m_engine(engine)
    , m_scheme(scheme)
{
    // Each scheme gets its own backdrop, a dark grey for Dark and a pale blue otherwise.
    setBackdrop(scheme == KitPalette::Scheme::Dark ? QColor(40, 44, 52) : QColor(200, 214, 230));
}

ScreenshotWindow::~ScreenshotWindow()
{
    unload();
}

void ScreenshotWindow::setBackdrop(const QColor &colour)
{
    m_window.setColor(colour);
}

QQuickItem *ScreenshotWindow::load(const QUrl &source, const QVariantMap &properties)
{
    QQmlComponent type(&m_engine, source);
    return create(type, properties);
}

QQuickItem *ScreenshotWindow::load(const QByteArray &qml, const QUrl &url, const QVariantMap &properties)
{
    QQmlComponent type(&m_engine);
    // The URL given with the text is what relative imports and names resolve against.
    type.setData(qml, url);
    return create(type, properties);
}

QQuickItem *ScreenshotWindow::create(QQmlComponent &type, const QVariantMap &properties)
{
    // The earlier scene is removed and the errors cleared before anything is checked. A failed
    // load therefore leaves no scene and only the new reason.
    unload();
    m_errors.clear();
    if (!type.isReady()) {
        m_errors = type.errorString();
        return nullptr;
    }
    // The kit's singleton exists only once a scene has imported the kit; the scheme must be set
    // before the scene is made, or its first frame fades from the other scheme's colours.
    m_environment = m_engine.singletonInstance<KitEnvironment *>(qmlTypeId("Quorvane.Kit", 1, 0, "KitEnvironment"));
    if (!m_environment) {
        m_errors = QStringLiteral("%1 does not import Quorvane.Kit, so it has no colour scheme to set.")
                       .arg(type.url().toDisplayString());
        return nullptr;
    }
    // The scheme is set before the scene is created. Reduce-motion is set only when the test chose
    // a value.
    m_environment->setScheme(m_scheme);
    if (m_reduceMotion)
        m_environment->setReduceMotion(*m_reduceMotion);
    m_root.reset(type.createWithInitialProperties(properties));
    m_item = qobject_cast<QQuickItem *>(m_root.get());
    // A null root means creation failed, so the component's own errors are reported. A root that
    // is not an Item is destroyed at once.
    if (!m_item) {
        m_errors = m_root ? QStringLiteral("%1 is not an Item, so there is nothing to draw.").arg(type.url().toDisplayString())
                          : type.errorString();
        m_root.reset();
        return nullptr;
    }
    // Parenting to the window's content item is what makes the scene draw in the window.
    m_item->setParentItem(m_window.contentItem());
    return m_item;
}

void ScreenshotWindow::unload()
{
    // The window's content item would delete the scene along with itself: take it out first.
    if (m_item)
        m_item->setParentItem(nullptr);
    // Clearing `m_item` before resetting `m_root` keeps `item()` from pointing at a destroyed
    // scene.
    m_item = nullptr;
    m_root.reset();
}

bool ScreenshotWindow::show()
{
    if (!m_item) {
        m_errors = QStringLiteral("There is no scene to show.");
        return false;
    }
    // The item's size is truncated to whole pixels; for example, 320.7 × 200.2 shows the window at
    // 320 × 200.
    return show(QSize(int(m_item->width()), int(m_item->height())));
}

bool ScreenshotWindow::show(QSize size)
{
    m_window.resize(size);
    m_window.show();
    // Without an exposed window, the grabs taken later would draw nothing.
    if (!QTest::qWaitForWindowExposed(&m_window)) {
        m_errors = QStringLiteral("The window never came on screen.");
        return false;
    }
    return true;
}

namespace {

QImage settledGrab(QQuickWindow &window)
{
    // The glass tints apply once the event that set them has been handled: let them, then
    // draw the frame.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return window.grabWindow();
}

} // namespace

QImage ScreenshotWindow::grab()
{
    return settledGrab(m_window);
}

int ScreenshotWindow::showsThrough(QQuickWindow &window, const QRect &area)
{
    // A pixel that stays the same over both backdrops is covered by the scene. For example, a 10 ×
    // 10 area that is fully opaque gives 0, and a fully transparent one gives 100.
    const auto grabOver = [&window, &area](const QColor &backdrop) {
        window.setColor(backdrop);
        return settledGrab(window).copy(area);
    };
    const QColor backdrop = window.color();
    const QImage overBlack = grabOver(Qt::black);
    const QImage overWhite = grabOver(Qt::white);
    // The original backdrop is put back so later grabs look as before.
    window.setColor(backdrop);
    int through = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x)
            through += overBlack.pixel(x, y) != overWhite.pixel(x, y);
    }
    return through;
}

bool ScreenshotWindow::save(const QString &stem)
{
    const QImage image = grab();
    if (image.isNull()) {
        m_errors = QStringLiteral("The window drew nothing for %1.").arg(stem);
        return false;
    }
    // For example, the stem "panel" in the Dark scheme gives "panel-dark.png".
    const QString file = pictureFile(QStringLiteral("%1-%2.png").arg(stem, schemeName(m_scheme)));
    if (!image.save(file)) {
        m_errors = QStringLiteral("Could not write %1.").arg(file);
        return false;
    }
    return true;
}

QString ScreenshotWindow::schemeName(KitPalette::Scheme scheme)
{
    return scheme == KitPalette::Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
}

QString ScreenshotWindow::pictureFile(const QString &name)
{
    // The folder above the one that holds the test binary.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../") + name);
}
