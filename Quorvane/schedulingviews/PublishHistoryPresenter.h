// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "scheduling/PublishAttention.h"
#include "scheduling/PublishRecord.h"
#include "scheduling/ScheduleStore.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// @brief The badge of a finished publish, as the QML value type `publishOutcomeBadge`.
struct PublishOutcomeBadge
{
    Q_GADGET
    QML_VALUE_TYPE(publishOutcomeBadge)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(Colour colour MEMBER colour)

public:
    enum class Colour { Green, Red, Orange };
    Q_ENUM(Colour)

    QString text;
    Colour colour = Colour::Red;

    friend bool operator==(const PublishOutcomeBadge &, const PublishOutcomeBadge &) = default;
};

// A value type's QML name is lower-case, and so names no enumeration: the badge's colours reach
// QML as `PublishOutcomeBadge.Green` and so on through this namespace.
namespace PublishOutcomeBadgeColours {
Q_NAMESPACE
QML_NAMED_ELEMENT(PublishOutcomeBadge)
QML_FOREIGN_NAMESPACE(PublishOutcomeBadge)
} // namespace PublishOutcomeBadgeColours

/// @brief One card of the publish history, as the QML value type `publishHistoryCard`.
struct PublishHistoryCard
{
    Q_GADGET
    QML_VALUE_TYPE(publishHistoryCard)
    Q_PROPERTY(QString siteName MEMBER siteName)
    /// When it ran, in its own zone.
    Q_PROPERTY(QString timeText MEMBER timeText)
    /// The targets' addresses, in their order.
    Q_PROPERTY(QStringList domains MEMBER domains)
    Q_PROPERTY(PublishOutcomeBadge badge MEMBER badge)
    /// Why the publish did not go out; empty for one that did.
    Q_PROPERTY(QString failure MEMBER failure)

public:
    QString siteName;
    QString timeText;
    QStringList domains;
    PublishOutcomeBadge badge;
    QString failure;

    friend bool operator==(const PublishHistoryCard &, const PublishHistoryCard &) = default;
};

/// The publish history's decisions.
namespace PublishHistoryRules {

/// What the history shows below its header.
enum class Content { Cards, Loading, Empty, Failed };

/// Records show whatever the load state; without records the load state decides.
[[nodiscard]] Content content(bool hasRecords, ScheduleStore::HistoryState state);
[[nodiscard]] PublishOutcomeBadge badge(PublishRecord::Outcome outcome);
/// The failure line shows only for a publish that did not go out.
[[nodiscard]] std::optional<QString> failureLine(const PublishRecord &record);
/// The first inbox item with @p focusedEventID; none without an id or a match.
[[nodiscard]] std::optional<PublishAttention> focusedItem(const QList<PublishAttention> &inbox,
                                                          const std::optional<QUuid> &focusedEventID);
/// "Published" only for the exact kind "published"; "Publish outcome" otherwise.
[[nodiscard]] QString focusedTitle(const PublishAttention &item);

} // namespace PublishHistoryRules

/**
 * @brief The publish history as its view shows it: the content mode, one card per finished
 * publish, and the outcome a tapped notification asked to feature. Holds no data of its own;
 * everything follows the store.
 */
class PublishHistoryPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each showing of the Scheduled Publishing tab makes its history's presenter.")
    Q_PROPERTY(Content content READ content NOTIFY changed)
    /// The content as the view tests it: "cards", "loading", "empty" or "failed".
    Q_PROPERTY(QString contentName READ contentName NOTIFY changed)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY changed)
    /// One card per finished publish, in the store's order.
    Q_PROPERTY(QList<PublishHistoryCard> records READ records NOTIFY changed)
    Q_PROPERTY(bool hasFocusedItem READ hasFocusedItem NOTIFY changed)
    Q_PROPERTY(QString focusedTitle READ focusedTitle NOTIFY changed)
    Q_PROPERTY(QString focusedMessage READ focusedMessage NOTIFY changed)
    Q_PROPERTY(QString focusedDate READ focusedDate NOTIFY changed)
    Q_PROPERTY(QString focusedEventID READ focusedEventIDText WRITE setFocusedEventIDText NOTIFY changed)

public:
    enum class Content { Cards, Loading, Empty, Failed };
    Q_ENUM(Content)

    /// @p store must outlive the presenter; dates are written in @p locale.
    explicit PublishHistoryPresenter(ScheduleStore &store, QLocale locale = QLocale(), QObject *parent = nullptr);

    [[nodiscard]] Content content() const;
    [[nodiscard]] QString contentName() const;
    [[nodiscard]] QString failureMessage() const;
    [[nodiscard]] QList<PublishHistoryCard> records() const;
    [[nodiscard]] bool hasFocusedItem() const;
    [[nodiscard]] QString focusedTitle() const;
    [[nodiscard]] QString focusedMessage() const;
    [[nodiscard]] QString focusedDate() const;
    [[nodiscard]] QString focusedEventIDText() const;
    void setFocusedEventIDText(const QString &id);
    void setFocusedEventID(const std::optional<QUuid> &id);

    /// Each showing of the view and "Try Again": reads the history again.
    Q_INVOKABLE void load();

signals:
    void changed();

private:
    [[nodiscard]] std::optional<PublishAttention> focused() const;

    ScheduleStore &m_store;
    QLocale m_locale;
    std::optional<QUuid> m_focusedEventID;
};
