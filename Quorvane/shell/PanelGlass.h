// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "kit/KitPalette.h"
#include "kit/PaintedPicture.h"

#include <QtQml/qqmlregistration.h>

/**
 * @brief The glass behind the whole panel, warmed by the accent gradient (`PanelLook::glass`),
 * inside its 16-point corners: painted once per size and scheme, then drawn as one picture.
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

signals:
    void schemeChanged();

private:
    KitPalette::Scheme m_scheme = KitPalette::Scheme::Light;
};
