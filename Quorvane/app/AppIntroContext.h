// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "app/AppModel.h"
#include "onboarding/IntroContext.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The introduction's context over the application model: its values follow the model,
 * and the pages' actions start the model's flows.
 */
class AppIntroContext : public IntroContext
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)

public:
    using IntroContext::IntroContext;

    [[nodiscard]] AppModel *model() const { return m_model; }
    void setModel(AppModel *model);

    void perform(int action) override;

signals:
    void modelChanged();

private:
    void read();

    QPointer<AppModel> m_model;
};
