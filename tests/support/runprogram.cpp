/*
 * Runs a program with fork and execve and collects what it wrote. The parent first builds the
 * argument and environment arrays and picks the two output files; the child points its stdout and
 * stderr at those files, applies the memory limit and the hook, then turns into the program. The
 * parent polls until the child ends or the time limit passes, and reads both files back only after
 * that, so a long output cannot fill a pipe and block the child.
 */
#include "runprogram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace gametest {

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A new empty file in the temporary folder, for output nobody asked to keep.
fs::path temporaryFile(const char* what) {
    std::string name = (fs::temp_directory_path() / (std::string("zinnoa-run-") + what + "-XXXXXX")).string();
    const int fd = mkstemp(name.data());
    if (fd >= 0) close(fd);
    return name;
}

}  // namespace

RunResult runProgram(const std::string& exe, const std::vector<std::string>& args, const RunOptions& options) {
    // Everything the child needs is made before the fork, so that it only opens, sets and execs.
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, so that vector must stay unchanged until the
    // exec; the null pointer after them ends the list, as execve expects.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    if (options.environment) env = *options.environment;
    else
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const bool temporary = options.outFile.empty() && options.errFile.empty();
    const fs::path outFile = temporary ? temporaryFile("out") : options.outFile;
    const fs::path errFile = temporary                  ? temporaryFile("err")
                             : !options.errFile.empty() ? options.errFile
                                                        : fs::path(outFile) += ".err";

    RunResult r;
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
        // otherwise run or be written a second time. 126 marks output that could not be
        // redirected.
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
        if (options.memoryLimit) {
            const rlimit memory{*options.memoryLimit, *options.memoryLimit};
            setrlimit(RLIMIT_AS, &memory);
        }
        if (options.inChild)
            if (const int status = options.inChild()) _exit(status);
        execve(exe.c_str(), argv.data(), envp.data());
        // Reached only when execve failed, since a successful one does not return.
        _exit(127);
    }
    if (pid > 0) {
        const auto start = std::chrono::steady_clock::now();
        int ws = 0;
        for (;;) {
            const pid_t done = waitpid(pid, &ws, WNOHANG);
            if (done == pid) {
                if (WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
                break;
            }
            if (done < 0) break;
            if (std::chrono::steady_clock::now() - start > options.timeLimit) {  // hung: no exit status
                // SIGKILL cannot be caught; the blocking wait then reaps the child, and r.status
                // keeps its -1.
                kill(pid, SIGKILL);
                waitpid(pid, &ws, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    if (temporary) {
        std::error_code ec;
        fs::remove(outFile, ec);
        fs::remove(errFile, ec);
    }
    return r;
}

}  // namespace gametest
