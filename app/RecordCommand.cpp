// `piecewise record --out clip.mp4 [--seconds N] [--fps 30|60] [--size WxH] [--autoplay|--script FILE]
// [--store PATH] [--assets DIR] [--seed N]`: plays the game headless at a fixed step with the creative
// video recording controller in the scene, renders every frame offscreen, mixes the sound on the
// loopback device, and has ffmpeg (started without a shell) encode an H.264/AAC MP4 that browsers
// play: the frames go through a pipe into a silent video, the sound into a temporary WAV, and a
// second ffmpeg run joins both with the index at the front (+faststart). The clip opens on the first
// level (no loading screen) unless --from-loading asks for the game's own start.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ChildProcess.h"
#include "app/Commands.h"
#include "app/Game.h"
#include "app/Setup.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GlContext.h"
#include "engine/render/PostProcessStack.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "engine/ui/Sprite.h"
#include "recording/CreativeVideoRecording.h"

// Renders a clip of the game in two ffmpeg passes. Parse fills RecordOptions, and Record checks
// the surroundings, sets the process-wide engine state and builds the scene. It then loops over
// the frames: step the engine, draw, read the pixels back, pipe them to the encoder, and mix that
// frame's share of the sound into memory. When the loop is done and the engine has been torn down,
// the sound is written as a WAV and joined with the silent video. A status variable carries the
// first failure through the shared teardown, and the joining pass runs only when it is still 0.
extern char** environ;

namespace pw::app {

namespace {

namespace fs = std::filesystem;
using namespace pw::engine;
using Tandrel::Creative::VideoRecording::CreativeVideoRecording;

constexpr int kAudioRate = 48000;

const char* kUsage =
    "usage: piecewise record --out FILE.mp4 [--seconds N] [--fps 30|60] [--size WxH]\n"
    "                        [--autoplay | --script FILE] [--store PATH] [--assets DIR] [--seed N] [--trace "
    "FILE]\n"
    "                        [--from-loading]\n"
    "  Plays the game headless with the creative video recording overlays of\n"
    "  assets/VideoRecordingSettings.json and writes an H.264/AAC MP4 (yuv420p, index at the front).\n"
    "  --seconds N   length of the clip (default 10, at most 600)\n"
    "  --fps N       30 or 60 (default 30)\n"
    "  --size WxH    frame size in pixels, even numbers (default 1080x1920)\n"
    "  --autoplay    let the player stand-in play; --script FILE plays scripted input instead\n"
    "  --from-loading  open on the loading screen (by default the clip opens on the first level)\n"
    "  --store PATH  play on this store (by default on a fresh one of its own: the player's is untouched)\n"
    "  Needs the ffmpeg program on PATH (Debian package ffmpeg).\n";

// Parse keeps seconds above 0 and at most 600, and fps at 30 or 60; the frame and sample
// arithmetic in Record relies on both.
struct RecordOptions {
    std::string out;
    double seconds = 10;
    int fps = 30;
    Options game;
};

// The clip's frames: its seconds at its rate, rounded to the nearest frame.
int FrameCount(const RecordOptions& o) {
    // Adding 0.5 before the cut to int rounds to nearest: 0.5 s at 30 fps is 15.5, so 15 frames,
    // while 0.01 s gives 0.8 and so none, which Parse refuses.
    return static_cast<int>(o.seconds * o.fps + 0.5);
}

// Each number must end exactly where expected: the first at the 'x', the second at the end of the
// text. "x1920" and "1080x" pass those tests with a 0 for the absent number, and the lower bound
// of 16 then refuses them. Sizes must be even because yuv420p stores colour at half the width and
// half the height. On failure w and h stay unchanged.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    if (*end != '\0') return false;
    if (a < 16 || b < 16 || a > 4096 || b > 4096 || a % 2 || b % 2) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// 0 and the options, 2 with a message on a usage error, 1 for --help.
int Parse(int argc, char** argv, RecordOptions& o) {
    // These are set before the arguments are read, so that --from-loading can still turn
    // startOnGameplay off.
    o.game.headless = true;
    o.game.startOnGameplay = true;
    o.game.gameMusic = false;  // the clip's music comes from the recording settings
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on only when a word follows. An option at the very end of the line therefore
        // fails its "&& value(v)" test, falls through every branch and is reported as unexpected.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 1;
        } else if (a == "--out" && value(v)) {
            o.out = v;
        } else if (a == "--seconds" && value(v)) {
            // The negated comparison also refuses NaN, for which both "<= 0" and "> 600" would be
            // false.
            if (!ParseSeconds(v, o.seconds) || !(o.seconds > 0) || o.seconds > 600) {
                std::fprintf(stderr,
                             "piecewise record: --seconds wants a number above 0 and at most 600, not '%s'\n",
                             v.c_str());
                return 2;
            }
        } else if (a == "--fps" && value(v)) {
            if (v != "30" && v != "60") {
                std::fprintf(stderr, "piecewise record: --fps is 30 or 60, not '%s'\n", v.c_str());
                return 2;
            }
            o.fps = std::atoi(v.c_str());
        } else if (a == "--size" && value(v)) {
            if (!ParseSize(v, o.game.width, o.game.height)) {
                std::fprintf(
                    stderr,
                    "piecewise record: --size wants WIDTHxHEIGHT, even numbers from 16 to 4096, not '%s'\n",
                    v.c_str());
                return 2;
            }
        } else if (a == "--autoplay") {
            o.game.autoplay = true;
        } else if (a == "--script" && value(v)) {
            o.game.script = v;
        } else if (a == "--store" && value(v)) {
            o.game.store = v;
        } else if (a == "--assets" && value(v)) {
            o.game.assets = v;
        } else if (a == "--from-loading") {
            o.game.startOnGameplay = false;
        } else if (a == "--seed" && value(v)) {
            if (!ParseNumber(v, o.game.seed)) {
                std::fprintf(stderr, "piecewise record: --seed wants a whole number >= 0, not '%s'\n",
                             v.c_str());
                return 2;
            }
        } else if (a == "--trace" && value(v)) {
            o.game.trace = v;
        } else {
            std::fprintf(stderr, "piecewise record: unexpected '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (o.out.empty()) {
        std::fprintf(stderr, "piecewise record: --out FILE.mp4 is required\n%s", kUsage);
        return 2;
    }
    // Checked after the loop because it needs both numbers, and the options may come in either
    // order: 0.01 s makes no frame at 30 fps but one at 60.
    if (FrameCount(o) < 1) {
        std::fprintf(stderr, "piecewise record: --seconds %g at %d fps makes no frame; give at least %g\n",
                     o.seconds, o.fps, 1.0 / o.fps);
        return 2;
    }
    if (o.game.autoplay && !o.game.script.empty()) {
        std::fprintf(stderr, "piecewise record: --autoplay and --script exclude each other\n");
        return 2;
    }
    return 0;
}

// Returns the first match in PATH order, or an empty string when there is none. Directories can
// carry the execute permission too, hence the extra test for a regular file. Empty PATH entries,
// which a shell takes as the current folder, are skipped.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        fs::path p = fs::path(dir) / name;
        if (access(p.c_str(), X_OK) == 0 && fs::is_regular_file(p)) return p.string();
    }
    return {};
}

// Writes a 44-byte header and then interleaved 16-bit stereo PCM. A stereo frame is 4 bytes, so
// 48000 Hz makes 192000 bytes a second. The numbers are copied in the machine's own byte order, so
// this counts on a little-endian host, as WAV is little-endian. A failed open leaves the stream in
// a failed state, and the test at the end reports it.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus the samples. One second
    // of sound gives 36 + 192000 = 192036.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return static_cast<bool>(f);
}

// Reads the whole file and keeps the last lines, indented for an error message. With 12 lines and
// a limit of 5 it starts at index 7. The size comparison comes first because the unsigned
// subtraction would wrap on a shorter file. A file that cannot be opened gives an empty string.
std::string Tail(const std::string& path, size_t lines) {
    std::ifstream f(path);
    std::vector<std::string> all;
    for (std::string l; std::getline(f, l);) all.push_back(l);
    std::string out;
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        out += "  " + all[i] + "\n";
    return out;
}

// ffmpeg reads names as URLs and options; "file:" and an absolute path keep a name a plain file.
std::string FileArg(const std::string& path) {
    return "file:" + fs::absolute(path).string();
}

// Owns the temporary folder, so each return from Record after its creation removes it with
// everything inside. The error_code overload keeps a failed removal from throwing out of the
// destructor. An empty path means no folder was made.
struct TempDir {
    fs::path path;
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

int Record(const RecordOptions& o) {
    std::string ffmpeg = FindProgram("ffmpeg");
    if (ffmpeg.empty()) {
        std::fprintf(stderr,
                     "piecewise record: the ffmpeg program was not found on PATH; install it (Debian package "
                     "ffmpeg) to record clips\n");
        return 2;
    }
    // Making the path absolute first gives a bare "clip.mp4" the current folder as its parent
    // instead of an empty path. Checking now saves rendering a whole clip that could not be
    // written.
    fs::path outDir = fs::absolute(o.out).parent_path();
    if (!fs::is_directory(outDir)) {
        std::fprintf(stderr, "piecewise record: the folder '%s' does not exist\n", outDir.c_str());
        return 2;
    }
    StopSignals stopSignals;  // SIGINT and SIGTERM end the run through the cleanup below
    TempDir tmp;
    {
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer. The path goes to tmp only after success; on failure the destructor has nothing
        // to delete.
        std::string pattern = (fs::temp_directory_path() / "piecewise-record-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "piecewise record: cannot make a temporary folder: %s\n",
                         std::strerror(errno));
            return 1;
        }
        tmp.path = pattern;
    }
    std::string videoTmp = (tmp.path / "video.mp4").string(), audioTmp = (tmp.path / "audio.wav").string(),
                log = (tmp.path / "ffmpeg.log").string();

    // Without --store the run plays on a fresh store of its own: the player's progress and consent
    // stay untouched, and every clip starts from the same first run.
    Options g = o.game;
    // This store lives in the temporary folder and is removed along with it.
    if (g.store.empty()) g.store = (tmp.path / "prefs.sqlite").string();
    core::Application::SetHeadless(true);
    // A quit request left over from earlier in the process would end the game's part of the clip
    // after its first frame, since the loop asks for it after each one.
    core::Application::ResetQuit();
    core::Assets::SetRoot(g.assets.empty() ? DefaultAssetsDir() : g.assets);
    core::Random::Seed(g.seed);
    if (!g.trace.empty() && !core::Trace::Open(g.trace)) return 1;
    RegisterAllTypes();
    CreativeVideoRecording::ResetStatics();
    core::Screen::Set(g.width, g.height, core::Screen::dpi());

    std::string error;
    // Created outside the inner block so that it outlives the engine and renderer, which are
    // destroyed at the end of that block.
    auto context = render::OffscreenContext::Create(error);
    if (!context) {
        std::fprintf(stderr, "piecewise record: no offscreen GL to render with: %s\n", error.c_str());
        return 2;
    }
    // No guard object closes the device: every return between here and the Close after the block
    // has to close it itself.
    if (!audio::AudioDevice::OpenCapture(kAudioRate, error)) {
        std::fprintf(stderr, "piecewise record: cannot mix the sound: %s\n", error.c_str());
        return 2;
    }
    const int frames = FrameCount(o);
    std::vector<int16_t> sound;
    // Room for the whole clip up front: 10 s is 48000 * 2 * 10 = 960000 samples, plus some slack.
    // It is only capacity; the length grows frame by frame.
    sound.reserve(static_cast<size_t>(o.seconds * kAudioRate * 2) + 4096);
    int status = 0;
    {
        core::Engine engine;
        // Declared after the engine and so destroyed before it. The scene is therefore emptied by
        // hand at the end of the block, while the store still exists.
        auto store = OpenGameStore(g, error, true);
        if (!store) {
            std::fprintf(stderr, "piecewise record: %s\n", error.c_str());
            audio::AudioDevice::Close();
            return 1;
        }
        // Hands over a raw pointer while this function keeps ownership. Each way out of the block
        // resets it to nullptr before the store is destroyed.
        store::Store::SetCurrent(store.get());
        if (!SetupInput(engine, g, error)) {
            std::fprintf(stderr, "piecewise record: %s\n", error.c_str());
            store::Store::SetCurrent(nullptr);
            audio::AudioDevice::Close();
            return 2;
        }
        auto& renderer = engine.GetOrAddService<render::Renderer>();
        if (!renderer.InitGl(error)) {
            std::fprintf(stderr, "piecewise record: the offscreen renderer failed to start: %s\n",
                         error.c_str());
            store::Store::SetCurrent(nullptr);
            audio::AudioDevice::Close();
            return 2;
        }
        renderer.SetCheckErrors(true);
        engine.GetOrAddService<audio::AudioService>();
        AssembleScene(engine, g);
        // The controller is placed here, never by the game; its icon is set before it wakes.
        core::GameObject* host = engine.scene().CreateGameObject("CreativeVideoRecording");
        host->SetActive(false);
        auto* controller = host->AddComponent<CreativeVideoRecording>();
        // A missing icon is not an error: the controller then keeps the gameIcon it was created
        // with.
        if (auto icon = ui::Sprite::Load("Recording/GameIcon")) controller->gameIcon = icon->texture;
        host->SetActive(true);

        ChildProcess encoder;
        // Raw frames carry no header, so ffmpeg has to be told size, pixel format and rate ahead
        // of "-i". It cuts the stream by byte count alone: at 1080x1920 in RGBA, every 8294400
        // bytes are one picture. The options after the input describe the encoded video.
        std::string size = std::to_string(g.width) + "x" + std::to_string(g.height);
        std::vector<std::string> encodeArgs = {"-hide_banner",
                                               "-loglevel",
                                               "error",
                                               "-y",
                                               "-f",
                                               "rawvideo",
                                               "-pix_fmt",
                                               "rgba",
                                               "-s",
                                               size,
                                               "-r",
                                               std::to_string(o.fps),
                                               "-i",
                                               "pipe:0",
                                               "-an",
                                               "-c:v",
                                               "libx264",
                                               "-preset",
                                               "veryfast",
                                               "-crf",
                                               "20",
                                               "-pix_fmt",
                                               "yuv420p",
                                               "-r",
                                               std::to_string(o.fps),
                                               FileArg(videoTmp)};
        // Without this, writing to the pipe after ffmpeg has exited would kill the process by
        // signal. Ignored, the write fails with an error instead, and the run still reaches its
        // cleanup.
        std::signal(SIGPIPE, SIG_IGN);
        if (!encoder.Spawn(ffmpeg, encodeArgs, log, true, error)) {
            std::fprintf(stderr, "piecewise record: %s\n", error.c_str());
            status = 1;
        }
        render::DemoScene demo;
        std::vector<uint8_t> rgba;
        std::vector<int16_t> chunk;
        // Game time advances by this fixed amount per frame, however long the rendering takes, so
        // a slow machine gives the same pacing as a fast one.
        double step = 1.0 / o.fps;
        for (int i = 0; status == 0 && i < frames; ++i) {
            // Leaves with status still 0; the check after the loop turns the signal into the exit
            // code.
            if (StopSignals::Received()) break;
            engine.Step(step);
            demo.Sync(engine.scene());  // after the step: the first frame already has the level's camera
            renderer.RenderFrame();
            int w = 0, h = 0;
            // The size must match what ffmpeg was told, since one frame of another size would
            // shift the start of every later picture in the stream.
            if (!renderer.ReadPixels(rgba, w, h) || w != g.width || h != g.height) {
                std::fprintf(stderr, "piecewise record: frame %d could not be read back\n", i);
                status = 1;
                break;
            }
            if (!encoder.Write(rgba.data(), rgba.size(), error)) {
                // Ctrl-C in a terminal can reach ffmpeg as well and break the pipe. That is a stop
                // the user asked for, so it is reported once, after the loop, and not as an ffmpeg
                // failure.
                if (!StopSignals::Received())
                    std::fprintf(stderr, "piecewise record: ffmpeg stopped taking frames (%s):\n%s",
                                 error.c_str(), Tail(log, 5).c_str());
                status = 1;
                break;
            }
            // Exactly the samples of this frame, so sound and picture stay in step.
            long from = static_cast<long>(static_cast<long long>(i) * kAudioRate / o.fps);
            // Both ends are computed from the frame number, not by adding up a rounded length, so
            // no drift can build up. At 30 fps frame 2 covers samples 3200 to 4800, at 60 fps 1600
            // to 2400.
            long to = static_cast<long>(static_cast<long long>(i + 1) * kAudioRate / o.fps);
            // Times 2 for the stereo channels: 1600 sample frames become 3200 values. Render is
            // given the count of sample frames, not of values.
            chunk.resize(static_cast<size_t>(to - from) * 2);
            audio::AudioDevice::Current()->Render(chunk.data(), static_cast<int>(to - from));
            sound.insert(sound.end(), chunk.begin(), chunk.end());
            if (core::Application::QuitRequested()) {
                core::Log::Warning("The game quit after " + std::to_string(i + 1) +
                                   " frames; the clip holds its last picture to the end.");
                // Keep the clip its asked length: repeat the last frame with silence.
                for (int k = i + 1; status == 0 && k < frames; ++k) {
                    // The buffer still holds the last picture read back, so the same bytes are
                    // sent again for each remaining frame.
                    if (!encoder.Write(rgba.data(), rgba.size(), error)) status = 1;
                    // Same boundaries as in the main loop, so the silence fills exactly the time
                    // of the repeated pictures.
                    long f0 = static_cast<long>(static_cast<long long>(k) * kAudioRate / o.fps);
                    long f1 = static_cast<long>(static_cast<long long>(k + 1) * kAudioRate / o.fps);
                    sound.insert(sound.end(), static_cast<size_t>(f1 - f0) * 2, 0);
                }
                break;
            }
        }
        // Tested outside the loop so that a signal arriving during the last frame counts too. The
        // code follows the shell convention of 128 plus the signal number: 130 for SIGINT, 143 for
        // SIGTERM. It replaces a status of 1 set by a broken pipe.
        if (int signal = StopSignals::Received()) {
            std::fprintf(stderr, "piecewise record: stopped by %s; no clip is written\n",
                         signal == SIGINT ? "SIGINT" : "SIGTERM");
            status = 128 + signal;
        }
        if (status != 0) encoder.Kill();
        // Wait comes before the status test in the condition, so an encoder that is still running
        // is waited for even after a failure, but its exit code is reported only when nothing else
        // went wrong. The video file is complete only once ffmpeg has exited.
        if (encoder.running() && encoder.Wait() != 0 && status == 0) {
            std::fprintf(stderr, "piecewise record: ffmpeg could not encode the frames:\n%s",
                         Tail(log, 8).c_str());
            status = 1;
        }
        // The scene goes first, while the store is still current and the renderer and sound device
        // still exist, so that whatever objects do on quitting or destruction finds them in place.
        // Keep this ahead of the reset of the current store.
        engine.scene().NotifyQuit();
        engine.scene().DestroyAll();
        store::Store::SetCurrent(nullptr);
        render::PostProcessStack::Shared().SetBackdropBlur(0, 0);
    }
    audio::AudioDevice::Close();
    CreativeVideoRecording::ResetStatics();
    if (status != 0) return status;

    if (!WriteWav(audioTmp, sound, kAudioRate)) {
        std::fprintf(stderr, "piecewise record: cannot write the temporary sound file\n");
        return 1;
    }
    ChildProcess muxer;
    // "-c:v copy" takes over the encoded pictures as they are, so this pass costs no quality; only
    // the sound is encoded. The maps take the picture from the first input and the sound from the
    // second, and "-t" limits the clip to the requested seconds.
    std::vector<std::string> muxArgs = {"-hide_banner", "-loglevel",
                                        "error",        "-y",
                                        "-i",           FileArg(videoTmp),
                                        "-i",           FileArg(audioTmp),
                                        "-map",         "0:v:0",
                                        "-map",         "1:a:0",
                                        "-c:v",         "copy",
                                        "-c:a",         "aac",
                                        "-b:a",         "160k",
                                        "-movflags",    "+faststart",
                                        "-t",           std::to_string(o.seconds),
                                        FileArg(o.out)};
    if (!muxer.Spawn(ffmpeg, muxArgs, log, false, error)) {
        std::fprintf(stderr, "piecewise record: %s\n", error.c_str());
        return 1;
    }
    if (muxer.Wait() != 0) {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing, so the message below is
        // still printed.
        fs::remove(o.out, ec);  // a half-written clip is no clip
        std::fprintf(stderr, "piecewise record: ffmpeg could not write '%s':\n%s", o.out.c_str(),
                     Tail(log, 8).c_str());
        return 1;
    }
    // The printed length comes from the frame count, so it can differ slightly from the requested
    // seconds when those are not a whole number of frames.
    std::printf("Recorded %d frames (%.2f s at %d fps, %dx%d) with sound to %s\n", frames,
                frames / double(o.fps), o.fps, g.width, g.height, o.out.c_str());
    return 0;
}

// Parse uses 1 for --help, which is a success to the caller and so becomes 0; its 2 for a usage
// error is passed on.
int Run(int argc, char** argv) {
    RecordOptions o;
    int rc = Parse(argc, argv, o);
    if (rc == 1) return 0;
    if (rc != 0) return rc;
    return Record(o);
}

// Constructed during static initialization. The unnamed namespace gives each command file its own
// registrar and Run without a name clash.
CommandRegistrar registrar({"record", "render a promotional clip of the game to an MP4 file", Run});

}  // namespace

}  // namespace pw::app
