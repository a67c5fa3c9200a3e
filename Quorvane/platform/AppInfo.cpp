// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "platform/AppInfo.h"

#include "platform/BundleInfo.h"

#include <QFileInfo>

const QString &appVersion()
{
    static const QString version = appVersion(BundleInfo::main());
    return version;
}

QString appVersion(const QVariantMap &info)
{
    // A build without a text version shows "dev".
    return bundleShortVersion(info).value_or(QStringLiteral("dev"));
}

const std::optional<QString> &bundleShortVersion()
{
    static const std::optional<QString> version = bundleShortVersion(BundleInfo::main());
    return version;
}

std::optional<QString> bundleShortVersion(const QVariantMap &info)
{
    const QVariant value = info.value(QStringLiteral("CFBundleShortVersionString"));
    // Only a value held as text counts: a version stored as the number 1.2 gives none rather than
    // the text "1.2".
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

const ResourceBundle &resourceBundle()
{
    // The resources path is asked for once; later calls get the same bundle even if that folder
    // changes.
    static const ResourceBundle bundle = resourceBundle(BundleInfo::resourcesPath());
    return bundle;
}

ResourceBundle resourceBundle(const QString &resourcesPath)
{
    const QString bundle = resourcesPath + QStringLiteral("/Quorvane_Quorvane.bundle");
    // With resourcesPath "/opt/q/res", the bundle is "/opt/q/res/Quorvane_Quorvane.bundle" when
    // that is a folder; a plain file of that name does not count.
    return ResourceBundle(QFileInfo(bundle).isDir() ? bundle : resourcesPath);
}

const QUrl &makerSiteURL()
{
    static const QUrl url(QStringLiteral("https://velliscor.studio"));
    return url;
}

const QUrl &productSiteURL()
{
    static const QUrl url(QStringLiteral("https://quorvane.app"));
    return url;
}
