// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "schedulingviews/FakeSchedulingContext.h"
#include "schedulingviews/PublishHistoryPresenter.h"
#include "scheduling/ScheduleHarness.h"
#include "schedulingviews/SchedulePublishScreen.h"
#include "schedulingviews/DateTimePickerState.h"
#include "support/AnimationClock.h"
#include "support/ScreenshotWindow.h"
#include "support/WarningLog.h"

#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#ifdef QUORVANE_STATIC_QML_MODULES
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_SchedulingPlugin)
#endif

using namespace Qt::StringLiterals;

namespace {

const QTimeZone losAngeles("America/Los_Angeles");

QDateTime la(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 6, day), QTime(hour, minute), losAngeles);
}

SiteRecord site(const QString &id, const QString &name)
{
    SiteRecord record;
    record.id = id;
    record.name = name;
    record.shortName = id;
    return record;
}

/// One engine with the kit's services, one window, and the scene's surroundings.
struct Scene
{
    KitEngine kit;
    ScheduleHarness harness;
    ManualDelay delay;
    FakeSchedulingContext context;
    ScheduleStore &store{harness.makeStore()};
    SchedulePublishScreen screen{store, context, delay.stoppableDelay()};
    PublishHistoryPresenter history{store, QLocale(u"en_US"_s)};
    // Made last so the scene goes before what it shows.
    ScreenshotWindow shot;

    explicit Scene(KitPalette::Scheme scheme)
        : shot(kit.engine, scheme)
    {

        const SiteRecord acme = site(u"acme"_s, u"Acme Marketing"_s);
        const SiteRecord beta = site(u"beta"_s, u"Beta Shop"_s);
        context.projectList = {{{}, acme}, {{}, beta}};
        context.projectList[0].project.title = u"Acme"_s;
        context.projectList[0].project.mcpName = u"webflow-acme"_s;
        context.projectList[1].project.title = u"Beta"_s;
        context.projectList[1].project.mcpName = u"webflow-beta"_s;
        context.sites.insert(acme.id, acme);
        context.sites.insert(beta.id, beta);
        context.access = {acme.id};
        context.domainMap.insert(acme.id, {{u"d-acme"_s, u"acme.com"_s, false}, {u"staging"_s, u"acme.webflow.io"_s, true}});
    }

    /// Loads @p file of the module with @p properties into the window, @p width wide.
    QQuickItem *load(const QString &file, const QVariantMap &properties, int width = 380, int windowWidth = 0)
    {
        QQuickItem *item = shot.load(QUrl(u"qrc:/Quorvane/Scheduling/"_s + file), properties);
        if (!item) {
            qWarning("%s", qPrintable(shot.errors()));
            return nullptr;
        }
        item->setWidth(width);
        item->setPosition({16, 16});
        if (!shot.show(QSize(std::max(windowWidth, width + 32), 900))) {
            qWarning("%s", qPrintable(shot.errors()));
            return nullptr;
        }
        return item;
    }

    /// Runs the animations past their longest fade, then saves the window under @p name in the
    /// build folder.
    bool shoot(const QString &name, int height)
    {
        shot.window().resize(shot.window().width(), height);
        AnimationClock animations;
        animations.run(std::chrono::seconds(2));
        return shot.save(u"scheduling-"_s + name);
    }

    QQuickWindow &window() { return shot.window(); }
};

/// Every item named @p name in the visual tree under @p root (delegates and loaded content
/// included, which the object tree does not hold).
QList<QQuickItem *> items(QQuickItem *root, const char *name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : root->childItems()) {
        if (item->objectName() == QLatin1String(name))
            found.append(item);
        found += items(item, name);
    }
    return found;
}

QQuickItem *child(QQuickItem *root, const char *name)
{
    const QList<QQuickItem *> found = items(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

/// Whether a text showing @p text is on screen anywhere under @p root (a tooltip included).
bool showsText(QQuickItem *root, const QString &text)
{
    for (QQuickItem *item : root->childItems()) {
        if (item->isVisible() && item->inherits("QQuickText") && item->property("text").toString() == text)
            return true;
        if (showsText(item, text))
            return true;
    }
    return false;
}

} // namespace

// The scheduling views load without a QML warning, behave as their controllers say, and render
// their states in both schemes into the build folder for a person to look at.
class tst_SchedulingGallery : public QObject
{
    Q_OBJECT

    WarningLog m_warnings;

private slots:
    void initTestCase()
    {
        qputenv("TZ", "America/Los_Angeles");
        QLocale::setDefault(QLocale(u"en_US"_s));
    }

    void init() { m_warnings.start(); }

    void cleanup() { m_warnings.stop(); }

    void schemes_data()
    {
        QTest::addColumn<KitPalette::Scheme>("scheme");
        QTest::newRow("light") << KitPalette::Scheme::Light;
        QTest::newRow("dark") << KitPalette::Scheme::Dark;
    }

    void screenWithQueue_data() { schemes_data(); }
    void screenWithQueue()
    {
        QFETCH(KitPalette::Scheme, scheme);
        Scene scene(scheme);
        ScheduledPublish running = ScheduleSamples::queuedPublish(u"acme"_s, u"Acme Marketing"_s, la(4, 9, 0));
        running.cloudStatus = u"publishing"_s;
        ScheduledPublish careful = ScheduleSamples::queuedPublish(u"beta"_s, u"Beta Shop with a rather long site name that cannot fit"_s, la(5, 14, 30));
        careful.skipIfChanged = true;
        scene.store.setSchedules({running, careful});
        scene.store.setCloudState(ScheduleStore::CloudState::Cloud);
        scene.store.setAttention({{QUuid::createUuid(), u"failed"_s, u"Beta Shop didn't publish: the site is locked."_s, la(3, 8, 0)}});
        scene.store.setSyncError(u"Couldn't reach the cloud. Check your connection."_s);
        QQuickItem *view = scene.load(u"SchedulePublishView.qml"_s, {{u"screen"_s, QVariant::fromValue<QObject *>(&scene.screen)}});
        QVERIFY2(view, qPrintable(m_warnings.text()));
        QVERIFY(child(view, "attentionBanner")->isVisible());
        QVERIFY(child(view, "syncBanner")->isVisible());
        QVERIFY(!child(view, "cacheBanner")->isVisible());
        // The card of the site without access warns; the running card does not (it has access).
        const QList<QQuickItem *> warnings = items(view, "missingAccessWarning");
        QCOMPARE(warnings.size(), 2);
        QCOMPARE(std::count_if(warnings.cbegin(), warnings.cend(), [](QQuickItem *w) { return w->isVisible(); }), 1);
        QVERIFY2(scene.shoot(u"queue"_s, 720), qPrintable(scene.shot.errors()));
        // The running card locks its controls; the other's trash asks to cancel its publish.
        const QList<QQuickItem *> trash = items(view, "trashButton");
        QCOMPARE(trash.size(), 2);
        QVERIFY(!trash[0]->isEnabled());
        QVERIFY(trash[1]->isEnabled());
        const QPoint centre = trash[1]->mapToScene({trash[1]->width() / 2, trash[1]->height() / 2}).toPoint();
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(scene.context.presented.size(), 1);
        QCOMPARE(scene.context.presented.last().title, u"Cancel this publish?"_s);
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    void screenWithForm_data() { schemes_data(); }
    void screenWithForm()
    {
        QFETCH(KitPalette::Scheme, scheme);
        Scene scene(scheme);
        const ScheduledPublish acme = ScheduleSamples::queuedPublish(u"acme"_s, u"Acme Marketing"_s, la(6, 9, 0));
        scene.store.setSchedules({acme, ScheduleSamples::queuedPublish(u"beta"_s, u"Beta Shop"_s, la(7, 9, 0))});
        scene.context.finalOutcome = ScheduleOperationOutcome::ambiguous();
        QQuickItem *view = scene.load(u"SchedulePublishView.qml"_s, {{u"screen"_s, QVariant::fromValue<QObject *>(&scene.screen)}});
        QVERIFY2(view, qPrintable(m_warnings.text()));
        scene.screen.beginReschedule(acme.id.toString(QUuid::WithoutBraces));
        scene.screen.form()->confirmSchedule();
        scene.context.confirmLatest();
        QVERIFY(scene.screen.form()->errorCanRefresh());
        QTRY_VERIFY(child(view, "formTitle"));
        QCOMPARE(child(view, "formTitle")->property("text").toString(),
                 u"Scheduling a Publish of Acme Marketing to production on Jun 6, 9:00 AM, PDT"_s);
        QVERIFY(child(view, "holdNotice")->implicitHeight() > 0 || scene.screen.holdNoticePresented());
        QVERIFY(child(view, "errorCard")->isVisible());
        QVERIFY(!child(view, "sitePill")->isEnabled());
        QVERIFY(child(view, "submitButton")->isEnabled());
        QVERIFY2(scene.shoot(u"form"_s, 900), qPrintable(scene.shot.errors()));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    // The form's site menu: the panel's own menu in the scheme's colours, project titles as
    // written (markup included), its chevron after the site's name on the pill.
    void siteMenu_data() { schemes_data(); }
    void siteMenu()
    {
        QFETCH(KitPalette::Scheme, scheme);
        Scene scene(scheme);
        scene.context.projectList[1].project.title = u"<b>Beta</b> & Co"_s;
        scene.screen.form()->setShowingForm(true);
        QQuickItem *view = scene.load(u"SchedulePublishView.qml"_s, {{u"screen"_s, QVariant::fromValue<QObject *>(&scene.screen)}});
        QVERIFY2(view, qPrintable(m_warnings.text()));
        QTRY_VERIFY(child(view, "sitePill"));
        QQuickItem *pill = child(view, "sitePill");
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window()));
        // The chevron comes after the name.
        QQuickItem *chevron = child(pill, "trailingSymbol");
        QVERIFY(chevron && chevron->isVisible());
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {},
                          pill->mapToScene({pill->width() / 2, pill->height() / 2}).toPoint());
        QTRY_VERIFY(items(scene.window().contentItem(), "menuEntry").size() == 2);
        const QList<QQuickItem *> entries = items(scene.window().contentItem(), "menuEntry");
        // By title: the markup's "<" sorts first.
        QCOMPARE(entries[0]->property("text").toString(), u"<b>Beta</b> & Co"_s);
        QCOMPARE(entries[1]->property("text").toString(), u"Acme"_s);
        QVERIFY2(scene.shoot(u"site-menu"_s, 520), qPrintable(scene.shot.errors()));
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {},
                          entries[1]->mapToScene({entries[1]->width() / 2, entries[1]->height() / 2}).toPoint());
        QTRY_COMPARE(scene.screen.form()->siteLabel(), u"Acme Marketing"_s);
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    // Ticking a target from the keyboard keeps its checkbox, and the keyboard's focus on it.
    void targetTickedFromTheKeyboard_data() { schemes_data(); }
    void targetTickedFromTheKeyboard()
    {
        QFETCH(KitPalette::Scheme, scheme);
        Scene scene(scheme);
        scene.screen.form()->setShowingForm(true);
        QQuickItem *view = scene.load(u"SchedulePublishView.qml"_s, {{u"screen"_s, QVariant::fromValue<QObject *>(&scene.screen)}});
        QVERIFY2(view, qPrintable(m_warnings.text()));
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window()));
        scene.screen.form()->chooseSiteMenuItem(0);
        QTRY_COMPARE(items(view, "targetCheckbox").size(), 2);
        const QPointer<QQuickItem> staging = items(view, "targetCheckbox").last();
        QCOMPARE(staging->property("text").toString(), u"acme.webflow.io"_s);
        QVERIFY(!staging->property("checked").toBool());
        staging->forceActiveFocus();
        QTRY_VERIFY(staging->hasActiveFocus());
        QTest::keyClick(&scene.window(), Qt::Key_Space);
        QTRY_VERIFY(scene.screen.form()->selectedDomainIDs().contains(u"staging"_s));
        QVERIFY(staging && staging->hasActiveFocus());
        QVERIFY(staging->property("checked").toBool());
        QVERIFY(items(view, "targetCheckbox").first()->property("checked").toBool());
        QVERIFY2(scene.shoot(u"form-targets-ticked"_s, 460), qPrintable(scene.shot.errors()));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    // A site whose name is longer than the card: the pill starts after the "Site" label, stays
    // inside the card and elides the name; its menu, right-aligned under it, elides the title.
    void longSiteName_data() { schemes_data(); }
    void longSiteName()
    {
        QFETCH(KitPalette::Scheme, scheme);
        Scene scene(scheme);
        const QString name = u"Gamma Brand Systems International Holdings Worldwide Extremely Long Client Name Limited"_s;
        scene.context.projectList[0].site->name = name;
        scene.context.projectList[0].project.title = name;
        scene.context.sites[u"acme"_s].name = name;
        scene.screen.form()->setShowingForm(true);
        QQuickItem *view = scene.load(u"SchedulePublishView.qml"_s, {{u"screen"_s, QVariant::fromValue<QObject *>(&scene.screen)}});
        QVERIFY2(view, qPrintable(m_warnings.text()));
        QTRY_VERIFY(child(view, "sitePill"));
        scene.screen.form()->chooseSiteMenuItem(1);
        QTRY_COMPARE(scene.screen.form()->siteLabel(), name);
        AnimationClock{}.run(std::chrono::seconds(2));
        QQuickItem *pill = child(view, "sitePill");
        QQuickItem *label = child(view, "siteLabel");
        QQuickItem *card = pill->parentItem();
        const QRectF pillFrame(pill->mapToScene({0, 0}), pill->size());
        const QRectF labelFrame(label->mapToScene({0, 0}), label->size());
        const QRectF row(card->mapToScene({0, 0}), card->size());
        QVERIFY2(pillFrame.left() >= labelFrame.right() + 8,
                 qPrintable(u"the pill starts at %1, the label ends at %2"_s.arg(pillFrame.left()).arg(labelFrame.right())));
        QVERIFY2(pillFrame.right() <= row.right() && pillFrame.left() >= row.left(),
                 qPrintable(u"the pill from %1 to %2 in a row from %3 to %4"_s.arg(pillFrame.left())
                                .arg(pillFrame.right()).arg(row.left()).arg(row.right())));
        QQuickItem *text = child(pill, "pillText");
        QVERIFY(text->property("truncated").toBool());
        QVERIFY(text->mapToScene({text->width(), 0}).x() <= pillFrame.right());
        QVERIFY2(scene.shoot(u"form-long-site"_s, 520), qPrintable(scene.shot.errors()));
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, pillFrame.center().toPoint());
        QTRY_VERIFY(items(scene.window().contentItem(), "menuEntry").size() == 2);
        QVERIFY2(scene.shoot(u"form-long-site-menu"_s, 520), qPrintable(scene.shot.errors()));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    // The settings menu of the last card in a long queue, at the window's bottom edge, opens
    // upward with every entry inside the window.
    void cardMenuAtTheBottom_data() { schemes_data(); }
    void cardMenuAtTheBottom()
    {
        QFETCH(KitPalette::Scheme, scheme);
        Scene scene(scheme);
        QList<ScheduledPublish> queue;
        for (int day = 4; day < 8; ++day)
            queue.append(ScheduleSamples::queuedPublish(u"site-%1"_s.arg(day), u"Client site %1"_s.arg(day), la(day, 9, 0)));
        scene.store.setSchedules(queue);
        QQuickItem *view = scene.load(u"SchedulePublishView.qml"_s, {{u"screen"_s, QVariant::fromValue<QObject *>(&scene.screen)}});
        QVERIFY2(view, qPrintable(m_warnings.text()));
        QTRY_COMPARE(items(view, "settingsMenuButton").size(), 4);
        // The cards come in with a fade and a slide: the gear is measured where it comes to rest.
        AnimationClock{}.run(std::chrono::seconds(2));
        QQuickItem *gear = items(view, "settingsMenuButton").last();
        const QPointF gearTop = gear->mapToScene({0, 0});
        // The window ends just below the last card's gear, as the panel does at a long list's end.
        const int height = int(gearTop.y() + gear->height()) + 24;
        scene.window().resize(scene.window().width(), height);
        QTRY_COMPARE(scene.window().height(), height);
        const QPoint gearCentre = gear->mapToScene({gear->width() / 2, gear->height() / 2}).toPoint();
        // From elsewhere, as the test before may have left the pointer on this very spot.
        QTest::mouseMove(&scene.window(), {1, 1});
        QTest::mouseMove(&scene.window(), gearCentre);
        QTRY_VERIFY(showsText(scene.window().contentItem(), u"Publish settings"_s));
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, gearCentre);
        QTRY_COMPARE(items(scene.window().contentItem(), "menuEntry").size(), 3);
        // The gear's tooltip gives way to the menu it opened, whose entries it would cover.
        QTRY_VERIFY(!showsText(scene.window().contentItem(), u"Publish settings"_s));
        const QList<QQuickItem *> entries = items(scene.window().contentItem(), "menuEntry");
        QTRY_VERIFY(entries.last()->mapToScene({0, 0}).y() > entries.first()->mapToScene({0, 0}).y());
        for (QQuickItem *entry : entries)
            QVERIFY(entry->mapToScene({0, entry->height()}).y() <= gearTop.y());
        QVERIFY2(scene.shoot(u"card-menu-at-bottom"_s, height), qPrintable(scene.shot.errors()));
        // The last entry can be chosen.
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {},
                          entries.last()->mapToScene({entries.last()->width() / 2, entries.last()->height() / 2}).toPoint());
        QTRY_COMPARE(scene.context.presented.size(), 1);
        QCOMPARE(scene.context.presented.last().title, u"Cancel this publish?"_s);
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    void picker_data() { schemes_data(); }
    void picker()
    {
        QFETCH(KitPalette::Scheme, scheme);
        Scene scene(scheme);
        QQuickItem *pill = scene.load(u"DateTimePillPicker.qml"_s,
                                      {{u"date"_s, la(3, 11, 5)}, {u"minimumDate"_s, la(3, 10, 0)}}, 200, 520);
        QVERIFY2(pill, qPrintable(m_warnings.text()));
        pill->setX(260);
        auto *state = pill->property("state").value<DateTimePickerState *>();
        QVERIFY(state);
        state->setEnvironment(losAngeles, QLocale(u"en_US"_s), [] { return la(3, 10, 0); });
        QSignalSpy commits(pill, SIGNAL(committed(QDateTime)));
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window()));
        const QPoint centre = pill->mapToScene({pill->width() / 2, pill->height() / 2}).toPoint();
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(state->isOpen());
        state->pickDay(2026, 5, 12);
        // The time typed from the keyboard: "2" is a whole hour on a twelve-hour field and hands
        // on to the minutes, "35" to the day period, which the up arrow turns to PM.
        QQuickItem *hour = child(scene.window().contentItem(), "hourField");
        QVERIFY(hour);
        hour->forceActiveFocus();
        QTRY_VERIFY(hour->hasActiveFocus());
        for (const char key : {'2', '3', '5'})
            QTest::keyClick(&scene.window(), key);
        QTRY_VERIFY(child(scene.window().contentItem(), "dayPeriodField")->hasActiveFocus());
        QTest::keyClick(&scene.window(), Qt::Key_Up);
        QCOMPARE(state->hourText(), u"2"_s);
        QCOMPARE(state->minuteText(), u"35"_s);
        QVERIFY(state->afternoon());
        QVERIFY2(scene.shoot(u"picker"_s, 420), qPrintable(scene.shot.errors()));
        // A second press on the pill closes the popover and commits what it shows.
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(!state->isOpen());
        QCOMPARE(commits.size(), 1);
        QCOMPARE(state->date(), la(12, 14, 35));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    // The picker's popover hides the form it opens over: none of the form's text shows through
    // the calendar and the time, whatever lies behind the panel.
    void pickerOverTheForm_data() { schemes_data(); }
    void pickerOverTheForm()
    {
        QFETCH(KitPalette::Scheme, scheme);
        Scene scene(scheme);
        scene.screen.form()->setShowingForm(true);
        QQuickItem *view = scene.load(u"SchedulePublishView.qml"_s, {{u"screen"_s, QVariant::fromValue<QObject *>(&scene.screen)}});
        QVERIFY2(view, qPrintable(m_warnings.text()));
        QTRY_VERIFY(child(view, "publishAtPicker"));
        // By title, Acme comes first.
        scene.screen.form()->chooseSiteMenuItem(0);
        QTRY_COMPARE(scene.screen.form()->siteLabel(), u"Acme Marketing"_s);
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window()));
        AnimationClock{}.run(std::chrono::seconds(2));
        QQuickItem *pill = child(view, "publishAtPicker");
        auto *state = pill->property("state").value<DateTimePickerState *>();
        QVERIFY(state);
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {},
                          pill->mapToScene({pill->width() / 2, pill->height() / 2}).toPoint());
        QTRY_VERIFY(state->isOpen());
        auto *frame = pill->property("popup").value<QObject *>()->property("background").value<QQuickItem *>();
        QVERIFY(frame);
        QTRY_VERIFY(frame->isVisible());
        QVERIFY2(scene.shoot(u"picker-over-form"_s, 440), qPrintable(scene.shot.errors()));
        // Inside its rounded edge every pixel is the popover's own: two backdrops as far apart as
        // they go draw the same picture there.
        const QRect inside = QRectF(frame->mapToScene({0, 0}), frame->size()).toAlignedRect().adjusted(12, 12, -12, -12);
        const int through = scene.shot.showsThrough(inside);
        QVERIFY2(through == 0, qPrintable(u"%1 of the popover's %2 pixels show what lies under it"_s.arg(through)
                                              .arg(inside.width() * inside.height())));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    void history_data()
    {
        QTest::addColumn<KitPalette::Scheme>("scheme");
        QTest::addColumn<QString>("state");
        for (const auto &[scheme, name] : {std::pair(KitPalette::Scheme::Light, "light"), std::pair(KitPalette::Scheme::Dark, "dark")}) {
            for (const char *state : {"cards", "loading", "empty", "failed"})
                QTest::addRow("%s, %s", state, name) << scheme << QString::fromLatin1(state);
        }
    }

    void history()
    {
        QFETCH(KitPalette::Scheme, scheme);
        QFETCH(QString, state);
        Scene scene(scheme);
        const QUuid focused = QUuid::createUuid();
        scene.store.setOutcomeInbox({{focused, u"failed"_s, u"Beta Shop didn't publish: the site is locked."_s, la(3, 8, 0)}});
        scene.history.setFocusedEventID(focused);
        QQuickItem *view = scene.load(u"PublishHistoryView.qml"_s, {{u"presenter"_s, QVariant::fromValue<QObject *>(&scene.history)}});
        QVERIFY2(view, qPrintable(m_warnings.text()));
        // Without a client the load fails at once with the store's sentence.
        QCOMPARE(scene.store.historyState(), ScheduleStore::HistoryState::Failed);
        if (state == u"cards"_s) {
            PublishRecord published{QUuid::createUuid(), u"Acme Marketing"_s, la(2, 9, 0), u"America/Los_Angeles"_s,
                                    {{u"d"_s, u"acme.com"_s, false}}, PublishRecord::Outcome::Published, la(2, 9, 1),
                                    u"ignored for a publish that went out"_s};
            PublishRecord failed{QUuid::createUuid(), u"Beta Shop"_s, la(1, 17, 30), u"Nowhere/Atlantis"_s,
                                 {{u"d"_s, u"beta.com"_s, false}, {u"s"_s, u"beta.webflow.io"_s, true}},
                                 PublishRecord::Outcome::Failed, la(1, 17, 31), u"The site is locked by another editor."_s};
            PublishRecord skipped{QUuid::createUuid(), u"Gamma"_s, la(1, 8, 0), u"America/Los_Angeles"_s, {},
                                  PublishRecord::Outcome::SkippedDrift, std::nullopt, std::nullopt};
            scene.store.setHistory({published, failed, skipped});
        } else if (state == u"loading"_s) {
            scene.store.setHistoryLoadState(ScheduleStore::HistoryLoadState::loading());
        } else if (state == u"empty"_s) {
            scene.store.setHistoryLoadState(ScheduleStore::HistoryLoadState::loaded());
        }
        QCOMPARE(scene.history.contentName(), state);
        QVERIFY(child(view, "focusedOutcome")->isVisible());
        // The outcome's date in the abbreviated style, its time shortened.
        QQuickItem *focusedDate = child(view, "focusedDate");
        QVERIFY(focusedDate);
        QCOMPARE(focusedDate->property("text").toString(), u"Jun 3, 2026, 8:00 AM"_s);
        QCOMPARE(child(view, "loadingIndicator")->isVisible(), state == u"loading"_s);
        if (state == u"loading"_s) {
            // The spinner comes with its words, in the secondary text colour of the scheme.
            QQuickItem *label = child(view, "loadingLabel");
            QVERIFY(label && label->isVisible());
            QCOMPARE(label->property("text").toString(), u"Loading publish history…"_s);
            QCOMPARE(label->property("color").value<QColor>(), KitPalette::secondaryLabel(scheme));
        }
        QCOMPARE(child(view, "emptyNote")->isVisible(), state == u"empty"_s);
        QCOMPARE(child(view, "failure")->isVisible(), state == u"failed"_s);
        if (state == u"failed"_s) {
            QCOMPARE(scene.history.failureMessage(), u"Sign in and connect to the cloud to load publish history."_s);
            // Try Again reads again.
            scene.store.setHistoryLoadState(ScheduleStore::HistoryLoadState::loading());
            QVERIFY(QMetaObject::invokeMethod(child(view, "tryAgain"), "clicked"));
            QCOMPARE(scene.history.contentName(), u"failed"_s);
        }
        QVERIFY2(scene.shoot(u"history-"_s + state, state == u"cards"_s ? 560 : 320), qPrintable(scene.shot.errors()));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }
};

QTEST_MAIN(tst_SchedulingGallery)
#include "tst_SchedulingGallery.moc"
