// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "panel/Desktop.h"
#include "panel/ProjectActions.h"
#include "panel/ProjectCardData.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

/**
 * @brief What the project card and the Webflow button stand on: the project's data as its list
 * row hands it, and the actions and desktop a press reaches.
 */
class ProjectBinding : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use ProjectCardController or WebflowLink.")
    /// The project as its list row shows it.
    Q_PROPERTY(ProjectCardData card READ card WRITE setCard NOTIFY cardChanged)
    Q_PROPERTY(ProjectActions *actions READ actions WRITE setActions NOTIFY actionsChanged)
    Q_PROPERTY(Desktop *desktop READ desktop WRITE setDesktop NOTIFY desktopChanged)

public:
    using QObject::QObject;

    [[nodiscard]] const ProjectCardData &card() const { return m_card; }
    void setCard(const ProjectCardData &card);
    [[nodiscard]] ProjectActions *actions() const { return m_actions; }
    void setActions(ProjectActions *actions);
    [[nodiscard]] Desktop *desktop() const { return m_desktop; }
    void setDesktop(Desktop *desktop);

    [[nodiscard]] const Project &project() const { return m_card.project; }
    [[nodiscard]] QString projectId() const { return m_card.projectId(); }
    [[nodiscard]] QString title() const { return m_card.project.title; }
    [[nodiscard]] QString mcpName() const { return m_card.project.mcpName; }
    [[nodiscard]] QString siteLabel() const { return m_card.siteLabel(); }
    [[nodiscard]] const std::optional<ConnectionStatus> &connectionStatus() const { return m_card.status; }
    [[nodiscard]] const std::optional<SiteRecord> &siteRecord() const { return m_card.site; }
    [[nodiscard]] std::optional<QString> resolvedSiteID() const { return m_card.resolvedSiteID(); }

signals:
    void cardChanged();
    void actionsChanged();
    void desktopChanged();

protected:
    /// Makes a change of what the view shows; a view that tells its properties one by one
    /// compares around it.
    virtual void change(const std::function<void()> &apply) { apply(); }

private:
    ProjectCardData m_card;
    QPointer<ProjectActions> m_actions;
    QPointer<Desktop> m_desktop;
};
