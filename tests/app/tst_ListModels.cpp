// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/ConnectionListModel.h"
#include "app/UnrecognizedListModel.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

namespace {

// Builds connections that differ only by name, all with the same URL, the given status (checking
// unless told otherwise) and no meta. An update between two such lists can then change nothing but
// which names are listed and in what order.
QList<Connection> connectionsNamed(const QStringList &names, ConnectionStatus status = ConnectionStatus::checking)
{
    QList<Connection> connections;
    for (const QString &name : names)
        connections.append({name, QStringLiteral("https://mcp.webflow.com/mcp"), status, std::nullopt});
    return connections;
}

// Reads one role of every row in column 0 as text, top to bottom, so a test can compare a whole
// column with a list of names at once; an empty model gives an empty list.
QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, 0), role).toString());
    return values;
}

// "b!" is the connection b whose check has answered connected; "b" is still being checked.
QList<Connection> connectionsShown(const QStringList &names)
{
    QList<Connection> connections;
    for (const QString &name : names) {
        // The trailing mark is stripped before the name is stored, so "b!" and "b" share an id and
        // differ only in status; going from one to the other must then be a change in place, not a
        // remove and an insert.
        const bool answered = name.endsWith(u'!');
        connections.append({answered ? name.chopped(1) : name, QStringLiteral("https://mcp.webflow.com/mcp"),
                            answered ? ConnectionStatus::connected : ConnectionStatus::checking, std::nullopt});
    }
    return connections;
}

// Every structural and data signal of a keyed list, in order, each checked when it comes: the
// rows are where the model's index by id says they are.
class SignalLog : public QObject
{
public:
    // The log connects when it is made, so a test builds it after the first update and records
    // only the signals of the update it wants to watch. Each handler writes a short text such as
    // "remove 1-2" or "change 0-0 status".
    explicit SignalLog(const KeyedListModel &model)
        : m_model(model)
    {
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { note(QStringLiteral("remove %1-%2").arg(first).arg(last)); });
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { note(QStringLiteral("insert %1-%2").arg(first).arg(last)); });
        // Only the moved range's first row and the destination row are kept, so moving the last of
        // three rows to the front reads "move 2-0".
        connect(&model, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex &, int first, int, const QModelIndex &, int to) {
                    note(QStringLiteral("move %1-%2").arg(first).arg(to));
                });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &top, const QModelIndex &bottom, const QList<int> &roles) {
                    // Turns the signal's role numbers into the model's role names, so a status
                    // change reads "change 1-1 status"; a change that lists no roles ends in an
                    // empty name list.
                    QStringList named;
                    for (int role : roles)
                        named.append(QString::fromUtf8(m_model.roleNames().value(role)));
                    note(QStringLiteral("change %1-%2 %3").arg(top.row()).arg(bottom.row()).arg(named.join(u',')));
                });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { note(QStringLiteral("reset")); });
    }

    QStringList events;
    /// Rows the index by id did not find where they stood, at some signal.
    QStringList misplaced;

private:
    void note(const QString &event)
    {
        events.append(event);
        // This runs after every signal, not only at the end, so an index by id that lags behind a
        // removal or a move shows up even when the final rows are right.
        for (int row = 0; row < m_model.rowCount(); ++row) {
            // The row's display text is taken as its id and looked up again through rowOf, which
            // must give back this same row.
            const QString id = m_model.data(m_model.index(row), Qt::DisplayRole).toString();
            if (m_model.rowOf(id) != row)
                misplaced.append(event + QStringLiteral(": ") + id);
        }
    }

    // Held by reference, so the log must not outlive the model; in each test both are locals and
    // the log is declared after the model, so it goes first.
    const KeyedListModel &m_model;
};

// Makes a project bound to the given server name, with a fresh random id and a site id built from
// the title, so "Acme" gives "site-Acme", which one test reads back through SiteIdRole.
Project projectFor(const QString &serverName, const QString &title)
{
    Project project;
    project.id = QUuid::createUuid();
    project.title = title;
    project.mcpName = serverName;
    project.siteId = QStringLiteral("site-") + title;
    return project;
}

} // namespace

// The lists views show keep each row's identity across updates: rows are removed, moved,
// inserted and changed in place, never reset, and the checker sees every step as consistent.
class tst_ListModels : public QObject
{
    Q_OBJECT

private slots:
    // Each row is the names before and after one update; this test checks the result and the
    // views' holds, not the exact signals.
    void rowsFollowTheirIdsAcrossUpdates_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first fill") << QStringList{} << QStringList{"a", "b", "c"};
        QTest::newRow("all gone") << QStringList{"a", "b", "c"} << QStringList{};
        QTest::newRow("middle removed") << QStringList{"a", "b", "c"} << QStringList{"a", "c"};
        QTest::newRow("inserted between") << QStringList{"a", "c"} << QStringList{"a", "b", "c"};
        QTest::newRow("reversed") << QStringList{"a", "b", "c", "d"} << QStringList{"d", "c", "b", "a"};
        QTest::newRow("renamed one") << QStringList{"a", "b", "c"} << QStringList{"a", "b2", "c"};
        // Mixes every kind of step: b and d go, e moves to the front, x and y are new, and c and a
        // keep their order relative to each other.
        QTest::newRow("everything at once")
            << QStringList{"a", "b", "c", "d", "e"} << QStringList{"e", "x", "c", "a", "y"};
    }

    void rowsFollowTheirIdsAcrossUpdates()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        ConnectionListModel model;
        // The tester checks the model's own consistency rules at every signal it emits and fails
        // the test through QtTest when one breaks.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.update(connectionsNamed(before), {}, {});
        QCOMPARE(column(model, ConnectionListModel::NameRole), before);

        // Persistent indexes stand in for views holding rows; they are taken before the second
        // update, so its moves and removals have to carry them along.
        std::map<QString, QPersistentModelIndex> held;
        for (int row = 0; row < model.rowCount(); ++row)
            held.emplace(before.at(row), QPersistentModelIndex(model.index(row, 0)));
        // A reset would also leave the right rows behind, but it invalidates every persistent
        // index, so the test counts resets and allows none.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counted(&model, &KeyedListModel::countChanged);

        model.update(connectionsNamed(after), {}, {});
        QCOMPARE(column(model, ConnectionListModel::NameRole), after);
        QCOMPARE(model.count(), after.size());
        QCOMPARE(resets.size(), 0);
        // countChanged comes once when the number of rows differs and not at all when it stays the
        // same, even if the rows behind it changed, as in "reversed" or "renamed one".
        QCOMPARE(counted.size(), before.size() == after.size() ? 0 : 1);
        // A view's hold on a row stays on that row wherever it moved, and lets go when it left.
        for (const auto &[name, index] : held) {
            if (after.contains(name))
                QCOMPARE(index.data(ConnectionListModel::NameRole).toString(), name);
            else
                QVERIFY(!index.isValid());
        }
    }

    // Each update is told as the fewest plain steps the walk finds, with the index by id right at
    // each: runs of gone rows back to front, then in the new order the rows that move up, runs of
    // new rows and rows changed in place, each change naming its roles.
    void eachUpdateIsToldStepByStep_data()
    {
        // before and after use connectionsShown's "!" notation; shown is the names the model lists
        // afterwards, and events the exact sequence SignalLog must record.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("nothing changed") << QStringList{"a", "b!"} << QStringList{"a", "b!"} << QStringList{"a", "b"}
                                         << QStringList{};
        QTest::newRow("first fill") << QStringList{} << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"}
                                    << QStringList{"insert 0-2"};
        QTest::newRow("all gone") << QStringList{"a", "b", "c"} << QStringList{} << QStringList{}
                                  << QStringList{"remove 0-2"};
        // The gone runs are removed back to front, so "remove 4-5" goes first and "remove 1-2" can
        // still use those rows' original positions.
        QTest::newRow("two runs gone") << QStringList{"a", "b", "c", "d", "e", "f"} << QStringList{"a", "d"}
                                       << QStringList{"a", "d"} << QStringList{"remove 4-5", "remove 1-2"};
        QTest::newRow("inserted between") << QStringList{"a", "d"} << QStringList{"a", "b", "c", "d"}
                                          << QStringList{"a", "b", "c", "d"} << QStringList{"insert 1-2"};
        QTest::newRow("added at both ends") << QStringList{"b"} << QStringList{"a", "b", "c"}
                                            << QStringList{"a", "b", "c"} << QStringList{"insert 0-0", "insert 2-2"};
        // c moves from row 2 to row 0 in one step; a and b keep their order and are not touched.
        QTest::newRow("last to the front") << QStringList{"a", "b", "c"} << QStringList{"c", "a", "b"}
                                           << QStringList{"c", "a", "b"} << QStringList{"move 2-0"};
        // Swapping the ends takes two moves: c from 2 to 0 gives c, a, b, then b from 2 to 1 gives
        // c, b, a, and a is already last.
        QTest::newRow("two keys swapped") << QStringList{"a", "b", "c"} << QStringList{"c", "b", "a"}
                                          << QStringList{"c", "b", "a"} << QStringList{"move 2-0", "move 2-1"};
        QTest::newRow("reversed") << QStringList{"a", "b", "c", "d"} << QStringList{"d", "c", "b", "a"}
                                  << QStringList{"d", "c", "b", "a"} << QStringList{"move 3-0", "move 3-1", "move 3-2"};
        // A new name is a new id, so b2 takes b's place by a remove and an insert rather than a
        // change.
        QTest::newRow("renamed one") << QStringList{"a", "b", "c"} << QStringList{"a", "b2", "c"}
                                     << QStringList{"a", "b2", "c"} << QStringList{"remove 1-1", "insert 1-1"};
        QTest::newRow("one status") << QStringList{"a", "b", "c"} << QStringList{"a", "b!", "c"}
                                    << QStringList{"a", "b", "c"} << QStringList{"change 1-1 status"};
        QTest::newRow("moved and changed") << QStringList{"a", "b", "c"} << QStringList{"c!", "a", "b"}
                                           << QStringList{"c", "a", "b"} << QStringList{"move 2-0", "change 0-0 status"};
        // The first of a repeated id stands for it.
        QTest::newRow("repeated ids") << QStringList{"a", "b"} << QStringList{"b", "a", "b!", "c", "a"}
                                      << QStringList{"b", "a", "c"} << QStringList{"move 1-0", "insert 2-2"};
        // Traced: removing d then b leaves a, c, e; e moves from 2 to 0, x goes in at 1, c moves
        // from 3 to 2 and its status is changed there, a is then in place, and y is inserted at 4.
        QTest::newRow("everything at once")
            << QStringList{"a", "b", "c", "d", "e"} << QStringList{"e", "x", "c!", "a", "y"}
            << QStringList{"e", "x", "c", "a", "y"}
            << QStringList{"remove 3-3", "remove 1-1", "move 2-0", "insert 1-1", "move 3-2", "change 2-2 status",
                           "insert 4-4"};
    }

    void eachUpdateIsToldStepByStep()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, shown);
        ConnectionListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.update(connectionsShown(before), {}, {});
        SignalLog log(model);

        model.update(connectionsShown(after), {}, {});
        QCOMPARE(column(model, ConnectionListModel::NameRole), shown);
        QTEST(log.events, "events");
        QCOMPARE(log.misplaced, QStringList());
        // After the update, rowOf must agree with the shown order for every row and give -1 for an
        // id that was never listed.
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.rowOf(shown.at(row)), row);
        QCOMPARE(model.rowOf(QStringLiteral("gone")), -1);
    }

    // A live check's answer is told as its one row's status and nothing else; no answer for a
    // listed name, or the same answer again, is no news.
    void aStatusIsToldAsItsRowsStatusAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("events");
        // c sits in row 2 of the four rows the test fills and starts as checking, so only a
        // different status is news.
        QTest::newRow("new answer") << "c" << int(ConnectionStatus::needsAuth) << QStringList{"change 2-2 status"};
        QTest::newRow("same answer") << "c" << int(ConnectionStatus::checking) << QStringList{};
        QTest::newRow("unlisted name") << "z" << int(ConnectionStatus::needsAuth) << QStringList{};
    }

    void aStatusIsToldAsItsRowsStatusAlone()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        ConnectionListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const Project acme = projectFor(QStringLiteral("c"), QStringLiteral("Acme"));
        model.update(connectionsShown({"a", "b", "c", "d"}), {acme}, {});
        SignalLog log(model);

        // setStatus changes a single row by its name, without a full update.
        model.setStatus(name, ConnectionStatus(status));
        QTEST(log.events, "events");
        // The status is read back only when something was announced; otherwise row 2 is expected
        // to keep what it had.
        if (!log.events.isEmpty())
            QCOMPARE(model.rows().at(2).status, ConnectionStatus(status));
        // The project binding from the earlier update must still be on the row after the status
        // alone has changed.
        QCOMPARE(model.rows().at(2).projectTitle, QStringLiteral("Acme"));
    }

    void aChangedRowIsAnnouncedInPlace_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("shown");
        // role is the one data role where row 0 should show the change, and shown is its text
        // afterwards; a bool role reads "true" or "false".
        QTest::newRow("status") << "status" << int(ConnectionListModel::StatusRole) << "connected";
        QTest::newRow("busy") << "busy" << int(ConnectionListModel::BusyRole) << "true";
        QTest::newRow("project renamed") << "title" << int(ConnectionListModel::ProjectTitleRole) << "Acme Two";
        QTest::newRow("project gone") << "unbound" << int(ConnectionListModel::HasProjectRole) << "false";
    }

    void aChangedRowIsAnnouncedInPlace()
    {
        QFETCH(QString, change);
        QFETCH(int, role);
        QFETCH(QString, shown);
        ConnectionListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList names{"webflow-acme", "webflow-beta"};
        Project acme = projectFor(QStringLiteral("webflow-acme"), QStringLiteral("Acme"));
        // Only webflow-acme has a project, so row 0 shows its title and site id and row 1 has
        // none.
        model.update(connectionsNamed(names), {acme}, {});
        QCOMPARE(model.data(model.index(0), ConnectionListModel::ProjectTitleRole).toString(), QStringLiteral("Acme"));
        QCOMPARE(model.data(model.index(0), ConnectionListModel::SiteIdRole).toString(), QStringLiteral("site-Acme"));
        QVERIFY(!model.data(model.index(1), ConnectionListModel::HasProjectRole).toBool());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // The update is rebuilt from fresh copies, so it differs from the first only in the one
        // field the row picks.
        QList<Connection> connections = connectionsNamed(names);
        QList<Project> projects{acme};
        QSet<QString> busy;
        if (change == u"status")
            connections[0].status = ConnectionStatus::connected;
        else if (change == u"busy")
            busy.insert(QStringLiteral("webflow-acme"));
        else if (change == u"title")
            projects[0].title = QStringLiteral("Acme Two");
        else
            projects.clear();
        model.update(connections, projects, busy);

        // Exactly one dataChanged, for row 0, and no inserts or removals: the row changed in
        // place.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(model.data(model.index(0), role).toString(), shown);
        // The same update again is no news.
        model.update(connections, projects, busy);
        // The repeated update must still leave the count at the one change already seen.
        QCOMPARE(changed.size(), 1);
    }

    // What a row does not show is no news to its views: each change of a row makes every card
    // and the More menu read the list again.
    void anUnshownChangeIsNotAnnounced_data()
    {
        // Each row alters a field of the project or connection that no role of the list shows.
        QTest::addColumn<QString>("change");
        QTest::newRow("project's issue") << "issue";
        QTest::newRow("project's registry intent") << "intent";
        QTest::newRow("connection's recorded scope") << "scope";
    }

    void anUnshownChangeIsNotAnnounced()
    {
        QFETCH(QString, change);
        ConnectionListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList names{"webflow-acme", "webflow-beta"};
        const Project acme = projectFor(QStringLiteral("webflow-acme"), QStringLiteral("Acme"));
        model.update(connectionsNamed(names), {acme}, {});

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QList<Connection> connections = connectionsNamed(names);
        Project changedProject = acme;
        if (change == u"issue")
            changedProject.issue = QStringLiteral("Couldn't verify the site scope.");
        else if (change == u"intent")
            changedProject.registryIntent = Project::RegistryIntent{Project::RegistryIntent::Unregister{acme.mcpName}};
        else
            connections[0].meta = ConnectionMeta{QList<SiteRef>{}, std::nullopt, std::nullopt, std::nullopt};
        // Only the unshown field differs from the first update, so no dataChanged may come.
        model.update(connections, {changedProject}, {});
        QCOMPARE(changed.size(), 0);
    }

    void unrecognizedEntriesAreKeyedByNameAndFolderAndShownSafely()
    {
        UnrecognizedListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        UnrecognizedServer inOne{QStringLiteral("webflow"), QStringLiteral("https://mcp.webflow.com/mcp"),
                                 QStringLiteral("http"), UnrecognizedServer::Reason::projectScoped,
                                 QStringLiteral("/home/ada/one")};
        UnrecognizedServer inTwo = inOne;
        inTwo.folder = QStringLiteral("/home/ada/two");
        UnrecognizedServer unsafe{QStringLiteral("evil\u202Ename"), std::nullopt, std::nullopt,
                                  UnrecognizedServer::Reason::unsafeName, std::nullopt};
        // Rows are keyed by name and folder: inOne listed twice gives one row, while inTwo shares
        // its name but not its folder and gets its own, so four entries make three rows.
        model.update({inOne, inTwo, unsafe, inOne});
        QCOMPARE(model.rowCount(), 3);
        // The unsafe entry has no folder, which reads back as an empty string.
        QCOMPARE(column(model, UnrecognizedListModel::FolderRole),
                 (QStringList{"/home/ada/one", "/home/ada/two", ""}));
        QCOMPARE(column(model, UnrecognizedListModel::ReasonRole),
                 (QStringList{rawText(UnrecognizedServer::Reason::projectScoped),
                              rawText(UnrecognizedServer::Reason::projectScoped),
                              rawText(UnrecognizedServer::Reason::unsafeName)}));
        // The expected name has the U+202E control character replaced by a middle dot, so the text
        // is not shown as it stands.
        QCOMPARE(model.data(model.index(2), UnrecognizedListModel::NameRole).toString(), QStringLiteral("evil·name"));
        // The project-scoped entry reads as owned elsewhere; the one with an unsafe name does not.
        QVERIFY(model.data(model.index(0), UnrecognizedListModel::OwnedElsewhereRole).toBool());
        QVERIFY(!model.data(model.index(2), UnrecognizedListModel::OwnedElsewhereRole).toBool());

        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // Only inOne's row leaves, so one rowsRemoved comes and inTwo and unsafe keep their order.
        model.update({inTwo, unsafe});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(column(model, UnrecognizedListModel::FolderRole), (QStringList{"/home/ada/two", ""}));
    }
};

QTEST_MAIN(tst_ListModels)
#include "tst_ListModels.moc"
