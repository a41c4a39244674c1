// Killing the running game at a random moment never loses or regresses its stored progress: a long
// autoplay is killed with SIGKILL 20 times on one store, the progress is read back after every kill,
// and a last run without a kill goes on from the stored level. The moments are frames of the run,
// read from its trace as it is written, so they hold however fast the build runs (sanitizers too).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

constexpr unsigned kKillSeed = 13;  // the kill moments; the same every run
constexpr int kRounds = 20;
constexpr int kFirstKillFrame = 600;  // 10 s of game time: past loading, into the first level
constexpr int kLastKillFrame = 9000;  // 150 s: several levels played and saved
constexpr auto kFrameWait = std::chrono::seconds(300);  // a run that never gets there is a failure

// Starts the game with `args`, its output into `log`; returns the child's pid.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    std::string binary = PW_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Follows a trace file as the game writes it.
class TraceFollower {
public:
    explicit TraceFollower(fs::path path) : path_(std::move(path)) {}
    // The frame of the last complete record written so far (-1 before the first).
    int LastFrame() {
        std::ifstream in(path_, std::ios::binary);
        in.seekg(offset_);
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        offset_ += static_cast<std::streamoff>(chunk.size());
        pending_ += chunk;
        constexpr std::string_view kKey = "{\"frame\":";
        for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1))
            if (pending_.compare(0, kKey.size(), kKey) == 0)
                frame_ = std::atoi(pending_.c_str() + kKey.size());
        return frame_;
    }

private:
    fs::path path_;
    std::streamoff offset_ = 0;
    std::string pending_;  // the start of a record not yet complete
    int frame_ = -1;
};

// Waits until the game running as `pid` has traced a record at `frame` or later; false when it
// exits first or does not get there in time.
bool WaitForFrame(pid_t pid, const fs::path& trace, int frame) {
    TraceFollower follower(trace);
    auto deadline = std::chrono::steady_clock::now() + kFrameWait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (follower.LastFrame() >= frame) return true;
        siginfo_t exited{};
        if (waitid(P_PID, pid, &exited, WEXITED | WNOHANG | WNOWAIT) == 0 && exited.si_pid == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

struct Progress {
    bool stored = false;  // the key exists
    int index = 0;
    int currency = 0;
};

class KillResume : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("pw-kill-" + std::to_string(::getpid()));
    fs::path store = dir / "s.sqlite";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads the stored progress through the prefs command; fails the test when the store does not
    // open or the text is not the progress record.
    Progress Read() {
        std::string cmd =
            std::string(PW_BINARY) + " prefs get GeneralSaveData --store " + store.string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        int raw = pclose(p);
        int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        Progress pr;
        if (status == 1 && out.find("no value is stored") != std::string::npos) return pr;
        EXPECT_EQ(status, 0) << out;
        auto j = nlohmann::json::parse(out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "the stored progress does not parse: " << out;
        if (j.is_discarded()) return pr;
        EXPECT_TRUE(j["PlayerLinearLevelIndex"].is_number_integer() && j["Currency"].is_number_integer())
            << out;
        pr.stored = true;
        pr.index = j.value("PlayerLinearLevelIndex", -1);
        pr.currency = j.value("Currency", -1);
        return pr;
    }
};

TEST_F(KillResume, KilledAutoplayNeverLosesProgressAndResumesFromTheStoredLevel) {
    std::mt19937 rng(kKillSeed);
    std::uniform_int_distribution<int> killAtFrame(kFirstKillFrame, kLastKillFrame);
    Progress last;
    std::string rounds;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", kill seed " + std::to_string(kKillSeed));
        fs::path log = dir / ("round" + std::to_string(round) + ".log");
        fs::path trace = dir / ("round" + std::to_string(round) + ".jsonl");
        pid_t pid = Spawn({"--headless", "--autoplay", "--levels", "100000", "--skip-loading-wait", "--seed",
                           std::to_string(round + 1), "--store", store.string(), "--trace", trace.string()},
                          log);
        ASSERT_GT(pid, 0);
        int frame = killAtFrame(rng);
        bool reached = WaitForFrame(pid, trace, frame);
        ::kill(pid, SIGKILL);
        int raw = 0;
        ASSERT_EQ(waitpid(pid, &raw, 0), pid);
        // Still running when killed: it neither crashed nor stopped on its own.
        ASSERT_TRUE(reached && WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL)
            << "frame " << frame << " not reached: " << Slurp(log);

        Progress now = Read();
        if (HasFailure()) return;
        if (last.stored) {
            ASSERT_TRUE(now.stored) << "the progress record disappeared";
        }
        EXPECT_GE(now.index, last.index) << "the level index went back";
        EXPECT_GE(now.currency, last.currency) << "currency was lost";
        rounds += " " + std::to_string(now.index) + "/" + std::to_string(now.currency);
        last = now;
    }
    std::printf("stored index/currency after each kill:%s\n", rounds.c_str());
    ASSERT_TRUE(last.stored);
    EXPECT_GT(last.index, 0) << "no level was ever saved between kills";

    // One run to its end continues from the stored level (or first skips a special level stored there).
    fs::path trace = dir / "last.jsonl", log = dir / "last.log";
    pid_t pid = Spawn({"--headless", "--autoplay", "--levels", "1", "--skip-loading-wait", "--seed", "99",
                       "--store", store.string(), "--trace", trace.string()},
                      log);
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Slurp(log);
    std::istringstream lines(Slurp(trace));
    std::string line, firstStateAfterLoading;
    int builtIndex = -1;
    while (builtIndex < 0 && std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line);
        if (j["kind"] == "state" && j["from"] == "Loading") firstStateAfterLoading = j["to"];
        if (j["kind"] == "level" && j["event"] == "built") builtIndex = j["index"];
    }
    int expected = firstStateAfterLoading == "SpecialLevel" ? last.index + 1 : last.index;
    std::printf("last run: stored index %d, loading went to %s, first level built at index %d\n", last.index,
                firstStateAfterLoading.c_str(), builtIndex);
    EXPECT_EQ(builtIndex, expected) << "after loading: " << firstStateAfterLoading;
    Progress end = Read();
    EXPECT_GE(end.index, expected + 1);
    EXPECT_GE(end.currency, last.currency);
}

}  // namespace
