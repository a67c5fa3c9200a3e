// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
import QtQuick

// A view made from its file only while `active` holds: a view that seldom shows costs neither the
// loading of its type nor its making. A Loader let go keeps its last height, so it is seen only
// while active: unseen, it takes no space in a column.
Loader {
    // The view's file, as a whole url: Qt.resolvedUrl for one beside the caller's file.
    required property url file
    // The view's initial properties (Qt.binding for a bound one).
    property var properties: ({})

    visible: active
    Component.onCompleted: setSource(file, properties)
}
