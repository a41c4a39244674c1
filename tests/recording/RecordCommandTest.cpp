// `piecewise record`: a short autoplayed clip is an H.264/AAC MP4 of the asked size, rate and length;
// bad options and a missing ffmpeg are clear errors; the player's own store is never played on; an
// ffmpeg that stops reading, SIGINT and SIGTERM end the run with an error and leave no temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/RunCommand.h"

namespace pw::test {

namespace {

std::filesystem::path TempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("pw-record-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A stand-in "ffmpeg" in `dir` that never reads its input (the frame pipe fills up and stays full).
std::string StuckFfmpegPath(const std::filesystem::path& dir) {
    std::ofstream(dir / "ffmpeg") << "#!/bin/sh\nexec /bin/sleep 600\n";
    std::filesystem::permissions(dir / "ffmpeg", std::filesystem::perms::owner_all);
    return "PATH=" + dir.string() + ":/usr/bin:/bin";
}

// The record command's temporary folders left in `tmp`.
int TemporaryFolders(const std::filesystem::path& tmp) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(tmp))
        n += e.path().filename().string().rfind("piecewise-record-", 0) == 0;
    return n;
}

}  // namespace

TEST(RecordCommand, AStuckFfmpegEndsTheRunWithAnErrorAndNoTemporaryFolder) {
    auto dir = TempDir("stuck");
    std::filesystem::create_directories(dir / "tmp");
    const auto start = std::chrono::steady_clock::now();
    CommandOutput r = RunBinary(
        PW_BINARY,
        {"record", "--out", (dir / "c.mp4").string(), "--seconds", "2", "--size", "64x64", "--autoplay"},
        {StuckFfmpegPath(dir), "TMPDIR=" + (dir / "tmp").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_EQ(TemporaryFolders(dir / "tmp"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "c.mp4"));
    std::filesystem::remove_all(dir);
}

TEST(RecordCommand, SigintAndSigtermEndTheRunAndCleanUp) {
    for (int signal : {SIGINT, SIGTERM}) {
        auto dir = TempDir("signal" + std::to_string(signal));
        std::filesystem::create_directories(dir / "tmp");
        std::string path = StuckFfmpegPath(dir), tmp = "TMPDIR=" + (dir / "tmp").string();
        std::string out = (dir / "c.mp4").string();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            putenv(path.data());
            putenv(tmp.data());
            execl(PW_BINARY, PW_BINARY, "record", "--out", out.c_str(), "--seconds", "5", "--size", "64x64",
                  "--autoplay", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Once the temporary folder is there the run is under way (and soon stuck on the full pipe).
        for (int i = 0; i < 200 && TemporaryFolders(dir / "tmp") == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(child, signal);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 500 && (done = waitpid(child, &status, WNOHANG)) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        EXPECT_EQ(done, child) << "the run ends within 10 s of the signal";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
        EXPECT_EQ(TemporaryFolders(dir / "tmp"), 0) << signal;
        std::filesystem::remove_all(dir);
    }
}

// Without --store the clip is played on a fresh store of its own: the player's progress, consent and
// first-session records stay as they were, and each clip starts from the same first run.
TEST(RecordCommand, ClipsNeverPlayOnThePlayersOwnStore) {
    if (RunBinary("/usr/bin/ffmpeg", {"-version"}).status != 0) GTEST_SKIP() << "no ffmpeg";
    auto dir = TempDir("isolated");
    CommandOutput r = RunBinary(
        PW_BINARY,
        {"record", "--out", (dir / "c.mp4").string(), "--seconds", "1", "--size", "90x160", "--autoplay"},
        {"HOME=" + dir.string(), "XDG_DATA_HOME=" + (dir / "xdg").string()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg" / "piecewise" / "prefs.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(dir / ".local" / "share" / "piecewise" / "prefs.sqlite"));
    std::filesystem::remove_all(dir);
}

TEST(RecordCommand, BadOptionsAreUsageErrors) {
    auto dir = TempDir("usage");
    std::string out = (dir / "c.mp4").string();
    const std::vector<std::vector<std::string>> cases = {
        {"record"},
        {"record", "--out", out, "--fps", "25"},
        {"record", "--out", out, "--size", "181x320"},
        {"record", "--out", out, "--size", "big"},
        {"record", "--out", out, "--seconds", "0"},
        {"record", "--out", out, "--autoplay", "--script", "x.txt"},
        {"record", "--out", (dir / "no" / "such" / "c.mp4").string()},
    };
    for (const auto& args : cases) {
        CommandOutput r = RunBinary(PW_BINARY, args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    std::filesystem::remove_all(dir);
}

TEST(RecordCommand, MissingFfmpegIsAClearError) {
    auto dir = TempDir("noffmpeg");
    CommandOutput r =
        RunBinary(PW_BINARY, {"record", "--out", (dir / "c.mp4").string()}, {"PATH=" + dir.string()});
    EXPECT_EQ(r.status, 2);
    std::filesystem::remove_all(dir);
}

TEST(RecordCommand, AutoplayedClipIsABrowserReadyMp4) {
    if (RunBinary("/usr/bin/ffprobe", {"-version"}).status != 0) GTEST_SKIP() << "no ffprobe";
    auto dir = TempDir("clip");
    std::string clip = (dir / "clip.mp4").string();
    CommandOutput r =
        RunBinary(PW_BINARY, {"record", "--out", clip, "--seconds", "2", "--fps", "30", "--size", "180x320",
                              "--autoplay", "--store", (dir / "s.sqlite").string(), "--trace",
                              (dir / "t.jsonl").string()});
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream trace(dir / "t.jsonl");
    std::string all((std::istreambuf_iterator<char>(trace)), {});
    EXPECT_EQ(all.find("The game quit after"), std::string::npos) << "the game plays the whole clip";
    EXPECT_NE(r.out.find("Recorded 60 frames"), std::string::npos) << r.out;
    CommandOutput probe =
        RunBinary("/usr/bin/ffprobe",
                  {"-v", "error", "-show_entries",
                   "stream=codec_name,width,height,r_frame_rate,pix_fmt:format=duration:format_tags", "-of",
                   "compact", clip});
    ASSERT_EQ(probe.status, 0);
    EXPECT_NE(probe.out.find("codec_name=h264|width=180|height=320|pix_fmt=yuv420p|r_frame_rate=30/1"),
              std::string::npos)
        << probe.out;
    EXPECT_NE(probe.out.find("codec_name=aac"), std::string::npos) << probe.out;
    auto at = probe.out.find("duration=");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(std::stod(probe.out.substr(at + 9)), 2.0, 0.1);
    // The index is at the front (+faststart): "moov" comes before "mdat".
    std::ifstream f(clip, std::ios::binary);
    std::string head(4096, '\0');
    f.read(head.data(), static_cast<std::streamsize>(head.size()));
    auto moov = head.find("moov"), mdat = head.find("mdat");
    EXPECT_NE(moov, std::string::npos);
    EXPECT_LT(moov, mdat);
    std::filesystem::remove_all(dir);
}

}  // namespace pw::test
