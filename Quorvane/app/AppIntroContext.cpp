// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "app/AppIntroContext.h"

#include "app/AppModel.h"
#include "onboarding/IntroPages.h"

// Moves the intro onto another model. It drops every connection to the old one and follows each
// signal of the new one whose values the pages read. It then reads once, so the values match
// before modelChanged goes out. Setting the same model again does nothing.
void AppIntroContext::setModel(AppModel *model)
{
    if (model == m_model)
        return;
    // Without this disconnect, an old model that still lives would keep calling read.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        connect(model, &AppModel::claudeAuthChanged, this, &AppIntroContext::read);
        connect(model, &AppModel::busyChanged, this, &AppIntroContext::read);
        connect(&model->connectionRows(), &KeyedListModel::countChanged, this, &AppIntroContext::read);
        connect(&model->account(), &AccountModel::profileChanged, this, &AppIntroContext::read);
        connect(&model->account(), &AccountModel::cloudSessionStateChanged, this, &AppIntroContext::read);
        connect(&model->activity(), &ActivityCenter::sheetChanged, this, &AppIntroContext::read);
    }
    // This also runs when the model is cleared; read then returns at once and the last values
    // stay.
    read();
    emit modelChanged();
}

// Copies every shown value in one pass and emits a single changed, whichever signal called it.
void AppIntroContext::read()
{
    if (!m_model)
        return;
    AppModel &model = *m_model;
    m_claudeAuthState = model.claudeAuthState();
    m_claudeAuthEmail = model.claudeAuthEmail();
    m_busy = model.busyNames();
    m_connectionCount = model.connectionRows().count();
    m_hasProfile = model.account().hasProfile();
    m_profileEmail = model.account().profileEmail();
    m_cloudSessionState = int(model.account().sessionKind());
    const std::optional<ActivitySheet> &sheet = model.activity().sheet();
    m_hasActivitySheet = sheet.has_value();
    // With no sheet open, the subject is empty.
    m_activitySubject = sheet ? sheet->subjectText() : QString();
    emit changed();
}

void AppIntroContext::perform(int action)
{
    // Without a model, and for any action not listed below, nothing happens.
    if (!m_model)
        return;
    AppModel &model = *m_model;
    switch (action) {
    case IntroPages::SignInToClaude:
        model.claudeSignIn().start();
        return;
    case IntroPages::CheckClaude:
        model.recheckClaudeAuth();
        return;
    case IntroPages::SignInToAccount:
    case IntroPages::SignInToAccountAgain:
        // Both sign-in actions make the same request; the flag is true only for
        // SignInToAccountAgain.
        model.cloud().requestAccountSignIn(IntroPages::signInReason(action), action == IntroPages::SignInToAccountAgain);
        return;
    case IntroPages::RetryCloud:
        model.cloud().startCloudBootstrap();
        return;
    case IntroPages::AddProject:
        model.adding().openAddField();
        return;
    default:
        return;
    }
}
