// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

/// The number a flag of ours (`--name=N`, @p prefix being "--name=") gives on the command line, or
/// @p fallback; the flag is taken out before Google Benchmark reads the rest.
inline double flagValue(int &argc, char **argv, const char *prefix, double fallback)
{
    const std::size_t length = std::strlen(prefix);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, length) != 0)
            continue;
        const double value = std::atof(argv[i] + length);
        std::copy(argv + i + 1, argv + argc + 1, argv + i);
        --argc;
        return value;
    }
    return fallback;
}

/// Runs the benchmarks the command line names, for a program whose benchmarks need a Qt
/// application object (an event loop, a GUI): make it first, then return this from main.
inline int runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
