#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

namespace {

std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (auto r = nlohmann::json::parse(line, nullptr, false); r.is_object()) out.push_back(std::move(r));
    return out;
}

}  // namespace

// Ten autoplayed levels: every level start and success the game logs reaches both analytics
// services, each in its own form.
TEST(MarketingAutoplay, LevelEventsReachBothAnalyticsServices) {
    auto dir =
        std::filesystem::temp_directory_path() / ("pw-marketing-autoplay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string command = std::string("PIECEWISE_GAMEANALYTICSANDROIDSECRETKEY=test '") + PW_BINARY +
                          "' --headless --autoplay --levels 10 --seed 3 --store '" +
                          (dir / "s.sqlite").string() + "' --trace '" + (dir / "t.jsonl").string() +
                          "' >/dev/null 2>&1";
    int rc = std::system(command.c_str());
    auto trace = ReadTrace(dir / "t.jsonl");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(rc, 0);

    std::set<std::pair<int, std::string>> asked, gameAnalytics, facebook;
    for (auto& r : trace) {
        if (r["kind"] == "analytics" && r["call"] == "LogLevelEvent") {
            std::string status = r["args"]["status"];
            if (status == "Start" || status == "Success")
                asked.insert({r["args"]["levelProgressIndex"].get<int>(), status});
        }
        if (r["kind"] != "sdk") continue;
        const auto& a = r["args"];
        if (r["sdk"] == "GameAnalytics" && r["call"] == "NewProgressionEvent") {
            std::string s =
                a["progressionStatus"] == "Complete" ? "Success" : a["progressionStatus"].get<std::string>();
            gameAnalytics.insert({std::stoi(a["progression01"].get<std::string>()), s});
        }
        if (r["sdk"] == "Facebook" && r["call"] == "LogAppEvent" && a["eventName"] == "LevelEvent")
            facebook.insert({a["parameters"]["LevelProgressIndex"].get<int>(),
                             a["parameters"]["LevelStatus"].get<std::string>()});
    }
    int successes = 0;
    for (auto& [index, status] : asked) {
        successes += status == "Success";
        EXPECT_TRUE(gameAnalytics.count({index, status}))
            << "GameAnalytics missed level " << index << " " << status;
        EXPECT_TRUE(facebook.count({index, status})) << "Facebook missed level " << index << " " << status;
    }
    EXPECT_GE(successes, 10);
}
