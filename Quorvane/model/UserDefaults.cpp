// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "model/UserDefaults.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Where QSettings() keeps the application's settings on this platform: the same file, named here
// so that it can be looked at before QSettings opens it.
QString defaultFile()
{
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QCoreApplication::organizationDomain();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + organization + u'/'
        + QCoreApplication::applicationName() + QStringLiteral(".conf");
}

// QSettings opens whatever is at its path, and a FIFO there would keep that first read waiting
// for a writer forever; a device or a folder is no settings file either. Only a regular file (or
// a link to one) is read; with anything else the choices are kept for this run only (a QSettings
// without a file) and that thing is left alone.
std::unique_ptr<QSettings> settingsAt(const QString &file)
{
    const QFileInfo found(file);
    if (found.exists() && !found.isFile())
        return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

} // namespace

UserDefaults::UserDefaults(const QString &file, QObject *parent)
    : QObject(parent)
    , m_settings(settingsAt(file.isEmpty() ? defaultFile() : file))
{
}

UserDefaults::~UserDefaults() = default;

bool UserDefaults::contains(const QString &key) const
{
    return m_settings->contains(key);
}

QVariant UserDefaults::value(const QString &key, const QVariant &fallback) const
{
    return m_settings->value(key, fallback);
}

bool UserDefaults::boolValue(const QString &key, bool fallback) const
{
    return m_settings->contains(key) ? m_settings->value(key).toBool() : fallback;
}

QString UserDefaults::stringValue(const QString &key, const QString &fallback) const
{
    return m_settings->contains(key) ? m_settings->value(key).toString() : fallback;
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid()) {
        if (!m_settings->contains(key))
            return;
        m_settings->remove(key);
    } else {
        // A value read back from the file is text ("true"), so compare it as the type now written.
        QVariant stored = m_settings->value(key);
        if (stored.isValid() && stored.convert(value.metaType()) && stored == value)
            return;
        m_settings->setValue(key, value);
    }
    // Another reader of the file (a second process, a test) sees the change at once.
    m_settings->sync();
    emit valueChanged(key);
}
