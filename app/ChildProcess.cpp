/*
 * Runs a child program, feeds its input through a pipe and collects its exit status. Spawn leaves
 * the process id and the pipe's write end in the object; Write uses that end, and Wait or Kill
 * closes it, reaps the child and clears both fields. The signal handler just stores a number,
 * which the loops in Write and Wait poll, so a stop request takes effect between short waits.
 */
#include "app/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace pw::app {

namespace {

// The handler can interrupt at any moment, so the flag has a type that is stored in one piece and
// is read afresh on each poll.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) {
    stopSignal = signal;
}

std::string StopReason() {
    return std::string("stopped by ") + (StopSignals::Received() == SIGINT ? "SIGINT" : "SIGTERM");
}

}  // namespace

ChildProcess::~ChildProcess() {
    Kill();
}

bool ChildProcess::Spawn(const std::string& program, const std::vector<std::string>& args,
                         const std::string& log, bool pipeIn, std::string& error) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    // O_CLOEXEC keeps the child from inheriting the write end; holding it, the child would never
    // see its own input end. The dup2 copy on standard input does not carry the flag.
    if (pipeIn && pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipeIn)
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    // This must follow the opening of standard output, since it copies that descriptor.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's read end closed, the child's end is the one left, so a write fails once
    // the child is gone.
    if (pipeIn) close(fds[0]);
    if (rc != 0) {
        pid_ = -1;
        if (pipeIn) close(fds[1]);
        error = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    if (pipeIn) {
        stdinFd_ = fds[1];
        // A full pipe now returns EAGAIN instead of blocking, which lets Write check the clock and
        // the stop flag.
        fcntl(stdinFd_, F_SETFL, fcntl(stdinFd_, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

bool ChildProcess::Write(const uint8_t* data, size_t size, std::string& error) {
    using Clock = std::chrono::steady_clock;
    auto lastProgress = Clock::now();
    while (size > 0) {
        if (StopSignals::Received()) {
            error = StopReason();
            return false;
        }
        ssize_t n = write(stdinFd_, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            // Progress of even one byte restarts the stall clock, so a slow reader is not given up
            // on.
            lastProgress = Clock::now();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            error = std::string("it stopped taking input: ") + std::strerror(errno);
            return false;
        }
        if (Clock::now() - lastProgress > std::chrono::seconds(kStallSeconds)) {
            error = "it took no input for " + std::to_string(kStallSeconds) + " s";
            return false;
        }
        pollfd p{stdinFd_, POLLOUT, 0};
        poll(&p, 1, 100);
    }
    return true;
}

int ChildProcess::Wait() {
    if (stdinFd_ >= 0) {
        close(stdinFd_);
        stdinFd_ = -1;
    }
    if (pid_ <= 0) return -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kExitSeconds);
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (done < 0 && errno != EINTR) {
            pid_ = -1;
            return -1;
        }
        // Kill reaps the child, and the result is then 128 + 9 = 137.
        if (StopSignals::Received() || std::chrono::steady_clock::now() > until) {
            Kill();
            return 128 + SIGKILL;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void ChildProcess::Kill() {
    if (stdinFd_ >= 0) {
        close(stdinFd_);
        stdinFd_ = -1;
    }
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // SIGKILL cannot be ignored, so this wait is repeated just when a signal interrupts it.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

StopSignals::StopSignals() {
    stopSignal = 0;
    struct sigaction a {};
    a.sa_handler = OnStopSignal;
    sigemptyset(&a.sa_mask);
    sigaction(SIGINT, &a, &oldInt_);
    sigaction(SIGTERM, &a, &oldTerm_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
}

int StopSignals::Received() {
    return stopSignal;
}

}  // namespace pw::app
