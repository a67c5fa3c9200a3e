// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit
import Quorvane.Panel

// The panel window: its glass, the column of header, tab list and tab content, the overlays
// stacked above it in a fixed order, the toast, and the keyboard shortcuts.
Window {
    id: window

    required property AppModel model
    required property PanelState panel
    // The last values each overlay showed, kept while it fades out.
    property activitySheet lastSheet: model.activity.sheet
    property confirmRequest lastConfirm: model.confirms.confirm
    property signInRequest lastSignIn: model.cloud.signIn
    // A Claude sign-in started from the intro lifts its sheet above the intro, so its Cancel stays
    // in reach.
    readonly property bool activityRaised: introLayer.item ? introLayer.item.raisesActivity : false
    // The overlay that has the keys: the topmost of those that show.
    readonly property int keyOverlay: panel.keyOverlay(model.activity.hasSheet, panel.showingAbout, model.showingIntro,
                                                       model.confirms.hasConfirm, model.cloud.hasSignIn, activityRaised)

    title: "Quorvane"
    width: 420
    // Its host makes it shorter on a screen without room for it (PanelPlacement), and the tabs'
    // content scrolls in what is left.
    height: 600
    minimumWidth: 420
    maximumWidth: 420
    color: "transparent"

    // Every pill forgets its hover as the pointer leaves the panel.
    Connections {
        target: window.panel
        function onHoverEpochChanged() { KitEnvironment.pillHoverEpoch = window.panel.hoverEpoch; }
    }
    Connections {
        target: window.model.activity
        function onSheetChanged() {
            if (window.model.activity.hasSheet)
                window.lastSheet = window.model.activity.sheet;
        }
    }
    Connections {
        target: window.model.confirms
        function onConfirmChanged() {
            if (window.model.confirms.hasConfirm)
                window.lastConfirm = window.model.confirms.confirm;
        }
    }
    Connections {
        target: window.model.cloud
        function onSignInChanged() {
            if (window.model.cloud.hasSignIn)
                window.lastSignIn = window.model.cloud.signIn;
        }
    }

    Item {
        id: root
        objectName: "panelRoot"
        width: 420
        height: window.height
        anchors.centerIn: parent

        ShimmerTracker {
            id: shimmer
        }

        HoverHandler {
            // Qt Quick repeats the last hover after every frame that changed items, at the point
            // where the pointer already is. A bound position changes only when the pointer moves,
            // so such a hover calls no script; a handler of the point's change would run (and
            // allocate) at every frame while anything moves under a resting pointer.
            readonly property point position: point.position

            function moved(at) {
                shimmer.moved(at);
                window.panel.pointerMoved(at);
            }

            onPositionChanged: if (hovered) moved(position)
            // The hover comes before its point's change reaches the bound position: the point is
            // read here, so that the trackers are not told of where the pointer was last.
            onHoveredChanged: {
                if (hovered) {
                    moved(point.position);
                } else {
                    shimmer.left();
                    window.panel.pointerLeft();
                }
            }
        }

        PanelChrome {
            anchors.fill: parent
            model: window.model
            panel: window.panel
            tracker: shimmer
        }

        Column {
            id: column
            objectName: "panelColumn"
            anchors.fill: parent

            PanelHeader {
                id: header
                width: parent.width
                model: window.model
                panel: window.panel
            }

            // The tab list behind the content card, which slides down to uncover it.
            Item {
                width: parent.width
                height: parent.height - header.height

                TabPicker {
                    id: picker
                    width: parent.width
                    model: window.model
                    panel: window.panel
                }

                TabContentHost {
                    objectName: "contentCard"
                    x: 7
                    y: window.panel.showingTabs ? picker.pickerHeight : 0
                    width: parent.width - 14
                    height: parent.height - 7
                    model: window.model
                    panel: window.panel
                    Behavior on y {
                        enabled: !KitEnvironment.reduceMotion
                        NumberAnimation { duration: 380; easing.type: Easing.OutCubic }
                    }
                }
            }
        }

        // The overlays: a higher one covers the lower ones.
        OverlayLayer {
            id: activityLayer
            objectName: "activityLayer"
            z: window.panel.overlayLayer(PanelState.Overlay.activity, window.activityRaised)
            holdsKeys: window.keyOverlay === PanelState.Overlay.activity
            // Every check and sign-in brings it, so it stays made.
            kept: true
            shown: window.model.activity.hasSheet
            source: "qrc:/Quorvane/Panel/ActivityOverlay.qml"
            properties: ({
                sheet: Qt.binding(() => window.lastSheet),
                canReport: Qt.binding(() => window.panel.canReportActivity),
                canCancel: Qt.binding(() => window.panel.canCancelActivity),
                canRetry: Qt.binding(() => window.panel.canRetryActivity),
                reportState: Qt.binding(() => window.panel.reportState)
            })
            Connections {
                target: activityLayer.item
                function onReportRequested() { window.panel.reportActivity(); }
                function onCancelRequested() { window.panel.cancelActivity(); }
                function onRetryRequested() { window.panel.retryActivity(); }
                function onCloseRequested() { window.model.activity.closeActivity(); }
            }
        }
        OverlayLayer {
            id: aboutLayer
            objectName: "aboutLayer"
            z: window.panel.overlayLayer(PanelState.Overlay.about, window.activityRaised)
            holdsKeys: window.keyOverlay === PanelState.Overlay.about
            shown: window.panel.showingAbout
            source: "qrc:/Quorvane/Onboarding/AboutOverlay.qml"
            Connections {
                target: aboutLayer.item
                function onClose() { window.panel.showingAbout = false; }
            }
        }
        OverlayLayer {
            id: introLayer
            objectName: "introLayer"
            z: window.panel.overlayLayer(PanelState.Overlay.intro, window.activityRaised)
            holdsKeys: window.keyOverlay === PanelState.Overlay.intro
            shown: window.model.showingIntro
            source: "qrc:/Quorvane/Onboarding/IntroWizard.qml"
            properties: ({ model: introContext })
            AppIntroContext {
                id: introContext
                model: window.model
            }
            Connections {
                target: introLayer.item
                function onClose() { window.model.showingIntro = false; }
                function onAddFieldOpened() { window.panel.addFieldFocused = true; }
            }
        }
        OverlayLayer {
            id: confirmLayer
            objectName: "confirmLayer"
            z: window.panel.overlayLayer(PanelState.Overlay.confirm, window.activityRaised)
            holdsKeys: window.keyOverlay === PanelState.Overlay.confirm
            shown: window.model.confirms.hasConfirm
            source: "qrc:/Quorvane/Panel/ConfirmOverlay.qml"
            properties: ({ request: Qt.binding(() => window.lastConfirm) })
            // The queue answers: its confirm takes the question down before the action runs, so a
            // question the action asks is shown, not cleared.
            Connections {
                target: confirmLayer.item
                function onConfirmRequested() { window.model.confirms.confirmCurrent(); }
                function onDismissRequested() { window.model.confirms.dismissConfirm(); }
            }
        }
        OverlayLayer {
            id: signInLayer
            objectName: "signInLayer"
            z: window.panel.overlayLayer(PanelState.Overlay.signIn, window.activityRaised)
            holdsKeys: window.keyOverlay === PanelState.Overlay.signIn
            shown: window.model.cloud.hasSignIn
            source: "qrc:/Quorvane/Panel/SignInOverlay.qml"
            properties: ({
                request: Qt.binding(() => window.lastSignIn),
                account: window.model.account
            })
            Connections {
                target: signInLayer.item
                function onCancelRequested() { window.model.cloud.dismissSignIn(); }
                function onSignedIn() { window.model.cloud.finishSignIn(window.lastSignIn.id); }
            }
        }

        // The toast and the rim lie above every overlay.
        PanelToast {
            z: 100
            model: window.model
            panel: window.panel
        }

        // The rim inside the panel's edge, over everything.
        ContentCard {
            z: 101
            anchors.fill: parent
            radius: KitMetrics.panelRadius
            borderColor: PanelLook.border(KitEnvironment.scheme)
        }

        // The panel's shortcuts. Two enabled shortcuts on one sequence would both stay silent,
        // so each sequence is bound once here and gated by the state.
        Shortcut {
            sequence: "Ctrl+R"
            enabled: !window.model.isRefreshing
            onActivated: window.panel.refreshConnections()
        }
        Shortcut {
            sequence: "Ctrl+F"
            enabled: window.panel.canFocusSearch
            onActivated: window.panel.focusSearch()
        }
        Shortcut {
            sequence: "Ctrl+1"
            onActivated: window.panel.selectTab(1)
        }
        Shortcut {
            sequence: "Ctrl+2"
            onActivated: window.panel.selectTab(2)
        }
        Shortcut {
            sequence: "Ctrl+Tab"
            enabled: window.panel.canCycleTabs
            onActivated: window.panel.cycleTab(1)
        }
        Shortcut {
            // One sequence: Qt also tries a Backtab press as Shift+Tab, and on X11 one press of
            // Ctrl+Shift+Tab matches both this and Ctrl+Backtab, so binding those too would leave
            // the press ambiguous and silent.
            sequence: "Ctrl+Shift+Tab"
            enabled: window.panel.canCycleTabs
            onActivated: window.panel.cycleTab(-1)
        }
        Shortcut {
            sequence: "Ctrl+Q"
            onActivated: window.panel.quit()
        }
        Shortcut {
            sequence: "Ctrl+N"
            enabled: window.panel.canOpenNew
            onActivated: window.panel.openNew()
        }
        Shortcut {
            // Overlays answer Escape themselves.
            sequence: "Esc"
            enabled: window.panel.addFieldFocused && !window.panel.overlayShowing
            onActivated: window.panel.cancelAddField()
        }
    }
}
