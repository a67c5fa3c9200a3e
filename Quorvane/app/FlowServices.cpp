// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/FlowServices.h"

#include "account/AccountModel.h"
#include "backend/BackendClient.h"
#include "model/ConnectionStore.h"
#include "model/ProjectStore.h"
#include "model/SiteDirectory.h"
#include "publishing/PublishAccessStore.h"
#include "scheduling/ScheduleStore.h"

std::optional<QString> FlowServices::persistenceIssue() const
{
    // These three stores give their issue as text, where empty means none, and they are checked in
    // this order.
    for (const QString *issue : {&connectionStore.persistenceIssue(), &projectStore.persistenceIssue(),
                                 &siteDirectory.persistenceIssue()}) {
        if (!issue->isEmpty())
            return *issue;
    }
    // The schedule store and the publishing access store give an optional issue, which is returned
    // as soon as one is present.
    if (scheduleStore.persistenceIssue())
        return scheduleStore.persistenceIssue();
    if (publishAccess.persistenceIssue())
        return publishAccess.persistenceIssue();
    // The account's answer is returned as it is, so no issue anywhere ends as nullopt.
    return account.persistenceIssue();
}

bool FlowServices::closing() const
{
    // Without a backend client the application does not count as closing.
    const BackendClient *client = account.client();
    return client && client->isClosing();
}
