// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "kit/KitPalette.h"
#include "kit/PaintedPicture.h"

#include <QtQml/qqmlregistration.h>

/**
 * @brief The glass behind the whole panel, warmed by the accent gradient (`PanelLook::glass`),
 * inside its 16-point corners: painted once per size and scheme, then copied onto every frame.
 *
 * The software renderer fills a rounded rectangle with a gradient as a path on every frame that
 * repaints the window, and the raster engine hands a fill that tall to its worker threads, whose
 * waking costs more than the fill. A picture drawn at whole pixels and unsmoothed is one plain copy
 * on the calling thread. It paints what that rectangle painted: the same gradient down its height
 * and the same unantialiased corners. Its rows change colour only within its corners, so it keeps
 * those two sides and one column between them.
 */
class PanelGlass : public PaintedPicture
{
    Q_OBJECT
    QML_ELEMENT

    /// The colour scheme.
    Q_PROPERTY(KitPalette::Scheme scheme READ scheme WRITE setScheme NOTIFY schemeChanged)

public:
    /// The panel's corner radius, in points.
    static constexpr qreal kRadius = 16;

    explicit PanelGlass(QQuickItem *parent = nullptr);

    [[nodiscard]] KitPalette::Scheme scheme() const { return m_scheme; }
    void setScheme(KitPalette::Scheme scheme);

    void paint(QPainter *painter) override;

protected:
    [[nodiscard]] qreal sideWidth() const override;

signals:
    void schemeChanged();

private:
    KitPalette::Scheme m_scheme = KitPalette::Scheme::Light;
};
