// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "model/ConnectionStatus.h"
#include "model/Project.h"
#include "model/SiteRecord.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PublishAccessStore;
class ScheduleStore;

/**
 * @brief One project as its card and its Webflow button show it: the stored project, its
 * connection's status, its site record and what the model and the publishing and schedule stores
 * say of them, read once into plain values.
 *
 * The projects' list model hands one per row; a view passes it on whole, and the controllers
 * decide from it without reaching the stores.
 */
class ProjectCardData
{
    Q_GADGET
    QML_VALUE_TYPE(projectCardData)
    Q_PROPERTY(QString projectId READ projectId CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString mcpName READ mcpName CONSTANT)
    /// The site's display name, or the project's title without a site record.
    Q_PROPERTY(QString siteLabel READ siteLabel CONSTANT)

public:
    /// What the data is read from besides the project; a missing store reads as empty.
    struct Inputs
    {
        std::optional<ConnectionStatus> status;
        /// The model has not read Claude's registry yet.
        bool loading = false;
        /// The live check of the project's server runs.
        bool checking = false;
        /// The model works on the project's server.
        bool busy = false;
        /// A removal of the project runs.
        bool removing = false;
        const QList<SiteRecord> *sites = nullptr;
        const ScheduleStore *schedules = nullptr;
        const PublishAccessStore *access = nullptr;
        /// The project, connection and site stores can all save.
        bool localStoresWritable = true;
    };

    /// The project as stored.
    Project project;
    /// The status of the connection named like the project's server; none when there is none.
    std::optional<ConnectionStatus> status;
    bool loading = false;
    bool checking = false;
    bool busy = false;
    /// The model is removing the project: its server may already be gone while the card stays.
    bool removing = false;
    /// The site bound to the project, else the first whose connections hold its server.
    std::optional<SiteRecord> site;
    /// When the site's upcoming publish runs, as the schedule pill says it; none without one.
    std::optional<QString> upcomingTime;
    /// The publishing store is available, loaded once and not checking.
    bool publishingSettled = false;
    bool publishingLoadedOnce = false;
    /// Publishing access is connected for the resolved site.
    bool publishingConnected = false;
    /// Interrupted Webflow authorizations wait for recovery.
    bool oauthRecovery = false;
    /// Only the cleanup of a revocation of the resolved site remains.
    bool revocationPending = false;
    bool localStoresWritable = true;
    /// The site's address in the Webflow Designer; none without a site.
    std::optional<QUrl> designerLink;

    /// Everything the project's card shows of the project as the inputs stand.
    [[nodiscard]] static ProjectCardData of(const Project &project, const Inputs &inputs);
    /// The site record a project has among these sites: the one with its site id when it has one
    /// (none when the directory lacks it), else the first listing its server name.
    [[nodiscard]] static std::optional<SiteRecord> siteRecordFor(const Project &project, const QList<SiteRecord> &sites);

    /// The project's id, upper-case and without braces.
    [[nodiscard]] QString projectId() const;
    [[nodiscard]] QString title() const { return project.title; }
    [[nodiscard]] QString mcpName() const { return project.mcpName; }
    [[nodiscard]] QString siteLabel() const { return site ? site->displayName() : project.title; }
    /// The site record's id, else the project's own site id.
    [[nodiscard]] std::optional<QString> resolvedSiteID() const { return site ? std::optional(site->id) : project.siteId; }

    friend bool operator==(const ProjectCardData &, const ProjectCardData &) = default;
};

Q_DECLARE_METATYPE(ProjectCardData)
