// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/AppearanceMonitor.h"

#include "foundation/Notifying.h"
#include "kit/KitEnvironment.h"
#include "platform/AppearancePortal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

AppearanceMonitor::AppearanceMonitor(AppearancePortal &portal, std::function<bool()> paletteIsDark, QObject *parent)
    : QObject(parent)
    , m_portal(portal)
    , m_paletteIsDark(std::move(paletteIsDark))
{
    // The initial values are read here without emitting any signal, so the getters are valid as
    // soon as construction ends.
    m_scheme = colorScheme(m_portal.prefersDark(), m_paletteIsDark());
    // If the portal gives no answer, motion is treated as not reduced.
    m_reduceMotion = m_portal.animationsOff().value_or(false);
    connect(&m_portal, &AppearancePortal::changed, this, &AppearanceMonitor::update);
    // Qt 6.4 has no colour-scheme hint; a desktop theme that switches reaches the application as
    // a new palette, announced to the application object.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

void AppearanceMonitor::applyTo(KitEnvironment &kit)
{
    // Pushes both values each time. With `kit` as the connection context, the links below end when
    // `kit` is destroyed.
    const auto follow = [this, &kit] {
        kit.setScheme(m_scheme);
        kit.setReduceMotion(m_reduceMotion);
    };
    follow();
    connect(this, &AppearanceMonitor::schemeChanged, &kit, follow);
    connect(this, &AppearanceMonitor::reduceMotionChanged, &kit, follow);
}

bool AppearanceMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // Only a palette change on the application object triggers a recheck. The event is always
    // passed on, never consumed.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
        update();
    return QObject::eventFilter(watched, event);
}

KitPalette::Scheme AppearanceMonitor::colorScheme(std::optional<bool> prefersDark, bool paletteIsDark)
{
    // The portal's answer wins whenever it exists. For example, a portal answer of false with a
    // dark palette gives Light; no portal answer with a dark palette gives Dark.
    return prefersDark.value_or(paletteIsDark) ? KitPalette::Scheme::Dark : KitPalette::Scheme::Light;
}

bool AppearanceMonitor::applicationPaletteIsDark()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // `QColor::lightness()` runs from 0 to 255, so a window colour below the midpoint of 128
    // counts as dark.
    return window.lightness() < 128;
}

void AppearanceMonitor::update()
{
    // Both values are recomputed from the portal and palette. Each signal fires only when its
    // value actually changes.
    assignNotifying(this, m_scheme, colorScheme(m_portal.prefersDark(), m_paletteIsDark()),
                    &AppearanceMonitor::schemeChanged);
    assignNotifying(this, m_reduceMotion, m_portal.animationsOff().value_or(false),
                    &AppearanceMonitor::reduceMotionChanged);
}
