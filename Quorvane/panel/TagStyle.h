// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "kit/KitPalette.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The colours of the project card's pills: orange for a warning, the brand violet for a
 * prominent pill, ink otherwise, each on a capsule of its own colour that deepens under the pointer.
 *
 * A pill keeps one, bound to its face, its hover and the scheme, and reads the colours as
 * properties: a refresh flips every card's pills, and colours worked out here cost the script
 * engine nothing, where a method call from each binding would allocate at every flip.
 */
class TagStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool warning READ warning WRITE setWarning NOTIFY foregroundChanged FINAL)
    Q_PROPERTY(bool prominentBrand READ prominentBrand WRITE setProminentBrand NOTIFY foregroundChanged FINAL)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY backgroundChanged FINAL)
    Q_PROPERTY(KitPalette::Scheme scheme READ scheme WRITE setScheme NOTIFY foregroundChanged FINAL)
    /// Text and icon colour.
    Q_PROPERTY(QColor foreground READ foreground NOTIFY foregroundChanged FINAL)
    /// The capsule's fill.
    Q_PROPERTY(QColor background READ background NOTIFY backgroundChanged FINAL)

public:
    explicit TagStyle(QObject *parent = nullptr);

    /// Text and icon colour; a warning wins over the brand look.
    static QColor foreground(bool warning, bool prominentBrand, KitPalette::Scheme scheme);
    /// The capsule's fill.
    static QColor background(bool warning, bool prominentBrand, bool hovering, KitPalette::Scheme scheme);

    [[nodiscard]] bool warning() const { return m_warning; }
    void setWarning(bool warning);
    [[nodiscard]] bool prominentBrand() const { return m_prominentBrand; }
    void setProminentBrand(bool prominentBrand);
    [[nodiscard]] bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);
    [[nodiscard]] KitPalette::Scheme scheme() const { return m_scheme; }
    void setScheme(KitPalette::Scheme scheme);
    [[nodiscard]] QColor foreground() const { return foreground(m_warning, m_prominentBrand, m_scheme); }
    [[nodiscard]] QColor background() const { return background(m_warning, m_prominentBrand, m_hovering, m_scheme); }

signals:
    /// Also tells of the tone's inputs; whatever changes the text colour changes the capsule's
    /// too, so backgroundChanged() comes with it.
    void foregroundChanged();
    void backgroundChanged();

private:
    bool m_warning = false;
    bool m_prominentBrand = false;
    bool m_hovering = false;
    KitPalette::Scheme m_scheme = KitPalette::Scheme::Light;
};
