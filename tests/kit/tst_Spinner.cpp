// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/SpinnerFace.h"
#include "support/ScreenshotWindow.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#ifdef QUORVANE_STATIC_QML_MODULES
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
#endif

// The spinner turns only while someone can see it: a turning spinner keeps the animation clock
// ticking, and with it the whole process, even in a window nobody shows. Its face is eight dots
// around a circle, fading in clockwise from the top, painted as one picture.
class tst_Spinner : public QObject
{
    Q_OBJECT

private slots:
    void dotsRingTheFace_data()
    {
        QTest::addColumn<qreal>("side");
        QTest::newRow("a card's 10 points") << 10.0;
        QTest::newRow("the usual 11 points") << 11.0;
        QTest::newRow("a large 24 points") << 24.0;
    }

    // The dots touch the face's four edges at the top, right, bottom and left, go round clockwise
    // from the top and grow more opaque on the way, from a fifth to whole.
    void dotsRingTheFace()
    {
        QFETCH(qreal, side);
        const QList<SpinnerFace::Dot> dots = SpinnerFace::dots(side);
        QCOMPARE(dots.size(), 8);
        const qreal r = side / 10;
        for (const SpinnerFace::Dot &dot : dots) {
            QCOMPARE(dot.diameter, 2 * r);
            QVERIFY(dot.centre.x() - r >= -1e-9 && dot.centre.x() + r <= side + 1e-9);
            QVERIFY(dot.centre.y() - r >= -1e-9 && dot.centre.y() + r <= side + 1e-9);
        }
        QCOMPARE(dots[0].centre, QPointF(side / 2, r));
        QCOMPARE(dots[2].centre, QPointF(side - r, side / 2));
        QCOMPARE(dots[4].centre, QPointF(side / 2, side - r));
        QCOMPARE(dots[6].centre, QPointF(r, side / 2));
        // Clockwise on screen: the second dot lies right of the top one, and above the third.
        QVERIFY(dots[1].centre.x() > dots[0].centre.x() && dots[1].centre.y() < dots[2].centre.y());
        QCOMPARE(dots.first().opacity, 0.2);
        QCOMPARE(dots.last().opacity, 1.0);
        for (qsizetype i = 1; i < dots.size(); ++i)
            QVERIFY(dots[i].opacity > dots[i - 1].opacity);
    }

    // The face paints each dot in its colour at the dot's opacity, and nothing between them.
    void facePaintsTheDots()
    {
        SpinnerFace face;
        face.setSize({24, 24});
        face.setColor(QColor(20, 40, 200));
        QImage picture(24, 24, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            face.paint(&painter);
        }
        const QList<SpinnerFace::Dot> dots = SpinnerFace::dots(24);
        for (const SpinnerFace::Dot &dot : dots) {
            const QColor ink = picture.pixelColor(dot.centre.toPoint());
            QVERIFY2(qAbs(ink.alphaF() - dot.opacity) < 0.02, qPrintable(QString::number(ink.alphaF())));
            QVERIFY(qAbs(ink.blue() - 200) <= 3);
        }
        QCOMPARE(picture.pixelColor(12, 12).alpha(), 0);
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
    }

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
        // One item, however many dots: a spinner made when work starts costs little to make.
        QVERIFY(spinner->childItems().isEmpty());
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
