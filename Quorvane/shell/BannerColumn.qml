// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit
import Quorvane.Onboarding

// The top of the Connections column, in a fixed order: the what's-new card, the notices (claude
// signed out, the claude command line, changes that may not be saved, a Webflow reset), then the
// Add New card. A notice shows while its condition holds and takes no space otherwise; it is made
// only then, and from its file, so a start with nothing to warn about neither loads nor makes any
// of them. The rows are stacked by bindings, not by a Column, which would place a notice made
// after it completed only at the next polish: the column has its height as soon as a notice is
// made, also as the list whose rows it stands above is made.
Item {
    id: column

    required property AppModel model
    required property PanelState panel
    // One set of decisions for the whole tab, so its rows and its empty state never disagree.
    required property ConnectionsTabState tabState
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(0, column.below(addNew, true) - 10)

    // Where the row after `row` starts: 10 under it while it shows and takes space. A notice let
    // go keeps its last height, so whether it shows is told apart.
    function below(row: Item, shows: bool): real {
        return shows && row.height > 0 ? row.y + row.height + 10 : row.y
    }

    // The release notes of the running version.
    FadeThenCollapse {
        id: whatsNew
        objectName: "whatsNewRow"
        width: column.width
        isPresented: column.tabState.showsWhatsNew
        source: "qrc:/Quorvane/Onboarding/ReleaseNotesCard.qml"
        properties: ({
            lines: Qt.binding(() => column.model.whatsNew),
            version: AboutContent.appVersion
        })
    }
    Connections {
        target: whatsNew.item
        function onDismiss() { column.model.dismissWhatsNew(); }
    }

    LazyLoader {
        id: signedOut
        y: column.below(whatsNew, true)
        width: column.width
        active: column.tabState.showsClaudeSignedOut
        file: Qt.resolvedUrl("ClaudeSignedOutNotice.qml")
        properties: ({tabState: column.tabState})
    }

    LazyLoader {
        id: cliNotice
        y: column.below(signedOut, signedOut.active)
        width: column.width
        active: column.tabState.showsCLINotice
        file: "qrc:/Quorvane/Kit/SmallCard.qml"
        properties: ({
            objectName: "claudeCLINotice",
            tone: SmallCardStyle.Warning,
            symbol: "exclamationmark.triangle.fill",
            heading: Qt.binding(() => column.tabState.cliNoticeHeading),
            detail: Qt.binding(() => column.tabState.cliNoticeDetail)
        })
    }

    LazyLoader {
        id: persistenceNotice
        y: column.below(cliNotice, cliNotice.active)
        width: column.width
        active: column.tabState.showsPersistenceIssue
        file: "qrc:/Quorvane/Kit/SmallCard.qml"
        properties: ({
            objectName: "persistenceNotice",
            tone: SmallCardStyle.Warning,
            symbol: "externaldrive.badge.exclamationmark",
            heading: "Changes may not be saved",
            detail: Qt.binding(() => column.model.persistenceIssue)
        })
    }

    LazyLoader {
        id: resetNotice
        y: column.below(persistenceNotice, persistenceNotice.active)
        width: column.width
        active: column.tabState.showsWebflowReset
        file: Qt.resolvedUrl("WebflowResetNotice.qml")
        properties: ({model: column.model})
    }

    FadeThenCollapse {
        id: addNew
        objectName: "addNewRow"
        y: column.below(resetNotice, resetNotice.active)
        width: column.width
        isPresented: column.model.adding.showingAdd
        source: Qt.resolvedUrl("AddNewCard.qml")
        properties: ({ model: column.model, panel: column.panel })
    }
}
