// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick
import Quorvane.Kit

// One layer of the overlay stack: its overlay shows while `shown`, coming in from a slightly
// smaller size with a fade and leaving the same way, and has the keyboard's focus while it
// `holdsKeys`.
// The overlay is named by its file and loaded from it only when first shown, so the panel's first
// frame waits only for the overlays it shows.
FocusScope {
    id: layer

    property bool shown: false
    // The overlay is the one that has the keys, the topmost that shows. It takes them as it comes
    // and again when one over it goes; one made or shown under another takes none, so that keys
    // meant for the dialog on top never reach one it covers.
    property bool holdsKeys: false
    // The overlay's file, and the values (Qt.binding for a bound one) it is made with.
    property url source
    property var properties: ({})
    // The overlay stays made while hidden, so that its coming again costs only its fade: for one
    // that comes often and whose whole state follows its properties.
    property bool kept: false
    // Whether the overlay is there to see, coming, showing or leaving.
    readonly property bool present: shown || leaving.running
    // The overlay on show; null while none is, kept or not.
    readonly property Item item: present ? loader.item : null
    readonly property int duration: KitEnvironment.reduceMotion ? 0 : 220
    // Made and showing, with the keys its own.
    readonly property bool takesKeys: holdsKeys && shown && loader.item !== null

    anchors.fill: parent
    visible: present

    onShownChanged: if (!shown) leaving.restart()
    onTakesKeysChanged: if (takesKeys) takeFocus()
    // A hidden overlay that kept the focus would still take the keys meant for the panel.
    onPresentChanged: if (!present) focus = false

    function holdsFocus(item) {
        for (let focused = Window.activeFocusItem; focused; focused = focused.parent) {
            if (focused === item)
                return true;
        }
        return false;
    }

    // An overlay that put the focus in one of its fields while it was made keeps it there; taking
    // it for the overlay itself would leave the user typing into nothing.
    function takeFocus() {
        if (!holdsFocus(loader.item))
            loader.item.forceActiveFocus();
    }

    // Keeps the overlay while it fades out.
    Timer {
        id: leaving
        interval: layer.duration + 20
    }

    LazyLoader {
        id: loader

        property bool made: false

        anchors.fill: parent
        active: layer.present || (layer.kept && made)
        file: layer.source
        properties: layer.properties
        opacity: layer.shown ? 1 : 0
        scale: layer.shown ? 1 : 0.97
        Behavior on opacity { NumberAnimation { duration: layer.duration; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: layer.duration; easing.type: Easing.OutCubic } }
        onLoaded: {
            made = true;
            // A dialog on its way out keeps no keys.
            item.shown = Qt.binding(() => layer.shown);
        }
    }
}
