// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/AnimationClock.h"
#include "support/ItemTree.h"
#include "support/ModelRig.h"
#include "shell/MorphingChevron.h"
#include "shell/PanelState.h"
#include "shell/PanelQmlModules.h"
#include "cli/OperationRegistry.h"
#include "kit/ClockedPaintedItem.h"
#include "kit/KitEnvironment.h"
#include "support/ScreenshotWindow.h"
#include "support/TextSelection.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QStyleHints>
#include <QCursor>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Tab = PanelTab::Tab;

namespace {

QStringList warnings;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        warnings.append(message);
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

/// When a dialog is shown: the first time, again after it went, or before the tab behind it was
/// made anew.
enum class Showing { first, second, afterRoundTrip };

/// What asks for the keys while a dialog may be up: the introduction's "Add a project" for the
/// add field, a question's answer that starts a rename for the card's name field, and a sign-in's
/// code request answered while the sign-in leaves, for its code field.
enum class Asker { introAddsAProject, renameAfterAQuestion, signInCodeAsItLeaves };

} // namespace

Q_DECLARE_METATYPE(Showing)
Q_DECLARE_METATYPE(Asker)

// The whole panel window over a real application model: its shortcuts, its overlay layers and
// what each overlay's buttons reach, the header and the tab list, the toast; and a picture of it
// in both schemes in the build folder.
class tst_PanelRoot : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<PanelState> m_state;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    [[nodiscard]] AppModel &model() { return *m_rig->model; }

    /// Shows the panel window; false, with the reason in the log, when it cannot be made.
    [[nodiscard]] bool open(KitPalette::Scheme scheme = KitPalette::Scheme::Light, bool prodTest = false)
    {
        if (!make(scheme, prodTest))
            return false;
        m_window->show();
        m_window->requestActivate();
        return QTest::qWaitForWindowActive(m_window.get());
    }

    /// Makes the panel window without showing it, as the application does at start.
    [[nodiscard]] bool make(KitPalette::Scheme scheme = KitPalette::Scheme::Light, bool prodTest = false)
    {
        m_state = std::make_unique<PanelState>(model(), m_rig->clock, m_rig->time.stoppableDelay());
        m_state->setBackendIsProdTest(prodTest);
        m_engine = std::make_unique<QQmlEngine>();
        model().attach(*m_engine);
        QQmlComponent root(m_engine.get(), QUrl(QStringLiteral("qrc:/Quorvane/Shell/PanelRoot.qml")));
        if (!root.isReady()) {
            qWarning("%s", qPrintable(root.errorString()));
            return false;
        }
        auto *environment =
            m_engine->singletonInstance<KitEnvironment *>(qmlTypeId("Quorvane.Kit", 1, 0, "KitEnvironment"));
        if (!environment)
            return false;
        environment->setScheme(scheme);
        m_window.reset(qobject_cast<QQuickWindow *>(root.createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue(&model())},
             {QStringLiteral("panel"), QVariant::fromValue(m_state.get())}})));
        if (!m_window) {
            qWarning("%s", qPrintable(root.errorString()));
            return false;
        }
        return true;
    }

    [[nodiscard]] static bool isAnimation(const QObject *object)
    {
        for (const QMetaObject *type = object->metaObject(); type; type = type->superClass())
            if (qstrcmp(type->className(), "QQuickAbstractAnimation") == 0)
                return true;
        return false;
    }

    /// The parts of the window that keep waking the process: running timers and animations, and
    /// painted items redrawing on their own.
    [[nodiscard]] QStringList awakeParts() const
    {
        QStringList awake;
        QList<QQuickItem *> pending{m_window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (const auto *painted = qobject_cast<ClockedPaintedItem *>(item); painted && painted->animating())
                awake.append(QString::fromLatin1(item->metaObject()->className()));
            for (const QObject *child : item->children()) {
                if (!child->property("running").toBool())
                    continue;
                if (qstrcmp(child->metaObject()->className(), "QQmlTimer") == 0)
                    awake.append(QStringLiteral("Timer in %1").arg(QString::fromLatin1(item->metaObject()->className())));
                if (isAnimation(child))
                    awake.append(QStringLiteral("%1 in %2").arg(QString::fromLatin1(child->metaObject()->className()),
                                                               QString::fromLatin1(item->metaObject()->className())));
            }
            pending.append(item->childItems());
        }
        return awake;
    }

    /// The item of that name in the window's visual tree (a repeater's rows have no QObject parent).
    [[nodiscard]] QQuickItem *find(const QString &name) const { return ItemTree::named(m_window->contentItem(), name); }

    /// The overlay a layer shows now; null when none.
    [[nodiscard]] QQuickItem *overlay(const QString &layer) const
    {
        QQuickItem *item = find(layer);
        return item ? item->property("item").value<QQuickItem *>() : nullptr;
    }

    /// No content is fading or opening its space: what a picture should wait for.
    [[nodiscard]] bool settled() const
    {
        return !ItemTree::first(m_window->contentItem(), [](const QQuickItem *item) {
            if (item->objectName() != QStringLiteral("content") || !item->parentItem())
                return false;
            const QQuickItem *space = item->parentItem();
            return (item->opacity() != 0 && item->opacity() != 1) || space->height() != space->implicitHeight();
        });
    }

    /// The panel's picture in the build folder, named as every view test names its pictures. The
    /// panel is a window of its own, not a scene a screenshot window could hold: only the names
    /// are shared.
    void save(const QString &stem, KitPalette::Scheme scheme)
    {
        const QImage image = m_window->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(
            ScreenshotWindow::pictureFile(QStringLiteral("%1-%2.png").arg(stem, ScreenshotWindow::schemeName(scheme)))));
    }

    /// The More menu's visible entry with that title; null when none.
    [[nodiscard]] QQuickItem *menuEntry(const QString &title) const
    {
        return ItemTree::first(m_window->contentItem(), [&title](const QQuickItem *item) {
            return item->objectName() == QStringLiteral("moreMenuEntry") && item->isVisible()
                && item->property("text").toString() == title;
        });
    }

    /// The overlays shown now, in the order they are drawn, bottom first.
    [[nodiscard]] QStringList stacking() const
    {
        QList<QQuickItem *> layers = find(QStringLiteral("panelRoot"))->childItems();
        // The scene graph draws siblings by z, and in their order where z is equal.
        std::stable_sort(layers.begin(), layers.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
        QStringList shown;
        for (QQuickItem *layer : layers) {
            if (layer->objectName().endsWith(QStringLiteral("Layer")) && layer->isVisible()
                && layer->property("item").value<QQuickItem *>())
                shown.append(layer->objectName());
        }
        return shown;
    }

    /// Asks for the dialog that layer shows: a question, About, a sign-in, a finished activity
    /// (about @p sheetSubject) or the introduction.
    void present(const QString &layer, const QString &sheetSubject = u"webflow-acme"_s)
    {
        if (layer == u"confirmLayer") {
            ConfirmRequest question;
            question.title = u"Remove Acme?"_s;
            question.message = u"Its connection stays in Claude."_s;
            question.confirmLabel = u"Remove"_s;
            question.isDestructive = true;
            question.icon = u"recycle-bin"_s;
            model().confirms().present(question);
        } else if (layer == u"aboutLayer") {
            m_state->setShowingAbout(true);
        } else if (layer == u"signInLayer") {
            model().cloud().requestSignIn(u"Sign in to schedule publishes."_s, [] {});
        } else if (layer == u"introLayer") {
            model().setShowingIntro(true);
        } else {
            const QUuid sheet = model().activity().open(ActivitySheet::Kind::authorizing, u"Authorizing webflow-acme"_s,
                                                        sheetSubject, u"A browser opens."_s);
            model().activity().appendActivityLog(u"Opening the browser for consent…\n"_s, sheet);
            model().activity().finishActivity(sheet, ActivitySheet::Outcome::success);
        }
    }

    /// What has the keyboard's focus, for a failure's message.
    [[nodiscard]] QString focusedName() const
    {
        const QQuickItem *focused = m_window->activeFocusItem();
        return focused ? u"a %1 named \"%2\""_s.arg(QString::fromLatin1(focused->metaObject()->className()), focused->objectName())
                       : u"nothing"_s;
    }

    /// Shows the dialog that layer shows and takes it down again, so that its next showing is its
    /// second (the activity sheet's overlay stays made between them).
    void showOnce(const QString &layer, const QString &sheetSubject = u"webflow-acme"_s)
    {
        present(layer, sheetSubject);
        QTRY_VERIFY(overlay(layer));
        dismiss(layer);
        QTRY_VERIFY(!overlay(layer));
    }

    /// Whether the keyboard's focus is in the card of the dialog that layer shows.
    [[nodiscard]] bool keysIn(const QString &layer) const
    {
        QQuickItem *dialog = overlay(layer);
        const QQuickItem *card = dialog ? ItemTree::named(dialog, u"card"_s) : nullptr;
        const QQuickItem *focused = m_window->activeFocusItem();
        return card && focused && (focused == card || card->isAncestorOf(focused));
    }

    /// Takes down the dialog that layer shows, as its own buttons would.
    void dismiss(const QString &layer)
    {
        if (layer == u"confirmLayer")
            model().confirms().dismissConfirm();
        else if (layer == u"aboutLayer")
            m_state->setShowingAbout(false);
        else if (layer == u"signInLayer")
            model().cloud().dismissSignIn();
        else if (layer == u"introLayer")
            model().setShowingIntro(false);
        else
            model().activity().closeActivity();
    }

    /// Walks the introduction on to its last step, "Get started" while there is no project yet,
    /// and presses its "Add a project".
    void addAProjectFromTheIntroduction()
    {
        QTRY_VERIFY(overlay(u"introLayer"_s));
        QQuickItem *intro = overlay(u"introLayer"_s);
        QQuickItem *title = find(u"stepTitle"_s);
        while (title->property("text").toString() != u"Get started") {
            QQuickItem *forward = ItemTree::named(intro, u"forwardButton"_s);
            QCOMPARE(forward->property("text").toString(), u"Next"_s);
            click(forward);
        }
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = ItemTree::named(intro, u"pageButton"_s)) && button->isVisible());
        QCOMPARE(button->property("text").toString(), u"Add a project"_s);
        click(button);
    }

    /// Whether the dialog that layer shows is still asked for.
    [[nodiscard]] bool isUp(const QString &layer)
    {
        if (layer == u"confirmLayer")
            return model().confirms().current().has_value();
        if (layer == u"aboutLayer")
            return m_state->showingAbout();
        if (layer == u"signInLayer")
            return model().cloud().signIn().has_value();
        if (layer == u"introLayer")
            return model().showingIntro();
        return model().activity().sheet().has_value();
    }

    /// Presses the key that takes down the dialog that layer shows: Return for a finished
    /// activity, Escape for the others.
    void answerByKey(const QString &layer)
    {
        key(layer == u"activityLayer" ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
    }

    /// The visible item of that name in the window, in a popup too; null when none shows.
    [[nodiscard]] QQuickItem *shown(const QString &name) const
    {
        return ItemTree::first(m_window->contentItem(),
                               [&name](const QQuickItem *item) { return item->objectName() == name && item->isVisible(); });
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(item->isVisible());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    /// Types @p text, a key for each of its characters.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(m_window.get(), Qt::Key(key), modifiers);
    }

private slots:
    void init()
    {
        warnings.clear();
        qInstallMessageHandler(collect);
        m_rig = std::make_unique<ModelRig>();
        m_rig->build();
    }

    void cleanup()
    {
        m_window.reset();
        m_engine.reset();
        m_state.reset();
        QTRY_VERIFY(!model().isRefreshing());
        m_rig.reset();
        qInstallMessageHandler(nullptr);
    }

    // A hidden panel wakes nothing, before its first showing (while the registry waits for it) as
    // after a showing: no timer runs, no animation turns, no painted item redraws.
    void hiddenPanelRunsNothing()
    {
        QVERIFY(make());
        QCoreApplication::processEvents();
        QVERIFY2(awakeParts().isEmpty(), qPrintable(awakeParts().join(", ")));

        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Shown, the background moves (the test's proof that the checks see it).
        QVERIFY(!awakeParts().isEmpty());
        // A running activity's sheet keeps its clock and spinner going while it shows.
        model().activity().open(ActivitySheet::Kind::connectingPublishing, QStringLiteral("Connecting publishing"),
                                QStringLiteral("Acme"), QStringLiteral("A browser opens."));
        QTRY_VERIFY(overlay(QStringLiteral("activityLayer")));
        QTRY_VERIFY(awakeParts().join(u' ').contains(QStringLiteral("Timer")));
        QVERIFY2(awakeParts().join(u' ').contains(QStringLiteral("Animator")), qPrintable(awakeParts().join(", ")));

        m_window->hide();
        QVERIFY2(awakeParts().isEmpty(), qPrintable(awakeParts().join(", ")));
    }

    // Shown and left alone, the panel wakes nothing once the pointer has not moved over it for the
    // settle time: the background keeps its last frame. The pointer moving over the panel brings it
    // back at once, and it rests again only the whole settle time after the pointer left.
    void shownPanelRestsWhenLeftAlone()
    {
        // The pointer is away from where the window shows, as it is after a click on a tray icon.
        QCursor::setPos(QPoint(700, 500));
        QVERIFY(open());
        QVERIFY(!m_window->geometry().contains(QCursor::pos()));
        // The first showing's reading of the connections is over, as it is soon after the first
        // showing: its row's spinner turns while it lasts.
        m_state->panelStart();
        QTRY_VERIFY(!model().isLoading() && !model().isRefreshing());
        // What the reading's end brought in has faded in: only the background still moves.
        QTRY_COMPARE(awakeParts(), QStringList{u"ShimmerField"_s});
        auto *field = qobject_cast<ClockedPaintedItem *>(find(QStringLiteral("shimmer")));
        QVERIFY(field);
        QVERIFY(field->animating());
        m_rig->time.advance(PanelRest::settleTime - 1ms);
        QVERIFY(field->animating());
        m_rig->time.advance(1ms);
        QVERIFY2(awakeParts().isEmpty(), qPrintable(awakeParts().join(", ")));

        QTest::mouseMove(m_window.get(), QPoint(200, 300));
        QTRY_VERIFY(field->animating());
        // Moving on over the panel keeps it awake; a pointer that then only sits there lets it rest.
        m_rig->time.advance(PanelRest::settleTime - 1ms);
        QTest::mouseMove(m_window.get(), QPoint(210, 300));
        m_rig->time.advance(PanelRest::settleTime);
        QVERIFY(field->animating());
        m_rig->time.advance(PanelRest::settleTime);
        QVERIFY2(awakeParts().isEmpty(), qPrintable(awakeParts().join(", ")));
        QTest::mouseMove(m_window.get(), QPoint(220, 300));
        QTRY_VERIFY(field->animating());
        const int hovered = m_state->hoverEpoch();
        QTest::mouseMove(m_window.get(), QPoint(-20, -20));
        QTRY_COMPARE(m_state->hoverEpoch(), hovered + 1);
        m_rig->time.advance(PanelRest::settleTime - 1ms);
        QVERIFY(field->animating());
        m_rig->time.advance(1ms);
        QVERIFY2(awakeParts().isEmpty(), qPrintable(awakeParts().join(", ")));

        // Put away and shown again, as the panel's host tells it: hidden it draws nothing, and shown
        // it moves for the settle time before it rests again.
        m_window->hide();
        m_state->setPanelVisible(false);
        QVERIFY(!field->animating());
        m_window->show();
        m_state->setPanelVisible(true);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(field->animating());
        m_rig->time.advance(PanelRest::settleTime);
        QVERIFY2(awakeParts().isEmpty(), qPrintable(awakeParts().join(", ")));
    }

    void tabShortcuts()
    {
        QVERIFY(open());
        key(Qt::Key_2);
        QCOMPARE(m_state->activeTab(), Tab::scheduledPublishing);
        key(Qt::Key_1);
        QCOMPARE(m_state->activeTab(), Tab::connections);
        key(Qt::Key_Tab);
        QCOMPARE(m_state->activeTab(), Tab::scheduledPublishing);
        key(Qt::Key_Tab);
        QCOMPARE(m_state->activeTab(), Tab::connections);
        // Backwards, as X11 reports it and as it is written.
        key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_state->activeTab(), Tab::scheduledPublishing);
        key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_state->activeTab(), Tab::connections);
        // Page Status is outside the cycle: neither direction leaves it.
        m_state->setActiveTab(Tab::pageStatus);
        key(Qt::Key_Tab);
        key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_state->activeTab(), Tab::pageStatus);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void otherShortcuts()
    {
        QVERIFY(open());
        QSignalSpy search(m_state.get(), &PanelState::searchFocusRequested);
        QSignalSpy quit(m_state.get(), &PanelState::quitRequested);
        key(Qt::Key_F);
        QCOMPARE(search.size(), 1);
        m_state->setActiveTab(Tab::scheduledPublishing);
        key(Qt::Key_F);
        QCOMPARE(search.size(), 1);
        // Ctrl+N: the schedule form here, the add field on Connections.
        key(Qt::Key_N);
        QVERIFY(m_state->scheduling().showingForm());
        QVERIFY(!model().adding().showingAdd());
        m_state->setActiveTab(Tab::connections);
        key(Qt::Key_N);
        QVERIFY(model().adding().showingAdd());
        QVERIFY(m_state->addFieldFocused());
        // Escape in the add field closes it and takes the keys from it, though the card lingers
        // while it fades; without the focus there, Escape does nothing.
        key(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!model().adding().showingAdd());
        QVERIFY(!m_state->addFieldFocused());
        QQuickItem *field = find(QStringLiteral("nameField"));
        QVERIFY(!field || !field->hasActiveFocus());
        model().adding().setShowingAdd(true);
        key(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(model().adding().showingAdd());
        model().adding().setShowingAdd(false);
        // Ctrl+R refreshes unless a refresh runs.
        const quint64 before = model().refresher().refreshGeneration();
        key(Qt::Key_R);
        QTRY_COMPARE(model().refresher().refreshGeneration(), before + 1);
        key(Qt::Key_Q);
        QCOMPARE(quit.size(), 1);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    // Ctrl+F puts the caret in the search field each time: after Escape has taken it out, and
    // after a round trip to another tab, whether the tab came back while it was still fading out
    // or after it had gone.
    void searchShortcutFocusesTheFieldEveryTime_data()
    {
        QTest::addColumn<bool>("tabGone");
        QTest::newRow("back while fading") << false;
        QTest::newRow("back after it went") << true;
    }

    void searchShortcutFocusesTheFieldEveryTime()
    {
        QFETCH(bool, tabGone);
        m_rig->addProject(u"Acme"_s);
        QVERIFY(m_rig->refreshed());
        QVERIFY(open());
        AnimationClock clock;
        const auto field = [this] { return find(u"searchField"_s); };
        QTRY_VERIFY(field() && field()->isVisible());
        key(Qt::Key_F);
        QVERIFY(field()->hasActiveFocus());
        key(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!field()->hasActiveFocus());
        QVERIFY(!m_state->searchFocused());
        key(Qt::Key_F);
        QVERIFY(field()->hasActiveFocus());
        QVERIFY(m_state->searchFocused());

        key(Qt::Key_2);
        if (tabGone) {
            clock.run(1s);
            QTRY_VERIFY(!find(u"connectionsTab"_s)->property("item").value<QQuickItem *>());
        }
        key(Qt::Key_1);
        clock.run(1s);
        QTRY_VERIFY(field() && field()->isVisible());
        key(Qt::Key_F);
        QVERIFY(field()->hasActiveFocus());
        QVERIFY(m_state->searchFocused());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void overlaysStackAndAnswer()
    {
        QVERIFY(open());
        const QUuid sheet = model().activity().open(ActivitySheet::Kind::connectingPublishing,
                                                    QStringLiteral("Connecting publishing"),
                                                    QStringLiteral("Acme"), QStringLiteral("A browser opens."));
        ConfirmRequest question;
        question.title = QStringLiteral("Remove Acme?");
        question.confirmLabel = QStringLiteral("Remove");
        model().confirms().present(question);
        model().cloud().requestSignIn(QStringLiteral("Sign in to schedule publishes."), [] {});
        QTRY_VERIFY(overlay(QStringLiteral("activityLayer")));
        QVERIFY(overlay(QStringLiteral("confirmLayer")));
        QVERIFY(overlay(QStringLiteral("signInLayer")));
        QVERIFY(!overlay(QStringLiteral("aboutLayer")));
        // Sign-in over the question over the activity.
        QVERIFY(find(QStringLiteral("signInLayer"))->z() >= find(QStringLiteral("confirmLayer"))->z());
        const QList<QQuickItem *> order = find(QStringLiteral("panelRoot"))->childItems();
        QVERIFY(order.indexOf(find(QStringLiteral("activityLayer"))) < order.indexOf(find(QStringLiteral("confirmLayer"))));
        QVERIFY(order.indexOf(find(QStringLiteral("confirmLayer"))) < order.indexOf(find(QStringLiteral("signInLayer"))));
        QCOMPARE(stacking(), (QStringList{u"activityLayer"_s, u"confirmLayer"_s, u"signInLayer"_s}));
        QVERIFY(m_state->shimmerPaused());

        QQuickItem *activity = overlay(QStringLiteral("activityLayer"));
        QVERIFY(activity->property("canCancel").toBool());
        QVERIFY(activity->property("canRetry").toBool());
        QCOMPARE(activity->property("canReport").toBool(), model().errorLog().isReportingAvailable());

        // Cancelling the sign-in leaves the question in place.
        QMetaObject::invokeMethod(overlay(QStringLiteral("signInLayer")), "cancelRequested");
        QVERIFY(!model().cloud().signIn());
        QVERIFY(model().confirms().current());
        QTRY_VERIFY(!overlay(QStringLiteral("signInLayer")));
        QVERIFY(overlay(QStringLiteral("confirmLayer")));

        model().confirms().dismissConfirm();
        QTRY_VERIFY(!overlay(QStringLiteral("confirmLayer")));
        // A finished activity offers no cancel; closing it takes the layer away.
        model().activity().finishActivity(sheet, ActivitySheet::Outcome::failure);
        QVERIFY(!activity->property("canCancel").toBool());
        QMetaObject::invokeMethod(activity, "closeRequested");
        QTRY_VERIFY(!overlay(QStringLiteral("activityLayer")));
        QVERIFY(!m_state->shimmerPaused());
    }

    // The activity overlay is made once: the next sheet comes in the same overlay with its own title
    // and takes the keys. Hidden between sheets, the overlay keeps neither the keys meant for the
    // panel nor a clock or spinner running.
    void activityOverlayComesBackForTheNextSheet()
    {
        QVERIFY(open());
        const QUuid first = model().activity().open(ActivitySheet::Kind::connectingPublishing,
                                                    QStringLiteral("Connecting publishing"), QStringLiteral("Acme"),
                                                    QStringLiteral("A browser opens."));
        QTRY_VERIFY(overlay(QStringLiteral("activityLayer")));
        const QPointer<QQuickItem> made = overlay(QStringLiteral("activityLayer"));
        const auto holdsKeys = [this, &made] {
            for (QQuickItem *focused = m_window->activeFocusItem(); focused; focused = focused->parentItem())
                if (focused == made)
                    return true;
            return false;
        };
        const auto running = [&made] {
            QStringList parts;
            for (QObject *part : made->findChildren<QObject *>())
                if ((isAnimation(part) || part->objectName() == QStringLiteral("ticker")) && part->property("running").toBool())
                    parts.append(QString::fromLatin1(part->metaObject()->className()));
            return parts;
        };
        QVERIFY(holdsKeys());
        QVERIFY(!running().isEmpty());

        model().activity().finishActivity(first, ActivitySheet::Outcome::success);
        model().activity().closeActivity();
        QTRY_VERIFY(!find(QStringLiteral("activityLayer"))->isVisible());
        QVERIFY(!overlay(QStringLiteral("activityLayer")));
        QVERIFY(made);
        QVERIFY(!holdsKeys());
        // A colour that eases out as the overlay hides ends within its 120 ms; a clock or spinner never would.
        QTRY_VERIFY2(running().isEmpty(), qPrintable(running().join(u", ")));

        (void)model().activity().open(ActivitySheet::Kind::authorizing, QStringLiteral("Signing in"),
                                      QStringLiteral("webflow-acme"), QStringLiteral("A browser opens."));
        QTRY_VERIFY(overlay(QStringLiteral("activityLayer")));
        QCOMPARE(overlay(QStringLiteral("activityLayer")), made.data());
        QCOMPARE(made->findChild<QQuickItem *>(QStringLiteral("title"))->property("text").toString(),
                 QStringLiteral("Signing in"));
        QVERIFY(holdsKeys());
        QVERIFY(!running().isEmpty());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    // The sign-in overlay puts the focus in its address field as it comes; its layer must leave it
    // there, so that what the user types is the address.
    void signInTakesTheTypedAddress()
    {
        QVERIFY(open());
        model().cloud().requestSignIn(QStringLiteral("Sign in to schedule publishes."), [] {});
        QTRY_VERIFY(overlay(QStringLiteral("signInLayer")));
        QQuickItem *field = find(QStringLiteral("emailField"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        for (const char c : QByteArrayLiteral("ada@example.com"))
            QTest::keyClick(m_window.get(), c);
        QObject *flow = overlay(QStringLiteral("signInLayer"))->property("flow").value<QObject *>();
        QVERIFY(flow);
        QTRY_COMPARE(flow->property("email").toString(), QStringLiteral("ada@example.com"));
    }

    // The first sign-in sheet since the start, asked for with a session and a profile an earlier
    // run left behind, shows the profile's address: the field is filled even though the sheet is
    // made before its request reaches it.
    void firstSignInShowsTheSuggestedAddress()
    {
        // One temporary home at a time: the earlier one puts its predecessor back as it goes.
        m_rig.reset();
        m_rig = std::make_unique<ModelRig>();
        putFile(m_rig->home.appDataDir() + u"/account.json"_s,
                R"({"version":1,"ownerID":")" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8()
                    + R"(","profile":{"email":"ops@studio.example","fetchedAt":790171200}})");
        m_rig->build(ModelRig::Backend::cloud);
        finished(model().account().start());
        QVERIFY(model().account().hasProfile());
        const QString address = model().account().profileEmail();
        QVERIFY(!address.isEmpty());
        QVERIFY(open());
        model().cloud().requestSignIn(u"Sign in again to keep going."_s, [] {});
        QTRY_VERIFY(overlay(u"signInLayer"_s));
        QCOMPARE(model().cloud().signIn()->suggestedEmail, std::optional(address));
        QQuickItem *field = find(u"emailField"_s);
        QVERIFY(field);
        QTRY_COMPARE(field->property("text").toString(), address);
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void dialogCardsHideThePanel_data()
    {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<KitPalette::Scheme>("scheme");
        for (const char *layer : {"confirmLayer", "aboutLayer", "signInLayer", "activityLayer"}) {
            QTest::addRow("%s light", layer) << QString::fromLatin1(layer) << KitPalette::Scheme::Light;
            QTest::addRow("%s dark", layer) << QString::fromLatin1(layer) << KitPalette::Scheme::Dark;
        }
    }

    // A dialog's card hides the panel under it: through a translucent card the list's text would
    // read, sharp, where a desktop's material would have blurred it. Each card over the panel is
    // also drawn into the build folder.
    void dialogCardsHideThePanel()
    {
        QFETCH(QString, layer);
        QFETCH(KitPalette::Scheme, scheme);
        // A blinking caret in the sign-in field would differ between the two pictures.
        const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        const auto blinking = qScopeGuard([flashTime] { QGuiApplication::styleHints()->setCursorFlashTime(flashTime); });
        QVERIFY(open(scheme));
        // Nothing under the pointer changes as the pictures are taken.
        QTest::mouseMove(m_window.get(), QPoint(-20, -20));
        QTRY_VERIFY(!model().isRefreshing());
        present(layer);
        QQuickItem *dialog = nullptr;
        QTRY_VERIFY((dialog = overlay(layer)));
        QTRY_VERIFY(dialog->parentItem()->opacity() == 1.0 && dialog->parentItem()->scale() == 1.0);
        QTRY_VERIFY(settled());
        save(u"panel-root-"_s + layer.chopped(5), scheme);
        // The panel's own body hides the backdrop as well: take away all but the overlays, so
        // that only the card stands between the backdrop and the picture.
        for (QQuickItem *part : find(u"panelRoot"_s)->childItems()) {
            if (!part->objectName().endsWith(u"Layer"))
                part->setVisible(false);
        }
        const QQuickItem *card = dialog->findChild<QQuickItem *>(u"card"_s);
        QVERIFY(card);
        // Inside the rounded corners.
        const QRect inside = QRectF(card->mapToScene({0, 0}), card->size()).toAlignedRect().adjusted(10, 10, -10, -10);
        // Each picture draws a frame, which moves what still moves.
        QTRY_VERIFY(m_window->grabWindow().copy(inside) == m_window->grabWindow().copy(inside));
        const int through = ScreenshotWindow::showsThrough(*m_window, inside);
        QVERIFY2(through == 0, qPrintable(u"%1 of the card's pixels show what lies under it"_s.arg(through)));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void tabStaysInTheDialog_data()
    {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<Showing>("showing");
        // A dialog shown first, under the one whose keys are tried.
        QTest::addColumn<QString>("under");
        for (const char *layer : {"confirmLayer", "aboutLayer", "signInLayer", "activityLayer", "introLayer"}) {
            const QString name = QString::fromLatin1(layer);
            QTest::addRow("%s first showing", layer) << name << Showing::first << QString();
            QTest::addRow("%s second showing", layer) << name << Showing::second << QString();
            QTest::addRow("%s after a tab round trip", layer) << name << Showing::afterRoundTrip << QString();
        }
        QTest::newRow("confirm over the activity sheet") << u"confirmLayer"_s << Showing::first << u"activityLayer"_s;
        QTest::newRow("confirm over the activity sheet after a tab round trip")
            << u"confirmLayer"_s << Showing::afterRoundTrip << u"activityLayer"_s;
    }

    // While a dialog shows, Tab and Shift+Tab go round its own controls, past its last and its
    // first, and never to the dimmed panel behind it, where Space would open a project's menu
    // over the dialog and Escape would miss the dialog: at its first showing, at a later one (the
    // activity sheet stays made between its showings), after the tab behind it was made anew, and
    // over another dialog.
    void tabStaysInTheDialog()
    {
        QFETCH(QString, layer);
        QFETCH(Showing, showing);
        QFETCH(QString, under);
        // Cards in the list behind, with controls of their own.
        for (const QString &title : {u"Acme"_s, u"Globex"_s, u"Initech"_s})
            m_rig->addProject(title);
        QVERIFY(m_rig->refreshed());
        QVERIFY(open());
        QTRY_VERIFY(!model().isRefreshing());
        QTRY_VERIFY(ItemTree::first(m_window->contentItem(), [](const QQuickItem *item) {
            return item->objectName() == u"webflowButton" && item->isVisible();
        }));
        std::optional<AnimationClock> clock;
        if (showing == Showing::afterRoundTrip)
            clock.emplace();
        if (showing == Showing::second)
            showOnce(layer);
        if (!under.isEmpty()) {
            present(under);
            QTRY_VERIFY(overlay(under));
        }
        present(layer);
        QQuickItem *dialog = nullptr;
        QTRY_VERIFY((dialog = overlay(layer)));
        if (showing == Showing::afterRoundTrip) {
            key(Qt::Key_2);
            clock->run(1s);
            QTRY_VERIFY(!find(u"connectionsTab"_s)->property("item").value<QQuickItem *>());
            key(Qt::Key_1);
            clock->run(1s);
            QTRY_VERIFY(ItemTree::first(m_window->contentItem(), [](const QQuickItem *item) {
                return item->objectName() == u"webflowButton" && item->isVisible();
            }));
        }
        const QQuickItem *card = ItemTree::named(dialog, u"card"_s);
        QVERIFY(card);
        const auto focusInside = [this, card] {
            const QQuickItem *focused = m_window->activeFocusItem();
            return focused && (focused == card || card->isAncestorOf(focused));
        };
        QTRY_VERIFY2(focusInside(), qPrintable(u"the keys went to "_s + focusedName()));
        const QList<QQuickItem *> controls = ItemTree::all(const_cast<QQuickItem *>(card), [](const QQuickItem *item) {
            return item->activeFocusOnTab() && item->isVisible() && item->isEnabled();
        });
        QSet<QQuickItem *> expected(controls.cbegin(), controls.cend());
        // About has no control the keyboard reaches: the focus stays on its card.
        if (expected.isEmpty())
            expected.insert(m_window->activeFocusItem());
        const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses{{Qt::Key_Tab, Qt::NoModifier},
                                                                       {Qt::Key_Backtab, Qt::ShiftModifier}};
        for (const auto &[tab, modifiers] : presses) {
            QSet<QQuickItem *> reached;
            for (qsizetype press = 0; press < expected.size() + 3; ++press) {
                key(tab, modifiers);
                QVERIFY2(focusInside(), qPrintable(u"press %1 left the dialog for "_s.arg(press + 1) + focusedName()));
                reached.insert(m_window->activeFocusItem());
            }
            QVERIFY(reached == expected);
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void dialogTextsShowWhole_data()
    {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<KitPalette::Scheme>("scheme");
        for (const char *layer : {"confirmLayer", "aboutLayer", "signInLayer", "activityLayer", "introLayer"}) {
            QTest::addRow("%s light", layer) << QString::fromLatin1(layer) << KitPalette::Scheme::Light;
            QTest::addRow("%s dark", layer) << QString::fromLatin1(layer) << KitPalette::Scheme::Dark;
        }
    }

    // A dialog shows its texts whole at the panel's width, long ones too: a heading, a title or an
    // explanation longer than its line takes more lines, none is cut and none runs past the card.
    // Each card given long texts is drawn into the build folder.
    void dialogTextsShowWhole()
    {
        QFETCH(QString, layer);
        QFETCH(KitPalette::Scheme, scheme);
        QVERIFY(open(scheme));
        QTest::mouseMove(m_window.get(), QPoint(-20, -20));
        QTRY_VERIFY(!model().isRefreshing());
        const QString word = u"acme-studio-marketing-site-for-the-spring-campaign"_s;
        if (layer == u"confirmLayer") {
            ConfirmRequest question;
            question.title = u"Remove webflow-%1 and its publishing access?"_s.arg(word);
            question.message = u"Its connection stays in Claude until you remove it there.\n\nhttps://%1.webflow.io/%1"_s.arg(word);
            question.confirmLabel = u"Remove"_s;
            question.isDestructive = true;
            question.icon = u"recycle-bin"_s;
            model().confirms().present(question);
        } else if (layer == u"signInLayer") {
            model().cloud().requestSignIn(u"Sign in to schedule publishes of %1 from https://%1.webflow.io."_s.arg(word),
                                          [] {});
        } else if (layer == u"activityLayer") {
            // A batch's summary, the longest the activity sheet shows as its title.
            const QUuid sheet = model().activity().open(ActivitySheet::Kind::authorizing,
                                                        u"2 authorized, 1 cancelled, stopped early"_s, std::nullopt,
                                                        u"A browser opens for each connection."_s);
            model().activity().appendActivityLog(u"Opening the browser for consent…\n"_s, sheet);
            model().activity().finishActivity(sheet, ActivitySheet::Outcome::warning);
        } else {
            present(layer);
        }
        QQuickItem *dialog = nullptr;
        QTRY_VERIFY((dialog = overlay(layer)));
        QTRY_VERIFY(dialog->parentItem()->opacity() == 1.0 && dialog->parentItem()->scale() == 1.0);
        QTRY_VERIFY(settled());
        QQuickItem *card = dialog->findChild<QQuickItem *>(u"card"_s);
        QVERIFY(card);
        const QRectF inside(QPointF(0, 0), card->size());
        const QList<QQuickItem *> texts = ItemTree::all(card, [](const QQuickItem *item) {
            return item->isVisible() && item->inherits("QQuickText");
        });
        QVERIFY(!texts.isEmpty());
        for (QQuickItem *text : texts) {
            const QString what = u"\"%1\" (%2)"_s.arg(text->property("text").toString(), text->objectName());
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(what + u" is cut"_s));
            const qreal drawn = std::max(text->width(), text->property("contentWidth").toReal());
            const QRectF box = text->mapRectToItem(card, QRectF(0, 0, drawn, text->height()));
            QVERIFY2(inside.contains(box), qPrintable(what + u" runs past the card"_s));
        }
        // About and the introduction show only texts of their own.
        if (layer != u"aboutLayer" && layer != u"introLayer")
            save(u"panel-root-long-"_s + layer.chopped(5), scheme);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void onlyTheTopDialogTakesTheKeys_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("under");
        // The one beneath came first, as a dialog raised over another does; otherwise it came
        // while the top one showed.
        QTest::addColumn<bool>("underFirst");
        QTest::addColumn<Showing>("underShowing");
        QTest::addColumn<QString>("sheetSubject");
        const QString acme = u"webflow-acme"_s;
        QTest::newRow("a question over a sheet")
            << u"confirmLayer"_s << u"activityLayer"_s << true << Showing::first << acme;
        QTest::newRow("a sheet coming under a question")
            << u"confirmLayer"_s << u"activityLayer"_s << false << Showing::first << acme;
        QTest::newRow("a sheet shown again under a question")
            << u"confirmLayer"_s << u"activityLayer"_s << false << Showing::second << acme;
        QTest::newRow("a sheet coming under About") << u"aboutLayer"_s << u"activityLayer"_s << false << Showing::first << acme;
        QTest::newRow("a sheet coming under the introduction")
            << u"introLayer"_s << u"activityLayer"_s << false << Showing::first << acme;
        QTest::newRow("the introduction coming under a question")
            << u"confirmLayer"_s << u"introLayer"_s << false << Showing::first << acme;
        QTest::newRow("a question coming under a sign-in")
            << u"signInLayer"_s << u"confirmLayer"_s << false << Showing::first << acme;
        QTest::newRow("About coming under a sign-in") << u"signInLayer"_s << u"aboutLayer"_s << false << Showing::first << acme;
        QTest::newRow("a Claude sign-in's sheet lifted over the introduction")
            << u"activityLayer"_s << u"introLayer"_s << true << Showing::first << ClaudeCLI::claudeAuthKey();
    }

    // Of the dialogs that show, only the one drawn on top has the keys, whichever came first: one
    // made or shown again under it takes none, so Escape and Return never reach a covered dialog.
    // When the top one goes, the one beneath has them back in its card at once, while the other
    // still fades out, and its Tab goes round its own controls.
    void onlyTheTopDialogTakesTheKeys()
    {
        QFETCH(QString, top);
        QFETCH(QString, under);
        QFETCH(bool, underFirst);
        QFETCH(Showing, underShowing);
        QFETCH(QString, sheetSubject);
        for (const QString &title : {u"Acme"_s, u"Globex"_s})
            m_rig->addProject(title);
        QVERIFY(m_rig->refreshed());
        QVERIFY(open());
        QTRY_VERIFY(!model().isRefreshing());
        if (underShowing == Showing::second)
            showOnce(under, sheetSubject);
        const QString &before = underFirst ? under : top;
        const QString &after = underFirst ? top : under;
        present(before, sheetSubject);
        QTRY_VERIFY(overlay(before));
        QTRY_VERIFY2(keysIn(before), qPrintable(u"the keys went to "_s + focusedName()));
        present(after, sheetSubject);
        QTRY_VERIFY(overlay(after));
        QTRY_COMPARE(overlay(after)->parentItem()->opacity(), 1.0);
        QCOMPARE(stacking().mid(stacking().size() - 2), (QStringList{under, top}));
        QVERIFY2(keysIn(top), qPrintable(u"the keys went to "_s + focusedName()));

        dismiss(top);
        QVERIFY(overlay(top));
        QVERIFY2(keysIn(under), qPrintable(u"the keys went to "_s + focusedName()));
        key(Qt::Key_Tab, Qt::NoModifier);
        QVERIFY2(keysIn(under), qPrintable(u"Tab went to "_s + focusedName()));
        QTRY_VERIFY(!overlay(top));
        QVERIFY2(keysIn(under), qPrintable(u"the keys went to "_s + focusedName()));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void keysFollowADialogComingAsAnotherGoes_data()
    {
        QTest::addColumn<QString>("beneath"); // shown first and left up; empty: none
        QTest::addColumn<QString>("goes");
        QTest::addColumn<QString>("comes");
        QTest::addColumn<Showing>("comesShowing");
        QTest::addColumn<QString>("keys");
        QTest::newRow("a question answered by a sheet")
            << QString() << u"confirmLayer"_s << u"activityLayer"_s << Showing::first << u"activityLayer"_s;
        QTest::newRow("a question answered by the sheet shown again")
            << QString() << u"confirmLayer"_s << u"activityLayer"_s << Showing::second << u"activityLayer"_s;
        QTest::newRow("a question going as a sheet comes under About")
            << u"aboutLayer"_s << u"confirmLayer"_s << u"activityLayer"_s << Showing::first << u"aboutLayer"_s;
        QTest::newRow("a sign-in going as a question comes")
            << QString() << u"signInLayer"_s << u"confirmLayer"_s << Showing::first << u"confirmLayer"_s;
        QTest::newRow("a sign-in going as About comes over a sheet")
            << u"activityLayer"_s << u"signInLayer"_s << u"aboutLayer"_s << Showing::first << u"aboutLayer"_s;
    }

    // A dialog going and another coming in the same turn, as when a question's answer starts an
    // activity: the keys go to whichever of those left is on top, not to the one made last.
    void keysFollowADialogComingAsAnotherGoes()
    {
        QFETCH(QString, beneath);
        QFETCH(QString, goes);
        QFETCH(QString, comes);
        QFETCH(Showing, comesShowing);
        QFETCH(QString, keys);
        QVERIFY(open());
        QTRY_VERIFY(!model().isRefreshing());
        if (comesShowing == Showing::second)
            showOnce(comes);
        if (!beneath.isEmpty()) {
            present(beneath);
            QTRY_VERIFY(overlay(beneath));
        }
        present(goes);
        QTRY_VERIFY(keysIn(goes));
        dismiss(goes);
        present(comes);
        QTRY_VERIFY(overlay(comes));
        QTRY_COMPARE(overlay(comes)->parentItem()->opacity(), 1.0);
        QVERIFY2(keysIn(keys), qPrintable(u"the keys went to "_s + focusedName()));
        QTRY_VERIFY(!overlay(goes));
        QVERIFY2(keysIn(keys), qPrintable(u"the keys went to "_s + focusedName()));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    // Return and Escape go to the question, not to the finished sheet that came under it; once
    // the question has gone, Return closes the sheet.
    void returnAndEscapeGoToTheTopDialog()
    {
        QVERIFY(open());
        QTRY_VERIFY(!model().isRefreshing());
        present(u"confirmLayer"_s);
        QTRY_VERIFY(keysIn(u"confirmLayer"_s));
        present(u"activityLayer"_s);
        QTRY_VERIFY(overlay(u"activityLayer"_s));
        QTRY_COMPARE(overlay(u"activityLayer"_s)->parentItem()->opacity(), 1.0);
        key(Qt::Key_Return, Qt::NoModifier);
        QVERIFY(model().activity().sheet().has_value());
        QVERIFY(model().confirms().current().has_value());
        key(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!model().confirms().current().has_value());
        QVERIFY(model().activity().sheet().has_value());
        key(Qt::Key_Return, Qt::NoModifier);
        QVERIFY(!model().activity().sheet().has_value());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void aMenuOpenAsADialogComesCloses_data()
    {
        QTest::addColumn<QString>("opener"); // the control that opens the menu
        QTest::addColumn<bool>("scheduling"); // on the Scheduled Publishing tab, with its form
        QTest::addColumn<QString>("part"); // what the open menu shows
        QTest::addColumn<QString>("layer"); // the dialog that comes
        QTest::newRow("More's menu, a question") << u"moreButton"_s << false << u"moreMenuEntry"_s << u"confirmLayer"_s;
        QTest::newRow("More's menu, a sign-in") << u"moreButton"_s << false << u"moreMenuEntry"_s << u"signInLayer"_s;
        QTest::newRow("a card's menu, the activity sheet") << u"gear"_s << false << u"menuEntry"_s << u"activityLayer"_s;
        QTest::newRow("the date picker's popup, a question")
            << u"publishAtPicker"_s << true << u"hourField"_s << u"confirmLayer"_s;
    }

    // A menu or popup that shows when a dialog comes by itself (a connect's question or sheet
    // after a round trip) closes: left open over the dimming, its entries would act behind the
    // dialog (About under the question, a rename behind the sheet) and its closing would hand the
    // keys back behind it. The keys are the dialog's, and its own key takes it down.
    void aMenuOpenAsADialogComesCloses()
    {
        QFETCH(QString, opener);
        QFETCH(bool, scheduling);
        QFETCH(QString, part);
        QFETCH(QString, layer);
        m_rig->addProject(u"Acme"_s);
        QVERIFY(m_rig->refreshed());
        QVERIFY(open());
        QTRY_VERIFY(!model().isRefreshing());
        if (scheduling) {
            key(Qt::Key_2);
            m_state->scheduling().setShowingForm(true);
            // Clicked where it is drawn once the tab has come in, not where it is first made.
            QTRY_COMPARE(find(u"schedulingTab"_s)->opacity(), 1.0);
        }
        QQuickItem *control = nullptr;
        QTRY_VERIFY((control = shown(opener)));
        click(control);
        QTRY_VERIFY(shown(part));

        present(layer);
        QTRY_VERIFY(overlay(layer));
        QTRY_VERIFY2(!shown(part), "the menu stayed open over the dialog");
        QVERIFY2(keysIn(layer), qPrintable(u"the keys went to "_s + focusedName()));
        answerByKey(layer);
        QVERIFY2(!isUp(layer), qPrintable(u"the dialog's key went to "_s + focusedName()));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void nothingUnderTheTopDialogTakesTheKeys_data()
    {
        QTest::addColumn<Asker>("asker");
        QTest::addColumn<QString>("under"); // the dialog left on top; empty: none
        QTest::newRow("the introduction's Add a project, About left on top")
            << Asker::introAddsAProject << u"aboutLayer"_s;
        QTest::newRow("the introduction's Add a project, a sheet left on top")
            << Asker::introAddsAProject << u"activityLayer"_s;
        QTest::newRow("the introduction's Add a project, no dialog left")
            << Asker::introAddsAProject << QString();
        QTest::newRow("a rename the question started, a sheet left on top")
            << Asker::renameAfterAQuestion << u"activityLayer"_s;
        QTest::newRow("a rename the question started, no dialog left")
            << Asker::renameAfterAQuestion << QString();
        QTest::newRow("a sign-in's code answered as it leaves About")
            << Asker::signInCodeAsItLeaves << u"aboutLayer"_s;
    }

    // Whoever asks, nothing under the dialog on top takes the keys: a field the panel is told to
    // focus (the introduction's "Add a project"), a field made focused (a rename that a question's
    // answer starts), a dialog on its way out (a sign-in's code arriving as it fades). The field
    // is there, without the keys: typing does not reach it, and the dialog's own key takes the
    // dialog down. With no dialog left, the field takes the keys as ever.
    void nothingUnderTheTopDialogTakesTheKeys()
    {
        QFETCH(Asker, asker);
        QFETCH(QString, under);
        if (asker == Asker::signInCodeAsItLeaves) {
            // A backend to send the code, and nobody signed in to it yet.
            m_rig = std::make_unique<ModelRig>();
            m_rig->build(ModelRig::Backend::cloud);
            m_rig->sessions.items.clear();
        }
        if (asker == Asker::renameAfterAQuestion)
            m_rig->addProject(u"Acme"_s);
        QVERIFY(m_rig->refreshed());
        QVERIFY(open());
        QTRY_VERIFY(!model().isRefreshing());
        // The fades stand still while the test looks into a leaving dialog.
        std::optional<AnimationClock> clock;
        QQuickItem *field = nullptr;
        switch (asker) {
        case Asker::introAddsAProject:
            if (!under.isEmpty()) {
                present(under);
                QTRY_VERIFY(keysIn(under));
            }
            model().setShowingIntro(true);
            QTRY_VERIFY(keysIn(u"introLayer"_s));
            addAProjectFromTheIntroduction();
            QTRY_VERIFY(!overlay(u"introLayer"_s));
            // The add field opens behind the dialog left on top.
            QVERIFY(model().adding().showingAdd());
            QTRY_VERIFY((field = shown(u"nameField"_s)));
            break;
        case Asker::renameAfterAQuestion: {
            QQuickItem *gear = nullptr;
            QTRY_VERIFY((gear = shown(u"gear"_s)));
            click(gear);
            QQuickItem *entry = nullptr;
            QTRY_VERIFY((entry = ItemTree::first(m_window->contentItem(), [](const QQuickItem *item) {
                             return item->objectName() == u"menuEntry" && item->isVisible()
                                 && item->property("text").toString() == u"Rename MCP…";
                         })));
            click(entry);
            QTRY_VERIFY(keysIn(u"confirmLayer"_s));
            if (!under.isEmpty()) {
                present(under);
                QTRY_VERIFY(overlay(under));
                QVERIFY(keysIn(u"confirmLayer"_s));
            }
            QQuickItem *confirm = ItemTree::named(overlay(u"confirmLayer"_s), u"confirmButton"_s);
            QCOMPARE(confirm->property("text").toString(), u"Continue"_s);
            click(confirm);
            QTRY_VERIFY((field = shown(u"nameField"_s)));
            break;
        }
        case Asker::signInCodeAsItLeaves: {
            present(under);
            QTRY_VERIFY(keysIn(under));
            const auto gate = std::make_shared<ReplyGate>();
            m_rig->backend.holdNext("POST", u"/auth/v1/otp"_s, gate);
            present(u"signInLayer"_s);
            QQuickItem *email = nullptr;
            QTRY_VERIFY((email = ItemTree::named(overlay(u"signInLayer"_s), u"emailField"_s)) && email->hasActiveFocus());
            type(m_rig->backend.userEmail);
            key(Qt::Key_Return, Qt::NoModifier);
            QTRY_COMPARE(m_rig->backend.requests("POST", u"/auth/v1/otp"_s).size(), 1);
            clock.emplace();
            key(Qt::Key_Escape, Qt::NoModifier);
            QVERIFY(!isUp(u"signInLayer"_s));
            QVERIFY2(keysIn(under), qPrintable(u"the keys went to "_s + focusedName()));
            gate->open();
            QTRY_VERIFY((field = shown(u"codeField"_s)));
            // Still on its way out.
            QVERIFY(overlay(u"signInLayer"_s));
            break;
        }
        }

        const QString before = field->property("text").toString();
        if (under.isEmpty()) {
            QVERIFY2(field->hasActiveFocus(), qPrintable(u"the keys went to "_s + focusedName()));
            type(u"12"_s);
            QCOMPARE(field->property("text").toString(), before + u"12"_s);
        } else {
            QVERIFY2(keysIn(under), qPrintable(u"the keys went to "_s + focusedName()));
            type(u"12"_s);
            QCOMPARE(field->property("text").toString(), before);
            answerByKey(under);
            QVERIFY2(!isUp(under), qPrintable(u"the dialog's key went to "_s + focusedName()));
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void shortcutsLeaveTheKeysInTheDialog_data()
    {
        QTest::addColumn<QString>("layer");
        for (const char *layer : {"confirmLayer", "aboutLayer", "signInLayer", "activityLayer", "introLayer"})
            QTest::newRow(layer) << QString::fromLatin1(layer);
    }

    // While a dialog shows, Ctrl+F and Ctrl+N leave the keys in it: the search field and the add
    // field lie behind the dimming, and the schedule form would open out of sight. Switching tabs
    // behind it still works; once the dialog has gone, the shortcuts act again.
    void shortcutsLeaveTheKeysInTheDialog()
    {
        QFETCH(QString, layer);
        m_rig->addProject(u"Acme"_s);
        QVERIFY(m_rig->refreshed());
        QVERIFY(open());
        QTRY_VERIFY(!model().isRefreshing());
        QQuickItem *search = nullptr;
        QTRY_VERIFY((search = find(u"searchField"_s)) && search->isVisible());
        present(layer);
        QTRY_VERIFY2(keysIn(layer), qPrintable(u"the keys went to "_s + focusedName()));

        key(Qt::Key_F);
        QVERIFY2(keysIn(layer), qPrintable(u"Ctrl+F gave the keys to "_s + focusedName()));
        QVERIFY(!m_state->searchFocused());
        key(Qt::Key_N);
        QVERIFY2(keysIn(layer), qPrintable(u"Ctrl+N gave the keys to "_s + focusedName()));
        QVERIFY(!model().adding().showingAdd());
        QVERIFY(!m_state->addFieldFocused());
        key(Qt::Key_2);
        QCOMPARE(m_state->activeTab(), Tab::scheduledPublishing);
        key(Qt::Key_N);
        QVERIFY(!m_state->scheduling().showingForm());
        QVERIFY2(keysIn(layer), qPrintable(u"the keys went to "_s + focusedName()));
        key(Qt::Key_1);
        QCOMPARE(m_state->activeTab(), Tab::connections);

        dismiss(layer);
        QTRY_VERIFY(!overlay(layer));
        QTRY_VERIFY((search = find(u"searchField"_s)) && search->isVisible());
        key(Qt::Key_F);
        QVERIFY(search->hasActiveFocus());
        key(Qt::Key_N);
        QVERIFY(model().adding().showingAdd());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void shortcutsActWhereverTheKeysAre_data()
    {
        QTest::addColumn<QString>("place");
        for (const char *place : {"an entry's name dragged over", "an entry's endpoint selected with Ctrl+A",
                                  "the activity log dragged over"})
            QTest::newRow(place) << QString::fromLatin1(place);
    }

    // The panel's shortcuts act wherever its keys are, a card's or a dialog's text that the user
    // selected included, but for those a dialog holds back: Ctrl+F leaves the keys in a dialog.
    void shortcutsActWhereverTheKeysAre()
    {
        QFETCH(QString, place);
        m_rig->addProject(u"Acme"_s);
        m_rig->writeRegistry(claudeRegistry({{u"webflow-stdio"_s, QJsonObject{{u"type"_s, u"stdio"_s},
                                                                              {u"command"_s, u"fs"_s}}}}));
        QVERIFY(m_rig->refreshed());
        QVERIFY(open());
        QTRY_VERIFY(!model().isRefreshing());
        QQuickItem *search = nullptr;
        QTRY_VERIFY((search = find(u"searchField"_s)) && search->isVisible());
        const bool inDialog = place.startsWith(u"the activity"_s);
        if (inDialog) {
            present(u"activityLayer"_s);
            QTRY_VERIFY(keysIn(u"activityLayer"_s));
        }
        // Selects the text anew, as a press elsewhere may have cleared it.
        const auto select = [&] {
            QQuickItem *glyphs = nullptr;
            if (inDialog) {
                glyphs = ItemTree::named(overlay(u"activityLayer"_s), u"logText"_s);
            } else {
                QQuickItem *text = find(place.contains(u"name"_s) ? u"displayName"_s : u"endpoint"_s);
                glyphs = text ? ItemTree::named(text, u"glyphs"_s) : nullptr;
            }
            QVERIFY(glyphs);
            if (place.contains(u"Ctrl+A"_s))
                TextSelection::selectAll(*m_window, glyphs);
            else
                TextSelection::dragOver(*m_window, glyphs);
            QVERIFY2(glyphs->hasActiveFocus(), qPrintable(u"the keys went to "_s + focusedName()));
            QVERIFY(!glyphs->property("selectedText").toString().isEmpty());
        };

        select();
        if (QTest::currentTestFailed())
            return;
        const quint64 before = model().refresher().refreshGeneration();
        key(Qt::Key_R);
        QTRY_COMPARE(model().refresher().refreshGeneration(), before + 1);
        QTRY_VERIFY(!model().isRefreshing());
        select();
        if (QTest::currentTestFailed())
            return;
        key(Qt::Key_F);
        if (inDialog) {
            QVERIFY2(keysIn(u"activityLayer"_s), qPrintable(u"Ctrl+F gave the keys to "_s + focusedName()));
        } else {
            QVERIFY2(search->hasActiveFocus(), qPrintable(u"Ctrl+F left the keys with "_s + focusedName()));
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void tabRingsTheControlItReachesAgain_data() { gallery_data(); }

    // A dialog's only control that a click focused is still ringed when Tab comes to it: the
    // activity sheet's "Cancel run", clicked, turns into its "Done" with the focus on it.
    void tabRingsTheControlItReachesAgain()
    {
        QFETCH(KitPalette::Scheme, scheme);
        QVERIFY(open(scheme));
        const QUuid sheet = model().activity().open(ActivitySheet::Kind::authorizing, u"Authorizing webflow-acme"_s,
                                                    u"webflow-acme"_s, u"A browser opens."_s);
        QTRY_VERIFY(overlay(u"activityLayer"_s));
        QQuickItem *first = ItemTree::named(overlay(u"activityLayer"_s), u"firstButton"_s);
        QVERIFY(first);
        m_rig->clock.advance(5000);
        QTRY_COMPARE(first->property("text").toString(), u"Cancel run"_s);
        QTRY_COMPARE(first->opacity(), 1.0);
        click(first);
        QVERIFY(model().activity().isCancelled(sheet));
        model().activity().finishActivity(sheet, ActivitySheet::Outcome::warning);
        QTRY_COMPARE(first->property("text").toString(), u"Done"_s);
        QVERIFY(first->hasActiveFocus());
        QVERIFY(!first->property("visualFocus").toBool());

        key(Qt::Key_Tab, Qt::NoModifier);
        QVERIFY(first->hasActiveFocus());
        QVERIFY(first->property("visualFocus").toBool());
        QTRY_COMPARE(overlay(u"activityLayer"_s)->parentItem()->opacity(), 1.0);
        QTRY_VERIFY(settled());
        save(u"panel-root-activity-done-ring"_s, scheme);
        // Backwards too, the focus given again as a click gives it.
        first->setFocus(false);
        first->forceActiveFocus(Qt::MouseFocusReason);
        QVERIFY(!first->property("visualFocus").toBool());
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(first->property("visualFocus").toBool());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void searchTakesItsPlaceInTheTabChain_data()
    {
        QTest::addColumn<QString>("search");
        QTest::newRow("every project listed") << QString();
        QTest::newRow("a search that matches nothing") << u"zzz"_s;
    }

    // Tab goes from the header's More button to the search field and on; Shift+Tab from the
    // search goes back to More, also while a search matches nothing and the list has no control.
    void searchTakesItsPlaceInTheTabChain()
    {
        QFETCH(QString, search);
        for (const QString &title : {u"Acme"_s, u"Globex"_s})
            m_rig->addProject(title);
        QVERIFY(m_rig->refreshed());
        QVERIFY(open());
        QTRY_VERIFY(!model().isRefreshing());
        m_state->setSearchText(search);
        QQuickItem *field = find(u"searchField"_s);
        QQuickItem *more = find(u"moreButton"_s);
        QVERIFY(field && more);
        QTRY_VERIFY(field->isVisible());
        const QString noMatch = search.isEmpty() ? QString() : u"noMatches"_s;
        if (!noMatch.isEmpty())
            QTRY_VERIFY(find(noMatch) && find(noMatch)->isVisible());

        more->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Tab, Qt::NoModifier);
        QVERIFY2(field->hasActiveFocus(), qPrintable(focusedName()));
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(more->hasActiveFocus(), qPrintable(focusedName()));
        QVERIFY(more->property("visualFocus").toBool());
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(!more->hasActiveFocus(), "Shift+Tab stayed on More");
        // The list's last control, when it has one, in view.
        const QQuickItem *list = find(u"connectionsScroll"_s);
        if (QQuickItem *focused = m_window->activeFocusItem(); focused && list->isAncestorOf(focused)) {
            const QRectF shown = focused->mapRectToItem(list, focused->boundingRect());
            QVERIFY2(shown.top() >= 0 && shown.bottom() <= list->height(), qPrintable(focusedName()));
        }
        // Round again to More and on.
        for (int press = 0; press < 12 && !more->hasActiveFocus(); ++press)
            key(Qt::Key_Tab, Qt::NoModifier);
        QVERIFY(more->hasActiveFocus());
        key(Qt::Key_Tab, Qt::NoModifier);
        QVERIFY2(field->hasActiveFocus(), qPrintable(focusedName()));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void introductionAddsAProjectByTyping_data() { gallery_data(); }

    // The introduction's "Add a project" leaves the add field open with the keys in it, so what
    // the user types next is the project's name.
    void introductionAddsAProjectByTyping()
    {
        QFETCH(KitPalette::Scheme, scheme);
        model().setShowingIntro(true);
        QVERIFY(open(scheme));
        addAProjectFromTheIntroduction();

        QTRY_VERIFY(!overlay(QStringLiteral("introLayer")));
        QVERIFY(model().adding().showingAdd());
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = find(QStringLiteral("nameField"))) && field->hasActiveFocus());
        for (const char c : QByteArrayLiteral("acme"))
            QTest::keyClick(m_window.get(), c);
        QTRY_COMPARE(model().adding().addName(), QStringLiteral("acme"));
        QTRY_VERIFY(settled());
        save(QStringLiteral("panel-root-intro-add"), scheme);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    // The confirm layer answers through the queue, which takes the question down before its
    // action runs: a question the action asks shows next instead of being cleared with the first.
    void confirmActionThatAsksAgainKeepsTheNewQuestion()
    {
        QVERIFY(open());
        int ran = 0;
        ConfirmRequest second;
        second.title = QStringLiteral("Also remove its schedules?");
        second.confirmLabel = QStringLiteral("Remove");
        ConfirmRequest first;
        first.title = QStringLiteral("Remove Acme?");
        first.confirmLabel = QStringLiteral("Remove");
        first.action = [this, &ran, second] {
            ++ran;
            model().confirms().present(second);
        };
        model().confirms().present(first);
        QTRY_VERIFY(overlay(QStringLiteral("confirmLayer")));
        QQuickItem *layer = overlay(QStringLiteral("confirmLayer"));
        QTRY_COMPARE(layer->findChild<QQuickItem *>(QStringLiteral("confirmButton"))->opacity(), 1.0);
        click(layer->findChild<QQuickItem *>(QStringLiteral("confirmButton")));
        QCOMPARE(ran, 1);
        QVERIFY(model().confirms().current());
        QCOMPARE(model().confirms().current()->title, second.title);
        // The layer never lets go of its overlay: while `shown` holds, the overlay stays loaded,
        // and it comes back to full strength rather than fading out.
        QVERIFY(find(QStringLiteral("confirmLayer"))->property("shown").toBool());
        QVERIFY(overlay(QStringLiteral("confirmLayer")));
        QTRY_COMPARE(overlay(QStringLiteral("confirmLayer"))->parentItem()->opacity(), 1.0);
        QCOMPARE(overlay(QStringLiteral("confirmLayer"))->findChild<QQuickItem *>(QStringLiteral("title"))->property("text").toString(),
                 second.title);
    }

    // The answered question leaves with its words, not as a blank card: the panel keeps handing
    // the overlay what it showed while the queue is empty.
    void confirmLeavesWithItsWords()
    {
        QVERIFY(open());
        ConfirmRequest question;
        question.title = QStringLiteral("Remove Acme?");
        question.message = QStringLiteral("Its schedules go too.");
        question.confirmLabel = QStringLiteral("Remove");
        question.action = [] {};
        model().confirms().present(question);
        QTRY_VERIFY(overlay(QStringLiteral("confirmLayer")));
        QQuickItem *confirm = overlay(QStringLiteral("confirmLayer"))->findChild<QQuickItem *>(QStringLiteral("confirmButton"));
        QTRY_COMPARE(confirm->opacity(), 1.0);
        click(confirm);
        QVERIFY(!model().confirms().current());
        QQuickItem *leaving = overlay(QStringLiteral("confirmLayer"));
        QVERIFY(leaving);
        QCOMPARE(leaving->findChild<QQuickItem *>(QStringLiteral("title"))->property("text").toString(), question.title);
        QCOMPARE(leaving->findChild<QQuickItem *>(QStringLiteral("message"))->property("text").toString(), question.message);
        QCOMPARE(confirm->property("text").toString(), question.confirmLabel);
        QTRY_VERIFY(!overlay(QStringLiteral("confirmLayer")));
    }

    void overlayStacking_data()
    {
        QTest::addColumn<bool>("about");
        QTest::addColumn<bool>("intro");
        QTest::addColumn<QString>("sheetSubject"); // empty: no sheet
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("signIn");
        QTest::addColumn<QStringList>("drawn");
        const QString acme = QStringLiteral("webflow-acme");
        const QString claude = ClaudeCLI::claudeAuthKey();
        QTest::newRow("sign-in over the question over the sheet")
            << false << false << acme << true << true
            << QStringList{u"activityLayer"_s, u"confirmLayer"_s, u"signInLayer"_s};
        QTest::newRow("About over a sheet") << true << false << acme << false << false
                                            << QStringList{u"activityLayer"_s, u"aboutLayer"_s};
        QTest::newRow("the intro over About and a sheet it did not start")
            << true << true << acme << false << false
            << QStringList{u"activityLayer"_s, u"aboutLayer"_s, u"introLayer"_s};
        QTest::newRow("a Claude sign-in the intro started, lifted over it")
            << true << true << claude << false << false
            << QStringList{u"aboutLayer"_s, u"introLayer"_s, u"activityLayer"_s};
        QTest::newRow("the question and the sign-in still over a lifted sheet")
            << false << true << claude << true << true
            << QStringList{u"introLayer"_s, u"activityLayer"_s, u"confirmLayer"_s, u"signInLayer"_s};
        QTest::newRow("the same sign-in without the intro stays at the bottom")
            << true << false << claude << false << false << QStringList{u"activityLayer"_s, u"aboutLayer"_s};
    }

    // The order the window draws its overlays in, for the requests that are up at once.
    void overlayStacking()
    {
        QFETCH(bool, about);
        QFETCH(bool, intro);
        QFETCH(QString, sheetSubject);
        QFETCH(bool, confirm);
        QFETCH(bool, signIn);
        QFETCH(QStringList, drawn);
        QVERIFY(open());
        if (!sheetSubject.isEmpty())
            (void)model().activity().open(ActivitySheet::Kind::authorizing, QStringLiteral("Signing in"), sheetSubject,
                                          QStringLiteral("A browser opens."));
        m_state->setShowingAbout(about);
        model().setShowingIntro(intro);
        if (confirm) {
            ConfirmRequest question;
            question.title = QStringLiteral("Remove Acme?");
            question.confirmLabel = QStringLiteral("Remove");
            model().confirms().present(question);
        }
        if (signIn)
            model().cloud().requestSignIn(QStringLiteral("Sign in to schedule publishes."), [] {});
        QTRY_COMPARE(stacking(), drawn);
        // Every layer lies over the panel's column, and the toast and the rim over every layer.
        for (const QString &layer : drawn) {
            QVERIFY(find(layer)->z() > find(QStringLiteral("panelColumn"))->z());
            QVERIFY(find(layer)->z() < find(QStringLiteral("toast"))->parentItem()->z());
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    // "Quit App" in the header's More menu, clicked with the mouse, asks the owner to end the
    // application.
    void quitFromTheMoreMenu()
    {
        QVERIFY(open());
        QSignalSpy quit(m_state.get(), &PanelState::quitRequested);
        click(find(QStringLiteral("moreButton")));
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = menuEntry(QStringLiteral("Quit App"))) && row->isVisible() && row->height() > 0);
        // The popup lays out and fades in after it opens.
        QTRY_VERIFY(row->mapToScene({0, 0}).y() > find(QStringLiteral("moreButton"))->mapToScene({0, 0}).y());
        QVERIFY(quit.isEmpty());
        click(row);
        QCOMPARE(quit.size(), 1);
    }

    void chevronStroke_data()
    {
        QTest::addColumn<double>("bend");
        QTest::addColumn<QRect>("ink");
        // A 60 by 36 frame at (20, 20) stroked 8 wide: the round caps and the join reach 4
        // beyond the three points, which lie on the frame's edges.
        QTest::newRow("down: ends at the top corners, tip on the bottom edge") << 1.0 << QRect(QPoint(16, 16), QPoint(84, 60));
        QTest::newRow("up: ends at the bottom corners, tip on the top edge") << -1.0 << QRect(QPoint(16, 16), QPoint(84, 60));
        QTest::newRow("flat through the middle") << 0.0 << QRect(QPoint(16, 34), QPoint(84, 42));
        QTest::newRow("half bent") << 0.5 << QRect(QPoint(16, 25), QPoint(84, 51));
    }

    // The chevron fills its frame: the ends sit on its left and right edges and the bend spans
    // its whole height, with the stroke reaching past them rather than being cut or shrunk.
    void chevronStroke()
    {
        QFETCH(double, bend);
        QFETCH(QRect, ink);
        QQuickWindow window;
        window.setColor(Qt::white);
        window.resize(120, 90);
        MorphingChevron chevron(window.contentItem());
        chevron.setPosition({20, 20});
        chevron.setSize({60, 36});
        chevron.setLineWidth(8);
        chevron.setBend(bend);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grabWindow();
        QRect drawn;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    drawn |= QRect(x, y, 1, 1);
            }
        }
        // Anti-aliased edges: a pixel either way.
        QVERIFY2(qAbs(drawn.left() - ink.left()) <= 1 && qAbs(drawn.right() + 1 - ink.right()) <= 1
                     && qAbs(drawn.top() - ink.top()) <= 1 && qAbs(drawn.bottom() + 1 - ink.bottom()) <= 1,
                 qPrintable(QStringLiteral("ink from (%1, %2) to (%3, %4)")
                                .arg(drawn.left())
                                .arg(drawn.top())
                                .arg(drawn.right() + 1)
                                .arg(drawn.bottom() + 1)));
    }

    void headerAndTabList()
    {
        QVERIFY(open(KitPalette::Scheme::Light, true));
        QVERIFY(find(QStringLiteral("prodBadge"))->isVisible());
        QCOMPARE(find(QStringLiteral("viewTitle"))->property("text").toString(), QStringLiteral("Connections"));
        auto *chevron = qobject_cast<MorphingChevron *>(find(QStringLiteral("chevron")));
        QVERIFY(chevron);
        QCOMPARE(chevron->bend(), 1.0);
        QCOMPARE(QSizeF(chevron->width(), chevron->height()), QSizeF(7.5, 4.5));
        QCOMPARE(chevron->lineWidth(), 1.4);
        // Never opened, the list's rows are not made: the panel's first showing makes only what shows.
        QVERIFY(!find(QStringLiteral("pickerRow1")));
        click(find(QStringLiteral("viewSwitch")));
        QVERIFY(m_state->showingTabs());
        QTRY_COMPARE(chevron->bend(), -1.0);
        QTRY_VERIFY(find(QStringLiteral("contentCard"))->y() > 0);
        QQuickItem *row = find(QStringLiteral("pickerRow1"));
        QVERIFY(row->isEnabled());
        QTRY_VERIFY(find(QStringLiteral("pickerMask"))->height() >= row->y() + row->height());
        click(row);
        QCOMPARE(m_state->activeTab(), Tab::scheduledPublishing);
        QVERIFY(!m_state->showingTabs());
        // Closed, the list takes no clicks.
        QVERIFY(!row->isEnabled());
        QCOMPARE(find(QStringLiteral("viewTitle"))->property("text").toString(), QStringLiteral("Scheduled Publishing"));
        QTRY_COMPARE(chevron->bend(), 1.0);
        // A press on the content card closes an open list.
        m_state->setShowingTabs(true);
        QTRY_VERIFY(find(QStringLiteral("contentCard"))->y() > 0);
        click(find(QStringLiteral("contentCard")));
        QVERIFY(!m_state->showingTabs());
    }

    // The view switch's tip gives way to the tab list it opens, whose first row it would cover.
    void switchTipHidesWhenTheListOpens()
    {
        QVERIFY(open());
        QQuickItem *viewSwitch = find(QStringLiteral("viewSwitch"));
        QVERIFY(viewSwitch);
        const QPoint centre = viewSwitch->mapToScene({viewSwitch->width() / 2, viewSwitch->height() / 2}).toPoint();
        const auto away = qScopeGuard([this] { QTest::mouseMove(m_window.get(), QPoint(-20, -20)); });
        QTest::mouseMove(m_window.get(), centre);
        QObject *tip = nullptr;
        QTRY_VERIFY((tip = viewSwitch->findChild<QObject *>(QStringLiteral("hoverTip"))));
        QTRY_VERIFY(tip->property("visible").toBool());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre);
        QVERIFY(m_state->showingTabs());
        QTRY_VERIFY(!tip->property("visible").toBool());
    }

    // Assistive technology presses the view switch as the pointer clicks it.
    void viewSwitchTakesAnAccessiblePress()
    {
        QVERIFY(open());
        QAccessibleInterface *viewSwitch = QAccessible::queryAccessibleInterface(find(QStringLiteral("viewSwitch")));
        QVERIFY(viewSwitch && viewSwitch->actionInterface());
        viewSwitch->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(m_state->showingTabs());
        viewSwitch->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!m_state->showingTabs());
    }

    void noBadgeWithoutProductionData()
    {
        QVERIFY(open());
        QVERIFY(!find(QStringLiteral("prodBadge"))->isVisible());
    }

    void toast()
    {
        QVERIFY(open());
        m_state->showCopiedToast(QStringLiteral("Copied diagnostics"));
        QTRY_VERIFY(find(QStringLiteral("toast"))->isVisible());
        QCOMPARE(find(QStringLiteral("toastText"))->property("text").toString(), QStringLiteral("Copied diagnostics"));
        m_rig->time.advance(3500ms);
        QTRY_VERIFY(!find(QStringLiteral("toast"))->isVisible());
    }

    void pointerComingOverARestingPanelWakesItOnce_data()
    {
        QTest::addColumn<std::optional<QPoint>>("leftAt");
        QTest::addColumn<QPoint>("comesAt");
        QTest::newRow("the first time over the panel") << std::optional<QPoint>() << QPoint(200, 300);
        QTest::newRow("back at another point") << std::optional<QPoint>(QPoint(100, 100)) << QPoint(200, 300);
        // The point the panel was last told of is where the pointer comes back.
        QTest::newRow("back where it left") << std::optional<QPoint>(QPoint(200, 300)) << QPoint(200, 300);
    }

    // A pointer coming over a resting panel wakes it, and it rests again the settle time after.
    void pointerComingOverARestingPanelWakesItOnce()
    {
        QFETCH(std::optional<QPoint>, leftAt);
        QFETCH(QPoint, comesAt);
        QCursor::setPos(QPoint(700, 500));
        QVERIFY(open());
        const auto away = qScopeGuard([this] { QTest::mouseMove(m_window.get(), QPoint(-20, -20)); });
        m_state->panelStart();
        QTRY_VERIFY(!model().isLoading() && !model().isRefreshing());
        QTRY_COMPARE(awakeParts(), QStringList{u"ShimmerField"_s});
        auto *field = qobject_cast<ClockedPaintedItem *>(find(QStringLiteral("shimmer")));
        QVERIFY(field);
        if (leftAt) {
            QTest::mouseMove(m_window.get(), *leftAt);
            const int hovered = m_state->hoverEpoch();
            QTest::mouseMove(m_window.get(), QPoint(-20, -20));
            QTRY_COMPARE(m_state->hoverEpoch(), hovered + 1);
        }
        m_rig->time.advance(PanelRest::settleTime);
        QVERIFY2(awakeParts().isEmpty(), qPrintable(awakeParts().join(", ")));

        QTest::mouseMove(m_window.get(), comesAt);
        QTRY_VERIFY(field->animating());
        m_rig->time.advance(PanelRest::settleTime - 1ms);
        QVERIFY(field->animating());
        m_rig->time.advance(1ms);
        QVERIFY2(awakeParts().isEmpty(), qPrintable(awakeParts().join(", ")));
    }

    void pointerLeavingClearsHover()
    {
        QVERIFY(open());
        QTest::mouseMove(m_window.get(), QPoint(200, 300));
        const int before = m_state->hoverEpoch();
        QTest::mouseMove(m_window.get(), QPoint(-20, -20));
        QTRY_COMPARE(m_state->hoverEpoch(), before + 1);
    }

    // A pill under the pointer forgets its hover when the panel gives up the key focus.
    void pillsForgetTheirHoverWithTheKey()
    {
        QVERIFY(open());
        const auto away = qScopeGuard([this] { QTest::mouseMove(m_window.get(), QPoint(-20, -20)); });
        QQuickItem *pill = find(QStringLiteral("addNewButton"));
        QVERIFY(pill);
        QTest::mouseMove(m_window.get(), pill->mapToScene({pill->width() / 2, pill->height() / 2}).toPoint());
        QTRY_VERIFY(pill->property("hovering").toBool());
        m_state->panelResignedKey();
        QVERIFY(!pill->property("hovering").toBool());
    }

    void searchFieldIsRinged_data() { gallery_data(); }

    // The search pill, which is what reads as the field, is ringed while the field has the keys;
    // Escape takes them away, and the ring with them.
    void searchFieldIsRinged()
    {
        QFETCH(KitPalette::Scheme, scheme);
        QVERIFY(open(scheme, true));
        QTRY_VERIFY(!model().isRefreshing());
        QTRY_VERIFY(settled());
        QQuickItem *field = find(QStringLiteral("searchField"));
        QVERIFY(field);
        const QQuickItem *ring = ItemTree::named(field->parentItem()->parentItem(), QStringLiteral("focusRing"));
        QVERIFY(ring);
        QVERIFY(!ring->isVisible());
        key(Qt::Key_F);
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(ring->isVisible());
        save(QStringLiteral("panel-root-search-focused"), scheme);
        key(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!field->hasActiveFocus());
        QVERIFY(!ring->isVisible());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void gallery_data()
    {
        QTest::addColumn<KitPalette::Scheme>("scheme");
        QTest::newRow("light") << KitPalette::Scheme::Light;
        QTest::newRow("dark") << KitPalette::Scheme::Dark;
    }

    // The whole panel, for a person to look at: the header with its badge and the Connections tab
    // on a first run; then Claude signed out with a connection listed, which puts a notice in the
    // banner column; then the tab list open over a toast.
    void gallery()
    {
        QFETCH(KitPalette::Scheme, scheme);
        QVERIFY(open(scheme, true));
        QTRY_VERIFY(!model().isRefreshing());
        QTRY_VERIFY(settled());
        save(QStringLiteral("panel-root"), scheme);

        model().setClaudeAuth(ClaudeCLI::AuthStatus::signedOut());
        model().setConnections({Connection{QStringLiteral("webflow-acme"), ModelRig::endpoint,
                                           ConnectionStatus::connected, std::nullopt}});
        QQuickItem *banner = nullptr;
        QTRY_VERIFY((banner = find(QStringLiteral("claudeSignedOutNotice"))) && banner->isVisible());
        QTRY_VERIFY(settled());
        QVERIFY(banner->isVisible());
        QVERIFY(banner->height() > 0);
        save(QStringLiteral("panel-root-with-banner"), scheme);

        m_state->setShowingTabs(true);
        m_state->showCopiedToast(QStringLiteral("Copied diagnostics to the clipboard"));
        QQuickItem *card = find(QStringLiteral("contentCard"));
        QQuickItem *mask = find(QStringLiteral("pickerMask"));
        const qreal opened = mask->parentItem()->property("pickerHeight").toReal();
        QVERIFY(opened > 0);
        QTRY_VERIFY(card->y() == opened && mask->height() == opened);
        QTRY_COMPARE(find(QStringLiteral("toast"))->opacity(), 1.0);
        QTRY_VERIFY(settled());
        save(QStringLiteral("panel-root-tabs"), scheme);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }
};

QTEST_MAIN(tst_PanelRoot)
#include "tst_PanelRoot.moc"
