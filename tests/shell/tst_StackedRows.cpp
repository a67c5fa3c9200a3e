// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/StackedRows.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>

namespace {

int roleNamed(const QAbstractItemModel &model, const QByteArray &name)
{
    // Reverse lookup of a role's number by its name; -1 when no role carries that name.
    return model.roleNames().key(name, -1);
}

/// Each row as "kind:value of the role", top first.
QStringList shown(const QAbstractItemModel &model, const QByteArray &role)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        // For example, the section part's single row reads "section:m".
        rows.append(index.data(roleNamed(model, "kind")).toString() + u':'
                    + index.data(roleNamed(model, role)).toString());
    }
    return rows;
}

} // namespace

// The Connections list's rows of every kind as one list: each part's rows in its place, told as
// the same changes shifted, and every role readable on every row.
class tst_StackedRows : public QObject
{
    Q_OBJECT

private slots:
    // Changes of any part reach the stack where that part's rows stand; the checker sees each
    // step as consistent.
    void partsChangeInTheirPlace_data()
    {
        // "change" names one edit made to one part; "rows" is the whole stack expected after it.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("rows");
        const QString middle = QStringLiteral("section:m");
        // The stack starts as a1, a2 | m | b1 at rows 0 to 3; a3 enters part "a" at its row 2,
        // which is stack row 2, so m moves to 3 and b1 to 4.
        QTest::newRow("first part grows") << "append a" << QStringList{"a:a1", "a:a2", "a:a3", middle, "b:b1"};
        QTest::newRow("last part grows") << "append b" << QStringList{"a:a1", "a:a2", middle, "b:b1", "b:b2"};
        QTest::newRow("first part shrinks") << "remove a" << QStringList{"a:a2", middle, "b:b1"};
        QTest::newRow("middle part goes") << "remove section" << QStringList{"a:a1", "a:a2", "b:b1"};
        QTest::newRow("first part moves") << "move a" << QStringList{"a:a2", "a:a1", middle, "b:b1"};
        QTest::newRow("last part changes") << "rename b" << QStringList{"a:a1", "a:a2", middle, "b:b9"};
        QTest::newRow("first part resets") << "reset a" << QStringList{"a:x", middle, "b:b1"};
    }

    void partsChangeInTheirPlace()
    {
        QFETCH(QString, change);
        QStringListModel first({QStringLiteral("a1"), QStringLiteral("a2")});
        QStringListModel section({QStringLiteral("m")});
        QStringListModel last({QStringLiteral("b1")});
        StackedRows stack;
        // Attached before the appends, so the insertions that append makes are checked too.
        QAbstractItemModelTester tester(&stack, QAbstractItemModelTester::FailureReportingMode::QtTest);
        stack.append(&first, QStringLiteral("a"));
        stack.append(&section, QStringLiteral("section"));
        stack.append(&last, QStringLiteral("b"));
        // Spy made after the appends, so it counts only the signals of the change under test.
        QSignalSpy changed(&stack, &QAbstractItemModel::dataChanged);

        if (change == u"append a") {
            // Two steps, an insertion and then a data change, so the stack must pass on both in
            // order.
            first.insertRows(2, 1);
            first.setData(first.index(2), QStringLiteral("a3"));
        } else if (change == u"append b") {
            last.insertRows(1, 1);
            last.setData(last.index(1), QStringLiteral("b2"));
        } else if (change == u"remove a") {
            first.removeRows(0, 1);
        } else if (change == u"remove section") {
            section.removeRows(0, 1);
        } else if (change == u"move a") {
            // Moves part row 1 to before part row 0, so a2 comes first.
            first.moveRows({}, 1, 1, {}, 0);
        } else if (change == u"rename b") {
            last.setData(last.index(0), QStringLiteral("b9"));
            QCOMPARE(changed.size(), 1);
            // b1 is part row 0 of the last part, after two "a" rows and one section row, so the
            // single change lands at stack row 3.
            QCOMPARE(changed.constFirst().at(0).value<QModelIndex>().row(), 3);
        } else {
            // Replacing the whole list resets that part; the stack must show x alone where a1 and
            // a2 stood.
            first.setStringList({QStringLiteral("x")});
        }
        QTEST(shown(stack, "display"), "rows");
    }

    // Every role of every part reads on every row: a part's own value, or the role's empty value
    // on the rows of another part.
    void everyRowHasEveryRole()
    {
        QStringListModel first({QStringLiteral("a1")});
        QStandardItemModel last;
        last.setItemRoleNames({{Qt::UserRole + 1, "busy"}});
        auto *item = new QStandardItem;
        item->setData(true, Qt::UserRole + 1);
        last.appendRow(item);
        StackedRows stack;
        QAbstractItemModelTester tester(&stack, QAbstractItemModelTester::FailureReportingMode::QtTest);
        stack.append(&first, QStringLiteral("a"), {{QStringLiteral("display"), QString()}});
        stack.append(&last, QStringLiteral("b"), {{QStringLiteral("busy"), false}});

        const int display = roleNamed(stack, "display");
        const int busy = roleNamed(stack, "busy");
        QVERIFY(display >= 0 && busy >= 0 && display != busy);
        QCOMPARE(stack.index(0, 0).data(display), QVariant(QStringLiteral("a1")));
        // Row 0 comes from the list model, which has no "busy" role, so it reads the false given
        // with the last part.
        QCOMPARE(stack.index(0, 0).data(busy), QVariant(false));
        QCOMPARE(stack.index(1, 0).data(busy), QVariant(true));
        // The last part's role names hold only "busy", so its row reads the empty string given
        // with the first part; an invalid QVariant would fail this comparison.
        QCOMPARE(stack.index(1, 0).data(display), QVariant(QString()));
        // "kind" reports the name the row's part was appended with.
        QCOMPARE(stack.index(1, 0).data(roleNamed(stack, "kind")).toString(), QStringLiteral("b"));
    }
};

QTEST_GUILESS_MAIN(tst_StackedRows)
#include "tst_StackedRows.moc"
