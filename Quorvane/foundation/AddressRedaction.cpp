// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"
#include "foundation/RedactionRules.h"

using namespace RedactionRules;

QString redactAddressCredentials(const QString &text)
{
    // An address runs up to white space, a quote or an angle bracket, as in the rules above.
    static const QRegularExpression address = pattern(QStringLiteral(R"(\b[a-z][a-z0-9+.-]*:\/\/[^\s"'<>]+)"), true);
    // As a browser reads it, the user part runs to the last "@" before the path, and its password
    // from its first ":" (a user named by an e-mail address holds an "@" of its own).
    static const QRegularExpression userPart = pattern(QStringLiteral(R"(^[a-z][a-z0-9+.-]*:\/\/\K[^\/?#]*(?=@))"), true);
    return replacedEach(withoutLoneSurrogates(text), address, [](const QRegularExpressionMatch &found) {
        const QString withoutUserSecrets =
            replacedEach(found.captured(), userPart, [](const QRegularExpressionMatch &user) {
                const QString userInfo = user.captured();
                const qsizetype colon = userInfo.indexOf(u':');
                const QString name = userInfo.left(colon);
                // A token may stand as the user, with no password ("https://ghp_…@github.com/").
                QString kept = isTokenShaped(name) ? marker() : name;
                if (colon >= 0)
                    kept += u':' + (colon + 1 < userInfo.size() ? marker() : QString());
                return kept;
            });
        return withoutSecretParameters(withoutUserSecrets);
    });
}
