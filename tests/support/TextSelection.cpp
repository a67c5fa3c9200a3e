// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/TextSelection.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace TextSelection {

QPoint caretInScene(QQuickItem *text, int position, qreal inward)
{
    QRectF caret;
    // positionToRectangle is invoked by name on the item, so `text` must expose that method; the
    // rectangle it returns is a caret of the item's own coordinates at the left edge of the
    // character, and `inward` shifts x off that edge before mapping into the scene.
    QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, caret), Q_ARG(int, position));
    return text->mapToScene(QPointF(caret.x() + inward, caret.center().y())).toPoint();
}

void dragOver(QQuickWindow &window, QQuickItem *text)
{
    const QPoint from = caretInScene(text, 0, 1);
    // The caret at `length` stands after the last character, so the -1 pixel puts the release back
    // on that character.
    const QPoint to = caretInScene(text, text->property("length").toInt(), -1);
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    // Four moves at quarter steps turn the press into a drag; the fourth lands exactly on `to`.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(&window, from + (to - from) * step / 4);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, to);
}

void selectAll(QQuickWindow &window, QQuickItem *text)
{
    // The click gives the item focus, so Ctrl+A goes to it.
    QTest::mouseClick(&window, Qt::LeftButton, {}, caretInScene(text, 0, 1));
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
}

} // namespace TextSelection
