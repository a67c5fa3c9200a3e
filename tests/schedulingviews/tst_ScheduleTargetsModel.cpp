// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/ScheduleTargetsModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Row = ScheduleTargetsModel::Row;
using Rows = QList<Row>;

namespace {

// Three domains with distinct ids; production and staging make up the usual pair, other stands for
// a different site.
const PublishDomain production{u"d-prod"_s, u"acme.com"_s, false};
const PublishDomain staging{u"d-stage"_s, u"acme.webflow.io"_s, true};
const PublishDomain other{u"d-beta"_s, u"beta.com"_s, false};

} // namespace

// The form's targets: a tick changes its own row only, so its checkbox stays; another list of
// domains replaces the rows.
class tst_ScheduleTargetsModel : public QObject
{
    Q_OBJECT

private slots:
    // Only the same domains in the same order with ticks changed give per-row dataChanged and no
    // reset. An empty list, an added domain, a new order or a new url under the same id all reset
    // the model.
    void setRows_data()
    {
        QTest::addColumn<Rows>("before");
        QTest::addColumn<Rows>("after");
        QTest::addColumn<bool>("resets");
        QTest::addColumn<QList<int>>("changedRows");
        const Rows both{{production, true}, {staging, false}};
        QTest::newRow("nothing changed") << both << both << false << QList<int>{};
        QTest::newRow("one tick") << both << Rows{{production, true}, {staging, true}} << false << QList<int>{1};
        QTest::newRow("every tick") << both << Rows{{production, false}, {staging, true}} << false << QList<int>{0, 1};
        QTest::newRow("a site chosen") << Rows{} << both << true << QList<int>{};
        QTest::newRow("the site cleared") << both << Rows{} << true << QList<int>{};
        QTest::newRow("another site") << both << Rows{{other, true}} << true << QList<int>{};
        QTest::newRow("a domain added") << both << Rows{{production, true}, {staging, false}, {other, false}} << true
                                        << QList<int>{};
        QTest::newRow("the same domains reordered") << both << Rows{{staging, false}, {production, true}} << true
                                                    << QList<int>{};
        // The id matches but the url differs, so domains are compared whole, not by id alone.
        QTest::newRow("an address changed under its id")
            << both << Rows{{production, true}, {{staging.id, u"acme-new.webflow.io"_s, true}, false}} << true
            << QList<int>{};
    }

    void setRows()
    {
        QFETCH(Rows, before);
        QFETCH(Rows, after);
        QFETCH(bool, resets);
        QFETCH(QList<int>, changedRows);
        ScheduleTargetsModel model;
        // The tester checks the model's consistency on each change and fails the test through
        // QtTest.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(before);
        // Spies are made after the first setRows, so only the second call's signals are counted.
        QSignalSpy resetSpy(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changedSpy(&model, &QAbstractItemModel::dataChanged);
        model.setRows(after);
        QCOMPARE(model.rows(), after);
        QCOMPARE(resetSpy.size(), resets ? 1 : 0);
        QList<int> changed;
        // Each dataChanged must cover a single row and name only TickedRole; rows are gathered in
        // emission order, so {0, 1} also requires ascending order.
        for (const QList<QVariant> &signal : changedSpy) {
            const QModelIndex first = signal.at(0).toModelIndex();
            QCOMPARE(signal.at(1).toModelIndex(), first);
            QCOMPARE(signal.at(2).value<QList<int>>(), QList<int>{ScheduleTargetsModel::TickedRole});
            changed.append(first.row());
        }
        QCOMPARE(changed, changedRows);
        // Every role is read back per row, so the stored rows and what the view sees must agree.
        for (qsizetype i = 0; i < after.size(); ++i) {
            const QModelIndex index = model.index(int(i));
            QCOMPARE(index.data(ScheduleTargetsModel::DomainIDRole).toString(), after[i].domain.id);
            QCOMPARE(index.data(ScheduleTargetsModel::UrlRole).toString(), after[i].domain.url);
            QCOMPARE(index.data(ScheduleTargetsModel::TickedRole).toBool(), after[i].ticked);
        }
    }
};

// Runs the slots under a non-GUI application object.
QTEST_GUILESS_MAIN(tst_ScheduleTargetsModel)
#include "tst_ScheduleTargetsModel.moc"
