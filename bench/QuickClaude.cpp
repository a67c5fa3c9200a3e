// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
//
// A compiled stand-in for claude whose own start costs next to nothing, for the refresh benchmark:
// the scripted claude of the tests starts a dozen programs on every call, and on a busy machine
// four of those at once took longer than the status query they stand for. It answers the version
// and "mcp get" (after 200 ms, or as many milliseconds as a file "delay_ms" beside it says;
// connected, or needing authentication while a file "needs_auth" lies beside it), and keeps beside
// itself how many queries ran at once.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("99.0.0 (Claude Code)\n", stdout);
        return 0;
    }
    if (argc < 4 || std::strcmp(argv[1], "mcp") != 0 || std::strcmp(argv[2], "get") != 0) {
        std::fputs("quick claude: no answer for", stderr);
        for (int i = 1; i < argc; ++i)
            std::fprintf(stderr, " %s", argv[i]);
        std::fputc('\n', stderr);
        return 1;
    }
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path running = folder / "running";
    fs::create_directories(running);
    const fs::path mine = running / std::to_string(::getpid());
    std::ofstream(mine).close();
    const auto atOnce = std::distance(fs::directory_iterator(running), fs::directory_iterator());
    std::ofstream(folder / "concurrency", std::ios::app) << atOnce << '\n';
    int delay = 200;
    if (std::ifstream given(folder / "delay_ms"); given)
        given >> delay;
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    std::fputs(fs::exists(folder / "needs_auth") ? "Status: \u26a0 Needs authentication\n" : "Status: \u2714 Connected\n",
               stdout);
    fs::remove(mine);
    return 0;
}
