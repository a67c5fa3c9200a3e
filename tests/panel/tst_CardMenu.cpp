// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/CardMenu.h"

#include <QTest>

using Action = CardMenu::Action;
using State = McpPill::State;

// Declaring Input as a metatype lets a whole CardMenu::Input travel through addColumn and come
// back out of QFETCH.
Q_DECLARE_METATYPE(CardMenu::Input)

namespace {

// The menu written as its titles, "—" for a divider and a trailing "(off)" for a disabled entry.
QStringList titles(const QList<CardMenu::Entry> &entries)
{
    QStringList shown;
    for (const CardMenu::Entry &entry : entries) {
        // A divider is checked before its title, so whatever title it carries never shows.
        // Appending " (off)" folds the enabled flag into the string, so one QStringList comparison
        // checks titles, order, dividers and gating together.
        if (entry.action == Action::divider)
            shown.append(QStringLiteral("—"));
        else
            shown.append(entry.title + (entry.enabled ? QString() : QStringLiteral(" (off)")));
    }
    return shown;
}

} // namespace

// The settings menu of a project card: its entries, dividers and read-only gating for the server's
// and the site's states.
class tst_CardMenu : public QObject
{
    Q_OBJECT

private slots:
    void entries_data()
    {
        QTest::addColumn<CardMenu::Input>("input");
        QTest::addColumn<QStringList>("menu");

        // A default Input gives the menu with nothing registered or connected, every entry
        // enabled, and Connect MCP at index 3, where actionsAreDistinct looks for it.
        CardMenu::Input unregistered;
        QTest::newRow("unregistered, nothing published")
            << unregistered
            << QStringList{"Rename Project", "Rename MCP…", "—", "Connect MCP", "Connect Publishing", "—", "Remove Project"};

        CardMenu::Input live{true, true, State::live};
        QTest::newRow("live") << live
                              << QStringList{"Rename Project", "Rename MCP…", "—", "Re-auth MCP…", "Verify Site",
                                             "Connect Publishing", "—", "Unregister MCP", "—", "Remove Project"};
        // The expected list is the same as the live row's: with the second value true, a pending
        // state leaves the menu as it is.
        CardMenu::Input liveChecking{true, true, State::pending};
        QTest::newRow("live while a check runs")
            << liveChecking
            << QStringList{"Rename Project", "Rename MCP…", "—", "Re-auth MCP…", "Verify Site", "Connect Publishing",
                           "—", "Unregister MCP", "—", "Remove Project"};
        // With the second value false, pending offers Check MCP Status in place of a re-auth, and
        // there is no Verify Site.
        CardMenu::Input pending{true, false, State::pending};
        QTest::newRow("pending") << pending
                                 << QStringList{"Rename Project", "Rename MCP…", "—", "Check MCP Status",
                                                "Connect Publishing", "—", "Unregister MCP", "—", "Remove Project"};
        // Degraded, needs-auth and unavailable share one menu. The rows are named "state" followed
        // by the enum's integer value.
        for (const State state : {State::degraded, State::needsAuth, State::unavailable}) {
            CardMenu::Input troubled{true, false, state};
            QTest::addRow("state %d", int(state))
                << troubled
                << QStringList{"Rename Project", "Rename MCP…", "—", "Re-auth MCP…", "Connect Publishing", "—",
                               "Unregister MCP", "—", "Remove Project"};
        }

        // The seventh value, true, turns Connect Publishing into Re-auth Publishing… and puts
        // Disconnect Publishing in the middle group beside Unregister MCP.
        CardMenu::Input published{true, true, State::live, true, false, false, true};
        QTest::newRow("publishing connected")
            << published
            << QStringList{"Rename Project", "Rename MCP…", "—", "Re-auth MCP…", "Verify Site", "Re-auth Publishing…",
                           "—", "Unregister MCP", "Disconnect Publishing", "—", "Remove Project"};
        // Without a registration Unregister MCP goes, which leaves Disconnect Publishing alone
        // between its dividers.
        CardMenu::Input publishedUnregistered{false, false, State::unregistered, true, false, false, true};
        QTest::newRow("publishing connected, no registration")
            << publishedUnregistered
            << QStringList{"Rename Project", "Rename MCP…", "—", "Connect MCP", "Re-auth Publishing…", "—",
                           "Disconnect Publishing", "—", "Remove Project"};
        // Sixth value true and seventh false: Finish Publishing Disconnect takes the publishing
        // slot, and the middle group is empty, so the expected list keeps two dividers in a row.
        CardMenu::Input revoking{false, false, State::unregistered, true, false, true, false};
        QTest::newRow("revocation pending")
            << revoking
            << QStringList{"Rename Project", "Rename MCP…", "—", "Connect MCP", "Finish Publishing Disconnect", "—",
                           "—", "Remove Project"};
        // A recovery anywhere wins over the site's own publishing state.
        CardMenu::Input recovering{false, false, State::unregistered, true, true, true, true};
        // With the fifth, sixth and seventh all true, Reset Publishing Connection takes the slot
        // over both Finish Publishing Disconnect and Re-auth Publishing…, while Disconnect
        // Publishing still shows.
        QTest::newRow("recovery attempts")
            << recovering
            << QStringList{"Rename Project", "Rename MCP…", "—", "Connect MCP", "Reset Publishing Connection", "—",
                           "Disconnect Publishing", "—", "Remove Project"};

        // A read-only store disables everything that touches the registry or the local files; the
        // publishing entries stay usable.
        CardMenu::Input readOnly{true, true, State::live, false, false, false, true};
        // With the fourth value false, every entry is off except Re-auth Publishing… and
        // Disconnect Publishing.
        QTest::newRow("read-only")
            << readOnly
            << QStringList{"Rename Project (off)", "Rename MCP… (off)", "—", "Re-auth MCP… (off)", "Verify Site (off)",
                           "Re-auth Publishing…", "—", "Unregister MCP (off)", "Disconnect Publishing", "—",
                           "Remove Project (off)"};
        // Braced with four values, so the later fields keep their defaults; Connect Publishing is
        // the one entry left enabled.
        CardMenu::Input readOnlyUnregistered{false, false, State::unregistered, false};
        QTest::newRow("read-only, unregistered")
            << readOnlyUnregistered
            << QStringList{"Rename Project (off)", "Rename MCP… (off)", "—", "Connect MCP (off)", "Connect Publishing",
                           "—", "Remove Project (off)"};
        CardMenu::Input readOnlyPending{true, false, State::pending, false};
        QTest::newRow("read-only, pending")
            << readOnlyPending
            << QStringList{"Rename Project (off)", "Rename MCP… (off)", "—", "Check MCP Status (off)",
                           "Connect Publishing", "—", "Unregister MCP (off)", "—", "Remove Project (off)"};
    }

    void entries()
    {
        QFETCH(CardMenu::Input, input);
        // The rendered titles are compared against the current row's "menu" column.
        QTEST(titles(CardMenu::entries(input)), "menu");
    }

    // Choices name what they do: the live and the troubled re-auth are different actions under
    // one title.
    void actionsAreDistinct()
    {
        // Index 3 is the first entry after the first divider, the MCP slot, in every menu of
        // entries_data.
        const auto actionOf = [](const CardMenu::Input &input, qsizetype index) {
            return CardMenu::entries(input).at(index).action;
        };
        QCOMPARE(actionOf({true, true, State::live}, 3), Action::reauthLiveMCP);
        // This is the same Re-auth MCP… title as the live row, but a different action.
        QCOMPARE(actionOf({true, false, State::needsAuth}, 3), Action::reauthMCP);
        QCOMPARE(actionOf({true, false, State::pending}, 3), Action::checkMCPStatus);
        QCOMPARE(actionOf({}, 3), Action::connectMCP);
    }
};

// No application object is created: CardMenu::entries is called as a plain static function on an
// Input.
QTEST_APPLESS_MAIN(tst_CardMenu)
#include "tst_CardMenu.moc"
