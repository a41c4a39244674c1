// The whole game as a separate process: cold start of the headless game to the frame its first level
// is prepared (with the normal loading wait), for a new player and a returning one; a frame of the
// headless game while the autoplayer plays; and the resident memory of a 1,000-level autoplay,
// sampled every 100 stored levels (slow: minutes).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/store/SqliteStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts the game with `args`, its output into `log`; -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<std::string> all{PW_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, PW_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the child; its exit status (-1 when it did not exit normally), peak resident kB and
// processor seconds (user and system).
int Reap(pid_t pid, long* peakKb = nullptr, double* cpuSeconds = nullptr) {
    int raw = 0;
    rusage usage{};
    if (wait4(pid, &raw, 0, &usage) != pid) return -1;
    if (peakKb) *peakKb = usage.ru_maxrss;
    if (cpuSeconds)
        *cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                      (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// VmRSS of a process in kB (0 when it is gone).
long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("pw-appbench-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

// The frame on which the first level is prepared, from one traced run; 0 when none is.
int64_t FirstPreparedFrame(const fs::path& dir) {
    fs::path store = dir / "probe.sqlite", trace = dir / "probe.jsonl";
    pid_t pid = Spawn(
        {"--headless", "--autoplay", "--frames", "900", "--store", store.string(), "--trace", trace.string()},
        dir / "probe.log");
    if (pid < 0 || Reap(pid) != 0) return 0;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("kind", "") == "level" && j.value("event", "") == "prepared")
            return j.value("frame", int64_t{0});
    }
    return 0;
}

// Process start to the end of the frame the first level is prepared on (the run stops there and
// exits, so the time includes its shutdown). Arg 0: a new player's empty store; 1: a stored one.
// The time is wall time, which includes the store's disk syncs; cpu_ms is the child's own processor
// time, the figure that does not depend on the disk and the machine's load.
void BM_ColdStartToFirstLevel(benchmark::State& state) {
    TempDir dir;
    int64_t frames = FirstPreparedFrame(dir.path);
    if (frames <= 0) {
        state.SkipWithError("the probe run prepared no level");
        return;
    }
    const bool returning = state.range(0) == 1;
    fs::path store = dir.path / "s.sqlite";
    double cpuTotal = 0;
    for (auto _ : state) {
        if (!returning) {
            for (const char* ext : {"", "-wal", "-shm"}) fs::remove(store.string() + ext);
        }
        auto start = Clock::now();
        pid_t pid =
            Spawn({"--headless", "--autoplay", "--frames", std::to_string(frames), "--store", store.string()},
                  dir.path / "run.log");
        double cpu = 0;
        int status = pid < 0 ? -1 : Reap(pid, nullptr, &cpu);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cpuTotal += cpu;
        if (status != 0) {
            state.SkipWithError("the game did not exit 0");
            return;
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["cpu_ms"] = benchmark::Counter(cpuTotal * 1000, benchmark::Counter::kAvgIterations);
    state.SetLabel(returning ? "stored progress" : "new player");
}
BENCHMARK(BM_ColdStartToFirstLevel)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame of the whole headless game while the autoplayer plays (levels, panels, test ads): the
// processor time of a run of 1,800 frames less that of a run of 600, per frame, so start-up and
// shutdown cancel out. Both runs start from an empty store with the same seed.
void BM_GameHeadlessFrameAutoplaying(benchmark::State& state) {
    constexpr int kShort = 600, kLong = 1800;
    TempDir dir;
    auto cpuOf = [&](int frames) {
        fs::path store = dir.path / "s.sqlite";
        for (const char* ext : {"", "-wal", "-shm"}) fs::remove(store.string() + ext);
        pid_t pid = Spawn({"--headless", "--autoplay", "--skip-loading-wait", "--frames",
                           std::to_string(frames), "--store", store.string()},
                          dir.path / "run.log");
        double cpu = 0;
        return pid >= 0 && Reap(pid, nullptr, &cpu) == 0 ? cpu : -1.0;
    };
    for (auto _ : state) {
        const double a = cpuOf(kShort), b = cpuOf(kLong);
        if (a < 0 || b < 0) {
            state.SkipWithError("the game did not exit 0");
            return;
        }
        state.SetIterationTime(std::max(0.0, b - a) / (kLong - kShort));
    }
}
BENCHMARK(BM_GameHeadlessFrameAutoplaying)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The stored PlayerLinearLevelIndex; nullopt before the first save.
std::optional<int> StoredIndex(pw::engine::store::Store& store) {
    auto v = store.Get("GeneralSaveData");
    if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
    auto j = nlohmann::json::parse(std::get<std::string>(*v), nullptr, false);
    if (j.is_discarded() || !j["PlayerLinearLevelIndex"].is_number_integer()) return std::nullopt;
    return j["PlayerLinearLevelIndex"].get<int>();
}

// A 1,000-level autoplay without a trace; its resident set is sampled when the stored level index
// reaches 0, 100, ..., 1000 (counters rss_mb_<index>), with the peak over the run (peak_mb) and the
// growth from level 100 to the last sample (growth_mb). Takes a few minutes.
void BM_ResidentAfter1000Levels(benchmark::State& state) {
    constexpr int kLevels = 1000, kEvery = 100;
    for (auto _ : state) {
        TempDir dir;
        fs::path store = dir.path / "s.sqlite";
        auto start = Clock::now();
        pid_t pid = Spawn({"--headless", "--autoplay", "--skip-loading-wait", "--levels",
                           std::to_string(kLevels), "--store", store.string()},
                          dir.path / "run.log");
        if (pid < 0) {
            state.SkipWithError("the game did not start");
            return;
        }
        std::unique_ptr<pw::engine::store::SqliteStore> reader;
        std::vector<std::pair<int, long>> samples;  // stored index, resident kB
        int next = 0;
        auto running = [pid] {  // without reaping it: its figures are read when it is reaped
            siginfo_t info{};
            return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                   info.si_pid == 0;
        };
        while (running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!reader && fs::exists(store)) {
                std::string error;
                reader = pw::engine::store::SqliteStore::Open(store.string(), error);
            }
            int index = 0;
            if (reader) index = StoredIndex(*reader).value_or(0);
            if (index < next) continue;
            long kb = ResidentKb(pid);
            if (kb == 0) break;
            samples.emplace_back(index, kb);
            next = (index / kEvery + 1) * kEvery;
        }
        reader.reset();
        long peakKb = 0;
        int status = Reap(pid, &peakKb);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (status != 0) {
            state.SkipWithError("the autoplay did not exit 0");
            return;
        }
        std::string curve;
        for (auto& [index, kb] : samples) {
            state.counters["rss_mb_" + std::to_string(index / kEvery * kEvery)] = kb / 1024.0;
            curve += " " + std::to_string(index) + ":" + std::to_string(kb / 1024) + "MB";
        }
        state.counters["peak_mb"] = peakKb / 1024.0;
        long from = samples.size() > 1 ? samples[1].second : samples.empty() ? 0 : samples[0].second;
        state.counters["growth_mb"] = samples.empty() ? 0 : (samples.back().second - from) / 1024.0;
        state.counters["levels_per_s"] = kLevels / seconds;
        state.SetLabel("index:resident" + curve);
    }
}
BENCHMARK(BM_ResidentAfter1000Levels)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
