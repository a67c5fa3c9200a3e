// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "onboarding/IntroStep.h"

namespace IntroStep {

// GetStarted breaks out to the shared return below, so the closing step and any value cast from an
// int outside the enumerators both get "Get started" rather than an empty string.
QString title(Step step)
{
    switch (step) {
    case Step::SignIn:
        return QStringLiteral("Sign in to Claude Code");
    case Step::Account:
        return QStringLiteral("Your account");
    case Step::AddProject:
        return QStringLiteral("Add a Webflow project");
    case Step::UseInChat:
        return QStringLiteral("Use it in a chat");
    case Step::GetStarted:
        break;
    }
    return QStringLiteral("Get started");
}

// Built like title: the closing step and any out-of-range value fall through to the final return's
// icon.
QString symbol(Step step)
{
    switch (step) {
    case Step::SignIn:
        return QStringLiteral("person.crop.circle");
    case Step::Account:
        return QStringLiteral("star");
    case Step::AddProject:
        return QStringLiteral("plus.circle");
    case Step::UseInChat:
        return QStringLiteral("bubble.left.and.text.bubble.right");
    case Step::GetStarted:
        break;
    }
    return QStringLiteral("arrow.right.circle");
}

} // namespace IntroStep
