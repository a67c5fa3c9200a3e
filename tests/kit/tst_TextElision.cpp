// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "kit/TextElision.h"

#include <QFont>
#include <QTest>
#include <QTextLayout>
#include <QTextOption>

namespace {

const QString kEndpoint = QStringLiteral("https://example.com/a/very/long/path/that/goes/on/and/on/past/the/end/of/"
                                         "its/second/line/to/show/where/the/endpoint/line/is/cut/mcp");

QFont monospace()
{
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(21);
    return font;
}

int lines(const QString &text, qreal width, QTextOption::WrapMode wrapMode)
{
    QTextLayout layout(text, monospace());
    QTextOption option;
    option.setWrapMode(wrapMode);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++count;
    }
    layout.endLayout();
    return count;
}

/// The width that holds this many characters of the monospaced font on a line.
qreal columns(int count)
{
    QTextLayout layout(QString(count, u'x'), monospace());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    const qreal width = line.naturalTextWidth();
    layout.endLayout();
    return width + 0.5;
}

} // namespace

class tst_TextElision : public QObject
{
    Q_OBJECT

private slots:
    void middle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("wrapMode");
        QTest::addColumn<bool>("cut");
        const int anywhere = QTextOption::WrapAnywhere;
        QTest::newRow("fits its two lines") << kEndpoint.left(70) << 40 << 2 << anywhere << false;
        QTest::newRow("fills its two lines exactly") << kEndpoint.left(80) << 40 << 2 << anywhere << false;
        QTest::newRow("one character over") << kEndpoint.left(81) << 40 << 2 << anywhere << true;
        QTest::newRow("three lines' worth") << kEndpoint << 40 << 2 << anywhere << true;
        QTest::newRow("one line") << kEndpoint << 40 << 1 << anywhere << true;
        QTest::newRow("words wrapped at their spaces")
            << QStringLiteral("no URL, transport with a long made-up name that keeps going past two lines of it")
            << 30 << 2 << int(QTextOption::WrapAtWordBoundaryOrAnywhere) << true;
        QTest::newRow("no width to fit in") << kEndpoint << 0 << 2 << anywhere << false;
    }

    // Text that does not fit keeps as much of its start and its end as fits, around a "…" in its
    // middle, and fills the lines it may take.
    void middle()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(int, lines);
        QFETCH(int, wrapMode);
        QFETCH(bool, cut);
        const qreal width = columns > 0 ? ::columns(columns) : 0;
        const auto wrap = QTextOption::WrapMode(wrapMode);
        const QString shown = TextElision::middle(text, monospace(), width, lines, wrapMode);
        if (!cut) {
            QCOMPARE(shown, text);
            return;
        }
        const qsizetype mark = shown.indexOf(u'…');
        QVERIFY2(mark > 0, qPrintable(shown));
        const QString head = shown.left(mark);
        const QString tail = shown.mid(mark + 1);
        QVERIFY(text.startsWith(head));
        QVERIFY(text.endsWith(tail));
        // Cut in the middle: the two ends differ by one character at most.
        QVERIFY2(qAbs(head.size() - tail.size()) <= 1, qPrintable(shown));
        QVERIFY2(::lines(shown, width, wrap) <= lines, qPrintable(shown));
        // One more character, on the side whose turn it is, would not fit.
        const QString longer = head.size() > tail.size() ? head + u'…' + text.right(tail.size() + 1)
                                                         : text.left(head.size() + 1) + u'…' + tail;
        QVERIFY2(::lines(longer, width, wrap) > lines, qPrintable(longer));
    }

    // A cut never splits what the reader sees as one character.
    void cutsBetweenCharacters()
    {
        const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
        QString text;
        for (int i = 0; i < 60; ++i)
            text += flag;
        const QString shown = TextElision::middle(text, monospace(), columns(20), 2, QTextOption::WrapAnywhere);
        const qsizetype mark = shown.indexOf(u'…');
        QVERIFY(mark > 0);
        QCOMPARE(mark % flag.size(), 0);
        QCOMPARE((shown.size() - mark - 1) % flag.size(), 0);
    }
};

QTEST_MAIN(tst_TextElision)
#include "tst_TextElision.moc"
