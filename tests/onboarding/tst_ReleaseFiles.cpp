// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns an empty string when the file cannot be opened, so a missing output fails the
// comparisons that follow instead of stopping the test.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The release's description in the written AppStream file, a trimmed line for each of its lines.
QStringList descriptionOf(const QString &metainfo)
{
    // Collects trimmed lines starting at the first line that is exactly "<description>" once
    // trimmed, through the first closing tag, both tags included. With no opening tag the list is
    // empty. With no closing tag it runs to the end of the file.
    QStringList description;
    bool inside = false;
    for (const QString &line : metainfo.split(u'\n')) {
        inside = inside || line.trimmed() == QLatin1StringView("<description>");
        if (inside)
            description << line.trimmed();
        if (line.trimmed() == QLatin1StringView("</description>"))
            break;
    }
    return description;
}

// The changelog entry's items, each joined again from its wrapped lines.
QStringList itemsOf(const QString &changelog)
{
    // A line beginning "  * " starts a new item, whose text begins after those 4 characters. A
    // line beginning with four spaces is appended to the last item after a single space. Every
    // other line, and a continuation seen before any item, is ignored.
    QStringList items;
    for (const QString &line : changelog.split(u'\n')) {
        if (line.startsWith(QLatin1StringView("  * ")))
            items << line.mid(4);
        else if (line.startsWith(QLatin1StringView("    ")) && !items.isEmpty())
            items.last() += u' ' + line.trimmed();
    }
    return items;
}

} // namespace

// The package's own copies of the release notes, its AppStream release and its changelog, as the
// packaging tool writes them from the catalog: what the what's-new card says, less what no user
// reaches yet.
class tst_ReleaseFiles : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a version and what the tool must write for it: the trimmed description lines
    // of the AppStream file, and the changelog items.
    void writesTheRelease_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("description");
        QTest::addColumn<QStringList>("changelog");

        // This note comes after the listed features in both the description and the changelog.
        const QString followUp = QStringLiteral(
            "A remembered account now asks you to sign in again when this computer's cloud session is missing, then "
            "resumes publishing setup automatically.");
        const QStringList scheduled{
            u"New Scheduled Publishing tab"_qs,
            u"Refreshed interface throughout"_qs,
            u"New keyboard shortcuts"_qs,
            u"Copy MCP setup instructions with one click"_qs,
            u"Open projects directly in Webflow"_qs,
            u"Success and failure notifications"_qs,
            u"Safer recovery from authorization, storage, and connection failures"_qs,
            u"Major reliability and security improvements"_qs,
        };
        // The expected description is a headline paragraph followed by a list. Each item is
        // HTML-escaped, so the tool must escape item text in the same way.
        QStringList scheduledDescription{u"<description>"_qs, u"<p>Scheduled Publishing is here!</p>"_qs, u"<ul>"_qs};
        for (const QString &line : scheduled + QStringList{followUp})
            scheduledDescription << u"<li>"_qs + line.toHtmlEscaped() + u"</li>"_qs;
        scheduledDescription << u"</ul>"_qs << u"</description>"_qs;

        // The Page Status tab and its markers reach no user: the package's copies leave out every
        // note of that release, and say only which release it is.
        QTest::newRow("the Page Status release")
            << u"0.4.0"_qs << QStringList{u"<description>"_qs, u"<p>Quorvane 0.4.0.</p>"_qs, u"</description>"_qs}
            << QStringList{u"Quorvane 0.4.0."_qs};
        // In the changelog the headline becomes the first item, followed by every feature and then
        // the follow-up note.
        QTest::newRow("a feature release") << u"0.3.2"_qs << scheduledDescription
                                           << QStringList{u"Scheduled Publishing is here!"_qs} + scheduled
                + QStringList{followUp};
        // Without a headline the description has no paragraph, and the changelog holds only the
        // items.
        QTest::newRow("a release without a headline")
            << u"0.2.25"_qs
            << QStringList{u"<description>"_qs,
                           u"<ul>"_qs,
                           u"<li>Publishing waits for a running sync to finish</li>"_qs,
                           u"<li>Clearer messages when Webflow refuses a change</li>"_qs,
                           u"</ul>"_qs,
                           u"</description>"_qs}
            << QStringList{u"Publishing waits for a running sync to finish"_qs,
                           u"Clearer messages when Webflow refuses a change"_qs};
        // A version without notes gets the same one-sentence form as the withheld release: only
        // "Quorvane <version>."
        QTest::newRow("a version without notes")
            << u"0.4.1"_qs << QStringList{u"<description>"_qs, u"<p>Quorvane 0.4.1.</p>"_qs, u"</description>"_qs}
            << QStringList{u"Quorvane 0.4.1."_qs};
    }

    // Writes a minimal template whose release element holds a comment placeholder. Runs the tool
    // with the version, the template path, the metainfo output path, a fixed date string and the
    // changelog output path, then compares both written files.
    void writesTheRelease()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, description);
        QFETCH(QStringList, changelog);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString templatePath = folder.filePath(u"metainfo.xml.in"_qs);
        QFile templateFile(templatePath);
        QVERIFY(templateFile.open(QIODevice::WriteOnly));
        templateFile.write("<component>\n  <releases>\n    <release>\n      <!-- release notes -->\n    </release>\n"
                           "  </releases>\n</component>\n");
        templateFile.close();

        QProcess tool;
        tool.start(QStringLiteral(QUORVANE_RELEASE_FILES),
                   {version, templatePath, folder.filePath(u"metainfo.xml"_qs), u"Mon, 14 Dec 2026 12:00:00 +0000"_qs,
                    folder.filePath(u"changelog"_qs)});
        // The tool gets up to 60 seconds to finish; a timeout fails the row here.
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 0);

        QCOMPARE(descriptionOf(readAll(folder.filePath(u"metainfo.xml"_qs))), description);
        const QString writtenChangelog = readAll(folder.filePath(u"changelog"_qs));
        // The changelog must open with the package, the version in parentheses, the stable
        // distribution and medium urgency, followed by a newline. The whole text is printed if it
        // does not.
        QVERIFY2(writtenChangelog.startsWith(u"quorvane ("_qs + version + u") stable; urgency=medium\n"_qs),
                 qPrintable(writtenChangelog));
        // Items are compared after rejoining wrapped lines, so line wrapping in the changelog does
        // not affect the result.
        QCOMPARE(itemsOf(writtenChangelog), changelog);
    }
};

// A core application is enough here, since the test only runs a process and reads files.
QTEST_GUILESS_MAIN(tst_ReleaseFiles)
#include "tst_ReleaseFiles.moc"
