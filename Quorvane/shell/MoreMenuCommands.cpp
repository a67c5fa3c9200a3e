// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/MoreMenuCommands.h"

#include "app/AppModel.h"
#include "shell/PanelState.h"
#include "app/UpdaterController.h"
#include "panel/Desktop.h"
#include "platform/AppInfo.h"

#include <QAbstractItemModel>
#include <algorithm>

using Command = MoreMenuEntries::Command;
using Entry = MoreMenuEntries::Entry;

// Starts with no model, so `entries` stays empty and every activate() call returns early until
// setModel() is given one.
MoreMenuCommands::MoreMenuCommands(QObject *parent)
    : QObject(parent)
{
}

// Reads each fact from the model at the moment of the call, with no caching, so two calls can
// differ. `profileEmail` stays empty without a profile, and accountSection() then chooses between
// "Sign In…" and "Cloud Unavailable" by whether the account has a client.
MoreMenuEntries::Facts MoreMenuCommands::factsOf(AppModel &model)
{
    MoreMenuEntries::Facts facts;
    facts.connectionsNeedAuth = !model.authorizer().connectionsNeedingAuth().isEmpty();
    facts.supportsLogin = model.environment().supportsLogin;
    facts.isBatchRunning = model.authorizer().isBatchRunning();
    facts.isRefreshing = model.isRefreshing();
    facts.launchAtLogin = model.launchAtLogin();
    facts.reportingAvailable = model.errorLog().isReportingAvailable();
    if (model.account().hasProfile())
        facts.profileEmail = model.account().profileEmail();
    facts.session = model.account().sessionKind();
    facts.hasBackend = model.account().client() != nullptr;
    facts.version = appVersion();
    return facts;
}

// Setting the same pointer again changes nothing. Otherwise the old model's connections are
// dropped and new ones made, and the entries are rebuilt before modelChanged. A null model leaves
// no connections and an empty menu.
void MoreMenuCommands::setModel(AppModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    follow();
    rebuild();
    emit modelChanged();
}

// Only stored: no entry depends on the panel, so nothing is rebuilt. It is read when About or a
// copy entry runs.
void MoreMenuCommands::setPanel(PanelState *panel)
{
    if (m_panel == panel)
        return;
    m_panel = panel;
    emit panelChanged();
}

// Read only through clipboard(), where a null desktop falls back to the system one.
void MoreMenuCommands::setDesktop(Desktop *desktop)
{
    if (m_desktop == desktop)
        return;
    m_desktop = desktop;
    emit desktopChanged();
}

// Disconnecting first keeps a replaced model's signals from still rebuilding this menu. Each
// connection goes into `m_followed` so that the next call can undo it.
void MoreMenuCommands::follow()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_followed))
        disconnect(connection);
    m_followed.clear();
    if (!m_model)
        return;
    AppModel *model = m_model;
    // Generic over sender and signal, so one helper serves the model, its authorizer, its account
    // and its row model alike.
    const auto rebuildOn = [this](auto *sender, auto signal) {
        m_followed.append(connect(sender, signal, this, &MoreMenuCommands::rebuild));
    };
    rebuildOn(model, &AppModel::isRefreshingChanged);
    rebuildOn(model, &AppModel::launchAtLoginChanged);
    rebuildOn(&model->authorizer(), &AuthorizeFlow::isBatchRunningChanged);
    rebuildOn(&model->account(), &AccountModel::profileChanged);
    rebuildOn(&model->account(), &AccountModel::cloudSessionStateChanged);
    // Which connections need authorization changes with the rows' statuses.
    const QAbstractItemModel *rows = &model->connectionRows();
    // Every row change triggers a rebuild. rebuild() drops those that leave the facts the same.
    rebuildOn(rows, &QAbstractItemModel::dataChanged);
    rebuildOn(rows, &QAbstractItemModel::rowsInserted);
    rebuildOn(rows, &QAbstractItemModel::rowsRemoved);
    rebuildOn(rows, &QAbstractItemModel::modelReset);
}

// The list is compared with the defaulted operator==, so entriesChanged fires only on a real
// change. For example, a dataChanged that leaves `connectionsNeedAuth` as it was emits nothing.
void MoreMenuCommands::rebuild()
{
    QList<Entry> entries = m_model ? MoreMenuEntries::entries(factsOf(*m_model)) : QList<Entry>();
    if (entries == m_entries)
        return;
    m_entries = std::move(entries);
    emit entriesChanged();
}

// The command must appear in the freshly rebuilt list as an enabled, non-label entry. If "Refresh
// Connections" is chosen just as a refresh starts, that entry is now disabled and nothing runs. A
// number that no entry carries matches nothing.
void MoreMenuCommands::activate(int number)
{
    // The environment has no signal of its own; read the state as it is at the choice.
    rebuild();
    const auto command = Command(number);
    const bool offered = std::any_of(m_entries.cbegin(), m_entries.cend(), [command](const Entry &entry) {
        return entry.command == command && entry.enabled && entry.kind != MoreMenuEntries::Kind::label;
    });
    if (!offered || !m_model)
        return;
    AppModel &model = *m_model;
    switch (command) {
    case Command::connectAll:
        model.connectingPill().dismiss();
        model.connectingPill().setSuppressed(false);
        // Reads the connections that need authorization now, not when the menu opened.
        model.authorizer().connectAll();
        break;
    case Command::refresh:
        // Started and left to run: the panel shows its progress, not this call.
        model.refresh(false);
        break;
    case Command::signOut:
        model.cloud().startSignOut();
        break;
    case Command::signInAgain: {
        // The sign-in callback may run after the model is destroyed. The QPointer is null by then,
        // so the bootstrap is skipped.
        const QPointer<AppModel> weak(&model);
        model.cloud().requestSignIn(MoreMenuEntries::signInAgainReason, [weak] {
            if (weak)
                weak->cloud().startCloudBootstrap();
        });
        break;
    }
    case Command::retryAccount:
        model.cloud().startCloudBootstrap();
        break;
    case Command::signIn:
        // Nothing follows a first sign-in here, so the callback is empty.
        model.cloud().requestSignIn(MoreMenuEntries::signInReason, [] {});
        break;
    case Command::checkForUpdates:
        // With no updater, the entry still shows enabled but choosing it does nothing.
        if (UpdaterController *updater = model.updater())
            updater->checkForUpdates();
        break;
    case Command::howToUse:
        model.setShowingIntro(true);
        break;
    case Command::reportProblem:
        model.publishing().sendErrorReport();
        break;
    case Command::launchAtLogin:
        model.setLaunchAtLogin();
        break;
    case Command::about:
        // Without a panel, About and both copy toasts do nothing. The copies themselves still
        // happen.
        if (m_panel)
            m_panel->setShowingAbout(true);
        break;
    case Command::copyDiagnostics:
        clipboard().copyText(model.diagnosticsReport());
        // A failed clipboard write goes unnoticed; the toast shows regardless.
        if (m_panel)
            m_panel->showCopiedToast(MoreMenuEntries::diagnosticsCopiedToast);
        break;
    case Command::copySupportEmail:
        clipboard().copyText(AppModel::supportAddress);
        if (m_panel)
            m_panel->showCopiedToast(MoreMenuEntries::supportEmailCopiedToast);
        break;
    case Command::quit:
        // This object only emits the signal. Whoever receives quitRequested ends the application.
        emit quitRequested();
        break;
    case Command::none:
        break;
    }
}
