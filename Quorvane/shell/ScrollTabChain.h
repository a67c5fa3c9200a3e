// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "kit/TabSteering.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QQuickFlickable;
class QQuickItem;
class QQuickWindow;
Q_MOC_INCLUDE(<QQuickItem>)

/**
 * @brief Tab and Shift+Tab into and through a scrolling column, every control they reach
 * scrolled into view.
 *
 * A flickable leaves the control the keys reach where it lies, above or below its view (the
 * schedule form's last controls, a long queue's last cards). So while the next control along the
 * chain lies in the column, the chain moves the focus there for its window's `TabSteering` and
 * scrolls the column as little as shows the control whole. A list view's chain (`ListTabChain`)
 * goes on from there through the list's rows in their order.
 */
class ScrollTabChain : public QObject, public TabSteering::Chain
{
    Q_OBJECT
    QML_ELEMENT
    /// The scrolling column whose controls the keys reach, a Flickable. Named as an item, so that
    /// Qt's private flickable header stays in this class's own file.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged REQUIRED)

public:
    using QObject::QObject;
    ~ScrollTabChain() override;

    /// How far @p view scrolls down (up, when less than 0) to show whole an item that lies at
    /// @p shown in its coordinates: as little as shows it, its top first when it is taller.
    [[nodiscard]] static qreal revealBy(const QRectF &shown, qreal height);
    /// Scrolls @p view as little as shows all of @p item.
    static void reveal(QQuickFlickable &view, const QQuickItem &item);

    [[nodiscard]] QQuickItem *view() const;
    void setView(QQuickItem *view);

    bool step(QQuickItem &focused, bool forward) override;

signals:
    void viewChanged();

private:
    void follow(QQuickWindow *window);

    QPointer<QQuickFlickable> m_view;
    QPointer<TabSteering> m_steering;
};
