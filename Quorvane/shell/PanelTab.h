// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

/**
 * @brief The panel's tabs. The picker, its numbers and the tab shortcuts walk `allCases`, which
 * leaves Page Status out: it is reached from elsewhere.
 */
namespace PanelTab {
Q_NAMESPACE
QML_ELEMENT

enum class Tab { connections, scheduledPublishing, pageStatus };
Q_ENUM_NS(Tab)

/// The tabs of the picker and the shortcuts, in order.
inline const QList<Tab> allCases{Tab::connections, Tab::scheduledPublishing};

/// The tab's title, which is also its identity.
[[nodiscard]] QString title(Tab tab);
/// The tab whose title is exactly `text`.
[[nodiscard]] std::optional<Tab> fromTitle(const QString &text);

} // namespace PanelTab

/// @brief A row of the tab list: its place from 0, its tab and the tab's title.
struct PickerTab
{
    Q_GADGET
    QML_VALUE_TYPE(pickerTab)
    Q_PROPERTY(int position MEMBER position)
    Q_PROPERTY(PanelTab::Tab tab MEMBER tab)
    Q_PROPERTY(QString title MEMBER title)

public:
    int position = 0;
    PanelTab::Tab tab = PanelTab::Tab::connections;
    QString title;
};
