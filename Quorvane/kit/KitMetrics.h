// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The corner radii the kit's views share, so that every card, menu and field of a kind
 * rounds alike, and the width of the focus ring that follows them.
 */
class KitMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    /// The panel's window.
    Q_PROPERTY(qreal panelRadius READ panelRadius CONSTANT)
    /// Cards, the release notes and the toast.
    Q_PROPERTY(qreal cardRadius READ cardRadius CONSTANT)
    /// Popovers and the date picker's sheet.
    Q_PROPERTY(qreal popoverRadius READ popoverRadius CONSTANT)
    /// A dialog's card.
    Q_PROPERTY(qreal dialogRadius READ dialogRadius CONSTANT)
    /// Fields, card links, the log's well and the tabs' content card.
    Q_PROPERTY(qreal controlRadius READ controlRadius CONSTANT)
    /// Menus and the boxes set into a form.
    Q_PROPERTY(qreal menuRadius READ menuRadius CONSTANT)
    /// A menu's highlighted row and a checkbox's box.
    Q_PROPERTY(qreal highlightRadius READ highlightRadius CONSTANT)
    /// The width of the keyboard's focus ring, which lies outside the control it marks.
    Q_PROPERTY(qreal focusRingWidth READ focusRingWidth CONSTANT)
    /// The gap between a control's edge and its focus ring, which keeps the ring apart from a
    /// control filled with the accent.
    Q_PROPERTY(qreal focusRingGap READ focusRingGap CONSTANT)
    /// The gap between a frameless field's text and its focus ring, which the ring would
    /// otherwise touch, with nothing of the field's own between them.
    Q_PROPERTY(qreal textRingGap READ textRingGap CONSTANT)

public:
    using QObject::QObject;

    static constexpr qreal panelRadius() { return 16; }
    static constexpr qreal cardRadius() { return 12; }
    static constexpr qreal popoverRadius() { return 10; }
    static constexpr qreal dialogRadius() { return 10; }
    static constexpr qreal controlRadius() { return 9; }
    static constexpr qreal menuRadius() { return 8; }
    static constexpr qreal highlightRadius() { return 4; }
    static constexpr qreal focusRingWidth() { return 3; }
    static constexpr qreal focusRingGap() { return 1; }
    static constexpr qreal textRingGap() { return 4; }
};
