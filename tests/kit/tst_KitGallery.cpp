// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/IconLoader.h"
#include "kit/KitServices.h"
#include "support/ItemTree.h"
#include "support/ScreenshotWindow.h"
#include "support/WarningLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#ifdef QUORVANE_STATIC_QML_MODULES
// With statically linked QML modules the plugin is imported at link time, so `import Quorvane.Kit`
// resolves without loading a plugin library at run time.
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
#endif

// Every component loads without a QML warning, and the gallery of all of them renders in both
// schemes to PNG files in the build folder, for a person to look at.
class tst_KitGallery : public QObject
{
    Q_OBJECT

    WarningLog m_warnings;

private slots:
    // The log starts afresh before each test function and each data row, so each check below sees
    // only the messages of its own row.
    void init() { m_warnings.start(); }

    void cleanup() { m_warnings.stop(); }

    // One row per kit type; ConnectingPillWindow is included, and componentLoads only puts types
    // that are QQuickItems into a window.
    void componentLoads_data()
    {
        QTest::addColumn<QString>("component");
        for (const char *name :
             {"CircleIcon", "CircleIconButton", "ConnectingPillContent", "DialogButton", "DialogButtonRow", "DialogCheckbox",
              "DialogHeading", "DialogIcon", "DialogShell", "DialogSubheading", "EmptyState", "FadeThenCollapse", "GlassCard",
              "GlassPanelBackground", "GlassPillBackdrop", "GlassRim", "LargeIcon", "MicroIcon", "ModeToggleCard", "PillButton",
              "PillLabel", "PressablePill", "QuietCloseButton", "ReportButton", "ShimmerField", "SmallCard", "SmallCardLink",
              "Spinner", "TemplateIcon", "Wordmark", "ConnectingPillWindow"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void componentLoads()
    {
        QFETCH(QString, component);
        KitEngine kit;
        QQmlComponent type(&kit.engine);
        // The document is just the import and one type with default properties; the empty URL
        // gives it no base location.
        type.setData("import Quorvane.Kit\n" + component.toUtf8() + " {}\n", QUrl());
        // isReady() is false when the type cannot be resolved, and errorString() then says why.
        QVERIFY2(type.isReady(), qPrintable(type.errorString()));
        std::unique_ptr<QObject> object(type.create());
        QVERIFY(object);
        // Items are parented into a 400x300 window and a frame is grabbed, so their rendering runs
        // as well as their creation; objects that are not items are only created.
        if (auto *item = qobject_cast<QQuickItem *>(object.get())) {
            QQuickWindow window;
            window.resize(400, 300);
            item->setParentItem(window.contentItem());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(!window.grabWindow().isNull());
            // Unhooked before the window, local to this block, is destroyed; the item itself lives
            // on in object until the test ends.
            item->setParentItem(nullptr);
        }
        // Any QML warning from creating or rendering the component fails the row and prints the
        // collected text.
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    // Each engine draws from the loader its owner handed in; one handed nothing draws nothing
    // and says so.
    void iconsComeFromTheEnginesOwner()
    {
        // One folder holds icons/probe.svg, the other nothing, so only the loader over the first
        // can find the probe icon.
        QTemporaryDir withIcon;
        QTemporaryDir withoutIcon;
        QVERIFY(QDir(withIcon.path()).mkpath("icons"));
        QFile drawing(withIcon.filePath("icons/probe.svg"));
        QVERIFY(drawing.open(QIODevice::WriteOnly));
        const QByteArray square = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><path d='M2 2h12v12z'/></svg>";
        QVERIFY(drawing.write(square) == square.size());
        drawing.close();
        IconLoader found(withIcon.path());
        IconLoader missing(withoutIcon.path());
        // Creates a MicroIcon for "probe" in the given engine and reads its loaded property; a
        // failed creation also counts as not loaded.
        const auto loaded = [](QQmlEngine &engine) {
            QQmlComponent type(&engine);
            type.setData("import Quorvane.Kit\nMicroIcon { symbol: \"probe\" }\n", QUrl());
            const std::unique_ptr<QObject> icon(type.create());
            return icon && icon->property("loaded").toBool();
        };
        QQmlEngine first;
        // Each engine gets KitServices over its own loader; the returned object is not kept here.
        new KitServices(first, found);
        QQmlEngine second;
        new KitServices(second, missing);
        // The same QML document loads the icon in one engine and not in the other, so the lookup
        // follows the engine's loader.
        QVERIFY(loaded(first));
        QVERIFY(!loaded(second));
        // An icon missing from a loader produces no warning.
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));

        // An engine with no KitServices must fail to load the icon and log exactly one warning
        // that names KitServices.
        QQmlEngine unserved;
        QVERIFY(!loaded(unserved));
        QCOMPARE(m_warnings.messages().size(), 1);
        QVERIFY(m_warnings.messages().constFirst().contains("KitServices"));
        // Cleared so the expected warning is not left in the log.
        m_warnings.clear();
    }

    // A scene that cannot be drawn says why, in the words the failing check prints, and leaves
    // the window empty.
    void brokenSceneSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown type") << QByteArray("import Quorvane.Kit\nNoSuchCard {}\n")
                                      << "NoSuchCard is not a type";
        QTest::newRow("not an item") << QByteArray("import QtQml\nimport Quorvane.Kit\nQtObject {}\n")
                                     << "broken.qml is not an Item";
    }

    void brokenSceneSaysWhy()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, reason);
        KitEngine kit;
        ScreenshotWindow shot(kit.engine, KitPalette::Scheme::Dark);
        // The file URL gives the scene the name broken.qml, which the "not an Item" reason quotes.
        QVERIFY(!shot.load(qml, QUrl(QStringLiteral("file:///scenes/broken.qml"))));
        QVERIFY2(shot.errors().contains(reason), qPrintable(shot.errors()));
        // A failed load leaves no scene item and nothing under the window's content item.
        QVERIFY(!shot.item());
        QVERIFY(shot.window().contentItem()->childItems().isEmpty());
        // show() with no scene fails and replaces the errors with its own message.
        QVERIFY(!shot.show());
        QCOMPARE(shot.errors(), QStringLiteral("There is no scene to show."));
        // Cleared so whatever the failed load logged does not count against the test.
        m_warnings.clear();
    }

    void gallery_data()
    {
        QTest::addColumn<KitPalette::Scheme>("scheme");
        QTest::newRow("light") << KitPalette::Scheme::Light;
        QTest::newRow("dark") << KitPalette::Scheme::Dark;
    }

    void gallery()
    {
        QFETCH(KitPalette::Scheme, scheme);
        KitEngine kit;
        ScreenshotWindow shot(kit.engine, scheme);
        // KIT_QML_DIR is a string literal macro, joined at compile time to the scene's file name.
        QVERIFY2(shot.load(QUrl::fromLocalFile(QStringLiteral(KIT_QML_DIR "/Gallery.qml"))), qPrintable(shot.errors()));
        QVERIFY2(shot.show(), qPrintable(shot.errors()));
        // Each scheme row saves its picture under the stem "kit-gallery".
        QVERIFY2(shot.save(QStringLiteral("kit-gallery")), qPrintable(shot.errors()));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    // Six controls in each of the two schemes make twelve rows, each named after its control and
    // scheme.
    void focusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<KitPalette::Scheme>("scheme");
        for (const auto scheme : {KitPalette::Scheme::Light, KitPalette::Scheme::Dark}) {
            // Converted to Latin-1 so addRow's %s can take it.
            const QByteArray name = ScreenshotWindow::schemeName(scheme).toLatin1();
            for (const char *control : {"pill", "prominentPill", "circleButton", "checkbox", "cardLink", "modeSwitch"})
                QTest::addRow("%s, %s", control, name.constData()) << QString::fromLatin1(control) << scheme;
        }
    }

    // Tab walks the controls in order; the one it reaches shows its ring and the others none.
    void focusedControl()
    {
        QFETCH(QString, control);
        QFETCH(KitPalette::Scheme, scheme);
        KitEngine kit;
        ScreenshotWindow shot(kit.engine, scheme);
        QQuickItem *scene = shot.load(QUrl::fromLocalFile(QStringLiteral(KIT_QML_DIR "/FocusScene.qml")));
        QVERIFY2(scene, qPrintable(shot.errors()));
        QVERIFY2(shot.show(), qPrintable(shot.errors()));
        // The row's control name is looked up as a named item in the focus scene; a name the scene
        // lacks fails the row here.
        QQuickItem *focusable = ItemTree::named(scene, control);
        QVERIFY(focusable);
        // Presses Tab until the control has the focus, at most eight times, leaving room for more
        // tab stops than the six controls listed.
        for (int tabs = 0; tabs < 8 && !focusable->hasActiveFocus(); ++tabs)
            QTest::keyClick(&shot.window(), Qt::Key_Tab);
        QVERIFY(focusable->hasActiveFocus());
        const auto isRing = [](const QQuickItem *item) { return item->objectName() == QLatin1String("focusRing"); };
        // Exactly one visible focus ring may exist in the whole scene, and it must be the first
        // ring inside the focused control; value(0) yields null if the control has none, so the
        // comparison then fails.
        const QList<QQuickItem *> shown = ItemTree::all(scene, [&](const QQuickItem *item) { return isRing(item) && item->isVisible(); });
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.constFirst(), ItemTree::all(focusable, isRing).value(0));
        // Saved as kit-focus- followed by the control name.
        QVERIFY2(shot.save(QStringLiteral("kit-focus-") + control), qPrintable(shot.errors()));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }

    void menuInAPanelWideWindow_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("elides");
        QTest::addColumn<KitPalette::Scheme>("scheme");
        const QString ninety = QStringLiteral(
            "Gamma Brand Systems International Holdings Worldwide Extremely Long Client Name Limited Co");
        // Guards the row name: the sample title must be exactly 90 characters.
        QCOMPARE(ninety.size(), 90);
        for (const auto scheme : {KitPalette::Scheme::Light, KitPalette::Scheme::Dark}) {
            const QByteArray name = ScreenshotWindow::schemeName(scheme).toLatin1();
            QTest::addRow("short titles, %s", name.constData())
                << QStringLiteral("kit-menu-short-titles") << QStringLiteral("Beta Shop") << false << scheme;
            QTest::addRow("a 90-character title, %s", name.constData())
                << QStringLiteral("kit-menu-long-title") << ninety << true << scheme;
        }
    }

    // A menu opened from a pill in the 420-point panel stays inside the window and under its pill,
    // its right edge on the pill's; a title longer than the room is elided inside the menu.
    void menuInAPanelWideWindow()
    {
        QFETCH(QString, stem);
        QFETCH(QString, title);
        QFETCH(bool, elides);
        QFETCH(KitPalette::Scheme, scheme);
        KitEngine kit;
        ScreenshotWindow shot(kit.engine, scheme);
        // The scene's titles property is set at load to a short title followed by the row's title.
        QQuickItem *scene = shot.load(QUrl::fromLocalFile(QStringLiteral(KIT_QML_DIR "/MenuScene.qml")),
                                      {{QStringLiteral("titles"), QStringList{QStringLiteral("Acme Marketing"), title}}});
        QVERIFY2(scene, qPrintable(shot.errors()));
        QVERIFY2(shot.show(), qPrintable(shot.errors()));
        // The window is as wide as the panel, 420 points.
        QCOMPARE(shot.window().width(), 420);
        QQuickItem *button = ItemTree::named(scene, QStringLiteral("menuButton"));
        QVERIFY(button);
        // The pill's rectangle in scene coordinates; a click at its centre opens the menu.
        const QRectF pill(button->mapToScene({0, 0}), button->size());
        QTest::mouseClick(&shot.window(), Qt::LeftButton, {}, pill.center().toPoint());
        const auto isLabel = [](const QQuickItem *item) { return item->objectName() == QLatin1String("menuLabel"); };
        QList<QQuickItem *> labels;
        // The menu opens asynchronously, so this waits until both labels exist, storing them in
        // labels as it goes.
        QTRY_COMPARE((labels = ItemTree::all(shot.window().contentItem(), isLabel)).size(), 2);
        // The column lays its rows out once the menu is open.
        QTRY_VERIFY(labels[1]->mapToScene({0, 0}).y() > labels[0]->mapToScene({0, 0}).y());
        const QQuickItem *column = ItemTree::named(shot.window().contentItem(), QStringLiteral("menuColumn"));
        // The popup's item holds its background and its scrolling content.
        const QQuickItem *popup = column->parentItem()->parentItem()->parentItem();
        const QRectF menu(popup->mapToScene({0, 0}), popup->size());
        // Inside a 4-point margin of the 420-point window: left edge at 4 or more, right edge at
        // 416 or less.
        QVERIFY2(menu.left() >= 4 && menu.right() <= 416,
                 qPrintable(QStringLiteral("the menu from %1 to %2").arg(menu.left()).arg(menu.right())));
        QCOMPARE(menu.right(), pill.right());
        // The menu's top sits 4 points below the pill's bottom edge.
        QCOMPARE(menu.top(), pill.bottom() + 4);
        for (QQuickItem *label : labels) {
            const QRectF text(label->mapToScene({0, 0}), label->size());
            const QString shown = label->property("text").toString();
            QVERIFY2(text.left() >= menu.left() && text.right() <= menu.right(),
                     qPrintable(QStringLiteral("%1 from %2 to %3").arg(shown).arg(text.left()).arg(text.right())));
            const QQuickItem *glyphs = ItemTree::named(label, QStringLiteral("glyphs"));
            // Only the label showing the row's title may be truncated, and only in the long-title
            // rows; this relies on the label's text holding the whole title while its glyphs item
            // elides it.
            QCOMPARE(glyphs->property("truncated").toBool(), elides && shown == title);
        }
        // The menu hides the panel under it: its translucency would let the panel's text read
        // through, sharp, where a desktop's material would have blurred it.
        const int through = shot.showsThrough(menu.toAlignedRect().adjusted(10, 10, -10, -10));
        QVERIFY2(through == 0, qPrintable(QStringLiteral("%1 of the menu's pixels show what lies under it").arg(through)));
        QVERIFY2(shot.save(stem), qPrintable(shot.errors()));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.text()));
    }
};

// QTEST_MAIN creates the GUI application the windows in these tests need.
QTEST_MAIN(tst_KitGallery)
#include "tst_KitGallery.moc"
