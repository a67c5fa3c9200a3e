// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "kit/PaintedPicture.h"

#include <QQuickPaintedItem>

/// The way the rims and shadows were drawn before: a painted item painting the same picture, whole.
class PaintedTwin : public QQuickPaintedItem
{
public:
    PaintedTwin(PaintedPicture &picture, QQuickItem *parent)
        : QQuickPaintedItem(parent)
        , m_picture(picture)
    {
        setAntialiasing(picture.antialiasing());
    }
    void paint(QPainter *painter) override { m_picture.paint(painter); }

private:
    PaintedPicture &m_picture;
};
