// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit
import Quorvane.Panel

// A project card in each MCP state and the card of each kind of unmanaged entry, for a person to
// look at in both schemes.
Item {
    id: gallery

    required property QtObject fixture
    // The ids of the projects to show, one card each.
    required property var projects

    width: 780
    height: 980

    GlassPanelBackground {
        anchors.fill: parent
    }

    Column {
        x: 16
        y: 16
        width: 360
        spacing: 10

        Repeater {
            model: gallery.projects
            ProjectCard {
                required property string modelData
                width: parent.width
                // Read again on every change of the fixture, as a list row is.
                card: gallery.fixture.revision >= 0 ? gallery.fixture.card(modelData) : gallery.fixture.card(modelData)
                actions: gallery.fixture.actions
                desktop: gallery.fixture.desktop
            }
        }
    }

    Column {
        x: 400
        y: 16
        width: 364
        spacing: 10

        UnrecognizedCard {
            width: parent.width
            desktop: gallery.fixture.desktop
            name: "acme tools"
            url: "https://mcp.webflow.com/mcp"
            transport: "http"
            reason: "unsafeName"
        }
        UnrecognizedCard {
            width: parent.width
            desktop: gallery.fixture.desktop
            name: "filesystem"
            // Longer than the 120 characters the card shows.
            transport: "stdio: npx -y @acme/mcp-server-filesystem --api-key \u2039redacted\u203A --read-only "
                       + "/home/ada/sites/acme-studio/content/collections/blog-posts/drafts"
            reason: "transportNotHTTP"
        }
        UnrecognizedCard {
            width: parent.width
            desktop: gallery.fixture.desktop
            name: "webflow-legacy"
            url: "https://example.com/a/long/path/that/goes/on/past/its/two/lines/to/show/how/the/endpoint/line/is/cut/in/its/middle/mcp"
            reason: "unexpectedEndpoint"
            isBusy: true
        }
        UnrecognizedCard {
            width: parent.width
            desktop: gallery.fixture.desktop
            name: "webflow-acme"
            url: "https://mcp.webflow.com/mcp"
            reason: "localScopeShadow"
            folder: "/home/ada/sites/acme"
        }
        UnrecognizedCard {
            width: parent.width
            desktop: gallery.fixture.desktop
            name: "webflow-client"
            url: "https://mcp.webflow.com/mcp"
            reason: "projectScoped"
            folder: "/home/ada/clients/<b>client</b>"
        }
        UnrecognizedCard {
            width: parent.width
            desktop: gallery.fixture.desktop
            name: "tessavine-beta-acme"
            url: "https://mcp.webflow.com/mcp"
            reason: "foreignLane"
        }
    }
}
