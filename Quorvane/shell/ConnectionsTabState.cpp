// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ConnectionsTabState.h"

#include "app/AppModel.h"
#include "shell/PanelFilter.h"
#include "cli/OperationRegistry.h"

ConnectionsTabState::ConnectionsTabState(QObject *parent)
    : QObject(parent)
{
}

void ConnectionsTabState::setModel(AppModel *model)
{
    // Setting the model already followed returns early, so neither update nor modelChanged runs
    // again.
    if (m_model == model)
        return;
    // Only connections whose sender is the old model itself are dropped here, so its signals stop
    // reaching update.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        // One generic helper wires any sender's change signal to update, so every listed change
        // rereads all the facts at once rather than patching one field.
        const auto follow = [this](auto *sender, auto signal) { connect(sender, signal, this, &ConnectionsTabState::update); };
        follow(model, &AppModel::isLoadingChanged);
        follow(model, &AppModel::loadErrorChanged);
        follow(model, &AppModel::whatsNewChanged);
        follow(model, &AppModel::claudeAuthChanged);
        follow(model, &AppModel::environmentChanged);
        follow(model, &AppModel::persistenceIssueChanged);
        follow(model, &AppModel::busyChanged);
        follow(&model->adding(), &AddProjectFlow::showingAddChanged);
        follow(&model->projectStore(), &ProjectStore::projectsChanged);
        follow(&model->connectionRows(), &KeyedListModel::countChanged);
        follow(&model->unrecognizedRows(), &KeyedListModel::countChanged);
        follow(&model->publishAccess(), &PublishAccessStore::oauthRecoveryAttemptsChanged);
    }
    // This also runs when the model becomes null, which resets every fact to its default except
    // searching, which still comes from the search text.
    update();
    // modelChanged comes after update, so a view reacting to it already reads the new facts.
    Q_EMIT modelChanged();
}

void ConnectionsTabState::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    update();
    Q_EMIT searchTextChanged();
}

QString ConnectionsTabState::cliNoticeHeading() const
{
    // The notice depends on the environment alone; when the rules give none, both heading and
    // detail are empty strings.
    const auto notice = ConnectionsTabRules::claudeCLINotice(m_facts.environment);
    return notice ? notice->heading : QString();
}

QString ConnectionsTabState::cliNoticeDetail() const
{
    const auto notice = ConnectionsTabRules::claudeCLINotice(m_facts.environment);
    return notice ? notice->detail : QString();
}

void ConnectionsTabState::recheckClaudeAuth()
{
    if (m_model)
        m_model->recheckClaudeAuth();
}

void ConnectionsTabState::signInToClaude()
{
    // While the model's busy set holds the claude auth key, m_signingIn is true and a second
    // sign-in is refused.
    if (m_model && !m_signingIn)
        m_model->claudeSignIn().start();
}

void ConnectionsTabState::update()
{
    // Facts start at their defaults, which stand for an absent model.
    ConnectionsTabRules::Facts facts;
    bool signingIn = false;
    facts.searching = PanelFilter::isSearching(m_searchText);
    if (m_model) {
        const AppModel &model = *m_model;
        facts.hasProjects = !m_model->projectStore().projects().isEmpty();
        facts.showingAdd = m_model->adding().showingAdd();
        facts.isLoading = model.isLoading();
        facts.hasLoadError = model.loadError().has_value();
        facts.hasUnrecognized = !model.unrecognized().isEmpty();
        facts.hasWhatsNew = model.whatsNew().has_value();
        facts.claude = model.claudeAuth().state;
        facts.hasConnections = !model.connections().isEmpty();
        facts.environment = model.environment();
        facts.hasPersistenceIssue = model.persistenceIssue().has_value();
        facts.needsWebflowReset = !m_model->publishAccess().oauthRecoveryAttempts().isEmpty();
        // The sign-in counts as running for as long as the model's busy set contains the claude
        // auth key.
        signingIn = model.busy().contains(ClaudeCLI::claudeAuthKey());
    }
    // The whole Facts value and the sign-in flag are compared, so repeated model signals that
    // change nothing emit no changed and rebind nothing.
    if (facts == m_facts && signingIn == m_signingIn)
        return;
    m_facts = std::move(facts);
    m_signingIn = signingIn;
    Q_EMIT changed();
}
