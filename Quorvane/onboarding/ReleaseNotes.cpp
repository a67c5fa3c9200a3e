/*
 * Holds the release notes built into the application, keyed by exact version string, and derives
 * from them what the card and the package show. linesFor builds the table on first use and looks a
 * version up by exact key. symbolsFor and headlineFor instead compare the version against fixed
 * strings, apart from the table. The packaged variants start from linesFor and headlineFor and
 * strip the Page Status lines and headline, so a version whose lines are all Page Status lines
 * yields an empty list rather than none.
 */
#include "onboarding/ReleaseNotes.h"

#include <QHash>

namespace {

// The eight lines of the Scheduled Publishing release. scheduledPublishingSymbols gives their
// icons in the same order, so both lists must change together.
QStringList scheduledPublishingLines()
{
    return {
        QStringLiteral("New Scheduled Publishing tab"),
        QStringLiteral("Refreshed interface throughout"),
        QStringLiteral("New keyboard shortcuts"),
        QStringLiteral("Copy MCP setup instructions with one click"),
        QStringLiteral("Open projects directly in Webflow"),
        QStringLiteral("Success and failure notifications"),
        QStringLiteral("Safer recovery from authorization, storage, and connection failures"),
        QStringLiteral("Major reliability and security improvements"),
    };
}

// ReleaseNotesCardStyle::notes pairs these with the lines by position. One name fewer here would
// leave the last line without an icon, and a reordering would put icons beside the wrong lines.
QStringList scheduledPublishingSymbols()
{
    return {
        QStringLiteral("clock"),
        QStringLiteral("sparkles"),
        QStringLiteral("keyboard"),
        QStringLiteral("doc.on.doc"),
        QStringLiteral("webflow-logo"),
        QStringLiteral("bell.badge"),
        QStringLiteral("arrow.triangle.2.circlepath"),
        QStringLiteral("lock.shield"),
    };
}

// The Page Status release's notes. Its markers reach no page yet and the panel offers no way to its
// tab, so the package's copies leave these out.
QStringList pageStatusLines()
{
    return {
        QStringLiteral("New Page Status tab"),
        QStringLiteral("See queued and staged changes right in Webflow page names"),
        QStringLiteral("Draft pages stay unmarked"),
        QStringLiteral("Turn it on per project; shared sites never get duplicate markers"),
        QStringLiteral("Turning it off removes only markers Quorvane can prove it owns"),
    };
}

// headlineFor and packagedHeadlineFor both take the text from here, so packagedHeadlineFor's
// comparison by value always matches the headline it means to drop.
QString pageStatusHeadline()
{
    return QStringLiteral("Page Status is here!");
}

// Both follow-ups share the Scheduled Publishing lines plus one more line, so they get that
// release's headline and its icons plus one extra icon.
bool isScheduledPublishingFollowUp(const QString &version)
{
    return version == QLatin1String("0.3.1") || version == QLatin1String("0.3.2");
}

// 0.3.1 and 0.3.2 share one list: the eight Scheduled Publishing lines with the re-sign-in line
// appended as ninth, which symbolsFor matches with a ninth icon. A version with no entry here,
// such as 0.2.22, gets nullopt from linesFor.
QHash<QString, QStringList> buildTable()
{
    QStringList followUp = scheduledPublishingLines();
    followUp << QStringLiteral("A remembered account now asks you to sign in again when this computer's cloud session "
                               "is missing, then resumes publishing setup automatically.");
    return {
        {QStringLiteral("0.4.0"), pageStatusLines()},
        {QStringLiteral("0.3.2"), followUp},
        {QStringLiteral("0.3.1"), followUp},
        {QStringLiteral("0.3.0"), scheduledPublishingLines()},
        {QStringLiteral("0.2.25"),
         {QStringLiteral("Publishing waits for a running sync to finish"),
          QStringLiteral("Clearer messages when Webflow refuses a change")}},
        {QStringLiteral("0.2.24"), {QStringLiteral("Faster start when many projects are connected")}},
        {QStringLiteral("0.2.23"),
         {QStringLiteral("Reconnecting a site keeps its project settings"),
          QStringLiteral("Fixed a rare crash when closing the panel")}},
        {QStringLiteral("0.2.21"), {QStringLiteral("Sign-in now recovers after the computer wakes from sleep")}},
        {QStringLiteral("0.2.20"),
         {QStringLiteral("Copy a project's folder path from its menu"),
          QStringLiteral("Smoother panel animations")}},
        {QStringLiteral("0.2.19"), {QStringLiteral("Fixed projects showing as disconnected after an update")}},
        {QStringLiteral("0.2.18"),
         {QStringLiteral("New Start at login setting"),
          QStringLiteral("The panel remembers its last tab")}},
        {QStringLiteral("0.2.17"), {QStringLiteral("Clearer status when Claude Code is not installed")}},
        {QStringLiteral("0.2.14"),
         {QStringLiteral("Remove a project without deleting its files"),
          QStringLiteral("Fixed duplicate entries in the project list")}},
        {QStringLiteral("0.2.13"), {QStringLiteral("Better handling of slow connections")}},
        {QStringLiteral("0.2.12"),
         {QStringLiteral("Report a problem straight from the panel"),
          QStringLiteral("Logs now leave out personal details")}},
        {QStringLiteral("0.2.10"), {QStringLiteral("Fixed sign-in looping on some accounts")}},
        {QStringLiteral("0.2.9"),
         {QStringLiteral("Connect several sites to one project"),
          QStringLiteral("Reliability improvements")}},
        {QStringLiteral("0.2.8"), {QStringLiteral("Fixed the panel opening off screen")}},
        {QStringLiteral("0.2.7"), {QStringLiteral("Shows which account you are signed in with")}},
        {QStringLiteral("0.2.6"),
         {QStringLiteral("First public release"),
          QStringLiteral("Connect your Webflow sites to Claude Code")}},
    };
}

} // namespace

namespace ReleaseNotes {

std::optional<QStringList> linesFor(const QString &version)
{
    // Built on the first call; a function-local static makes racing first calls build it once.
    static const QHash<QString, QStringList> table = buildTable();
    const auto found = table.constFind(version);
    if (found == table.cend())
        return std::nullopt;
    return *found;
}

QStringList symbolsFor(const QString &version)
{
    // Each name is the icon of the line at the same position in pageStatusLines, so the two orders
    // must stay in step.
    if (version == QLatin1String("0.4.0")) {
        return {QStringLiteral("tag"), QStringLiteral("webflow-logo"), QStringLiteral("doc.badge.minus"),
                QStringLiteral("person.2"), QStringLiteral("recycle-bin")};
    }
    if (version == QLatin1String("0.3.0"))
        return scheduledPublishingSymbols();
    if (isScheduledPublishingFollowUp(version))
        return scheduledPublishingSymbols() << QStringLiteral("person.crop.circle.badge.exclamationmark");
    return {};
}

std::optional<QString> headlineFor(const QString &version)
{
    if (version == QLatin1String("0.4.0"))
        return pageStatusHeadline();
    if (version == QLatin1String("0.3.0") || isScheduledPublishingFollowUp(version))
        return QStringLiteral("Scheduled Publishing is here!");
    return std::nullopt;
}

// Example: 0.4.0's lines are all Page Status lines, so the result is an empty list. 0.3.0's lines
// match none of them and come back whole. An unknown version stays nullopt.
std::optional<QStringList> packagedLinesFor(const QString &version)
{
    std::optional<QStringList> lines = linesFor(version);
    if (lines)
        lines->removeIf([unreached = pageStatusLines()](const QString &line) { return unreached.contains(line); });
    return lines;
}

std::optional<QString> packagedHeadlineFor(const QString &version)
{
    const std::optional<QString> headline = headlineFor(version);
    // Only 0.4.0's headline equals this text. A nullopt headline never compares equal to a string,
    // so versions without a headline pass through as nullopt.
    if (headline == pageStatusHeadline())
        return std::nullopt;
    return headline;
}

} // namespace ReleaseNotes
