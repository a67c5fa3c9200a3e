// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Shell
import Quorvane.Kit

// The Connections column's notice that Claude Code is signed out, with Sign in and Recheck.
SmallCard {
    id: notice

    required property ConnectionsTabState tabState

    objectName: "claudeSignedOutNotice"
    tone: SmallCardStyle.Warning
    symbol: "person.crop.circle.badge.exclamationmark"
    heading: "Claude Code is signed out"
    detail: "Scope checks can't run until it's signed in."
    footer: Component {
        Row {
            spacing: 6

            PillButton {
                objectName: "signInButton"
                variant: Pill.Prominent
                horizontal: 12
                text: "Sign in"
                enabled: !notice.tabState.signingIn
                onClicked: notice.tabState.signInToClaude()
            }
            PillButton {
                objectName: "recheckButton"
                variant: Pill.Light
                horizontal: 12
                text: "Recheck"
                onClicked: notice.tabState.recheckClaudeAuth()
            }
        }
    }
}
