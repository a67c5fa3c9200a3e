// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit
import Quorvane.Onboarding

// The first-run introduction: one page per step under a header with the step's place, step dots
// and Back / Next / Done. Its pages follow the application model as it changes; the steps
// themselves are chosen once, when the introduction appears. Return moves on (and closes it on
// the last step); Escape leaves it up; a click beside it closes it.
DialogShell {
    id: wizard

    // What the introduction reads of the application and asks of it.
    required property IntroContext model
    // The activity sheet of a Claude sign-in, which a page here may have started, belongs above
    // the introduction while it is up: its Cancel and its outcome must stay in reach.
    readonly property bool raisesActivity: IntroPages.raisesActivity(wizard.model.hasActivitySheet,
                                                                     wizard.model.activitySubject)
    readonly property alias wizardState: steps
    readonly property bool claudeSignInRunning: IntroPages.claudeSignInRunning(wizard.model.busy)
    // What a step's page shows of the model, as it is now.
    function pageFor(step) {
        switch (step) {
        case IntroStep.SignIn:
            return IntroPages.claudePage(wizard.model.claudeAuthState, wizard.model.claudeAuthEmail);
        case IntroStep.Account:
            return IntroPages.accountPage(wizard.model.hasProfile, wizard.model.profileEmail,
                                          wizard.model.cloudSessionState);
        case IntroStep.AddProject:
            return IntroPages.addProjectPage();
        case IntroStep.UseInChat:
            return IntroPages.useInChatPage();
        }
        // The closing step.
        return IntroPages.getStartedPage(wizard.model.claudeAuthState);
    }

    // "Done", a click on the backdrop or "Add a project": the presenter takes the introduction away.
    signal close()
    // "Add a project" opened the add field: the presenter gives it the keys, so typing names the project.
    signal addFieldOpened()

    dialogWidth: DialogStyle.Wide
    dismissible: true
    dismissOnEscape: false
    blocking: false
    onDismissRequested: wizard.close()

    Keys.onReturnPressed: steps.goNext()
    Keys.onEnterPressed: steps.goNext()

    function perform(action) {
        // The introduction goes first, so the add field opens on an uncovered panel.
        if (action === IntroPages.AddProject)
            wizard.close();
        wizard.model.perform(action);
        if (action === IntroPages.AddProject)
            wizard.addFieldOpened();
    }

    IntroWizardState {
        id: steps
        onFinished: wizard.close()
    }

    Component.onCompleted: steps.begin(wizard.model.claudeAuthState, wizard.model.connectionCount)

    Item {
        width: parent.width
        height: 352

        Item {
            id: header
            objectName: "header"
            width: parent.width
            height: Math.max(stepIcon.height, stepTitle.implicitHeight, progress.implicitHeight)

            MicroIcon {
                id: stepIcon
                objectName: "stepIcon"
                y: Math.round((header.height - height) / 2)
                symbol: steps.symbol
                size: 15
                color: KitPalette.brand(KitEnvironment.scheme)
            }
            KitText {
                id: stepTitle
                objectName: "stepTitle"
                x: stepIcon.width + 8
                y: Math.round((header.height - height) / 2)
                text: steps.title
                size: 13
                weight: Font.DemiBold
                color: KitPalette.primaryLabel(KitEnvironment.scheme)
            }
            KitText {
                id: progress
                objectName: "progress"
                // On a whole point, as a row layout would put it.
                x: header.width - Math.ceil(implicitWidth)
                y: Math.round((header.height - height) / 2)
                text: steps.progress
                size: 11
                color: KitPalette.tertiaryLabel(KitEnvironment.scheme)
            }
        }

        // A page of its own for each step, so nothing of the last step's page (a pill's colour on
        // its way) carries over into the next.
        Item {
            id: pageHost
            y: header.height + 12
            width: parent.width
            height: childrenRect.height

            Repeater {
                model: [steps.step]

                delegate: Column {
                    id: pageColumn

                    required property int modelData
                    // Read from the delegate's own step, so a new page is right from its first frame.
                    readonly property introPage page: wizard.pageFor(modelData)

                    objectName: "page"
                    width: pageHost.width
                    spacing: 10

                    // Each step's page comes in quickly, without overshoot; reduced motion swaps it at once.
                    NumberAnimation on opacity {
                        running: !KitEnvironment.reduceMotion
                        from: 0.35
                        to: 1
                        duration: 180
                        easing.type: Easing.OutCubic
                    }

                    Row {
                        objectName: "statusRow"
                        visible: pageColumn.page.symbol !== ""
                        spacing: 6

                        MicroIcon {
                            objectName: "statusIcon"
                            symbol: pageColumn.page.symbol
                            size: 15
                            color: IntroPages.toneColor(pageColumn.page.tone, KitEnvironment.scheme)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        KitText {
                            objectName: "status"
                            text: pageColumn.page.status
                            size: 12
                            weight: Font.Medium
                            color: KitPalette.primaryLabel(KitEnvironment.scheme)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }

                    KitText {
                        objectName: "explanation"
                        width: pageColumn.width
                        text: pageColumn.page.explanation
                        size: 11
                        wrapMode: Text.Wrap
                        color: KitPalette.secondaryLabel(KitEnvironment.scheme)
                    }

                    Repeater {
                        objectName: "tips"
                        model: pageColumn.page.tips

                        delegate: Column {
                            required property introTip modelData

                            width: pageColumn.width
                            spacing: 2

                            KitText {
                                objectName: "tipHeading"
                                width: parent.width
                                text: modelData.heading
                                size: 11
                                weight: Font.DemiBold
                                wrapMode: Text.Wrap
                                color: KitPalette.primaryLabel(KitEnvironment.scheme)
                            }
                            KitText {
                                objectName: "tipBody"
                                width: parent.width
                                text: modelData.body
                                size: 11
                                wrapMode: Text.Wrap
                                color: KitPalette.secondaryLabel(KitEnvironment.scheme)
                            }
                        }
                    }

                    PillButton {
                        objectName: "pageButton"
                        visible: pageColumn.page.button !== ""
                        text: pageColumn.page.button
                        variant: pageColumn.page.prominent ? Pill.Prominent : Pill.Light
                        horizontal: 12
                        // One Claude sign-in at a time, whichever page started it.
                        enabled: !(pageColumn.page.action === IntroPages.SignInToClaude && wizard.claudeSignInRunning)
                        onClicked: wizard.perform(pageColumn.page.action)
                    }
                }
            }
        }

        Item {
            id: navigation
            objectName: "navigation"
            y: parent.height - height
            width: parent.width
            height: forwardButton.height

            Row {
                y: Math.round((navigation.height - height) / 2)
                spacing: 8

                Repeater {
                    model: steps.stepCount
                    delegate: Rectangle {
                        required property int index

                        objectName: "stepDot"
                        width: 5
                        height: 5
                        radius: 2.5
                        color: index === steps.index ? KitPalette.brand(KitEnvironment.scheme)
                            : KitPalette.faded(KitPalette.secondaryLabel(KitEnvironment.scheme), 0.3)
                    }
                }
            }
            // The first step has no way back: its button is made once there is one.
            Loader {
                objectName: "backButton"
                active: steps.canGoBack
                visible: active
                x: forwardButton.x - 8 - width
                width: 84
                height: forwardButton.height
                sourceComponent: DialogButton {
                    text: "Back"
                    variant: DialogStyle.Secondary
                    onClicked: steps.goBack()
                }
            }
            DialogButton {
                id: forwardButton
                objectName: "forwardButton"
                x: navigation.width - width
                width: 84
                text: steps.forwardLabel
                variant: DialogStyle.Primary
                onClicked: steps.goNext()
            }
        }
    }
}
