// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane
import Quorvane.Shell
import Quorvane.Kit

// How the error report goes, whichever control started it: sending, sent or failed. It takes no
// space while no report is under way or just ended.
Item {
    id: line

    required property AppModel model
    required property PanelState panel
    readonly property reportStatusLine status: ReportViews.statusLine(line.model.errorLog.reportState)

    visible: status.shown
    width: parent ? parent.width : implicitWidth
    implicitWidth: row.implicitWidth
    implicitHeight: status.shown ? row.implicitHeight + 6 : 0
    Accessible.role: Accessible.StaticText
    Accessible.name: status.text

    // Made only while a report is under way or just ended: most panels never show it. Its parts
    // are placed by bindings, not by a Row, which would make room for the mark that takes the
    // spinner's place only at the next polish: the line, and the list's foot with it, has its
    // height as the outcome comes.
    Loader {
        id: row
        y: 6
        anchors.horizontalCenter: parent.horizontalCenter
        active: line.status.shown
        sourceComponent: Item {
            implicitWidth: label.x + label.width
            implicitHeight: Math.max(line.status.busy ? spinner.height : 0,
                                     line.status.symbol !== "" ? mark.height : 0, label.height)

            Spinner {
                id: spinner
                objectName: "reportSpinner"
                anchors.verticalCenter: parent.verticalCenter
                visible: line.status.busy
                size: 11
                color: KitPalette.secondaryLabel(KitEnvironment.scheme)
            }
            MicroIcon {
                id: mark
                objectName: "reportIcon"
                x: line.status.busy ? spinner.width + 5 : 0
                anchors.verticalCenter: parent.verticalCenter
                visible: line.status.symbol !== ""
                symbol: line.status.symbol
                size: line.status.failure ? 13.75 : 12
                color: line.status.failure ? KitPalette.systemRed(KitEnvironment.scheme)
                                           : KitPalette.systemGreen(KitEnvironment.scheme)
            }
            KitText {
                id: label
                objectName: "reportText"
                x: line.status.symbol !== "" ? mark.x + mark.width + 5 : mark.x
                anchors.verticalCenter: parent.verticalCenter
                text: line.status.text
                size: 10.5
                color: KitPalette.secondaryLabel(KitEnvironment.scheme)
            }
        }
    }
}
