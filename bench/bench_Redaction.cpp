// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// Whether redaction costs time in proportion to what it reads, whatever that is: each redaction
// (redactSecrets of a free text, redactAddressCredentials of a web address, redactArguments of one
// argument, and the registry's description of a stdio entry that has it as its argument) over
// texts of 10 kB, 100 kB and 1 MB made by repeating one shape, given bare and as the path of an
// address ("https://x.example/…"). The shapes are those on which a rule might read far ahead and
// then fail, at every place it may start: runs of dotted words, of a sign that opens or joins a
// credential ("=", "?", "&", ":", "@", a quote, a brace, a backslash), of a credential's names, of a
// scheme, of a JSON Web Token's opening, of a provider's token, of options; the inputs of the
// redaction tests' table, repeated; and ordinary log text, whose times say what a log line costs.
// "ms_10k", "ms_100k" and "ms_1M" are the least CPU time of the redaction's thread over a few runs;
// "growth_10k_100k" and "growth_100k_1M" the time at the larger size over that at the smaller:
// about 10 for a cost that grows with the input, 100 for one that grows with its square. A size
// whose time, by the growth before it, would pass `--cap_seconds=N` (60 unless told) is left out
// and named in the row's label, as is a size after whose shape a secret stayed.
#include "QtBenchmarkMain.h"

#include "cli/RegistryReader.h"
#include "foundation/Redaction.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <iterator>
#include <limits>
#include <malloc.h>
#include <string>
#include <time.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

enum class Redaction { text, address, arguments, stdioEntry };

struct Shape
{
    const char *name;
    QString piece; ///< repeated up to the size
};

const QList<Shape> &shapes()
{
    static const QList<Shape> all{
        {"log",
         u"Added stdio MCP server webflow with command: npx -y webflow-mcp-server@0.6.0 to local config\n"
         u"File modified: /home/ada/.claude.json [project: /home/ada/projects/acme-site]\n"
         u"[registry] Couldn't read /home/ada/.claude.json: unexpected end of data at line 1 column 4097\n"
         u"webflow: https://mcp.webflow.com/sse - \u2713 Connected\n"
         u"[schedule-sync] The backend answered 503: Service Unavailable (request 7f3a2c1e-9b4d-4e8a-a1f0-2c6d8e9b0a14)\n"
         u"posting skipped_drift: auth=2 alert=2 key=0\n"
         u"Fetch https://api.webflow.com/v2/sites/64f1a2b3c4d5e6f7a8b9c0d1/pages?limit=100&offset=200 failed: "
         u"HTTP 429 Too Many Requests, retry after 30 s\n"
         u"[account.send] Invalid Refresh Token: v1.Kq3xZ9mT2pLwRs\n"_s},
        {"dots_a", u"a."_s},
        {"dots_ab_cd", u"ab.cd."_s},
        {"dots_x_y", u"x-y."_s},
        {"equals", u"="_s},
        {"question", u"?"_s},
        {"ampersand", u"&"_s},
        {"colon", u":"_s},
        {"at", u"@"_s},
        {"quote", u"\""_s},
        {"brace", u"{"_s},
        {"backslash", u"\\"_s},
        {"token_words", u"token "_s},
        {"key_assignments", u"api_key="_s},
        {"password_members", u"\"password\":"_s},
        {"schemes", u"https://"_s},
        {"jwt_openings", u"eyJ"_s},
        {"provider_tokens", u"xoxb-"_s},
        {"aws_key_ids", u"AKIAIOSFODNN7EXAMPLE "_s},
        {"options", u"-u ada:pw --password x "_s},
        {"table_oauth", u"Open https://claude.ai/oauth/authorize?client=x now "_s},
        {"table_named_token", u"Invalid Refresh Token: v1.Kq3xZ9mT2pLwRs "_s},
        {"table_code_before_word", u"583922 is not a valid code. "_s},
        {"table_json", u"{\"access_token\":\"abc\",\"token_type\":\"bearer\",\"expires_in\":3600}"_s},
        {"table_headers", u"x-api-key:4f9a8b7c6d5e; curl -HX-Auth-Token:abc123 -H 'PRIVATE-TOKEN: glpat-abc' "_s},
        {"table_digest", u"Authorization: Digest username=\"ada\", response=\"6629fae4\" "_s},
        {"table_address", u"https://ada:hunter2@h.example/p?apiKey=k1&limit=10"_s},
        {"table_encoded", u"GET /login?next=%2Fcb%3Fapi_key%3Dabc%26x%3D1 payload=%7B%22refresh_token%22%3A%22r-1%22%7D "_s},
        {"table_connection", u"Server=db.example;User Id=ada;Password=hunter2;Database=app"_s},
        {"table_glued_key", u"--api-key3f9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c"_s},
        {"table_bearer", u"Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl "_s},
    };
    return all;
}

// Regular expressions pass over a place where a match cannot start when a character it needs is
// nowhere after it, on texts shorter than a limit of the library's: the tail makes every place a
// possible start. Its secrets say whether the redaction still read to the end.
const QString tail = u" !#$%&()*+,-./:;<=>?@[]^_`{|}~ {\"password\": \"tail-s3cret\"} https://h.example/p?token=tail-s3cret"_s;

QString filled(const QString &piece, qsizetype length)
{
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

/// What the redaction gives back, as one text.
QString redacted(Redaction redaction, const QString &text)
{
    switch (redaction) {
    case Redaction::text:
        return redactSecrets(text);
    case Redaction::address:
        return redactAddressCredentials(text);
    case Redaction::arguments:
        return redactArguments({text}).join(u' ');
    case Redaction::stdioEntry:
        return ClaudeCLI::transportDescription(QJsonObject{{u"command"_s, u"npx"_s}, {u"args"_s, QJsonArray{u"-y"_s, text}}})
            .value_or(QString());
    }
    Q_UNREACHABLE();
}

struct Timing
{
    double seconds = std::numeric_limits<double>::infinity(); ///< the least of the runs
    bool readToEnd = true;                                     ///< the tail's secrets went
};

/// The CPU time this thread has had: the other work of a loaded machine does not lengthen it.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

/// One redaction of @p text, run twice and then as often as fits in a fifth of a second.
Timing timed(Redaction redaction, const QString &text)
{
    Timing timing;
    double spent = 0;
    for (int run = 0; run < 2 || spent < 0.2; ++run) {
        const double start = threadSeconds();
        const QString result = redacted(redaction, text);
        const double took = threadSeconds() - start;
        spent += took;
        timing.seconds = std::min(timing.seconds, took);
        timing.readToEnd = !result.contains(u"tail-s3cret");
    }
    return timing;
}

void BM_Growth(benchmark::State &state, Redaction redaction, bool inAddress, const QString &piece, double capSeconds)
{
    static constexpr std::pair<qsizetype, const char *> sizes[] = {{10'000, "10k"}, {100'000, "100k"}, {1'000'000, "1M"}};
    for (auto _ : state) {
        std::string label;
        double previous = 0;
        double growth = 10;
        for (std::size_t at = 0; at < std::size(sizes); ++at) {
            const std::string name = sizes[at].second;
            if (previous > 0 && previous * std::max(growth, 10.0) > capSeconds) {
                label += name + " left out: about " + std::to_string(qRound(previous * growth)) + " s by its growth; ";
                break;
            }
            const QString text = (inAddress ? u"https://x.example/"_s : QString()) + filled(piece, sizes[at].first) + tail;
            const Timing timing = timed(redaction, text);
            if (!timing.readToEnd)
                label += name + ": a secret after the shape stayed; ";
            state.counters["ms_" + name] = timing.seconds * 1000;
            if (previous > 0) {
                growth = timing.seconds / previous;
                state.counters["growth_" + std::string(sizes[at - 1].second) + "_" + name] = growth;
            }
            previous = timing.seconds;
        }
        state.SetLabel(label);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Freed memory stays with the heap: each size's time is then the redaction's own, not that of
    // the fresh pages the system would hand out for every large buffer (twice the time at 1 MB on
    // a virtual machine).
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const double cap = std::max(1.0, flagValue(argc, argv, "--cap_seconds=", 60));
    const std::pair<Redaction, const char *> redactions[] = {{Redaction::text, "text"},
                                                             {Redaction::address, "address"},
                                                             {Redaction::arguments, "arguments"},
                                                             {Redaction::stdioEntry, "stdio_entry"}};
    for (const auto &[redaction, redactionName] : redactions) {
        for (const bool inAddress : {false, true}) {
            for (const Shape &shape : shapes()) {
                const std::string name = std::string("BM_Growth/") + redactionName + (inAddress ? "/in_address/" : "/bare/")
                    + shape.name;
                benchmark::RegisterBenchmark(name.c_str(), BM_Growth, redaction, inAddress, shape.piece, cap)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
    return runBenchmarks(argc, argv);
}
