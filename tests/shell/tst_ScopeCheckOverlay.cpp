// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelState.h"
#include "shell/PanelQmlModules.h"
#include "support/ItemTree.h"
#include "support/ModelRig.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The one server written into the registry below and later passed to the scope check, so the check
// runs on a connection the model knows.
const QString server = u"webflow-acme"_s;

} // namespace

// A connection's scope check over the whole panel brings up the activity overlay, with the
// check's log in its scrolling box.
class tst_ScopeCheckOverlay : public QObject
{
    Q_OBJECT

private slots:
    void scopeCheckShowsItsLogOverThePanel()
    {
        ModelRig rig;
        rig.writeRegistry(ModelRig::registry({server}));
        // Any call with "-p" gets back a stream holding one result event whose text is "done",
        // which gives the check output to write to its log.
        rig.claude.answer(u"-p"_s, {FakeClaude::streamJson({{{u"type"_s, u"result"_s}, {u"result"_s, u"done"_s}}}),
                                   {}, 0, false, std::nullopt});
        AppModel &model = rig.build();
        // The first refresh ends before the panel exists, so the busy and refreshing waits at the
        // end follow the scope check rather than start-up loading.
        QVERIFY(rig.refreshed());

        PanelState &panel = rig.panelState();
        QQmlEngine engine;
        model.attach(engine);
        QQmlComponent root(&engine, QUrl(u"qrc:/Quorvane/Shell/PanelRoot.qml"_s));
        QVERIFY2(root.isReady(), qPrintable(root.errorString()));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(root.createWithInitialProperties(
            {{u"model"_s, QVariant::fromValue(&model)}, {u"panel"_s, QVariant::fromValue(&panel)}})));
        // qobject_cast gives null when the root object is not a window; the component's error text
        // then explains the failure.
        QVERIFY2(window, qPrintable(root.errorString()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        model.authorizer().scope().verify(server);
        // The activity layer's "item" turns non-null once the overlay is loaded; QTRY polls
        // because the check runs after verify returns.
        QTRY_VERIFY(ItemTree::named(window->contentItem(), u"activityLayer"_s)->property("item").value<QQuickItem *>());
        QQuickItem *log = ItemTree::named(window->contentItem(), u"logText"_s);
        // Looked up only after the overlay exists; non-empty text shows the fake answer reached
        // the log.
        QTRY_VERIFY(log && log->isVisible() && !log->property("text").toString().isEmpty());
        QTRY_VERIFY(model.busy().isEmpty());
        // The window is destroyed before the last wait, so the wait also covers any refresh still
        // running when the panel goes.
        window.reset();
        QTRY_VERIFY(!model.isRefreshing());
    }
};

QTEST_MAIN(tst_ScopeCheckOverlay)
#include "tst_ScopeCheckOverlay.moc"
