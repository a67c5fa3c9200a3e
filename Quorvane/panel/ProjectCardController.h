// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "kit/MenuEntry.h"
#include "model/LocalStore.h"
#include "panel/CardMenu.h"
#include "panel/McpPill.h"
#include "panel/ProjectBinding.h"
#include "panel/SchedulePill.h"
#include "panel/TagFace.h"

#include <QList>
#include <QTimer>

#include <optional>

/**
 * @brief The project card's decisions and actions: its pills, issue row, settings menu, inline
 * rename and copy confirmation, over one project's data.
 *
 * Everything the card raises goes through the model's actions; the closures of its confirmations
 * stay here and capture the card's values at the moment they are raised.
 */
class ProjectCardController : public ProjectBinding
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString mcpName READ mcpName NOTIFY mcpNameChanged)
    /// The site's display name, or the project's title without a site record.
    Q_PROPERTY(QString siteLabel READ siteLabel NOTIFY siteLabelChanged)
    Q_PROPERTY(McpPill mcpPill READ mcpPill NOTIFY mcpPillChanged)
    Q_PROPERTY(SchedulePill schedulePill READ schedulePill NOTIFY schedulePillChanged)
    /// The status pill as its view takes it, kept to `mcpPill`.
    Q_PROPERTY(TagFace *statusFace READ statusFace CONSTANT)
    /// The schedule pill as its view takes it, kept to `schedulePill`.
    Q_PROPERTY(TagFace *scheduleFace READ scheduleFace CONSTANT)
    /// The model works on the project's server, or removes the project.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    /// The settings menu can open: a card whose project is being removed offers nothing more.
    Q_PROPERTY(bool offersMenu READ offersMenu NOTIFY offersMenuChanged)
    Q_PROPERTY(QString issue READ issue NOTIFY issueChanged)
    Q_PROPERTY(bool hasIssue READ hasIssue NOTIFY issueChanged)
    /// The issue comes with a recovery, so its row can be pressed.
    Q_PROPERTY(bool canRecover READ canRecover NOTIFY issueChanged)
    Q_PROPERTY(QString issueHint READ issueHint NOTIFY issueChanged)
    /// The copy confirmation shows.
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    /// How long the copy confirmation shows, in milliseconds.
    Q_PROPERTY(int copyResetInterval READ copyResetInterval WRITE setCopyResetInterval NOTIFY copiedChanged)
    Q_PROPERTY(EditTarget editing READ editing NOTIFY editingChanged)
    /// The rename field's starting text.
    Q_PROPERTY(QString draft READ draft NOTIFY editingChanged)

public:
    /// Which name the inline rename field edits.
    enum class EditTarget { None, Title, McpName };
    Q_ENUM(EditTarget)

    explicit ProjectCardController(QObject *parent = nullptr);

    [[nodiscard]] McpPill mcpPill() const { return McpPill::of(pillInput()); }
    [[nodiscard]] SchedulePill schedulePill() const;
    [[nodiscard]] TagFace *statusFace() { return &m_statusFace; }
    [[nodiscard]] TagFace *scheduleFace() { return &m_scheduleFace; }
    [[nodiscard]] bool busy() const { return card().busy || card().removing; }
    [[nodiscard]] bool offersMenu() const { return !card().removing; }
    [[nodiscard]] QString issue() const;
    [[nodiscard]] bool hasIssue() const { return project().issue.has_value(); }
    [[nodiscard]] bool canRecover() const { return hasIssue() && project().issueRecovery; }
    [[nodiscard]] QString issueHint() const;
    /// The settings menu as it stands, in order, each entry's choice its CardMenu::Action; empty
    /// while the menu is not offered. A
    /// call, not a property: the card reads it as the menu opens, and keeping it current on every
    /// change of every card would cost each change the whole menu.
    Q_INVOKABLE [[nodiscard]] QList<MenuEntry> menu() const;
    [[nodiscard]] bool copied() const { return m_copied; }
    [[nodiscard]] int copyResetInterval() const { return m_copyReset.interval(); }
    void setCopyResetInterval(int milliseconds);
    [[nodiscard]] EditTarget editing() const { return m_editing; }
    [[nodiscard]] QString draft() const { return m_draft; }

    /// The status pill's press: copy the live server's sentence, or connect.
    Q_INVOKABLE void pressStatusPill();
    /// The schedule pill's press: the publishing alert when access is missing, else the schedule.
    Q_INVOKABLE void pressSchedulePill();
    /// The issue row's press: the project's suggested recovery.
    Q_INVOKABLE void pressIssue();
    /// A menu entry's choice (a CardMenu::Action); none while the menu is not offered, for a menu
    /// that showed as the removal began.
    Q_INVOKABLE void choose(int action);
    /// Return in the rename field.
    Q_INVOKABLE void commitEdit(const QString &text);
    /// Escape in the rename field.
    Q_INVOKABLE void cancelEdit();

    /// What to log and tell when a title change was not saved; none when it was, or when the
    /// store already reports why (a read-only store and a failed write carry its sentence).
    struct TitleChangeReport
    {
        QString logMessage;
        ConfirmRequest notice;
    };
    [[nodiscard]] static std::optional<TitleChangeReport> titleChangeReport(const LocalStore::SaveResult &result,
                                                                           const QString &title);

signals:
    void titleChanged();
    void mcpNameChanged();
    void siteLabelChanged();
    void mcpPillChanged();
    void schedulePillChanged();
    void busyChanged();
    void offersMenuChanged();
    void issueChanged();
    void copiedChanged();
    void editingChanged();
    /// The schedule pill asks the panel to schedule the project.
    void scheduleRequested(const QString &projectId);

protected:
    void change(const std::function<void()> &apply) override;

private:
    /// What the view shows, to tell it only of what a change changed.
    struct Shown
    {
        QString title;
        QString mcpName;
        QString siteLabel;
        McpPill mcpPill;
        SchedulePill schedulePill;
        bool busy = false;
        bool offersMenu = false;
        QString issue;
        bool canRecover = false;
        bool copied = false;
        int copyResetInterval = 0;
        EditTarget editing = EditTarget::None;
        QString draft;
    };

    [[nodiscard]] Shown shown() const;
    [[nodiscard]] McpPill::Input pillInput() const;
    [[nodiscard]] CardMenu::Input menuInput() const;
    void copy();
    void connectPublishing();
    void raisePublishingAlert();
    void startEdit(EditTarget target, const QString &draft);

    TagFace m_statusFace;
    TagFace m_scheduleFace;
    bool m_copied = false;
    QTimer m_copyReset;
    EditTarget m_editing = EditTarget::None;
    QString m_draft;
};
