// A child process saves in a loop and is killed with SIGKILL at random moments, each right after a
// random number of its writes has been acknowledged (by progress, not by the clock, so the moments hold
// however fast the build runs): after each kill the store opens, its value is one the child wrote in
// full, and no acknowledged write is lost.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "engine/store/SqliteStore.h"

using namespace pw::engine::store;
namespace fs = std::filesystem;

namespace {

// Value number i: its number, then a long body derived from it, so a partial value shows.
std::string ValueFor(int64_t i) {
    std::string body;
    for (int k = 0; k < 4000; ++k) body += static_cast<char>('a' + (i * 7 + k) % 26);
    return std::to_string(i) + ":" + body;
}

// Numbers run on from `first`, so every round writes values no earlier round wrote.
[[noreturn]] void SaveForever(const std::string& path, int64_t first, int ackFd) {
    std::string error;
    auto store = SqliteStore::Open(path, error);
    if (!store) _exit(3);
    for (int64_t i = first;; ++i) {
        if (!store->SetString("GeneralSaveData", ValueFor(i)) || !store->SetInt("Counter", i)) _exit(4);
        // Acknowledged: the write returned, so it must survive the kill.
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(5);
    }
}

int64_t RoundStart(int round) {
    return 1 + static_cast<int64_t>(round) * 1'000'000;
}

}  // namespace

TEST(SqliteStoreCrash, KilledWriterNeverLeavesAPartialOrLostValue) {
    fs::path dir = fs::temp_directory_path() / ("pw-crash-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "prefs.sqlite").string();
    std::mt19937 rng(1234);
    int64_t lastSeen = 0;
    for (int round = 0; round < 15; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(path, RoundStart(round), fds[1]);
        }
        close(fds[1]);
        // Killed while it works on the write after the chosen one.
        int writes = std::uniform_int_distribution<int>(1, 40)(rng);
        int64_t acked = 0, v = 0;
        for (int got = 0; got < writes && read(fds[0], &v, sizeof v) == sizeof v; ++got) acked = v;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        while (read(fds[0], &v, sizeof v) == sizeof v) acked = v;
        close(fds[0]);

        std::string error;
        auto store = SqliteStore::Open(path, error);
        ASSERT_TRUE(store) << "round " << round << ": " << error;
        std::string text = store->GetString("GeneralSaveData");
        size_t colon = text.find(':');
        ASSERT_NE(colon, std::string::npos) << "round " << round;
        int64_t n = std::stoll(text.substr(0, colon));
        EXPECT_EQ(text, ValueFor(n)) << "round " << round << ": a partly written value";
        EXPECT_GE(n, acked) << "round " << round << ": an acknowledged write was lost";
        // The counter is written after the text: it matches it or is one behind (the previous
        // round's last value when the text is this round's first).
        int64_t counter = store->GetInt("Counter");
        EXPECT_TRUE(counter == n || counter == n - 1 || (n == RoundStart(round) && counter < n))
            << "round " << round << ": text " << n << ", counter " << counter;
        lastSeen = n;
    }
    EXPECT_GT(lastSeen, 0) << "the writer never got a value written";
    fs::remove_all(dir);
}
