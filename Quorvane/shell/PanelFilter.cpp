// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/PanelFilter.h"

#include "foundation/DisplayText.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace PanelFilter {

namespace {

// Tab is tested on its own because it is a control character, outside the space separator
// category; that category takes the plain blank, the no-break space and the other Unicode spaces.
bool isBlankOrTab(QChar c)
{
    // Horizontal whitespace only: a pasted line break stays part of what is searched for.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Entries the user can act on (rename, remove, open the folder) come before those only explained.
int group(const UnrecognizedServer &entry)
{
    using Reason = UnrecognizedServer::Reason;
    // The actionable group sorts as 0 and the explained one as 1, so the lower number comes first
    // in the list.
    switch (entry.reason) {
    case Reason::unsafeName:
    case Reason::transportNotHTTP:
    case Reason::unexpectedEndpoint:
        return 0;
    case Reason::projectScoped:
        // A project-scoped entry counts as actionable only when it carries a folder; without one
        // it joins the explained entries.
        return entry.folder ? 0 : 1;
    case Reason::localScopeShadow:
    case Reason::foreignLane:
        return 1;
    }
    // A reason value outside the enumerators handled above falls to the explained group.
    return 1;
}

} // namespace

// Trims both ends by index, then slices once. For "\t foo \n" the start skips the tab and the
// blank, and the end stops at the line break, giving "foo \n". A text of only blanks and tabs ends
// with begin equal to end, an empty term.
QString searchTerm(const QString &searchText)
{
    qsizetype begin = 0;
    qsizetype end = searchText.size();
    while (begin < end && isBlankOrTab(searchText.at(begin)))
        ++begin;
    while (end > begin && isBlankOrTab(searchText.at(end - 1)))
        --end;
    return searchText.sliced(begin, end - begin);
}

bool isSearching(const QString &searchText)
{
    return !searchTerm(searchText).isEmpty();
}

QString noMatchesText(const QString &searchText)
{
    // Shows the trimmed term, so a search for "  abc " reads as No matches for “abc”.
    return QStringLiteral("No matches for \u201C") + searchTerm(searchText) + QStringLiteral("\u201D");
}

bool matches(const QString &text, const QString &term)
{
    // Lower-cased in the user's locale, so a Turkish user's "i" finds "İ" as they expect.
    const QLocale locale;
    return locale.toLower(text).contains(locale.toLower(term));
}

QList<Project> filteredProjects(const QList<Project> &projects, const QString &searchText,
                                const SiteLookup &siteRecord)
{
    // Sorting happens before the empty-term check, so a text that is no search still returns every
    // project sorted by title.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<Project> sorted = projects;
    std::stable_sort(sorted.begin(), sorted.end(), [&collator](const Project &a, const Project &b) {
        return collator.compare(a.title, b.title) < 0;
    });
    const QString term = searchTerm(searchText);
    if (term.isEmpty())
        return sorted;
    QList<Project> kept;
    for (const Project &project : std::as_const(sorted)) {
        // The site lookup runs only for projects whose title and server name both miss.
        if (matches(project.title, term) || matches(project.mcpName, term)) {
            kept.append(project);
            continue;
        }
        // An empty lookup function counts as no site record, so only title and server name can
        // match then.
        const std::optional<SiteRecord> site = siteRecord ? siteRecord(project) : std::nullopt;
        if (site && (matches(site->name, term) || matches(site->displayName(), term)))
            kept.append(project);
    }
    return kept;
}

QList<UnrecognizedServer> filteredUnrecognized(const QList<UnrecognizedServer> &entries, const QString &searchText)
{
    const QString term = searchTerm(searchText);
    // Each key points into entries, which outlives this function's use of it; the entries are
    // copied into the result only after sorting.
    struct Keyed
    {
        int group;
        QList<uint> name;
        const UnrecognizedServer *entry;
    };
    QList<Keyed> keyed;
    for (const UnrecognizedServer &entry : entries) {
        // Matching uses the sanitized name shown to the user, while sorting below uses the raw
        // name, so the two can differ for names the display shortens or cleans.
        if (!term.isEmpty() && !matches(sanitizedForDisplay(entry.name, 120), term))
            continue;
        // Scalars, not UTF-16 units, so characters beyond the basic plane sort after U+FFFF.
        keyed.append({group(entry), entry.name.normalized(QString::NormalizationForm_C).toUcs4(), &entry});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.group != b.group)
            return a.group < b.group;
        // QList compares element by element, so a name that is a prefix of another sorts first:
        // "ab" before "abc".
        return a.name < b.name;
    });
    QList<UnrecognizedServer> result;
    result.reserve(keyed.size());
    for (const Keyed &k : std::as_const(keyed))
        result.append(*k.entry);
    return result;
}

} // namespace PanelFilter
