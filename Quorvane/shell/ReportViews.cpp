// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "shell/ReportViews.h"

using State = ErrorLog::ReportState;

// Each sender state maps to one line: Sending shows a spinner and no icon, Sent a success icon,
// Failed a failure icon.
ReportStatusLine ReportStatusLine::of(State state)
{
    switch (state) {
    case State::Sending:
        return {true, QStringLiteral("Sending report…"), true, QString(), false, false};
    case State::Sent:
        return {true, QStringLiteral("Report sent, thank you."), false, QStringLiteral("checkmark.circle.fill"), true,
                false};
    case State::Failed:
        // The More button is drawn as an ellipsis; the sentence points at it the same way.
        return {true, QStringLiteral("Couldn't send the report. Try again from the ⋯ menu."), false,
                QStringLiteral("xmark.circle"), false, true};
    case State::Idle:
        break;
    }
    // Idle, and any value no case matches, gives the default line with `shown` false.
    return {};
}

LoadErrorNoticeLook LoadErrorNoticeLook::of(bool reportingAvailable, State state)
{
    // The button's presence follows only `reportingAvailable`; its label and whether a press sends
    // come from ReportButtonLabel for the same state.
    return {reportingAvailable, ReportButtonLabel::of(state)};
}

ReportStatusLine ReportViews::statusLine(int state)
{
    // QML passes the state as a number, which is converted to the enum here without any range
    // check.
    return ReportStatusLine::of(State(state));
}

LoadErrorNoticeLook ReportViews::loadErrorNotice(bool reportingAvailable, int state)
{
    return LoadErrorNoticeLook::of(reportingAvailable, State(state));
}
