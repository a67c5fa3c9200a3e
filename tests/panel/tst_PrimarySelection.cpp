// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/DrawingCopy.h"
#include "support/ItemTree.h"
#include "support/ScreenshotWindow.h"
#include "support/XScreen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <memory>
#include <optional>

#ifdef QUORVANE_STATIC_QML_MODULES
Q_IMPORT_QML_PLUGIN(Quorvane_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorvane_PanelPlugin)
#endif

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Set in the environment of the copy of this program that selects, to the way it selects.
constexpr char kSelectBy[] = "QUORVANE_PRIMARY_SELECTION_BY";

// The ways a user takes text from the card, each a row.
const QString kOptionDragged = u"an option dragged over"_s;
const QString kCommandDragged = u"a command dragged over"_s;
const QString kNameClickedThrice = u"a name clicked three times"_s;
const QString kCutClickedTwice = u"a cut clicked twice"_s;
const QString kCommandCopied = u"a command copied with Ctrl+C"_s;
const QString kCommandSelectedAll = u"a command selected with Ctrl+A"_s;
const QString kCommandSelectedAllTwice = u"a command selected with Ctrl+A twice"_s;

// An unmanaged entry whose name runs past the 120 characters the card shows, and whose command
// holds options and runs past them too, so the card shows both cut.
const QString kName = u"webflow-"_s + u"acme-studio-"_s.repeated(11) + u"tools"_s;
const QString kCommand = u"stdio: npx -y @acme/mcp-server --allow-http --root /srv/sites/acme-studio/content/"
                         "collections/blog-posts/drafts --log-level warn --port 8080"_s;
const QString kEndpoint = u"no URL, transport "_s + kCommand;
// A command short enough to show whole, options and all.
const QString kShortCommand = u"stdio: npx -y @acme/mcp-server --allow-http --port 8080"_s;

const QByteArray kScene = R"(
import QtQuick
import Quorvane.Panel

Window {
    id: window
    property string name
    property string transport
    x: 0
    y: 0
    width: 420
    height: 220
    color: "white"

    SystemDesktop {
        id: desktop
    }
    UnrecognizedCard {
        x: 20
        y: 20
        width: 380
        name: window.name
        transport: window.transport
        reason: "transportNotHTTP"
        desktop: desktop
    }
}
)";

/// The text with the invisible characters named, for a message.
QString visible(const QString &text)
{
    QString shown;
    for (const QChar character : text) {
        if (character.category() == QChar::Other_Format)
            shown += u"<U+%1>"_s.arg(character.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else
            shown += character;
    }
    return shown;
}

/// Runs a tool against the display to its end, this program answering the display meanwhile (the
/// tool may ask it for a selection it holds); what the tool printed, nothing when it failed.
std::optional<QByteArray> runAnswering(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 30000)) {
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

/// Where on the screen the caret stands before the laid-out character at `position`, a pixel in
/// from it so that the press falls on that character, or `inward` pixels back for an end.
/// Counts the key presses its object receives.
struct KeyPresses : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::KeyPress ? 1 : 0;
        return false;
    }
};

/// Whether the event loop came round to a call posted now: the calls posted before it have run.
bool turnedOver()
{
    bool turned = false;
    QMetaObject::invokeMethod(qApp, [&turned] { turned = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&turned] { return turned; });
}

QStringList caretOnScreen(QQuickItem *glyphs, int position, qreal inward)
{
    QRectF caret;
    QMetaObject::invokeMethod(glyphs, "positionToRectangle", Q_RETURN_ARG(QRectF, caret), Q_ARG(int, position));
    const QPoint at = glyphs->mapToGlobal(QPointF(caret.x() + inward, caret.center().y())).toPoint();
    return {QString::number(at.x()), QString::number(at.y())};
}

/// The selecting copy: shows the card, takes its text one way with the real pointer and keys, and
/// reads back what the X server hands a paste. The verdict is the exit status (0 when it is the
/// text as written), the reason goes to standard error.
int selectAndPaste(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QString way = qEnvironmentVariable(kSelectBy);
    const bool byOption = way == kOptionDragged;
    KitEngine kit;
    QQmlComponent component(&kit.engine);
    component.setData(kScene, QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
        {{u"name"_s, kName}, {u"transport"_s, byOption ? kShortCommand : kCommand}})));
    if (!window) {
        std::fprintf(stderr, "the scene did not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "the window was never exposed\n");
        return 1;
    }
    const bool byName = way == kNameClickedThrice || way == kCutClickedTwice;
    QQuickItem *glyphs =
        ItemTree::named(ItemTree::named(window->contentItem(), byName ? u"displayName"_s : u"endpoint"_s), u"glyphs"_s);
    const QString laidOut = glyphs->property("text").toString();
    if (laidOut.contains(u'…') == byOption) {
        std::fprintf(stderr, "the card shows its text %s: %s\n", byOption ? "cut" : "whole", qPrintable(visible(laidOut)));
        return 1;
    }

    QStringList pointer;
    QString expected;
    if (byOption) {
        const QString option = u"-\u200D-\u200Dallow-\u200Dhttp"_s;
        const qsizetype from = laidOut.indexOf(option);
        if (from < 0) {
            std::fprintf(stderr, "the card shows no option held whole: %s\n", qPrintable(visible(laidOut)));
            return 1;
        }
        pointer = QStringList{u"mousemove"_s, u"--sync"_s} + caretOnScreen(glyphs, int(from), 1)
            + QStringList{u"mousedown"_s, u"1"_s, u"mousemove"_s, u"--sync"_s}
            + caretOnScreen(glyphs, int(from + option.size()), -1) + QStringList{u"mouseup"_s, u"1"_s};
        expected = u"--allow-http"_s;
    } else if (way == kCutClickedTwice) {
        pointer = QStringList{u"mousemove"_s, u"--sync"_s} + caretOnScreen(glyphs, int(laidOut.indexOf(u'…')), 2)
            + QStringList{u"click"_s, u"--repeat"_s, u"2"_s, u"--delay"_s, u"80"_s, u"1"_s};
    } else if (way == kNameClickedThrice) {
        pointer = QStringList{u"mousemove"_s, u"--sync"_s} + caretOnScreen(glyphs, 3, 1)
            + QStringList{u"click"_s, u"--repeat"_s, u"3"_s, u"--delay"_s, u"80"_s, u"1"_s};
        expected = kName;
    } else if (way == kCommandSelectedAll || way == kCommandSelectedAllTwice) {
        pointer = QStringList{u"mousemove"_s, u"--sync"_s} + caretOnScreen(glyphs, 0, 1)
            + QStringList{u"click"_s, u"1"_s, u"windowfocus"_s, u"--sync"_s, QString::number(window->winId()),
                          u"key"_s, u"--clearmodifiers"_s, u"ctrl+a"_s};
        expected = kEndpoint;
    } else {
        pointer = QStringList{u"mousemove"_s, u"--sync"_s} + caretOnScreen(glyphs, 0, 1)
            + QStringList{u"mousedown"_s, u"1"_s, u"mousemove"_s, u"--sync"_s}
            + caretOnScreen(glyphs, int(laidOut.size()), -1) + QStringList{u"mouseup"_s, u"1"_s};
        expected = kEndpoint;
    }
    if (!runAnswering(u"xdotool"_s, pointer)) {
        std::fprintf(stderr, "xdotool could not drive the pointer\n");
        return 1;
    }
    // The release has been handled once no button is down and the text shows a selection.
    if (!QTest::qWaitFor([glyphs] {
            return QGuiApplication::mouseButtons() == Qt::NoButton
                && !glyphs->property("selectedText").toString().isEmpty();
        })) {
        std::fprintf(stderr, "%s selected nothing\n", qPrintable(way));
        return 1;
    }

    if (way == kCommandSelectedAllTwice) {
        // Once the first has been answered, when all is selected already: the selection does not
        // change, yet Qt puts the laid-out characters on the primary selection again.
        KeyPresses presses;
        window->installEventFilter(&presses);
        if (!turnedOver() || !runAnswering(u"xdotool"_s, {u"key"_s, u"--clearmodifiers"_s, u"ctrl+a"_s})
            || !QTest::qWaitFor([&presses] { return presses.count > 0; }) || !turnedOver()) {
            std::fprintf(stderr, "the second Ctrl+A was not answered\n");
            return 1;
        }
    }

    QString selection = u"primary"_s;
    if (way == kCommandCopied) {
        selection = u"clipboard"_s;
        if (!runAnswering(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, QString::number(window->winId()), u"key"_s,
                                         u"--clearmodifiers"_s, u"ctrl+c"_s})
            || !QTest::qWaitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); })) {
            std::fprintf(stderr, "Ctrl+C copied nothing\n");
            return 1;
        }
    }
    const std::optional<QByteArray> pasted =
        runAnswering(u"xclip"_s, {u"-o"_s, u"-selection"_s, selection, u"-target"_s, u"UTF8_STRING"_s});
    if (!pasted) {
        std::fprintf(stderr, "xclip read no %s selection\n", qPrintable(selection));
        return 1;
    }
    const QString got = QString::fromUtf8(*pasted);
    bool right = got == expected;
    if (way == kCutClickedTwice) {
        // The word around the "…" of the cut: its characters, and in place of the "…" all it
        // stands for.
        const QString selected = glyphs->property("selectedText").toString();
        const qsizetype mark = selected.indexOf(u'…');
        right = mark >= 0 && got.size() > selected.size() && !got.contains(u'…') && kName.contains(got)
            && got.startsWith(selected.left(mark)) && got.endsWith(selected.mid(mark + 1));
        expected = u"\"%1\" with the characters its \"…\" stands for"_s.arg(selected);
    }
    if (!right) {
        std::fprintf(stderr, "%s: a paste of the %s selection gives\n  %s\nnot\n  %s\n", qPrintable(way),
                     qPrintable(selection), qPrintable(visible(got)), qPrintable(expected));
        return 1;
    }
    return 0;
}

} // namespace

// Text taken from an unmanaged entry's card as a user takes it on X: with the real pointer and
// keys, read back by another client as a middle click or a paste reads it. The card shows the text
// cut short, with joiners that keep options whole on their lines; what X hands on is the text as
// it is written, whole. The copy of this program that shows the card owns the selections, so it
// runs while the selection is read.
class tst_PrimarySelection : public QObject
{
    Q_OBJECT

    std::unique_ptr<XScreen> m_screen;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"xclip"_s).isEmpty())
            QSKIP("needs xclip to read the selections back (scripts/install-deps --tests installs it)");
        m_screen = std::make_unique<XScreen>();
        if (!m_screen->isUp())
            QSKIP("needs Xvfb and xdotool for a private X server");
    }

    void takenTextIsAsWritten_data()
    {
        QTest::addColumn<QString>("way");
        for (const QString &way : {kOptionDragged, kCommandDragged, kNameClickedThrice, kCutClickedTwice, kCommandCopied,
                                   kCommandSelectedAll, kCommandSelectedAllTwice})
            QTest::newRow(qPrintable(way)) << way;
    }

    void takenTextIsAsWritten()
    {
        QFETCH(QString, way);
        const DrawingCopy copy = DrawingCopy::run(m_screen->environment(), kSelectBy, way, 2min);
        QVERIFY2(copy.ended, copy.said.constData());
        QVERIFY2(copy.status == 0, copy.said.constData());
    }
};

int main(int argc, char **argv)
{
    return DrawingCopy::main<tst_PrimarySelection>(argc, argv, kSelectBy, selectAndPaste);
}

#include "tst_PrimarySelection.moc"
