// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelHost.h"
#include "shell/PanelState.h"
#include "shell/SchedulingTabShowing.h"
#include "shell/SchedulingTabState.h"
#include "shell/PanelQmlModules.h"
#include "support/ItemTree.h"
#include "support/ModelRig.h"
#include "kit/KitEnvironment.h"
#include "schedulingviews/SchedulePublishScreen.h"
#include "scheduling/ScheduleHarness.h"
#include "support/ScreenshotWindow.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using Scheme = KitPalette::Scheme;
using namespace Qt::StringLiterals;

namespace {

QStringList messages;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The offscreen platform cannot raise a window; the panel host asks it to all the same.
    if (message.startsWith(u"This plugin does not support raise()"_s))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        messages.append(message);
}

ScheduledPublish queued(const QString &site, const QString &name, int day)
{
    return ScheduleSamples::queuedPublish(site, name,
                                          QDateTime(QDate(2030, 6, day), QTime(9, 0), QTimeZone("America/Los_Angeles")));
}

/// Every item named @p name under @p root in the visual tree (loaded content included).
QList<QQuickItem *> items(QQuickItem *root, const QString &name)
{
    return ItemTree::all(root, [&name](const QQuickItem *item) { return item->objectName() == name; });
}

QQuickItem *child(QQuickItem *root, const QString &name)
{
    return ItemTree::named(root, name);
}

/// Shown to the user: visible all the way up and not faded out.
bool onScreen(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() <= 0.01)
            return false;
    }
    return item != nullptr;
}

/// Whether some pixel of @p item's area in @p picture is of the colour @p matches.
bool drawsColour(const QImage &picture, QQuickItem *item, const std::function<bool(QColor)> &matches)
{
    const qreal ratio = picture.devicePixelRatio();
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRect pixels = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect() & picture.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (matches(picture.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

/// How a walk names a control the keys reach: by its own name, else by its accessible name, else
/// by the name of the nearest named item it lies in.
QString controlName(QQuickItem *control)
{
    if (!control->objectName().isEmpty())
        return control->objectName();
    if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control)) {
        if (const QString name = accessible->text(QAccessible::Name); !name.isEmpty())
            return name;
    }
    for (const QQuickItem *at = control->parentItem(); at; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            return at->objectName();
    }
    return QString::fromLatin1(control->metaObject()->className());
}

/// A screen of the panel that the keyboard walks.
enum class Screen {
    connections,
    firstRun,
    tabList,
    schedulingSignedOut,
    schedulingNothingQueued,
    schedulingQueued,
    scheduleForm,
    datePicker,
    cardMenu,
    history,
};

} // namespace

Q_DECLARE_METATYPE(Screen)

// The panel's tabs over a real model in a temporary home: what each
// state shows, the controls' words, what a click does and what Tab reaches, rendered in both
// schemes into the build folder for a person to look at.
class tst_TabViews : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ModelRig> m_rig;
    AppModel *m_model = nullptr;
    PanelState *m_panel = nullptr;
    std::unique_ptr<QQmlEngine> m_engine;
    /// The whole panel, a window of its own.
    std::unique_ptr<QQuickWindow> m_window;
    /// One tab, in a window of the tab's size.
    std::unique_ptr<ScreenshotWindow> m_shot;

    void makeRig(ModelRig::Backend backend)
    {
        // The old home goes first: a temporary home sets the process's home and gives it back.
        m_rig.reset();
        m_rig = std::make_unique<ModelRig>();
        m_model = &m_rig->build(backend);
        m_panel = &m_rig->panelState();
    }

    [[nodiscard]] QVariantMap sceneProperties() const
    {
        return {{u"model"_s, QVariant::fromValue<QObject *>(m_model)}, {u"panel"_s, QVariant::fromValue<QObject *>(m_panel)}};
    }

    void makeEngine()
    {
        m_shot.reset();
        m_window.reset();
        m_engine = std::make_unique<QQmlEngine>();
        m_model->attach(*m_engine);
    }

    /// The whole panel window, made but not shown, in @p scheme; @p still: with no motion, so that
    /// every change shows at once.
    QQuickWindow *panelWindow(Scheme scheme = Scheme::Light, bool still = false)
    {
        makeEngine();
        QQmlComponent type(m_engine.get(), QUrl(u"qrc:/Quorvane/Shell/PanelRoot.qml"_s));
        // The kit's module is known once the panel's file is read.
        auto *environment =
            m_engine->singletonInstance<KitEnvironment *>(qmlTypeId("Quorvane.Kit", 1, 0, "KitEnvironment"));
        environment->setScheme(scheme);
        environment->setReduceMotion(still);
        m_window.reset(qobject_cast<QQuickWindow *>(type.createWithInitialProperties(sceneProperties())));
        if (!m_window)
            messages.append(type.errorString());
        return m_window.get();
    }

    QQuickItem *load(const QString &file, Scheme scheme)
    {
        makeEngine();
        m_shot = std::make_unique<ScreenshotWindow>(*m_engine, scheme);
        // The states are checked and drawn as they end, not halfway through a fade.
        m_shot->setReduceMotion(true);
        m_shot->setBackdrop(scheme == Scheme::Dark ? QColor(38, 36, 46) : QColor(236, 234, 242));
        QQuickItem *item = m_shot->load(QUrl(u"qrc:/Quorvane/Shell/"_s + file), sceneProperties());
        if (!item) {
            messages.append(m_shot->errors());
            return nullptr;
        }
        item->setSize({392, 520});
        if (!m_shot->show(QSize(392, 520))) {
            messages.append(m_shot->errors());
            return nullptr;
        }
        return item;
    }

    bool shoot(const QString &name) { return m_shot->save(u"panel-tabs-"_s + name); }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        const QPoint centre = item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
        QTest::mouseClick(m_shot ? &m_shot->window() : m_window.get(), Qt::LeftButton, {}, centre);
    }

    void loadRegistry()
    {
        m_model->refresh(true);
        QTRY_VERIFY(!m_model->isLoading());
    }

    /// The panel window shown with the keys, still, in @p scheme.
    [[nodiscard]] bool showPanel(Scheme scheme)
    {
        QQuickWindow *window = panelWindow(scheme, true);
        if (!window)
            return false;
        window->show();
        window->requestActivate();
        return QTest::qWaitForWindowActive(window);
    }

    [[nodiscard]] QQuickItem *find(const QString &name) const { return child(m_window->contentItem(), name); }

    /// The panel shown on @p screen, with what that screen lists, once it is on screen.
    void open(Screen screen, Scheme scheme)
    {
        const bool connections = screen == Screen::connections || screen == Screen::firstRun || screen == Screen::tabList;
        const bool signedIn = !connections && screen != Screen::schedulingSignedOut;
        const bool queue = screen == Screen::schedulingQueued || screen == Screen::cardMenu;
        const bool form = screen == Screen::scheduleForm || screen == Screen::datePicker;
        if (!connections)
            makeRig(ModelRig::Backend::cloud);
        // Signed out of the backend: no session is stored.
        if (!signedIn && !connections)
            m_rig->sessions.items.clear();
        for (int day = 4; queue && day <= 6; ++day) {
            const QString site = u"site-%1"_s.arg(day);
            m_rig->backend.scheduledPublishes.append(
                ScheduleHarness::row(queued(site, u"Site %1"_s.arg(day), day), m_rig->backend.userId));
        }
        std::optional<Project> project;
        if (screen == Screen::connections || screen == Screen::tabList || form)
            project = m_rig->addProject(u"Acme"_s, form ? std::optional(u"site-acme"_s) : std::nullopt);
        QVERIFY(m_rig->refreshed());
        // Chosen before the sign-in, whose reads then end before anything is put on the tab.
        if (!connections)
            m_panel->setActiveTab(PanelTab::Tab::scheduledPublishing);
        if (signedIn)
            QVERIFY(m_rig->signIn({ModelRig::grant(u"site-acme"_s, u"Acme Marketing"_s)}));
        else if (!connections)
            m_model->cloud().startCloudBootstrap();
        QVERIFY2(showPanel(scheme), qPrintable(messages.join(u'\n')));
        QTRY_VERIFY(!m_model->isRefreshing());

        if (connections) {
            QTRY_VERIFY(onScreen(find(screen == Screen::firstRun ? u"firstRunCard"_s : u"webflowButton"_s)));
            if (screen == Screen::tabList) {
                m_panel->setShowingTabs(true);
                QTRY_VERIFY(onScreen(find(u"pickerRow1"_s)));
            }
            return;
        }
        QQuickItem *tab = find(u"schedulingTab"_s);
        QVERIFY(tab);
        QTRY_VERIFY(onScreen(child(tab, u"cloudBanner"_s)) && child(tab, u"cloudBanner"_s)->height() > 0);
        if (queue) {
            QTRY_COMPARE(items(tab, u"trashButton"_s).size(), 3);
            QTRY_VERIFY(onScreen(child(tab, u"orderToggle"_s)));
        } else if (form) {
            // A project card's Schedule, which opens the form on its site.
            m_panel->openScheduling(project->id.toString());
            QTRY_VERIFY(onScreen(child(tab, u"submitButton"_s)));
        } else if (screen == Screen::history) {
            m_panel->scheduling().setShowingHistory(true);
            QTRY_VERIFY(onScreen(child(tab, u"emptyNote"_s)));
        } else {
            QTRY_VERIFY(onScreen(child(tab, u"invitationCard"_s)));
        }
        if (screen == Screen::cardMenu) {
            click(child(tab, u"settingsMenuButton"_s));
            QTRY_VERIFY(child(tab, u"settingsMenu"_s)->property("opened").toBool());
        }
        if (screen == Screen::datePicker) {
            click(child(tab, u"publishAtPicker"_s));
            QTRY_VERIFY(child(tab, u"publishAtPicker"_s)->property("popup").value<QObject *>()->property("opened").toBool());
        }
    }

    /// Why the control the keys are on does not show that it is: no ring or more than one, the
    /// ring of another, or the control out of its view; empty when it shows.
    [[nodiscard]] QString ringFault(QQuickItem *control) const
    {
        const QList<QQuickItem *> rings = ItemTree::all(m_window->contentItem(), [](const QQuickItem *item) {
            return item->objectName() == u"focusRing" && item->isVisible();
        });
        if (rings.size() != 1)
            return u"%1 rings"_s.arg(rings.size());
        const QQuickItem *ringed = rings.constFirst()->parentItem();
        if (ringed != control && !ringed->isAncestorOf(control) && !control->isAncestorOf(ringed))
            return u"the ring of another"_s;
        for (const QQuickItem *at = control->parentItem(); at; at = at->parentItem()) {
            if (!at->clip())
                continue;
            const QRectF shown = control->mapRectToItem(at, control->boundingRect());
            if (!QRectF(0, 0, at->width(), at->height()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown))
                return u"out of view"_s;
        }
        return {};
    }

    /// The controls Tab (@p forward) or Shift+Tab reaches once round the panel, named in the
    /// order of the chain from @p first on; each control that does not show it has the keys is
    /// told in @p faults.
    QStringList walk(bool forward, const QString &first, QStringList &faults)
    {
        QList<QQuickItem *> reached;
        for (int press = 0; press < 60; ++press) {
            QTest::keyClick(m_window.get(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            QQuickItem *focused = m_window->activeFocusItem();
            if (!focused || reached.contains(focused))
                break;
            reached.append(focused);
            if (const QString fault = ringFault(focused); !fault.isEmpty())
                faults.append(controlName(focused) + u": "_s + fault);
        }
        QStringList names;
        for (QQuickItem *control : std::as_const(reached))
            names.append(controlName(control));
        if (!forward)
            std::reverse(names.begin(), names.end());
        if (const qsizetype at = names.indexOf(first); at > 0)
            std::rotate(names.begin(), names.begin() + at, names.end());
        return names;
    }

private slots:
    void initTestCase()
    {
        qputenv("TZ", "America/Los_Angeles");
        QLocale::setDefault(QLocale(u"en_US"_s));
    }

    void init()
    {
        messages.clear();
        qInstallMessageHandler(collect);
        makeRig(ModelRig::Backend::none);
    }

    void cleanup()
    {
        m_shot.reset();
        m_window.reset();
        m_engine.reset();
        m_rig.reset();
        qInstallMessageHandler(nullptr);
    }

    void schemes_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::newRow("light") << Scheme::Light;
        QTest::newRow("dark") << Scheme::Dark;
    }

    void emptyQueueInvites_data() { schemes_data(); }
    void emptyQueueInvites()
    {
        QFETCH(Scheme, scheme);
        QQuickItem *tab = load(u"SchedulingTab.qml"_s, scheme);
        QVERIFY2(tab, qPrintable(messages.join(u'\n')));
        QTRY_VERIFY(onScreen(child(tab, u"invitationCard"_s)));
        QCOMPARE(child(tab, u"invitationCard"_s)->property("heading").toString(), u"Schedule a site publish"_s);
        QQuickItem *empty = child(tab, u"scheduleEmptyState"_s);
        QVERIFY(empty);
        QVERIFY(empty->property("shown").toBool());
        QCOMPARE(empty->property("message").toString(), u"No scheduled publishes."_s);
        QVERIFY(onScreen(child(tab, u"historyLink"_s)));
        QVERIFY(!onScreen(child(tab, u"queueControls"_s)));
        QVERIFY(shoot(u"schedule-empty"_s));

        // The invitation opens the form: the controls take the card's place, the pill says Cancel.
        click(child(tab, u"invitationCard"_s));
        QTRY_VERIFY(m_panel->scheduling().showingForm());
        QTRY_VERIFY(onScreen(child(tab, u"queueControls"_s)));
        QCOMPARE(child(tab, u"schedulePillText"_s)->property("text").toString(), u"Cancel"_s);
        QVERIFY(!onScreen(child(tab, u"shortcutHint"_s)));
        QVERIFY(!empty->property("shown").toBool());
        QVERIFY(!onScreen(child(tab, u"historyLink"_s)));
        QVERIFY(!onScreen(child(tab, u"orderToggle"_s)));
        QVERIFY(shoot(u"schedule-form"_s));
        // Cancel closes it without scheduling.
        click(child(tab, u"schedulePill"_s));
        QTRY_VERIFY(!m_panel->scheduling().showingForm());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void theShortcutOpensTheForm()
    {
        QQuickItem *tab = load(u"SchedulingTab.qml"_s, Scheme::Light);
        QVERIFY2(tab, qPrintable(messages.join(u'\n')));
        m_model->scheduleStore().setSchedules({queued(u"acme"_s, u"Acme Marketing"_s, 4)});
        QTRY_VERIFY(onScreen(child(tab, u"queueControls"_s)));
        QCOMPARE(child(tab, u"schedulePillText"_s)->property("text").toString(), u"Schedule"_s);
        QVERIFY(onScreen(child(tab, u"shortcutHint"_s)));
        // What the panel's Ctrl+N calls.
        QVERIFY(m_panel->scheduling().canOpenForm());
        m_panel->scheduling().toggleForm();
        QTRY_COMPARE(child(tab, u"schedulePillText"_s)->property("text").toString(), u"Cancel"_s);
        auto *decisions = tab->property("showing").value<SchedulingTabShowing *>();
        QVERIFY(decisions && decisions->screen()->form()->showingForm());
        QVERIFY(!m_panel->scheduling().canOpenForm());
        // While a submission runs the pill cannot close the form.
        m_panel->scheduling().setSubmissionInProgress(true);
        QTRY_VERIFY(!child(tab, u"schedulePill"_s)->isEnabled());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // Ctrl+N as the keyboard sends it to the panel window: it opens the form on this tab and is
    // spent while the form is open; the pill closes it.
    void ctrlNOpensTheFormFromTheKeyboard()
    {
        QQuickWindow *window = panelWindow();
        QVERIFY2(window, qPrintable(messages.join(u'\n')));
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        m_model->scheduleStore().setSchedules({queued(u"acme"_s, u"Acme Marketing"_s, 4)});
        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(m_panel->activeTab(), PanelTab::Tab::scheduledPublishing);
        QQuickItem *tab = child(window->contentItem(), u"schedulingTab"_s);
        QVERIFY(tab);
        QTRY_VERIFY(onScreen(child(tab, u"schedulePill"_s)));
        QCOMPARE(child(tab, u"schedulePillText"_s)->property("text").toString(), u"Schedule"_s);

        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(m_panel->scheduling().showingForm());
        QTRY_COMPARE(child(tab, u"schedulePillText"_s)->property("text").toString(), u"Cancel"_s);
        QTRY_VERIFY(onScreen(child(tab, u"formTitle"_s)));
        QVERIFY(!onScreen(child(tab, u"shortcutHint"_s)));
        QVERIFY(!m_model->adding().showingAdd());
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(m_panel->scheduling().showingForm());

        click(child(tab, u"schedulePill"_s));
        QTRY_VERIFY(!m_panel->scheduling().showingForm());
        QTRY_COMPARE(child(tab, u"schedulePillText"_s)->property("text").toString(), u"Schedule"_s);
        QTRY_VERIFY(!onScreen(child(tab, u"formTitle"_s)));
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(m_panel->scheduling().showingForm());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void aTapWhileHiddenOpensTheTabOnce_data()
    {
        QTest::addColumn<bool>("accountKnown");
        QTest::newRow("the tap's account is signed in: its event in the history") << true;
        QTest::newRow("no account known yet: the queue") << false;
    }

    // A tapped notification while the panel is hidden: the host opens the panel on Scheduled
    // Publishing, with the history focused on the tapped event when its account is known. A
    // later plain re-open leaves the tab the user chose.
    void aTapWhileHiddenOpensTheTabOnce()
    {
        QFETCH(bool, accountKnown);
        QQuickWindow *window = panelWindow();
        QVERIFY2(window, qPrintable(messages.join(u'\n')));
        PanelHost host(*window, nullptr, m_rig->clock);
        host.follow(*m_panel, m_model->cloud());
        QVERIFY(!m_panel->panelVisible());
        QVERIFY(!m_model->panelIsOpen());

        const QUuid user = QUuid::createUuid();
        const QUuid event = QUuid::createUuid();
        if (accountKnown)
            m_model->cloud().applyCloudAuthChange(user);
        m_model->cloud().handleNotificationTap({event, user});
        QTRY_VERIFY(window->isVisible());
        QVERIFY(m_panel->panelVisible());
        // The first showing started the launch's bootstrap; its search for claude ends first.
        QTRY_VERIFY(m_model->environment().binary);
        QCOMPARE(m_panel->activeTab(), PanelTab::Tab::scheduledPublishing);
        QCOMPARE(m_panel->scheduling().showingHistory(), accountKnown);
        QQuickItem *tab = child(window->contentItem(), u"schedulingTab"_s);
        QVERIFY(tab);
        if (accountKnown) {
            QTRY_VERIFY(onScreen(child(tab, u"historyView"_s)));
            QCOMPARE(child(tab, u"historyView"_s)->property("presenter").value<QObject *>()->property("focusedEventID").toString(),
                     event.toString(QUuid::WithoutBraces));
        } else {
            QTRY_VERIFY(onScreen(child(tab, u"queuePage"_s)));
            QVERIFY(!onScreen(child(tab, u"historyView"_s)));
        }

        // The user moves on, closes the panel and opens it again.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(m_panel->activeTab(), PanelTab::Tab::connections);
        host.toggle();
        QTRY_VERIFY(!m_panel->panelVisible());
        host.toggle();
        QTRY_VERIFY(m_panel->panelVisible());
        QCOMPARE(m_panel->activeTab(), PanelTab::Tab::connections);
        QVERIFY(!m_panel->scheduling().showingHistory());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // A project card's Schedule while the tab already shows: the form opens on the project's
    // site once, and the hand-off does not feed back into itself.
    void aHandOffWhileShowingPreselectsTheSite()
    {
        makeRig(ModelRig::Backend::cloud);
        QVERIFY(!m_model->siteDirectory().markPublishingConnected(u"site-acme"_s, u"Acme Marketing"_s));
        const auto created = m_model->projectStore().createProject(u"Acme"_s);
        QVERIFY(std::holds_alternative<Project>(created));
        const QUuid project = std::get<Project>(created).id;
        QVERIFY(!m_model->projectStore().setSiteId(project, u"site-acme"_s));
        // Shown before the sign-in, so that no refresh of the tab is left running at the end.
        m_panel->setActiveTab(PanelTab::Tab::scheduledPublishing);
        QVERIFY(m_rig->signIn({ModelRig::grant(u"site-acme"_s, u"Acme Marketing"_s)}));
        QVERIFY(m_model->publishAccess().hasPublishingAccess(u"site-acme"_s));
        QQuickItem *tab = load(u"SchedulingTab.qml"_s, Scheme::Light);
        QVERIFY2(tab, qPrintable(messages.join(u'\n')));
        QTRY_VERIFY(onScreen(child(tab, u"invitationCard"_s)));

        m_panel->openScheduling(project.toString());
        QTRY_VERIFY(m_panel->scheduling().showingForm());
        QTRY_VERIFY(onScreen(child(tab, u"sitePill"_s)));
        QCOMPARE(child(tab, u"sitePill"_s)->property("text").toString(), u"Acme Marketing"_s);
        QCOMPARE(m_panel->scheduling().handoffSiteID(), QString());
        auto *decisions = tab->property("showing").value<SchedulingTabShowing *>();
        QVERIFY(decisions->screen()->form()->selectedSite());
        QCOMPARE(decisions->screen()->form()->selectedSite()->id, u"site-acme"_s);
        QVERIFY(shoot(u"schedule-handoff"_s));

        // Spent: closing and opening the form again preselects nothing.
        click(child(tab, u"schedulePill"_s));
        QTRY_VERIFY(!m_panel->scheduling().showingForm());
        click(child(tab, u"schedulePill"_s));
        QTRY_VERIFY(m_panel->scheduling().showingForm());
        QVERIFY(!decisions->screen()->form()->selectedSite());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void orderToggle_data() { schemes_data(); }
    void orderToggle()
    {
        QFETCH(Scheme, scheme);
        m_model->scheduleStore().setSchedules({queued(u"acme"_s, u"Acme Marketing"_s, 4)});
        QQuickItem *tab = load(u"SchedulingTab.qml"_s, scheme);
        QVERIFY2(tab, qPrintable(messages.join(u'\n')));
        // One schedule: no toggle.
        QTRY_VERIFY(onScreen(child(tab, u"queueControls"_s)));
        QVERIFY(!onScreen(child(tab, u"orderToggle"_s)));
        QVERIFY(!child(tab, u"scheduleEmptyState"_s)->property("shown").toBool());

        m_model->scheduleStore().setSchedules(
            {queued(u"acme"_s, u"Acme Marketing"_s, 4), queued(u"beta"_s, u"Beta Shop"_s, 5)});
        QQuickItem *toggle = child(tab, u"orderToggle"_s);
        QTRY_VERIFY(onScreen(toggle));
        QCOMPARE(toggle->property("text").toString(), u"Sooner first"_s);
        QCOMPARE(toggle->property("symbol").toString(), u"sort.ascending"_s);
        QVERIFY(shoot(u"schedule-queue"_s));
        auto *decisions = tab->property("showing").value<SchedulingTabShowing *>();
        const auto firstQueued = [decisions] {
            QAbstractItemModel *queue = decisions->screen()->queue();
            return queue->index(0, 0).data(queue->roleNames().key("siteName")).toString();
        };
        QCOMPARE(firstQueued(), u"Acme Marketing"_s);
        click(toggle);
        QTRY_COMPARE(toggle->property("text").toString(), u"Later first"_s);
        QCOMPARE(toggle->property("symbol").toString(), u"sort.descending"_s);
        QVERIFY(!m_panel->scheduling().soonestFirst());
        QVERIFY(!decisions->screen()->soonestFirst());
        QTRY_COMPARE(firstQueued(), u"Beta Shop"_s);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void history_data() { schemes_data(); }
    void history()
    {
        QFETCH(Scheme, scheme);
        QQuickItem *tab = load(u"SchedulingTab.qml"_s, scheme);
        QVERIFY2(tab, qPrintable(messages.join(u'\n')));
        QTRY_VERIFY(onScreen(child(tab, u"historyLink"_s)));
        QVERIFY(QMetaObject::invokeMethod(child(tab, u"historyLink"_s), "clicked"));
        QTRY_VERIFY(m_panel->scheduling().showingHistory());
        QTRY_VERIFY(onScreen(child(tab, u"historyView"_s)));
        QVERIFY(!onScreen(child(tab, u"queuePage"_s)));
        QVERIFY(shoot(u"schedule-history"_s));
        // Back shows the queue again.
        QVERIFY(QMetaObject::invokeMethod(child(tab, u"historyView"_s), "back"));
        QTRY_VERIFY(!m_panel->scheduling().showingHistory());
        QTRY_VERIFY(onScreen(child(tab, u"queuePage"_s)));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void tabReachesEveryControlAsDrawn_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QStringList>("expected");
        const QStringList header{u"viewSwitch"_s, u"moreButton"_s};
        // The search row, then a project's card: its gear on the title's line, its pills under it.
        const QStringList connections{u"searchField"_s, u"addNewButton"_s,  u"gear"_s,
                                      u"statusPill"_s,  u"schedulePill"_s, u"webflowButton"_s};
        QTest::newRow("Connections") << Screen::connections << header + connections;
        QTest::newRow("Connections on a first run")
            << Screen::firstRun << header + QStringList{u"firstRunCard"_s, u"howToCard"_s};
        QTest::newRow("Connections with the tab list open")
            << Screen::tabList << header + QStringList{u"pickerRow0"_s, u"pickerRow1"_s} + connections;
        QTest::newRow("Scheduled Publishing signed out")
            << Screen::schedulingSignedOut << header + QStringList{u"invitationCard"_s, u"Sign In"_s, u"historyLink"_s};
        QTest::newRow("Scheduled Publishing with nothing queued")
            << Screen::schedulingNothingQueued << header + QStringList{u"invitationCard"_s, u"Got it"_s, u"historyLink"_s};
        // A queued publish's card: its trash and gear on the site's line, the warning under it.
        const QStringList card{u"trashButton"_s, u"settingsMenuButton"_s, u"missingAccessWarning"_s};
        QTest::newRow("Scheduled Publishing with publishes queued")
            << Screen::schedulingQueued
            << header + QStringList{u"orderToggle"_s, u"schedulePill"_s, u"Got it"_s} + card + card + card
                   + QStringList{u"historyLink"_s};
        QTest::newRow("the schedule form")
            << Screen::scheduleForm
            << header + QStringList{u"schedulePill"_s, u"Got it"_s, u"sitePill"_s, u"publishAtPicker"_s, u"modeSwitch"_s};
        QTest::newRow("the date and time picker")
            << Screen::datePicker << QStringList{u"previousMonth"_s, u"nextMonth"_s, u"monthGrid"_s, u"hourField"_s,
                                                 u"minuteField"_s, u"dayPeriodField"_s};
        QTest::newRow("a queued publish's menu") << Screen::cardMenu << QStringList(3, u"menuEntry"_s);
        QTest::newRow("the publish history") << Screen::history << header + QStringList{u"backButton"_s};
    }

    // Every control the pointer reaches on each tab and screen, Tab reaches too, and Shift+Tab,
    // in the order it is drawn: top to bottom, left to right. Each shows its ring as the keys
    // come to it, in view.
    void tabReachesEveryControlAsDrawn()
    {
        QFETCH(Screen, screen);
        QFETCH(QStringList, expected);
        open(screen, Scheme::Light);
        if (QTest::currentTestFailed())
            return;
        for (const bool forward : {true, false}) {
            QStringList faults;
            const QStringList reached = walk(forward, expected.value(0), faults);
            QVERIFY2(reached == expected, qPrintable((forward ? u"Tab: "_s : u"Shift+Tab: "_s) + reached.join(u", "_s)));
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void ringsWhereTheKeysNowLand_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QStringList>("controls");
        for (const auto &[scheme, name] : {std::pair(Scheme::Light, "light"), std::pair(Scheme::Dark, "dark")}) {
            QTest::addRow("%s, Scheduled Publishing", name)
                << scheme << Screen::schedulingNothingQueued
                << QStringList{u"viewSwitch"_s, u"invitationCard"_s, u"historyLink"_s};
            QTest::addRow("%s, the tab list", name) << scheme << Screen::tabList << QStringList{u"pickerRow1"_s, u"addNewButton"_s};
            QTest::addRow("%s, the publish history", name) << scheme << Screen::history << QStringList{u"backButton"_s};
            QTest::addRow("%s, the date picker", name) << scheme << Screen::datePicker << QStringList{u"monthGrid"_s};
        }
    }

    // The ring on each control the keys newly reach, for a person to look at.
    void ringsWhereTheKeysNowLand()
    {
        QFETCH(Scheme, scheme);
        QFETCH(Screen, screen);
        QFETCH(QStringList, controls);
        open(screen, scheme);
        if (QTest::currentTestFailed())
            return;
        for (const QString &name : std::as_const(controls)) {
            const auto focused = [this] {
                QQuickItem *control = m_window->activeFocusItem();
                return control ? controlName(control) : QString();
            };
            for (int press = 0; press < 30 && focused() != name; ++press)
                QTest::keyClick(m_window.get(), Qt::Key_Tab);
            QCOMPARE(focused(), name);
            QQuickItem *control = m_window->activeFocusItem();
            QVERIFY2(ringFault(control).isEmpty(), qPrintable(ringFault(control)));
            const QImage picture = m_window->grabWindow();
            QVERIFY(picture.save(ScreenshotWindow::pictureFile(
                u"panel-tabs-ring-%1-%2.png"_s.arg(name, ScreenshotWindow::schemeName(scheme)))));
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void pageStatusEmpty_data() { schemes_data(); }
    void pageStatusEmpty()
    {
        QFETCH(Scheme, scheme);
        loadRegistry();
        QQuickItem *tab = load(u"PageStatusTab.qml"_s, scheme);
        QVERIFY2(tab, qPrintable(messages.join(u'\n')));
        QQuickItem *empty = child(tab, u"pageStatusEmptyState"_s);
        QVERIFY(empty);
        QTRY_VERIFY(empty->property("shown").toBool());
        QCOMPARE(empty->property("message").toString(), u"No projects yet."_s);
        QCOMPARE(child(tab, u"refreshButton"_s)->property("label").toString(), u"Refresh"_s);
        QCOMPARE(child(tab, u"infoLink"_s)->property("label").toString(), u"What is Page Status?"_s);
        QVERIFY(shoot(u"pagestatus-empty"_s));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void pageStatusRows_data() { schemes_data(); }
    void pageStatusRows()
    {
        QFETCH(Scheme, scheme);
        loadRegistry();
        for (const QString &title : {u"Beta Shop"_s, u"Acme Marketing"_s, u"Gamma & Co"_s})
            QVERIFY(std::holds_alternative<Project>(m_model->projectStore().createProject(title)));
        QQuickItem *tab = load(u"PageStatusTab.qml"_s, scheme);
        QVERIFY2(tab, qPrintable(messages.join(u'\n')));
        QTRY_COMPARE(items(tab, u"pageStatusRow"_s).size(), 3);
        QVERIFY(!child(tab, u"pageStatusEmptyState"_s)->property("shown").toBool());
        // Each row carries its project's Webflow button after the title.
        const QList<QQuickItem *> buttons = items(tab, u"webflowButton"_s);
        QCOMPARE(buttons.size(), 3);
        for (QQuickItem *button : buttons) {
            QVERIFY(onScreen(button));
            QVERIFY(button->width() > 0);
        }
        QVERIFY(shoot(u"pagestatus-rows"_s));
        // A search that keeps none says so.
        m_panel->setSearchText(u"zzz"_s);
        QTRY_VERIFY(onScreen(child(tab, u"noMatches"_s)));
        QCOMPARE(child(tab, u"noMatches"_s)->property("text").toString(), u"No matches for “zzz”"_s);
        QVERIFY(shoot(u"pagestatus-nomatch"_s));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void pageStatusInfo_data() { schemes_data(); }
    void pageStatusInfo()
    {
        QFETCH(Scheme, scheme);
        loadRegistry();
        QQuickItem *tab = load(u"PageStatusTab.qml"_s, scheme);
        QVERIFY2(tab, qPrintable(messages.join(u'\n')));
        QTRY_VERIFY(onScreen(child(tab, u"infoLink"_s)));
        QVERIFY(QMetaObject::invokeMethod(child(tab, u"infoLink"_s), "clicked"));
        QTRY_VERIFY(m_panel->pageStatusShowingInfo());
        QTRY_VERIFY(onScreen(child(tab, u"infoView"_s)));
        // The two markers are drawn as the coloured circles they are, not as empty boxes: the
        // yellow one of "queued", then the purple one of "staged".
        const QList<QQuickItem *> markers = items(tab, u"legendMarker"_s);
        QCOMPARE(markers.size(), 2);
        const QImage picture = m_shot->grab();
        QVERIFY(drawsColour(picture, markers[0], [](QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 90; }));
        QVERIFY(drawsColour(picture, markers[1], [](QColor c) { return c.red() > 100 && c.blue() > 150 && c.green() < 100; }));
        QVERIFY(shoot(u"pagestatus-info"_s));
        // The page's switch writes the shared default at once.
        QVERIFY(QMetaObject::invokeMethod(child(tab, u"infoView"_s), "enableNewProjectsByDefaultToggled", Q_ARG(bool, true)));
        QVERIFY(QSettings(m_rig->settingsFile(), QSettings::IniFormat).value(u"pageStatusEnableNewProjectsByDefault"_s).toBool());
        QTRY_VERIFY(child(tab, u"infoView"_s)->property("enableNewProjectsByDefault").toBool());
        QVERIFY(QMetaObject::invokeMethod(child(tab, u"infoView"_s), "back"));
        QTRY_VERIFY(!m_panel->pageStatusShowingInfo());
        QTRY_VERIFY(onScreen(child(tab, u"listPage"_s)));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }
};

QTEST_MAIN(tst_TabViews)
#include "tst_TabViews.moc"
