// A program started without a shell (posix_spawn) for the record command: its standard input a pipe
// (or /dev/null), its output appended to a log file. Writes to the pipe and waits for the exit are
// watched: a program that takes no input for kStallSeconds, or does not end within kExitSeconds, is
// given up on (and killed), so a stuck encoder never hangs the run. StopSignals turns SIGINT and SIGTERM into
// a flag that those calls look at, so the caller can stop, kill the child and clean up.
#pragma once
#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pw::app {

class ChildProcess {
public:
    static constexpr int kStallSeconds = 10;  // no input taken for this long: stuck
    static constexpr int kExitSeconds = 120;  // not ended this long after its input closed: stuck

    ChildProcess() = default;
    ~ChildProcess();  // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with `args`; false with the reason in `error`.
    bool Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& log,
               bool pipeIn, std::string& error);
    // Writes all of `data` to the child's input; false when it stopped reading (it ended, or took
    // nothing for kStallSeconds, or a stop signal came), with the reason in `error`.
    bool Write(const uint8_t* data, size_t size, std::string& error);
    // Closes the input and waits for the exit (killing the child after kExitSeconds or on a stop
    // signal); the exit status, 128 + signal when it was killed, -1 before Spawn.
    int Wait();
    // Ends the child at once (SIGKILL) and reaps it.
    void Kill();
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
};

// While alive, SIGINT and SIGTERM set a flag instead of ending the process (the previous handlers
// come back at the end).
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // The signal that asked to stop; 0 while none did.
    static int Received();

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

}  // namespace pw::app
