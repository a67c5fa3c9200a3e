// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/ScreenshotWindow.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#ifdef QUORVANE_STATIC_QML_MODULES
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
#endif

// The spinner turns only while someone can see it: a turning spinner keeps the animation clock
// ticking, and with it the whole process, even in a window nobody shows.
class tst_Spinner : public QObject
{
    Q_OBJECT

private slots:
    void turnsOnlyWhileItsWindowShows_data()
    {
        QTest::addColumn<bool>("windowShown");
        QTest::addColumn<bool>("spinnerVisible");
        QTest::addColumn<bool>("turning");
        QTest::newRow("window never shown") << false << true << false;
        QTest::newRow("window shown") << true << true << true;
        QTest::newRow("spinner hidden in a shown window") << true << false << false;
    }

    void turnsOnlyWhileItsWindowShows()
    {
        QFETCH(bool, windowShown);
        QFETCH(bool, spinnerVisible);
        QFETCH(bool, turning);
        KitEngine kit;
        QQmlComponent type(&kit.engine);
        type.setData("import Quorvane.Kit\nSpinner {}\n", QUrl());
        QQuickWindow window;
        std::unique_ptr<QQuickItem> spinner(qobject_cast<QQuickItem *>(type.create()));
        QVERIFY2(spinner, qPrintable(type.errorString()));
        QObject *turn = nullptr;
        for (QObject *child : spinner->findChildren<QObject *>())
            if (QByteArray(child->metaObject()->className()).contains("RotationAnimator"))
                turn = child;
        QVERIFY(turn);
        spinner->setParentItem(window.contentItem());
        spinner->setVisible(spinnerVisible);
        window.setVisible(windowShown);
        QCOMPARE(turn->property("running").toBool(), turning);

        // Hiding the window stops it; showing it again turns it again.
        window.show();
        spinner->setVisible(true);
        QVERIFY(turn->property("running").toBool());
        window.hide();
        QVERIFY(!turn->property("running").toBool());
        window.show();
        QVERIFY(turn->property("running").toBool());
        spinner->setParentItem(nullptr);
    }
};

QTEST_MAIN(tst_Spinner)
#include "tst_Spinner.moc"
