// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "account/AccountModel.h"
#include "model/ActivitySheet.h"
#include "model/ConfirmRequest.h"
#include "model/SignInRequest.h"

#include <QObject>
#include <QtQml/qqml.h>

// The lower layers have no QML module: the overlays name what they take from them here, so that
// their properties are typed and a renamed field fails to compile instead of showing nothing.

/// @brief The activity overlay's sheet, as the QML value type `activitySheet`.
struct ActivitySheetForeign
{
    Q_GADGET
    QML_FOREIGN(ActivitySheet)
    QML_VALUE_TYPE(activitySheet)
};

/// @brief The confirm overlay's request, as the QML value type `confirmRequest`.
struct ConfirmRequestForeign
{
    Q_GADGET
    QML_FOREIGN(ConfirmRequest)
    QML_VALUE_TYPE(confirmRequest)
};

/// @brief The sign-in overlay's request, as the QML value type `signInRequest`.
struct SignInRequestForeign
{
    Q_GADGET
    QML_FOREIGN(SignInRequest)
    QML_VALUE_TYPE(signInRequest)
};

/// @brief The account the sign-in overlay signs in, as the QML type `AccountModel`.
struct AccountModelForeign
{
    Q_GADGET
    QML_FOREIGN(AccountModel)
    QML_NAMED_ELEMENT(AccountModel)
    QML_UNCREATABLE("The application owns the account and hands it to the sign-in overlay.")
};
