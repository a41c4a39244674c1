/*
 * Runs the built program's prefs command as a separate process and checks its exit status, its
 * output and what ends up in the store. The fixture gives each test a directory of its own and
 * points the command at a store inside it. The last test leaves that option out and steers the
 * default location through the environment instead.
 */
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/store/SqliteStore.h"
#include "tests/support/RunCommand.h"

using pw::test::RunBinary;
namespace fs = std::filesystem;

class PrefsCommand : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart. The store path is built from this
    // member, so it must stay declared after it.
    fs::path dir =
        fs::temp_directory_path() / ("pw-prefs-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string store = (dir / "s.sqlite").string();
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // Puts the common arguments in front, so {"get", "k"} runs as prefs --store <path> get k.
    pw::test::CommandOutput Prefs(std::vector<std::string> args) {
        args.insert(args.begin(), {"prefs", "--store", store});
        return RunBinary(PW_BINARY, args);
    }
};

TEST_F(PrefsCommand, SetThenGetPrintsTheStoredText) {
    std::string text = R"({"PlayerLinearLevelIndex":3})";
    EXPECT_EQ(Prefs({"set", "GeneralSaveData", text}).status, 0);
    auto got = Prefs({"get", "GeneralSaveData"});
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, text + "\n");
}

// Plain digits become int, a fraction or exponent becomes float, and the rest, nan included, stays
// text. A flag after the value overrides this, and a lone -- lets a value start with dashes.
TEST_F(PrefsCommand, SetChoosesTheTypeUnlessForced) {
    struct Case {
        std::vector<std::string> args;
        std::string type, shown;
    } cases[] = {
        {{"set", "a", "12"}, "int", "12"},
        {{"set", "b", "-7"}, "int", "-7"},
        {{"set", "c", "0.5"}, "float", "0.5"},
        {{"set", "d", "1e3"}, "float", "1000"},
        {{"set", "e", "hello"}, "text", "hello"},
        {{"set", "f", "12", "--text"}, "text", "12"},
        {{"set", "g", "3", "--float"}, "float", "3"},
        {{"set", "h", "nan"}, "text", "nan"},
        {{"set", "i", "--", "--x"}, "text", "--x"},
    };
    for (auto& c : cases) EXPECT_EQ(Prefs(c.args).status, 0);
    auto list = Prefs({"list"});
    EXPECT_EQ(list.status, 0);
    for (auto& c : cases)
        EXPECT_NE(list.out.find(c.type + "\t" + c.args[1] + "\t" + c.shown + "\n"), std::string::npos)
            << c.args[1] << " in\n"
            << list.out;
    std::string error;
    // Reads the values back through the store class, so the check doesn't rest on the command's
    // own listing.
    auto s = pw::engine::store::SqliteStore::Open(store, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->GetInt("a"), 12);
    EXPECT_EQ(s->GetString("f"), "12");
    EXPECT_EQ(s->GetFloat("g"), 3.0);
}

// Status 1 means the key is absent, as on the second delete; status 2 means the call itself was
// wrong, such as a value that doesn't fit --int.
TEST_F(PrefsCommand, DeleteAndUsageErrors) {
    Prefs({"set", "k", "v"});
    EXPECT_EQ(Prefs({"delete", "k"}).status, 0);
    EXPECT_EQ(Prefs({"get", "k"}).status, 1);
    EXPECT_EQ(Prefs({"delete", "k"}).status, 1);
    EXPECT_EQ(Prefs({"set", "k", "abc", "--int"}).status, 2);
    EXPECT_EQ(Prefs({"set", "k"}).status, 2);
    EXPECT_EQ(Prefs({"frobnicate"}).status, 2);
    EXPECT_EQ(Prefs({"get", "k", "--int"}).status, 2);
    auto help = RunBinary(PW_BINARY, {"prefs", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: piecewise prefs"), std::string::npos);
}

TEST_F(PrefsCommand, DefaultStoreFollowsXdgDataHome) {
    std::string xdg = "XDG_DATA_HOME=" + (dir / "xdg").string();
    EXPECT_EQ(RunBinary(PW_BINARY, {"prefs", "set", "k", "1"}, {xdg}).status, 0);
    EXPECT_TRUE(fs::exists(dir / "xdg/piecewise/prefs.sqlite"));
    // With XDG_DATA_HOME blanked, the path falls back to .local/share under HOME. Neither
    // directory exists beforehand, so the command has to create them.
    std::string home = "HOME=" + (dir / "home").string();
    EXPECT_EQ(RunBinary(PW_BINARY, {"prefs", "set", "k", "1"}, {home, "XDG_DATA_HOME="}).status, 0);
    EXPECT_TRUE(fs::exists(dir / "home/.local/share/piecewise/prefs.sqlite"));
}
