// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>

class QSettings;
class QTemporaryDir;

/**
 * @brief The user's few remembered choices (first-run marks, dismissed notes, toggles), kept in
 * the application's settings file, with a notice of each change.
 *
 * One owner makes it and hands it to whatever reads or writes a default, so a view that shows a
 * default learns when another part changes it. Every write reaches the file before it returns,
 * and a write that leaves the stored value as it was notifies nobody.
 */
class UserDefaults final : public QObject
{
    Q_OBJECT

public:
    /// `file` is an INI file; empty: the application's own settings, in the file QSettings()
    /// uses. It is read here, once; something other than a regular file at that path is never
    /// waited on nor replaced: the choices are then kept for this run only.
    explicit UserDefaults(const QString &file = {}, QObject *parent = nullptr);
    ~UserDefaults() override;

    /// Whether anything is stored under the key.
    [[nodiscard]] bool contains(const QString &key) const;
    /// The stored value, or `fallback` when there is none.
    Q_INVOKABLE [[nodiscard]] QVariant value(const QString &key, const QVariant &fallback = {}) const;
    /// The stored value read as a Boolean, or `fallback` when there is none.
    Q_INVOKABLE [[nodiscard]] bool boolValue(const QString &key, bool fallback = false) const;
    /// The stored value read as text, or `fallback` when there is none.
    [[nodiscard]] QString stringValue(const QString &key, const QString &fallback = {}) const;
    /// Stores the value; an invalid value removes the key.
    void setValue(const QString &key, const QVariant &value);
    Q_INVOKABLE void setBool(const QString &key, bool value) { setValue(key, value); }
    Q_INVOKABLE void setString(const QString &key, const QString &value) { setValue(key, value); }
    Q_INVOKABLE void remove(const QString &key) { setValue(key, QVariant()); }
    /// Stores each value in turn (an invalid one removes its key) with one write of the file, and
    /// tells of each key whose value changed.
    void setValues(const QList<std::pair<QString, QVariant>> &changes);

signals:
    /// The value under `key` changed, through this object.
    void valueChanged(const QString &key);

private:
    /// Reads the settings file again into the working copy before a change.
    void takeInTheFile();
    /// Makes the file's contents the working copy that m_settings reads and writes; false, with
    /// m_settings as it was, when the copy cannot be written.
    [[nodiscard]] bool workFrom(const QByteArray &contents);

    /// The settings file each write replaces; empty when the choices are kept for this run only.
    QString m_file;
    /// Holds the working copy that m_settings reads and writes.
    std::unique_ptr<QTemporaryDir> m_workingFolder;
    std::unique_ptr<QSettings> m_settings;
};
