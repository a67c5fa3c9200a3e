// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelState.h"
#include "support/AnimationClock.h"
#include "support/DrawingCopy.h"
#include "support/ItemTree.h"
#include "support/FakeHttpServer.h"
#include "support/ModelRig.h"
#include "kit/KitEnvironment.h"
#include "panel/CardMenu.h"
#include "panel/McpPill.h"
#include "support/ScreenshotWindow.h"
#include "support/TextSelection.h"
#include "support/WarningLog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHash>
#include <QPointer>
#include <QProcessEnvironment>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QtQml/QQmlExtensionPlugin>

using namespace std::chrono_literals;

#ifdef QUORVANE_STATIC_QML_MODULES
Q_IMPORT_QML_PLUGIN(QuorvanePlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_OnboardingPlugin)
#endif

namespace {

QStringList messages;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        messages.append(message);
}

// QTest types into widgets only; a window gets its keys one by one.
void typeInto(QWindow &window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(&window, c.toLatin1());
}

/// Thirty projects, each with its connection live, in the list's order.
void addManyProjects(ModelRig &rig)
{
    QList<Connection> connections;
    for (int i = 0; i < 30; ++i) {
        const Project project = rig.addProject(QStringLiteral("Project %1").arg(i, 2, 10, QLatin1Char('0')));
        connections.append(Connection{project.mcpName, ModelRig::endpoint, ConnectionStatus::connected, std::nullopt});
    }
    rig.model->setConnections(connections);
}

/// @p count registry entries in the application's own names that point elsewhere, so that it
/// lists them without managing them.
QList<UnrecognizedServer> entriesPointingElsewhere(int count)
{
    QList<UnrecognizedServer> servers;
    for (int i = 0; i < count; ++i) {
        UnrecognizedServer server;
        server.name = QStringLiteral("webflow-x%1").arg(i);
        server.url = QStringLiteral("https://x%1.example/mcp").arg(i);
        server.transport = QStringLiteral("http");
        server.reason = UnrecognizedServer::Reason::unexpectedEndpoint;
        servers.append(server);
    }
    return servers;
}

/// Set in the environment of a copy of this program that scrolls the list at the width it holds.
constexpr char kScrollAt[] = "QUORVANE_SCROLL_LIST_AT";
/// Set in the environment of a copy of this program that makes the list's head and foot at the
/// width it holds.
constexpr char kEdgesAt[] = "QUORVANE_LIST_EDGES_AT";
/// How long a copy may scroll the list or make its edges: ten times what a list that settles
/// takes here.
constexpr std::chrono::milliseconds kScrollLimit = 60s;
/// The most rows a list makes in one step of its scrolling (a few pixels, or a frame of a flick).
constexpr int kRowsPerStep = 6;
/// Set in the environment of a copy of this program that selects an unmanaged entry's text and
/// lets its row go, to the way it selects.
constexpr char kLetGoSelectedBy[] = "QUORVANE_LET_GO_SELECTED_BY";
const QString kNameSelectedAll = QStringLiteral("the name selected with Ctrl+A");
const QString kEndpointDraggedOver = QStringLiteral("the endpoint dragged over");

/// Registry entries of every kind the application lists without managing, after the eight of a
/// studio's own names that point elsewhere: long names, a long command, a long folder.
QList<UnrecognizedServer> entriesOfEveryKind()
{
    using Reason = UnrecognizedServer::Reason;
    const auto entry = [](const QString &name, Reason reason, const QString &url) {
        UnrecognizedServer server;
        server.name = name;
        server.reason = reason;
        server.url = url;
        return server;
    };
    UnrecognizedServer stdio =
        entry(QStringLiteral("webflow-local-bridge-for-the-acme-marketing-site"), Reason::transportNotHTTP,
              QStringLiteral("npx -y @acme/webflow-bridge --site acme-marketing-site --allow-http --log-level debug"));
    stdio.transport = QStringLiteral("stdio");
    UnrecognizedServer scoped =
        entry(QStringLiteral("webflow-client-portal-with-a-rather-long-name"), Reason::projectScoped, ModelRig::endpoint);
    scoped.folder = QStringLiteral("/home/studio/clients/acme-marketing/sites/main/staging/mcp-bridge");
    return entriesPointingElsewhere(8)
           << entry(QStringLiteral("webflow studio \u2014 acme marketing site, staging copy"), Reason::unsafeName,
                    ModelRig::endpoint)
           << stdio
           << entry(QStringLiteral("webflow-acme-marketing-site-shadowed"), Reason::localScopeShadow, ModelRig::endpoint)
           << scoped
           << entry(QStringLiteral("webflow-staging-lane-of-the-acme-marketing-site"), Reason::foreignLane,
                    ModelRig::endpoint);
}

/// One notch of a mouse wheel over @p list, up (1) or down (-1), at @p time in milliseconds: a
/// view tells a wheel's pace from the times of its events. The pointer stands in the list's margin
/// beside the cards, so that the cards passing under it show no tooltip: one shown on a card the
/// list has let go, which the test's turns of the event loop do not delete, finds no window.
void turnWheel(QQuickWindow &window, QQuickItem *list, int direction, quint64 time)
{
    const QPointF at = list->mapToScene(QPointF(7, list->height() / 2));
    QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, 120 * direction), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    wheel.setTimestamp(time);
    QCoreApplication::sendEvent(&window, &wheel);
}

/// The cards made under @p root that have the property @p marker (a project card's "engaged", an
/// unmanaged entry's "isBusy"), top first.
QList<QQuickItem *> cardsWith(QQuickItem *root, const char *marker)
{
    QList<QQuickItem *> cards;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->metaObject()->indexOfProperty(marker) >= 0)
            cards.append(item);
        else
            pending.append(item->childItems());
    }
    std::sort(cards.begin(), cards.end(),
              [](const QQuickItem *a, const QQuickItem *b) { return a->parentItem()->y() < b->parentItem()->y(); });
    return cards;
}

/// Scrolls the Connections tab so that @p fraction of what it can scroll lies above the view.
void scrollTo(QQuickItem *scroll, qreal fraction)
{
    const auto real = [scroll](const char *name) { return scroll->property(name).toReal(); };
    const qreal top = real("originY") - real("topMargin");
    const qreal range = real("contentHeight") + real("topMargin") + real("bottomMargin") - scroll->height();
    scroll->setProperty("contentY", top + fraction * range);
}

// The states the gallery draws.
enum class Scene {
    firstRun,
    oneNotice,
    twoNotices,
    addFieldOpen,
    searching,
    loading,
    loadError,
    claudeCLI,
    webflowReset,
    whatsNew,
    whatsNewMajor,
    longListMiddle,
};

const QStringList releaseLines{QStringLiteral("Schedule a site publish from a project card."),
                               QStringLiteral("The panel remembers the tab you left it on.")};

/// What the list shows above and below its rows as the tab is made.
enum class Edges {
    /// Every banner, the add field open and a report being sent, over projects.
    banners,
    /// A first run: a notice, the how-to card, and the first-run card in the bar above the list.
    firstRun,
    /// A search that finds none of the projects.
    noMatch,
    /// Claude's registry being read.
    loading,
    /// Claude's registry unreadable.
    loadError,
};

/// A model for the list's head and foot: release notes to show, and error reports that wait at
/// the gate of their gateway and fail once it opens.
struct EdgeRig
{
    EdgeRig()
    {
        gateway.script("POST", QStringLiteral("/error-report"), FakeHttpServer::Reply{500, {}, {}, 0ms, false, gate});
        rig.build(ModelRig::Backend::cloud, [this](AppModel::Environment &environment) {
            environment.releaseNotes = [](const QString &) { return std::optional(releaseLines); };
            environment.errorGateway = [this] { return std::optional(gateway.url(QStringLiteral("/error-report"))); };
        });
    }
    // A report still out when the model goes would never end.
    ~EdgeRig()
    {
        gate->open();
        (void)QTest::qWaitFor([this] { return rig.model->errorLog().reportState() != ErrorLog::ReportState::Sending; });
    }
    EdgeRig(const EdgeRig &) = delete;
    EdgeRig &operator=(const EdgeRig &) = delete;

    /// Whether the what's-new card shows, as after an update past the introduction.
    void updated()
    {
        rig.model->defaults().setBool(QStringLiteral("hasSeenIntro"), true);
        rig.model->defaults().setString(QStringLiteral("lastSeenVersion"), QStringLiteral("1.0.0"));
        QCoro::waitFor(rig.model->bootstrap());
    }

    /// The notice that a change could not be saved.
    void breakSaving()
    {
        rig.refuseWrites(QStringLiteral("sites.json"));
        (void)rig.model->siteDirectory().markPublishingConnected(QStringLiteral("site-saved"), QStringLiteral("Site"));
    }

    /// Projects with their connections live.
    void addProjects(const QStringList &titles)
    {
        QList<Connection> connections = rig.model->connections();
        for (const QString &title : titles) {
            const Project project = rig.addProject(title);
            connections.append(Connection{project.mcpName, ModelRig::endpoint, ConnectionStatus::connected, std::nullopt});
        }
        rig.model->setConnections(connections);
    }

    // The model goes first, before the gateway it sends to.
    std::shared_ptr<ReplyGate> gate = std::make_shared<ReplyGate>();
    FakeHttpServer gateway;
    ModelRig rig;
};

/// The item under @p root (loaded content included) that has the property @p name.
QQuickItem *withProperty(QQuickItem *root, const char *name)
{
    return ItemTree::first(root, [name](const QQuickItem *item) { return item->metaObject()->indexOfProperty(name) >= 0; });
}

/// The Connections tab of a real model in a window of the panel's height and @p width.
struct TabWindow
{
    explicit TabWindow(ModelRig &rig, int width = 400)
        : panel(rig.panelState())
    {
        rig.model->attach(engine);
        QQmlComponent type(&engine, QUrl(QStringLiteral("qrc:/Quorvane/Shell/ConnectionsTab.qml")));
        if (!type.isReady()) {
            std::fprintf(stderr, "%s\n", qPrintable(type.errorString()));
            std::abort();
        }
        // Made at its size, as the panel makes it: what it shows has the heights of that width from the start.
        object.reset(type.createWithInitialProperties({{"model", QVariant::fromValue<QObject *>(rig.model.get())},
                                                       {"panel", QVariant::fromValue<QObject *>(&panel)},
                                                       {"width", width},
                                                       {"height", 540}}));
        tab = qobject_cast<QQuickItem *>(object.get());
        if (!tab)
            qFatal("%s", qPrintable(type.errorString()));
        window.resize(width, 540);
        tab->setSize(QSizeF(width, 540));
        tab->setParentItem(window.contentItem());
    }
    ~TabWindow() { tab->setParentItem(nullptr); }

    /// Shows the window with the keyboard's focus, as an opened panel has it.
    [[nodiscard]] bool showActive()
    {
        window.show();
        window.requestActivate();
        return QTest::qWaitForWindowActive(&window);
    }
    [[nodiscard]] KitEnvironment *environment()
    {
        return engine.singletonInstance<KitEnvironment *>(qmlTypeId("Quorvane.Kit", 1, 0, "KitEnvironment"));
    }
    [[nodiscard]] QQuickItem *find(const char *name) const { return tab->findChild<QQuickItem *>(QLatin1String(name)); }
    /// Whether the item and every item above it is visible.
    [[nodiscard]] bool shows(const char *name) const
    {
        const QQuickItem *item = find(name);
        return item && item->isVisible() && item->opacity() > 0;
    }
    void click(const char *name)
    {
        QQuickItem *item = find(name);
        QVERIFY2(item, name);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }

    PanelState &panel;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> object;
    QQuickItem *tab = nullptr;
};

/// Thirty projects on a shown Connections tab whose first cards are made.
struct LongList
{
    /// Builds and refreshes the model, adds the projects and shows the tab; false when a step fails.
    [[nodiscard]] bool show()
    {
        rig.build();
        if (!rig.refreshed())
            return false;
        addManyProjects(rig);
        view.emplace(rig);
        scroll = view->find("connectionsScroll");
        return view->showActive() && scroll
               && QTest::qWaitFor([this] { return !cardsWith(view->tab, "engaged").isEmpty(); });
    }

    ModelRig rig;
    std::optional<TabWindow> view;
    QQuickItem *scroll = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(Scene)
Q_DECLARE_METATYPE(Edges)

/// Watches the rows a list makes: the height each has when it is made, every change of it after
/// that, and how many rows the list makes in one step of its scrolling; and the heights of what it
/// shows above and below its rows, made with it. A list that makes more than a few rows in a step
/// goes on making them without end and never gives its turn back, so the program ends there, with
/// what it saw.
class RowWatch : public QObject
{
    Q_OBJECT

public:
    RowWatch(QQuickItem *list, int rowsPerStep)
        : m_rowsPerStep(rowsPerStep)
    {
        QQuickItem *content = list->property("contentItem").value<QQuickItem *>();
        connect(content, &QQuickItem::childrenChanged, this, [this, content] {
            for (QQuickItem *row : content->childItems()) {
                // Rows only, not what the list shows above and below them.
                if (row->property("kind").isValid() && !m_seen.contains(row))
                    watch(row);
            }
        });
        for (const char *edge : {"headerItem", "footerItem"}) {
            QQuickItem *item = list->property(edge).value<QQuickItem *>();
            connect(item, &QQuickItem::heightChanged, this, [this, edge, item, taken = item->height()]() mutable {
                grown.append(QStringLiteral("%1: the %2 %3 high became %4")
                                 .arg(m_step, QLatin1String(edge))
                                 .arg(taken)
                                 .arg(item->height()));
                taken = item->height();
            });
        }
    }

    /// A new step of the scrolling begins, named for the messages.
    void step(const QString &name)
    {
        m_step = name;
        m_made = 0;
    }

    /// The rows whose height changed after they were made, and how.
    QStringList grown;
    /// The kinds of the rows made.
    QSet<QString> kinds;

private slots:
    void loaded()
    {
        auto *row = qobject_cast<QQuickItem *>(sender());
        m_taken.insert(row, row->height());
        kinds.insert(row->property("kind").toString());
        if (++m_made <= m_rowsPerStep)
            return;
        std::fflush(stdout);
        std::fprintf(stderr, "FAIL: %s made %d rows and goes on making them\n%s\n", qPrintable(m_step), m_made,
                     qPrintable(grown.join(u'\n')));
        std::fflush(stderr);
        std::_Exit(1);
    }

private:
    void watch(QQuickItem *row)
    {
        m_seen.insert(row);
        connect(row, &QObject::destroyed, this, [this, row] {
            m_seen.remove(row);
            m_taken.remove(row);
        });
        connect(row, SIGNAL(loaded()), this, SLOT(loaded()));
        connect(row, &QQuickItem::heightChanged, this, [this, row] {
            const auto taken = m_taken.find(row);
            if (taken == m_taken.end() || *taken == row->height())
                return;
            grown.append(QStringLiteral("%1: row %2 (%3) made %4 high became %5")
                             .arg(m_step)
                             .arg(row->property("index").toInt())
                             .arg(row->property("kind").toString())
                             .arg(*taken)
                             .arg(row->height()));
            *taken = row->height();
        });
    }

    const int m_rowsPerStep;
    QString m_step;
    int m_made = 0;
    QSet<const QQuickItem *> m_seen;
    QHash<const QQuickItem *, qreal> m_taken;
};

// The Connections list at the width a copy of this program is started with, holding a row of
// every kind in every state under the tab's banners, scrolled from its end to its start and back:
// a few pixels at a time, and a wheel's notch or a flick at a time, one every 0.7 s, the list's
// animation run frame by frame. Every row keeps the height it was made with, and the list makes a
// few rows at each step at most.
class ListScrolling : public QObject
{
    Q_OBJECT

    WarningLog m_warnings;

private slots:
    void init() { m_warnings.start(); }

    void cleanup() { m_warnings.stop(); }

    void everyRowKeepsTheHeightItWasMadeWith()
    {
        const int width = qEnvironmentVariableIntValue(kScrollAt);
        QVERIFY(width > 0);
        ModelRig rig;
        AppModel &model = rig.build(ModelRig::Backend::cloud, [](AppModel::Environment &environment) {
            environment.releaseNotes = [](const QString &) { return std::optional(releaseLines); };
        });
        // The what's-new card, and notices: claude signed out, a change not saved, Webflow's
        // authorization to reset.
        model.defaults().setBool(QStringLiteral("hasSeenIntro"), true);
        model.defaults().setString(QStringLiteral("lastSeenVersion"), QStringLiteral("1.0.0"));
        QCoro::waitFor(model.bootstrap());
        QVERIFY(rig.refreshed());
        addManyProjects(rig);
        model.setClaudeAuth(ClaudeCLI::AuthStatus::signedOut());
        rig.refuseWrites(QStringLiteral("sites.json"));
        (void)model.siteDirectory().markPublishingConnected(QStringLiteral("site-saved"), QStringLiteral("Site"));

        // Cards with issues of one line and of several, among them the last before the sites
        // without a project; cards waiting on the model, and one whose connection needs signing
        // in again.
        const QList<Project> projects = model.projectStore().projects();
        const QString longIssue = QStringLiteral(
            "Couldn't register: claude mcp add ended before it answered, so the connection was not saved. Try again "
            "once Claude Code runs, or check its settings in ~/.claude.json.");
        for (const int index : {2, 14, 27, 29})
            QVERIFY(!model.projectStore().setIssue(index == 14 ? QStringLiteral("Scope check failed") : longIssue,
                                                   projects.at(index).mcpName));
        for (const int index : {5, 28})
            model.setBusy(projects.at(index).mcpName, true);
        QList<Connection> connections = model.connections();
        connections[26].status = ConnectionStatus::needsAuth;
        model.setConnections(connections);

        // Sites with publishing access and no project: long names, one whose revocation waits.
        QJsonObject pending = ModelRig::grant(QStringLiteral("site-c"), QStringLiteral("Gamma"));
        pending.insert(QStringLiteral("connection_status"), QStringLiteral("revocation_pending"));
        QVERIFY(rig.signIn({ModelRig::grant(QStringLiteral("site-a"),
                                            QStringLiteral("Acme Marketing \u2014 the company's main site, with its "
                                                           "blog, careers and press pages")),
                            ModelRig::grant(QStringLiteral("site-b"), QStringLiteral("Beta")), pending},
                           {ModelRig::recoveryAttempt(QStringLiteral("site-r"), QStringLiteral("Acme"))}));
        model.setUnrecognized(entriesOfEveryKind());

        TabWindow view(rig, width);
        QVERIFY(view.showActive());
        QQuickItem *scroll = view.find("connectionsScroll");
        QVERIFY(scroll);
        QTRY_VERIFY(!cardsWith(view.tab, "engaged").isEmpty());
        for (const char *banner : {"whatsNewRow", "claudeSignedOutNotice", "persistenceNotice", "webflowResetNotice"})
            QTRY_VERIFY2(view.shows(banner), banner);

        // What the list's head makes as it changes has its height when made too: the line of a
        // search that finds nothing, a notice that goes and comes back.
        model.setClaudeAuth(ClaudeCLI::AuthStatus::signedIn());
        QTRY_VERIFY(!view.find("claudeSignedOutNotice"));
        const QList<std::pair<const char *, std::function<void()>>> madeInTheHead{
            {"noMatches", [&view] { view.panel.setSearchText(QStringLiteral("zzz")); }},
            {"claudeSignedOutNotice", [&model, &view] {
                 view.panel.setSearchText(QString());
                 model.setClaudeAuth(ClaudeCLI::AuthStatus::signedOut());
             }}};
        for (const auto &[name, makeIt] : madeInTheHead) {
            makeIt();
            QQuickItem *part = view.find(name);
            QVERIFY2(part && part->height() > 0, name);
            const qreal made = part->height();
            QVERIFY(QQuickTest::qWaitForPolish(&view.window));
            QVERIFY2(part->height() == made, qPrintable(QStringLiteral("%1 made %2 high became %3")
                                                            .arg(QLatin1String(name))
                                                            .arg(made)
                                                            .arg(part->height())));
        }
        QTRY_COMPARE(scroll->property("count").toInt(), 44);

        // The first card being renamed, which the list keeps made wherever it scrolls.
        QQuickItem *renamed = cardsWith(view.tab, "engaged").constFirst();
        QObject *controller = renamed->property("controller").value<QObject *>();
        QVERIFY(QMetaObject::invokeMethod(controller, "choose", Q_ARG(int, int(CardMenu::Action::renameProject))));
        QTRY_VERIFY(renamed->findChild<QQuickItem *>(QStringLiteral("titleField")));
        QVERIFY(QQuickTest::qWaitForPolish(&view.window));

        RowWatch watch(scroll, kRowsPerStep);
        AnimationClock clock;
        const auto real = [scroll](const char *name) { return scroll->property(name).toReal(); };
        const auto start = [&real] { return real("originY") - real("topMargin"); };
        const auto end = [&real, scroll] {
            return real("originY") + real("contentHeight") + real("bottomMargin") - scroll->height();
        };
        // Scrolls a few pixels at a time, down or up, to the list's end or start.
        const auto atEdge = [&](bool down) {
            return down ? real("contentY") >= end() - 0.5 : real("contentY") <= start() + 0.5;
        };
        const auto glide = [&](bool down) {
            for (int step = 0; !atEdge(down); ++step) {
                QVERIFY2(step < 5000, "the list's edge never came");
                watch.step(QStringLiteral("%1 px %2").arg(real("contentY")).arg(QLatin1String(down ? "down" : "up")));
                scroll->setProperty("contentY", down ? std::min(real("contentY") + 3, end())
                                                     : std::max(real("contentY") - 3, start()));
                QVERIFY(QQuickTest::qWaitForPolish(&view.window));
            }
        };
        // Scrolls by gestures, one every 0.7 s, the list's animation run frame by frame, to its end
        // or start.
        const auto byGestures = [&](const char *name, bool down, const std::function<void()> &gesture) {
            for (int made = 0; !atEdge(down); ++made) {
                QVERIFY2(made < 500, "the list's edge never came");
                gesture();
                for (int frame = 0; frame < 44; ++frame) {
                    watch.step(QStringLiteral("%1 %2 %3, frame %4")
                                   .arg(QLatin1String(name))
                                   .arg(made)
                                   .arg(QLatin1String(down ? "down" : "up"))
                                   .arg(frame));
                    clock.run(16ms);
                    QVERIFY(QQuickTest::qWaitForPolish(&view.window));
                }
            }
        };
        const auto wheel = [&](bool down) {
            byGestures("notch", down, [&] { turnWheel(view.window, scroll, down ? -1 : 1, 1000 + clock.elapsed()); });
        };
        const auto flick = [&](bool down) {
            byGestures("flick", down, [&] {
                QVERIFY(QMetaObject::invokeMethod(scroll, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, down ? -600 : 600)));
            });
        };

        // Down to the end by pixels; up by the wheel, down again, up by flicks; down and up by
        // pixels.
        const QList<std::pair<std::function<void(bool)>, bool>> passes{{glide, true},  {wheel, false}, {wheel, true},
                                                                        {flick, false}, {glide, true},  {glide, false}};
        for (const auto &[scrolls, down] : passes) {
            scrolls(down);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(watch.grown.isEmpty(), qPrintable(watch.grown.join(u'\n')));
        QCOMPARE(watch.kinds,
                 (QSet<QString>{QStringLiteral("project"), QStringLiteral("orphans"), QStringLiteral("entry")}));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }
};

// The Connections list's head and foot, what it shows above and below its rows, at the width a
// copy of this program is started with: each has its final height when the list makes it, and
// changes it only with what it shows, at once. The list places its rows against them as they are:
// one that grew a polish later would move the rows the list had just placed.
class ListEdges : public QObject
{
    Q_OBJECT

    WarningLog m_warnings;

private slots:
    void init() { m_warnings.start(); }

    void cleanup() { m_warnings.stop(); }

    // Made in each state, the head, the foot and the bar above the list keep the heights they
    // were made with once shown and settled, each part they show within them.
    void theHeadAndFootHaveTheirHeightsWhenMade_data()
    {
        QTest::addColumn<Edges>("edges");
        QTest::newRow("every banner, the add field open, a report being sent") << Edges::banners;
        QTest::newRow("a first run: a notice and the how-to card") << Edges::firstRun;
        QTest::newRow("a search that finds nothing") << Edges::noMatch;
        QTest::newRow("the registry being read") << Edges::loading;
        QTest::newRow("the registry unreadable") << Edges::loadError;
    }

    void theHeadAndFootHaveTheirHeightsWhenMade()
    {
        QFETCH(Edges, edges);
        const int width = qEnvironmentVariableIntValue(kEdgesAt);
        QVERIFY(width > 0);
        EdgeRig state;
        AppModel &model = *state.rig.model;
        QStringList shown;
        switch (edges) {
        case Edges::banners:
            state.updated();
            // A CLI that cannot authorize from here.
            state.rig.claude.answer(QStringLiteral("--version"), {"2.1.100 (Claude Code)\n", {}, 0, false, std::nullopt});
            QCoro::waitFor(model.refresher().refreshEnvironment(true));
            QVERIFY(state.rig.refreshed());
            state.addProjects({QStringLiteral("Acme"), QStringLiteral("Blue"), QStringLiteral("Cedar")});
            model.setClaudeAuth(ClaudeCLI::AuthStatus::signedOut());
            state.breakSaving();
            QVERIFY(state.rig.signIn({}, {ModelRig::recoveryAttempt(QStringLiteral("site-r"), QStringLiteral("Acme"))}));
            model.adding().setShowingAdd(true);
            model.adding().setAddName(QStringLiteral("Acme Co"));
            model.publishing().sendErrorReport();
            shown = QStringList{"whatsNewRow", "claudeSignedOutNotice", "claudeCLINotice", "persistenceNotice",
                                "webflowResetNotice", "nameField", "reportText"};
            break;
        case Edges::firstRun:
            QVERIFY(state.rig.refreshed());
            state.breakSaving();
            shown = QStringList{"persistenceNotice", "howToCard", "firstRunCard"};
            break;
        case Edges::noMatch:
            QVERIFY(state.rig.refreshed());
            state.addProjects({QStringLiteral("Acme"), QStringLiteral("Blue")});
            state.rig.panelState().setSearchText(QStringLiteral("zzz"));
            shown = QStringList{"noMatches"};
            break;
        case Edges::loading:
            QCoro::waitFor(model.refresher().refreshEnvironment(true));
            shown = QStringList{"readingConnections"};
            break;
        case Edges::loadError:
            state.rig.writeRegistry("{ \"mcpServers\": ");
            QVERIFY(state.rig.refreshed());
            shown = QStringList{"loadErrorText"};
            break;
        }

        TabWindow view(state.rig, width);
        QQuickItem *scroll = view.find("connectionsScroll");
        QVERIFY(scroll);
        // As the list has made them, and every change after that.
        QStringList changes;
        const QList<std::pair<const char *, QQuickItem *>> parts{
            {"head", scroll->property("headerItem").value<QQuickItem *>()},
            {"foot", scroll->property("footerItem").value<QQuickItem *>()},
            {"bar above the list", view.find("listTopBar")}};
        for (const auto &[name, part] : parts) {
            QVERIFY2(part, name);
            QObject::connect(part, &QQuickItem::heightChanged, this,
                             [&changes, name = name, part = part, made = part->height()]() mutable {
                                 changes.append(QStringLiteral("the %1 made %2 high became %3")
                                                    .arg(QLatin1String(name))
                                                    .arg(made)
                                                    .arg(part->height()));
                                 made = part->height();
                             });
        }
        const qreal head = parts.constFirst().second->height();

        // Settled: each part it shows lies within the head, the foot or the bar that holds it.
        const auto outside = [&view, &parts, &shown]() -> QString {
            for (const QString &name : std::as_const(shown)) {
                const QQuickItem *part = view.find(qPrintable(name));
                if (!part || !part->isVisible())
                    return name + QStringLiteral(" does not show");
                for (const auto &[edge, holder] : parts) {
                    if (!holder->isAncestorOf(part))
                        continue;
                    const QRectF at = part->mapRectToItem(holder, QRectF(0, 0, part->width(), part->height()));
                    if (at.top() < -0.5 || at.bottom() > holder->height() + 0.5)
                        return QStringLiteral("%1 lies from %2 to %3 in the %4 %5 high")
                            .arg(name)
                            .arg(at.top())
                            .arg(at.bottom())
                            .arg(QLatin1String(edge))
                            .arg(holder->height());
                }
            }
            return {};
        };
        QVERIFY(view.showActive());
        QTRY_COMPARE(outside(), QString());
        QVERIFY(QQuickTest::qWaitForPolish(&view.window));
        QVERIFY2(changes.isEmpty(), qPrintable(changes.join(u'\n')));
        QVERIFY(head > 0);
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    // What the head, the foot and the bar show changes, and their heights with it, at once, to
    // what they keep at the next polish.
    void theHeadAndFootChangeOnlyWithWhatTheyShow()
    {
        const int width = qEnvironmentVariableIntValue(kEdgesAt);
        QVERIFY(width > 0);
        EdgeRig state;
        AppModel &model = *state.rig.model;
        state.updated();
        QVERIFY(state.rig.refreshed());
        TabWindow view(state.rig, width);
        view.environment()->setReduceMotion(true);
        QVERIFY(view.showActive());
        QTRY_VERIFY(view.shows("howToCard"));
        QTRY_VERIFY(view.shows("whatsNewRow"));
        QTRY_VERIFY(view.shows("firstRunCard"));
        QVERIFY(QQuickTest::qWaitForPolish(&view.window));
        QQuickItem *scroll = view.find("connectionsScroll");
        QQuickItem *head = scroll->property("headerItem").value<QQuickItem *>();
        QQuickItem *foot = scroll->property("footerItem").value<QQuickItem *>();
        QQuickItem *bar = view.find("listTopBar");
        QVERIFY(head && foot && bar);
        const auto heights = [head, foot, bar] { return QList<qreal>{head->height(), foot->height(), bar->height()}; };
        const auto told = [](const QList<qreal> &heights) {
            return QStringLiteral("head %1, foot %2, bar %3").arg(heights.at(0)).arg(heights.at(1)).arg(heights.at(2));
        };

        // Each change, and the part whose height it changes for sure: the first-run card tells
        // another step, the head's parts come and go, a notice tells more, the add field shows
        // its hints as a name is typed.
        const QList<std::tuple<const char *, QQuickItem *, std::function<void()>>> changes{
            {"claude signs out: the first-run card asks to sign in", nullptr,
             [&model] { model.setClaudeAuth(ClaudeCLI::AuthStatus::signedOut()); }},
            {"claude signs in: the first-run card asks for a project", nullptr,
             [&model] { model.setClaudeAuth(ClaudeCLI::AuthStatus::signedIn()); }},
            {"the first projects take the how-to card's place", head,
             [&state] { state.addProjects({QStringLiteral("Acme"), QStringLiteral("Blue")}); }},
            {"claude signs out", head, [&model] { model.setClaudeAuth(ClaudeCLI::AuthStatus::signedOut()); }},
            {"a change is not saved", head, [&state] { state.breakSaving(); }},
            {"a project's change is not saved either: the notice says more", head,
             [&state, &model] {
                 state.rig.refuseWrites(QStringLiteral("projects.json"));
                 (void)model.projectStore().setSiteId(model.projectStore().projects().constFirst().id,
                                                      QStringLiteral("site-saved"));
             }},
            {"the add field opens", head, [&model] { model.adding().setShowingAdd(true); }},
            {"a name is typed", head, [&model] { model.adding().setAddName(QStringLiteral("Acme Co")); }},
            {"a name like a project's is typed", nullptr, [&model] { model.adding().setAddName(QStringLiteral("acme")); }},
            {"the what's-new card is dismissed", head, [&model] { model.dismissWhatsNew(); }},
            {"the add field closes", head, [&model] { model.adding().setShowingAdd(false); }},
            {"a search finds nothing", head, [&view] { view.panel.setSearchText(QStringLiteral("zzz")); }},
            {"the search ends", head, [&view] { view.panel.setSearchText(QString()); }},
            {"a report goes out", foot, [&model] { model.publishing().sendErrorReport(); }},
            {"claude signs in again", head, [&model] { model.setClaudeAuth(ClaudeCLI::AuthStatus::signedIn()); }}};
        for (const auto &[name, changing, change] : changes) {
            const qreal before = changing ? changing->height() : 0;
            change();
            const QList<qreal> now = heights();
            QVERIFY2(!changing || changing->height() != before,
                     qPrintable(QStringLiteral("%1: the %2 stayed %3 high")
                                    .arg(QLatin1String(name), QLatin1String(changing == head ? "head" : "foot"))
                                    .arg(before)));
            QVERIFY(QQuickTest::qWaitForPolish(&view.window));
            QVERIFY2(heights() == now,
                     qPrintable(QStringLiteral("%1: %2 became %3 at the next polish")
                                    .arg(QLatin1String(name), told(now), told(heights()))));
        }

        // The report's outcome comes later, and the foot shows it as it comes.
        QList<qreal> atOutcome;
        QObject::connect(&model.errorLog(), &ErrorLog::reportStateChanged, this, [&] { atOutcome = heights(); });
        state.gate->open();
        QTRY_COMPARE(model.errorLog().reportState(), ErrorLog::ReportState::Failed);
        QVERIFY(QQuickTest::qWaitForPolish(&view.window));
        QVERIFY2(heights() == atOutcome, qPrintable(QStringLiteral("the report failed: %1 became %2 at the next polish")
                                                        .arg(told(atOutcome), told(heights()))));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }
};

// An unmanaged entry's text selected in the Connections list, in the way a copy of this program
// is started with, and its row let go by a scroll before the event loop turns: what the text put
// off until the selecting event was done with finds its row gone, and the program goes on.
class SelectionLetGo : public QObject
{
    Q_OBJECT

private slots:
    void theProgramGoesOn()
    {
        const QString way = qEnvironmentVariable(kLetGoSelectedBy);
        LongList list;
        QVERIFY(list.show());
        list.rig.model->setUnrecognized(entriesOfEveryKind());
        QQuickItem *scroll = list.scroll;
        TabWindow &view = *list.view;

        // An entry whose text shows whole in the list, among the last.
        QVERIFY(QMetaObject::invokeMethod(scroll, "positionViewAtEnd"));
        const QRectF inView = scroll->mapRectToScene(scroll->boundingRect());
        const QString part = way == kNameSelectedAll ? QStringLiteral("displayName") : QStringLiteral("endpoint");
        QQuickItem *glyphs = nullptr;
        QTRY_VERIFY(glyphs = ItemTree::first(view.tab, [&part, &inView](const QQuickItem *item) {
                        const QQuickItem *text = item->parentItem();
                        return item->objectName() == QStringLiteral("glyphs") && text && text->objectName() == part
                            && inView.contains(item->mapRectToScene(item->boundingRect()));
                    }));
        const QPointer<QQuickItem> selectable = glyphs->parentItem();
        if (way == kNameSelectedAll)
            TextSelection::selectAll(view.window, glyphs);
        else
            TextSelection::dragOver(view.window, glyphs);
        QVERIFY(glyphs->hasActiveFocus());
        QVERIFY(!glyphs->property("selectedText").toString().isEmpty());

        // The list's start lies thirty projects above: the row goes.
        QVERIFY(QMetaObject::invokeMethod(scroll, "positionViewAtBeginning"));
        QTRY_VERIFY(selectable.isNull());
    }
};

// The Connections tab on a real model: the add field answers the keyboard (typing shows the
// hint, Return adds once, Escape clears and closes unless an add runs), and each state renders
// in both schemes to PNG files in the build folder, for a person to look at.
class tst_ConnectionsTabView : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        messages.clear();
        qInstallMessageHandler(collect);
    }

    void cleanup() { qInstallMessageHandler(nullptr); }

    void theAddFieldAnswersTheKeyboard()
    {
        ModelRig rig;
        rig.build();
        // The add stays under way until the test lets it end.
        FakeClaude::Reply held;
        held.awaitsGrant = true;
        rig.claude.answer(QStringLiteral("mcp add"), held);
        AppModel &model = *rig.model;
        QVERIFY(rig.refreshed());
        TabWindow view(rig);
        QVERIFY(view.showActive());
        QTRY_VERIFY(view.shows("firstRunCard"));
        QTRY_VERIFY(view.shows("connectionsEmptyState"));

        // The first-run card opens the field with the caret in it.
        view.click("firstRunCard");
        QVERIFY(model.adding().showingAdd());
        QTRY_VERIFY(view.panel.addFieldFocused());
        QTRY_VERIFY(!view.shows("connectionsEmptyState"));
        QTRY_VERIFY(view.shows("searchRow"));

        typeInto(view.window, QStringLiteral("Acme Co"));
        QCOMPARE(model.adding().addName(), QStringLiteral("Acme Co"));
        QTRY_COMPARE(view.find("message")->property("text").toString(),
                     QStringLiteral("Reserves webflow-acme-co. Enter to add."));

        // Return adds once; a second Return and Escape while it runs change nothing.
        QTest::keyClick(&view.window, Qt::Key_Return);
        QVERIFY(model.adding().isAdding());
        QTest::keyClick(&view.window, Qt::Key_Return);
        QTest::keyClick(&view.window, Qt::Key_Escape);
        QVERIFY(model.adding().showingAdd());
        rig.claude.completeGrant();
        QTRY_VERIFY(!model.adding().isAdding());
        QTRY_VERIFY(!model.isRefreshing() && model.statusChecksInFlight().isEmpty());
        QCOMPARE(rig.callsOf(QStringLiteral("mcp"), QStringLiteral("add")).size(), 1);
        QCOMPARE(model.projectStore().projects().size(), 1);
        QVERIFY(model.adding().showingAdd());
        QCOMPARE(model.adding().addName(), QString());

        // The typed name now collides with the project just added.
        typeInto(view.window, QStringLiteral("acme co"));
        QTRY_COMPARE(view.find("collision")->property("text").toString(), QStringLiteral("Matches Acme Co exactly."));

        // Escape empties and closes the field and takes its focus.
        QTest::keyClick(&view.window, Qt::Key_Escape);
        QVERIFY(!model.adding().showingAdd());
        QCOMPARE(model.adding().addName(), QString());
        QTRY_VERIFY(!view.panel.addFieldFocused());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // A long list makes only the cards in or near the view, and the others as they scroll in, so
    // the list scrolls as far as all of them take; a card scrolled into view shows what changed
    // while it was away, and a card being renamed stays made, with what was typed, wherever it
    // scrolls.
    void aLongListMakesWhatIsInView()
    {
        LongList list;
        QVERIFY(list.show());
        ModelRig &rig = list.rig;
        TabWindow &view = *list.view;
        QQuickItem *scroll = list.scroll;
        const QList<QQuickItem *> cards = cardsWith(view.tab, "engaged");
        QVERIFY(cards.size() < 30);
        QPointer<QQuickItem> first = cards.first();
        QVERIFY(first->isVisible());
        for (const QQuickItem *card : std::as_const(cards)) {
            QVERIFY(card->height() > 0);
            QCOMPARE(card->height(), first->height());
        }
        const qreal length = scroll->property("contentHeight").toReal();
        QVERIFY(length > 30 * first->height());

        // The last project's connection needs signing in again while its card is not made.
        QList<Connection> connections = rig.model->connections();
        const QString lastName = connections.constLast().name;
        connections.last().status = ConnectionStatus::needsAuth;
        rig.model->setConnections(connections);
        scrollTo(scroll, 1);
        const auto cardOf = [&view](const QString &name) -> QQuickItem * {
            for (QQuickItem *card : cardsWith(view.tab, "engaged")) {
                if (card->property("controller").value<QObject *>()->property("mcpName").toString() == name)
                    return card;
            }
            return nullptr;
        };
        QQuickItem *last = nullptr;
        QTRY_VERIFY((last = cardOf(lastName)));
        QVERIFY(last->isVisible());
        QCOMPARE(last->findChild<QQuickItem *>(QStringLiteral("tagLabel"))->property("text").toString(),
                 McpPill::of({ConnectionStatus::needsAuth}).label);
        QCOMPARE(scroll->property("contentHeight").toReal(), length);

        // The first card's title being renamed stays as it is while the list scrolls away and back.
        scrollTo(scroll, 0);
        QTRY_VERIFY((first = cardsWith(view.tab, "engaged").constFirst()));
        QObject *controller = first->property("controller").value<QObject *>();
        QVERIFY(QMetaObject::invokeMethod(controller, "choose", Q_ARG(int, int(CardMenu::Action::renameProject))));
        QQuickItem *field = first->findChild<QQuickItem *>(QStringLiteral("titleField"));
        QTRY_VERIFY(field->hasActiveFocus());
        const QString draft = controller->property("draft").toString();
        QVERIFY(!draft.isEmpty());
        typeInto(view.window, QStringLiteral(" next"));
        scrollTo(scroll, 1);
        QVERIFY(first);
        scrollTo(scroll, 0);
        QVERIFY(first);
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), draft + QStringLiteral(" next"));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // A card renamed to a title that sorts it elsewhere goes there, and the list stays where the
    // user left it, as it does for any other change of order.
    void aRenamedCardLeavesTheListWhereItWas()
    {
        ModelRig rig;
        rig.build();
        QVERIFY(rig.refreshed());
        // A list a little longer than the view, so that the card's new place is near.
        QList<Connection> connections;
        for (const char *title : {"Acme", "Blue", "Cedar", "Delta", "Echo", "Fox", "Golf", "Hotel"}) {
            const Project project = rig.addProject(QString::fromLatin1(title));
            connections.append(Connection{project.mcpName, ModelRig::endpoint, ConnectionStatus::connected, std::nullopt});
        }
        rig.model->setConnections(connections);
        TabWindow view(rig);
        QVERIFY(view.showActive());
        QQuickItem *scroll = view.find("connectionsScroll");
        QVERIFY(scroll);
        QTRY_VERIFY(!cardsWith(view.tab, "engaged").isEmpty());
        scrollTo(scroll, 0.2);
        // The first card wholly in view.
        QQuickItem *first = nullptr;
        QTRY_VERIFY((first = ItemTree::first(scroll, [scroll](const QQuickItem *item) {
            return item->metaObject()->indexOfProperty("engaged") >= 0 && item->mapToItem(scroll, QPointF()).y() >= 0;
        })));
        const qreal top = scroll->property("contentY").toReal();

        QObject *controller = first->property("controller").value<QObject *>();
        QVERIFY(QMetaObject::invokeMethod(controller, "choose", Q_ARG(int, int(CardMenu::Action::renameProject))));
        QQuickItem *field = first->findChild<QQuickItem *>(QStringLiteral("titleField"));
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(&view.window, Qt::Key_A, Qt::ControlModifier);
        typeInto(view.window, QStringLiteral("Zz last"));
        // What the list does after, it has done within two seconds of its animations.
        AnimationClock clock;
        QTest::keyClick(&view.window, Qt::Key_Return);
        // The card has left the top of the list for its place at the end.
        QTRY_VERIFY(first->mapToItem(scroll, QPointF()).y() > scroll->height());
        clock.run(2s);
        // Within the point a layout rounds to.
        QVERIFY2(qAbs(scroll->property("contentY").toReal() - top) < 1,
                 qPrintable(QStringLiteral("moved from %1 to %2").arg(top).arg(scroll->property("contentY").toReal())));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // A list at its start stays there as the add field opens above the rows and closes again, so
    // the field the user is about to type in is in view, not above it.
    void theAddFieldOpensInViewAboveTheRows()
    {
        LongList list;
        QVERIFY(list.show());
        TabWindow &view = *list.view;
        AnimationClock clock;
        // Open, closed, open again: the second opening grows what sits above rows already in view.
        for (int round = 0; round < 2; ++round) {
            view.click("addNewButton");
            QTRY_VERIFY(list.rig.model->adding().showingAdd());
            clock.run(2s);
            QQuickItem *field = view.find("nameField");
            QVERIFY(field);
            QVERIFY2(field->mapToItem(list.scroll, QPointF()).y() >= 0,
                     qPrintable(QStringLiteral("round %1: the field is %2 above the view")
                                    .arg(round)
                                    .arg(-field->mapToItem(list.scroll, QPointF()).y())));
            view.click("addNewButton");
            QTRY_VERIFY(!list.rig.model->adding().showingAdd());
            clock.run(2s);
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // A list scrolled to its end goes back to its start when the add field opens, by Ctrl+N or
    // by Add New, so the field the keys now go to is in view, with the caret in it.
    void theAddFieldOpensInViewFromTheListsEnd_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Ctrl+N") << false;
        QTest::newRow("Add New") << true;
    }

    void theAddFieldOpensInViewFromTheListsEnd()
    {
        QFETCH(bool, byButton);
        LongList list;
        QVERIFY(list.show());
        TabWindow &view = *list.view;
        AnimationClock clock;
        scrollTo(list.scroll, 1);
        clock.run(1s);
        if (byButton)
            view.click("addNewButton");
        else
            view.panel.openNew();
        QTRY_VERIFY(list.rig.model->adding().showingAdd());
        clock.run(2s);
        QQuickItem *field = view.find("nameField");
        QVERIFY(field);
        const QRectF shown = field->mapRectToItem(list.scroll, field->boundingRect());
        QVERIFY2(shown.top() >= 0 && shown.bottom() <= list.scroll->height(),
                 qPrintable(QStringLiteral("the field lies from %1 to %2 in a view %3 high")
                                .arg(shown.top())
                                .arg(shown.bottom())
                                .arg(list.scroll->height())));
        QVERIFY(field->hasActiveFocus());
        typeInto(view.window, QStringLiteral("Acme"));
        QCOMPARE(list.rig.model->adding().addName(), QStringLiteral("Acme"));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // Tab and Shift+Tab walk the cards in the list's order, whichever the list made first,
    // scrolling each control they reach into view and making the cards beyond it as they come,
    // from the search to the last card and back; a list scrolled by the wheel first changes none
    // of it.
    void tabWalksTheCardsInTheListsOrder_data()
    {
        QTest::addColumn<qreal>("scrolledFirst");
        QTest::newRow("at the start") << 0.0;
        QTest::newRow("scrolled by the wheel first") << 0.5;
    }

    void tabWalksTheCardsInTheListsOrder()
    {
        QFETCH(qreal, scrolledFirst);
        LongList list;
        QVERIFY(list.show());
        TabWindow &view = *list.view;
        QQuickItem *scroll = list.scroll;
        if (scrolledFirst > 0) {
            // The cards it then makes come after those of the start in the list's items.
            const auto firstMade = [&view] {
                const QList<QQuickItem *> cards = cardsWith(view.tab, "engaged");
                return cards.isEmpty() ? QString() : cards.constFirst()->property("controller").value<QObject *>()->property("title").toString();
            };
            scrollTo(scroll, scrolledFirst);
            QTRY_VERIFY(firstMade() > QStringLiteral("Project 05"));
            scrollTo(scroll, 0);
            QTRY_COMPARE(firstMade(), QStringLiteral("Project 00"));
        }
        QQuickItem *search = view.find("searchField");
        QVERIFY(search);
        search->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(search->hasActiveFocus());

        // The project of the card the focused control lies on, by its number; -1 off the cards.
        const auto cardIndex = [scroll](QQuickItem *item) {
            for (QQuickItem *up = item; up && up != scroll; up = up->parentItem()) {
                if (up->metaObject()->indexOfProperty("engaged") >= 0)
                    return up->property("controller").value<QObject *>()->property("title").toString().mid(8).toInt();
            }
            return -1;
        };
        // Walks by the key until focus leaves the list, or comes round into it again, after the
        // card at @p end, checking each control on the way; what goes wrong is told in @p problem.
        QString problem;
        const auto walk = [&](Qt::KeyboardModifiers modifiers, int end) {
            QList<int> visited;
            bool entered = false;
            for (int press = 0; press < 400 && problem.isEmpty(); ++press) {
                QTest::keyClick(&view.window, Qt::Key_Tab, modifiers);
                QQuickItem *focused = view.window.activeFocusItem();
                if (!focused || !scroll->isAncestorOf(focused)) {
                    if (entered)
                        break;
                    continue;
                }
                entered = true;
                const int card = cardIndex(focused);
                if (!visited.isEmpty() && visited.constLast() == end && card != end)
                    break;
                const QRectF shown = focused->mapRectToItem(scroll, focused->boundingRect());
                if (shown.top() < 0 || shown.bottom() > scroll->height())
                    problem = QStringLiteral("%1 on card %2 lies from %3 to %4 in a view %5 high")
                                  .arg(focused->objectName())
                                  .arg(card)
                                  .arg(shown.top())
                                  .arg(shown.bottom())
                                  .arg(scroll->height());
                if (card >= 0 && (visited.isEmpty() || visited.constLast() != card))
                    visited.append(card);
            }
            return visited;
        };
        QList<int> inOrder(30);
        std::iota(inOrder.begin(), inOrder.end(), 0);

        const QList<int> forward = walk(Qt::NoModifier, 29);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(forward, inOrder);
        QList<int> backward = walk(Qt::ShiftModifier, 0);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, inOrder);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // The clear mark empties the search and leaves the caret in the field, for the next search.
    void clearingTheSearchKeepsTheCaret()
    {
        ModelRig rig;
        rig.build();
        rig.addProject(QStringLiteral("Acme Co"));
        QVERIFY(rig.refreshed());
        TabWindow view(rig);
        QVERIFY(view.showActive());
        QTRY_VERIFY(view.shows("searchField"));
        view.click("searchField");
        QTRY_VERIFY(view.find("searchField")->hasActiveFocus());
        typeInto(view.window, QStringLiteral("acme"));
        QCOMPARE(view.panel.searchText(), QStringLiteral("acme"));
        QTRY_VERIFY(view.shows("clearSearch"));

        view.click("clearSearch");
        QCOMPARE(view.panel.searchText(), QString());
        QVERIFY(view.find("searchField")->hasActiveFocus());
        QVERIFY(view.panel.searchFocused());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // The registry entries the application does not manage come after every project: out of
    // view they are not made either, and they are made and shown once scrolled to.
    void entriesBeyondTheViewAreMadeWhenScrolledTo()
    {
        ModelRig rig;
        rig.build();
        QVERIFY(rig.refreshed());
        addManyProjects(rig);
        rig.model->setUnrecognized(entriesPointingElsewhere(4));
        TabWindow view(rig);
        QVERIFY(view.showActive());
        QTRY_VERIFY(!cardsWith(view.tab, "engaged").isEmpty());
        QCOMPARE(cardsWith(view.tab, "isBusy").size(), 0);
        QQuickItem *scroll = view.find("connectionsScroll");
        QVERIFY(scroll);

        scrollTo(scroll, 1);
        QList<QQuickItem *> entries;
        QTRY_COMPARE((entries = cardsWith(view.tab, "isBusy")).size(), 4);
        for (const QQuickItem *entry : std::as_const(entries)) {
            QVERIFY(entry->isVisible());
            QVERIFY(entry->height() > 0);
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // An unmanaged entry's text selected, by the keys or by a drag, and its row let go by a scroll
    // before the event loop turns: the program goes on. A copy of this program selects and
    // scrolls, as a crash there ends the copy and not the test.
    void aSelectionLetGoWithItsRowLeavesTheProgramRunning_data()
    {
        QTest::addColumn<QString>("way");
        for (const QString &way : {kNameSelectedAll, kEndpointDraggedOver})
            QTest::newRow(qPrintable(way)) << way;
    }

    void aSelectionLetGoWithItsRowLeavesTheProgramRunning()
    {
        QFETCH(QString, way);
        const DrawingCopy copy =
            DrawingCopy::run(QProcessEnvironment::systemEnvironment(), kLetGoSelectedBy, way, kScrollLimit);
        QVERIFY2(copy.ended, qPrintable(QStringLiteral("The copy did not end by itself:\n") + QString::fromLocal8Bit(copy.said)));
        QVERIFY2(copy.status == 0, copy.said.constData());
    }

    // What a user copies from an unmanaged entry's card in the list is the text as written, whole,
    // though the card shows only its first characters: a long name, a long address. The entry's
    // whole name, not the shown one, decides whether the card offers its removal.
    void copiesFromTheListAreWhole_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("copied");
        const QString longName = QStringLiteral("webflow-") + QStringLiteral("acme-studio-").repeated(12)
                                 + QStringLiteral("tools");
        const QString longUrl = QStringLiteral("https://example.com/") + QStringLiteral("a-long-path/").repeated(16)
                                + QStringLiteral("mcp");
        QTest::newRow("a long name") << "displayName" << longName << "https://example.com/mcp" << longName;
        QTest::newRow("a long address") << "endpoint" << "webflow-elsewhere" << longUrl << longUrl;
    }

    void copiesFromTheListAreWhole()
    {
        QFETCH(QString, part);
        QFETCH(QString, name);
        QFETCH(QString, url);
        QFETCH(QString, copied);
        ModelRig rig;
        rig.build();
        QVERIFY(rig.refreshed());
        UnrecognizedServer server;
        server.name = name;
        server.url = url;
        server.transport = QStringLiteral("http");
        server.reason = UnrecognizedServer::Reason::unexpectedEndpoint;
        rig.model->setUnrecognized({server});
        TabWindow view(rig);
        QVERIFY(view.showActive());
        QList<QQuickItem *> entries;
        QTRY_COMPARE((entries = cardsWith(view.tab, "isBusy")).size(), 1);
        QQuickItem *glyphs = ItemTree::named(ItemTree::named(entries.first(), part), QStringLiteral("glyphs"));
        QVERIFY(glyphs);
        QVERIFY2(glyphs->property("text").toString().contains(u'\u2026'), qPrintable(glyphs->property("text").toString()));

        TextSelection::selectAll(view.window, glyphs);
        QVERIFY(!glyphs->property("selectedText").toString().isEmpty());
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&view.window, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        QVERIFY(ItemTree::named(entries.first(), QStringLiteral("trash"))->isVisible());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // Every row keeps the height it was made with, whatever its kind and state, wherever the list
    // makes it and at every width the panel takes: scrolled from its end to its start and back, a
    // few pixels, a wheel's notch or a flick at a time, the list settles at every step, rather
    // than making a row at the edge of what it keeps made, seeing it grow, letting it go and making
    // it again without end. Each width scrolls in a copy of this program, stopped after a time
    // limit: a list that never settles never gives the test its turn back.
    void rowsKeepTheHeightTheyWereMadeWith_data()
    {
        QTest::addColumn<int>("width");
        for (const int width : {330, 360, 400, 430, 470, 510, 560})
            QTest::addRow("%d", width) << width;
    }

    void rowsKeepTheHeightTheyWereMadeWith()
    {
        QFETCH(int, width);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A copy makes rows by the thousand: under the address sanitizer, the slow unwinding of
        // the stack at every allocation would make each take a minute.
        const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("fast_unwind_on_malloc=1"));
        const DrawingCopy copy = DrawingCopy::run(environment, kScrollAt, QString::number(width), kScrollLimit);
        QVERIFY2(copy.ended, qPrintable(QStringLiteral("The list was still scrolling after %1 s and was stopped:\n%2")
                                            .arg(std::chrono::duration_cast<std::chrono::seconds>(kScrollLimit).count())
                                            .arg(QString::fromLocal8Bit(copy.said))));
        QVERIFY2(copy.status == 0, copy.said.constData());
    }

    // What the list shows above and below its rows, the tab's banners and notices, the how-to
    // card, the no-match line, the report line, has its final height when the list makes it and
    // changes it only with what it shows, at every width the panel takes. Each width runs in a
    // copy of this program, stopped after a time limit, as a list that places its rows against a
    // head still growing may never give the test its turn back.
    void theHeadAndFootHaveTheirHeightsWhenMade_data()
    {
        QTest::addColumn<int>("width");
        for (const int width : {330, 400, 470, 560})
            QTest::addRow("%d", width) << width;
    }

    void theHeadAndFootHaveTheirHeightsWhenMade()
    {
        QFETCH(int, width);
        const DrawingCopy copy =
            DrawingCopy::run(QProcessEnvironment::systemEnvironment(), kEdgesAt, QString::number(width), kScrollLimit);
        QVERIFY2(copy.ended, qPrintable(QStringLiteral("The list was still laying out after %1 s and was stopped:\n%2")
                                            .arg(std::chrono::duration_cast<std::chrono::seconds>(kScrollLimit).count())
                                            .arg(QString::fromLocal8Bit(copy.said))));
        QVERIFY2(copy.status == 0, copy.said.constData());
    }

    // Cancel keeps what was typed, and what shows in the bar then brings it back with the field
    // focused: the Add New button beside the search, or the first-run card while there is no
    // project yet. The row and the card cross-fade, so the test waits for the one it clicks.
    void cancelKeepsTheTypedName_data()
    {
        QTest::addColumn<bool>("hasProject");
        QTest::addColumn<QByteArray>("reopen");
        QTest::newRow("a project: Add New") << true << QByteArray("addNewButton");
        QTest::newRow("first run: the card") << false << QByteArray("firstRunCard");
    }

    void cancelKeepsTheTypedName()
    {
        QFETCH(bool, hasProject);
        QFETCH(QByteArray, reopen);
        ModelRig rig;
        AppModel &model = rig.build();
        if (hasProject)
            rig.addProject(QStringLiteral("Acme Co"));
        QVERIFY(rig.refreshed());
        TabWindow view(rig);
        QVERIFY(view.showActive());
        // What the panel's Ctrl+N calls.
        view.panel.openNew();
        QTRY_VERIFY(model.adding().showingAdd());
        QTRY_VERIFY(view.panel.addFieldFocused());
        typeInto(view.window, QStringLiteral("Glo"));
        QTRY_VERIFY(view.shows("addNewButton"));
        view.click("addNewButton");
        QVERIFY(!model.adding().showingAdd());
        QCOMPARE(model.adding().addName(), QStringLiteral("Glo"));
        QTRY_VERIFY(view.shows(reopen.constData()) && view.find(reopen.constData())->isEnabled());
        view.click(reopen.constData());
        QVERIFY(model.adding().showingAdd());
        QTRY_VERIFY(view.panel.addFieldFocused());
        typeInto(view.window, QStringLiteral("bex"));
        QCOMPARE(model.adding().addName(), QStringLiteral("Globex"));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // The empty state lies over the whole tab, the one banner above it included: a click on the
    // banner's button still reaches the button.
    void aBannerTakesItsClickOverTheEmptyState()
    {
        ModelRig rig;
        rig.build(ModelRig::Backend::cloud);
        QVERIFY(rig.signIn({}, {ModelRig::recoveryAttempt(QStringLiteral("site-1"), QStringLiteral("Acme"))}));
        QVERIFY(rig.refreshed());
        TabWindow view(rig);
        view.environment()->setReduceMotion(true);
        QVERIFY(view.showActive());
        QTRY_VERIFY(view.shows("webflowResetNotice"));
        QTRY_VERIFY(view.shows("connectionsEmptyState"));
        QQuickItem *review = view.find("reviewButton");
        QVERIFY(review);
        const QPointF centre = review->mapToScene(QPointF(review->width() / 2, review->height() / 2));
        QQuickItem *empty = view.find("connectionsEmptyState");
        QVERIFY(empty->contains(empty->mapFromScene(centre)));

        view.click("reviewButton");
        QVERIFY(rig.model->confirms().current());
        QCOMPARE(rig.model->confirms().current()->title, QStringLiteral("Reset the Webflow connection"));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // A notice is made only while it shows; once it goes, the column closes up behind it as
    // though it had never come.
    void aNoticeThatGoesLeavesNoSpace()
    {
        ModelRig rig;
        rig.build(ModelRig::Backend::none);
        QVERIFY(rig.refreshed());
        rig.model->setConnections(
            {{QStringLiteral("webflow-acme"), ModelRig::endpoint, ConnectionStatus::connected, std::nullopt}});
        TabWindow view(rig);
        view.environment()->setReduceMotion(true);
        QVERIFY(view.showActive());
        QQuickItem *column = view.find("addNewRow")->parentItem();
        column->ensurePolished();
        const qreal without = column->height();

        rig.model->setClaudeAuth(ClaudeCLI::AuthStatus::signedOut());
        QTRY_VERIFY(view.shows("claudeSignedOutNotice"));
        column->ensurePolished();
        QVERIFY(column->height() > without + 40);

        rig.model->setClaudeAuth(ClaudeCLI::AuthStatus::signedIn());
        QTRY_VERIFY(!view.shows("claudeSignedOutNotice"));
        column->ensurePolished();
        QCOMPARE(column->height(), without);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // A list with a project and nothing to warn about makes none of the parts it does not show:
    // each is made from its file when it first shows, the Add New card as soon as its field opens.
    void unseenPartsAreMadeWhenTheyShow()
    {
        ModelRig rig;
        AppModel &model = rig.build();
        rig.addProject(QStringLiteral("Acme Co"));
        QVERIFY(rig.refreshed());
        TabWindow view(rig);
        QVERIFY(view.showActive());
        QTRY_VERIFY(view.shows("addNewButton"));
        for (const char *name : {"firstRunCard", "howToCard", "emptyState", "loadErrorText", "reportText", "nameField",
                                 "claudeCLINotice", "persistenceNotice", "webflowResetNotice"})
            QVERIFY2(!view.find(name), name);
        QVERIFY(!withProperty(view.find("whatsNewRow"), "major"));

        view.click("addNewButton");
        QVERIFY(model.adding().showingAdd());
        QTRY_VERIFY(view.shows("nameField"));
        QTRY_VERIFY(view.find("nameField")->hasActiveFocus());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // The rows start 10 under the tab's own parts at the list's head wherever those and the
    // list's own (the how-to card, the no-match line) come and go, and without a binding loop on
    // the way: projects added from none, the how-to card going with the first, a search that
    // finds nothing and back.
    void theRowsStartUnderTheHeadWithoutALoop()
    {
        ModelRig rig;
        rig.build();
        QVERIFY(rig.refreshed());
        // A notice at the head: a site's change could not be saved.
        rig.refuseWrites(QStringLiteral("sites.json"));
        (void)rig.model->siteDirectory().markPublishingConnected(QStringLiteral("site-1"), QStringLiteral("Site"));
        TabWindow view(rig);
        QVERIFY(view.showActive());
        QTRY_VERIFY(view.shows("howToCard"));
        QTRY_VERIFY(view.shows("persistenceNotice"));
        // From the notice's bottom edge to the first card's top; none without a card.
        const auto gap = [&view]() -> std::optional<qreal> {
            const QList<QQuickItem *> cards = cardsWith(view.tab, "engaged");
            if (cards.isEmpty())
                return std::nullopt;
            const QQuickItem *notice = view.find("persistenceNotice");
            return cards.first()->mapToScene(QPointF()).y() - notice->mapToScene(QPointF(0, notice->height())).y();
        };

        for (const char *title : {"Tovalin Studio", "Acme Bakery"})
            rig.addProject(QString::fromLatin1(title));
        QTRY_COMPARE(cardsWith(view.tab, "engaged").size(), 2);
        QVERIFY(!view.shows("howToCard"));
        QTRY_COMPARE(gap(), 10.0);

        view.panel.setSearchText(QStringLiteral("zzz"));
        QTRY_VERIFY(view.shows("noMatches"));
        QTRY_COMPARE(gap(), std::nullopt);
        view.panel.setSearchText(QStringLiteral("bakery"));
        QTRY_COMPARE(cardsWith(view.tab, "engaged").size(), 1);
        QVERIFY(!view.shows("noMatches"));
        QTRY_COMPARE(gap(), 10.0);
        view.panel.setSearchText(QString());
        QTRY_COMPARE(cardsWith(view.tab, "engaged").size(), 2);
        QTRY_COMPARE(gap(), 10.0);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void gallery_data()
    {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<KitPalette::Scheme>("scheme");
        QTest::addColumn<QString>("name");
        const QList<std::pair<const char *, Scene>> scenes{{"first-run", Scene::firstRun},
                                                           {"one-notice", Scene::oneNotice},
                                                           {"two-notices", Scene::twoNotices},
                                                           {"add-field", Scene::addFieldOpen},
                                                           {"searching", Scene::searching},
                                                           {"loading", Scene::loading},
                                                           {"load-error", Scene::loadError},
                                                           {"claude-cli", Scene::claudeCLI},
                                                           {"webflow-reset", Scene::webflowReset},
                                                           {"whats-new", Scene::whatsNew},
                                                           {"whats-new-major", Scene::whatsNewMajor},
                                                           {"long-list-middle", Scene::longListMiddle}};
        for (const auto &[name, scene] : scenes) {
            for (const KitPalette::Scheme scheme : {KitPalette::Scheme::Light, KitPalette::Scheme::Dark})
                QTest::addRow("%s-%s", name, qPrintable(ScreenshotWindow::schemeName(scheme)))
                    << scene << scheme << QString::fromLatin1(name);
        }
    }

    void gallery()
    {
        QFETCH(Scene, scene);
        QFETCH(KitPalette::Scheme, scheme);
        QFETCH(QString, name);
        const bool whatsNew = scene == Scene::whatsNew || scene == Scene::whatsNewMajor;
        ModelRig rig;
        AppModel &model = rig.build(scene == Scene::webflowReset ? ModelRig::Backend::cloud : ModelRig::Backend::none,
                                    [](AppModel::Environment &environment) {
                                        environment.releaseNotes = [](const QString &) { return std::optional(releaseLines); };
                                    });
        if (scene == Scene::loadError)
            rig.writeRegistry("{ \"mcpServers\": ");
        if (scene == Scene::claudeCLI)
            rig.claude.answer(QStringLiteral("--version"), {"2.1.100 (Claude Code)\n", {}, 0, false, std::nullopt});
        if (scene == Scene::webflowReset)
            QVERIFY(rig.signIn({}, {ModelRig::recoveryAttempt(QStringLiteral("site-1"), QStringLiteral("Acme"))}));
        if (whatsNew) {
            // A launch of a newer version than the last one seen, past the introduction.
            model.defaults().setBool(QStringLiteral("hasSeenIntro"), true);
            model.defaults().setString(QStringLiteral("lastSeenVersion"), QStringLiteral("1.0.0"));
            QCoro::waitFor(model.bootstrap());
            QVERIFY(model.whatsNew());
        }
        // Launches read the environment before the first refresh ends the loading.
        if (scene == Scene::claudeCLI || scene == Scene::loading)
            QCoro::waitFor(model.refresher().refreshEnvironment(true));
        if (scene != Scene::loading)
            QVERIFY(rig.refreshed());
        const auto breakSaving = [&rig] {
            rig.refuseWrites(QStringLiteral("sites.json"));
            (void)rig.model->siteDirectory().markPublishingConnected(QStringLiteral("site-1"), QStringLiteral("Site"));
        };
        const Connection acme{QStringLiteral("webflow-acme"), ModelRig::endpoint, ConnectionStatus::connected,
                              std::nullopt};

        PanelState &panel = rig.panelState();
        QQmlEngine engine;
        model.attach(engine);
        ScreenshotWindow shot(engine, scheme);
        shot.setReduceMotion(true);
        const auto find = [&shot](const char *name) { return shot.item()->findChild<QQuickItem *>(QLatin1String(name)); };
        const auto shows = [&find](const char *name) {
            const QQuickItem *item = find(name);
            return item && item->isVisible() && item->opacity() > 0;
        };
        switch (scene) {
        case Scene::firstRun:
            break;
        case Scene::oneNotice:
            breakSaving();
            break;
        case Scene::twoNotices:
            breakSaving();
            model.setClaudeAuth(ClaudeCLI::AuthStatus::signedOut());
            model.setConnections({acme});
            break;
        case Scene::addFieldOpen:
            model.setConnections({acme});
            model.adding().setShowingAdd(true);
            model.adding().setAddName(QStringLiteral("Acme Co"));
            break;
        case Scene::searching:
            (void)model.projectStore().createProject(QStringLiteral("Acme"));
            panel.setSearchText(QStringLiteral("acme"));
            break;
        case Scene::loading:
        case Scene::loadError:
        case Scene::claudeCLI:
        case Scene::webflowReset:
        case Scene::whatsNew:
            break;
        case Scene::whatsNewMajor:
            break;
        case Scene::longListMiddle:
            addManyProjects(rig);
            break;
        }
        QQuickItem *tab = shot.load(QUrl(QStringLiteral("qrc:/Quorvane/Shell/ConnectionsTab.qml")),
                                    {{QStringLiteral("model"), QVariant::fromValue<QObject *>(&model)},
                                     {QStringLiteral("panel"), QVariant::fromValue<QObject *>(&panel)}});
        QVERIFY2(tab, qPrintable(shot.errors()));
        tab->setSize(QSizeF(400, 540));
        if (scene == Scene::whatsNewMajor) {
            // The card's look follows the running version; a feature release is drawn as such.
            QQuickItem *card = withProperty(find("whatsNewRow"), "major");
            QVERIFY(card);
            card->setProperty("version", QStringLiteral("0.3.0"));
            QVERIFY(card->property("major").toBool());
        }
        QVERIFY2(shot.show(QSize(400, 540)), qPrintable(shot.errors()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (scene == Scene::longListMiddle)
            scrollTo(find("connectionsScroll"), 0.5);

        const QList<Scene> oneBanner{Scene::oneNotice, Scene::claudeCLI, Scene::webflowReset, Scene::whatsNew,
                                     Scene::whatsNewMajor};
        QCOMPARE(shows("connectionsEmptyState"), scene == Scene::firstRun || oneBanner.contains(scene));
        if (shows("connectionsEmptyState")) {
            // Under a banner its icon and message show below what the tab lists, never over it.
            QQuickItem *empty = ItemTree::named(tab, QStringLiteral("emptyState"));
            QVERIFY(empty);
            const QRectF emptyBox = empty->mapRectToScene(empty->childrenRect());
            for (const char *name : {"whatsNewRow", "persistenceNotice", "claudeCLINotice", "webflowResetNotice",
                                     "howToCard", "firstRunCard"}) {
                const QQuickItem *above = ItemTree::named(tab, QLatin1String(name));
                if (above && above->isVisible() && above->height() > 0)
                    QVERIFY2(!emptyBox.intersects(above->mapRectToScene(QRectF(0, 0, above->width(), above->height()))),
                             name);
            }
        }
        QCOMPARE(shows("firstRunCard"), scene != Scene::addFieldOpen && scene != Scene::searching
                                                 && scene != Scene::loading && scene != Scene::loadError
                                                 && scene != Scene::longListMiddle);
        QCOMPARE(shows("persistenceNotice"), scene == Scene::oneNotice || scene == Scene::twoNotices);
        QCOMPARE(shows("claudeSignedOutNotice"), scene == Scene::twoNotices);
        QCOMPARE(shows("claudeCLINotice"), scene == Scene::claudeCLI);
        QCOMPARE(shows("webflowResetNotice"), scene == Scene::webflowReset);
        QCOMPARE(find("whatsNewRow")->property("isPresented").toBool(), whatsNew);
        QCOMPARE(shows("readingConnections"), scene == Scene::loading);
        QCOMPARE(shows("loadErrorText"), scene == Scene::loadError);
        if (scene == Scene::claudeCLI)
            QCOMPARE(find("claudeCLINotice")->property("heading").toString(),
                     QStringLiteral("CLI 2.1.100 can't authorize from here"));
        if (scene == Scene::addFieldOpen) {
            QTRY_VERIFY(shows("message"));
            QCOMPARE(find("collision")->property("text").toString(),
                     QStringLiteral("Close to webflow-acme. Same client?"));
        }
        if (scene == Scene::searching)
            QVERIFY(shows("clearSearch"));

        QVERIFY2(shot.save(QStringLiteral("connections-tab-") + name), qPrintable(shot.errors()));
        shot.unload();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }
};

int main(int argc, char **argv)
{
    // As QTEST_MAIN sets up a program of these libraries.
    QApplication application(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet(kScrollAt)) {
        ListScrolling scrolling;
        return QTest::qExec(&scrolling, argc, argv);
    }
    if (qEnvironmentVariableIsSet(kEdgesAt)) {
        ListEdges edges;
        return QTest::qExec(&edges, argc, argv);
    }
    if (qEnvironmentVariableIsSet(kLetGoSelectedBy)) {
        SelectionLetGo letGo;
        return QTest::qExec(&letGo, argc, argv);
    }
    tst_ConnectionsTabView test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ConnectionsTabView.moc"
