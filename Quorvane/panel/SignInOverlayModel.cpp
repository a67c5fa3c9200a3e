// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "panel/SignInOverlayModel.h"

#include <QCoro/QCoroTask>

using Phase = AccountModel::PhaseKind;

// Phases pair up into steps, so SendingCode keeps the address step and Verifying keeps the code
// step, and busy only disables the button. For example, CodeSent with busy false and codeLength 5
// gives Verify disabled, because 5 is below minCodeLength 6; at length 6 it is enabled.
SignInOverlayModel::Look SignInOverlayModel::look(Phase phase, bool busy, bool emailPlausible, qsizetype codeLength)
{
    // A default Look has primary None and primaryEnabled false, and the cases below only override
    // what their step needs.
    Look look;
    look.cancelLabel = QStringLiteral("Cancel");
    switch (phase) {
    case Phase::SignedOut:
    case Phase::SendingCode:
        look.step = Step::Email;
        look.heading = QStringLiteral("Sign in to keep going");
        look.primary = Primary::Send;
        look.primaryLabel = QStringLiteral("Send code");
        look.primaryEnabled = !busy && emailPlausible;
        break;
    case Phase::CodeSent:
    case Phase::Verifying:
        look.step = Step::Code;
        look.heading = QStringLiteral("Check your email");
        look.primary = Primary::Verify;
        look.primaryLabel = QStringLiteral("Verify");
        look.primaryEnabled = !busy && codeLength >= minCodeLength;
        break;
    case Phase::ProfilePending:
        look.step = Step::Profile;
        look.heading = QStringLiteral("Almost there");
        look.primary = Primary::Retry;
        look.primaryLabel = QStringLiteral("Retry");
        look.primaryEnabled = !busy;
        break;
    // SignedIn sets no primary, so the label stays empty, pressPrimary does nothing, and cancel
    // reads Close.
    case Phase::SignedIn:
        look.step = Step::SignedIn;
        look.heading = QStringLiteral("Signed in");
        look.cancelLabel = QStringLiteral("Close");
        break;
    }
    return look;
}

bool SignInOverlayModel::isEmailPlausible(const QString &email)
{
    qsizetype first = 0;
    qsizetype end = email.size();
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < end && isBlank(email.at(first)))
        ++first;
    while (end > first && isBlank(email.at(end - 1)))
        --end;
    const QStringView address = QStringView(email).mid(first, end - first);
    // The check walks UCS-4 code points, so a space character outside the basic plane is tested
    // whole rather than as two surrogates.
    for (const char32_t c : address.toUcs4())
        if (QChar::isSpace(c))
            return false;
    const qsizetype at = address.indexOf(u'@');
    if (at <= 0)
        return false;
    const QStringView domain = address.mid(at + 1);
    return domain.contains(u'.') && !domain.startsWith(u'.') && !domain.endsWith(u'.');
}

QString SignInOverlayModel::prefilledEmail(const QString &email, const QString &offered, const QString &suggestion)
{
    return email.isEmpty() || email == offered ? suggestion : email;
}

// The walk is over UCS-4 code points and stops once eight digits are kept. Each decimal digit is
// rewritten through its digitValue, so "12 34-56" becomes "123456", and a digit from another
// script becomes its ASCII equivalent.
QString SignInOverlayModel::sanitizeCode(const QString &code)
{
    QString kept;
    for (const char32_t c : code.toUcs4()) {
        if (kept.size() == maxCodeLength)
            break;
        // Only decimal digits count: a superscript or a fraction has a numeric value but is no
        // digit a code could be typed with.
        if (QChar::category(c) == QChar::Number_DecimalDigit)
            kept.append(QChar(u'0' + QChar::digitValue(c)));
    }
    return kept;
}

// The old account is disconnected first so its signals stop driving this overlay. m_shownPhase is
// seeded from the new account, so the first onPhaseChanged compares against its real phase rather
// than the SignedOut default.
void SignInOverlayModel::setAccount(AccountModel *account)
{
    if (m_account == account)
        return;
    if (m_account)
        disconnect(m_account, nullptr, this, nullptr);
    m_account = account;
    if (m_account) {
        m_shownPhase = m_account->phaseKind();
        connect(m_account, &AccountModel::phaseChanged, this, &SignInOverlayModel::onPhaseChanged);
        connect(m_account, &AccountModel::lastErrorChanged, this, &SignInOverlayModel::lookChanged);
        // Profile loading feeds busy, so it must refresh the look too.
        connect(m_account, &AccountModel::isLoadingProfileChanged, this, &SignInOverlayModel::lookChanged);
    }
    emit accountChanged();
    emit lookChanged();
}

// Before appear() has run, m_offered is empty and the suggestion is only stored, to be applied
// when the overlay appears.
void SignInOverlayModel::setSuggestedEmail(const QString &email)
{
    if (m_suggestedEmail == email)
        return;
    m_suggestedEmail = email;
    emit suggestedEmailChanged();
    // The presenter may hand the request in after the overlay appeared: its address still fills
    // the field.
    if (m_offered)
        offerSuggestion();
}

// Before the first offer, offered reads as an empty string, so only an empty field is filled.
// Recording the suggestion lets a later one replace it while the user has left the field
// untouched.
void SignInOverlayModel::offerSuggestion()
{
    setEmail(prefilledEmail(m_email, m_offered.value_or(QString()), m_suggestedEmail));
    m_offered = m_suggestedEmail;
}

// The address drives isEmailPlausible and so primaryEnabled, hence lookChanged.
void SignInOverlayModel::setEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    emit emailChanged();
    emit lookChanged();
}

// For example, typing "12a" over a stored "12" keeps "12", which equals the stored code. Only
// codeChanged fires, so the field drops the "a", and the look stays as it was.
void SignInOverlayModel::setCode(const QString &code)
{
    const QString kept = sanitizeCode(code);
    if (m_code == kept) {
        // The field may hold what was typed; tell it to show the kept code again.
        if (kept != code)
            emit codeChanged();
        return;
    }
    m_code = kept;
    emit codeChanged();
    emit lookChanged();
}

void SignInOverlayModel::setMarketingOptIn(bool on)
{
    if (m_marketingOptIn == on)
        return;
    m_marketingOptIn = on;
    emit marketingOptInChanged();
}

// With no account nothing is in flight, so busy is false.
bool SignInOverlayModel::busy() const
{
    if (!m_account)
        return false;
    const Phase phase = m_account->phaseKind();
    return phase == Phase::Verifying || phase == Phase::SendingCode || m_account->isLoadingProfile();
}

// With no account the look is the SignedOut one: the address step with Send.
SignInOverlayModel::Look SignInOverlayModel::current() const
{
    const Phase phase = m_account ? m_account->phaseKind() : Phase::SignedOut;
    return look(phase, busy(), isEmailPlausible(m_email), m_code.size());
}

// The step comes from current(), so it always matches step(). The return after the switch covers a
// Step value outside the four cases.
QString SignInOverlayModel::subheading() const
{
    switch (step()) {
    case Step::Email:
        return QString();
    case Step::Code:
        return QStringLiteral("We sent a code to %1. It expires in an hour.").arg(m_account ? m_account->phaseEmail() : QString());
    case Step::Profile:
        return QStringLiteral("Your sign-in worked. We just couldn't fetch your account details yet.");
    case Step::SignedIn:
        return QStringLiteral("All set.");
    }
    return QString();
}

QString SignInOverlayModel::error() const
{
    return m_account ? m_account->lastErrorText() : QString();
}

// signedIn is emitted but the suggestion and focus still follow. Only the code step focuses the
// code field; the Profile and SignedIn steps also ask for the address field.
void SignInOverlayModel::appear()
{
    if (m_account && m_account->phaseKind() == Phase::SignedIn)
        emit signedIn();
    offerSuggestion();
    emit focusRequested(step() == Step::Code ? Field::Code : Field::Email);
}

// These guards repeat the checks behind primaryEnabled, so Return in the field cannot send what
// the button would refuse. The continuation is empty: the overlay learns of the send only through
// the account signals connected in setAccount.
void SignInOverlayModel::send()
{
    if (!m_account || busy() || !isEmailPlausible(m_email))
        return;
    // The account model trims and lower-cases the address itself.
    QCoro::connect(m_account->sendCode(m_email, m_marketingOptIn), this, [] {});
}

// Like send, this re-checks busy and the six-digit minimum. afterStep then looks at the phase the
// verification left.
void SignInOverlayModel::verify()
{
    if (!m_account || busy() || m_code.size() < minCodeLength)
        return;
    QCoro::connect(m_account->verifyCode(m_code), this, [this] { afterStep(); });
}

void SignInOverlayModel::retry()
{
    if (!m_account || busy())
        return;
    QCoro::connect(m_account->reloadProfile(), this, [this] { afterStep(); });
}

// The action is taken from the current look, so it is the one the button shows. Each action keeps
// its own guards, so a press while disabled does nothing.
void SignInOverlayModel::pressPrimary()
{
    switch (current().primary) {
    case Primary::Send:
        send();
        break;
    case Primary::Verify:
        verify();
        break;
    case Primary::Retry:
        retry();
        break;
    case Primary::None:
        break;
    }
}

void SignInOverlayModel::returnToEmail()
{
    if (!m_account)
        return;
    m_account->returnToEmailStep();
}

// m_account is a QPointer and may have gone during the await, hence the check. Landing back in
// CodeSent, after a verify or a retry, clears the code, which emits lookChanged and disables
// Verify.
void SignInOverlayModel::afterStep()
{
    if (!m_account)
        return;
    if (m_account->phaseKind() == Phase::SignedIn)
        emit signedIn();
    else if (m_account->phaseKind() == Phase::CodeSent)
        setCode(QString());
}

// Any change of phase kind into a code phase requests focus, including CodeSent to Verifying. A
// phaseChanged signal whose kind matches m_shownPhase requests nothing.
void SignInOverlayModel::onPhaseChanged()
{
    const Phase previous = m_shownPhase;
    m_shownPhase = m_account->phaseKind();
    emit lookChanged();
    // Each entry into a code phase shows the code step afresh, focus in the code field.
    const bool codePhase = m_shownPhase == Phase::CodeSent || m_shownPhase == Phase::Verifying;
    if (codePhase && previous != m_shownPhase)
        emit focusRequested(Field::Code);
}
