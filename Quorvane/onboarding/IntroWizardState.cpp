// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "onboarding/IntroWizardState.h"

#include <algorithm>

// The first four steps are always present, in enum order. Example: ("signedIn", 2) gives four
// steps, while ("signedIn", 0) or ("signedOut", 3) give five; a count of zero or below counts as
// no connection.
QList<IntroWizardState::Step> IntroWizardState::stepsFor(const QString &claudeAuth, int connectionCount)
{
    QList<Step> steps{Step::SignIn, Step::Account, Step::AddProject, Step::UseInChat};
    // An unknown status alone does not ask for the closing step: claude may be fine but slow.
    if (claudeAuth == QStringLiteral("signedOut") || connectionCount <= 0)
        steps.append(Step::GetStarted);
    return steps;
}

void IntroWizardState::begin(const QString &claudeAuth, int connectionCount)
{
    // The list is replaced before the step is reset. stepChanged is emitted even when the step was
    // already SignIn, unlike setStep.
    m_steps = stepsFor(claudeAuth, connectionCount);
    emit stepsChanged();
    m_step = Step::SignIn;
    emit stepChanged();
}

void IntroWizardState::goBack()
{
    // On the first step the index clamps to 0, so Back stays put and emits nothing.
    setStep(m_steps.value(std::max(index() - 1, 0), Step::SignIn));
}

void IntroWizardState::goNext()
{
    if (isLast()) {
        emit finished();
        return;
    }
    setStep(m_steps.value(std::min(index() + 1, stepCount() - 1), Step::SignIn));
}

// indexOf gives -1 for a step missing from the list; the clamp makes it read as the first step.
int IntroWizardState::index() const
{
    return std::max(int(m_steps.indexOf(m_step)), 0);
}

QString IntroWizardState::progress() const
{
    return QStringLiteral("%1 of %2").arg(index() + 1).arg(stepCount());
}

QString IntroWizardState::forwardLabel() const
{
    return isLast() ? QStringLiteral("Done") : QStringLiteral("Next");
}

QList<int> IntroWizardState::stepValues() const
{
    QList<int> values;
    for (const Step step : m_steps)
        values.append(int(step));
    return values;
}

void IntroWizardState::setStep(Step step)
{
    if (step == m_step)
        return;
    m_step = step;
    emit stepChanged();
}
