/*
 * Runs the real game binary as a child process and judges it only by its exit code and the trace
 * it writes. The test prepares a temporary folder with its own copy of the assets, points the
 * geolocation address in that copy at a server inside the test, and waits for the game to end. It
 * then compares the level events the game asked for with those each service was sent.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

// Parsing runs with exceptions off, so a broken or cut-off line gives a value that is not an
// object and is skipped. A missing file gives an empty list.
std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (auto r = nlohmann::json::parse(line, nullptr, false); r.is_object()) out.push_back(std::move(r));
    return out;
}

}  // namespace

// Ten autoplayed levels: every level start and success the game logs reaches both analytics
// services, each in its own form. The geolocation lookup goes to a local stand-in (a listed
// country, so the consent panel is shown and accepted), never to the public service.
TEST(MarketingAutoplay, LevelEventsReachBothAnalyticsServices) {
    auto dir =
        std::filesystem::temp_directory_path() / ("pw-marketing-autoplay-" + std::to_string(::getpid()));
    // Leftovers must go first, because the copy below does not overwrite and would throw on files
    // that already exist.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    httplib::Server geo;
    geo.Get("/geo", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"countryCode":"DE"})", "application/json");
    });
    geo.set_keep_alive_max_count(1);
    const int port = geo.bind_to_any_port("127.0.0.1");
    std::thread server([&] { geo.listen_after_bind(); });
    while (!geo.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string geoUrl = "http://127.0.0.1:" + std::to_string(port) + "/geo";
    // The settings are edited in this copy, so the project's own asset stays as it is.
    std::filesystem::copy(PW_ASSETS_DIR, dir / "assets", std::filesystem::copy_options::recursive);
    {
        auto settings = dir / "assets" / "MarketingSettings.json";
        std::ifstream in(settings);
        // The file is parsed completely before the same path is opened for writing, which empties
        // it.
        nlohmann::json s = nlohmann::json::parse(in);
        s["CheckIpUrl"] = geoUrl;
        std::ofstream(settings) << s.dump(1);
    }
    // The key is set for this one command only. Quotes keep paths with spaces in one piece, and
    // the output is dropped because the trace holds what is checked.
    std::string command = std::string("PIECEWISE_GAMEANALYTICSANDROIDSECRETKEY=test '") + PW_BINARY +
                          "' --headless --autoplay --levels 10 --seed 3 --assets '" +
                          (dir / "assets").string() + "' --store '" + (dir / "s.sqlite").string() +
                          "' --trace '" + (dir / "t.jsonl").string() + "' >/dev/null 2>&1";
    // Blocks until the game exits, so the server has to run on its own thread and be stopped only
    // afterwards.
    int rc = std::system(command.c_str());
    geo.stop();
    server.join();
    // Read into memory before the folder is removed; the checks come later, so a failing one
    // leaves no files behind.
    auto trace = ReadTrace(dir / "t.jsonl");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(rc, 0);
    int lookups = 0;
    for (auto& r : trace)
        if (r["kind"] == "http") {
            EXPECT_EQ(r["url"], geoUrl) << "only the local stand-in is asked";
            ++lookups;
        }
    EXPECT_EQ(lookups, 1);

    // Sets of level index and status, so an event sent twice counts once and the order does not
    // matter.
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
            // GameAnalytics calls a success "Complete"; it is mapped back so that the pairs can be
            // compared.
            std::string s =
                a["progressionStatus"] == "Complete" ? "Success" : a["progressionStatus"].get<std::string>();
            // The level index arrives here as text, so "3" becomes 3 to match the number in the
            // game's own event.
            gameAnalytics.insert({std::stoi(a["progression01"].get<std::string>()), s});
        }
        if (r["sdk"] == "Facebook" && r["call"] == "LogAppEvent" && a["eventName"] == "LevelEvent")
            facebook.insert({a["parameters"]["LevelProgressIndex"].get<int>(),
                             a["parameters"]["LevelStatus"].get<std::string>()});
    }
    int successes = 0;
    // Compared in one direction: every event the game asked for must be in both sets, while extra
    // ones at a service are not reported.
    for (auto& [index, status] : asked) {
        successes += status == "Success";
        EXPECT_TRUE(gameAnalytics.count({index, status}))
            << "GameAnalytics missed level " << index << " " << status;
        EXPECT_TRUE(facebook.count({index, status})) << "Facebook missed level " << index << " " << status;
    }
    // The set holds no duplicates, so this needs successes at ten different level indexes, and an
    // empty trace cannot pass.
    EXPECT_GE(successes, 10);
}
