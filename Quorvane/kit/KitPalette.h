// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The colours the kit's views share, in light and dark pairs.
 *
 * View colours are white or black with an opacity; the stand-ins for the desktop's system colours
 * (red, orange, green, label levels) are fixed here so every view agrees on them.
 */
class KitPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    /// The fill of a glass card under its rim: black at 0.08.
    Q_PROPERTY(QColor cardFill READ cardFill CONSTANT)
    /// Text and marks on the accent: a highlighted menu row, a chosen day, a ticked box, a switch's knob.
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    /// The well a log is set in: black at 0.12.
    Q_PROPERTY(QColor wellFill READ wellFill CONSTANT)
    /// The shade at the top of a scrolled list: black at 0.06.
    Q_PROPERTY(QColor scrollShade READ scrollShade CONSTANT)
    /// The connecting pill, dark in both schemes: its capsule, edge, text and dimmer close glyph.
    Q_PROPERTY(QColor hudFill READ hudFill CONSTANT)
    Q_PROPERTY(QColor hudEdge READ hudEdge CONSTANT)
    Q_PROPERTY(QColor hudText READ hudText CONSTANT)
    Q_PROPERTY(QColor hudSecondaryText READ hudSecondaryText CONSTANT)
    /// The tick on the connecting pill's green disc.
    Q_PROPERTY(QColor hudTick READ hudTick CONSTANT)
    /// The dimming behind a dialog, black; the dialog's style sets its opacity.
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    /// The shadow under a dialog's card: black at 0.3.
    Q_PROPERTY(QColor dialogShadow READ dialogShadow CONSTANT)
    /// The shadow under a dialog's crest: black at 0.25.
    Q_PROPERTY(QColor crestShadow READ crestShadow CONSTANT)

public:
    /// The colour scheme a view draws in.
    enum class Scheme { Light, Dark };
    Q_ENUM(Scheme)

    using QObject::QObject;

    /// Text and icon colour: black at 0.75 (light), white at 0.88 (dark).
    Q_INVOKABLE static QColor ink(KitPalette::Scheme scheme);
    /// The accent of the product.
    Q_INVOKABLE static QColor brand(KitPalette::Scheme scheme);
    /// Large icons: ink at 0.35 (light), white at 0.35 (dark).
    Q_INVOKABLE static QColor mutedIcon(KitPalette::Scheme scheme);
    /// Underlined links and brand-toned card links.
    Q_INVOKABLE static QColor linkText(KitPalette::Scheme scheme);
    Q_INVOKABLE static QColor systemRed(KitPalette::Scheme scheme);
    Q_INVOKABLE static QColor systemOrange(KitPalette::Scheme scheme);
    Q_INVOKABLE static QColor systemGreen(KitPalette::Scheme scheme);
    /// The primary, secondary and tertiary levels of the inherited foreground.
    Q_INVOKABLE static QColor primaryLabel(KitPalette::Scheme scheme);
    Q_INVOKABLE static QColor secondaryLabel(KitPalette::Scheme scheme);
    Q_INVOKABLE static QColor tertiaryLabel(KitPalette::Scheme scheme);
    /// The panel's body, nearly opaque, that its glass darkens; there is no desktop blur to show through.
    Q_INVOKABLE static QColor panelBase(KitPalette::Scheme scheme);
    /// The panel's body under its glass's light darkening (black at 0.06), as one colour, so the
    /// glass costs the software renderer one layer instead of two on every whole-window frame.
    Q_INVOKABLE static QColor panelGlass(KitPalette::Scheme scheme);
    /// The panel's body made whole, for what floats over the panel's views (menus, popovers and
    /// dialog cards): through the body's own translucency their text would read behind, sharp,
    /// where the platform's material would have blurred it; a dialog's scrim only dims it.
    Q_INVOKABLE static QColor popoverFill(KitPalette::Scheme scheme);
    /// The edge of the toast over the panel.
    Q_INVOKABLE static QColor toastEdge(KitPalette::Scheme scheme);
    /// A box tinted with the accent, and its edge.
    Q_INVOKABLE static QColor brandWash(KitPalette::Scheme scheme);
    Q_INVOKABLE static QColor brandEdge(KitPalette::Scheme scheme);
    /// The ring around the control the keyboard is on: the accent, strong enough to stand out
    /// from the panel's body and a card on it.
    Q_INVOKABLE static QColor focusRing(KitPalette::Scheme scheme);
    /// The colour with its own opacity multiplied by the factor.
    Q_INVOKABLE static QColor faded(const QColor &color, qreal factor);
    /// The colour's red, green and blue at this opacity, whatever its own: a tint of a colour.
    Q_INVOKABLE static QColor withAlpha(const QColor &color, qreal alpha);

    [[nodiscard]] static QColor cardFill() { return grey(0, 0.08); }
    [[nodiscard]] static QColor onAccent() { return grey(1, 1); }
    [[nodiscard]] static QColor wellFill() { return grey(0, 0.12); }
    [[nodiscard]] static QColor scrollShade() { return grey(0, 0.06); }
    [[nodiscard]] static QColor hudFill() { return grey(0, 0.82); }
    [[nodiscard]] static QColor hudEdge() { return grey(1, 0.16); }
    [[nodiscard]] static QColor hudText() { return grey(1, 1); }
    [[nodiscard]] static QColor hudSecondaryText() { return grey(1, 0.7); }
    [[nodiscard]] static QColor hudTick() { return grey(0, 1); }
    [[nodiscard]] static QColor scrim() { return grey(0, 1); }
    [[nodiscard]] static QColor dialogShadow() { return grey(0, 0.3); }
    [[nodiscard]] static QColor crestShadow() { return grey(0, 0.25); }

    /// A grey level with an alpha, both 0…1.
    [[nodiscard]] static QColor grey(qreal white, qreal alpha);
    /// sRGB components with an alpha, all 0…1.
    [[nodiscard]] static QColor rgb(qreal red, qreal green, qreal blue, qreal alpha = 1.0);
    /// The one colour that looks like `top` drawn over `bottom` (source-over).
    [[nodiscard]] static QColor over(const QColor &top, const QColor &bottom);
};
