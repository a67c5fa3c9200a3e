// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "cli/LocalScopeRemoval.h"

#include "cli/ClaudeDriver.h"
#include "cli/RegistryFile.h"
#include "cli/RegistryReader.h"
#include "foundation/ServerNames.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QtConcurrent>

namespace ClaudeCLI {

namespace {

/// The checks before the run, and the folder pinned for it when they pass.
struct Pinned
{
    // Exactly one of the two is set: a refusal comes with a null folder, and a pinned folder comes
    // with no refusal.
    std::optional<LocalRemovalResult> refusal;
    // removeLocalServer keeps this alive for the whole run, because the child is handed the
    // descriptor from its folder().
    std::shared_ptr<DirectoryChain> folder;
};

// Runs on the driver's threads and checks the name and path text before reading the registry, and
// the registry before touching the folder, so a name from another lane is refused without reading
// anything.
Pinned pinFolder(const QString &name, const QString &folder, const RegistrationCheck &registrationCheck)
{
    // Sentences quote the display-safe form, never the raw name.
    const QString quoted = u'"' + displayName(name) + u'"';
    if (name.startsWith(otherLanePrefix))
        return {LocalRemovalResult{false, quoted + QStringLiteral(" belongs to a different Quorvane lane.")}, nullptr};
    if (!isSafeServerName(name))
        return {LocalRemovalResult{false, quoted + QStringLiteral(" is not a name this app will pass to the CLI.")}, nullptr};
    if (!isSafeAbsolutePath(folder)) {
        return {LocalRemovalResult{false, QStringLiteral("The saved project folder is not a canonical absolute path. "
                                                         "Remove this entry from ~/.claude.json by hand.")},
                nullptr};
    }
    // Both Unreadable and NotRegistered refuse; only Registered lets the checks go on to the
    // folder.
    switch (registrationCheck(name, folder)) {
    case RegistrationState::Unreadable:
        return {LocalRemovalResult{false, QStringLiteral("Claude's registry could not be read. Nothing was removed.")}, nullptr};
    case RegistrationState::NotRegistered:
        return {LocalRemovalResult{false, QStringLiteral("The local registration changed since the last refresh. Refresh "
                                                         "and review it before removing anything.")},
                nullptr};
    case RegistrationState::Registered:
        break;
    }
    // A missing folder is reported, never created, and the user is sent to remove the entry by
    // hand.
    if (!QFileInfo(folder).isDir()) {
        return {LocalRemovalResult{false, QStringLiteral("The folder no longer exists. Quorvane will not recreate "
                                                         "filesystem paths from registry text; remove this entry from "
                                                         "~/.claude.json by hand.")},
                nullptr};
    }
    std::optional<DirectoryChain> before = openDirectoryChain(folder);
    if (!before)
        return {LocalRemovalResult{false, QStringLiteral("The saved project folder is not a trusted directory. Refresh "
                                                         "or remove the entry by hand.")},
                nullptr};
    // The folder's descriptor keeps its close-on-exec flag: the child changes into it before its
    // program starts, and no other child may inherit it.
    if (directoryIdentity(before->folder()) != before->identity())
        return {LocalRemovalResult{false, QStringLiteral("The project folder changed before removal. Nothing was removed.")},
                nullptr};
    // Only this return leaves the refusal empty, and only after the opened descriptor still
    // matched the identity recorded with the chain.
    return {std::nullopt, std::make_shared<DirectoryChain>(std::move(*before))};
}

// Runs on the driver's threads after a zero exit. It reopens the folder by its path and compares
// its identity with the one pinned before the run, then rereads the registry, so success is
// reported only when that same folder no longer lists the name.
LocalRemovalResult confirmRemoval(const QString &name, const QString &folder, FolderIdentity pinned,
                                  const RegistrationCheck &registrationCheck)
{
    const std::optional<DirectoryChain> after = openDirectoryChain(folder);
    // A failed reopen counts as a change too, and the registry is then not consulted.
    if (!after || after->identity() != pinned) {
        return {false, QStringLiteral("The project folder changed while the CLI was running. Removal is unconfirmed; "
                                      "refresh before trying again.")};
    }
    switch (registrationCheck(name, folder)) {
    case RegistrationState::Unreadable:
        return {false, QStringLiteral("The CLI finished, but Claude's registry could not be reread. Removal is "
                                      "unconfirmed; refresh before trying again.")};
    // The CLI exited with 0 yet the entry remains, so its report of success is not taken.
    case RegistrationState::Registered:
        return {false, QStringLiteral("The CLI reported success but ") + name
                           + QStringLiteral(" is still registered for this exact folder.")};
    case RegistrationState::NotRegistered:
        break;
    }
    return {true, QStringLiteral("Removed ") + name + u'.'};
}

} // namespace

// Gives Unreadable both for a file that did not parse and for a registry whose "projects" is not
// an object. Otherwise it gives Registered only when a project key equals the folder exactly and
// its mcpServers holds the name. Keys are not normalised: a key "/home/u/p/" does not match the
// folder "/home/u/p", which gives NotRegistered.
RegistrationState localRegistrationState(const QString &registryPath, const QString &name, const QString &folder)
{
    const RegistryFile file = readRegistryFile(registryPath);
    if (file.state != RegistryFile::State::Parsed)
        return RegistrationState::Unreadable;
    const QJsonValue projects = file.registry.value(QStringLiteral("projects"));
    if (!projects.isObject())
        return RegistrationState::Unreadable;
    // The keys are compared as the listing reads them: QJsonObject hands out a key that starts
    // with U+FEFF without it, and finds no member when asked for it so.
    const QJsonObject folders = projects.toObject();
    for (auto project = folders.begin(); project != folders.end(); ++project) {
        if (project.key() != folder)
            continue;
        // A project value or mcpServers that is not an object becomes an empty object here, so it
        // reads as NotRegistered rather than Unreadable.
        const QJsonObject servers = project.value().toObject().value(QStringLiteral("mcpServers")).toObject();
        for (auto server = servers.begin(); server != servers.end(); ++server) {
            if (server.key() == name)
                return RegistrationState::Registered;
        }
    }
    return RegistrationState::NotRegistered;
}

// The default runner for removeLocalServer: it finds the binary, then runs "mcp remove <name> -s
// local" in the pinned folder with a 30-second limit.
QCoro::Task<RunResult> removeInFolder(ClaudeDriver &driver, QString name, FolderIdentity pinned, int folderDescriptor)
{
    const std::weak_ptr<const void> life = driver.life();
    const std::optional<QString> executable = co_await driver.discovery().findBinary();
    // The life token was taken before the await, so a driver that started to go during discovery
    // is not used again and the run is reported as not started.
    if (!executable || life.expired())
        co_return RunResult{kNotStarted, {}, QStringLiteral("claude CLI not found")};
    const QStringList arguments = {QStringLiteral("mcp"), QStringLiteral("remove"), name, QStringLiteral("-s"),
                                   QStringLiteral("local")};
    const QFuture<RunResult> removal =
        runInFolder(driver, *executable, arguments, folderDescriptor, pinned, std::chrono::seconds(30));
    co_return co_await removal;
}

// Passing a descriptor with no directory path means launch neither makes the private working
// directory nor reopens by path. Just before spawning, it compares the descriptor's identity with
// expected and refuses with the folder-changed message when they differ.
QFuture<RunResult> runInFolder(ClaudeDriver &driver, QString executable, QStringList arguments, int folderDescriptor,
                               FolderIdentity expected, std::chrono::milliseconds timeout,
                               std::chrono::milliseconds killGrace)
{
    RunOptions options;
    options.directoryDescriptor = folderDescriptor;
    options.expectedDirectoryIdentity = expected;
    options.killGrace = killGrace;
    return run(driver, std::move(executable), std::move(arguments), timeout, std::move(options));
}

QCoro::Task<LocalRemovalResult> removeLocalServer(ClaudeDriver &driver, QString name, QString folder,
                                                  RegistrationCheck registrationCheck, LocalRemovalRunner runner)
{
    if (!registrationCheck) {
        registrationCheck = [path = driver.registryPath()](const QString &checkedName, const QString &checkedFolder) {
            return localRegistrationState(path, checkedName, checkedFolder);
        };
    }
    // The default runner holds the driver by reference, so this task must not outlive it.
    if (!runner) {
        runner = [&driver](QString removedName, FolderIdentity pinned, int descriptor) {
            return removeInFolder(driver, std::move(removedName), pinned, descriptor);
        };
    }
    // Taken before the first await: each later check tells whether the driver started to go
    // meanwhile.
    const std::weak_ptr<const void> life = driver.life();
    // pinFolder reads the registry and the file system, so it runs on the driver's threads rather
    // than the caller's.
    const QFuture<Pinned> pinning = QtConcurrent::run(&driver.threads(), pinFolder, name, folder, registrationCheck);
    const Pinned pinned = co_await pinning;
    if (pinned.refusal)
        co_return *pinned.refusal;
    if (life.expired())
        co_return LocalRemovalResult{false, QStringLiteral("Quorvane quit before the removal ran.")};

    // Kept from before the run so that confirmation compares the folder against this identity, not
    // against whatever the path names afterwards.
    const FolderIdentity identity = pinned.folder->identity();
    const RunResult run = co_await runner(name, identity, pinned.folder->folder());
    // A refusal inside the runner arrives with empty stdout and its reason in stderr, so that
    // reason becomes the message. The exit-code sentence appears only when both streams are empty.
    if (run.exitCode != 0) {
        const QString output = run.stdout + run.stderr;
        co_return LocalRemovalResult{false, output.isEmpty() ? QStringLiteral("The CLI returned %1.").arg(run.exitCode) : output};
    }
    if (life.expired())
        co_return LocalRemovalResult{false, QStringLiteral("Quorvane quit before the removal was confirmed.")};
    // The same check used for pinning rereads the registry here, again on the driver's threads.
    const QFuture<LocalRemovalResult> confirming =
        QtConcurrent::run(&driver.threads(), confirmRemoval, name, folder, identity, registrationCheck);
    co_return co_await confirming;
}

} // namespace ClaudeCLI
