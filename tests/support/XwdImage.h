// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QByteArray>
#include <QImage>

/// The picture in an `xwd` dump of a true-colour window. The header says how the pixels are laid
/// out: bits per pixel (a 24-bit screen may keep three or four bytes a pixel), their byte order,
/// the bytes of each line (lines may be padded) and the colour masks. Null when the dump is cut
/// short or of a kind this does not read (a colour map rather than true colour).
QImage xwdImage(const QByteArray &dump);
