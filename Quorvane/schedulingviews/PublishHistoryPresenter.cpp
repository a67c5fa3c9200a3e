// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/PublishHistoryPresenter.h"

#include "foundation/DateTimeStyles.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace PublishHistoryRules {

// Callers pass whether the store holds any records; when it does, cards show even while a reload
// is running or after it failed.
Content content(bool hasRecords, ScheduleStore::HistoryState state)
{
    if (hasRecords)
        return Content::Cards;
    switch (state) {
    case ScheduleStore::HistoryState::Idle:
    case ScheduleStore::HistoryState::Loading:
        return Content::Loading;
    case ScheduleStore::HistoryState::Loaded:
        return Content::Empty;
    case ScheduleStore::HistoryState::Failed:
        return Content::Failed;
    }
    // Reached only for a value outside the four listed states; it falls back to the loading view.
    return Content::Loading;
}

PublishOutcomeBadge badge(PublishRecord::Outcome outcome)
{
    switch (outcome) {
    case PublishRecord::Outcome::Published:
        return {u"Published"_s, PublishOutcomeBadge::Colour::Green};
    case PublishRecord::Outcome::Failed:
        return {u"Failed"_s, PublishOutcomeBadge::Colour::Red};
    case PublishRecord::Outcome::SkippedDrift:
    case PublishRecord::Outcome::SkippedTargetsChanged:
        return {u"Skipped"_s, PublishOutcomeBadge::Colour::Orange};
    }
    // Reached only for an outcome outside the listed cases; the default badge has empty text and
    // the red colour.
    return {};
}

std::optional<QString> failureLine(const PublishRecord &record)
{
    if (record.outcome == PublishRecord::Outcome::Published)
        return std::nullopt;
    return record.failure;
}

std::optional<PublishAttention> focusedItem(const QList<PublishAttention> &inbox,
                                            const std::optional<QUuid> &focusedEventID)
{
    if (!focusedEventID)
        return std::nullopt;
    for (const PublishAttention &item : inbox) {
        if (item.id == *focusedEventID)
            return item;
    }
    return std::nullopt;
}

QString focusedTitle(const PublishAttention &item)
{
    // The comparison is exact and case-sensitive, so "Published" or "published " gets the generic
    // title.
    return item.kind == u"published"_s ? u"Published"_s : u"Publish outcome"_s;
}

} // namespace PublishHistoryRules

PublishHistoryPresenter::PublishHistoryPresenter(ScheduleStore &store, QLocale locale, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_locale(std::move(locale))
{
    // Each of the three store signals re-emits the single changed signal, so every property of the
    // presenter is read again after any history, load-state or inbox change.
    for (auto signal : {&ScheduleStore::historyChanged, &ScheduleStore::historyLoadStateChanged,
                        &ScheduleStore::outcomeInboxChanged})
        connect(&m_store, signal, this, &PublishHistoryPresenter::changed);
}

PublishHistoryPresenter::Content PublishHistoryPresenter::content() const
{
    // The cast relies on the presenter's Content and the rules' Content listing Cards, Loading,
    // Empty and Failed in the same order.
    return Content(PublishHistoryRules::content(!m_store.history().isEmpty(), m_store.historyState()));
}

QString PublishHistoryPresenter::contentName() const
{
    // Indexed by the Content value, so the names must stay in the enumeration's order: for
    // example, Empty is 2 and gives "empty".
    static const QStringList names{u"cards"_s, u"loading"_s, u"empty"_s, u"failed"_s};
    return names.at(int(content()));
}

QString PublishHistoryPresenter::failureMessage() const
{
    return m_store.historyMessage();
}

QList<PublishHistoryCard> PublishHistoryPresenter::records() const
{
    QList<PublishHistoryCard> cards;
    for (const PublishRecord &record : m_store.history()) {
        QStringList urls;
        for (const PublishDomain &domain : record.domains)
            urls.append(domain.url);
        // The failure line is empty for a published record, because failureLine gives no value for
        // it.
        cards.append({record.siteName, ScheduleStore::recordTimeText(record), urls,
                      PublishHistoryRules::badge(record.outcome),
                      PublishHistoryRules::failureLine(record).value_or(QString())});
    }
    return cards;
}

std::optional<PublishAttention> PublishHistoryPresenter::focused() const
{
    return PublishHistoryRules::focusedItem(m_store.outcomeInbox(), m_focusedEventID);
}

bool PublishHistoryPresenter::hasFocusedItem() const
{
    return focused().has_value();
}

QString PublishHistoryPresenter::focusedTitle() const
{
    const auto item = focused();
    return item ? PublishHistoryRules::focusedTitle(*item) : QString();
}

QString PublishHistoryPresenter::focusedMessage() const
{
    const auto item = focused();
    return item ? item->message : QString();
}

QString PublishHistoryPresenter::focusedDate() const
{
    const auto item = focused();
    if (!item)
        return {};
    // The moment is turned into the machine's local time, while the words of the date come from
    // the presenter's own locale.
    return DateTimeStyles::abbreviatedDateShortenedTime(m_locale, item->createdAt.toLocalTime());
}

QString PublishHistoryPresenter::focusedEventIDText() const
{
    return m_focusedEventID ? m_focusedEventID->toString(QUuid::WithoutBraces) : QString();
}

void PublishHistoryPresenter::setFocusedEventIDText(const QString &id)
{
    // Text that does not parse, including an empty string, gives a null QUuid and so clears the
    // focus.
    const QUuid parsed = QUuid::fromString(id);
    setFocusedEventID(parsed.isNull() ? std::nullopt : std::optional(parsed));
}

void PublishHistoryPresenter::setFocusedEventID(const std::optional<QUuid> &id)
{
    // Writing the same id again emits nothing, so a view that rebinds the property does not
    // refresh everything.
    if (m_focusedEventID == id)
        return;
    m_focusedEventID = id;
    emit changed();
}

void PublishHistoryPresenter::load()
{
    // Nothing is returned here; whatever the store emits as the history loads reaches the view
    // through the connections made in the constructor.
    m_store.loadHistory();
}
