/*
 * Loads JSON assets by name from a temporary root directory and checks which ones are refused. The
 * fixture writes good, broken and out-of-bounds files and then points the static asset root at
 * them. Refusals are seen in two ways: the load returns nothing, and a trace listener collects the
 * error-level log records. The tests compare those records by position, so the order of the loads
 * matters.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

using namespace pw::engine::core;
namespace fs = std::filesystem;

class AssetsRoot : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("pw-assets-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir / "root/MiniGames");
        std::ofstream(dir / "root/MiniGames/Car.json") << R"({"name":"Car"})";
        // Lies beside the root and really exists, so a refused path to it fails for where it
        // points and not because the file is absent.
        std::ofstream(dir / "secret.json") << R"({"key":"x"})";
        std::ofstream(dir / "root/Bad.json") << R"({"name": )";
        fs::create_symlink(dir / "secret.json", dir / "root/Link.json");
        Assets::SetRoot(dir / "root");
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(AssetsRoot, LoadsByPathWithoutExtension) {
    auto j = Assets::LoadJson("MiniGames/Car");
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["name"], "Car");
}

TEST_F(AssetsRoot, RefusesPathsThatEscapeTheRoot) {
    std::vector<std::string> errors;
    // The callback holds a reference to the local `errors`. It is removed before the `ASSERT_EQ`,
    // which would otherwise leave the test early with the listener still registered.
    int id = Trace::AddListener([&](const TraceFields& r) {
        if (r["kind"] == "log" && r["level"] == "error") errors.push_back(r["text"]);
    });
    for (const std::string& p : std::vector<std::string>{"../secret", (dir / "secret").string(), "Link", "MiniGames/../../secret"})
        EXPECT_FALSE(Assets::LoadJson(p)) << p;
    // This fifth failure lands at index 4, after the four escaping paths; the link is at index 2.
    EXPECT_FALSE(Assets::LoadJson("Bad"));
    Trace::RemoveListener(id);
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].find("../secret"), std::string::npos);
    EXPECT_NE(errors[2].find("outside"), std::string::npos);
    EXPECT_NE(errors[4].find("Bad.json"), std::string::npos);
}

TEST_F(AssetsRoot, RefusesADirectoryOrPipeInPlaceOfAFile) {
    fs::create_directories(dir / "root/Folder.json");
    // The pipe has no writer, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo((dir / "root/Pipe.json").c_str(), 0644), 0);
    std::vector<std::string> errors;
    int id = Trace::AddListener([&](const TraceFields& r) {
        if (r["kind"] == "log" && r["level"] == "error") errors.push_back(r["text"]);
    });
    EXPECT_FALSE(Assets::LoadJson("Folder"));
    EXPECT_FALSE(Assets::LoadJson("Pipe"));
    Trace::RemoveListener(id);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Asset 'Folder.json' cannot be read: it is a directory, not a file.");
    EXPECT_EQ(errors[1], "Asset 'Pipe.json' cannot be read: it is a named pipe, not a regular file.");
}

// Found by fuzzing the catalogue: a number too large for a double threw out of the loader.
TEST_F(AssetsRoot, ANumberOutOfRangeIsAnErrorNamingTheFile) {
    // The text is well-formed JSON, but 11e308 lies beyond the largest double, about 1.8e308.
    std::ofstream(dir / "root/Huge.json")
        << R"({"miniGameInfos": [{"levelId": 11e308, "prefabString": "X"}]})";
    std::vector<std::string> errors;
    int id = Trace::AddListener([&](const TraceFields& r) {
        if (r["kind"] == "log" && r["level"] == "error") errors.push_back(r["text"]);
    });
    EXPECT_FALSE(Assets::LoadJson("Huge"));
    Trace::RemoveListener(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Huge.json: not valid JSON"), std::string::npos) << errors[0];
}
