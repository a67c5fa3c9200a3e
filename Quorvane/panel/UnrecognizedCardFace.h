// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "kit/KitPalette.h"
#include "model/UnrecognizedServer.h"

#include <QColor>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * @brief What the card of a registry entry the application does not manage shows: its name and
 * endpoint made safe to show, the badge and sentence of its reason, the footnote, and whether the
 * entry may be offered for removal.
 *
 * The name and the endpoint are whole: the card shows their first `shownLength` characters, and a
 * copy of them gives all.
 */
class UnrecognizedCardFace
{
    Q_GADGET
    QML_VALUE_TYPE(unrecognizedCardFace)
    Q_PROPERTY(QString displayName MEMBER displayName)
    Q_PROPERTY(QString endpoint MEMBER endpoint)
    Q_PROPERTY(QString badgeIcon MEMBER badgeIcon)
    Q_PROPERTY(QString badgeText MEMBER badgeText)
    Q_PROPERTY(bool ownedElsewhere MEMBER ownedElsewhere)
    Q_PROPERTY(QString reasonText MEMBER reasonText)
    Q_PROPERTY(QString footnote MEMBER footnote)
    Q_PROPERTY(bool showsTrash MEMBER showsTrash)
    Q_PROPERTY(QString trashAccessibilityLabel MEMBER trashAccessibilityLabel)

public:
    /// The most characters of the name and of the endpoint the card shows.
    static constexpr int shownLength = 120;

    QString displayName;
    QString endpoint;
    QString badgeIcon;
    QString badgeText;
    /// Orange information rather than a red warning.
    bool ownedElsewhere = false;
    QString reasonText;
    QString footnote;
    bool showsTrash = false;
    QString trashAccessibilityLabel;

    [[nodiscard]] static UnrecognizedCardFace of(const UnrecognizedServer &server);

    friend bool operator==(const UnrecognizedCardFace &, const UnrecognizedCardFace &) = default;
};

Q_DECLARE_METATYPE(UnrecognizedCardFace)

/// The card face for QML, which holds the entry's fields as texts.
class UnrecognizedCardRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The most characters of the name and of the endpoint the card shows.
    Q_PROPERTY(int shownLength READ shownLength CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static constexpr int shownLength() { return UnrecognizedCardFace::shownLength; }

    /// An empty url, transport or folder stands for none; an unknown reason for an unsafe name,
    /// the strictest reading.
    Q_INVOKABLE static UnrecognizedCardFace face(const QString &name, const QString &url, const QString &transport,
                                                 const QString &reason, const QString &folder);
    /// The card's accent: orange for an entry owned elsewhere, red otherwise.
    Q_INVOKABLE static QColor accent(bool ownedElsewhere, KitPalette::Scheme scheme);
};
