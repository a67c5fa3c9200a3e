// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

/**
 * @brief One pill of a project card as its view takes it: a single object the pill is handed
 * whole, each field with a change signal of its own.
 *
 * A refresh turns every card's pill to checking at once: handed whole, the pill reads only the
 * fields whose value changed, and nothing in the card forwards them one by one.
 */
class TagFace : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A card's controller keeps its pills' faces.")
    Q_PROPERTY(QString icon READ icon NOTIFY iconChanged FINAL)
    /// Shown instead of `icon` under the pointer; empty for none.
    Q_PROPERTY(QString hoverIcon READ hoverIcon NOTIFY hoverIconChanged FINAL)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged FINAL)
    Q_PROPERTY(bool prominentBrand READ prominentBrand NOTIFY prominentBrandChanged FINAL)
    Q_PROPERTY(bool warning READ warning NOTIFY warningChanged FINAL)
    /// Pulsing dots instead of the label.
    Q_PROPERTY(bool dots READ dots NOTIFY dotsChanged FINAL)
    /// Texts laid out unseen under the label: the pill is at least as wide as the widest of them.
    Q_PROPERTY(QStringList sizingLabels READ sizingLabels NOTIFY sizingLabelsChanged FINAL)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY opacityChanged FINAL)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged FINAL)
    /// The tooltip; empty for none.
    Q_PROPERTY(QString help READ help NOTIFY helpChanged FINAL)
    /// What assistive technology reads out.
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY accessibleNameChanged FINAL)

public:
    /// Everything a pill shows.
    struct Look
    {
        QString icon;
        QString hoverIcon;
        QString label;
        bool prominentBrand = false;
        bool warning = false;
        bool dots = false;
        QStringList sizingLabels;
        qreal opacity = 1.0;
        bool enabled = true;
        QString help;
        QString accessibleName;
    };

    using QObject::QObject;

    /// Takes the look over, telling each field that changed.
    void show(const Look &look);

    [[nodiscard]] QString icon() const { return m_look.icon; }
    [[nodiscard]] QString hoverIcon() const { return m_look.hoverIcon; }
    [[nodiscard]] QString label() const { return m_look.label; }
    [[nodiscard]] bool prominentBrand() const { return m_look.prominentBrand; }
    [[nodiscard]] bool warning() const { return m_look.warning; }
    [[nodiscard]] bool dots() const { return m_look.dots; }
    [[nodiscard]] QStringList sizingLabels() const { return m_look.sizingLabels; }
    [[nodiscard]] qreal opacity() const { return m_look.opacity; }
    [[nodiscard]] bool enabled() const { return m_look.enabled; }
    [[nodiscard]] QString help() const { return m_look.help; }
    [[nodiscard]] QString accessibleName() const { return m_look.accessibleName; }

signals:
    void iconChanged();
    void hoverIconChanged();
    void labelChanged();
    void prominentBrandChanged();
    void warningChanged();
    void dotsChanged();
    void sizingLabelsChanged();
    void opacityChanged();
    void enabledChanged();
    void helpChanged();
    void accessibleNameChanged();

private:
    Look m_look;
};
