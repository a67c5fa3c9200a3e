// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/FocusReturn.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// A control opens a popup that takes the focus; what happens while it shows decides whether the
// control has the focus again once it has closed.
class tst_FocusReturn : public QObject
{
    Q_OBJECT

public:
    // Each value names what happens between the popup taking the focus and the call to restore();
    // restore_data pairs each one with where the focus should end up.
    enum class Meanwhile {
        PopupClosesToContent, // Qt leaves the focus on the window's content
        PopupHides,           // the focus stays on the popup's hidden item
        OtherControlTakesIt,
        OpenerHidden,
        OpenerDisabled,
        OpenerGone,
        OpenedWithoutFocus,
    };
    // Registers the enum with the meta-object system, so QTest::addColumn and QFETCH can carry it
    // as row data.
    Q_ENUM(Meanwhile)

private slots:
    // Each row gives, after restore(), whether the opener holds the active focus and whether the
    // other control does; at most one of them is expected to.
    void restore_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<bool>("openerFocused");
        QTest::addColumn<bool>("otherFocused");
        QTest::newRow("closed: back from the window's content") << Meanwhile::PopupClosesToContent << true << false;
        QTest::newRow("closed: back from the hidden popup") << Meanwhile::PopupHides << true << false;
        QTest::newRow("another control took it: it keeps it") << Meanwhile::OtherControlTakesIt << false << true;
        QTest::newRow("opener hidden: not given to it") << Meanwhile::OpenerHidden << false << false;
        QTest::newRow("opener disabled: not given to it") << Meanwhile::OpenerDisabled << false << false;
        QTest::newRow("opener gone") << Meanwhile::OpenerGone << false << false;
        QTest::newRow("opened with the focus nowhere: left there") << Meanwhile::OpenedWithoutFocus << false << false;
    }

    void restore()
    {
        QFETCH(Meanwhile, meanwhile);
        QFETCH(bool, openerFocused);
        QFETCH(bool, otherFocused);

        QQuickWindow window;
        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Only the opener is held by a unique_ptr, so the OpenerGone row can destroy it partway
        // through; other and popup live until the test function returns.
        auto opener = std::make_unique<QQuickItem>(window.contentItem());
        QQuickItem other(window.contentItem());
        QQuickItem popup(window.contentItem());
        for (QQuickItem *item : {opener.get(), &other, &popup})
            item->setActiveFocusOnTab(true);

        // In the OpenedWithoutFocus row the content item holds the focus, so no control has it
        // when remember() runs.
        if (meanwhile == Meanwhile::OpenedWithoutFocus)
            window.contentItem()->forceActiveFocus();
        else
            opener->forceActiveFocus();
        // remember() is called while the opener or content item still has the focus, before the
        // popup takes it.
        FocusReturn focus;
        focus.remember(&window);
        // Taken with the popup reason, as an opening popup would.
        popup.forceActiveFocus(Qt::PopupFocusReason);

        switch (meanwhile) {
        case Meanwhile::PopupClosesToContent:
        case Meanwhile::OpenedWithoutFocus:
            popup.setVisible(false);
            window.contentItem()->forceActiveFocus();
            break;
        case Meanwhile::PopupHides:
            popup.setVisible(false);
            break;
        // The other control takes the focus by mouse before the popup hides, so restore() finds it
        // held by a control other than the popup.
        case Meanwhile::OtherControlTakesIt:
            other.forceActiveFocus(Qt::MouseFocusReason);
            popup.setVisible(false);
            break;
        // In these three rows the opener is hidden, disabled or destroyed before the popup closes,
        // and no control is expected to end up with the focus.
        case Meanwhile::OpenerHidden:
            opener->setVisible(false);
            popup.setVisible(false);
            window.contentItem()->forceActiveFocus();
            break;
        case Meanwhile::OpenerDisabled:
            opener->setEnabled(false);
            popup.setVisible(false);
            window.contentItem()->forceActiveFocus();
            break;
        case Meanwhile::OpenerGone:
            // Destroys the opener while FocusReturn still remembers it; the check below then tests
            // the pointer before touching the item.
            opener.reset();
            popup.setVisible(false);
            window.contentItem()->forceActiveFocus();
            break;
        }
        focus.restore();

        // The short-circuit keeps the OpenerGone row from reading a destroyed item.
        QCOMPARE(opener && opener->hasActiveFocus(), openerFocused);
        QCOMPARE(other.hasActiveFocus(), otherFocused);

        // Given back once: a later close of the same popup leaves the focus where it is.
        if (openerFocused) {
            // Reopens and closes the same popup without a new remember(), so a second restore()
            // must leave the focus where it is.
            popup.setVisible(true);
            popup.forceActiveFocus(Qt::PopupFocusReason);
            popup.setVisible(false);
            focus.restore();
            QVERIFY(!opener->hasActiveFocus());
        }
    }
};

// QTEST_MAIN rather than the GUI-less form, since the test creates a QQuickWindow.
QTEST_MAIN(tst_FocusReturn)
#include "tst_FocusReturn.moc"
