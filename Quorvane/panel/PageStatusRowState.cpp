// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/PageStatusRowState.h"

#include "foundation/Clock.h"
#include "panel/PanelServices.h"

#include <algorithm>

std::optional<QString> PageStatusRowState::siteId(const std::optional<QString> &projectSiteId, const QString &mcpName,
                                                  const QList<SiteRecord> &sites)
{
    // A bound id wins outright, even one the directory has never heard of; the server name is
    // consulted only without one.
    if (projectSiteId)
        return projectSiteId;
    // Sites are tried in list order, so when two sites hold the same server name, the earlier one
    // is used.
    const auto found = std::find_if(sites.cbegin(), sites.cend(),
                                    [&mcpName](const SiteRecord &site) { return site.connections.contains(mcpName); });
    if (found == sites.cend())
        return std::nullopt;
    return found->id;
}

PageStatusRowState::Detail PageStatusRowState::detail(const std::optional<PageStatusSiteState> &state)
{
    // No Page Status entry for the site means nothing shows under the header.
    if (!state)
        return Detail::None;
    // isOn is asked before the phase, so a state that reports on shows the counts whatever its
    // phase.
    if (state->isOn())
        return Detail::Counts;
    switch (state->phase) {
    case PageStatusPhase::Authorizing:
        return Detail::AuthorizationNote;
    case PageStatusPhase::Disabling:
        return Detail::RemovalNote;
    case PageStatusPhase::Attention:
        // The code must equal credentialRevoked exactly; any other code, an empty one included,
        // gives the verification warning.
        return state->attentionCode == credentialRevoked ? Detail::AccessEnded : Detail::VerificationWarning;
    case PageStatusPhase::Observing:
    case PageStatusPhase::Active:
    case PageStatusPhase::Paused:
        // Not wanted any more: the header alone.
        return Detail::None;
    }
    // Reached only by a phase value outside the listed ones.
    return Detail::None;
}

PageStatusRowState::Header PageStatusRowState::header(const std::optional<PageStatusSiteState> &state, bool isChecking,
                                                      bool hasLoadedOnce, const std::optional<QString> &lastError)
{
    // Progress shows for a check only before the first load has finished; later re-checks leave
    // the indicator alone.
    const bool firstLoad = isChecking && !hasLoadedOnce;
    const bool unsettled = lastError.has_value() || firstLoad;
    Header header;
    // The switch reads on for any state at all, Attention included.
    header.switchOn = state.has_value();
    header.showsProgress = firstLoad;
    header.switchEnabled = !unsettled;
    // Authorizing adds progress but leaves the switch to the settled test. Disabling also locks
    // the switch: with no error and a finished load, it gives progress true and enabled false.
    if (state && state->phase == PageStatusPhase::Authorizing) {
        header.showsProgress = true;
    } else if (state && state->phase == PageStatusPhase::Disabling) {
        header.showsProgress = true;
        header.switchEnabled = false;
    }
    return header;
}

QString PageStatusRowState::phaseText(const PageStatusSiteState &state, const QDateTime &now)
{
    switch (state.phase) {
    case PageStatusPhase::Observing:
        return QStringLiteral("Observing");
    case PageStatusPhase::Active:
        return pageStatusUpdatedText(state.lastReconciledAt, now);
    case PageStatusPhase::Paused:
        return QStringLiteral("Paused for a safe publish");
    case PageStatusPhase::Authorizing:
    case PageStatusPhase::Disabling:
    case PageStatusPhase::Attention:
        break;
    }
    // Authorizing, Disabling and Attention have their own detail blocks, so they have no trailing
    // text.
    return QString();
}

QString PageStatusRowState::pillText(qint64 count, const QString &word)
{
    // pillText(3, "queued") gives "3 queued"; a negative count keeps its minus sign.
    return QString::number(count) + u' ' + word;
}

QString PageStatusRowState::accessEndedText(bool desiredEnabled)
{
    // Still wanted means the sentence asks to resume; otherwise it says cleanup of the markers was
    // cut short.
    return desiredEnabled ? QStringLiteral("Webflow access ended. Reconnect to resume Page Status.")
                          : QStringLiteral("Webflow access ended before cleanup finished. Reconnect to remove Quorvane’s markers.");
}

void PageStatusRowState::setSource(PageStatusSource *source)
{
    // Setting the same source again does nothing. A new source notifies only through the two
    // setters below, and they stay silent when its store and directory are the ones already held.
    if (m_source == source)
        return;
    m_source = source;
    // A null source clears both the store and the directory.
    setStore(source ? source->store() : nullptr);
    setSiteDirectory(source ? source->siteDirectory() : nullptr);
}

void PageStatusRowState::setStore(PageStatusStore *store)
{
    if (m_store == store)
        return;
    // Drops every connection from the old store to this row, so a store the row has left can no
    // longer tell it to re-read.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        // All four store signals funnel into the one inputsChanged, so every property of the row
        // is read again on any of them.
        connect(m_store, &PageStatusStore::sitesChanged, this, &PageStatusRowState::inputsChanged);
        connect(m_store, &PageStatusStore::isCheckingChanged, this, &PageStatusRowState::inputsChanged);
        connect(m_store, &PageStatusStore::hasLoadedOnceChanged, this, &PageStatusRowState::inputsChanged);
        connect(m_store, &PageStatusStore::lastErrorChanged, this, &PageStatusRowState::inputsChanged);
    }
    // Emits even when the store goes to null, so the view falls back to the empty header and
    // texts.
    emit inputsChanged();
}

void PageStatusRowState::setSiteDirectory(SiteDirectory *directory)
{
    if (m_siteDirectory == directory)
        return;
    // The old directory's connections are dropped for the same reason as the store's.
    if (m_siteDirectory)
        disconnect(m_siteDirectory, nullptr, this, nullptr);
    m_siteDirectory = directory;
    if (m_siteDirectory)
        connect(m_siteDirectory, &SiteDirectory::sitesChanged, this, &PageStatusRowState::inputsChanged);
    emit inputsChanged();
}

void PageStatusRowState::setProjectSiteId(const QString &siteId)
{
    // An unchanged id returns without notifying.
    if (m_projectSiteId == siteId)
        return;
    m_projectSiteId = siteId;
    emit inputsChanged();
}

void PageStatusRowState::setMcpName(const QString &name)
{
    if (m_mcpName == name)
        return;
    m_mcpName = name;
    emit inputsChanged();
}

std::optional<PageStatusSiteState> PageStatusRowState::siteState() const
{
    if (!m_store)
        return std::nullopt;
    // An empty projectSiteId counts as unbound, so the server-name lookup runs.
    const std::optional<QString> bound = m_projectSiteId.isEmpty() ? std::nullopt : std::optional(m_projectSiteId);
    // Without a directory the list is empty, so only a bound id can find a site.
    const std::optional<QString> id = siteId(bound, m_mcpName, m_siteDirectory ? m_siteDirectory->sites() : QList<SiteRecord>());
    if (!id)
        return std::nullopt;
    // The store's sites are keyed by site id; an id with no entry yields no state.
    const auto found = m_store->sites().constFind(*id);
    if (found == m_store->sites().cend())
        return std::nullopt;
    return *found;
}

PageStatusRowState::Header PageStatusRowState::currentHeader() const
{
    // Without a store the header is built from nothing, so progress, switchOn and switchEnabled
    // are all false.
    if (!m_store)
        return header(std::nullopt, false, false, std::nullopt);
    return header(siteState(), m_store->isChecking(), m_store->hasLoadedOnce(), m_store->lastError());
}

QString PageStatusRowState::queuedText() const
{
    const auto state = siteState();
    // With no state the pill still shows a count, "0 queued".
    return pillText(state ? state->queuedCount : 0, QStringLiteral("queued"));
}

QString PageStatusRowState::stagedText() const
{
    const auto state = siteState();
    return pillText(state ? state->stagedCount : 0, QStringLiteral("staged"));
}

QString PageStatusRowState::phaseText() const
{
    const auto state = siteState();
    // The clock is looked up for this object on each read, so the "Updated …" text is only as
    // fresh as the last time the view evaluated it.
    return state ? phaseText(*state, PanelServices::clockOf(this).now()) : QString();
}

QString PageStatusRowState::accessEndedText() const
{
    const auto state = siteState();
    // With no state the wording is the one for Page Status no longer wanted.
    return accessEndedText(state && state->desiredEnabled);
}
