// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "scheduling/PersistedSchedules.h"

#include "foundation/StoreFile.h"
#include "foundation/UuidText.h"
#include "scheduling/ScheduleCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Decoded = PersistedSchedules::Decoded;

// A member that may be missing or null; anything else present must be of the right type.
bool present(const QJsonObject &object, QLatin1StringView key)
{
    // An explicit null counts the same as a missing key, so the field keeps its default empty
    // value instead of the file being rejected.
    const QJsonValue value = object.value(key);
    return !value.isUndefined() && !value.isNull();
}

// The decoder's error text is thrown away because only success or failure matters here: any
// failure makes the whole file unreadable.
std::optional<QList<PublishAttention>> attentionList(const QJsonValue &value)
{
    QString ignored;
    return ScheduleCoding::decodeList(value, &PublishAttention::fromJson, &ignored);
}

// An object of lists by owner key (the parked inboxes and queues).
template<typename T, typename Decode>
std::optional<QHash<QString, QList<T>>> listsByOwner(const QJsonValue &value, Decode decode)
{
    // A value that is not an object, such as an array, string or number, fails the whole map
    // rather than being read as empty.
    if (!value.isObject())
        return std::nullopt;
    QHash<QString, QList<T>> byOwner;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        QString ignored;
        // If the list under any one owner key fails to decode, the whole map returns nullopt, even
        // when other keys decoded. No partial map ever reaches the caller.
        std::optional<QList<T>> list = ScheduleCoding::decodeList(it.value(), decode, &ignored);
        if (!list)
            return std::nullopt;
        byOwner.insert(it.key(), std::move(*list));
    }
    return byOwner;
}

// Each owner key must map to an array whose entries are UUID strings.
std::optional<QHash<QString, QSet<QUuid>>> acknowledgements(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    QHash<QString, QSet<QUuid>> byOwner;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isArray())
            return std::nullopt;
        QSet<QUuid> ids;
        for (const QJsonValue id : it.value().toArray()) {
            // A non-string entry is rejected without calling parse, and so is a string that
            // UuidText::parse cannot read. A repeated id collapses into the set, so two equal
            // strings give one entry.
            const std::optional<QUuid> parsed = id.isString() ? UuidText::parse(id.toString()) : std::nullopt;
            if (!parsed)
                return std::nullopt;
            ids.insert(*parsed);
        }
        byOwner.insert(it.key(), ids);
    }
    return byOwner;
}

std::optional<PersistedSchedules> objectForm(const QJsonObject &object)
{
    // JsonReader reads ownerID and schedules, and its ok() is checked once after both reads. The
    // remaining fields are then read by hand, so each one can be skipped when absent.
    JsonReader reader(object);
    PersistedSchedules content;
    content.ownerID = reader.optionalUuid("ownerID"_L1);
    content.schedules = reader.list("schedules"_L1, &ScheduledPublish::fromJson);
    if (!reader.ok())
        return std::nullopt;
    // Each optional member is decoded only when present and non-null. A present but malformed
    // member fails the whole content rather than being dropped.
    if (present(object, "inbox"_L1)) {
        std::optional<QList<PublishAttention>> inbox = attentionList(object.value("inbox"_L1));
        if (!inbox)
            return std::nullopt;
        content.inbox = std::move(*inbox);
    }
    if (present(object, "inboxesByOwner"_L1)) {
        auto parked = listsByOwner<PublishAttention>(object.value("inboxesByOwner"_L1), &PublishAttention::fromJson);
        if (!parked)
            return std::nullopt;
        content.inboxesByOwner = std::move(*parked);
    }
    if (present(object, "schedulesByOwner"_L1)) {
        auto parked = listsByOwner<ScheduledPublish>(object.value("schedulesByOwner"_L1), &ScheduledPublish::fromJson);
        if (!parked)
            return std::nullopt;
        content.schedulesByOwner = std::move(*parked);
    }
    if (present(object, "acknowledgedAttentionIDsByOwner"_L1)) {
        auto acknowledged = acknowledgements(object.value("acknowledgedAttentionIDsByOwner"_L1));
        if (!acknowledged)
            return std::nullopt;
        content.acknowledgedAttentionIDsByOwner = std::move(*acknowledged);
    }
    // Fields absent from the object keep their default values, which lets files that carry fewer
    // fields load as the same structure.
    return content;
}

template<typename T>
QJsonArray jsonArray(const QList<T> &items)
{
    QJsonArray array;
    for (const T &item : items)
        array.append(item.toJson());
    return array;
}

// QHash iteration order is unspecified, but QJsonObject keeps its keys sorted, so the output does
// not depend on it.
template<typename T>
QJsonObject byOwnerObject(const QHash<QString, QList<T>> &lists)
{
    QJsonObject object;
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it)
        object.insert(it.key(), jsonArray(it.value()));
    return object;
}

} // namespace

PersistedSchedules::Decoded PersistedSchedules::decode(const QByteArray &bytes)
{
    // Invalid JSON gives a null document, which is neither an object nor an array, so it falls
    // through to the default Unreadable result.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        JsonReader versionReader(object);
        // A missing or non-integer version makes ok() false and returns the default Decoded, whose
        // outcome is Unreadable.
        const qint64 version = versionReader.integer("version"_L1);
        if (!versionReader.ok())
            return {};
        // With currentVersion 3, a file naming version 4 is reported as UnsupportedVersion, and so
        // are version 0 and any negative version.
        if (version < 1 || version > currentVersion)
            return {Decoded::Outcome::UnsupportedVersion, {}};
        if (std::optional<PersistedSchedules> content = objectForm(object))
            return {Decoded::Outcome::Current, std::move(*content)};
        return {};
    }
    // Only the queue exists in this form, so the owner, inboxes and acknowledgements stay empty.
    if (document.isArray()) {
        QString ignored;
        // A bare array with any entry that cannot be decoded falls through to Unreadable.
        if (auto schedules = ScheduleCoding::decodeList(document.array(), &ScheduledPublish::fromJson, &ignored)) {
            PersistedSchedules content;
            content.schedules = std::move(*schedules);
            return {Decoded::Outcome::BareArray, std::move(content)};
        }
    }
    return {};
}

QByteArray PersistedSchedules::encode() const
{
    QJsonObject acknowledged;
    for (auto it = acknowledgedAttentionIDsByOwner.constBegin(); it != acknowledgedAttentionIDsByOwner.constEnd(); ++it) {
        // Sorted, so that saving the same state twice writes the same bytes.
        QStringList ids;
        for (const QUuid &id : it.value())
            ids.append(UuidText::format(id));
        std::sort(ids.begin(), ids.end());
        acknowledged.insert(it.key(), QJsonArray::fromStringList(ids));
    }

    // The inbox, inboxesByOwner and acknowledged members are always written, even when empty,
    // while ownerID and schedulesByOwner are added only when set or non-empty.
    QJsonObject document{
        {u"version"_s, currentVersion},
        {u"schedules"_s, jsonArray(schedules)},
        {u"inbox"_s, jsonArray(inbox)},
        {u"inboxesByOwner"_s, byOwnerObject(inboxesByOwner)},
        {u"acknowledgedAttentionIDsByOwner"_s, acknowledged},
    };
    if (ownerID)
        document.insert(u"ownerID"_s, UuidText::format(*ownerID));
    // An empty map is left out. decode treats the missing key as empty, so reading the file back
    // compares equal.
    if (!schedulesByOwner.isEmpty())
        document.insert(u"schedulesByOwner"_s, byOwnerObject(schedulesByOwner));
    return StoreFile::encode(document);
}
