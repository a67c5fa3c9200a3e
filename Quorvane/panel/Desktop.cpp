// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/Desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

// Goes through the application's one QClipboard, the same one that setPrimarySelection writes.
void SystemDesktop::copyText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Empties the clipboard before the plain text goes in, so the text replaces what was there.
    clipboard->clear();
    clipboard->setText(text);
}

void SystemDesktop::setPrimarySelection(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Platforms without a primary selection report false here, and the call then leaves everything
    // untouched.
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

bool SystemDesktop::openUrl(const QUrl &url)
{
    // Passes on QDesktopServices' answer unchanged, which is false when no handler took the
    // address.
    return QDesktopServices::openUrl(url);
}
