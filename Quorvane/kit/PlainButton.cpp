// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/PlainButton.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The keys that press a focused button on this desktop, as Qt's own buttons take them.
bool isPressKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Select;
}

} // namespace

PlainButton::PlainButton(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
    // The arrow over a button whatever the items around it show, as over Qt's own buttons.
    setCursor(Qt::ArrowCursor);
}

void PlainButton::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}

void PlainButton::setFocusPolicy(Qt::FocusPolicy policy)
{
    if (m_focusPolicy == policy)
        return;
    m_focusPolicy = policy;
    setActiveFocusOnTab((policy & Qt::TabFocus) == Qt::TabFocus);
    emit focusPolicyChanged();
}

void PlainButton::setContentItem(QQuickItem *item)
{
    if (m_contentItem == item)
        return;
    if (m_contentItem) {
        disconnect(m_contentItem, nullptr, this, nullptr);
        m_contentItem->setParentItem(nullptr);
    }
    m_contentItem = item;
    if (item) {
        item->setParentItem(this);
        connect(item, &QQuickItem::implicitWidthChanged, this, &PlainButton::implicitContentWidthChanged);
        connect(item, &QQuickItem::implicitHeightChanged, this, &PlainButton::implicitContentHeightChanged);
    }
    layOut();
    emit contentItemChanged();
    emit implicitContentWidthChanged();
    emit implicitContentHeightChanged();
}

void PlainButton::setBackground(QQuickItem *item)
{
    if (m_background == item)
        return;
    if (m_background)
        m_background->setParentItem(nullptr);
    m_background = item;
    if (item) {
        item->setParentItem(this);
        // Behind the content and every child, unless the caller stacks it itself.
        if (qFuzzyIsNull(item->z()))
            item->setZ(-1);
    }
    layOut();
    emit backgroundChanged();
}

void PlainButton::setLeftPadding(qreal padding)
{
    setPadding(m_leftPadding, padding);
}

void PlainButton::setRightPadding(qreal padding)
{
    setPadding(m_rightPadding, padding);
}

void PlainButton::setPadding(qreal &side, qreal padding)
{
    if (qFuzzyCompare(side, padding))
        return;
    side = padding;
    layOut();
    emit paddingChanged();
}

qreal PlainButton::implicitContentWidth() const
{
    return m_contentItem ? m_contentItem->implicitWidth() : 0;
}

qreal PlainButton::implicitContentHeight() const
{
    return m_contentItem ? m_contentItem->implicitHeight() : 0;
}

void PlainButton::mousePressEvent(QMouseEvent *event)
{
    if ((m_focusPolicy & Qt::ClickFocus) == Qt::ClickFocus)
        forceActiveFocus(Qt::MouseFocusReason);
    setPressed(true);
    event->accept();
}

void PlainButton::mouseMoveEvent(QMouseEvent *event)
{
    // Dragged off the button it lets go, dragged back it is pressed again: only where the press
    // ends decides the click.
    setPressed(contains(event->position()));
    event->accept();
}

void PlainButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    setPressed(false);
    event->accept();
    if (wasPressed)
        emit clicked();
}

void PlainButton::mouseUngrabEvent()
{
    setPressed(false);
}

void PlainButton::keyPressEvent(QKeyEvent *event)
{
    if (!isPressKey(event->key())) {
        event->ignore();
        return;
    }
    setPressed(true);
    event->accept();
}

void PlainButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_pressed || !isPressKey(event->key())) {
        event->ignore();
        return;
    }
    setPressed(false);
    event->accept();
    emit clicked();
}

// A press that loses the keyboard's focus is over: the key's release, or the mouse's, lands
// elsewhere, and the button must not stay shrunk and dimmed waiting for it.
void PlainButton::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    if (!m_pressed)
        return;
    setPressed(false);
    ungrabMouse();
}

// Hover goes on to the items under the button and their hover handlers: a card shows its gear
// while the pointer rests on the gear itself.
void PlainButton::hoverEnterEvent(QHoverEvent *event)
{
    setHovered(true);
    event->ignore();
}

void PlainButton::hoverMoveEvent(QHoverEvent *event)
{
    setHovered(contains(event->position()));
    event->ignore();
}

void PlainButton::hoverLeaveEvent(QHoverEvent *event)
{
    setHovered(false);
    event->ignore();
}

void PlainButton::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        layOut();
}

void PlainButton::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && !value.boolValue) {
        setHovered(false);
        setPressed(false);
    } else if (change == ItemEnabledHasChanged && !value.boolValue && m_pressed) {
        // A button disabled under a held press lets go of it: the release must not click it.
        setPressed(false);
        ungrabMouse();
    }
}

void PlainButton::componentComplete()
{
    QQuickItem::componentComplete();
    layOut();
}

void PlainButton::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    emit hoveredChanged();
}

void PlainButton::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    emit pressedChanged();
}

void PlainButton::layOut()
{
    // Until the button is complete its size and paddings are still arriving one by one.
    if (!isComponentComplete())
        return;
    if (m_background) {
        m_background->setPosition({0, 0});
        m_background->setSize(size());
    }
    if (m_contentItem) {
        m_contentItem->setPosition({m_leftPadding, 0});
        m_contentItem->setSize({qMax(0.0, width() - m_leftPadding - m_rightPadding), height()});
    }
}
