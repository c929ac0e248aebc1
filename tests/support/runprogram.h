#pragma once
// A built program (the game, a tool) run as a child process for a test, as a person or a script
// runs it: no shell in between, stdout and stderr collected in files, stopped when it hangs.
//
//   gametest::RunOptions o;
//   o.outFile = dir / "game.out";             // stderr beside it, in game.out.err
//   o.timeLimit = std::chrono::seconds(30);
//   gametest::RunResult r = gametest::runProgram(GAME_EXE, {"--headless", "--frames", "3"}, o);
//   EXPECT_EQ(r.status, 0) << r.err;
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gametest {

struct RunOptions {
    // Where stdout is written; stderr goes to errFile, or beside it with ".err" added. When both
    // are empty, the output goes to temporary files that are removed once read.
    std::filesystem::path outFile;
    std::filesystem::path errFile;
    // The program's environment as "NAME=value" entries; by default this process's, as it is at
    // the call.
    std::optional<std::vector<std::string>> environment;
    // Runs in the new process just before the program starts; a non-zero return ends the child
    // with that exit status instead.
    std::function<int()> inChild;
    // The child's address-space limit (RLIMIT_AS), when one is given.
    std::optional<rlim_t> memoryLimit;
    // A program still running after this long is killed (and gives no exit status).
    std::chrono::milliseconds timeLimit = std::chrono::seconds(120);
};

struct RunResult {
    int status = -1;  // exit status; -1 when it did not exit by itself (killed, crashed, hung)
    std::string out;  // what it wrote on stdout
    std::string err;  // and on stderr
};

// Runs `exe` with `args` (argv[0] is `exe`) and waits for it, within the options' time limit.
RunResult runProgram(const std::string& exe, const std::vector<std::string>& args, const RunOptions& options = {});

}  // namespace gametest
