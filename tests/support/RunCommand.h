// Runs the game's binary with arguments (no shell), capturing its standard output and exit status.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace pw::test {

struct CommandOutput {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
};

inline CommandOutput RunBinary(const std::string& binary, const std::vector<std::string>& args,
                               const std::vector<std::string>& env = {}) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    CommandOutput r;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace pw::test
