// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtTest
import Quorvane.Panel
import PanelTest

Item {
    id: root
    width: 480
    height: 420

    Component { id: fixtureType; PanelFixture {} }
    Component { id: cardType; UnrecognizedCard { width: 364 } }

    TestCase {
        name: "UnrecognizedCard"
        when: windowShown

        readonly property string command: "stdio: npx -y @acme/mcp-server --api-key \u2039redacted\u203A --log-level warn"

        function makeCard(properties) {
            const fixture = createTemporaryObject(fixtureType, root)
            const card = createTemporaryObject(cardType, root, Object.assign({
                name: "webflow-acme-tools", transport: this.command, reason: "transportNotHTTP",
                desktop: fixture.desktop, x: 10, y: 10
            }, properties))
            verify(card)
            waitForRendering(card)
            return { fixture: fixture, card: card }
        }

        // A drag from one laid-out character to another, as a user selects.
        function dragOver(glyphs, from, to) {
            const start = glyphs.positionToRectangle(from)
            const end = glyphs.positionToRectangle(to)
            mouseDrag(glyphs, start.x + 0.5, start.y + start.height / 2, end.x - start.x - 0.5,
                      end.y - start.y)
        }

        // The name and the endpoint can be selected with the mouse and copied. They show cut short
        // and with joiners that keep options whole, but what a drag makes the primary selection
        // (which a middle click pastes) and what Ctrl+C copies is the text as it is written, whole.
        function test_selectable_data() {
            const url = "https://example.com/a/long/path/that/goes/on/past/its/two/lines/to/show/how/the/endpoint/"
                      + "line/is/cut/in/its/middle/mcp"
            const longCommand = "stdio: npx -y @acme/mcp-server --allow-http --root /srv/sites/acme-studio/"
                              + "content/collections/blog-posts/drafts --log-level warn --port 8080"
            const longName = "webflow-" + "acme-studio-".repeat(11) + "tools"
            return [
                { tag: "name", item: "displayName", properties: {}, whole: "webflow-acme-tools" },
                { tag: "endpoint", item: "endpoint", properties: {}, whole: "no URL, transport " + command },
                // Cut in its middle, the whole address is copied.
                { tag: "a cut endpoint", item: "endpoint", properties: { url: url, reason: "unexpectedEndpoint" },
                  whole: url },
                // Cut after 120 characters and in its middle, the whole command is copied.
                { tag: "a long command", item: "endpoint", properties: { transport: longCommand },
                  whole: "no URL, transport " + longCommand },
                { tag: "a long name", item: "displayName", properties: { name: longName }, whole: longName }
            ]
        }

        function test_selectable(data) {
            const made = makeCard(data.properties)
            const glyphs = findChild(findChild(made.card, data.item), "glyphs")
            verify(glyphs.readOnly)
            compare(glyphs.textFormat, TextEdit.PlainText)
            if (data.whole.length > 120)
                verify(glyphs.text.length < data.whole.length && glyphs.text.indexOf("\u2026") > 0, glyphs.text)
            dragOver(glyphs, 0, glyphs.length)
            compare(glyphs.selectedText, glyphs.text)
            // Taken once the selecting event is done with, after Qt's own.
            tryVerify(() => made.fixture.desktop.selections[made.fixture.desktop.selections.length - 1] === data.whole)
            keyClick(Qt.Key_C, Qt.ControlModifier)
            compare(made.fixture.desktop.copies, [data.whole])
        }

        // An option dragged over on its own is selected as it is written, without the joiners that
        // hold it together on its line: pasted into a terminal, it is the option.
        function test_optionSelectedAsWritten() {
            const made = makeCard({ transport: "stdio: npx -y @acme/mcp-server --allow-http --port 8080" })
            const glyphs = findChild(findChild(made.card, "endpoint"), "glyphs")
            const laidOut = "-\u200D-\u200Dallow-\u200Dhttp"
            const from = glyphs.text.indexOf(laidOut)
            verify(from > 0, glyphs.text)
            dragOver(glyphs, from, from + laidOut.length)
            compare(glyphs.selectedText, laidOut)
            tryVerify(() => made.fixture.desktop.selections[made.fixture.desktop.selections.length - 1] === "--allow-http")
            keyClick(Qt.Key_C, Qt.ControlModifier)
            compare(made.fixture.desktop.copies, ["--allow-http"])
        }

        // A command's endpoint breaks between its arguments, never inside "--api-key", at every
        // width of the card that shows it whole.
        function test_commandBreaksBetweenArguments() {
            const made = makeCard({})
            const glyphs = findChild(findChild(made.card, "endpoint"), "glyphs")
            let broken = 0
            for (let width = 330; width <= 560; width += 2) {
                made.card.width = width
                const text = glyphs.text
                verify(text.indexOf("\u2026") < 0, width + ": " + text)
                verify(glyphs.lineCount <= 2, width + ": " + text)
                for (let at = 1; at < text.length; ++at) {
                    if (glyphs.positionToRectangle(at).y === glyphs.positionToRectangle(at - 1).y)
                        continue
                    compare(text.charAt(at - 1), " ", width + ": " + text.slice(0, at) + " | " + text.slice(at))
                    ++broken
                }
            }
            verify(broken > 0)
        }
    }
}
