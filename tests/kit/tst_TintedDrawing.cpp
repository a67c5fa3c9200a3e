// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/TintedDrawing.h"

#include <QTest>

namespace {

// A wide bar: 32 by 16, filled across its whole view box.
const QByteArray bar = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 16"><rect width="32" height="16"/></svg>)";

struct Request
{
    QSizeF box;
    QColor color;
    qreal scale;
};

} // namespace

Q_DECLARE_METATYPE(Request)

class tst_TintedDrawing : public QObject
{
    Q_OBJECT

private slots:
    // The image has the size, scale and colour asked for.
    void tintsAsAsked_data()
    {
        QTest::addColumn<Request>("request");
        QTest::newRow("red") << Request{QSizeF(32, 16), Qt::red, 1};
        QTest::newRow("half-transparent") << Request{QSizeF(32, 16), QColor(255, 0, 0, 128), 1};
        QTest::newRow("wider") << Request{QSizeF(64, 16), Qt::blue, 1};
        QTest::newRow("taller") << Request{QSizeF(32, 32), Qt::red, 1};
        QTest::newRow("twice the scale") << Request{QSizeF(32, 16), Qt::red, 2};
    }

    void tintsAsAsked()
    {
        QFETCH(Request, request);
        const QImage image = TintedDrawing::render(ParsedDrawing(bar), request.box, request.color, request.scale);
        QCOMPARE(image.size(), (request.box * request.scale).toSize());
        QCOMPARE(image.devicePixelRatio(), request.scale);
        const QPoint centre(image.width() / 2, image.height() / 2);
        QCOMPARE(image.pixelColor(centre).rgba(), request.color.rgba());
    }

    // A drawing shown by many icons tints each as it asks, whatever the others asked before: the
    // same image a drawing never asked for anything gives.
    void tintsAloneOfEarlierTints_data()
    {
        QTest::addColumn<QList<Request>>("before");
        QTest::addColumn<Request>("again");
        const Request red{QSizeF(32, 16), Qt::red, 1};
        const Request blue{QSizeF(32, 16), Qt::blue, 1};
        const Request green{QSizeF(32, 16), Qt::green, 1};
        QTest::newRow("the last") << QList<Request>{red} << red;
        QTest::newRow("the one before") << QList<Request>{red, blue} << red;
        QTest::newRow("asked for again since") << QList<Request>{red, blue, red, green} << red;
        QTest::newRow("two others since") << QList<Request>{red, blue, green} << red;
        QTest::newRow("another colour") << QList<Request>{red} << blue;
        QTest::newRow("half-transparent") << QList<Request>{red} << Request{red.box, QColor(255, 0, 0, 128), 1};
        QTest::newRow("another size") << QList<Request>{red} << Request{QSizeF(64, 32), Qt::red, 1};
        QTest::newRow("another scale") << QList<Request>{red} << Request{red.box, Qt::red, 2};
    }

    void tintsAloneOfEarlierTints()
    {
        QFETCH(QList<Request>, before);
        QFETCH(Request, again);
        const ParsedDrawing drawing(bar);
        for (const Request &request : before)
            (void)TintedDrawing::render(drawing, request.box, request.color, request.scale);
        const QImage image = TintedDrawing::render(drawing, again.box, again.color, again.scale);
        QCOMPARE(image, TintedDrawing::render(ParsedDrawing(bar), again.box, again.color, again.scale));
        QCOMPARE(image.devicePixelRatio(), again.scale);
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2).rgba(), again.color.rgba());
    }

    // The drawing keeps its aspect ratio in a box of another shape, centred, with nothing drawn
    // beside it; an unreadable drawing draws nothing and counts as square.
    void fitsTheBox_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<qreal>("aspectRatio");
        QTest::addColumn<QRect>("ink");
        QTest::newRow("same shape") << bar << QSizeF(32, 16) << 2.0 << QRect(0, 0, 32, 16);
        QTest::newRow("square box") << bar << QSizeF(32, 32) << 2.0 << QRect(0, 8, 32, 16);
        QTest::newRow("tall box") << bar << QSizeF(20, 40) << 2.0 << QRect(0, 15, 20, 10);
        QTest::newRow("flat box") << bar << QSizeF(64, 8) << 2.0 << QRect(24, 0, 16, 8);
        QTest::newRow("unreadable") << QByteArray("not an image") << QSizeF(16, 16) << 1.0 << QRect();
    }

    void fitsTheBox()
    {
        QFETCH(QByteArray, source);
        QFETCH(QSizeF, box);
        QFETCH(qreal, aspectRatio);
        QFETCH(QRect, ink);
        const ParsedDrawing drawing(source);
        QCOMPARE(drawing.aspectRatio(), aspectRatio);
        const QImage image = TintedDrawing::render(drawing, box, Qt::black, 1);
        QRect found;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) >= 128)
                    found |= QRect(x, y, 1, 1);
            }
        }
        QCOMPARE(found, ink);
    }
};

QTEST_MAIN(tst_TintedDrawing)
#include "tst_TintedDrawing.moc"
