// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// Writes the packaged files that tell what a release brought, the AppStream release and the
// Debian changelog entry, from the notes the application shows for its version, so that the
// software centre, the package and the panel's what's-new card say the same, less the notes of
// what no user reaches yet.
//
// Usage: release_files <version> <metainfo template> <metainfo> <changelog date> <changelog>
// The template's line holding "<!-- release notes -->" becomes the release's description.
#include "onboarding/ReleaseNotes.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

// What a release brought when its notes, as the package tells them, say nothing.
QString plainRelease(const QString &version)
{
    return QStringLiteral("Quorvane %1.").arg(version);
}

// The headline first, when the version has one, then its note lines.
QStringList notesOf(const QString &version)
{
    QStringList notes;
    if (const std::optional<QString> headline = ReleaseNotes::packagedHeadlineFor(version))
        notes << *headline;
    notes += ReleaseNotes::packagedLinesFor(version).value_or(QStringList());
    if (notes.isEmpty())
        notes << plainRelease(version);
    return notes;
}

QString releaseDescription(const QString &version, const QString &indent)
{
    const QStringList lines = ReleaseNotes::packagedLinesFor(version).value_or(QStringList());
    const std::optional<QString> headline = ReleaseNotes::packagedHeadlineFor(version);
    QString xml = indent + QStringLiteral("<description>\n");
    if (headline || lines.isEmpty())
        xml += indent + QStringLiteral("  <p>%1</p>\n").arg(headline.value_or(plainRelease(version)).toHtmlEscaped());
    if (!lines.isEmpty()) {
        xml += indent + QStringLiteral("  <ul>\n");
        for (const QString &line : lines)
            xml += indent + QStringLiteral("    <li>%1</li>\n").arg(line.toHtmlEscaped());
        xml += indent + QStringLiteral("  </ul>\n");
    }
    return xml + indent + QStringLiteral("</description>\n");
}

// A changelog item: "  * " and its text, wrapped at 78 columns under its first word.
QString changelogItem(const QString &text)
{
    QString item = QStringLiteral("  *");
    qsizetype lineStart = 0;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (item.size() - lineStart + 1 + word.size() > 78 && item.size() - lineStart > 4) {
            item += QStringLiteral("\n   ");
            lineStart = item.size() - 3;
        }
        item += u' ' + word;
    }
    return item + u'\n';
}

QString changelog(const QString &version, const QString &date)
{
    QString text = QStringLiteral("quorvane (%1) stable; urgency=medium\n\n").arg(version);
    for (const QString &note : notesOf(version))
        text += changelogItem(note);
    return text + QStringLiteral("\n -- Velliscor Studio <support@velliscor.studio>  %1\n").arg(date);
}

bool write(const QString &path, const QString &text)
{
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "release_files: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: release_files <version> <metainfo template> <metainfo> <changelog date> <changelog>\n");
        return 2;
    }
    const QString version = QString::fromUtf8(argv[1]);
    QFile templateFile(QString::fromLocal8Bit(argv[2]));
    if (!templateFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "release_files: cannot read %s\n", argv[2]);
        return 1;
    }
    QString metainfo;
    for (const QString &line : QString::fromUtf8(templateFile.readAll()).split(u'\n')) {
        const qsizetype marker = line.indexOf(QStringLiteral("<!-- release notes -->"));
        if (marker >= 0)
            metainfo += releaseDescription(version, line.left(marker));
        else
            metainfo += line + u'\n';
    }
    metainfo.chop(1);
    return write(QString::fromLocal8Bit(argv[3]), metainfo)
            && write(QString::fromLocal8Bit(argv[5]), changelog(version, QString::fromUtf8(argv[4])))
        ? 0
        : 1;
}
