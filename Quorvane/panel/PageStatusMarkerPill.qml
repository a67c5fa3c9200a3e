// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit
import Quorvane.Panel

// A marker dot with its count, such as "3 queued", on a faint capsule.
Item {
    id: pill

    property color marker
    property string text

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 23
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: PageStatusStyle.pillTint(KitEnvironment.scheme)
    }

    Row {
        id: row
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Item {
            width: 12.075
            height: 12.075
            anchors.verticalCenter: parent.verticalCenter

            SoftShadow {
                anchors.fill: dot
                anchors.margins: -blur
                blur: 3
                radius: dot.radius
                color: KitPalette.faded(pill.marker, PageStatusStyle.markerGlowOpacity(KitEnvironment.scheme))
            }
            Rectangle {
                id: dot
                anchors.centerIn: parent
                width: 7
                height: 7
                radius: 3.5
                color: pill.marker
            }
        }
        KitText {
            objectName: "pillText"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            size: 10.5
            weight: Font.Medium
            color: KitPalette.secondaryLabel(KitEnvironment.scheme)
        }
    }
}
