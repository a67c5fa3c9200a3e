// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "PanelFixture.h"
#include "panel/ProjectCardController.h"
#include "support/ItemTree.h"
#include "support/ScreenshotWindow.h"
#include "support/WarningLog.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>

using namespace Qt::StringLiterals;

#ifdef QUORVANE_STATIC_QML_MODULES
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_PanelPlugin)
#endif

namespace {

/// A project in each MCP state, the busy one, one being removed and one with a long title; their
/// ids, in order.
QStringList addCards(PanelFixture &fixture)
{
    fixture.addSite("site-live", "Acme Marketing", "acme", {"webflow-live"});
    const QStringList projects{
        fixture.addProject("Unregistered Co", "webflow-unregistered"),
        fixture.addProject("Checking Ltd", "webflow-checking"),
        fixture.addProject("Acme", "webflow-live"),
        fixture.addProject("Degraded & Sons", "webflow-degraded"),
        fixture.addProject("Needs Auth Studio", "webflow-needs-auth",
                           "Claude needs you to sign in to Webflow again for this connection.", "connectMCP"),
        fixture.addProject("Unavailable GmbH", "webflow-unavailable"),
        fixture.addProject("Busy Agency", "webflow-busy"),
        fixture.addProject("Removed Ltd", "webflow-removed"),
        fixture.addProject("A project with a title far too long to fit on its card", "webflow-long",
                           "An issue without a suggested recovery wraps onto as many lines as it needs."),
    };
    fixture.setConnection("webflow-checking", "checking");
    fixture.setConnection("webflow-live", "connected");
    fixture.setConnection("webflow-degraded", "degraded");
    fixture.setConnection("webflow-needs-auth", "needsAuth");
    fixture.setConnection("webflow-unavailable", "failed");
    fixture.setConnection("webflow-busy", "connected");
    fixture.setConnection("webflow-long", "timedOut");
    fixture.setProperty("busy", QStringList{"webflow-busy"});
    // Its server already unregistered, the project not yet gone.
    fixture.setProperty("removing", QStringList{"webflow-removed"});
    return projects;
}

/// The cards over a fixture of their own, in a window of their own.
struct CardsScene
{
    explicit CardsScene(KitPalette::Scheme scheme)
        : projects(addCards(fixture))
        , shot(kit.engine, scheme)
    {
    }

    /// Loads the gallery and shows it; false with the reason in the window's errors().
    [[nodiscard]] bool show()
    {
        return shot.load(QUrl::fromLocalFile(QStringLiteral(PANEL_QML_DIR "/PanelGallery.qml")),
                         {{"fixture", QVariant::fromValue<QObject *>(&fixture)}, {"projects", projects}})
               && shot.show();
    }

    PanelFixture fixture;
    const QStringList projects;
    KitEngine kit;
    ScreenshotWindow shot;
};

/// The visible items of that name under @p root, in the order of the tree.
QList<QQuickItem *> visibleItems(QQuickItem *root, const QString &name)
{
    return ItemTree::all(root, [&name](const QQuickItem *item) { return item->objectName() == name && item->isVisible(); });
}

/// The box of the tooltip showing @p text anywhere in the window; null while none shows.
QQuickItem *shownTip(QQuickWindow &window, const QString &text)
{
    QQuickItem *shown = ItemTree::first(window.contentItem(), [&text](const QQuickItem *item) {
        return item->isVisible() && item->inherits("QQuickText") && item->property("text").toString() == text
            && item->parentItem() && item->parentItem()->inherits("QQuickPopupItem");
    });
    return shown ? shown->parentItem() : nullptr;
}

} // namespace

// The cards load without a QML warning and render in both schemes to PNG files in the build
// folder, for a person to look at: a project card in each MCP state and the six kinds of
// unmanaged entry.
class tst_PanelGallery : public QObject
{
    Q_OBJECT

    WarningLog m_warnings;

private slots:
    void init() { m_warnings.start(); }

    void cleanup() { m_warnings.stop(); }

    void gallery_data()
    {
        QTest::addColumn<KitPalette::Scheme>("scheme");
        QTest::newRow("light") << KitPalette::Scheme::Light;
        QTest::newRow("dark") << KitPalette::Scheme::Dark;
    }

    void gallery()
    {
        QFETCH(KitPalette::Scheme, scheme);
        CardsScene scene(scheme);
        QVERIFY2(scene.show(), qPrintable(scene.shot.errors()));
        PanelFixture &fixture = scene.fixture;
        ScreenshotWindow &shot = scene.shot;
        QVERIFY2(shot.save(QStringLiteral("panel-cards")), qPrintable(shot.errors()));

        // The inline rename fields, a title's and a server name's, with their drafts.
        QList<QQuickItem *> pending{shot.item()};
        QHash<QString, ProjectCardController *> cards;
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            for (ProjectCardController *card : item->findChildren<ProjectCardController *>(Qt::FindDirectChildrenOnly))
                cards.insert(card->title(), card);
            pending.append(item->childItems());
        }
        QVERIFY(cards.contains(u"Acme"_s) && cards.contains(u"Degraded & Sons"_s));
        cards.value(u"Acme"_s)->choose(int(CardMenu::Action::renameProject));
        cards.value(u"Degraded & Sons"_s)->choose(int(CardMenu::Action::renameMCP));
        fixture.actions()->confirmLast();
        QVERIFY2(shot.save(QStringLiteral("panel-cards-renaming")), qPrintable(shot.errors()));
        // The server name's field had the keyboard's focus and its ring; now the title's has them.
        QQuickItem *titleField = ItemTree::named(shot.item(), u"titleField"_s);
        QVERIFY(titleField);
        titleField->forceActiveFocus();
        QVERIFY2(shot.save(QStringLiteral("panel-cards-renaming-title")), qPrintable(shot.errors()));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    // An endpoint longer than its two lines is cut in its middle: both its start and its end show.
    void longEndpointKeepsBothEnds()
    {
        CardsScene scene(KitPalette::Scheme::Light);
        QVERIFY2(scene.show(), qPrintable(scene.shot.errors()));
        // Within the 120 characters the card keeps of an endpoint, and longer than two of its lines.
        const QString url = u"https://example.com/a/long/path/that/goes/on/past/its/two/lines/to/show/how/the/"
                            "endpoint/line/is/cut/in/its/middle/mcp"_s;
        QQuickItem *endpoint = ItemTree::first(scene.shot.item(), [&url](const QQuickItem *item) {
            return item->objectName() == u"endpoint"_s && item->property("text").toString() == url;
        });
        QVERIFY(endpoint);
        QQuickItem *glyphs = ItemTree::named(endpoint, u"glyphs"_s);
        QVERIFY(glyphs);
        const QString shown = glyphs->property("text").toString();
        const qsizetype mark = shown.indexOf(u'…');
        QVERIFY2(mark > 0, qPrintable(shown));
        QVERIFY(url.startsWith(shown.left(mark)));
        QVERIFY2(url.endsWith(shown.mid(mark + 1)) && shown.endsWith(u"/in/its/middle/mcp"_s), qPrintable(shown));
        QCOMPARE(glyphs->property("lineCount").toInt(), 2);
        QVERIFY(!glyphs->property("truncated").toBool());
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    // An entry's name and endpoint, selected, read in both schemes; its endpoint, a command longer
    // than the card shows, is selected as a whole.
    void selectedText()
    {
        QFETCH(KitPalette::Scheme, scheme);
        CardsScene scene(scheme);
        QVERIFY2(scene.show(), qPrintable(scene.shot.errors()));
        QQuickItem *card = ItemTree::first(scene.shot.item(), [](const QQuickItem *item) {
            return item->property("name").toString() == u"filesystem"_s;
        });
        QVERIFY(card);
        for (const QString &name : {u"displayName"_s, u"endpoint"_s}) {
            QQuickItem *glyphs = ItemTree::named(ItemTree::named(card, name), u"glyphs"_s);
            QVERIFY(glyphs);
            QVERIFY(QMetaObject::invokeMethod(glyphs, "selectAll"));
            QVERIFY(!glyphs->property("selectedText").toString().isEmpty());
        }
        const QString command = card->property("transport").toString();
        QVERIFY(command.size() > 120);
        QTRY_COMPARE(scene.fixture.desktop()->selections().value(1), u"no URL, transport "_s + command);
        QVERIFY2(scene.shot.save(u"panel-cards-selected"_s), qPrintable(scene.shot.errors()));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    void selectedText_data() { gallery_data(); }

    void tooltip_data()
    {
        QTest::addColumn<KitPalette::Scheme>("scheme");
        QTest::addColumn<QString>("item");
        // Which of the items of that name: the first (on the top card) or the last.
        QTest::addColumn<bool>("last");
        QTest::addColumn<QString>("text");
        // Whether the tip shows above the item; below it when the window leaves it no room above.
        QTest::addColumn<bool>("above");
        QTest::addColumn<QString>("picture");
        for (const auto &[name, scheme] : {std::pair{"light", KitPalette::Scheme::Light}, {"dark", KitPalette::Scheme::Dark}}) {
            QTest::addRow("%s: a card's gear", name)
                << scheme << u"gear"_s << true << u"Project settings"_s << true << u"gear"_s;
            QTest::addRow("%s: the top card's gear, no room above", name)
                << scheme << u"gear"_s << false << u"Project settings"_s << false << u"top-gear"_s;
            QTest::addRow("%s: a card's long title", name)
                << scheme << u"title"_s << true << u"A project with a title far too long to fit on its card"_s << true
                << u"title"_s;
            QTest::addRow("%s: an entry's trash, at the window's edge", name)
                << scheme << u"trash"_s << false << u"Remove from ~/.claude.json"_s << true << u"trash"_s;
        }
    }

    // A hovered item's tooltip comes only after its delay, with its text, centred 3 points above
    // the item (below it when there is no room above) and kept 6 points inside the window; it goes
    // when the pointer leaves.
    void tooltip()
    {
        QFETCH(KitPalette::Scheme, scheme);
        QFETCH(QString, item);
        QFETCH(bool, last);
        QFETCH(QString, text);
        QFETCH(bool, above);
        QFETCH(QString, picture);
        CardsScene scene(scheme);
        QVERIFY2(scene.show(), qPrintable(scene.shot.errors()));
        ScreenshotWindow &shot = scene.shot;
        const QList<QQuickItem *> named = visibleItems(shot.item(), item);
        QVERIFY(!named.isEmpty());
        QQuickItem *hovered = last ? named.last() : named.first();
        const QRectF itemBox = hovered->mapRectToScene(QRectF(0, 0, hovered->width(), hovered->height()));

        QTest::mouseMove(&shot.window(), {1, 1});
        QTest::mouseMove(&shot.window(), itemBox.center().toPoint());
        QVERIFY(!shownTip(shot.window(), text));
        QQuickItem *tip = nullptr;
        QTRY_VERIFY((tip = shownTip(shot.window(), text)));
        const QRectF tipBox = tip->mapRectToScene(QRectF(0, 0, tip->width(), tip->height()));
        const qreal centred = itemBox.center().x() - tipBox.width() / 2;
        QCOMPARE(tipBox.x(), std::clamp(centred, 6.0, shot.window().width() - 6 - tipBox.width()));
        if (above)
            QCOMPARE(tipBox.bottom(), itemBox.top() - 3);
        else
            QCOMPARE(tipBox.top(), itemBox.bottom() + 3);
        QVERIFY2(shot.save(u"panel-cards-tip-"_s + picture), qPrintable(shot.errors()));

        QTest::mouseMove(&shot.window(), {1, 1});
        QTRY_VERIFY(!shownTip(shot.window(), text));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }
};

QTEST_MAIN(tst_PanelGallery)
#include "tst_PanelGallery.moc"
