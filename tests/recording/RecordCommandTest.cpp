// `piecewise record`: a short autoplayed clip is an H.264/AAC MP4 of the asked size, rate and length;
// bad options and a missing ffmpeg are clear errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

}  // namespace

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
                              "--autoplay", "--store", (dir / "s.sqlite").string()});
    ASSERT_EQ(r.status, 0) << r.out;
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
