// Sound files decoded into clips, and sources mixed on the loopback device: what plays is heard,
// positional sounds fade with distance, one-shots overlap and are released when done.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace pw::test {

using namespace pw::engine::audio;

namespace {

// Builds a whole WAV file in memory: a 12-byte RIFF header, a 24-byte format chunk, an 8-byte data
// header, then `data`. The integers are appended as they lie in memory, which matches the format's
// little-endian order only on a little-endian machine. The header is not checked for sense, so the
// tests can also write files that must be refused.
std::string Wav(int channels, int bits, int format, int rate, const std::string& data) {
    std::string b = "RIFF";
    auto u32 = [&](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first eight bytes: five 16-bit samples are 10 bytes, so 46
    // is written for a file of 54.
    u32(static_cast<uint32_t>(36 + data.size()));
    b += "WAVEfmt ";
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    b += "data";
    u32(static_cast<uint32_t>(data.size()));
    return b + data;
}

// The template argument sets the width of each value: `Bytes<uint8_t>({128})` is one byte, while a
// deduced `int` would write four.
template <class T>
std::string Bytes(std::initializer_list<T> values) {
    std::string s;
    for (T v : values) s.append(reinterpret_cast<const char*>(&v), sizeof v);
    return s;
}

// A mono sine clip of `seconds`.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 48000) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = rate;
    c->channels = 1;
    c->samples.resize(static_cast<size_t>(seconds * rate));
    // The peak of 16000 leaves headroom: two copies in phase reach 32000, still below the 16-bit
    // limit of 32767. One copy has an RMS of about 11300, which the loudness thresholds below are
    // set against.
    for (size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = static_cast<int16_t>(16000 * std::sin(2 * 3.14159265 * 440 * double(i) / rate));
    return c;
}

// Root mean square over both interleaved channels together. The sum is a double because a frame's
// worth of squares overflows an int, and an empty buffer counts as silence instead of dividing by
// zero.
double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

}  // namespace

TEST(AudioClipDecode, WavFormats) {
    struct Case {
        const char* name;
        std::string file;
        bool ok;
        int channels;
        std::vector<int16_t> samples;
    };
    // The expected values show the conversion to 16 bits. Unsigned 8-bit is centred on 128: 255
    // gives 127 * 256 = 32512. A float is scaled by 32767, truncated and clamped: 0.5 gives 16383
    // and 2.0 gives 32767. Of a 24-bit sample the upper two bytes stay: 00 00 40 gives 0x4000 =
    // 16384. That string needs its explicit length of 6, as it would otherwise end at its first
    // zero byte. Cutting at 36 bytes removes exactly the data header.
    const Case cases[] = {
        {"16-bit mono",
         Wav(1, 16, 1, 22050, Bytes<int16_t>({0, 1000, -1000, 32767, -32768})),
         true,
         1,
         {0, 1000, -1000, 32767, -32768}},
        {"8-bit stereo",
         Wav(2, 8, 1, 8000, Bytes<uint8_t>({128, 255, 0, 128})),
         true,
         2,
         {0, 32512, -32768, 0}},
        {"float", Wav(1, 32, 3, 44100, Bytes<float>({0.5f, -1.0f, 2.0f})), true, 1, {16383, -32767, 32767}},
        {"24-bit",
         Wav(1, 24, 1, 44100, std::string("\x00\x00\x40\x00\x00\xc0", 6)),
         true,
         1,
         {16384, -16384}},
        {"odd sample dropped", Wav(2, 16, 1, 8000, Bytes<int16_t>({1, 2, 3})), true, 2, {1, 2}},
        {"not RIFF", "RIFX0000WAVE", false, 0, {}},
        {"no data", Wav(1, 16, 1, 8000, "").substr(0, 36), false, 0, {}},
        {"five channels", Wav(5, 16, 1, 8000, Bytes<int16_t>({1, 2, 3, 4, 5})), false, 0, {}},
        {"compressed", Wav(1, 4, 2, 8000, "ab"), false, 0, {}},
        {"bad rate", Wav(1, 16, 1, 0, Bytes<int16_t>({1})), false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        std::string error;
        EXPECT_EQ(AudioClip::DecodeWav(c.file, clip, error), c.ok) << error;
        // A refusal must come with a message; the clip's content after a refusal is left
        // unchecked.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(clip.channels, c.channels);
        EXPECT_EQ(clip.samples, c.samples);
    }
}

// The broken file is checked first because it needs no outside tool. The rest encodes a real file
// with ffmpeg and is skipped where that fails.
TEST(AudioClipDecode, OggFromFfmpegAndBrokenOgg) {
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(AudioClip::DecodeOgg("OggS not really", clip, error));
    auto dir = std::filesystem::temp_directory_path() / ("pw-ogg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string ogg = (dir / "beep.ogg").string();
    std::string cmd =
        "ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=0.5 -ar 22050 -c:a libvorbis " + ogg;
    if (std::system(cmd.c_str()) != 0 || !std::filesystem::exists(ogg)) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "ffmpeg cannot make a Vorbis file here";
    }
    pw::engine::core::Assets::SetRoot(dir);
    // Emptying the cache makes sure "beep" is read from the new root and not answered from an
    // earlier load.
    AudioClip::ClearCache();
    auto loaded = AudioClip::Load("beep");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, "beep");
    EXPECT_EQ(loaded->sampleRate, 22050);
    EXPECT_NEAR(loaded->length(), 0.5f, 0.02f);
    EXPECT_EQ(AudioClip::Load("missing"), nullptr);
    std::filesystem::remove_all(dir);
}

// Runs an engine against a capture device, so a test can pull the mixed samples itself and measure
// them. No real time passes: sound advances only as far as `Frame` renders it.
class AudioMixing : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here makes gtest skip the test body, so `Frame` can use the current
        // device without checking it.
        ASSERT_TRUE(AudioDevice::OpenCapture(48000, error)) << error;
        engine.GetOrAddService<AudioService>();
        listener = engine.scene().CreateGameObject("Listener")->AddComponent<AudioListener>();
    }
    void TearDown() override {
        // The sources go while the device they play on is still open; keep this order.
        engine.scene().DestroyAll();
        AudioDevice::Close();
    }
    // One 60th of a second: a frame, then its samples.
    std::vector<int16_t> Frame() {
        // Game time and sound time advance by the same amount: 48000 / 60 = 800 sample frames, of
        // two channels each. The step comes first so that the engine has updated the sources
        // before they are rendered.
        engine.Step(1.0 / 60);
        std::vector<int16_t> out(800 * 2);
        AudioDevice::Current()->Render(out.data(), 800);
        return out;
    }
    AudioSource* Source(const char* name, pw::engine::math::Vector3 at, float spatial) {
        auto* go = engine.scene().CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->spatialBlend = spatial;
        return s;
    }
    pw::engine::core::Engine engine;
    AudioListener* listener = nullptr;
};

// The clip of 0.1 s lasts six frames. One measured frame and eight more make 0.15 s, well past its
// end.
TEST_F(AudioMixing, APlayingClipIsHeardAndStopsAtItsEnd) {
    EXPECT_LT(Rms(Frame()), 1.0);
    AudioSource* s = Source("Music", {}, 0);
    s->clip = Tone(0.1f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(Rms(Frame()), 3000);
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(Rms(Frame()), 1.0);
}

// Starting at 0.9 s leaves 0.1 s, or six frames, and seven are run. The tolerance of 0.02 s is a
// little more than one frame.
TEST_F(AudioMixing, StartPositionSkipsIntoTheClip) {
    AudioSource* s = Source("Music", {}, 0);
    s->clip = Tone(1.0f);
    s->SetTime(0.9f);
    s->Play();
    Frame();
    EXPECT_NEAR(s->time(), 0.9f + 1.0f / 60, 0.02f);
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_FALSE(s->isPlaying());
}

// The two far cases share one position, so only the spatial blend can explain why one is silent
// and the other heard.
TEST_F(AudioMixing, PositionalSoundsFadeWithDistanceTwoDSoundsDoNot) {
    struct Case {
        const char* name;
        pw::engine::math::Vector3 at;
        float spatial;
        bool heard;
    };
    for (const Case& c :
         {Case{"3D near", {0, 0, 2}, 1, true}, Case{"3D far", {10000, 10000, 10000}, 1, false},
          Case{"2D far", {10000, 10000, 10000}, 0, true}}) {
        SCOPED_TRACE(c.name);
        AudioSource* s = Source(c.name, c.at, c.spatial);
        s->clip = Tone(0.5f);
        s->Play();
        double rms = Rms(Frame());
        EXPECT_EQ(rms > 1000, c.heard) << rms;
        // Stopping and rendering one more frame keeps this tone out of the next case's
        // measurement.
        s->Stop();
        Frame();
    }
}

// Each cue lasts three frames, so the first is still sounding when the other two join it.
TEST_F(AudioMixing, OneShotsOverlapAndAreReleased) {
    AudioSource* s = Source("Cues", {}, 0);
    auto clip = Tone(0.05f);
    s->PlayOneShot(clip);
    double one = Rms(Frame());
    s->PlayOneShot(clip);
    s->PlayOneShot(clip);
    EXPECT_EQ(s->playingOneShots(), 3);
    double two = Rms(Frame());
    // The factor is below 3 because the first cue is one frame ahead: 440 / 60 = 7.33 cycles, a
    // third of a cycle out of phase. Two new cues plus the shifted one add up to about 1.73 times
    // a single cue.
    EXPECT_GT(two, one * 1.5);
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(s->playingOneShots(), 0);
}

// Muting silences a source without stopping it, so clearing the flag makes it heard again with no
// second `Play`.
TEST_F(AudioMixing, NothingPlaysWithoutAClipAndMuteSilences) {
    AudioSource* s = Source("Quiet", {}, 0);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->clip = Tone(0.5f);
    s->mute = true;
    s->Play();
    EXPECT_LT(Rms(Frame()), 1.0);
    s->mute = false;
    EXPECT_GT(Rms(Frame()), 3000);
}

// A headless run opens the loopback device on a helper thread while it loads; the first use waits
// for it, a mute set meanwhile holds, and sources play on it in step with the game.
TEST(AudioDeviceOpening, ABackgroundOpenIsWaitedForByItsFirstUse) {
    // Starts from no device, since an open one would leave the background open nothing to do. The
    // headless flag is saved because it is shared by the whole process.
    AudioDevice::Close();
    bool wasHeadless = pw::engine::core::Application::isHeadless();
    pw::engine::core::Application::SetHeadless(true);
    AudioDevice::OpenInBackground();
    // Set before the first `Current`, so the device may still be opening at this point.
    AudioDevice::SetMuted(true);
    AudioDevice* device = AudioDevice::Current();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->loopback());
    EXPECT_FALSE(device->capturing());
    EXPECT_TRUE(AudioDevice::IsMuted());
    {
        // The inner block destroys the engine before the device is closed below.
        pw::engine::core::Engine engine;
        engine.GetOrAddService<AudioService>();
        auto* s = engine.scene().CreateGameObject("Music")->AddComponent<AudioSource>();
        s->clip = Tone(0.5f);
        s->Play();
        // Nothing is rendered by hand here, unlike in the fixture: six steps alone must move the
        // source by 6 / 60 = 0.1 s.
        for (int i = 0; i < 6; ++i) engine.Step(1.0 / 60);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), 0.1f, 0.03f);
        engine.scene().DestroyAll();
    }
    AudioDevice::OpenInBackground();  // a device is open: nothing more is started
    EXPECT_EQ(AudioDevice::Current(), device);
    // Mute and headless are put back for the tests that run later in this process.
    AudioDevice::SetMuted(false);
    AudioDevice::Close();
    pw::engine::core::Application::SetHeadless(wasHeadless);
}

}  // namespace pw::test
