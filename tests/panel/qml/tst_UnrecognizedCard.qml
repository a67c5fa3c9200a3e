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

        // The name and the endpoint can be selected with the mouse and copied as they read, the
        // joiners that keep an option whole left out.
        function test_selectable_data() {
            const url = "https://example.com/a/long/path/that/goes/on/past/its/two/lines/to/show/how/the/endpoint/"
                      + "line/is/cut/in/its/middle/mcp"
            return [
                { tag: "name", item: "displayName", properties: {}, shown: "webflow-acme-tools" },
                { tag: "endpoint", item: "endpoint", properties: {}, shown: "no URL, transport " + command },
                // Cut in its middle, the whole address is copied.
                { tag: "a cut endpoint", item: "endpoint", properties: { url: url, reason: "unexpectedEndpoint" },
                  shown: url }
            ]
        }

        function test_selectable(data) {
            const made = makeCard(data.properties)
            const glyphs = findChild(findChild(made.card, data.item), "glyphs")
            verify(glyphs.readOnly)
            compare(glyphs.textFormat, TextEdit.PlainText)
            const end = glyphs.positionToRectangle(glyphs.length)
            mouseDrag(glyphs, 1, glyphs.height / 4, end.x + end.width - 1, end.y + end.height / 2 - glyphs.height / 4)
            verify(glyphs.selectedText.length > 0)
            glyphs.selectAll()
            keyClick(Qt.Key_C, Qt.ControlModifier)
            compare(made.fixture.desktop.copies, [data.shown])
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
