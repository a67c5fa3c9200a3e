// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/TabCycle.h"

#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

// Where Tab and Shift+Tab go from inside a dialog: a control before the dialog, the dialog's
// card ("card", its controls "b", a hidden "c", "d" and "e" inside a group), a control after it,
// and a card with no control ("bare").
class tst_TabCycle : public QObject
{
    Q_OBJECT

private slots:
    void next_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("reached"); // empty: none
        QTest::newRow("on to the next control, past a hidden one") << "card" << "b" << true << "d";
        QTest::newRow("into a group") << "card" << "d" << true << "e";
        QTest::newRow("from the last round to the first") << "card" << "e" << true << "b";
        QTest::newRow("back to the one before") << "card" << "d" << false << "b";
        QTest::newRow("from the first back round to the last") << "card" << "b" << false << "e";
        QTest::newRow("from the card itself to its first") << "card" << "card" << true << "b";
        QTest::newRow("from the card itself back to its last") << "card" << "card" << false << "e";
        QTest::newRow("a card without controls: none") << "bare" << "bare" << true << "";
        QTest::newRow("a card without controls, backwards: none") << "bare" << "bare" << false << "";
    }

    void next()
    {
        QFETCH(QString, scope);
        QFETCH(QString, from);
        QFETCH(bool, forward);
        QFETCH(QString, reached);

        // The chain runs through a window's items; the window owns them.
        QQuickWindow window;
        QHash<QString, QQuickItem *> named;
        const auto make = [&named](const QString &name, QQuickItem *parent, bool control) {
            auto *item = new QQuickItem(parent);
            item->setActiveFocusOnTab(control);
            named.insert(name, item);
            return item;
        };
        make(u"a"_s, window.contentItem(), true);
        QQuickItem *card = make(u"card"_s, window.contentItem(), false);
        make(u"b"_s, card, true);
        make(u"c"_s, card, true)->setVisible(false);
        make(u"d"_s, card, true);
        make(u"e"_s, make(u"group"_s, card, false), true);
        make(u"f"_s, window.contentItem(), true);
        make(u"bare"_s, window.contentItem(), false);

        QCOMPARE(TabCycle::next(named.value(from), *named.value(scope), forward), named.value(reached));
    }
};

QTEST_MAIN(tst_TabCycle)
#include "tst_TabCycle.moc"
