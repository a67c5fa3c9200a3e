// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/TemplateIcon.h"

#include "kit/IconLoader.h"
#include "kit/KitServices.h"

#include <QPainter>
#include <QQmlInfo>
#include <QQuickWindow>

TemplateIcon::TemplateIcon(QQuickItem *parent)
    : PaintedPicture(parent)
{
    setAntialiasing(true);
}

void TemplateIcon::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    emit kindChanged();
    reload();
}

void TemplateIcon::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
    reload();
}

void TemplateIcon::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    redraw();
}

void TemplateIcon::componentComplete()
{
    PaintedPicture::componentComplete();
    reload();
}

void TemplateIcon::reload()
{
    // Until the engine has made the item there is no engine to ask.
    if (!isComponentComplete())
        return;
    const KitServices *services = KitServices::of(this);
    std::optional<QByteArray> drawing;
    m_drawing.reset();
    if (!services) {
        qmlWarning(this) << "no icon loader: the engine's owner makes KitServices before loading views";
    } else {
        IconLoader &loader = services->icons();
        switch (m_kind) {
        case Kind::Micro:
            drawing = m_name.isEmpty() ? std::nullopt : loader.microIcon(m_name);
            break;
        case Kind::Large:
            drawing = m_name.isEmpty() ? std::nullopt : loader.largeIcon(m_name);
            break;
        case Kind::Wordmark:
            drawing = loader.wordmark();
            break;
        }
        if (drawing)
            m_drawing = loader.parsed(*drawing);
    }
    emit drawingChanged();
    redraw();
}

QImage TemplateIcon::tinted(const QByteArray &drawing, QSizeF box, const QColor &color, qreal scale)
{
    return TintedDrawing::render(ParsedDrawing(drawing), box, color, scale);
}

void TemplateIcon::paint(QPainter *painter)
{
    if (!m_drawing || width() <= 0 || height() <= 0)
        return;
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QRectF(0, 0, width(), height()), TintedDrawing::render(*m_drawing, size(), m_color, scale));
}
