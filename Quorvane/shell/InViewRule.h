// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <limits>

/**
 * @brief Whether an item of a scrolling list is drawn: it lies in the viewport or within `margin`
 * of it, or it is held (the user is in the middle of something on it that hiding would drop).
 *
 * Qt Quick's software renderer walks every item of the scene on each frame, and a change reaches
 * every item it touches, so a long list costs each frame all of its rows; a row out of view is
 * left standing in its place, keeping its size, but is not drawn. Its bindings stay live, so a row
 * that comes into view shows its current state at once. The margin lets a row come up a little
 * before it scrolls in, so a scroll seldom pays for one in the frame that shows it.
 *
 * Every length is in the list's own coordinates. Without a viewport (a list that does not scroll)
 * the viewport's height is infinite and every row is drawn.
 */
class InViewRule : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    /// The top of the part of the list the viewport shows.
    Q_PROPERTY(qreal viewportTop READ viewportTop WRITE setViewportTop NOTIFY geometryChanged)
    /// How much of the list the viewport shows.
    Q_PROPERTY(qreal viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY geometryChanged)
    /// How far beyond the viewport's edges a row is still drawn.
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY geometryChanged)
    /// The row's top.
    Q_PROPERTY(qreal top READ top WRITE setTop NOTIFY geometryChanged)
    /// The row's height.
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY geometryChanged)
    /// The row is drawn wherever it is.
    Q_PROPERTY(bool held READ held WRITE setHeld NOTIFY geometryChanged)
    /// The row is drawn.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    /// What the decision reads.
    struct Geometry
    {
        qreal viewportTop = 0;
        qreal viewportHeight = std::numeric_limits<qreal>::infinity();
        qreal margin = 0;
        qreal top = 0;
        qreal height = 0;
        bool held = false;
    };

    /// Whether a row so placed is drawn. A row that only touches the widened viewport's edge
    /// counts as in it, so an empty row at the edge is drawn once it has a size.
    [[nodiscard]] static bool shows(const Geometry &geometry);

    explicit InViewRule(QObject *parent = nullptr);

    [[nodiscard]] qreal viewportTop() const { return m_geometry.viewportTop; }
    void setViewportTop(qreal top);
    [[nodiscard]] qreal viewportHeight() const { return m_geometry.viewportHeight; }
    void setViewportHeight(qreal height);
    [[nodiscard]] qreal margin() const { return m_geometry.margin; }
    void setMargin(qreal margin);
    [[nodiscard]] qreal top() const { return m_geometry.top; }
    void setTop(qreal top);
    [[nodiscard]] qreal height() const { return m_geometry.height; }
    void setHeight(qreal height);
    [[nodiscard]] bool held() const { return m_geometry.held; }
    void setHeld(bool held);
    [[nodiscard]] bool shown() const { return m_shown; }

signals:
    void geometryChanged();
    void shownChanged();

private:
    template <typename T>
    void assign(T Geometry::*field, T value);

    Geometry m_geometry;
    bool m_shown = true;
};
