// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "model/UserDefaults.h"

#include "foundation/StoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Where QSettings() keeps the application's settings on this platform: the same file, named here
// so that it is read as the working copy's source.
QString defaultFile()
{
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QCoreApplication::organizationDomain();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + organization + u'/'
        + QCoreApplication::applicationName() + QStringLiteral(".conf");
}

// The working copy lives in the temporary folder; where that cannot be used, beside the settings
// file, in a folder this program writes anyway: choices read are never dropped for want of it.
std::unique_ptr<QTemporaryDir> makeWorkingFolder(const QString &settingsFile)
{
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        folder = std::make_unique<QTemporaryDir>(QFileInfo(settingsFile).path() + QStringLiteral("/.settings-XXXXXX"));
    return folder;
}

} // namespace

// QSettings opens its file by name whenever it reads, so whatever is put at that name is what it
// opens: a FIFO there keeps the read waiting for a writer forever, even one put there between a
// look at the name and the open, or after the first read (QSettings reads again when the file
// changed). So QSettings never reads the settings file itself: the file is read once, opened
// without waiting and checked to be a regular file as opened, into a private working copy that
// QSettings keeps; each write replaces the file whole with that copy. Anything but a regular file
// at the path (a FIFO, a device, a folder) or a file that cannot be read leaves the choices for
// this run only, and that thing alone.
UserDefaults::UserDefaults(const QString &file, QObject *parent)
    : QObject(parent)
{
    const QString path = file.isEmpty() ? defaultFile() : file;
    const StoreFile::ReadResult read = StoreFile::read(path);
    m_workingFolder = makeWorkingFolder(path);
    if (read.outcome == StoreFile::ReadResult::Outcome::Failed || !m_workingFolder->isValid()
        || !workFrom(read.bytes)) {
        m_settings = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
        return;
    }
    m_file = path;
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
    setValues({{key, value}});
}

void UserDefaults::setValues(const QList<std::pair<QString, QVariant>> &changes)
{
    if (changes.isEmpty())
        return;
    takeInTheFile();
    QStringList changed;
    for (const auto &[key, value] : changes) {
        if (!value.isValid()) {
            if (!m_settings->contains(key))
                continue;
            m_settings->remove(key);
        } else {
            // A value read back from the file is text ("true"), so compare it as the type now written.
            QVariant stored = m_settings->value(key);
            if (stored.isValid() && stored.convert(value.metaType()) && stored == value)
                continue;
            m_settings->setValue(key, value);
        }
        changed.append(key);
    }
    if (changed.isEmpty())
        return;
    // Another reader of the file (a second process, a test) sees the change at once. A choice
    // that cannot be saved still holds for this run.
    m_settings->sync();
    if (!m_file.isEmpty()) {
        const StoreFile::ReadResult copy = StoreFile::read(m_settings->fileName());
        if (copy.outcome == StoreFile::ReadResult::Outcome::Read && QDir().mkpath(QFileInfo(m_file).path()))
            (void)StoreFile::writeAtomically(copy.bytes, m_file);
    }
    for (const QString &key : changed)
        emit valueChanged(key);
}

// Each write replaces the file whole, so the file as it is now is what the change goes onto: the
// keys another writer saved since stay, and those it removed (all of them, with the file) stay
// gone. What is no regular file now is left to the write, which replaces it with this copy's choices.
void UserDefaults::takeInTheFile()
{
    if (m_file.isEmpty())
        return;
    const StoreFile::ReadResult read = StoreFile::read(m_file);
    if (read.outcome != StoreFile::ReadResult::Outcome::Failed)
        (void)workFrom(read.bytes);
}

// The working copy is private to this run and lost with it, so taking the file in does not wait
// for the disk: a change takes the file in again before it is made, and a first showing makes
// three changes on the GUI thread before its first frame.
bool UserDefaults::workFrom(const QByteArray &contents)
{
    const QString copy = m_workingFolder->filePath(QStringLiteral("settings.ini"));
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
        return false;
    file.close();
    m_settings = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    return true;
}
