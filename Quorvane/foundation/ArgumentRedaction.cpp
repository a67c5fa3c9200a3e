// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "foundation/Redaction.h"
#include "foundation/RedactionRules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

using namespace RedactionRules;

namespace {

/// Whether a name given to an option or a variable says its value is a secret.
bool namesSecretOption(const QString &name)
{
    return namesCredential(name) || namesSignInCode(name);
}

using NamesSecret = bool (*)(const QString &name);

/// Whether @p pattern matches @p text and its first group names a secret.
bool matchNamesSecret(const QRegularExpression &pattern, const QString &text, NamesSecret namesSecret)
{
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() && namesSecret(match.captured(1));
}

// An option whose value is a secret only in some tools or in some shapes.
struct ShapedOption
{
    QRegularExpression spelling; ///< The option, and where its value starts when it is attached.
    QRegularExpression kept;     ///< What of a secret value stays; the rest of it goes.
};

struct ArgumentRules
{
    QRegularExpression option = pattern(QStringLiteral(R"(^--?([a-z][a-z0-9_.-]*)$)"), true);
    QRegularExpression header = pattern(QStringLiteral(R"(^([a-z][a-z0-9_-]*)\s*:$)"), true);
    QRegularExpression scheme = pattern(QStringLiteral(R"(^(?:bearer|basic|token|digest)$)"), true);
    QRegularExpression assigned = pattern(QStringLiteral(R"(^-{0,2}([a-z0-9_][a-z0-9_.\[\]-]*)=)"), true);
    // A header given whole, also inside an option ("--header=…") or attached to curl's "-H".
    QRegularExpression headerValue =
        pattern(QStringLiteral(R"(^(?:(?-i:-H)|-{1,2}[a-z-]*=)?([a-z0-9][a-z0-9_-]*)\s*:\s*)"), true);
    std::array<ShapedOption, 4> shapedOptions{{
        // "-k" hands over a key in some tools, but lets curl skip certificate checks and names a
        // sort field, a test expression or a worker class in others: only a value shaped like a key is one.
        // A longer flag of one dash with its value ("-kubeconfig=…") is none.
        {pattern(QStringLiteral("^-k(?:=|(?![^=]*=+[^=]))"), false), pattern(QStringLiteral("^(?=%1$)").arg(keyShaped(8)), true)},
        // curl's user and its password; docker's user and group ("1000:1000") and an address are none.
        {pattern(QStringLiteral(R"(^(?:-u$|--user(?:=|$)))"), false),
         pattern(QStringLiteral(R"(^(?![0-9]+:[0-9]+$)[^:]*:(?!\/\/)(?=.))"), false)},
        // curl's cookies, but not a file of them, nor gunicorn's address to bind to: they hold no "=".
        {pattern(QStringLiteral("^-b$"), false), pattern(QStringLiteral("^(?=[^=]+=)"), false)},
        // MySQL's password, attached ("-pSECRET"): "-p" alone asks for it, and "-P" is the port. A
        // port ("-p8080:80"), an option's word ("-pv", "-password", "-profile=dev"), a package, a path or a
        // test plugin ("-pno:cacheprovider") is none, nor a single-dash option with its value.
        {pattern(QStringLiteral("^-p=?(?=.)"), false),
         pattern(QStringLiteral(R"(^(?![0-9]+(?:[.\/-][0-9a-z]+)*+$)(?![a-z]+(?:[A-Z][a-z]*)*+(?:-[a-z]+)*+$)(?![.\/~@])(?!.*[:=])(?=.{4}))"),
                 false)},
    }};
};

const ArgumentRules &argumentRules()
{
    static const ArgumentRules rules;
    return rules;
}

/// The argument with what follows the name and sign that @p prefix finds replaced by a marker, when
/// that name is a secret's and a value follows; nothing otherwise.
std::optional<QString> valueRedacted(const QString &argument, const QRegularExpression &prefix, NamesSecret namesSecret)
{
    const QRegularExpressionMatch match = prefix.match(argument);
    if (!match.hasMatch() || match.capturedEnd() == argument.size() || !namesSecret(match.captured(1)))
        return std::nullopt;
    return argument.left(match.capturedEnd()) + marker();
}

/// The value with what @p kept leaves of it followed by a marker, when it is shaped like a secret;
/// nothing otherwise.
std::optional<QString> shapedValueRedacted(const QString &value, const QRegularExpression &kept)
{
    const QRegularExpressionMatch match = kept.match(value);
    if (!match.hasMatch())
        return std::nullopt;
    return value.left(match.capturedEnd()) + marker();
}

/// The arguments with each read once by the rule its shape calls for.
QStringList redactedOnce(QStringList arguments)
{
    const ArgumentRules &rules = argumentRules();
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString argument = arguments.at(at);
        const auto shaped = std::find_if(rules.shapedOptions.cbegin(), rules.shapedOptions.cend(),
                                         [&](const ShapedOption &option) { return argument.contains(option.spelling); });
        const qsizetype valueStart = shaped != rules.shapedOptions.cend() ? shaped->spelling.match(argument).capturedEnd() : -1;
        // A value attached to its option ("-kKEY", "--user=ada:pw", "-pSECRET"). One that is not
        // shaped like a secret may be the rest of an option's name ("-key", "-password").
        if (valueStart >= 0 && valueStart < argument.size()) {
            if (const auto value = shapedValueRedacted(argument.sliced(valueStart), shaped->kept)) {
                arguments[at] = argument.left(valueStart) + *value;
                continue;
            }
        }
        // A header names a credential, never a code ("Status-Code: 401"); an option or a variable
        // may hold a sign-in's code.
        const bool isHeaderName = matchNamesSecret(rules.header, argument, namesCredential);
        if (isHeaderName || matchNamesSecret(rules.option, argument, namesSecretOption)) {
            // The value is the next argument; after a header's name a scheme word may come first.
            if (isHeaderName && at + 1 < arguments.size() && rules.scheme.match(arguments.at(at + 1)).hasMatch())
                ++at;
            // A flag that takes no value is followed by the next option, which stays readable.
            if (at + 1 < arguments.size() && !arguments.at(at + 1).startsWith(u'-'))
                arguments[++at] = marker();
            continue;
        }
        if (valueStart == argument.size()) {
            if (at + 1 < arguments.size()) {
                if (const auto value = shapedValueRedacted(arguments.at(at + 1), shaped->kept))
                    arguments[++at] = *value;
            }
            continue;
        }
        if (const auto named = valueRedacted(argument, rules.assigned, namesSecretOption))
            arguments[at] = *named;
        else if (const auto header = valueRedacted(argument, rules.headerValue, namesCredential))
            arguments[at] = *header;
        else if (isTokenShaped(argument))
            arguments[at] = marker();
        else
            // An address keeps its host and path as on a card, and a connection string its settings.
            arguments[at] = redactAddressCredentials(withoutTextSecrets(argument));
    }
    // A key may be glued onto an option's or a header's name ("--api-key<key>", "<key>: 1").
    for (QString &argument : arguments)
        argument = withoutTokenRuns(argument);
    return arguments;
}

} // namespace

QString RedactionRules::withoutCommandLineSecrets(const QString &text)
{
    // An option, and the word after it unless that is an option too.
    static const QRegularExpression option =
        pattern(QStringLiteral(R"((?<![^\s"'`(\[])(-{1,2}[a-z][^\s"'`<>]*)(?:([ \t]+)((?!-)(?:"[^"\r\n]*"|'[^'\r\n]*'|[^\s"'`<>]+)))?)"),
                true);
    return replacedEach(text, option, [](const QRegularExpressionMatch &found) {
        const ArgumentRules &rules = argumentRules();
        const QString name = found.captured(1);
        // Only an option that hands over a secret, as its name or its shape says, loses a word; a
        // word that only looks like a key stays, as it does in a sentence.
        const bool handsOverSecret = matchNamesSecret(rules.option, name, namesSecretOption)
            || std::any_of(rules.shapedOptions.cbegin(), rules.shapedOptions.cend(),
                           [&name](const ShapedOption &shaped) { return name.contains(shaped.spelling); });
        if (!handsOverSecret)
            return found.captured();
        if (found.capturedLength(3) == 0)
            return redactArguments({name}).constFirst();
        const QStringList redacted = redactArguments({name, found.captured(3)});
        return redacted.constFirst() + found.captured(2) + redacted.constLast();
    });
}

QStringList redactArguments(QStringList arguments)
{
    // A regular expression matches nothing in a text that holds a lone surrogate.
    for (QString &argument : arguments)
        argument = withoutLoneSurrogates(argument);
    // A marker put into an argument may give it another shape, which another rule reads.
    return settled(std::move(arguments), redactedOnce);
}
