// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Where a menu or popover opened from a control goes in the panel's small window, which
 * clips anything that reaches past its edges.
 *
 * It opens below the control when it fits there; else above the control when it fits there; else
 * it is moved up just enough to fit, covering the control; and one taller than the window takes
 * the window's height less the margins and scrolls. Horizontally it keeps the owner's preferred
 * left edge, moved inside the window when that would cut it off. A popup that may be narrowed
 * (a menu, whose labels elide) gives up width instead, down to `narrowest`, so that its right edge
 * stays where the owner put it. All rectangles are in the window's coordinates.
 */
class PopupPlacement : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    /// The opening control's rectangle.
    Q_PROPERTY(QRectF anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    /// The popup's own size, before any limit.
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY sizeChanged)
    /// The window's size.
    Q_PROPERTY(QSizeF window READ window WRITE setWindow NOTIFY windowChanged)
    /// The popup's preferred left edge (right-aligned hosts pass the control's right edge less the width).
    Q_PROPERTY(qreal preferredX READ preferredX WRITE setPreferredX NOTIFY preferredXChanged)
    /// The space between the control and the popup, above or below it.
    Q_PROPERTY(qreal gap READ gap WRITE setGap NOTIFY gapChanged)
    /// Whether the popup may be narrowed to keep its preferred right edge.
    Q_PROPERTY(bool narrows READ narrows WRITE setNarrows NOTIFY narrowsChanged)
    /// Where the popup goes.
    Q_PROPERTY(QRectF frame READ frame NOTIFY placed)
    Q_PROPERTY(Direction direction READ direction NOTIFY placed)
    /// Whether the popup is shorter than its content, which then scrolls.
    Q_PROPERTY(bool scrolls READ scrolls NOTIFY placed)

public:
    enum class Direction { Below, Above, Shifted };
    Q_ENUM(Direction)

    /// The least distance kept from the window's edges.
    static constexpr qreal edgeMargin = 4;
    /// The least width a popup that narrows is given, however little room its control leaves.
    static constexpr qreal narrowest = 160;

    struct Result
    {
        QRectF frame;
        Direction direction = Direction::Below;
        bool scrolls = false;
        bool operator==(const Result &) const = default;
    };

    /// The placement of a popup of @p size opened from @p anchor in a window of @p window.
    [[nodiscard]] static Result place(const QRectF &anchor, const QSizeF &size, const QSizeF &window,
                                      qreal preferredX, qreal gap, bool narrows = false);

    using QObject::QObject;

    [[nodiscard]] QRectF anchor() const { return m_anchor; }
    void setAnchor(const QRectF &anchor);
    [[nodiscard]] QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size);
    [[nodiscard]] QSizeF window() const { return m_window; }
    void setWindow(const QSizeF &window);
    [[nodiscard]] qreal preferredX() const { return m_preferredX; }
    void setPreferredX(qreal x);
    [[nodiscard]] qreal gap() const { return m_gap; }
    void setGap(qreal gap);
    [[nodiscard]] bool narrows() const { return m_narrows; }
    void setNarrows(bool narrows);
    [[nodiscard]] QRectF frame() const { return m_result.frame; }
    [[nodiscard]] Direction direction() const { return m_result.direction; }
    [[nodiscard]] bool scrolls() const { return m_result.scrolls; }

signals:
    void anchorChanged();
    void sizeChanged();
    void windowChanged();
    void preferredXChanged();
    void gapChanged();
    void narrowsChanged();
    /// The placement changed with an input.
    void placed();

private:
    void update();

    QRectF m_anchor;
    QSizeF m_size;
    QSizeF m_window;
    qreal m_preferredX = 0;
    qreal m_gap = 0;
    bool m_narrows = false;
    Result m_result;
};
