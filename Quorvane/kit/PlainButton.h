// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The base of the panel's buttons, on plain Qt Quick: a left click that is released over
 * the button clicks it, one released elsewhere or taken over by a flick does not; Space (or
 * Select) clicks it while it has the keyboard's focus. It draws nothing itself: the caller's
 * content item sits between the side paddings and the background fills it.
 *
 * The buttons the panel shows at its first showing stand on this type rather than on Qt Quick
 * Templates, whose module costs the start a plugin to load and a hundred types to register.
 */
class PlainButton : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    /// What the button says; the content item shows it, assistive tools read it.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// The pointer is over the button.
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    /// A press (of the mouse or of the key) is held over the button.
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    /// How the button takes the keyboard's focus: by Tab, by a click, both (the default) or never.
    Q_PROPERTY(Qt::FocusPolicy focusPolicy READ focusPolicy WRITE setFocusPolicy NOTIFY focusPolicyChanged)
    /// What the button shows, laid out between the side paddings.
    Q_PROPERTY(QQuickItem *contentItem READ contentItem WRITE setContentItem NOTIFY contentItemChanged)
    /// What the button shows behind its content, as large as the button.
    Q_PROPERTY(QQuickItem *background READ background WRITE setBackground NOTIFY backgroundChanged)
    /// Space between the button's left edge and its content item.
    Q_PROPERTY(qreal leftPadding READ leftPadding WRITE setLeftPadding NOTIFY paddingChanged)
    /// Space between the button's right edge and its content item.
    Q_PROPERTY(qreal rightPadding READ rightPadding WRITE setRightPadding NOTIFY paddingChanged)
    /// The content item's implicit width, for the caller's implicit size.
    Q_PROPERTY(qreal implicitContentWidth READ implicitContentWidth NOTIFY implicitContentWidthChanged)
    /// The content item's implicit height, for the caller's implicit size.
    Q_PROPERTY(qreal implicitContentHeight READ implicitContentHeight NOTIFY implicitContentHeightChanged)

public:
    explicit PlainButton(QQuickItem *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] bool hovered() const { return m_hovered; }
    [[nodiscard]] bool pressed() const { return m_pressed; }
    [[nodiscard]] Qt::FocusPolicy focusPolicy() const { return m_focusPolicy; }
    void setFocusPolicy(Qt::FocusPolicy policy);
    [[nodiscard]] QQuickItem *contentItem() const { return m_contentItem; }
    void setContentItem(QQuickItem *item);
    [[nodiscard]] QQuickItem *background() const { return m_background; }
    void setBackground(QQuickItem *item);
    [[nodiscard]] qreal leftPadding() const { return m_leftPadding; }
    void setLeftPadding(qreal padding);
    [[nodiscard]] qreal rightPadding() const { return m_rightPadding; }
    void setRightPadding(qreal padding);
    [[nodiscard]] qreal implicitContentWidth() const;
    [[nodiscard]] qreal implicitContentHeight() const;

signals:
    /// A press was released over the button, or its key released while held.
    void clicked();
    void textChanged();
    void hoveredChanged();
    void pressedChanged();
    void focusPolicyChanged();
    void contentItemChanged();
    void backgroundChanged();
    void paddingChanged();
    void implicitContentWidthChanged();
    void implicitContentHeightChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void componentComplete() override;

private:
    void setHovered(bool hovered);
    void setPressed(bool pressed);
    void setPadding(qreal &side, qreal padding);
    void layOut();

    QString m_text;
    QPointer<QQuickItem> m_contentItem;
    QPointer<QQuickItem> m_background;
    qreal m_leftPadding = 0;
    qreal m_rightPadding = 0;
    Qt::FocusPolicy m_focusPolicy = Qt::StrongFocus;
    bool m_hovered = false;
    bool m_pressed = false;
};
