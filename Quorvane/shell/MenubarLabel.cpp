// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/MenubarLabel.h"

#include "shell/AppearanceMonitor.h"
#include "kit/IconLoader.h"
#include "kit/TemplateIcon.h"

#include <QPixmap>
#include <QSystemTrayIcon>

MenubarLabel::MenubarLabel(IconLoader &icons)
    : m_icons(icons)
{
}

QColor MenubarLabel::tint(KitPalette::Scheme scheme)
{
    return KitPalette::primaryLabel(scheme);
}

bool MenubarLabel::usesFallback()
{
    // m_fallback is set only when drawing() first loads the art, so it is called here before the
    // flag is read.
    drawing();
    return m_fallback;
}

QImage MenubarLabel::image(KitPalette::Scheme scheme, qreal scale)
{
    const QByteArray &art = drawing();
    // The art is empty when neither the mark nor the fallback symbol loaded; then a transparent
    // image of size times scale is drawn, with that device pixel ratio so its logical size stays
    // size.
    if (art.isEmpty()) {
        QImage blank((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        blank.setDevicePixelRatio(scale);
        blank.fill(Qt::transparent);
        return blank;
    }
    // The template art is tinted with the scheme's primary label colour.
    return TemplateIcon::tinted(art, QSizeF(size), tint(scheme), scale);
}

QIcon MenubarLabel::icon(KitPalette::Scheme scheme)
{
    QIcon icon;
    // The tray picks the sharpest for its screen and centres it in its slot without enlarging it.
    for (const qreal scale : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(image(scheme, scale)));
    return icon;
}

void MenubarLabel::show(QSystemTrayIcon &tray, AppearanceMonitor &appearance)
{
    tray.setToolTip(name);
    tray.setIcon(icon(appearance.scheme()));
    // The icon is set again on every scheme change. The tray is the context, so the connection
    // ends with it, but this object and appearance must live as long as the tray does.
    QObject::connect(&appearance, &AppearanceMonitor::schemeChanged, &tray,
                     [this, &tray, &appearance] { tray.setIcon(icon(appearance.scheme())); });
}

const QByteArray &MenubarLabel::drawing()
{
    // The art is loaded once and cached, even when empty, so a missing icon is never looked up
    // again.
    if (!m_drawing) {
        std::optional<QByteArray> mark = m_icons.microIcon(markName);
        m_fallback = !mark;
        // When the mark is missing, the fallback symbol is used; if that is missing too, the
        // cached art is an empty array.
        m_drawing = mark ? std::move(*mark) : m_icons.microIcon(fallbackSymbol).value_or(QByteArray());
    }
    return *m_drawing;
}
