#include "tests/lua/modules/pb/ProtocTool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace pbtest {

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string ProtocTool::find() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/protoc";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

ProtocTool::Result ProtocTool::run(const std::vector<std::string>& args, std::string_view input,
                                   std::chrono::milliseconds deadline) const {
    Result r;
    static int counter = 0;
    const std::string stem = workDir_ + "/run" + std::to_string(++counter);
    const std::string inPath = stem + ".in", outPath = stem + ".out", errPath = stem + ".err";
    {
        std::ofstream in(inPath, std::ios::binary);
        in.write(input.data(), static_cast<std::streamsize>(input.size()));
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv_storage;
    argv_storage.push_back(exe_);
    argv_storage.insert(argv_storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) {
        r.started = true;
        const auto until = std::chrono::steady_clock::now() + deadline;
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (std::chrono::steady_clock::now() >= until) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                r.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling toward the deadline
        }
        if (!r.timedOut && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        r.out = readAll(outPath);
        r.err = readAll(errPath);
    }
    std::error_code ec;
    for (const auto* p : {&inPath, &outPath, &errPath}) std::filesystem::remove(*p, ec);
    return r;
}

}  // namespace pbtest
