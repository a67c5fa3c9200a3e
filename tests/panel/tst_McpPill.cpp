// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/McpPill.h"
#include "panel/SchedulePill.h"
#include "panel/TagStyle.h"

#include <QSignalSpy>
#include <QTest>

using Status = std::optional<ConnectionStatus>;
using State = McpPill::State;
using Press = McpPill::Press;

// Status is a std::optional alias; declaring it lets rows carry std::nullopt, an unregistered
// server, through addColumn and QFETCH.
Q_DECLARE_METATYPE(Status)

// The project card's two pills: the MCP pill for every status under every condition the model
// can add (still loading, a check in flight, busy, removing the project), and the schedule pill
// with its access states.
class tst_McpPill : public QObject
{
    Q_OBJECT

private slots:
    void statusPill_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("checkInFlight");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("removing");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("hoverIcon");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("brand");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<Press>("press");

        // One row per status as it looks with nothing else going on; the loop below derives the
        // loading, in-flight, busy and removing rows from each one.
        struct Base
        {
            const char *name;
            Status status;
            State state;
            const char *label;
            const char *icon;
            const char *hoverIcon;
            bool warning;
            bool brand;
        };
        // The pill of each status when nothing else is going on.
        const Base bases[] = {
            {"unregistered", std::nullopt, State::unregistered, "Connect to Claude", "link", "", false, false},
            {"checking", ConnectionStatus::checking, State::pending, "", "circle.dotted", "", false, false},
            {"connected", ConnectionStatus::connected, State::live, "MCP Live", "circle.fill", "doc.on.doc", false, true},
            {"degraded", ConnectionStatus::degraded, State::degraded, "MCP degraded", "link", "", true, false},
            {"needsAuth", ConnectionStatus::needsAuth, State::needsAuth, "MCP needs auth", "link", "", true, false},
            {"missing", ConnectionStatus::missing, State::pending, "", "circle.dotted", "", false, false},
            {"failed", ConnectionStatus::failed, State::unavailable, "MCP unavailable", "link", "", true, false},
            {"timedOut", ConnectionStatus::timedOut, State::pending, "", "circle.dotted", "", false, false},
            {"unknown", ConnectionStatus::unknown, State::pending, "", "circle.dotted", "", false, false},
        };
        for (const Base &base : bases) {
            // The pending statuses (checking, missing, timedOut, unknown) show no label, and the
            // busy rows use this flag to blank their label too.
            const bool pending = base.state == State::pending;
            // A status that is itself a running check cannot start a connect; every other
            // pending status can, and so can every settled one.
            const Press idlePress = base.status == ConnectionStatus::checking ? Press::nothing
                : base.status == ConnectionStatus::connected                ? Press::copy
                                                                            : Press::connect;
            // In the idle rows only checking is disabled with nothing to press. Connected presses
            // to copy, and every other status presses to connect, pending ones such as missing
            // included.
            QTest::addRow("%s idle", base.name)
                << base.status << false << false << false << false << base.state << base.label << base.icon << base.hoverIcon
                << base.warning << base.brand << (base.status != ConnectionStatus::checking) << idlePress;
            // While the model has not read the registry, or the server's check runs, every card
            // waits with dots, whatever the last status was.
            QTest::addRow("%s loading", base.name)
                << base.status << true << false << false << false << State::pending << "" << "circle.dotted" << ""
                << false << false << false << Press::nothing;
            // These expectations are identical to the loading row's: a check in flight overrides
            // every status in the same way.
            QTest::addRow("%s check in flight", base.name)
                << base.status << false << true << false << false << State::pending << "" << "circle.dotted" << ""
                << false << false << false << Press::nothing;
            // The model working on a server shows its last look, disabled; on one that is not
            // registered (a registration under way, a rename between its steps) the pill waits as
            // for a removal, rather than look ready to connect it.
            if (base.status) {
                // Busy with a status keeps its state, icon, hover icon, warning and brand but
                // turns disabled. For example, connected stays MCP Live with circle.fill, while
                // timedOut keeps an empty label because its state is pending.
                QTest::addRow("%s busy", base.name)
                    << base.status << false << false << true << false << base.state << (pending ? "" : base.label)
                    << base.icon << base.hoverIcon << base.warning << base.brand << false << Press::nothing;
            } else {
                // Only the unregistered base reaches this branch; busy turns its Connect to Claude
                // link into the pending dots.
                QTest::addRow("%s busy", base.name)
                    << base.status << false << false << true << false << State::pending << "" << "circle.dotted" << ""
                    << false << false << false << Press::nothing;
            }
            // While its project is removed the server goes first: whatever its last status, or
            // none once it has gone, the pill waits and offers nothing, never a connect.
            for (const bool unregistering : {false, true}) {
                // There are two rows per status, one with busy and one without. Removing gives the
                // same pending, disabled pill either way, so removing takes precedence over busy.
                QTest::addRow("%s removing%s", base.name, unregistering ? ", busy unregistering" : "")
                    << base.status << false << false << unregistering << true << State::pending << "" << "circle.dotted"
                    << "" << false << false << false << Press::nothing;
            }
        }
    }

    void statusPill()
    {
        QFETCH(Status, status);
        QFETCH(bool, loading);
        QFETCH(bool, checkInFlight);
        QFETCH(bool, busy);
        QFETCH(bool, removing);
        // The Input is positional: status, loading, check in flight, busy, then the fifth value
        // that copiedPill sets (false here), then removing.
        const McpPill::Input input{status, loading, checkInFlight, busy, false, removing};
        const McpPill pill = McpPill::of(input);
        QTEST(pill.state, "state");
        QTEST(pill.label, "label");
        QTEST(pill.icon, "icon");
        QTEST(pill.hoverIcon, "hoverIcon");
        QTEST(pill.warning, "warning");
        QTEST(pill.prominentBrand, "brand");
        QTEST(pill.enabled, "enabled");
        // pressOf is a separate static that takes the same Input, so it is checked against its own
        // column.
        QTEST(McpPill::pressOf(input), "press");
        const bool pending = pill.state == State::pending;
        // Dots and opacity have no columns because they follow state alone: pending means dots and
        // 0.55 opacity, anything else means 1.0.
        QCOMPARE(pill.dots, pending);
        QCOMPARE(pill.opacity, pending ? 0.55 : 1.0);
        // Waiting on the model is no check.
        const bool waitsOnTheModel = removing || (busy && !status);
        QCOMPARE(pill.help, pending && !waitsOnTheModel ? QStringLiteral("Checking whether this registered MCP is live")
                                                        : QString());
    }

    // "Copied!" replaces the live label with its check mark and no hover icon; a copy that is
    // still showing when the server stops being live does not keep the live look.
    void copiedPill_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("hoverIcon");
        QTest::addColumn<bool>("brand");
        // A live copy shows Copied! with checkmark.circle and no hover icon, and keeps the brand
        // look.
        QTest::newRow("live") << Status(ConnectionStatus::connected) << "Copied!" << "checkmark.circle" << "" << true;
        // A copy still showing once the server needs auth reads Copied! but takes needsAuth's link
        // icon and loses the brand.
        QTest::newRow("now needs auth") << Status(ConnectionStatus::needsAuth) << "Copied!" << "link" << "" << false;
    }

    void copiedPill()
    {
        QFETCH(Status, status);
        // Five values: the fifth, true, marks the copy as showing, and removing keeps its default.
        const McpPill pill = McpPill::of({status, false, false, false, true});
        QTEST(pill.label, "label");
        QTEST(pill.icon, "icon");
        QTEST(pill.hoverIcon, "hoverIcon");
        QTEST(pill.prominentBrand, "brand");
    }

    void copyText()
    {
        // The server name and the project title are placed verbatim into one sentence.
        QCOMPARE(McpPill::copyText("webflow-acme", "Acme"),
                 QStringLiteral("Use the webflow-acme Webflow MCP server to work on Acme."));
    }

    void schedulePill_data()
    {
        QTest::addColumn<std::optional<QString>>("time");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("loadedOnce");
        QTest::addColumn<bool>("removing");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("brand");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("dots");
        QTest::addColumn<QString>("accessibility");
        const std::optional<QString> none;
        // An already formatted display string; the pill shows it as its label and reads it out as
        // "Scheduled " followed by the same string.
        const std::optional<QString> time = QStringLiteral("Mar 4 · 9:30 AM");
        // With nothing queued, the pill is the same plain clock and Schedule Publish whatever the
        // access flags say.
        QTest::newRow("nothing queued") << none << true << false << true << false << "clock" << "Schedule Publish"
                                        << false << false << false << "Schedule Publish";
        QTest::newRow("nothing queued, access unknown") << none << false << false << false << false << "clock"
                                                        << "Schedule Publish" << false << false << false
                                                        << "Schedule Publish";
        QTest::newRow("queued with access") << time << true << true << true << false << "clock" << *time << true
                                            << false << false << "Scheduled Mar 4 · 9:30 AM";
        // Settled, loaded and without access is the only mix that warns: the clock becomes the
        // warning triangle and the brand look is dropped.
        QTest::newRow("queued, access missing") << time << true << false << true << false
                                                << "exclamationmark.triangle.fill" << *time << false << true << false
                                                << "Scheduled Mar 4 · 9:30 AM";
        // Never loaded and not settled gives the brand look with dots while access is still
        // unknown.
        QTest::newRow("queued, access not loaded yet") << time << false << false << false << false << "clock" << *time
                                                       << true << false << true << "Scheduled Mar 4 · 9:30 AM";
        // This row differs from the one above only in loadedOnce being true, and that alone
        // removes the dots.
        QTest::newRow("queued, store checking again") << time << false << false << true << false << "clock" << *time
                                                      << true << false << false << "Scheduled Mar 4 · 9:30 AM";
        // A project being removed keeps its pill's look, dimmed and disabled.
        QTest::newRow("nothing queued, removing") << none << true << false << true << true << "clock"
                                                  << "Schedule Publish" << false << false << false
                                                  << "Schedule Publish";
        // Removing changes none of the looks, the warning included; only enabled and opacity
        // differ, and schedulePill checks those.
        QTest::newRow("queued, access missing, removing") << time << true << false << true << true
                                                          << "exclamationmark.triangle.fill" << *time << false << true
                                                          << false << "Scheduled Mar 4 · 9:30 AM";
    }

    void schedulePill()
    {
        QFETCH(std::optional<QString>, time);
        QFETCH(bool, settled);
        QFETCH(bool, access);
        QFETCH(bool, loadedOnce);
        QFETCH(bool, removing);
        // The values are positional: time, settled, access, loadedOnce, removing, in column order.
        const SchedulePill pill = SchedulePill::of({time, settled, access, loadedOnce, removing});
        QTEST(pill.icon, "icon");
        QTEST(pill.label, "label");
        QTEST(pill.prominentBrand, "brand");
        QTEST(pill.warning, "warning");
        // publishingMissing is checked against the warning column, so in every row it must equal
        // warning.
        QTEST(pill.publishingMissing, "warning");
        QTEST(pill.dots, "dots");
        QTEST(pill.accessibilityLabel, "accessibility");
        // sizingLabels holds the queued time alone, or nothing when no time is queued.
        QCOMPARE(pill.sizingLabels, time ? QStringList{*time} : QStringList());
        QCOMPARE(pill.enabled, !removing);
        // Removing dims the pill to 0.55, the same opacity the MCP pill uses while pending.
        QCOMPARE(pill.opacity, removing ? 0.55 : 1.0);
    }

    // The pills' colours: a warning wins over the brand look, and the capsule deepens under the
    // pointer by its own opacity step.
    void tagColours_data()
    {
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("brand");
        QTest::addColumn<KitPalette::Scheme>("scheme");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("resting");
        QTest::addColumn<QColor>("hovered");
        const auto light = KitPalette::Scheme::Light;
        const auto dark = KitPalette::Scheme::Dark;
        const QColor orangeLight = QColor::fromRgbF(1.0f, 0.584f, 0.0f);
        // With warning and brand both on the pill is still orange: orange text, and the capsule
        // the same orange faded to 0.2 at rest and 0.3 under the pointer.
        QTest::newRow("warning beats brand") << true << true << light << orangeLight
                                             << KitPalette::faded(orangeLight, 0.2) << KitPalette::faded(orangeLight, 0.3);
        // The brand capsule keeps one hue and raises its alpha from 0.18 at rest to 0.26 on hover;
        // its text colour differs from the capsule's hue.
        QTest::newRow("brand light") << false << true << light << QColor::fromRgbF(0.33f, 0.18f, 0.78f)
                                     << QColor::fromRgbF(0.41f, 0.26f, 0.84f, 0.18f)
                                     << QColor::fromRgbF(0.41f, 0.26f, 0.84f, 0.26f);
        QTest::newRow("brand dark") << false << true << dark << QColor::fromRgbF(0.85f, 0.79f, 1.0f)
                                    << QColor::fromRgbF(0.59f, 0.48f, 0.94f, 0.18f)
                                    << QColor::fromRgbF(0.59f, 0.48f, 0.94f, 0.26f);
        // The neutral capsule is the text colour with its alpha times 0.08 at rest and 0.14
        // hovered. In light, 0.75 gives 0.06 and 0.105; in dark, 0.88 gives about 0.070 and 0.123.
        QTest::newRow("neutral light") << false << false << light << QColor::fromRgbF(0, 0, 0, 0.75f)
                                       << QColor::fromRgbF(0, 0, 0, 0.75f * 0.08f)
                                       << QColor::fromRgbF(0, 0, 0, 0.75f * 0.14f);
        QTest::newRow("neutral dark") << false << false << dark << QColor::fromRgbF(1, 1, 1, 0.88f)
                                      << QColor::fromRgbF(1, 1, 1, 0.88f * 0.08f)
                                      << QColor::fromRgbF(1, 1, 1, 0.88f * 0.14f);
    }

    void tagColours()
    {
        QFETCH(bool, warning);
        QFETCH(bool, brand);
        QFETCH(KitPalette::Scheme, scheme);
        // Each channel must match within 0.01, which absorbs rounding between the float inputs and
        // the precision at which QColor stores them.
        const auto same = [](const QColor &a, const QColor &b) {
            return qAbs(a.redF() - b.redF()) < 0.01 && qAbs(a.greenF() - b.greenF()) < 0.01
                && qAbs(a.blueF() - b.blueF()) < 0.01 && qAbs(a.alphaF() - b.alphaF()) < 0.01;
        };
        QFETCH(QColor, foreground);
        QFETCH(QColor, resting);
        QFETCH(QColor, hovered);
        QVERIFY(same(TagStyle::foreground(warning, brand, scheme), foreground));
        // The third argument is the hover flag: false gives the resting colour and true the
        // hovered one.
        QVERIFY(same(TagStyle::background(warning, brand, false, scheme), resting));
        QVERIFY(same(TagStyle::background(warning, brand, true, scheme), hovered));
    }

    // A pill reads its colours as properties: each must tell its change, and only its own.
    void tagColoursFollowThePill()
    {
        TagStyle style;
        QSignalSpy foreground(&style, &TagStyle::foregroundChanged);
        QSignalSpy background(&style, &TagStyle::backgroundChanged);
        const auto light = KitPalette::Scheme::Light;
        const auto dark = KitPalette::Scheme::Dark;
        // A fresh TagStyle starts neutral: no warning, no brand, light scheme.
        QCOMPARE(style.foreground(), TagStyle::foreground(false, false, light));

        // Hovering moves only the background: no foreground signal and one background signal.
        style.setHovering(true);
        QCOMPARE(foreground.count(), 0);
        QCOMPARE(background.count(), 1);
        QCOMPARE(style.background(), TagStyle::background(false, false, true, light));

        style.setWarning(true);
        style.setProminentBrand(true);
        style.setScheme(dark);
        // Warning, brand and scheme each change both colours, so each spy gains three: foreground
        // goes from 0 to 3 and background from 1 to 4.
        QCOMPARE(foreground.count(), 3);
        QCOMPARE(background.count(), 4);
        QCOMPARE(style.foreground(), TagStyle::foreground(true, true, dark));
        QCOMPARE(style.background(), TagStyle::background(true, true, true, dark));

        // The same values again change nothing.
        style.setWarning(true);
        style.setHovering(true);
        style.setScheme(dark);
        QCOMPARE(foreground.count(), 3);
        QCOMPARE(background.count(), 4);
    }
};

// No application object is created: the pills and TagStyle are built and read directly, and
// QSignalSpy records their direct signal emissions as they happen.
QTEST_APPLESS_MAIN(tst_McpPill)
#include "tst_McpPill.moc"
