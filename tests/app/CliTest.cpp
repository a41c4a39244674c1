// The executable from outside: options, exit codes and the deterministic headless trace.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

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

}  // namespace
