// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "model/LocalStore.h"

#include "foundation/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

// The clock is held as a reference, so the clock in `environment` must outlive the store; the
// recorder, writer and landing wait are moved in, and the file path is the folder joined with the
// naming's file name.
LocalStore::LocalStore(const QString &folder, Naming naming, Sentences sentences,
                       Environment environment, QObject *parent)
    : QObject(parent)
    , m_clock(environment.clock)
    , m_record(std::move(environment.record))
    , m_writer(std::move(environment.writer))
    , m_landed(std::move(environment.landed))
    , m_folder(folder)
    , m_filePath(QDir(folder).filePath(naming.fileName))
    , m_naming(std::move(naming))
    , m_sentences(std::move(sentences))
{
    StoreFile::makeFolder(folder);
}

std::optional<QByteArray> LocalStore::readFile()
{
    StoreFile::removeStaleTemporaries(m_filePath);
    StoreFile::ReadResult read = StoreFile::read(m_filePath);
    // Only `Read` hands bytes back; `Missing` leaves the store's state untouched, so a first run
    // starts empty and writable.
    switch (read.outcome) {
    case StoreFile::ReadResult::Outcome::Read:
        return std::move(read.bytes);
    case StoreFile::ReadResult::Outcome::Missing:
        break;
    case StoreFile::ReadResult::Outcome::Failed:
        if (m_sentences.unreadable.isEmpty())
            break;
        // The recorded line joins the file name and the read error, for example "projects.json
        // could not be read: " followed by the error text.
        disableWriting(m_sentences.unreadable);
        record(m_naming.fileName + QStringLiteral(" could not be read: ") + read.error);
        break;
    }
    return std::nullopt;
}

void LocalStore::setAside(const QByteArray &bytes, SetAside why)
{
    // The store turns read-only before the copy is attempted, so even when copying fails the
    // original file is not overwritten by a later save.
    disableWriting(why == SetAside::otherVersion ? m_sentences.unsupported : m_sentences.undecodable);
    const std::optional<QString> copy = preserveCopy(bytes);
    // The note hook is asked even when copying failed, with `copy` empty; the failed copy has
    // already recorded its own "backup failed" line.
    if (const std::optional<QString> note = setAsideNote(why, bytes, copy))
        record(*note);
}

std::optional<QString> LocalStore::setAsideNote(SetAside, const QByteArray &,
                                                const std::optional<QString> &) const
{
    return std::nullopt;
}

std::optional<QString> LocalStore::preserveCopy(const QByteArray &bytes) const
{
    // The copy is named from the file's complete base name and the clock's time, so two set-asides
    // within the same second share a name and the second replaces the first.
    const QString name = StoreFile::unreadableCopyName(QFileInfo(m_naming.fileName).completeBaseName(),
                                                       m_clock.now());
    if (const std::optional<QString> error =
            StoreFile::writeAtomically(bytes, QDir(m_folder).filePath(name))) {
        record(QStringLiteral("backup failed: ") + *error);
        return std::nullopt;
    }
    return name;
}

LocalStore::SaveResult LocalStore::save(const QByteArray &bytes)
{
    // A read-only store never calls the writer; the refusal carries the sentence already set.
    if (!m_persistenceWritable)
        return SaveFailure{SaveFailure::Kind::readOnly, m_persistenceIssue};
    if (const std::optional<QString> error = write(bytes)) {
        // `failSave` runs first so that `m_persistenceIssue`, read on the next line, already holds
        // the save-failed sentence.
        failSave(*error);
        return SaveFailure{SaveFailure::Kind::writeFailed, m_persistenceIssue};
    }
    return std::nullopt;
}

QCoro::Task<LocalStore::SaveResult> LocalStore::landed(SaveResult saved)
{
    // A present `saved` is a refusal and is handed back unchanged; without a landing wait, a save
    // that returned nothing counts as landed.
    if (saved || !m_landed)
        co_return saved;
    QPointer<LocalStore> self(this);
    co_await m_landed();
    // The store may be destroyed during the wait; its members can no longer be read, so the answer
    // is a write failure with an empty message.
    if (!self)
        co_return SaveFailure{SaveFailure::Kind::writeFailed, QString()};
    // A late failure reported through `failSave()` during the wait leaves the store read-only, and
    // that is how a write that did not land is detected here.
    if (!m_persistenceWritable)
        co_return SaveFailure{SaveFailure::Kind::writeFailed, m_persistenceIssue};
    co_return std::nullopt;
}

void LocalStore::failSave(const QString &error)
{
    disableWriting(m_sentences.saveFailed);
    record(error);
}

std::optional<QString> LocalStore::write(const QByteArray &bytes) const
{
    return m_writer(bytes, m_filePath);
}

void LocalStore::setPersistenceIssue(const QString &issue)
{
    // An unchanged sentence emits nothing. Because `disableWriting()` sets the sentence before
    // checking writability, a store that is already read-only still takes the newest sentence.
    if (m_persistenceIssue == issue)
        return;
    m_persistenceIssue = issue;
    emit persistenceIssueChanged();
}

void LocalStore::disableWriting(const QString &issue)
{
    setPersistenceIssue(issue);
    if (!m_persistenceWritable)
        return;
    m_persistenceWritable = false;
    emit persistenceWritableChanged();
}

void LocalStore::record(const QString &message) const
{
    // Every failure is recorded under the store's area, dated with the store's clock.
    m_record(m_naming.area, message, m_clock.now());
}
