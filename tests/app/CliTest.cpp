// The executable from outside: options, exit codes and the deterministic headless trace.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string out;
};

Result RunGame(const std::string& args) {
    std::string cmd = std::string(PW_BINARY) + " " + args + " 2>&1";
    Result r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Cli : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("pw-cli-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Cli, HelpListsTheOptionsAndBadInputExitsTwo) {
    Result help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* o : {"--headless", "--frames", "--seed", "--assets", "--store", "--trace", "--script"})
        EXPECT_NE(help.out.find(o), std::string::npos) << o;
    for (const char* bad : {"--no-such-option", "--frames", "--frames -3", "--seed x", "--platform windows", "stray"}) {
        Result r = RunGame(bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << bad;
    }
}

// A number that does not read is a usage error in every command, never a silent 0.
TEST_F(Cli, EveryCommandRefusesNumbersThatDoNotRead) {
    for (const char* bad :
         {"--headless --at abc", "--headless --at inf", "--headless --levels 2x", "--headless --seed ''",
          "levels shot Cake --at abc --out x.png", "levels shot Cake --at -1 --out x.png",
          "record --out x.mp4 --seed abc", "record --out x.mp4 --seconds 1e", "gallery --page two",
          "record --out x.mp4 --seconds 0.01"}) {
        Result r = RunGame(bad);
        EXPECT_EQ(r.status, 2) << bad << "\n" << r.out;
    }
    Result none = RunGame("record --out x.mp4 --seconds 0.01");
    EXPECT_NE(none.out.find("makes no frame"), std::string::npos) << none.out;
}

// A bonus level goes straight on to the next level, so the finish of the last asked level never
// reaches a screen after it: the autoplayer says so as an error, and the run fails.
TEST_F(Cli, AutoplayWhoseLastFinishNeverSettlesExitsNonZero) {
    fs::copy(PW_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    fs::path level = dir / "assets" / "MiniGames" / "TestMiniGame.json";
    auto j = nlohmann::json::parse(Slurp(level));
    j["components"][0]["miniGameType"] = "Bonus";
    std::ofstream(level) << j.dump();
    std::ofstream(dir / "rc.json") << R"({"LevelOrder":"1"})";
    Result r =
        RunGame("--headless --autoplay --levels 1 --frames 20000 --assets " + (dir / "assets").string() +
                " --remote-config " + (dir / "rc.json").string() + " --store " + (dir / "s.sqlite").string());
    EXPECT_NE(r.out.find("the last level's finish did not settle"), std::string::npos) << r.out;
    EXPECT_NE(r.status, 0) << r.out;
}

// A store that cannot be read is never taken as empty nor written over: save show fails naming the
// damage, and the game keeps the file aside under a dated name and starts from a fresh store.
TEST_F(Cli, ADamagedStoreFailsSaveShowAndIsKeptAsideByTheGame) {
    const std::string store = (dir / "s.sqlite").string();
    ASSERT_EQ(
        RunGame("prefs set GeneralSaveData '{\"PlayerLinearLevelIndex\":7}' --text --store " + store).status,
        0);
    {
        std::fstream f(store, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        f.put(13);
        for (int i = 0; i < 50; ++i) f.put(static_cast<char>(0xff));
    }
    const std::string damaged = Slurp(store);
    Result show = RunGame("save show --store " + store);
    EXPECT_NE(show.status, 0) << show.out;
    EXPECT_NE(show.out.find("damaged"), std::string::npos) << show.out;
    EXPECT_EQ(show.out.find("PlayerLinearLevelIndex\":0"), std::string::npos) << "no initial values shown";

    Result game = RunGame("--headless --frames 30 --store " + store);
    EXPECT_EQ(game.status, 0) << game.out;
    EXPECT_NE(game.out.find("kept aside as"), std::string::npos) << game.out;
    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        const bool journal = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.rfind("s.sqlite.damaged-", 0) == 0 && !journal) aside.push_back(e.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Slurp(aside[0]).substr(0, damaged.size()), damaged) << "the damaged file is kept as it was";
    EXPECT_EQ(RunGame("save show --store " + store).status, 0) << "the fresh store reads";
}

// In a window the stand-in player's touches drive the pointer, as headless: the real cursor of the
// (virtual) display does not override them. Needs xvfb-run; the consent answer is stored beforehand,
// so no outside service is asked.
TEST_F(Cli, AutoplayInAWindowPlaysAsHeadless) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const std::string store = (dir / "s.sqlite").string(), trace = (dir / "t.jsonl").string();
    ASSERT_EQ(RunGame("prefs set GDPRConsentStatus 2 --store " + store).status, 0);
    std::ofstream(dir / "rc.json") << R"({"LevelOrder":"1"})";
    std::string cmd = "xvfb-run -a -s '-screen 0 640x1100x24' " + std::string(PW_BINARY) +
                      " --autoplay --levels 1 --size 540x960 --frames 3000 --remote-config " +
                      (dir / "rc.json").string() + " --store " + store + " --trace " + trace + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int raw = pclose(p);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << out;
    int finished = 0;
    std::istringstream lines(Slurp(trace));
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        finished += j.value("kind", "") == "level" && j.value("event", "") == "finished";
    }
    EXPECT_EQ(finished, 1) << out;
}

TEST_F(Cli, HeadlessRunsWriteIdenticalValidTraces) {
    for (int i = 0; i < 2; ++i) {
        auto trace = dir / ("t" + std::to_string(i) + ".jsonl");
        auto store = dir / ("s" + std::to_string(i) + ".sqlite");
        Result r = RunGame("--headless --frames 300 --seed 3 --trace " + trace.string() + " --store " + store.string());
        ASSERT_EQ(r.status, 0) << r.out;
    }
    std::string a = Slurp(dir / "t0.jsonl"), b = Slurp(dir / "t1.jsonl");
    EXPECT_EQ(a, b);
    std::istringstream lines(a);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line);
        EXPECT_TRUE(j.contains("frame") && j.contains("t") && j.contains("kind")) << line;
        ++n;
    }
    EXPECT_GT(n, 0);
}

// A directory, a named pipe or a device given where the game expects a file is an error naming the
// path, never an empty input nor a blocked or endless read.
TEST_F(Cli, FilesThatAreNotFilesAreRefusedByName) {
    fs::path folder = dir / "folder", pipe = dir / "pipe";
    fs::create_directories(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::string store = " --store " + (dir / "s.sqlite").string();
    for (const fs::path& p : {folder, pipe, fs::path("/dev/zero")}) {
        SCOPED_TRACE(p.string());
        Result script = RunGame("--headless --frames 10 --script " + p.string() + store);
        EXPECT_EQ(script.status, 2) << script.out;
        EXPECT_NE(script.out.find(p.string() + ": cannot read the script file: it is a"), std::string::npos)
            << script.out;

        Result remote = RunGame("--headless --frames 120 --remote-config " + p.string() + store);
        EXPECT_EQ(remote.status, 0) << remote.out;
        EXPECT_NE(remote.out.find("cannot read the remote config file '" + p.string() + "' (it is a"),
                  std::string::npos)
            << remote.out;
        EXPECT_EQ(remote.out.find("not a JSON object"), std::string::npos) << remote.out;

        Result stored = RunGame("--headless --frames 10 --store " + p.string());
        EXPECT_EQ(stored.status, 1) << stored.out;
        EXPECT_NE(stored.out.find("cannot open the store '" + p.string() + "': it is a"), std::string::npos)
            << stored.out;
    }
}

}  // namespace
