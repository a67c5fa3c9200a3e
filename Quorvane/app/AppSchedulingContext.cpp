// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppSchedulingContext.h"

#include "account/AccountModel.h"
#include "app/AuthorizeFlow.h"
#include "app/CloudSide.h"
#include "app/ConfirmQueue.h"
#include "app/PublishingFlows.h"
#include "foundation/Clock.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"
#include "model/UserDefaults.h"
#include "publishing/PublishAccessStore.h"
#include "scheduling/ScheduleStore.h"

// The base class takes the schedule store and the clock. Every signal below is connected with this
// object as the receiver, so Qt drops the connections when the context is destroyed, and `changed`
// fires for each change of any source.
AppSchedulingContext::AppSchedulingContext(FlowServices services, AuthorizeFlow &authorizer,
                                           PublishingFlows &publishing, CloudSide &cloud, QObject *parent)
    : StoreSchedulingContext(services.scheduleStore, services.clock, parent)
    , m_services(services)
    , m_authorizer(authorizer)
    , m_publishing(publishing)
    , m_cloud(cloud)
{
    // The form's site menu, its targets and the screen's banners read all of these.
    connect(&services.projectStore, &ProjectStore::projectsChanged, this, &SchedulingContext::changed);
    connect(&services.siteDirectory, &SiteDirectory::sitesChanged, this, &SchedulingContext::changed);
    PublishAccessStore &access = services.publishAccess;
    // Each of the seven publish-access signals has the same member-pointer type, so one loop
    // connects them all to `changed`.
    for (const auto signal : {&PublishAccessStore::connectedSiteIDsChanged, &PublishAccessStore::recoveryRequiredSiteIDsChanged,
                              &PublishAccessStore::oauthRecoveryAttemptsChanged, &PublishAccessStore::domainsChanged,
                              &PublishAccessStore::availableChanged, &PublishAccessStore::isCheckingChanged,
                              &PublishAccessStore::hasLoadedOnceChanged})
        connect(&access, signal, this, &SchedulingContext::changed);
    connect(&services.account, &AccountModel::cloudSessionStateChanged, this, &SchedulingContext::changed);
    connect(&services.account, &AccountModel::profileChanged, this, &SchedulingContext::changed);
    // The tab's empty state and the screen's note read the same default; either may hide the note.
    connect(&services.defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        // Only a change to the dismissed-banner key refreshes readers; any other default that
        // changes is ignored.
        if (key == dismissedCloudBannerKey)
            Q_EMIT changed();
    });
}

// Pairs each stored project with the site record that scope verification holds for it, in the
// project store's order.
QList<ProjectSite> AppSchedulingContext::projects() const
{
    const ScopeVerification &scope = m_authorizer.scope();
    QList<ProjectSite> entries;
    for (const Project &project : m_services.projectStore.projects())
        entries.append({project, scope.siteRecord(project)});
    return entries;
}

std::optional<SiteRecord> AppSchedulingContext::site(const QString &siteID) const
{
    return m_services.siteDirectory.site(siteID);
}

bool AppSchedulingContext::hasPublishingAccess(const QString &siteID) const
{
    return m_services.publishAccess.hasPublishingAccess(siteID);
}

bool AppSchedulingContext::publishingAccessSettled() const
{
    return m_services.publishAccess.isSettled();
}

// Attempts only count while access is available: if it is unavailable, two recorded attempts still
// give false.
bool AppSchedulingContext::hasOAuthRecoveryAttempts() const
{
    const PublishAccessStore &access = m_services.publishAccess;
    return access.available() && !access.oauthRecoveryAttempts().isEmpty();
}

// A site ID with no entry gives an empty list, not an error.
QList<PublishDomain> AppSchedulingContext::publishDomains(const QString &siteID) const
{
    return m_services.publishAccess.domains().value(siteID);
}

AccountModel::SessionKind AppSchedulingContext::cloudSession() const
{
    return m_services.account.sessionKind();
}

bool AppSchedulingContext::hasAccountProfile() const
{
    return m_services.account.hasProfile();
}

// A key that was never written reads as false, so the note shows until the user hides it.
bool AppSchedulingContext::cloudBannerDismissed() const
{
    return m_services.defaults.boolValue(dismissedCloudBannerKey, false);
}

void AppSchedulingContext::dismissCloudBanner()
{
    m_services.defaults.setBool(dismissedCloudBannerKey, true);
}

// Returns the store's task without awaiting it; the caller awaits it.
QCoro::Task<std::optional<QDateTime>> AppSchedulingContext::fetchSiteLastUpdated(QString siteID)
{
    return m_services.publishAccess.fetchSiteLastUpdated(std::move(siteID));
}

void AppSchedulingContext::present(ConfirmRequest request)
{
    m_services.confirms.present(std::move(request));
}

// Absent optionals reach the publishing flows as empty strings, the same mapping that
// AppProjectActions uses.
bool AppSchedulingContext::refuseWhileRevocationPending(const std::optional<QString> &siteID, const QString &label,
                                                        const std::optional<QString> &mcpName)
{
    return m_publishing.refuseWhileRevocationPending(siteID.value_or(QString()), label,
                                                     mcpName.value_or(QString()));
}

// The request's fields are moved into the flows' parameters in the order the flows declare them,
// along with the caller's onConnected callback.
void AppSchedulingContext::connectPublishing(PublishConnectRequest request)
{
    PublishingFlows::PublishConnectParams params{std::move(request.siteID), std::move(request.siteName),
                                                 std::move(request.label), std::move(request.mcpName),
                                                 std::move(request.onConnected)};
    // The connect runs on by itself; the flows drop what it finds once they are gone.
    m_publishing.connectPublishing(std::move(params), false);
}

void AppSchedulingContext::offerWebflowConnectionReset()
{
    m_publishing.offerWebflowConnectionReset();
}

// Unlike AppProjectActions::verifyScope, this returns the task, so the screen can await the
// check's end.
QCoro::Task<> AppSchedulingContext::verifyScope(QString mcpName)
{
    return m_authorizer.scope().verifyScope(std::move(mcpName));
}

// The success callback moves to the cloud side, which decides when to call it.
void AppSchedulingContext::requestSignIn(const QString &reason, std::function<void()> onSuccess)
{
    m_cloud.requestSignIn(reason, std::move(onSuccess));
}
