// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/TabCycle.h"
#include "kit/TabSteering.h"

#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// A control that remembers why it last took the focus.
class Control : public QQuickItem
{
public:
    explicit Control(QQuickItem *parent)
        : QQuickItem(parent)
    {
        setActiveFocusOnTab(true);
    }
    Qt::FocusReason reason = Qt::OtherFocusReason;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        reason = event->reason();
        QQuickItem::focusInEvent(event);
    }
};

/// A chain that answers every key it is asked, and counts them.
class CountingChain final : public TabSteering::Chain
{
public:
    bool step(QQuickItem &, bool) override
    {
        ++asked;
        return true;
    }
    int asked = 0;
};

/// A window with a control on its panel and two dialogs' cards over it, each with two controls.
struct Dialogs
{
    Dialogs()
    {
        window.resize(200, 200);
        panelControl = new Control(window.contentItem());
        for (const QString &name : {u"lower"_s, u"upper"_s}) {
            auto *card = new QQuickItem(window.contentItem());
            card->setObjectName(name);
            card->setFlag(QQuickItem::ItemIsFocusScope);
            firsts.insert(name, new Control(card));
            lasts.insert(name, new Control(card));
            cards.insert(name, card);
        }
        cards.value(u"upper"_s)->setZ(1);
    }

    [[nodiscard]] bool show()
    {
        window.show();
        window.requestActivate();
        return QTest::qWaitForWindowActive(&window);
    }

    QQuickWindow window;
    Control *panelControl = nullptr;
    QHash<QString, QQuickItem *> cards;
    QHash<QString, Control *> firsts;
    QHash<QString, Control *> lasts;
};

} // namespace

// The one place in a window that answers Tab and Shift+Tab: the dialog drawn on top answers,
// whichever was made first and wherever the focus is, a dialog leaving does not count, a list's
// chain is asked only with no dialog open, and a control the keys come to again learns that they
// did; and which of two items is drawn over the other.
class tst_TabSteering : public QObject
{
    Q_OBJECT

private slots:
    void drawnOver_data()
    {
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("under");
        QTest::addColumn<bool>("expected");
        QTest::newRow("a higher z") << "high" << "low" << true;
        QTest::newRow("a lower z") << "low" << "high" << false;
        QTest::newRow("a later sibling of the same z") << "late" << "low" << true;
        QTest::newRow("an earlier sibling of the same z") << "low" << "late" << false;
        QTest::newRow("items inside, by their branches") << "highCard" << "lateCard" << true;
        QTest::newRow("an item's own item") << "lowCard" << "low" << true;
        QTest::newRow("the item under its own") << "low" << "lowCard" << false;
        QTest::newRow("an own item below zero") << "behind" << "low" << false;
        QTest::newRow("the item over its own below zero") << "low" << "behind" << true;
        QTest::newRow("itself") << "low" << "low" << false;
        QTest::newRow("in another tree") << "stray" << "low" << false;
    }

    void drawnOver()
    {
        QFETCH(QString, over);
        QFETCH(QString, under);
        QFETCH(bool, expected);

        QQuickItem root;
        QQuickItem stray;
        QHash<QString, QQuickItem *> named{{u"stray"_s, &stray}};
        const auto make = [&named](const QString &name, QQuickItem *parent, qreal z) {
            auto *item = new QQuickItem(parent);
            item->setZ(z);
            named.insert(name, item);
            return item;
        };
        QQuickItem *low = make(u"low"_s, &root, 1);
        make(u"lowCard"_s, low, 0);
        make(u"behind"_s, low, -1);
        make(u"highCard"_s, make(u"high"_s, &root, 2), 0);
        make(u"lateCard"_s, make(u"late"_s, &root, 1), 5);

        QCOMPARE(TabSteering::drawnOver(*named.value(over), *named.value(under)), expected);
    }

    void theTopmostOpenDialogAnswers_data()
    {
        QTest::addColumn<QString>("madeFirst");
        QTest::addColumn<bool>("upperLeaving");
        QTest::addColumn<QString>("focused"); // the card whose control has the focus; empty: the panel's
        QTest::addColumn<QString>("answering");
        for (const char *first : {"lower", "upper"}) {
            const QString made = QString::fromLatin1(first);
            QTest::addRow("%s made first, focus in the upper", first) << made << false << u"upper"_s << u"upper"_s;
            QTest::addRow("%s made first, focus in the lower", first) << made << false << u"lower"_s << u"upper"_s;
            QTest::addRow("%s made first, focus on the panel", first) << made << false << QString() << u"upper"_s;
            QTest::addRow("%s made first, the upper leaving", first) << made << true << u"upper"_s << u"lower"_s;
        }
    }

    // Tab goes to the answering dialog's next control, round from its last; from outside its card
    // to its first; Shift+Tab from outside to its last.
    void theTopmostOpenDialogAnswers()
    {
        QFETCH(QString, madeFirst);
        QFETCH(bool, upperLeaving);
        QFETCH(QString, focused);
        QFETCH(QString, answering);

        Dialogs dialogs;
        QVERIFY(dialogs.show());
        CountingChain chain;
        TabSteering::of(dialogs.window).addChain(chain);
        const QString madeLast = madeFirst == u"lower" ? u"upper"_s : u"lower"_s;
        QHash<QString, TabCycle *> cycles;
        for (const QString &name : {madeFirst, madeLast}) {
            auto *cycle = new TabCycle(dialogs.cards.value(name));
            cycle->setScope(dialogs.cards.value(name));
            cycles.insert(name, cycle);
        }
        QQuickItem *start = focused.isEmpty() ? dialogs.panelControl : dialogs.lasts.value(focused);
        // The focus is where it was as the dialogs opened: once one is open, nothing outside it
        // is given the keys.
        const auto openWithFocusAtStart = [&] {
            for (TabCycle *cycle : std::as_const(cycles))
                cycle->setOpen(false);
            start->forceActiveFocus(Qt::OtherFocusReason);
            cycles.value(u"lower"_s)->setOpen(true);
            cycles.value(u"upper"_s)->setOpen(!upperLeaving);
        };
        openWithFocusAtStart();
        const bool inAnswering = focused == answering;

        QTest::keyClick(&dialogs.window, Qt::Key_Tab);
        QCOMPARE(dialogs.window.activeFocusItem(), dialogs.firsts.value(answering));
        QTest::keyClick(&dialogs.window, Qt::Key_Tab);
        QCOMPARE(dialogs.window.activeFocusItem(), dialogs.lasts.value(answering));
        if (!inAnswering) {
            openWithFocusAtStart();
            QTest::keyClick(&dialogs.window, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(dialogs.window.activeFocusItem(), dialogs.lasts.value(answering));
        }
        QCOMPARE(chain.asked, 0);
        TabSteering::of(dialogs.window).removeChain(chain);
    }

    // With no dialog open the chains answer; with none taking the key, Qt's own chain does.
    void chainsAnswerWithoutADialog()
    {
        Dialogs dialogs;
        QVERIFY(dialogs.show());
        TabCycle cycle;
        cycle.setScope(dialogs.cards.value(u"upper"_s));
        cycle.setOpen(false);
        dialogs.panelControl->forceActiveFocus();
        CountingChain chain;
        TabSteering::of(dialogs.window).addChain(chain);
        QTest::keyClick(&dialogs.window, Qt::Key_Tab);
        QCOMPARE(chain.asked, 1);
        QCOMPARE(dialogs.window.activeFocusItem(), dialogs.panelControl);
        TabSteering::of(dialogs.window).removeChain(chain);
        QTest::keyClick(&dialogs.window, Qt::Key_Tab);
        QCOMPARE(dialogs.window.activeFocusItem(), dialogs.firsts.value(u"lower"_s));
    }

    void nothingUnderTheTopDialogTakesTheKeys_data()
    {
        QTest::addColumn<bool>("lowerOpen");
        QTest::addColumn<bool>("upperOpen"); // shown, rather than leaving
        QTest::addColumn<QString>("asking"); // the card whose last control asks for the keys; empty: the panel's
        QTest::addColumn<QString>("keys"); // the card whose first control has them then; empty: the panel's
        // Whether they are there at once, or once the dialogs have settled which is on top.
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("the panel's control, under two") << true << true << QString() << u"upper"_s << true;
        QTest::newRow("the lower dialog's control, under the upper")
            << true << true << u"lower"_s << u"upper"_s << false;
        QTest::newRow("the top dialog's own control") << true << true << u"upper"_s << u"upper"_s << true;
        QTest::newRow("a leaving dialog's control, over the lower") << true << false << u"upper"_s << u"lower"_s << true;
        QTest::newRow("the panel's control, the upper leaving") << true << false << QString() << u"lower"_s << true;
        QTest::newRow("the panel's control, no dialog open") << false << false << QString() << QString() << true;
        QTest::newRow("a leaving dialog's control, no dialog open") << false << false << u"upper"_s << u"upper"_s << true;
    }

    // Whoever asks for the keys while a dialog is open, the dialog on top keeps them, on the
    // control that had them: a control of the panel or of a dialog on its way out is not given
    // them, and a dialog it covers has them only until the dialogs have settled which is on top
    // (a presenter raising one tells it before the window draws it there). With no dialog open,
    // the control that asks takes them.
    void nothingUnderTheTopDialogTakesTheKeys()
    {
        QFETCH(bool, lowerOpen);
        QFETCH(bool, upperOpen);
        QFETCH(QString, asking);
        QFETCH(QString, keys);
        QFETCH(bool, atOnce);

        Dialogs dialogs;
        QVERIFY(dialogs.show());
        TabCycle lower;
        lower.setScope(dialogs.cards.value(u"lower"_s));
        lower.setOpen(lowerOpen);
        TabCycle upper;
        upper.setScope(dialogs.cards.value(u"upper"_s));
        upper.setOpen(false);
        // Each dialog was given the keys as it came.
        if (lowerOpen)
            dialogs.firsts.value(u"lower"_s)->forceActiveFocus();
        upper.setOpen(upperOpen);
        if (upperOpen)
            dialogs.firsts.value(u"upper"_s)->forceActiveFocus();

        Control *asker = asking.isEmpty() ? dialogs.panelControl : dialogs.lasts.value(asking);
        asker->forceActiveFocus();
        const QQuickItem *holder = keys == asking ? asker : dialogs.firsts.value(keys);
        if (atOnce)
            QCOMPARE(dialogs.window.activeFocusItem(), holder);
        QTRY_COMPARE(dialogs.window.activeFocusItem(), holder);
    }

    // A dialog's only control that a click focused learns, at Tab and at Shift+Tab, that the keys
    // came to it, and so shows its ring.
    void aControlReachedAgainLearnsIt()
    {
        QQuickWindow window;
        auto *card = new QQuickItem(window.contentItem());
        card->setFlag(QQuickItem::ItemIsFocusScope);
        auto *only = new Control(card);
        TabCycle cycle;
        cycle.setScope(card);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        only->forceActiveFocus(Qt::MouseFocusReason);
        QCOMPARE(only->reason, Qt::MouseFocusReason);
        QTest::keyClick(&window, Qt::Key_Tab);
        QCOMPARE(window.activeFocusItem(), only);
        QCOMPARE(only->reason, Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(window.activeFocusItem(), only);
        QCOMPARE(only->reason, Qt::BacktabFocusReason);
    }
};

QTEST_MAIN(tst_TabSteering)
#include "tst_TabSteering.moc"
