// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import QtQuick.Controls
import QtTest
import Quorvane.Kit
import Quorvane.Panel
import PanelTest

Item {
    id: root
    width: 480
    height: 420

    Component { id: fixtureType; PanelFixture {} }
    Component { id: cardType; ProjectCard { width: 360 } }
    Component { id: plain; Text { font.pixelSize: 17 } }
    Component { id: signalSpy; SignalSpy {} }

    TestCase {
        name: "ProjectCard"
        when: windowShown

        function makeCard(title, status, issue) {
            const fixture = createTemporaryObject(fixtureType, root)
            const id = fixture.addProject(title, "webflow-acme", issue === undefined ? "" : issue)
            if (status !== "")
                fixture.setConnection("webflow-acme", status)
            // Read again on every change of the fixture, as a list row is.
            const card = createTemporaryObject(cardType, root, {
                card: Qt.binding(() => fixture.revision >= 0 ? fixture.card(id) : fixture.card(id)),
                actions: fixture.actions, desktop: fixture.desktop, x: 10, y: 10
            })
            verify(card)
            return { fixture: fixture, card: card }
        }

        // The live pill copies the sentence naming the server and the site, says so for its
        // interval, and a second copy starts the interval again.
        function test_livePillCopies() {
            const made = makeCard("Acme", "connected")
            const pill = findChild(made.card, "statusPill")
            compare(pill.face.label, "MCP Live")
            compare(made.card.controller.copyResetInterval, 1800)
            made.card.controller.copyResetInterval = 300
            mouseClick(pill)
            compare(made.fixture.desktop.copies, ["Use the webflow-acme Webflow MCP server to work on Acme."])
            compare(pill.face.label, "Copied!")
            compare(pill.face.icon, "checkmark.circle")
            wait(200)
            mouseClick(pill)
            wait(200)
            // 400 ms after the first copy, 200 after the second: still showing.
            compare(pill.face.label, "Copied!")
            compare(made.fixture.desktop.copies.length, 2)
            tryCompare(pill.face, "label", "MCP Live", 1000)
            compare(pill.face.icon, "circle.fill")
        }

        // The title comes from the user or a file: markup in it is shown as typed.
        function test_titleIsPlainText() {
            const made = makeCard("<b>x</b>", "")
            const title = findChild(made.card, "title")
            const glyphs = findChild(title, "glyphs")
            compare(glyphs.text, "<b>x</b>")
            compare(glyphs.textFormat, Text.PlainText)
            const bare = createTemporaryObject(plain, root, { text: "x" })
            verify(glyphs.implicitWidth > 3 * bare.implicitWidth)
        }

        // The box of an item in the card's coordinates.
        function boxOf(card, item) {
            const corner = item.mapToItem(card, 0, 0)
            return { x: corner.x, y: corner.y, right: corner.x + item.width, bottom: corner.y + item.height,
                     middle: corner.y + item.height / 2 }
        }

        function verifyWhole(what, value) {
            verify(Number.isInteger(value), what + " at " + value + ", off the pixel grid")
        }

        // The inline rename fields show their draft and what is typed, each on its own line, in
        // the title's room (the server name from the content's left edge), centred on the gear.
        function test_renameFieldsShowTheirText_data() {
            return [
                { tag: "title", action: 1, field: "titleField", draft: "Acme", inset: 2.5 },
                { tag: "server name", action: 2, field: "nameField", draft: "acme", inset: 0 }
            ]
        }

        function test_renameFieldsShowTheirText(data) {
            const made = makeCard("Acme", "connected")
            made.card.controller.choose(data.action)
            // Renaming the server asks first.
            if (made.fixture.actions.confirmCount > 0)
                made.fixture.actions.confirmLast()
            const field = findChild(made.card, data.field)
            tryVerify(() => field.visible && field.activeFocus)
            compare(field.text, data.draft)
            verify(field.height >= field.font.pixelSize, "the field has " + field.height + " of height")
            waitForRendering(made.card)
            // The server name's field stands after its prefix, in the row the card made.
            const editor = boxOf(made.card, data.field === "nameField" ? field.parent : field)
            const gear = boxOf(made.card, findChild(made.card, "gear"))
            compare(editor.x, made.card.padding + data.inset)
            compare(editor.right, gear.x - 8)
            verifyWhole("the field's top", editor.y)
            fuzzyCompare(editor.middle, gear.middle, 0.5)
            keyClick(Qt.Key_X)
            compare(field.text, data.draft + "x")
            made.card.controller.cancelEdit()
        }

        // A rename field has no frame of its own: its focus ring goes round all the text it holds
        // (the server name's fixed prefix too), standing apart from it, and stays on the card.
        function test_renameRingStandsApartFromTheText_data() {
            return [
                { tag: "title", action: 1, field: "titleField" },
                { tag: "server name", action: 2, field: "nameField" }
            ]
        }

        function test_renameRingStandsApartFromTheText(data) {
            const made = makeCard("Acme", "connected")
            made.card.controller.choose(data.action)
            if (made.fixture.actions.confirmCount > 0)
                made.fixture.actions.confirmLast()
            const field = findChild(made.card, data.field)
            tryVerify(() => field.visible && field.activeFocus)
            waitForRendering(made.card)
            const ring = findChild(field, "focusRing")
            verify(ring && ring.visible)
            const outer = boxOf(made.card, ring)
            const inner = { x: outer.x + ring.border.width, y: outer.y + ring.border.width,
                            right: outer.right - ring.border.width, bottom: outer.bottom - ring.border.width }
            // The text's own box: the field's from its padding on, as wide as what it holds.
            const fieldCorner = field.mapToItem(made.card, field.leftPadding, field.topPadding)
            const texts = [{ what: "the field's text", x: fieldCorner.x, y: fieldCorner.y,
                             right: fieldCorner.x + field.contentWidth, bottom: fieldCorner.y + field.contentHeight }]
            if (data.field === "nameField") {
                let prefix = null
                for (let i = 0; i < field.parent.children.length; ++i) {
                    if (field.parent.children[i].text === "webflow-")
                        prefix = field.parent.children[i]
                }
                verify(prefix)
                const box = boxOf(made.card, prefix)
                box.what = "the prefix"
                texts.push(box)
            }
            const gap = 3
            for (const text of texts) {
                const where = text.what + " " + JSON.stringify(text) + " in the ring " + JSON.stringify(inner)
                verify(inner.x <= text.x - gap && inner.right >= text.right + gap, where)
                verify(inner.y <= text.y - gap && inner.bottom >= text.bottom + gap, where)
            }
            verify(outer.x >= 0 && outer.right <= made.card.width, JSON.stringify(outer))
            made.card.controller.cancelEdit()
        }

        // The title's tooltip shows markup as typed too. It is made at the first hover.
        function test_titleTipIsPlainText() {
            const made = makeCard("<b>x</b>", "")
            const title = findChild(made.card, "title")
            const host = findChild(made.card, "titleTip")
            verify(host)
            mouseMove(title, 5, title.height / 2)
            tryVerify(() => findChild(host, "hoverTip") !== null)
            const tip = findChild(host, "hoverTip")
            tryCompare(tip, "visible", true)
            compare(tip.contentItem.text, "<b>x</b>")
            compare(tip.contentItem.textFormat, Text.PlainText)
            const bare = createTemporaryObject(plain, root, { text: "x", font: tip.font })
            verify(tip.contentItem.implicitWidth > 3 * bare.implicitWidth)
            mouseMove(root, 470, 410)
        }

        // Pointed at straight from outside the card, the gear shows its face: the card is hovered
        // while the pointer rests on the gear.
        function test_gearShowsUnderThePointer() {
            const made = makeCard("Acme", "connected")
            const gear = findChild(made.card, "gear")
            mouseMove(root, 1, 1)
            mouseMove(gear, gear.width / 2, gear.height / 2)
            tryCompare(gear, "opacity", 1)
            tryVerify(() => gear.contentItem.item !== null && gear.contentItem.item.visible)
            mouseMove(root, 1, 1)
        }

        // The gear opens the card's menu under it, right-aligned; a second press closes it; a
        // chosen entry runs its action.
        function test_gearMenu() {
            const made = makeCard("Acme", "connected")
            const gear = findChild(made.card, "gear")
            mouseMove(made.card, 20, 20)
            tryCompare(gear, "opacity", 1)
            mouseClick(gear)
            const menu = findChild(gear, "rightAlignedMenu")
            tryCompare(menu, "opened", true)
            const corner = menu.contentItem.parent.mapToItem(root, 0, 0)
            const gearCorner = gear.mapToItem(root, gear.width, gear.height)
            fuzzyCompare(corner.x + menu.width, gearCorner.x, 0.5)
            fuzzyCompare(corner.y, gearCorner.y + 4, 0.5)
            mouseClick(gear)
            tryCompare(menu, "opened", false)

            mouseClick(gear)
            tryCompare(menu, "opened", true)
            let verifyEntry = null
            const entries = findChildren(menu.contentItem, "menuEntry")
            for (const entry of entries) {
                if (entry.text === "Verify Site")
                    verifyEntry = entry
            }
            tryVerify(() => verifyEntry.mapToItem(root, 0, 0).y > corner.y + 30)
            mouseClick(verifyEntry)
            tryCompare(menu, "opened", false)
            compare(made.fixture.actions.calls, ["verifyScope(webflow-acme)"])
        }

        // The gear shows with the pointer over the card or the keyboard's focus on it; faded
        // out, its face is not drawn at all.
        function test_gearIsDrawnOnlyWhileSeen() {
            const made = makeCard("Acme", "connected")
            const gear = findChild(made.card, "gear")
            mouseMove(root, root.width - 1, root.height - 1)
            tryCompare(gear, "opacity", 0)
            verify(!gear.contentItem.visible)
            mouseMove(made.card, 20, 20)
            tryCompare(gear, "opacity", 1)
            verify(gear.contentItem.visible)
            mouseMove(root, root.width - 1, root.height - 1)
            tryCompare(gear.contentItem, "visible", false)
            gear.forceActiveFocus(Qt.TabFocusReason)
            verify(gear.activeFocus)
            tryCompare(gear, "opacity", 1)
            verify(gear.contentItem.visible)
        }

        // The pointer anywhere on the card shows its gear, on the card's edges as inside them.
        function test_gearShowsOverTheWholeCard_data() {
            return [
                { tag: "inside", x: 20, y: 20 },
                { tag: "top left corner", x: 4, y: 4 },
                { tag: "right edge", x: -4, y: 0.5 },
                { tag: "bottom edge", x: 0.5, y: -4 }
            ]
        }

        function test_gearShowsOverTheWholeCard(data) {
            const made = makeCard("Acme", "connected")
            const gear = findChild(made.card, "gear")
            mouseMove(root, root.width - 1, root.height - 1)
            tryCompare(gear, "opacity", 0)
            // Negative points count from the far edge, fractions are of the card's size.
            const along = (value, size) => value < 0 ? size + value : value < 1 ? value * size : value
            mouseMove(made.card, along(data.x, made.card.width), along(data.y, made.card.height))
            tryCompare(made.card, "hovering", true)
            tryCompare(gear, "opacity", 1)
        }

        // The gear's tooltip gives way to the menu it opened: opening upward near the panel's
        // bottom, the menu's last entry sits where the tooltip would.
        function test_gearTipGivesWayToItsMenu() {
            const made = makeCard("Acme", "connected")
            const gear = findChild(made.card, "gear")
            mouseMove(gear, gear.width / 2, gear.height / 2)
            tryVerify(() => findChild(gear, "hoverTip") !== null)
            const tip = findChild(gear, "hoverTip")
            tryCompare(tip, "visible", true)
            mouseClick(gear)
            const menu = findChild(gear, "rightAlignedMenu")
            tryCompare(menu, "opened", true)
            mouseMove(gear, gear.width / 2 + 1, gear.height / 2)
            tryVerify(() => gear.hovering)
            compare(tip.visible, false)
        }

        function findChildren(item, name) {
            let found = []
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === name)
                    found.push(child)
                found = found.concat(findChildren(child, name))
            }
            return found
        }

        // A resting card makes nothing under what it hides: whatever it shows only at times (the
        // gear's face, the rename fields, the issue row, tooltips and waiting dots) is made when
        // first shown, so that every card the panel makes costs little more than what is on
        // screen. The busy spinner, one item, is made with the card.
        function test_restingCardMakesNothingHidden_data() {
            return [
                { tag: "live", status: "connected" },
                { tag: "not registered", status: "" },
                { tag: "failed", status: "failed" }
            ]
        }

        function test_restingCardMakesNothingHidden(data) {
            const made = makeCard("Acme", data.status)
            mouseMove(root, root.width - 1, root.height - 1)
            waitForRendering(made.card)
            const hidden = []
            const pending = [made.card]
            while (pending.length > 0) {
                const item = pending.shift()
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (child.visible)
                        pending.push(child)
                    else if (child.children.length > 0)
                        hidden.push(child + " " + child.objectName)
                }
            }
            compare(hidden, [])
        }

        // The busy spinner shows at the right end of the pills' row while the project is busy,
        // and hides when it is done.
        function test_busySpinner() {
            const made = makeCard("Acme", "connected")
            const spinner = findChild(made.card, "busySpinner")
            verify(spinner)
            verify(!spinner.visible)
            made.fixture.busy = ["webflow-acme"]
            verify(spinner.visible)
            compare(spinner.width, 10)
            // Measured on its place in the row, not its corners: the spinner turns.
            const row = spinner.parent
            const pill = findChild(made.card, "statusPill")
            tryVerify(() => Math.abs(row.mapToItem(made.card, spinner.x + spinner.width, 0).x
                                     - (made.card.width - made.card.padding)) < 0.5)
            fuzzyCompare(row.mapToItem(made.card, 0, spinner.y + spinner.height / 2).y,
                         pill.mapToItem(made.card, 0, pill.height / 2).y, 0.5)
            made.fixture.busy = []
            verify(!spinner.visible)
            made.fixture.busy = ["webflow-acme"]
            verify(spinner.visible)
        }

        // While its project is removed, the card works on it: its server goes before the card
        // does, and meanwhile the card waits instead of offering to connect it again, to schedule
        // it or to open it; its disabled buttons show no tips.
        function test_removingCard() {
            const made = makeCard("Acme", "")
            const pill = findChild(made.card, "statusPill")
            const schedule = findChild(made.card, "schedulePill")
            const webflow = findChild(made.card, "webflowButton")
            const gear = findChild(made.card, "gear")
            const spinner = findChild(made.card, "busySpinner")
            const scheduled = createTemporaryObject(signalSpy, root, { target: made.card, signalName: "schedule" })
            compare(pill.face.label, "Connect to Claude")
            mouseMove(gear, gear.width / 2, gear.height / 2)
            tryCompare(findChild(gear, "gearTip"), "shown", true)
            made.fixture.removing = ["webflow-acme"]
            verify(spinner.visible)
            verify(pill.face.dots)
            verify(!findChild(pill, "tagLabel").visible)
            verify(!gear.enabled)
            for (const control of [pill, schedule, webflow]) {
                verify(!control.enabled, control.objectName)
                verify(control.opacity < 1, control.objectName)
            }
            verify(!findChild(gear, "gearTip").shown)
            mouseMove(webflow, webflow.width / 2, webflow.height / 2)
            verify(!findChild(webflow, "webflowTip").shown)
            mouseMove(gear, gear.width / 2, gear.height / 2)
            verify(!findChild(gear, "gearTip").shown)
            for (const control of [pill, schedule, webflow])
                mouseClick(control)
            compare(made.fixture.actions.calls, [])
            compare(made.fixture.actions.confirmCount, 0)
            compare(scheduled.count, 0)
        }

        // A card being removed offers nothing: its gear does not open, and a menu that showed as
        // the removal began closes.
        function test_removingCardOffersNoMenu() {
            const made = makeCard("Acme", "connected")
            const gear = findChild(made.card, "gear")
            mouseMove(made.card, 20, 20)
            tryCompare(gear, "opacity", 1)
            mouseClick(gear)
            const menu = findChild(gear, "rightAlignedMenu")
            tryCompare(menu, "opened", true)
            made.fixture.removing = ["webflow-acme"]
            tryCompare(menu, "opened", false)
            verify(!gear.enabled)
            mouseClick(gear)
            verify(!menu.opened)
            compare(made.fixture.actions.calls, [])
        }

                // Where the card's parts sit, each edge on a whole pixel: the title 2.5 in from the left
        // and a pixel above the centre of its row, cut short before the gear at the row's right
        // end; the issue's text 6 after its icon; the pills 6 apart from the left edge, 8 under
        // the row above; the busy spinner at the right end of their row, centred on them.
        function test_placement_data() {
            const longTitle = "A project with a title far too long to fit on its card"
            const issue = "An issue without a suggested recovery wraps onto as many lines as it needs."
            return [
                { tag: "short title", title: "Acme", issue: "", busy: false },
                { tag: "elided title", title: longTitle, issue: "", busy: false },
                { tag: "an issue", title: "Acme", issue: issue, busy: false },
                { tag: "busy", title: "Acme", issue: "", busy: true },
                { tag: "elided title, an issue, busy", title: longTitle, issue: issue, busy: true }
            ]
        }

        function test_placement(data) {
            const made = makeCard(data.title, "connected", data.issue)
            const card = made.card
            made.fixture.busy = data.busy ? ["webflow-acme"] : []
            waitForRendering(card)
            const left = card.padding
            const right = card.width - card.padding
            verifyWhole("the card's height", card.height)

            const title = findChild(card, "title")
            const titleBox = boxOf(card, title)
            const gear = boxOf(card, findChild(card, "gear"))
            compare(gear.y, card.padding)
            compare(gear.right, right)
            verifyWhole("the gear's left edge", gear.x)
            compare(titleBox.x, left + 2.5)
            compare(titleBox.right, gear.x - 8)
            verifyWhole("the title's top", titleBox.y)
            fuzzyCompare(titleBox.middle, gear.middle - 1, 0.5)
            compare(findChild(title, "glyphs").truncated, data.title.length > 30)
            let above = gear.bottom

            const issueText = findChild(card, "issueText")
            compare(issueText !== null, data.issue !== "")
            if (issueText) {
                const row = boxOf(card, findChild(card, "issueRow"))
                const text = boxOf(card, issueText)
                compare(row.y, above + 8)
                // After an icon 14 wide.
                compare(text.x, left + 14 + 6)
                compare(text.right, right)
                verifyWhole("the issue's text's top", text.y)
                verify(findChild(issueText, "glyphs").lineCount > 1)
                verifyWhole("the issue row's bottom", row.bottom)
                above = row.bottom
            }

            const statusPill = findChild(card, "statusPill")
            const pills = boxOf(card, statusPill.parent)
            const status = boxOf(card, statusPill)
            const schedule = boxOf(card, findChild(card, "schedulePill"))
            compare(pills.y, above + 8)
            compare(status.x, left)
            compare(schedule.x, status.right + 6)
            for (const [what, value] of [["the status pill's top", status.y], ["its right edge", status.right],
                                         ["the schedule pill's right edge", schedule.right]])
                verifyWhole(what, value)
            compare(status.middle, pills.middle)
            compare(card.height, pills.bottom + card.padding)

            const spinner = findChild(card, "busySpinner")
            compare(spinner.visible, data.busy)
            if (data.busy) {
                // Measured on its place in the row, not its corners: the spinner turns.
                const place = boxOf(card, spinner.parent)
                const x = place.x + spinner.x
                const y = place.y + spinner.y
                compare(x + spinner.width, right)
                verifyWhole("the spinner's left edge", x)
                verifyWhole("the spinner's top", y)
                fuzzyCompare(y + spinner.height / 2, status.middle, 0.5)
            }
        }

        // A pending server waits with dots and cannot be pressed while its check runs.
        function test_pendingPill() {
            const made = makeCard("Acme", "checking")
            const pill = findChild(made.card, "statusPill")
            verify(pill.face.dots)
            verify(!pill.enabled)
            fuzzyCompare(pill.opacity, 0.55, 0.001)
            const dots = findChild(pill, "checkingDots")
            verify(dots.pulsing)
            made.fixture.setConnection("webflow-acme", "missing")
            verify(pill.enabled)
            mouseClick(pill)
            compare(made.fixture.actions.calls, ["connectProject(webflow-acme, -, -)"])
            // The dots pulse while the status is not known, and stop once it is.
            made.fixture.setConnection("webflow-acme", "connected")
            verify(!dots.pulsing)
            verify(findChild(pill, "tagLabel").visible)
        }

        // A pill that knew its state waits with dots, as wide as they need, when a check starts.
        function test_restingPillStartsWaiting() {
            const made = makeCard("Acme", "connected")
            const pill = findChild(made.card, "statusPill")
            verify(findChild(pill, "tagLabel").visible)
            made.fixture.setConnection("webflow-acme", "checking")
            const dots = findChild(pill, "checkingDots")
            verify(dots)
            verify(dots.pulsing)
            verify(!findChild(pill, "tagLabel").visible)
            tryVerify(() => pill.width >= dots.width + pill.leftPadding + pill.rightPadding)
        }
    }
}
