// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit
import Quorvane.Panel

// The project card's pill: an icon and a label (or waiting dots) on a capsule, orange for a
// warning, violet for the brand look. Texts laid out invisibly under the label keep the pill at
// least as wide as the widest of them.
PlainButton {
    id: tag

    // What the pill shows, taken whole: each of its fields tells its own change, so a pill that
    // flips re-reads only what differs.
    required property TagFace face
    readonly property bool hovering: hovered
    readonly property alias style: tagStyle

    TagStyle {
        id: tagStyle
        warning: tag.face.warning
        prominentBrand: tag.face.prominentBrand
        hovering: tag.hovering
        scheme: KitEnvironment.scheme
    }

    leftPadding: 5.5
    rightPadding: 11
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 21
    focusRadius: height / 2
    enabled: face.enabled
    opacity: face.opacity
    Accessible.role: Accessible.Button
    Accessible.name: face.accessibleName
    Accessible.onPressAction: clicked()

    // The style and the capsule are children, made with the button: as an object-valued
    // property and the button's deferred background, the capsule faded in from no colour.
    Rectangle {
        anchors.fill: parent
        z: -1
        radius: height / 2
        color: tag.style.background

        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }

    contentItem: Row {
        spacing: 4

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            MicroIcon {
                objectName: "tagIcon"
                anchors.centerIn: parent
                symbol: tag.hovering && tag.face.hoverIcon !== "" ? tag.face.hoverIcon : tag.face.icon
                size: 10.925
                color: tag.style.foreground
            }
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: Math.max(sizer.implicitWidth, tag.face.dots ? waiting.implicitWidth : label.implicitWidth)
            implicitHeight: label.implicitHeight

            // Never drawn: one line per label the pill must fit, as wide as the widest of them.
            Text {
                id: sizer
                visible: false
                text: tag.face.sizingLabels.join("\n")
                textFormat: Text.PlainText
                font: label.font
            }
            // A whole size: a plain text draws it as the kit's text would.
            Text {
                id: label
                objectName: "tagLabel"
                anchors.verticalCenter: parent.verticalCenter
                visible: !tag.face.dots
                text: tag.face.label
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Medium
                font.family: Qt.application.font.family
                color: tag.style.foreground
            }
            // Made the first time the pill waits, then kept: most pills rest in a known state,
            // but one that waits once waits again at every refresh, when all the pills of a long
            // list would make their dots at once.
            Loader {
                id: waiting
                readonly property bool wanted: tag.face.dots
                anchors.verticalCenter: parent.verticalCenter
                visible: wanted
                active: false
                onWantedChanged: if (wanted) active = true
                Component.onCompleted: if (wanted) active = true
                sourceComponent: CheckingDots {
                    color: tag.style.foreground
                }
            }
        }
    }
}
