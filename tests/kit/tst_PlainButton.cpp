// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/PlainButton.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

/// What the user does to the button.
enum class Gesture {
    Click,
    ReleaseOutside,
    LeaveAndComeBack,
    RightClick,
    GrabLost,
    DisabledWhilePressed,
    SpaceKey,
    SelectKey,
    ReturnKey,
    FocusLostWhileSpaceHeld,
};

/// An item that notes whether the pointer is over it, as a card's hover handler does.
class HoverWatcher : public QQuickItem
{
public:
    HoverWatcher() { setAcceptHoverEvents(true); }
    bool hovered = false;

protected:
    void hoverEnterEvent(QHoverEvent *) override { hovered = true; }
    void hoverLeaveEvent(QHoverEvent *) override { hovered = false; }
};

/// A window with the button and, beside it, an item that holds the keyboard's focus at first.
struct Stage
{
    QQuickWindow window;
    QQuickItem other;
    PlainButton button;

    Stage()
    {
        window.resize(300, 200);
        other.setParentItem(window.contentItem());
        other.setSize({20, 20});
        button.setParentItem(window.contentItem());
        button.setPosition({50, 50});
        button.setSize({100, 40});
    }

    bool show()
    {
        window.show();
        window.requestActivate();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        other.forceActiveFocus();
        return other.hasActiveFocus();
    }

    QPoint inside() const { return button.mapToScene({50, 20}).toPoint(); }
    QPoint outside() const { return button.mapToScene({150, 20}).toPoint(); }
};

} // namespace

Q_DECLARE_METATYPE(Gesture)

class tst_PlainButton : public QObject
{
    Q_OBJECT

private slots:
    // A press clicks the button only when it ends over it, and only an enabled button; a button
    // that takes focus by a click takes it at the press.
    void clicksOnlyAPressThatEndsOnIt_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<Qt::FocusPolicy>("policy");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("focused");
        QTest::newRow("click") << Gesture::Click << Qt::StrongFocus << true << 1 << true;
        QTest::newRow("click, never focused") << Gesture::Click << Qt::NoFocus << true << 1 << false;
        QTest::newRow("click, focused by Tab only") << Gesture::Click << Qt::TabFocus << true << 1 << false;
        QTest::newRow("click while disabled") << Gesture::Click << Qt::StrongFocus << false << 0 << false;
        QTest::newRow("released outside") << Gesture::ReleaseOutside << Qt::StrongFocus << true << 0 << true;
        QTest::newRow("left and came back") << Gesture::LeaveAndComeBack << Qt::StrongFocus << true << 1 << true;
        QTest::newRow("right button") << Gesture::RightClick << Qt::StrongFocus << true << 0 << false;
        QTest::newRow("grab lost to a flick") << Gesture::GrabLost << Qt::StrongFocus << true << 0 << true;
        QTest::newRow("disabled while pressed") << Gesture::DisabledWhilePressed << Qt::StrongFocus << true << 0 << false;
        QTest::newRow("Space") << Gesture::SpaceKey << Qt::StrongFocus << true << 1 << true;
        QTest::newRow("Select") << Gesture::SelectKey << Qt::StrongFocus << true << 1 << true;
        // Return belongs to the dialog around the button, which takes it as its default action.
        QTest::newRow("Return") << Gesture::ReturnKey << Qt::StrongFocus << true << 0 << true;
        // Tab while Space is held takes the press away with the focus; the release lands elsewhere.
        QTest::newRow("focus lost while Space is held")
            << Gesture::FocusLostWhileSpaceHeld << Qt::StrongFocus << true << 0 << false;
    }

    void clicksOnlyAPressThatEndsOnIt()
    {
        QFETCH(Gesture, gesture);
        QFETCH(Qt::FocusPolicy, policy);
        QFETCH(bool, enabled);
        QFETCH(int, clicks);
        QFETCH(bool, focused);

        Stage stage;
        PlainButton &button = stage.button;
        button.setFocusPolicy(policy);
        button.setEnabled(enabled);
        QVERIFY(stage.show());
        QSignalSpy clicked(&button, &PlainButton::clicked);
        QQuickWindow *window = &stage.window;

        const auto keyClick = [&](Qt::Key key) {
            button.forceActiveFocus(Qt::TabFocusReason);
            QTest::keyPress(window, key);
            QCOMPARE(button.pressed(), key != Qt::Key_Return);
            QTest::keyRelease(window, key);
        };
        switch (gesture) {
        case Gesture::Click:
            QTest::mouseClick(window, Qt::LeftButton, {}, stage.inside());
            break;
        case Gesture::ReleaseOutside:
            QTest::mousePress(window, Qt::LeftButton, {}, stage.inside());
            QVERIFY(button.pressed());
            QTest::mouseMove(window, stage.outside());
            QVERIFY(!button.pressed());
            QTest::mouseRelease(window, Qt::LeftButton, {}, stage.outside());
            break;
        case Gesture::LeaveAndComeBack:
            QTest::mousePress(window, Qt::LeftButton, {}, stage.inside());
            QTest::mouseMove(window, stage.outside());
            QTest::mouseMove(window, stage.inside());
            QVERIFY(button.pressed());
            QTest::mouseRelease(window, Qt::LeftButton, {}, stage.inside());
            break;
        case Gesture::RightClick:
            QTest::mouseClick(window, Qt::RightButton, {}, stage.inside());
            break;
        case Gesture::GrabLost:
            QTest::mousePress(window, Qt::LeftButton, {}, stage.inside());
            button.ungrabMouse();
            QVERIFY(!button.pressed());
            QTest::mouseRelease(window, Qt::LeftButton, {}, stage.inside());
            break;
        case Gesture::DisabledWhilePressed:
            button.setFocusPolicy(Qt::NoFocus);
            QTest::mousePress(window, Qt::LeftButton, {}, stage.inside());
            button.setEnabled(false);
            QVERIFY(!button.pressed());
            QTest::mouseRelease(window, Qt::LeftButton, {}, stage.inside());
            break;
        case Gesture::SpaceKey:
            keyClick(Qt::Key_Space);
            break;
        case Gesture::SelectKey:
            keyClick(Qt::Key_Select);
            break;
        case Gesture::ReturnKey:
            keyClick(Qt::Key_Return);
            break;
        case Gesture::FocusLostWhileSpaceHeld:
            button.forceActiveFocus(Qt::TabFocusReason);
            QTest::keyPress(window, Qt::Key_Space);
            QVERIFY(button.pressed());
            stage.other.forceActiveFocus(Qt::TabFocusReason);
            QVERIFY(!button.pressed());
            QTest::keyRelease(window, Qt::Key_Space);
            break;
        }

        QCOMPARE(clicked.count(), clicks);
        QVERIFY(!button.pressed());
        QCOMPARE(button.hasActiveFocus(), focused);
    }

    // Tab reaches the button unless it never takes the keyboard's focus or only takes it by a click.
    void tabReachesIt_data()
    {
        QTest::addColumn<Qt::FocusPolicy>("policy");
        QTest::addColumn<bool>("reached");
        QTest::newRow("strong") << Qt::StrongFocus << true;
        QTest::newRow("Tab only") << Qt::TabFocus << true;
        QTest::newRow("click only") << Qt::ClickFocus << false;
        QTest::newRow("never") << Qt::NoFocus << false;
    }

    void tabReachesIt()
    {
        QFETCH(Qt::FocusPolicy, policy);
        QFETCH(bool, reached);
        Stage stage;
        stage.button.setFocusPolicy(policy);
        stage.other.setActiveFocusOnTab(true);
        QVERIFY(stage.show());
        QTest::keyClick(&stage.window, Qt::Key_Tab);
        QCOMPARE(stage.button.hasActiveFocus(), reached);
    }

    // The pointer over the button hovers it; the button hidden is neither hovered nor pressed.
    void hoverFollowsThePointer()
    {
        Stage stage;
        QVERIFY(stage.show());
        // From outside first: a move to where the pointer already is moves nothing.
        QTest::mouseMove(&stage.window, stage.outside());
        QVERIFY(!stage.button.hovered());
        QTest::mouseMove(&stage.window, stage.inside());
        QTRY_VERIFY(stage.button.hovered());
        QTest::mouseMove(&stage.window, stage.outside());
        QTRY_VERIFY(!stage.button.hovered());
        QTest::mouseMove(&stage.window, stage.inside());
        QTRY_VERIFY(stage.button.hovered());
        QTest::mousePress(&stage.window, Qt::LeftButton, {}, stage.inside());
        stage.button.setVisible(false);
        QVERIFY(!stage.button.hovered());
        QVERIFY(!stage.button.pressed());
    }

    // The item under the button is hovered too while the pointer rests on the button.
    void hoverGoesOnToTheItemUnder()
    {
        Stage stage;
        HoverWatcher under;
        under.setParentItem(stage.window.contentItem());
        under.setPosition({40, 40});
        under.setSize({200, 80});
        stage.button.setParentItem(&under);
        stage.button.setPosition({10, 10});
        QVERIFY(stage.show());
        QTest::mouseMove(&stage.window, {5, 150});
        QTest::mouseMove(&stage.window, stage.inside());
        QTRY_VERIFY(stage.button.hovered());
        QVERIFY(under.hovered);
    }

    // The content sits between the side paddings and the background under all of it, as large as the
    // button, whatever size the button takes later.
    void laysOutContentAndBackground()
    {
        Stage stage;
        QQuickItem content;
        content.setImplicitWidth(30);
        content.setImplicitHeight(12);
        QQuickItem background;
        stage.button.setContentItem(&content);
        stage.button.setBackground(&background);
        stage.button.setLeftPadding(5.5);
        stage.button.setRightPadding(11);
        QCOMPARE(stage.button.implicitContentWidth(), 30);
        QCOMPARE(stage.button.implicitContentHeight(), 12);
        QSignalSpy widthChanged(&stage.button, &PlainButton::implicitContentWidthChanged);
        content.setImplicitWidth(44);
        QCOMPARE(widthChanged.count(), 1);
        QCOMPARE(stage.button.implicitContentWidth(), 44);

        stage.button.setSize({120, 21});
        QCOMPARE(content.parentItem(), &stage.button);
        QCOMPARE(QRectF(content.position(), content.size()), QRectF(5.5, 0, 103.5, 21));
        QCOMPARE(QRectF(background.position(), background.size()), QRectF(0, 0, 120, 21));
        QVERIFY(background.z() < content.z());
    }
};

QTEST_MAIN(tst_PlainButton)
#include "tst_PlainButton.moc"
