// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Kit

// The connecting pill's window, showing the application's pill. Its owner makes it at the pill's
// first showing, handing the pill in as the required property, and calls `showAnew`.
ConnectingPillWindow {
    id: window

    required property ConnectingPill pill

    title: pill.title
    connected: pill.phase === ConnectingPill.Connected
    presented: pill.presented
    onCloseRequested: pill.closeByHand()

    // Every showing starts a fresh content view (so its hover starts false) and places the window
    // at the size that content gives it. The pill's showings call it, but for the one a window
    // made during it missed: its owner calls it then.
    function showAnew() {
        window.restart();
        window.pill.place(window);
    }

    Connections {
        target: window.pill
        function onShown() { window.showAnew(); }
    }
}
