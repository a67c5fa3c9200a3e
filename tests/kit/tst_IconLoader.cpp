// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/IconLoader.h"
#include "kit/TemplateIcon.h"
#include "platform/AppInfo.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QByteArray drawing = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M2 2h12v12z"/></svg>)";

[[nodiscard]] bool write(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(contents) == contents.size();
}

} // namespace

class tst_IconLoader : public QObject
{
    Q_OBJECT

    // The application's own bundle, as built.
    IconLoader m_bundle{resourceBundle().directory()};

private slots:
    // Every icon name the panel's views ask for has a drawing of our own.
    void everyMicroIconResolves_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList names{
            "arrow.clockwise", "arrow.left.arrow.right", "arrow.right.circle", "arrow.triangle.2.circlepath",
            "bell.badge", "book.circle.fill", "bubble.left.and.text.bubble.right", "calendar", "calendar-schedule",
            "checkmark", "checkmark.circle", "checkmark.circle.fill", "checkmark.icloud", "chevron.left",
            "chevron.right", "chevron.up.chevron.down", "circle.dotted", "circle.fill", "clock", "cloud-off",
            "cloud.slash", "doc.badge.minus", "doc.on.doc", "ellipsis", "exclamationmark.shield.fill",
            "exclamationmark.triangle.fill", "externaldrive.badge.exclamationmark", "folder.badge.questionmark",
            "gearshape", "globe-app-network", "incognito-mode", "info.circle", "keyboard", "large.padlock",
            "large.recycle-bin", "link", "lock.fill", "lock.open", "lock.shield", "magnifyingglass", "mail-send",
            "menubar-icon", "person.2", "person.crop.circle", "person.crop.circle.badge.exclamationmark",
            "person.crop.circle.fill", "plus.circle", "plus.circle.fill", "point.3.connected.trianglepath.dotted",
            "power-off", "questionmark.circle.fill", "recycle-bin", "shield.checkered", "smiley-drop", "smiley-happy",
            "sort.ascending", "sort.descending", "sparkles", "star", "tag", "tag-label", "time-history-off", "trash",
            "warning-triangle", "web", "webflow-logo", "xmark", "xmark.circle", "xmark.circle.fill"};
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyMicroIconResolves()
    {
        QFETCH(QString, name);
        QVERIFY(m_bundle.microIcon(name).has_value());
    }

    // The large icons of dialogs and empty states.
    void everyLargeIconResolves_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"arrow.left.arrow.right", "calendar-schedule", "cloud-off", "globe-app-network",
                                 "incognito-mode", "mail-send", "padlock", "power-off", "recycle-bin", "smiley-drop",
                                 "smiley-happy", "tag-label", "time-history-off", "warning-triangle", "webflow-logo"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyLargeIconResolves()
    {
        QFETCH(QString, name);
        QVERIFY(m_bundle.largeIcon(name).has_value());
    }

    void wordmarkResolves()
    {
        QVERIFY(m_bundle.wordmark().has_value());
    }

    // The wordmark is drawn 11 points high beside text: its letters must fill the drawing, or
    // the name shrinks to a few unreadable pixels.
    void wordmarkLettersFillTheDrawing()
    {
        const std::optional<QByteArray> drawing = m_bundle.wordmark();
        QVERIFY(drawing);
        const QSizeF natural = QSvgRenderer(*drawing).viewBoxF().size();
        QVERIFY(!natural.isEmpty());
        const QImage image = TemplateIcon::tinted(*drawing, natural.scaled(1000, 1000, Qt::KeepAspectRatio), Qt::black, 1);
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > 0)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        // Nearly every row and column of the drawing holds ink: no margin above, below or beside.
        QVERIFY2(ink.height() >= 0.95 * image.height() && ink.width() >= 0.95 * image.width(),
                 qPrintable(u"%1x%2 of ink in %3x%4"_s.arg(ink.width()).arg(ink.height()).arg(image.width()).arg(image.height())));
    }

    // The how-to card's icon: an open book lies wide in its circle. Two tall pages with a gap
    // between them read as a pause button.
    void bookIconLiesOpen()
    {
        const std::optional<QByteArray> drawing = m_bundle.microIcon(u"book.circle.fill"_s);
        QVERIFY(drawing);
        const QImage image = TemplateIcon::tinted(*drawing, QSizeF(160, 160), Qt::black, 1);
        // What the circle leaves uncovered, away from its rim, is the book.
        QRect book;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (std::hypot(x + 0.5 - 80, y + 0.5 - 80) < 60 && qAlpha(image.pixel(x, y)) < 128)
                    book |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!book.isEmpty());
        QVERIFY2(book.width() >= 1.25 * book.height(), qPrintable(u"%1x%2"_s.arg(book.width()).arg(book.height())));
    }

    void lookupOrder()
    {
        QTemporaryDir dir;
        QVERIFY(write(dir.filePath("icons/both.svg"), drawing));
        QVERIFY(write(dir.filePath("both.svg"), drawing + "<!-- top level -->"));
        QVERIFY(write(dir.filePath("top.svg"), drawing));
        QVERIFY(write(dir.filePath("large.big.svg"), drawing));
        IconLoader loader(dir.path());
        QCOMPARE(loader.microIcon("both"), std::optional<QByteArray>(drawing));
        QCOMPARE(loader.microIcon("top"), std::optional<QByteArray>(drawing));
        QCOMPARE(loader.largeIcon("big"), std::optional<QByteArray>(drawing));
        // The two sets are looked up under their own names.
        QVERIFY(!loader.microIcon("big"));
        QVERIFY(!loader.largeIcon("top"));
    }

    // Icons that show the same drawing share one parse of it, whatever names led to it; the
    // parse draws what the drawing shows.
    void aDrawingIsParsedOnceForEveryIconShowingIt()
    {
        QTemporaryDir dir;
        QVERIFY(write(dir.filePath("icons/one.svg"), drawing));
        QVERIFY(write(dir.filePath("alias.svg"), drawing));
        QVERIFY(write(dir.filePath("icons/other.svg"), drawing + "<!-- another -->"));
        IconLoader loader(dir.path());
        const std::shared_ptr<const ParsedDrawing> first = loader.parsed(*loader.microIcon("one"));
        QVERIFY(first);
        QCOMPARE(loader.parsed(*loader.microIcon("one")), first);
        QCOMPARE(loader.parsed(*loader.microIcon("alias")), first);
        QVERIFY(loader.parsed(*loader.microIcon("other")) != first);
        const QImage shared = TintedDrawing::render(*first, QSizeF(20, 20), Qt::black, 1);
        QCOMPARE(shared, TintedDrawing::render(ParsedDrawing(drawing), QSizeF(20, 20), Qt::black, 1));
    }

    // The check that a drawing reads as an image is the parse its icons draw from: a drawing is
    // parsed once, however many names lead to it and however often it is drawn. Each parse of
    // this drawing warns once about the fill it cannot resolve.
    void aDrawingIsParsedOnce()
    {
        const QByteArray warning = R"x(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M2 2h12v12z"/><rect width="1" height="1" fill="url(#nowhere)"/></svg>)x";
        QTemporaryDir dir;
        QVERIFY(write(dir.filePath("icons/one.svg"), warning));
        QVERIFY(write(dir.filePath("alias.svg"), warning));
        IconLoader loader(dir.path());
        const QRegularExpression unresolved(u"Could not resolve property: #nowhere"_s);
        QTest::ignoreMessage(QtWarningMsg, unresolved);
        QTest::failOnWarning(unresolved);
        for (const QString &name : {u"one"_s, u"alias"_s}) {
            const std::optional<QByteArray> found = loader.microIcon(name);
            QVERIFY(found);
            const QImage image = TintedDrawing::render(*loader.parsed(*found), QSizeF(16, 16), Qt::black, 1);
            QVERIFY(qAlpha(image.pixel(13, 4)) > 0);
        }
    }

    // A name is looked up once: a drawing added after a miss (or changed after a hit) is not seen
    // until the next launch.
    void resultsAreCached()
    {
        QTemporaryDir dir;
        QVERIFY(write(dir.filePath("icons/present.svg"), drawing));
        IconLoader loader(dir.path());
        QVERIFY(!loader.microIcon("missing"));
        QVERIFY(!loader.largeIcon("missing"));
        QVERIFY(!loader.wordmark());
        QVERIFY(loader.microIcon("present"));

        QVERIFY(write(dir.filePath("icons/missing.svg"), drawing));
        QVERIFY(write(dir.filePath("large.missing.svg"), drawing));
        QVERIFY(write(dir.filePath("velliscor-wordmark.svg"), drawing));
        QVERIFY(QFile::remove(dir.filePath("icons/present.svg")));
        QVERIFY(!loader.microIcon("missing"));
        QVERIFY(!loader.largeIcon("missing"));
        QVERIFY(!loader.wordmark());
        QCOMPARE(loader.microIcon("present"), std::optional<QByteArray>(drawing));
    }

    void unreadableDrawingIsMissing()
    {
        QTemporaryDir dir;
        QVERIFY(write(dir.filePath("icons/broken.svg"), "not an image"));
        QVERIFY(write(dir.filePath("broken.svg"), drawing));
        IconLoader loader(dir.path());
        // The first location found is read; when it does not read as an image the icon is missing.
        QVERIFY(!loader.microIcon("broken"));
    }
};

QTEST_MAIN(tst_IconLoader)
#include "tst_IconLoader.moc"
