// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/ProjectCardController.h"

namespace {

// The time in milliseconds that the copy confirmation stays before the timer clears it;
// setCopyResetInterval can replace it.
constexpr int copiedMilliseconds = 1800;

// Builds the confirm request without an action; each caller sets its own after this returns.
ConfirmRequest question(QString title, QString message, QString confirmLabel, bool destructive, QString icon)
{
    ConfirmRequest request;
    request.title = std::move(title);
    request.message = std::move(message);
    request.confirmLabel = std::move(confirmLabel);
    request.isDestructive = destructive;
    request.icon = std::move(icon);
    return request;
}

TagFace::Look statusLook(const McpPill &pill)
{
    // Look is filled by position, so this order must follow its fields. The status pill has no
    // sizing labels and no separate accessibility label, and passes its label again in the last
    // slot.
    return {pill.icon, pill.hoverIcon, pill.label, pill.prominentBrand, pill.warning, pill.dots, {},
            pill.opacity, pill.enabled, pill.help, pill.label};
}

TagFace::Look scheduleLook(const SchedulePill &pill)
{
    // The schedule pill has no hover icon and no help text.
    return {pill.icon, {}, pill.label, pill.prominentBrand, pill.warning, pill.dots, pill.sizingLabels,
            pill.opacity, pill.enabled, {}, pill.accessibilityLabel};
}

} // namespace

ProjectCardController::ProjectCardController(QObject *parent)
    : ProjectBinding(parent)
{
    // The faces get their first look here, since the connections below fire only on later changes.
    m_statusFace.show(statusLook(mcpPill()));
    m_scheduleFace.show(scheduleLook(schedulePill()));
    // Told only when a pill's value changed; each face then tells only the fields that did.
    connect(this, &ProjectCardController::mcpPillChanged, this, [this] { m_statusFace.show(statusLook(mcpPill())); });
    connect(this, &ProjectCardController::schedulePillChanged, this,
            [this] { m_scheduleFace.show(scheduleLook(schedulePill())); });
    // Single-shot, so each copy clears the confirmation once; the timeout goes through change so
    // that copiedChanged and the pill's change reach the view.
    m_copyReset.setSingleShot(true);
    m_copyReset.setInterval(copiedMilliseconds);
    connect(&m_copyReset, &QTimer::timeout, this, [this] {
        change([this] { m_copied = false; });
    });
}

ProjectCardController::Shown ProjectCardController::shown() const
{
    // Snapshots every value the view reads, so change can compare the values before and after.
    return {title(), mcpName(), siteLabel(), mcpPill(), schedulePill(), busy(), offersMenu(), issue(), canRecover(), m_copied,
            copyResetInterval(), m_editing, m_draft};
}

void ProjectCardController::change(const std::function<void()> &apply)
{
    // Only what changed on the card's face makes its view read again: a status check starting
    // redraws the status pill, not the schedule pill or the title.
    const Shown before = shown();
    apply();
    const Shown now = shown();
    if (now.title != before.title)
        emit titleChanged();
    if (now.mcpName != before.mcpName)
        emit mcpNameChanged();
    if (now.siteLabel != before.siteLabel)
        emit siteLabelChanged();
    // Compared with McpPill's defaulted ==, so any field differing, such as opacity, counts as a
    // change.
    if (!(now.mcpPill == before.mcpPill))
        emit mcpPillChanged();
    if (!(now.schedulePill == before.schedulePill))
        emit schedulePillChanged();
    if (now.busy != before.busy)
        emit busyChanged();
    if (now.offersMenu != before.offersMenu)
        emit offersMenuChanged();
    // issue and canRecover share one signal, and so do copied and the interval, and editing and
    // the draft.
    if (now.issue != before.issue || now.canRecover != before.canRecover)
        emit issueChanged();
    if (now.copied != before.copied || now.copyResetInterval != before.copyResetInterval)
        emit copiedChanged();
    if (now.editing != before.editing || now.draft != before.draft)
        emit editingChanged();
}

void ProjectCardController::setCopyResetInterval(int milliseconds)
{
    // The interval is compared with the timer's own, and a change goes through change so the view
    // hears copiedChanged.
    if (milliseconds == m_copyReset.interval())
        return;
    change([this, milliseconds] { m_copyReset.setInterval(milliseconds); });
}

McpPill::Input ProjectCardController::pillInput() const
{
    // Only the copied flag comes from the controller; the rest is read from the card as its list
    // row last handed it.
    return {card().status, card().loading, card().checking, card().busy, m_copied, card().removing};
}

SchedulePill ProjectCardController::schedulePill() const
{
    return SchedulePill::of({card().upcomingTime, card().publishingSettled, card().publishingConnected,
                             card().publishingLoadedOnce, card().removing});
}

QString ProjectCardController::issue() const
{
    // No issue reads as an empty text.
    return project().issue.value_or(QString());
}

QString ProjectCardController::issueHint() const
{
    return canRecover() ? QStringLiteral("Activates the suggested recovery") : QStringLiteral("Status message");
}


CardMenu::Input ProjectCardController::menuInput() const
{
    const std::optional<ConnectionStatus> status = connectionStatus();
    const McpPill::Input pill = pillInput();
    // Unlike McpPill::of, this state ignores removing and busy, so a removing project with a
    // connected status looks live to the menu while its pill reads pending.
    return {status.has_value(),
            status == ConnectionStatus::connected,
            McpPill::stateOf(status, pill.loading || pill.checkInFlight),
            card().localStoresWritable,
            card().oauthRecovery,
            card().revocationPending,
            card().publishingConnected};
}

QList<MenuEntry> ProjectCardController::menu() const
{
    QList<MenuEntry> entries;
    // With no menu offered the list is empty, and choose ignores any action.
    if (!offersMenu())
        return entries;
    for (const CardMenu::Entry &entry : CardMenu::entries(menuInput()))
        entries.append({entry.title, entry.enabled, entry.action == CardMenu::Action::divider, int(entry.action)});
    return entries;
}

void ProjectCardController::pressStatusPill()
{
    // A card without a project id ignores presses.
    if (project().id.isNull())
        return;
    switch (McpPill::pressOf(pillInput())) {
    case McpPill::Press::nothing:
        return;
    case McpPill::Press::copy:
        copy();
        return;
    case McpPill::Press::connect:
        // Without actions the press does nothing. Both flags are false, so a live server gets no
        // re-authentication question.
        if (actions())
            actions()->connectProject(project(), false, false);
        return;
    }
}

void ProjectCardController::copy()
{
    // Without a desktop nothing reaches the clipboard, but the confirmation and its timer still
    // run.
    if (desktop())
        desktop()->copyText(McpPill::copyText(mcpName(), siteLabel()));
    // A second copy starts the wait again.
    m_copyReset.start();
    // Going through change only on the first copy means a second copy within the interval emits
    // nothing and only restarts the timer.
    if (!m_copied) {
        change([this] { m_copied = true; });
    }
}

void ProjectCardController::pressSchedulePill()
{
    const SchedulePill pill = schedulePill();
    // A disabled pill or a card without a project id ignores the press.
    if (project().id.isNull() || !pill.enabled)
        return;
    // A missing publishing connection raises the alert; otherwise the view is asked to open
    // scheduling for this project id.
    if (pill.publishingMissing)
        raisePublishingAlert();
    else
        emit scheduleRequested(projectId());
}

void ProjectCardController::raisePublishingAlert()
{
    ProjectActions *model = actions();
    if (!model)
        return;
    // OAuth recovery takes precedence: the reset is offered at once, with no question asked here.
    if (card().oauthRecovery) {
        model->offerWebflowConnectionReset();
        return;
    }
    // The project is copied now, so a confirmed action works on the project as it was when asked,
    // even if the card changes meanwhile.
    const Project captured = project();
    // A QPointer, so an answer that arrives after the actions object is gone does nothing.
    QPointer<ProjectActions> target = model;
    if (card().revocationPending) {
        ConfirmRequest request = question(
            QStringLiteral("Publishing disconnect is still finishing"),
            QStringLiteral("Publishing is already disabled for ") + siteLabel()
                + QStringLiteral(". Finish revocation cleanup before connecting it again."),
            QStringLiteral("Retry Cleanup"), false, QStringLiteral("cloud-off"));
        // The site is resolved when the question is raised; with none, an empty id is passed to
        // disconnectPublishing.
        const QString site = resolvedSiteID().value_or(QString());
        request.action = [target, site, captured] {
            if (target)
                target->disconnectPublishing(site, captured.mcpName);
        };
        model->present(std::move(request));
        return;
    }
    ConfirmRequest request = question(
        QStringLiteral("Publishing access is missing for ") + siteLabel(),
        QStringLiteral("A publish is scheduled for ") + card().upcomingTime.value_or(QStringLiteral("soon"))
            + QStringLiteral(", but this site's publishing access isn't connected, so it will fail. Connect publishing now?"),
        QStringLiteral("Connect"), false, QStringLiteral("globe-app-network"));
    QPointer<ProjectCardController> self = this;
    // Unlike the other actions, this one re-reads the card when confirmed, since connectPublishing
    // takes the current project and site.
    request.action = [self] {
        if (self)
            self->connectPublishing();
    };
    model->present(std::move(request));
}

void ProjectCardController::connectPublishing()
{
    ProjectActions *model = actions();
    if (!model || project().id.isNull())
        return;
    const std::optional<SiteRecord> &site = siteRecord();
    // The site's name is sent only when the card has a site record; the label is sent always.
    const ProjectActions::PublishConnect connect{
        resolvedSiteID(), site ? std::optional<QString>(site->name) : std::nullopt, siteLabel(), mcpName()};
    // The model may refuse while a revocation is pending, and in that case it raises its own
    // notice.
    if (model->refuseWhileRevocationPending(connect.siteID, connect.label, connect.mcpName))
        return;
    model->connectPublishing(connect);
}

void ProjectCardController::pressIssue()
{
    ProjectActions *model = actions();
    if (!model || !canRecover())
        return;
    const Project &current = project();
    // issueRecovery must hold a value here; the canRecover check above is what stands before this
    // read.
    switch (*current.issueRecovery) {
    case Project::IssueRecovery::connectMCP:
        model->connectProject(current, false, false);
        return;
    case Project::IssueRecovery::verifySite:
        // Verifying needs a connection, so without a status this recovery does nothing.
        if (connectionStatus())
            model->verifyScope(current.mcpName);
        return;
    case Project::IssueRecovery::reviewSiteIdentity:
        model->moveProject(current);
        return;
    case Project::IssueRecovery::retryPublishingDisconnect:
        // Without a resolved site id the retry is skipped.
        if (const std::optional<QString> site = resolvedSiteID())
            model->disconnectPublishing(*site, current.mcpName);
        return;
    case Project::IssueRecovery::reconcileRegistry:
        model->reviewRegistry(current);
        return;
    }
}

void ProjectCardController::choose(int action)
{
    ProjectActions *model = actions();
    if (!model || project().id.isNull() || !offersMenu())
        return;
    using Action = CardMenu::Action;
    const Project captured = project();
    QPointer<ProjectActions> target = model;
    QPointer<ProjectCardController> self = this;
    // The int is cast back to the Action that menu() encoded.
    switch (Action(action)) {
    case Action::divider:
        return;
    case Action::renameProject:
        // Renaming the project asks nothing and starts the inline edit with the current title as
        // the draft.
        startEdit(EditTarget::Title, captured.title);
        return;
    case Action::renameMCP: {
        ConfirmRequest request = question(
            QStringLiteral("Rename the MCP?"),
            captured.mcpName
                + QStringLiteral(" will be re-registered under the new name, and Claude Code will need to be "
                                 "re-authorized for this site afterwards."),
            QStringLiteral("Continue"), false, QStringLiteral("tag-label"));
        request.action = [self, captured] {
            // The name's own prefix is dropped, whatever its eight characters are.
            if (self)
                self->startEdit(EditTarget::McpName, captured.mcpName.mid(8));
        };
        model->present(std::move(request));
        return;
    }
    case Action::reauthLiveMCP:
        // askWhenLive is true here, so the model asks about re-authentication even though the
        // server is live.
        model->connectProject(captured, true, false);
        return;
    case Action::verifySite:
        model->verifyScope(captured.mcpName);
        return;
    case Action::connectMCP:
    case Action::checkMCPStatus:
    case Action::reauthMCP:
        // Connecting, checking status and re-authorizing a server that is not live all go through
        // the same call.
        model->connectProject(captured, false, false);
        return;
    case Action::resetPublishing:
        model->offerWebflowConnectionReset();
        return;
    case Action::finishPublishingDisconnect:
        if (const std::optional<QString> site = resolvedSiteID())
            model->disconnectPublishing(*site, captured.mcpName);
        return;
    case Action::reauthPublishing:
    case Action::connectPublishing:
        connectPublishing();
        return;
    case Action::unregisterMCP: {
        ConfirmRequest request = question(
            QStringLiteral("Unregister ") + captured.mcpName + QStringLiteral("?"),
            QStringLiteral("Removes its registration from Claude Code. The card stays, and Connect can register it "
                           "again. Revoke the Webflow authorization separately from Webflow's dashboard if needed."),
            QStringLiteral("Unregister"), true, QStringLiteral("power-off"));
        request.action = [target, captured] {
            if (target)
                target->unregisterMCP(captured);
        };
        model->present(std::move(request));
        return;
    }
    case Action::disconnectPublishing: {
        const std::optional<QString> upcoming = card().upcomingTime;
        // With a publish scheduled, the message names its time; without one, it warns about
        // scheduled publishes in general.
        const QString message = upcoming
            ? QStringLiteral("Revokes the authorization at Webflow. The publish scheduled for ") + *upcoming
                + QStringLiteral(" will fail. Cancel it first if you don't want that.")
            : QStringLiteral("Revokes the authorization at Webflow. Scheduled publishes for this site will stop "
                             "working until you connect it again.");
        ConfirmRequest request = question(QStringLiteral("Disconnect publishing for ") + siteLabel() + QStringLiteral("?"),
                                          message, QStringLiteral("Disconnect"), true, QStringLiteral("power-off"));
        // The site is read when the question is raised, and an unresolved site becomes an empty
        // id.
        const QString site = resolvedSiteID().value_or(QString());
        request.action = [target, site, captured] {
            if (target)
                target->disconnectPublishing(site, captured.mcpName);
        };
        model->present(std::move(request));
        return;
    }
    case Action::removeProject: {
        ConfirmRequest request =
            question(QStringLiteral("Remove ") + captured.title + QStringLiteral("?"), model->removalDescription(captured),
                     QStringLiteral("Remove"), true, QStringLiteral("recycle-bin"));
        request.action = [target, captured] {
            if (target)
                target->removeProject(captured);
        };
        model->present(std::move(request));
        return;
    }
    }
}

void ProjectCardController::startEdit(EditTarget target, const QString &draft)
{
    // Draft and target change in one step, so the view hears a single editingChanged.
    change([this, target, &draft] {
        m_draft = draft;
        m_editing = target;
    });
}

void ProjectCardController::cancelEdit()
{
    // Cancelling while not editing emits nothing.
    if (m_editing == EditTarget::None)
        return;
    change([this] { m_editing = EditTarget::None; });
}

void ProjectCardController::commitEdit(const QString &text)
{
    // Empty or whitespace-only text, a missing id or missing actions commit nothing, yet editing
    // still ends below.
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && !project().id.isNull() && actions()) {
        const Project captured = project();
        if (m_editing == EditTarget::Title) {
            // setTitle answers at once; only a save that answers with a value whose message is
            // empty yields a report to log and show.
            const LocalStore::SaveResult result = actions()->setTitle(captured, trimmed);
            if (const std::optional<TitleChangeReport> report = titleChangeReport(result, trimmed)) {
                actions()->record(QStringLiteral("project-store"), report->logMessage);
                actions()->present(report->notice);
            }
        } else if (m_editing == EditTarget::McpName) {
            actions()->renameMCP(captured, trimmed);
        }
    }
    // The draft keeps the text as typed, untrimmed, and editing ends whatever the commit did.
    change([this, &text] {
        m_draft = text;
        m_editing = EditTarget::None;
    });
}

std::optional<ProjectCardController::TitleChangeReport>
ProjectCardController::titleChangeReport(const LocalStore::SaveResult &result, const QString &title)
{
    // No answer, or an answer with a message, gives no report; an answer whose message is empty
    // means the project was gone from the list.
    if (!result || !result->message.isEmpty())
        return std::nullopt;
    const ConfirmRequest notice = ConfirmRequest::notice(
        QStringLiteral("Couldn't rename the project"),
        QStringLiteral("The project is no longer in the project list, so the title \"") + title
            + QStringLiteral("\" was not saved."),
        QStringLiteral("tag-label"));
    // The log line is fixed text, while the notice names the title that was not saved.
    return TitleChangeReport{QStringLiteral("title change not saved: the project is no longer stored"), notice};
}
