// The playable ad's flow from outside: the binary run headless with --playable, read through its trace.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "playable/PlayableSettings.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test calls Run once and then reads the members it filled: the exit status and output in
// `out`, and the parsed events in `trace`.
class PlayableFlowTest : public ::testing::Test {
protected:
    // The process id and the test name together keep parallel runs out of each other's files.
    fs::path dir =
        fs::temp_directory_path() / ("pw-playable-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::vector<json> trace;
    pw::test::CommandOutput out;

    void SetUp() override { fs::create_directories(dir / "data"); }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the playable headless; `script` lines (may be empty) go to --script.
    void Run(std::vector<std::string> args, const std::string& script = "") {
        // The fixed options go in front, so the caller's own options follow them unchanged.
        args.insert(args.begin(), {"--headless", "--playable", "--trace", (dir / "t.jsonl").string()});
        if (!script.empty()) {
            // The temporary stream closes at the end of the statement, so the script is complete
            // on disk before the program starts.
            std::ofstream(dir / "s.txt") << script;
            args.insert(args.end(), {"--script", (dir / "s.txt").string()});
        }
        // Points the program's data directory into the test's own, so that anything it saved would
        // show up there.
        out = pw::test::RunBinary(PW_BINARY, args, {"XDG_DATA_HOME=" + (dir / "data").string()});
        std::ifstream in(dir / "t.jsonl");
        // The trace holds one JSON object per line, and a line that does not parse throws and
        // fails the test. Entries are appended, so a second Run in one test would add to the first
        // one's.
        for (std::string line; std::getline(in, line);) trace.push_back(json::parse(line));
    }
    // An empty `event` matches all events of the kind. An entry without an event counts as having
    // an empty one, while "kind" must be present in each line.
    std::vector<json> Kind(const std::string& kind, const std::string& event = "") const {
        std::vector<json> r;
        for (const json& j : trace)
            if (j["kind"] == kind && (event.empty() || j.value("event", "") == event)) r.push_back(j);
        return r;
    }
};

TEST_F(PlayableFlowTest, PlaysTheChosenLevelsThenTheEndCardOpensTheStore) {
    // The levels are given as 3,2 and not in ascending order, so the check on the built levels
    // also proves that the order is kept.
    Run({"--autoplay", "--frames", "6000", "--playable-levels", "3,2", "--store-url",
         "https://apps.example.com/pw?src=ad"});
    ASSERT_EQ(out.status, 0) << out.out;
    // No loading wait: gameplay is asked for on the first frame.
    std::vector<json> states = Kind("state");
    // The first entry is the starting state, so the request for gameplay is the second; fewer than
    // two would make the index invalid.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[1]["to"], "Gameplay");
    EXPECT_EQ(states[1]["frame"], 1);
    std::vector<int> built;
    for (const json& l : Kind("level", "built")) built.push_back(l["id"]);
    EXPECT_EQ(built, (std::vector<int>{3, 2}));
    std::vector<json> card = Kind("playable", "end_card");
    ASSERT_EQ(card.size(), 1u);
    EXPECT_EQ(card[0]["reason"], "levels");
    EXPECT_EQ(card[0]["levels"], 2);
    // The autoplayer presses the card's PlayButton, which opens the store page given, and stops.
    std::vector<json> opened = Kind("open_url");
    ASSERT_EQ(opened.size(), 1u);
    // The parameter's name stays and its value goes: "?src=ad" is traced as "?src=".
    EXPECT_EQ(opened[0]["url"], "https://apps.example.com/pw?src=") << "traced without its query's values";
    EXPECT_GT(opened[0]["frame"].get<int>(), card[0]["frame"].get<int>());
    // Nothing leaves the page and nothing is kept.
    for (const json& j : trace) {
        EXPECT_NE(j["kind"], "http") << j.dump();
        EXPECT_NE(j["kind"], "sdk") << j.dump();
        // Ad entries as such are allowed, since a request that shows nothing may be traced too;
        // only "shown" is ruled out.
        if (j["kind"] == "ad") {
            EXPECT_NE(j["event"], "shown") << j.dump();
        }
        if (j["kind"] == "log") {
            EXPECT_NE(j["level"], "error") << j.dump();
        }
    }
    EXPECT_TRUE(fs::is_empty(dir / "data"));
}

TEST_F(PlayableFlowTest, PlayTimeEndsTheAdAndStandsStillWhileNotViewable) {
    // Hidden from 1 s to 4 s of run time: 3 s that are not play time.
    Run({"--frames", "600", "--playable-seconds", "5", "--store-url", "https://apps.example.com/x"},
        "at 1 viewable off\nat 4 viewable on\nat 9 click ui PlayButton\n");
    ASSERT_EQ(out.status, 0) << out.out;
    std::vector<json> viewable = Kind("playable", "viewable");
    ASSERT_EQ(viewable.size(), 2u);
    EXPECT_EQ(viewable[0]["value"], false);
    EXPECT_EQ(viewable[1]["value"], true);
    // "t" is game time, so both entries carry nearly the same value although 3 s of running lie
    // between them. The tolerance is a little over one frame of 1/60 s.
    EXPECT_NEAR(viewable[1]["t"].get<double>(), viewable[0]["t"].get<double>(),
                0.02);  // game time stood still
    std::vector<json> card = Kind("playable", "end_card");
    ASSERT_EQ(card.size(), 1u);
    EXPECT_EQ(card[0]["reason"], "time");
    // Frames go on counting while hidden, so 5 s of play plus 3 s hidden put the card at about 8
    // s, frame 480. The click at 9 s therefore meets the card, and the run of 600 frames lasts 10
    // s.
    EXPECT_NEAR(card[0]["frame"].get<double>() / 60.0, 8.0, 0.1);
    std::vector<json> opened = Kind("open_url");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"], "https://apps.example.com/x");
}

TEST_F(PlayableFlowTest, BadPlayableOptionsAreUsageErrors) {
    // The options are checked even without --playable: a level that is no number, an empty list,
    // zero seconds, a scheme other than http or https, and a space in the host.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--playable-levels", "2,x"},
                                         {"--playable-levels", ""},
                                         {"--playable-seconds", "0"},
                                         {"--store-url", "ftp://example.com/app"},
                                         {"--store-url", "https://exa mple.com"}}) {
        // Goes in front, which puts the faulty option at index 1 and its value at index 2 for the
        // failure message.
        bad.insert(bad.begin(), "--headless");
        pw::test::CommandOutput r = pw::test::RunBinary(PW_BINARY, bad);
        EXPECT_EQ(r.status, 2) << bad[1] << " " << bad[2];
    }
}

TEST(PlayableSettingsTest, DefaultLevelsAreTheFirstPlainOnesOfTheOrder) {
    // With a limit of 2, entries that are not plain numbers ("8:s", "x") are skipped, spaces are
    // tolerated and a repeat counts once, so "4,4,7" gives 4 and 7. An order with too few levels
    // gives a shorter list, down to an empty one.
    struct Case {
        const char* order;
        std::vector<int> want;
    } cases[] = {{"2,3,4,5", {2, 3}}, {"8:s,2, 3", {2, 3}}, {"4,4,7", {4, 7}},
                 {"5", {5}},          {"x,9", {9}},         {"", {}}};
    for (const Case& c : cases) EXPECT_EQ(PlayableSettings::FirstLevelsOf(c.order, 2), c.want) << c.order;
    for (const char* good : {"https://apps.example.com/pw?src=playable", "http://x.io"})
        EXPECT_TRUE(PlayableSettings::IsStoreUrl(good)) << good;
    // A scheme alone is not enough, a host must follow, and whitespace is refused anywhere,
    // including a newline at the very end.
    for (const char* bad :
         {"", "javascript:alert(1)", "https://", "file:///etc/passwd", "https://a b", "https://a\n"})
        EXPECT_FALSE(PlayableSettings::IsStoreUrl(bad)) << bad;
}

}  // namespace
